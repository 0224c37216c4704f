// Runs the engine's time-driven work once per drawn frame: per-frame updates by priority
// (negative, zero, positive; equal priorities in order of arrival), then the interval timers in
// the order their targets first scheduled. Removals asked for during a pass wait until it is safe:
// update entries until the pass ends, a running timer until its call returns.
// Main thread only; targets with anything scheduled are retained.
#pragma once
#include <climits>

#include "engine/core/CCObject.h"

namespace engine {

class CCTimer;
struct CCTimerSet;
struct CCUpdateEntry;
struct CCUpdateHashRecord;

class CCScheduler : public CCObject {
public:
    static constexpr uint32_t kRepeatForever = 4294967294u;
    // The action manager's update priority: always first.
    static constexpr int kPrioritySystem = INT_MIN;

    CCScheduler();
    ~CCScheduler() override;

    float getTimeScale() const { return m_timeScale; }
    void setTimeScale(float scale) { m_timeScale = scale; }

    // Schedules (or, when this callback already exists for the target, only re-times) a timer.
    void scheduleCallbackFull(CCTimerCallback callback, CCObject* target, float interval, uint32_t repeat,
                              float delay, bool paused);
    // Forever, no delay.
    void scheduleCallback(CCTimerCallback callback, CCObject* target, float interval, bool paused);
    void unscheduleCallback(CCTimerCallback callback, CCObject* target);

    // Calls target->update(dt) every frame. A target that already has an entry keeps its priority
    // and paused state.
    void scheduleFrameUpdateForTarget(CCObject* target, int priority, bool paused);
    void unscheduleFrameUpdate(CCObject* target);

    void unscheduleAllForTarget(CCObject* target);
    void unscheduleAllWithMinPriority(int minimum);
    // Everything, the action manager's update included.
    void unscheduleAll();

    void pauseTarget(CCObject* target);
    void resumeTarget(CCObject* target);
    bool isTargetPaused(CCObject* target) const;

    // The frame pass.
    void update(float dt) override;

    // Queries for callers and tests.
    bool isCallbackScheduled(CCTimerCallback callback, CCObject* target) const;
    // The timer of that callback, or null.
    CCTimer* timerFor(CCTimerCallback callback, CCObject* target) const;
    bool hasFrameUpdate(CCObject* target) const;
    uint32_t timerCount(CCObject* target) const;

private:
    void appendUpdate(CCUpdateEntry** list, CCObject* target, bool paused);
    void insertUpdateByPriority(CCUpdateEntry** list, CCObject* target, int priority, bool paused);
    void addUpdateRecord(CCUpdateEntry** list, CCUpdateEntry* entry);
    void removeUpdateEntry(CCUpdateEntry* entry);
    void removeTimerSet(CCTimerSet* set);
    CCTimerSet* findTimerSet(const CCObject* target) const;
    CCUpdateHashRecord* findUpdateRecord(const CCObject* target) const;

    float m_timeScale = 1.0f;
    CCUpdateEntry* m_updatesNegative = nullptr;
    CCUpdateEntry* m_updatesZero = nullptr;
    CCUpdateEntry* m_updatesPositive = nullptr;
    CCUpdateHashRecord* m_updateHash = nullptr;
    CCTimerSet* m_timerHash = nullptr;
    CCTimerSet* m_currentSet = nullptr;
    bool m_currentSetSalvaged = false;
    bool m_updateLock = false;
};

} // namespace engine
