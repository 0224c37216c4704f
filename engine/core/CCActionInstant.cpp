/*
 * Does an action's whole effect in a single update: step ignores the time passed and calls
 * update(1), and isDone is true from the start. Visibility and removal act on m_target, while the
 * call-backs invoke a member of m_object and at most pass m_target along. Call-back updates go
 * through the virtual execute, so each variant only overrides that to use its own callback
 * pointer. A copy starts from the zone's object or a new one, has its base fields filled, then
 * receives its own fields.
 */
#include "engine/core/CCActionInstant.h"

#include "engine/core/CCActionCopy.h"
#include "engine/core/CCNode.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// CCActionInstant

CCObject* CCActionInstant::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    // From here the zone carries the object being filled, so the base call writes into the same
    // copy. A subclass that passes in its own object gets that one back.
    CCActionInstant* copy = actionCopyTarget<CCActionInstant>(zone, local);
    CCFiniteTimeAction::copyIntoZone(zone);
    return copy;
}

bool CCActionInstant::isDone() const { return true; }
void CCActionInstant::step(float) { update(1.0f); }
void CCActionInstant::update(float) {}

CCFiniteTimeAction* CCActionInstant::reverse()
{
    // copy() is virtual in effect through copyIntoZone, so a subclass is reversed into its own
    // class. The reference it hands over is given up by the autorelease; a failed copy yields
    // null.
    CCFiniteTimeAction* reversed = dynamic_cast<CCFiniteTimeAction*>(copy());
    if (reversed) reversed->autorelease();
    return reversed;
}

// ---------------------------------------------------------------------------------------------
// Visibility and removal

CCToggleVisibility* CCToggleVisibility::create()
{
    auto* action = new CCToggleVisibility();
    action->autorelease();
    return action;
}

CCObject* CCToggleVisibility::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCToggleVisibility* copy = actionCopyTarget<CCToggleVisibility>(zone, local);
    CCActionInstant::copyIntoZone(zone);
    return copy;
}

// Two runs cancel out, which is why the inherited reverse, a plain copy, restores the visibility.
void CCToggleVisibility::update(float)
{
    if (m_target) m_target->setVisible(!m_target->isVisible());
}

CCRemoveSelf* CCRemoveSelf::create(bool cleanup)
{
    auto* action = new CCRemoveSelf();
    action->m_cleanup = cleanup;
    action->autorelease();
    return action;
}

CCObject* CCRemoveSelf::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCRemoveSelf* copy = actionCopyTarget<CCRemoveSelf>(zone, local);
    CCActionInstant::copyIntoZone(zone);
    copy->m_cleanup = m_cleanup;
    return copy;
}

void CCRemoveSelf::update(float)
{
    if (m_target) m_target->removeFromParent(m_cleanup);
}

// Removal is not undone: the reverse removes the target again, with the same clean-up flag.
CCFiniteTimeAction* CCRemoveSelf::reverse() { return create(m_cleanup); }

// ---------------------------------------------------------------------------------------------
// Call-backs

CCCallFunc::~CCCallFunc() { CC_SAFE_RELEASE(m_object); }

CCCallFunc* CCCallFunc::create(CCObject* object, CCCallFuncCallback callback)
{
    auto* action = new CCCallFunc();
    action->initWithTarget(object);
    action->m_callback = callback;
    action->autorelease();
    return action;
}

bool CCCallFunc::initWithTarget(CCObject* object)
{
    // Retain before release: if the same object is set again and this action holds its last
    // reference, the other order would destroy it.
    CC_SAFE_RETAIN(object);
    CC_SAFE_RELEASE(m_object);
    m_object = object;
    return true;
}

CCObject* CCCallFunc::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCCallFunc* copy = actionCopyTarget<CCCallFunc>(zone, local);
    CCActionInstant::copyIntoZone(zone);
    copy->initWithTarget(m_object);
    copy->m_callback = m_callback;
    return copy;
}

void CCCallFunc::update(float) { execute(); }

void CCCallFunc::execute()
{
    // With no object or no callback nothing is called, yet the action still counts as done.
    if (m_callback && m_object) (m_object->*m_callback)();
}

CCCallFuncN* CCCallFuncN::create(CCObject* object, CCCallFuncNCallback callback)
{
    auto* action = new CCCallFuncN();
    action->initWithTarget(object, callback);
    action->autorelease();
    return action;
}

bool CCCallFuncN::initWithTarget(CCObject* object, CCCallFuncNCallback callback)
{
    CCCallFunc::initWithTarget(object);
    m_callbackN = callback;
    return true;
}

CCObject* CCCallFuncN::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCCallFuncN* copy = actionCopyTarget<CCCallFuncN>(zone, local);
    // Goes past CCCallFunc's copy, because initWithTarget below sets both the object and the
    // callback that execute uses.
    CCActionInstant::copyIntoZone(zone);
    copy->initWithTarget(m_object, m_callbackN);
    return copy;
}

void CCCallFuncN::execute()
{
    if (m_callbackN && m_object) (m_object->*m_callbackN)(m_target);
}

uint64_t CCCallFuncN::classTypeId()
{
    static const uint64_t id = TypeInfo::hashTypeName(typeid(CCCallFunc).name());
    return id;
}

CCCallFuncND* CCCallFuncND::create(CCObject* object, CCCallFuncNDCallback callback, void* data)
{
    auto* action = new CCCallFuncND();
    action->initWithTarget(object, callback, data);
    action->autorelease();
    return action;
}

bool CCCallFuncND::initWithTarget(CCObject* object, CCCallFuncNDCallback callback, void* data)
{
    // m_callbackN stays unset here; this class's execute reads only m_callbackND.
    CCCallFunc::initWithTarget(object);
    m_callbackND = callback;
    m_data = data;
    return true;
}

CCObject* CCCallFuncND::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCCallFuncND* copy = actionCopyTarget<CCCallFuncND>(zone, local);
    CCActionInstant::copyIntoZone(zone);
    // The copy shares the data pointer itself, so the data must stay valid for as long as either
    // action can run.
    copy->initWithTarget(m_object, m_callbackND, m_data);
    return copy;
}

void CCCallFuncND::execute()
{
    if (m_callbackND && m_object) (m_object->*m_callbackND)(m_target, m_data);
}

uint64_t CCCallFuncND::classTypeId()
{
    static const uint64_t id = TypeInfo::hashTypeName(typeid(CCCallFunc).name());
    return id;
}

} // namespace engine
