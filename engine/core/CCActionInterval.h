// Timed actions: the timing core every timed action shares, and the composites that build longer
// animations from shorter ones (sequence, spawn, repeat forever, delay, and the filler action).
// No interval action stores a duration of 0: 0 becomes the single-precision epsilon.
#pragma once
#include <cstdarg>

#include "engine/core/CCAction.h"

namespace engine {

class CCArray;

class CCActionInterval : public CCFiniteTimeAction {
public:
    // Stores the duration (0 becomes 1.1920929e-7), elapsed 0, first tick pending; true.
    virtual bool initWithDuration(float duration);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    // elapsed >= duration.
    bool isDone() const override;
    void startWithTarget(CCNode* target) override;
    // The first step after a start applies progress 0 whatever dt is; later steps add dt.
    void step(float dt) override;

    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0.0f;
    bool m_firstTick = true;
};

// Two actions one after the other. Lists are folded to the left: (a, b, c) is ((a, b), c).
class CCSequence : public CCActionInterval {
public:
    ~CCSequence() override;
    // Null (logged) when either action is null.
    static CCSequence* createFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second);
    // A null-terminated list; null when the first action is null. One action runs with a filler.
    static CCFiniteTimeAction* create(CCFiniteTimeAction* first, ...);
    static CCFiniteTimeAction* createFromList(CCFiniteTimeAction* first, va_list rest);
    // Null for an empty (or null) array.
    static CCFiniteTimeAction* createFromArray(CCArray* actions);
    bool initFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    // The two reverses in the opposite order; null when either has none.
    CCFiniteTimeAction* reverse() override;

    CCFiniteTimeAction* getFirst() const { return m_actions[0]; }
    CCFiniteTimeAction* getSecond() const { return m_actions[1]; }
    float getSplit() const { return m_split; }

private:
    CCFiniteTimeAction* m_actions[2] = {nullptr, nullptr};
    float m_split = 0.0f;
    int m_last = -1;
};

// Two actions side by side; the shorter one is stored followed by a delay, so both last as long.
class CCSpawn : public CCActionInterval {
public:
    ~CCSpawn() override;
    // Null (logged) when either action is null.
    static CCSpawn* createFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second);
    static CCFiniteTimeAction* create(CCFiniteTimeAction* first, ...);
    static CCFiniteTimeAction* createFromList(CCFiniteTimeAction* first, va_list rest);
    bool initFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    CCFiniteTimeAction* getFirst() const { return m_first; }
    CCFiniteTimeAction* getSecond() const { return m_second; }

private:
    CCFiniteTimeAction* m_first = nullptr;
    CCFiniteTimeAction* m_second = nullptr;
};

// Restarts its inner action whenever it finishes, carrying the overshoot into the next cycle.
class CCRepeatForever : public CCActionInterval {
public:
    ~CCRepeatForever() override;
    // Null (logged) for a null action.
    static CCRepeatForever* create(CCActionInterval* action);
    bool initWithAction(CCActionInterval* action);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    bool isDone() const override;
    void startWithTarget(CCNode* target) override;
    void step(float dt) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    CCActionInterval* getInnerAction() const { return m_inner; }

private:
    CCActionInterval* m_inner = nullptr;
};

class CCDelayTime : public CCActionInterval {
public:
    static CCDelayTime* create(float duration);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

// Fills the second place of a one-action sequence or spawn: duration 0, does nothing, done.
class ExtraAction : public CCFiniteTimeAction {
public:
    static ExtraAction* create();
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
    void step(float dt) override;
    bool isDone() const override;
    CCFiniteTimeAction* reverse() override;
};

} // namespace engine
