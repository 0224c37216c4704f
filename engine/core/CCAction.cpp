/*
 * Supplies the defaults concrete actions build on: instant completion, no progress effect, and
 * copying of tag and duration.
 */
#include "engine/core/CCAction.h"

namespace engine {

CCAction::CCAction() = default;
CCAction::~CCAction() = default;

CCObject* CCAction::copyIntoZone(CCCopyZone* zone)
{
    if (!zone || !zone->object) return nullptr;
    // The cast is unchecked, so the zone must hold a CCAction.
    static_cast<CCAction*>(zone->object)->m_tag = m_tag;
    return zone->object;
}

void CCAction::update(float) {}
bool CCAction::isDone() const { return true; }

void CCAction::startWithTarget(CCNode* target)
{
    m_startTarget = target;
    m_target = target;
}

void CCAction::stop() { m_target = nullptr; }
void CCAction::step(float) {}

CCObject* CCFiniteTimeAction::copyIntoZone(CCCopyZone* zone)
{
    if (!zone || !zone->object) return nullptr;
    CCAction::copyIntoZone(zone);
    static_cast<CCFiniteTimeAction*>(zone->object)->m_duration = m_duration;
    return zone->object;
}

// Null tells callers such as the eases that no reverse exists.
CCFiniteTimeAction* CCFiniteTimeAction::reverse() { return nullptr; }

} // namespace engine
