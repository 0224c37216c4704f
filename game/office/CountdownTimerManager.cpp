/*
 * Runs real-time waits by working out what is left afresh instead of counting down. A source
 * stores its start second and duration; reload() puts the full scaled duration back and update()
 * then takes off the time passed since the start, so the two belong together in that order. The
 * registry maps each source pointer to its countdown and moves detached countdowns to a second
 * list, and purge() deletes both. Displays drive the ticks, and listeners hear of each tick or of
 * the end.
 */
#include "game/office/CountdownTimerManager.h"

#include "game/foundation/PlayerProfile.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

CountdownTimerManager*& instanceSlot()
{
    // Handed out by reference so that sharedManager() can fill the slot and purge() can empty it.
    static CountdownTimerManager* instance = nullptr;
    return instance;
}

template <class T>
bool contains(const std::vector<T*>& list, const T* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// "0%i" up to 9, else "%i".
std::string field(int64_t value)
{
    char text[32];
    // 5 gives "05" and 125 stays "125". A negative value would read "0-5", which the clamp in
    // formatCountdownTime() rules out.
    std::snprintf(text, sizeof text, value <= 9 ? "0%lld" : "%lld", static_cast<long long>(value));
    return text;
}

} // namespace

int64_t ICountdownTimerDataSource::scaledDuration(ICountdownTimerDataSource* source)
{
    const float factor = CountdownTimerManager::sharedManager()->getSpeedFactor();
    // The fraction is dropped: 3 seconds at a factor of 0.5 give 1.
    return static_cast<int64_t>(static_cast<float>(source->getDuration()) * factor);
}

// ---- one countdown ----

CountdownTimer::CountdownTimer(ICountdownTimerDataSource* source) : source(source)
{
    if (source) {
        duration = ICountdownTimerDataSource::scaledDuration(source);
        remaining = static_cast<double>(duration);
    }
}

void CountdownTimer::reload()
{
    if (!source)
        return;
    duration = ICountdownTimerDataSource::scaledDuration(source);
    remaining = static_cast<double>(duration);
}

void CountdownTimer::update()
{
    if (!source)
        return;
    const int64_t start = source->getStartTime();
    // A start of -1 taken as a real second would make the elapsed time huge and finish the wait at
    // once.
    if (start < 0)
        return;
    // Counted from the start, not from the previous update: with 100 seconds and a start 30
    // seconds ago the first call leaves 70, and a second one without a reload would leave 40.
    remaining -= std::difftime(static_cast<std::time_t>(profileNow()), static_cast<std::time_t>(start));
    notifyListeners();
}

bool CountdownTimer::notifyListeners()
{
    // A copy is walked: a listener may remove itself or another (even destroy one) while it is told. One
    // removed meanwhile is skipped.
    const std::vector<ICountdownTimerListener*> snapshot = listeners;
    if (remaining <= 0.0) {
        // Set before the calls, so a listener that asks for the remaining time reads 0 and not a
        // negative number.
        remaining = 0.0;
        for (ICountdownTimerListener* listener : snapshot)
            if (contains(listeners, listener))
                listener->onCountdownFinished(source);
        // This also forgets a listener added during the calls above; one that wants the next wait
        // must register after this returns.
        listeners.clear();
        return true;
    }
    for (ICountdownTimerListener* listener : snapshot)
        if (contains(listeners, listener))
            listener->onCountdownTick();
    return false;
}

void CountdownTimer::tick(ICountdownTimerUpdater* display)
{
    if (!display || display != primaryDisplay || !isActive())
        return;
    reload();
    update();
}

bool CountdownTimer::isActive()
{
    return source && source->isActive();
}

void CountdownTimer::finishNow()
{
    if (!source)
        return;
    // A start later than now (the clock was set back after the order) is taken from now, so that a paid
    // deliver-now always finishes.
    const int64_t start = std::min<int64_t>(source->getStartTime(), static_cast<int64_t>(profileNow()));
    // With a duration of 100, a start of 1000 and now 1030, the start becomes 900: 130 seconds
    // have then passed, more than the whole wait at a factor up to 1.
    source->setStartTime(start - source->getDuration());
    update();
}

void CountdownTimer::addListener(ICountdownTimerListener* listener)
{
    if (listener && !contains(listeners, listener))
        listeners.push_back(listener);
}

void CountdownTimer::removeListener(ICountdownTimerListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void CountdownTimer::addDisplay(ICountdownTimerUpdater* display)
{
    if (!display || contains(displays, display))
        return;
    displays.push_back(display);
    if (!primaryDisplay)
        primaryDisplay = display;
}

void CountdownTimer::removeDisplay(ICountdownTimerUpdater* display)
{
    auto it = std::find(displays.begin(), displays.end(), display);
    if (it == displays.end())
        return;
    it = displays.erase(it);
    // The primary is always the first in the list, so the display after it takes over and null is
    // left only when the list is empty.
    if (primaryDisplay == display)
        primaryDisplay = it == displays.end() ? nullptr : *it;
}

// ---- the registry ----

CountdownTimerManager* CountdownTimerManager::sharedManager()
{
    if (!instanceSlot())
        instanceSlot() = new CountdownTimerManager();
    return instanceSlot();
}

void CountdownTimerManager::purge()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}

CountdownTimerManager::~CountdownTimerManager()
{
    for (auto& entry : timers)
        delete entry.second;
    for (CountdownTimer* timer : retired)
        delete timer;
}

CountdownTimer* CountdownTimerManager::getTimer(ICountdownTimerDataSource* source)
{
    // A new source gets a null entry here, and the reference lets the next lines fill it in place.
    CountdownTimer*& timer = timers[source];
    if (!timer)
        timer = new CountdownTimer(source);
    return timer;
}

CountdownTimer* CountdownTimerManager::getReloadedTimer(ICountdownTimerDataSource* source)
{
    auto it = timers.find(source);
    // A new countdown needs no reload, as its constructor has just read the duration.
    if (it == timers.end())
        return getTimer(source);
    it->second->reload();
    return it->second;
}

CountdownTimer* CountdownTimerManager::findTimer(ICountdownTimerDataSource* source) const
{
    auto it = timers.find(source);
    return it == timers.end() ? nullptr : it->second;
}

bool CountdownTimerManager::owns(const CountdownTimer* timer) const
{
    // Only addresses are compared, so a holder may ask about a countdown that a purge has already
    // deleted.
    for (const auto& entry : timers)
        if (entry.second == timer)
            return true;
    return std::find(retired.begin(), retired.end(), timer) != retired.end();
}

void CountdownTimerManager::retireSource(ICountdownTimerDataSource* source)
{
    auto it = timers.find(source);
    if (it == timers.end())
        return;
    it->second->detachSource();
    retired.push_back(it->second);
    timers.erase(it);
}

void CountdownTimerManager::removeListenerEverywhere(ICountdownTimerListener* listener)
{
    // Retired countdowns are not walked: without a source their update() returns before telling
    // anyone.
    for (auto& entry : timers)
        entry.second->removeListener(listener);
}

std::string formatCountdownTime(int64_t seconds, bool withHours)
{
    // 3725 gives "01:02:05" with hours and "02:05" without, as the hour is left out and not added
    // to the minutes.
    seconds = std::max<int64_t>(seconds, 0);
    const int64_t hours = seconds / 3600;
    const int64_t rest = seconds - hours * 3600;
    const int64_t minutes = rest / 60;
    const int64_t secs = rest - minutes * 60;
    if (withHours)
        return field(hours) + ":" + field(minutes) + ":" + field(secs);
    return field(minutes) + ":" + field(secs);
}
