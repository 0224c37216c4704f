// Newspapers: the spawn settings of "newspaper_spawns_def", the cap and the newspaper cases by tier.
// Least form: the waiting newspapers, the stack and the unlocked tiers come with the office.
// One instance, made on first use, never destroyed.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

class NewspaperManager {
public:
    static NewspaperManager* sharedManager();

    // One worksheet row: maximum, spare value, seconds between two newspapers; then the case lists.
    void configure(int max, int spare, int interval);
    // Appends every newspaper case (case type 2 the detective may play) to the lists, by its tier.
    void buildCaseLists();
    void setMaxNewspapers(int count) { maxNewspapers = count; }

    int getDefaultMaxNewspapers() const { return defaultMaxNewspapers; }
    int getMaxNewspapers() const { return maxNewspapers; }
    int getSpare() const { return spare; }
    int64_t getSpawnInterval() const { return spawnInterval; }
    // The newspaper time: seconds between two newspapers.
    void setSpawnInterval(int64_t seconds) { spawnInterval = seconds; }
    int getBaseSpawnInterval() const { return baseSpawnInterval; }
    const std::vector<int>& getNewspaperCaseIds() const { return newspaperCaseIds; }
    // The newspaper cases of a tier (null when the tier has none).
    const std::vector<int>* getCasesOfTier(int tier) const;

    // The player's newspapers, kept in the profile's save.
    // Maximum back to its default, tiers emptied, stack and case marks back to their start values,
    // no newspaper waiting.
    void reset();
    // Stores the flag and posts "Newspapers unlocked".
    void setTierUnlocked(int tier, bool unlocked);
    // Any tier unlocked.
    bool hasUnlockedTier() const;
    // The newspaper cases of the unlocked tiers.
    int countAvailableCases() const;
    // Appends one waiting newspaper: it shares the start of those already waiting and arrives one spawn
    // interval after the last of them (now and one interval when none waits).
    void spawnNewspaper();
    // Spawns newspapers until the pile and the waiting ones reach the maximum (at most the available cases).
    void fillQueue();
    // Schedules the newspaper notification (58674) for the arrival of the last waiting newspaper, when one
    // waits and the player allows newspaper notifications.
    void scheduleNewspaperNotification();
    const std::map<int, bool>& getTiers() const { return tiers; }
    struct AwaitingNewspaper {
        int64_t requestTime;
        int64_t duration;
    };
    // Adds a waiting newspaper unless one with the same pair exists.
    void addAwaitingNewspaper(int64_t requestTime, int64_t duration);
    const std::vector<AwaitingNewspaper>& getAwaitingNewspapers() const { return awaiting; }
    int stackSize = 0;
    int topNewspaperCaseId = -1;
    int previouslyDoneNewspaperCaseId = -1;
    int64_t timerValue = 0;

private:
    NewspaperManager() = default;

    int defaultMaxNewspapers = 0;
    int maxNewspapers = 0;
    int spare = 0;
    int64_t spawnInterval = 0;
    std::map<int, std::vector<int>> casesByTier;
    std::vector<int> newspaperCaseIds;
    int baseSpawnInterval = 0;
    std::map<int, bool> tiers;
    std::vector<AwaitingNewspaper> awaiting;
};
