/*
 * Stores one target-action pair and fires it on request: create() hands out an autoreleased pair,
 * and invoke() calls the stored member function on the stored target, passing along the sender and
 * the event.
 */
#include "engine/extensions/CCInvocation.h"

namespace engine::extension {

CCInvocation::CCInvocation(engine::CCObject* target, ControlCallback action, uint32_t controlEvent)
    : m_action(action), m_target(target), m_controlEvent(controlEvent)
{
}

CCInvocation* CCInvocation::create(engine::CCObject* target, ControlCallback action, uint32_t controlEvent)
{
    CCInvocation* invocation = new CCInvocation(target, action, controlEvent);
    invocation->autorelease();
    return invocation;
}

void CCInvocation::invoke(engine::CCObject* sender)
{
    if (m_target && m_action) (m_target->*m_action)(sender, m_controlEvent);
}

} // namespace engine::extension
