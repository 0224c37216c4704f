// Base of every action: a change applied to one node over time or at one instant. The action
// manager owns running actions; an action keeps only plain pointers to its nodes.
#pragma once
#include <cstdint>

#include "engine/core/CCObject.h"

namespace engine {

class CCNode;

class CCAction : public CCObject {
public:
    CCAction();
    ~CCAction() override;

    // Fills the zone's object with the tag; concrete actions create the object and call this.
    CCObject* copyIntoZone(CCCopyZone* zone) override;

    // Applies a progress value (0 at the start, 1 at the end) to the target. Nothing here.
    void update(float progress) override;
    // Always true here.
    virtual bool isDone() const;
    // Sets both the start target and the target.
    virtual void startWithTarget(CCNode* target);
    // Clears the target; the start target stays.
    virtual void stop();
    // Advances by dt seconds. Nothing here.
    virtual void step(float dt);

    CCNode* getTarget() const { return m_target; }
    void setTarget(CCNode* target) { m_target = target; }
    CCNode* getStartTarget() const { return m_startTarget; }
    void setStartTarget(CCNode* target) { m_startTarget = target; }
    int32_t getTag() const { return m_tag; }
    void setTag(int32_t tag) { m_tag = tag; }

protected:
    CCNode* m_startTarget = nullptr;
    CCNode* m_target = nullptr;
    int32_t m_tag = -1;
};

// An action with a duration and an optional reverse.
class CCFiniteTimeAction : public CCAction {
public:
    CCObject* copyIntoZone(CCCopyZone* zone) override;

    // A new autoreleased action playing this one backwards, or null when the class has none.
    virtual CCFiniteTimeAction* reverse();

    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

protected:
    float m_duration = 0.0f;
};

} // namespace engine
