#include "game/office/NewspaperManager.h"

#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "platform/IOSWrapper.h"

#include <algorithm>

namespace {

// The id of the notification that announces the next newspaper.
constexpr int kNewspaperNotification = 58674;

} // namespace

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

bool NewspaperManager::hasUnlockedTier() const
{
    for (const auto& entry : tiers)
        if (entry.second)
            return true;
    return false;
}

int NewspaperManager::countAvailableCases() const
{
    int count = 0;
    for (const auto& entry : tiers) {
        const std::vector<int>* cases = entry.second ? getCasesOfTier(entry.first) : nullptr;
        if (cases)
            count += static_cast<int>(cases->size());
    }
    return count;
}

void NewspaperManager::spawnNewspaper()
{
    if (awaiting.empty())
        awaiting.push_back({profileNow(), spawnInterval});
    else
        awaiting.push_back({awaiting.back().requestTime, awaiting.back().duration + spawnInterval});
}

void NewspaperManager::fillQueue()
{
    const int cap = std::min(maxNewspapers, countAvailableCases());
    for (int missing = cap - static_cast<int>(awaiting.size()) - stackSize; missing > 0; --missing)
        spawnNewspaper();
}

void NewspaperManager::scheduleNewspaperNotification()
{
    if (awaiting.empty() || !IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_NEWSPAPER"))
        return;
    const AwaitingNewspaper& last = awaiting.back();
    const int64_t seconds = last.duration - (profileNow() - last.requestTime);
    StringDatabase* strings = StringDatabase::getInstance();
    IOSWrapper::addNotification(kNewspaperNotification, seconds, strings->getText("NOTIFY_NEWS_TEXT"),
                                strings->getText("NOTIFY_NEWS_BUTTON"));
}

void NewspaperManager::addAwaitingNewspaper(int64_t requestTime, int64_t duration)
{
    for (const AwaitingNewspaper& entry : awaiting)
        if (entry.requestTime == requestTime && entry.duration == duration)
            return;
    awaiting.push_back({requestTime, duration});
}
