#include "engine/core/CCTimer.h"

#include "engine/core/CCScheduler.h"

namespace engine {

CCTimer* CCTimer::create(CCScheduler* scheduler, CCObject* target, CCTimerCallback callback, float interval,
                         uint32_t repeat, float delay)
{
    auto* timer = new CCTimer(scheduler, target, callback, interval, repeat, delay);
    timer->autorelease();
    return timer;
}

CCTimer::CCTimer(CCScheduler* scheduler, CCObject* target, CCTimerCallback callback, float interval, uint32_t repeat,
                 float delay)
    : m_target(target),
      m_runForever(repeat == kRepeatForever),
      m_useDelay(delay > 0.0f),
      m_repeat(repeat),
      m_delay(delay),
      m_interval(interval),
      m_callback(callback),
      m_scheduler(scheduler)
{
}

void CCTimer::update(float dt)
{
    if (m_elapsed == -1.0f) {
        // The first tick only starts the clock: the frame that scheduled the timer is not counted.
        m_elapsed = 0.0f;
        m_timesExecuted = 0;
        return;
    }
    m_elapsed += dt;
    const bool canCall = m_target && m_callback;

    if (m_runForever && !m_useDelay) {
        if (m_elapsed >= m_interval) {
            if (canCall)
                (m_target->*m_callback)(m_elapsed);
            m_elapsed = 0.0f;
        }
        return;
    }

    if (m_useDelay) {
        if (m_elapsed >= m_delay) {
            if (canCall)
                (m_target->*m_callback)(m_elapsed);
            m_elapsed -= m_delay;
            ++m_timesExecuted;
            m_useDelay = false;
        }
    } else if (m_elapsed >= m_interval) {
        if (canCall)
            (m_target->*m_callback)(m_elapsed);
        m_elapsed = 0.0f;
        ++m_timesExecuted;
    }

    // Only while this timer is still the one scheduled: a callback that unscheduled it and scheduled
    // the same callback again must keep its new timer.
    if (!m_runForever && m_timesExecuted > m_repeat && m_scheduler &&
        m_scheduler->timerFor(m_callback, m_target) == this)
        m_scheduler->unscheduleCallback(m_callback, m_target);
}

} // namespace engine
