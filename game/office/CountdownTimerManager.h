// Real-time waits of the office (deliveries, newspapers, candies), measured on the wall clock. A data source
// knows its duration and the second its wait began and keeps both in the save, so a wait goes on while the
// game is closed. The registry keeps one countdown per source for the whole run and applies one speed factor
// to every duration. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The timed thing. Never deleted through this interface.
class ICountdownTimerDataSource {
public:
    // Seconds of the wait before the speed factor.
    virtual int64_t getDuration() = 0;
    // The wall-clock second the wait began; negative while no wait runs.
    virtual int64_t getStartTime() = 0;
    virtual bool isActive() = 0;
    virtual bool isNewspaper() { return false; }
    virtual void setStartTime(int64_t start) = 0;

    // The duration times the registry's speed factor, in float, truncated.
    static int64_t scaledDuration(ICountdownTimerDataSource* source);

protected:
    ~ICountdownTimerDataSource() = default;
};

class ICountdownTimerListener {
public:
    // Once, when the wait of `source` is over.
    virtual void onCountdownFinished(ICountdownTimerDataSource* source) = 0;
    // On every update before that.
    virtual void onCountdownTick() {}

protected:
    ~ICountdownTimerListener() = default;
};

// Marker of the displays that drive a countdown.
class ICountdownTimerUpdater {
protected:
    ~ICountdownTimerUpdater() = default;
};

class CountdownTimer {
public:
    explicit CountdownTimer(ICountdownTimerDataSource* source);

    // Back to the source's scaled duration.
    void reload();
    // Subtracts the whole time since the start and tells the listeners; nothing while the source has no start.
    // Meant to follow a reload.
    void update();
    // At or below 0: the listeners are told once that it finished and then forgotten (true); otherwise each
    // gets a tick (false).
    bool notifyListeners();
    // Only the primary display drives the countdown, and only while its source is active.
    void tick(ICountdownTimerUpdater* display);
    bool isActive();
    // Moves the source's start back by its whole unscaled duration (stored, so it stays finished after a
    // restart) and updates.
    void finishNow();

    void addListener(ICountdownTimerListener* listener);
    void removeListener(ICountdownTimerListener* listener);
    // The source is being destroyed: the countdown stays for its displays, inert.
    void detachSource() { source = nullptr; }
    void addDisplay(ICountdownTimerUpdater* display);
    void removeDisplay(ICountdownTimerUpdater* display);

    double getRemaining() const { return remaining; }
    int64_t getDuration() const { return duration; }
    ICountdownTimerDataSource* getSource() const { return source; }
    ICountdownTimerUpdater* getPrimaryDisplay() const { return primaryDisplay; }
    const std::vector<ICountdownTimerListener*>& getListeners() const { return listeners; }
    const std::vector<ICountdownTimerUpdater*>& getDisplays() const { return displays; }

private:
    double remaining = 0.0;
    int64_t duration = -1;
    ICountdownTimerDataSource* source;
    ICountdownTimerUpdater* primaryDisplay = nullptr;
    std::vector<ICountdownTimerListener*> listeners;
    std::vector<ICountdownTimerUpdater*> displays;
};

class CountdownTimerManager {
public:
    static CountdownTimerManager* sharedManager();
    // Deletes every countdown and the registry; the next sharedManager() makes a fresh one with factor 1.
    static void purge();

    // The source's countdown, made on first request.
    CountdownTimer* getTimer(ICountdownTimerDataSource* source);
    // The same, an existing countdown first reloaded. Displays and popups ask this way.
    CountdownTimer* getReloadedTimer(ICountdownTimerDataSource* source);
    void removeListenerEverywhere(ICountdownTimerListener* listener);
    // The countdown of the source when one exists (null otherwise).
    CountdownTimer* findTimer(ICountdownTimerDataSource* source) const;
    // Whether the countdown is one of this registry's (a purge deletes them all).
    bool owns(const CountdownTimer* timer) const;
    // A source about to be destroyed: its countdown no longer reads it and a new source at the same address
    // gets a countdown of its own. The old one lives, inert, until the purge (displays may still hold it).
    void retireSource(ICountdownTimerDataSource* source);

    // Below 1 every wait is shorter; 0 ends each at its next update.
    float getSpeedFactor() const { return speedFactor; }
    void setSpeedFactor(float factor) { speedFactor = factor; }

private:
    CountdownTimerManager() = default;
    ~CountdownTimerManager();

    std::map<ICountdownTimerDataSource*, CountdownTimer*> timers;
    std::vector<CountdownTimer*> retired;
    float speedFactor = 1.0f;
};

// "HH:MM:SS" (hours as wide as needed) or "MM:SS" without the hours; each field has at least two digits.
// A negative time reads as 0.
std::string formatCountdownTime(int64_t seconds, bool withHours);
