#include "game/office/NewspaperManager.h"

#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

NewspaperManager* NewspaperManager::sharedManager()
{
    static NewspaperManager* manager = new NewspaperManager();
    return manager;
}

void NewspaperManager::configure(int max, int spare_, int interval)
{
    defaultMaxNewspapers = max;
    maxNewspapers = max;
    spare = spare_;
    spawnInterval = interval;
    baseSpawnInterval = interval;
    buildCaseLists();
}

void NewspaperManager::buildCaseLists()
{
    // Rebuilt, not appended: a second worksheet row must not count every newspaper case twice.
    newspaperCaseIds.clear();
    casesByTier.clear();
    // The tier of a newspaper case is its fifth case column.
    for (Case* newspaperCase : getCasesOfType(2)) {
        newspaperCaseIds.push_back(newspaperCase->id);
        casesByTier[newspaperCase->value5].push_back(newspaperCase->id);
    }
}

const std::vector<int>* NewspaperManager::getCasesOfTier(int tier) const
{
    auto it = casesByTier.find(tier);
    return it == casesByTier.end() ? nullptr : &it->second;
}

void NewspaperManager::reset()
{
    maxNewspapers = defaultMaxNewspapers;
    tiers.clear();
    awaiting.clear();
    stackSize = 0;
    topNewspaperCaseId = -1;
    previouslyDoneNewspaperCaseId = -1;
    timerValue = 0;
}

void NewspaperManager::setTierUnlocked(int tier, bool unlocked)
{
    tiers[tier] = unlocked;
    MinigameEventBus::post(new EventNewspapersUnlocked());
}

void NewspaperManager::addAwaitingNewspaper(int64_t requestTime, int64_t duration)
{
    for (const AwaitingNewspaper& entry : awaiting)
        if (entry.requestTime == requestTime && entry.duration == duration)
            return;
    awaiting.push_back({requestTime, duration});
}
