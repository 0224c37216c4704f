// Newspapers: each one on the office's pile opens a newspaper case. They arrive one by one over real time, each
// on its own countdown, up to a cap (the maximum, at most the cases of the unlocked tiers). The manager owns
// the waiting newspapers, the pile, the newspaper cases by tier, the unlocked tiers and the case the top
// newspaper leads to. One instance, made on first use, never destroyed. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "game/foundation/MinigameEventListener.h"
#include "game/office/CountdownTimerManager.h"

class NewspaperManager;

// One waiting newspaper: its countdown's source. Owned by the manager.
class Newspaper final : public ICountdownTimerDataSource {
public:
    Newspaper(int64_t startTime, int64_t duration) : startTime(startTime), duration(duration) {}

    int64_t getDuration() override { return duration; }
    int64_t getStartTime() override { return startTime; }
    bool isActive() override { return true; }
    bool isNewspaper() override { return true; }
    // Stores the start and tells the manager, which re-bases the newspapers queued after this one.
    void setStartTime(int64_t start) override;
    // Both fields, telling nobody.
    void reset(int64_t start, int64_t seconds)
    {
        startTime = start;
        duration = seconds;
    }

private:
    int64_t startTime;
    int64_t duration;
};

class NewspaperManager : public ICountdownTimerListener, public ICountdownTimerDataSource, public MinigameEventListener {
public:
    // The notification that announces the last waiting newspaper.
    static constexpr int kNotificationId = 58674;

    static NewspaperManager* sharedManager();

    // One worksheet row: maximum, spare value, seconds between two newspapers; then the case lists.
    void configure(int max, int spare, int interval);
    // The newspaper cases (case type 2 the detective may play) by tier, rebuilt.
    void buildCaseLists();

    // The player's newspapers back to their start: maximum at its default, interval at its base, no tier, empty
    // pile, no case marks, no newspaper waiting or arrived. The case lists stay.
    void reset();
    void setMaxNewspapers(int count) { maxNewspapers = count; }
    // Stores the flag, recounts the available cases and posts "Newspapers unlocked".
    void setTierUnlocked(int tier, bool unlocked);
    // Recounts the cases of the unlocked tiers; the first unlock fills an empty pile at once.
    void recountAvailable();
    bool hasUnlockedTier() const;
    // min(maximum, available cases).
    int getCap() const;

    // Appends one waiting newspaper: it shares the start of those already waiting and arrives one interval after
    // the last of them (now and one interval when none waits).
    void spawnNewspaper();
    // Spawns what the pile and the waiting ones miss up to the cap.
    void fillQueue();
    // The first waiting newspaper has arrived: it moves to the arrived ones and, below the cap, onto the pile.
    void onNewspaperArrived();
    // A waiting newspaper's start moved: the ones behind it start now, one interval apart.
    void onNewspaperRescheduled(Newspaper* newspaper, int64_t seconds);
    // Every waiting newspaper's countdown finishes at once (its listeners are told), without re-basing.
    void deliverAllNow();
    // Null out of range.
    Newspaper* waitingNewspaperAt(int index) const;
    // The case the top newspaper leads to, chosen once per newspaper; -1 with an empty pile or no case.
    int topNewspaperCase();
    // The player starts the top newspaper's case: the pile shrinks and a new newspaper is queued.
    void consumeTopNewspaper();
    // Notification 58674 for the arrival of the last waiting newspaper, when one waits and the player allows
    // newspaper notifications. Nothing when that moment has passed.
    void scheduleNewspaperNotification();
    // From the save: appends a waiting newspaper unless one with the same start and duration waits.
    void restoreWaitingNewspaper(int64_t start, int64_t duration);

    // As the newspaper countdown of the office's pile: the interval, no start, active while something waits.
    int64_t getDuration() override { return spawnInterval; }
    int64_t getStartTime() override { return -1; }
    bool isActive() override { return !waiting.empty(); }
    void setStartTime(int64_t) override {}
    void onCountdownFinished(ICountdownTimerDataSource*) override {}

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

    int getDefaultMaxNewspapers() const { return defaultMaxNewspapers; }
    int getMaxNewspapers() const { return maxNewspapers; }
    int getSpare() const { return spare; }
    int64_t getSpawnInterval() const { return spawnInterval; }
    // The newspaper time: seconds between two newspapers.
    void setSpawnInterval(int64_t seconds) { spawnInterval = seconds; }
    int getBaseSpawnInterval() const { return baseSpawnInterval; }
    int getAvailableCases() const { return availableCases; }
    const std::vector<int>& getNewspaperCaseIds() const { return newspaperCaseIds; }
    // The newspaper cases of a tier (null when the tier has none).
    const std::vector<int>* getCasesOfTier(int tier) const;
    const std::map<int, bool>& getTiers() const { return tiers; }
    // The waiting newspapers, the first arrives first.
    const std::vector<Newspaper*>& getAwaitingNewspapers() const { return waiting; }
    const std::vector<Newspaper*>& getArrivedNewspapers() const { return arrived; }

    // Newspapers lying on the pile.
    int stackSize = 0;
    // The case the top newspaper leads to, -1 while not chosen.
    int topNewspaperCaseId = -1;
    // The newspaper case played last, -1 when none.
    int previouslyDoneNewspaperCaseId = -1;

private:
    NewspaperManager();
    void clearNewspapers();

    int defaultMaxNewspapers = 0;
    int maxNewspapers = 0;
    int spare = 0;
    int64_t spawnInterval = 0;
    int availableCases = 0;
    bool rebaseEnabled = true;
    std::map<int, std::vector<int>> casesByTier;
    std::map<int, bool> tiers;
    std::vector<int> newspaperCaseIds;
    int baseSpawnInterval = 0;
    std::vector<Newspaper*> waiting;
    std::vector<Newspaper*> arrived;
};
