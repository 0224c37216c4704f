/*
 * Runs the supply of newspapers, from countdown to pile to the case the top one leads to. New
 * newspapers queue in waiting, whose front is the next to arrive; onNewspaperArrived() moves it to
 * arrived and raises stackSize up to the cap. topNewspaperCase() draws a case and remembers it
 * until the pile changes, and consumeTopNewspaper() takes the top one off and queues a
 * replacement. The unlocked tiers decide which cases can be drawn and, through their number, the
 * cap.
 */
#include "game/office/NewspaperManager.h"

#include "game/foundation/Case.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

void Newspaper::setStartTime(int64_t start)
{
    // Positive when the start moves back in time: from 1000 to 400 gives 600. The new start is
    // stored before the manager re-times the newspapers queued behind this one.
    const int64_t moved = startTime - start;
    startTime = start;
    NewspaperManager::sharedManager()->onNewspaperRescheduled(this, moved);
}

NewspaperManager* NewspaperManager::sharedManager()
{
    static NewspaperManager* manager = new NewspaperManager();
    return manager;
}

NewspaperManager::NewspaperManager()
{
    registerEvents();
}

void NewspaperManager::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventNewProfileCreated);
}

bool NewspaperManager::handleEvent(MinigameEvent* event)
{
    if (event && event->getId() == kEventNewProfileCreated)
        reset();
    return false;
}

void NewspaperManager::configure(int max, int spare_, int interval)
{
    // Kept apart from the current values, so that reset() can return to them.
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

// Null for a tier without cases. The pointer leads into casesByTier and must not be kept across
// buildCaseLists(), which clears it.
const std::vector<int>* NewspaperManager::getCasesOfTier(int tier) const
{
    auto it = casesByTier.find(tier);
    return it == casesByTier.end() ? nullptr : &it->second;
}

void NewspaperManager::clearNewspapers()
{
    // An office may still tick their countdowns this frame.
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    for (std::vector<Newspaper*>* list : {&waiting, &arrived})
        for (Newspaper* newspaper : *list) {
            timers->retireSource(newspaper);
            delete newspaper;
        }
    waiting.clear();
    arrived.clear();
}

void NewspaperManager::reset()
{
    // The maximum goes back to its default as well: a new player must not inherit the last one's.
    maxNewspapers = defaultMaxNewspapers;
    spawnInterval = baseSpawnInterval;
    // With no cases, no pile and an empty queue, the next unlocked tier counts as the first again
    // and recountAvailable() fills the pile.
    availableCases = 0;
    tiers.clear();
    stackSize = 0;
    topNewspaperCaseId = -1;
    previouslyDoneNewspaperCaseId = -1;
    rebaseEnabled = true;
    clearNewspapers();
}

void NewspaperManager::setTierUnlocked(int tier, bool unlocked)
{
    tiers[tier] = unlocked;
    // Before the event, so listeners already see the new number of cases.
    recountAvailable();
    MinigameEventBus::post(new EventNewspapersUnlocked());
}

void NewspaperManager::recountAvailable()
{
    // The old count shows whether these are the first cases. If so, the pile starts full instead
    // of waiting for countdowns: a maximum of 5 with 3 cases gives 3 newspapers. Later unlocks
    // only raise the count.
    const int before = availableCases;
    int count = 0;
    for (const auto& entry : tiers) {
        const std::vector<int>* cases = entry.second ? getCasesOfTier(entry.first) : nullptr;
        if (cases)
            count += static_cast<int>(cases->size());
    }
    availableCases = count;
    if (before == 0 && stackSize == 0 && waiting.empty() && count > 0)
        stackSize = std::min(maxNewspapers, count);
}

bool NewspaperManager::hasUnlockedTier() const
{
    for (const auto& entry : tiers)
        if (entry.second)
            return true;
    return false;
}

int NewspaperManager::getCap() const
{
    return std::min(maxNewspapers, availableCases);
}

// Newspapers in the queue share a start and differ in duration, so they arrive one interval apart.
// With an interval of 600 and a start of 1000 the durations are 600, 1200 and 1800.
void NewspaperManager::spawnNewspaper()
{
    if (waiting.empty())
        waiting.push_back(new Newspaper(profileNow(), spawnInterval));
    else
        waiting.push_back(new Newspaper(waiting.back()->getStartTime(), waiting.back()->getDuration() + spawnInterval));
}

void NewspaperManager::fillQueue()
{
    // Worked out once, before the queue grows: a cap of 5 with 1 waiting and 2 on the pile adds 2.
    // A negative result adds none.
    for (int missing = getCap() - static_cast<int>(waiting.size()) - stackSize; missing > 0; --missing)
        spawnNewspaper();
}

void NewspaperManager::onNewspaperArrived()
{
    if (waiting.empty())
        return;
    // Moved, not freed; clearNewspapers() deletes it later.
    arrived.push_back(waiting.front());
    waiting.erase(waiting.begin());
    // A pile already at (or, after a lowered maximum, above) the cap takes no more.
    if (stackSize < getCap()) {
        ++stackSize;
        // A new newspaper lies on top, so its case has to be drawn afresh.
        topNewspaperCaseId = -1;
    }
}

// Restarts the newspapers behind the given one from now, at 1, 2, 3 and so on intervals; the given
// one keeps its own time. One that is no longer waiting changes nothing.
void NewspaperManager::onNewspaperRescheduled(Newspaper* newspaper, int64_t)
{
    if (!rebaseEnabled)
        return;
    auto it = std::find(waiting.begin(), waiting.end(), newspaper);
    if (it == waiting.end())
        return;
    const int64_t now = profileNow();
    int64_t distance = 1;
    for (++it; it != waiting.end(); ++it, ++distance) {
        (*it)->reset(now, spawnInterval * distance);
        CountdownTimerManager::sharedManager()->getReloadedTimer(*it)->update();
    }
}

void NewspaperManager::deliverAllNow()
{
    IOSWrapper::cancelNotification(kNotificationId);
    // Otherwise a start moved while finishing one newspaper would set those behind it back to full
    // intervals.
    rebaseEnabled = false;
    // A copy: a listener told of an arrival may book it at once, which takes it out of the waiting list.
    const std::vector<Newspaper*> finishing = waiting;
    for (Newspaper* newspaper : finishing)
        CountdownTimerManager::sharedManager()->getReloadedTimer(newspaper)->finishNow();
    rebaseEnabled = true;
}

Newspaper* NewspaperManager::waitingNewspaperAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(waiting.size()))
        return nullptr;
    return waiting[static_cast<size_t>(index)];
}

// Draws a tier first and then a case in it, so each unlocked tier is about equally likely however
// many cases it has. Gives -1 for an empty pile, no unlocked tier or a drawn tier without cases.
int NewspaperManager::topNewspaperCase()
{
    if (stackSize == 0)
        return -1;
    if (topNewspaperCaseId != -1)
        return topNewspaperCaseId;
    std::vector<int> unlocked;
    for (const auto& entry : tiers)
        if (entry.second)
            unlocked.push_back(entry.first);
    if (unlocked.empty())
        return -1;
    const int count = static_cast<int>(unlocked.size());
    int index = static_cast<int>(static_cast<float>(std::rand()) * (1.0f / 2147483648.0f) * static_cast<float>(count));
    // As a float, 2147483647 rounds up to 2147483648, and the product is then count itself; the
    // clamp turns an index of 3 out of 3 tiers into 2.
    index = std::min(std::max(index, 0), count - 1);
    const std::vector<int>* cases = getCasesOfTier(unlocked[static_cast<size_t>(index)]);
    if (!cases || cases->empty())
        return -1;
    const size_t n = cases->size();
    int pick = (*cases)[static_cast<size_t>(std::rand()) % n];
    // Keeps the last newspaper's case from coming twice in a row. A tier with a single case is
    // exempt, since drawing again could never end.
    while (n >= 2 && pick == previouslyDoneNewspaperCaseId)
        pick = (*cases)[static_cast<size_t>(std::rand()) % n];
    topNewspaperCaseId = pick;
    return pick;
}

void NewspaperManager::consumeTopNewspaper()
{
    if (stackSize == 0)
        return;
    // Must be saved before the top is cleared below, as the next draw compares with it.
    previouslyDoneNewspaperCaseId = topNewspaperCaseId;
    --stackSize;
    topNewspaperCaseId = -1;
    IOSWrapper::cancelNotification(kNotificationId);
    // Queued before the notice is scheduled, because the notice is timed by the last waiting
    // newspaper.
    spawnNewspaper();
    scheduleNewspaperNotification();
}

void NewspaperManager::scheduleNewspaperNotification()
{
    if (waiting.empty() || !IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_NEWSPAPER"))
        return;
    Newspaper* last = waiting.back();
    // The countdown's own (scaled) remaining time, so the notice comes when the newspaper does.
    const double elapsed = std::difftime(static_cast<std::time_t>(profileNow()),
                                         static_cast<std::time_t>(last->getStartTime()));
    // A scaled duration of 1800 with 600 elapsed leaves 1200 seconds; at zero or less no notice is
    // set.
    const auto seconds = static_cast<int64_t>(static_cast<double>(scaledDuration(last)) - elapsed);
    if (seconds <= 0)
        return;
    StringDatabase* strings = StringDatabase::getInstance();
    IOSWrapper::addNotification(kNotificationId, seconds, strings->getText("NOTIFY_NEWS_TEXT"),
                                strings->getText("NOTIFY_NEWS_BUTTON"));
}

void NewspaperManager::restoreWaitingNewspaper(int64_t start, int64_t duration)
{
    // The same start and duration count as the same newspaper, so restoring it twice adds it once.
    // Others go to the back, so the order of the calls becomes the order of arrival.
    for (Newspaper* newspaper : waiting)
        if (newspaper->getStartTime() == start && newspaper->getDuration() == duration)
            return;
    waiting.push_back(new Newspaper(start, duration));
}
