// One interval timer of the scheduler: calls a member function of its target after a delay, then
// every interval, repeat + 1 times or forever. The first tick only starts its clock.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

class CCScheduler;

class CCTimer : public CCObject {
public:
    static constexpr uint32_t kRepeatForever = 4294967294u;

    // Autoreleased. `scheduler` is where the timer unschedules itself after its last firing.
    static CCTimer* create(CCScheduler* scheduler, CCObject* target, CCTimerCallback callback, float interval,
                           uint32_t repeat = kRepeatForever, float delay = 0.0f);
    CCTimer(CCScheduler* scheduler, CCObject* target, CCTimerCallback callback, float interval, uint32_t repeat,
            float delay);

    void update(float dt) override;

    CCObject* getTarget() const { return m_target; }
    CCTimerCallback getCallback() const { return m_callback; }
    float getInterval() const { return m_interval; }
    void setInterval(float interval) { m_interval = interval; }
    float getDelay() const { return m_delay; }
    uint32_t getRepeat() const { return m_repeat; }
    uint32_t getTimesExecuted() const { return m_timesExecuted; }
    float getElapsed() const { return m_elapsed; }
    bool runsForever() const { return m_runForever; }

private:
    CCObject* m_target;            // not retained; the scheduler's timer set retains it
    float m_elapsed = -1.0f;       // -1 until the first tick
    bool m_runForever;
    bool m_useDelay;               // the initial delay is still pending
    uint32_t m_timesExecuted = 0;
    uint32_t m_repeat;
    float m_delay;
    float m_interval;
    CCTimerCallback m_callback;
    CCScheduler* m_scheduler;
};

} // namespace engine
