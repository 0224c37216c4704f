/*
 * Loads the tasks from the worksheet, hands them out to the minigames and keeps their state in
 * step with game events and the save. allTasks owns every Task; the other containers hold plain
 * pointers into it, so they are valid only until clearDefinitions. loadDefinitions must run before
 * challenge levels are added or a save is read, because both look tasks up in what it filled.
 * After that, events drive most changes: completion and failure set done, a case start restarts
 * that case's tasks, and save and load requests carry the challenges' progress.
 */
#include "game/rules/TaskManager.h"

#include "game/foundation/Case.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"

#include <algorithm>
#include <cstdlib>
#include <tinyxml2.h>

namespace {

// Columns 0 to 10 of a row; the last one holds the reward currency.
const int kTaskCells = 11;

bool contains(const std::vector<Task*>& list, const Task* task)
{
    return std::find(list.begin(), list.end(), task) != list.end();
}

} // namespace

TaskManager* TaskManager::getInstance()
{
    static TaskManager* manager = new TaskManager();
    return manager;
}

TaskManager::TaskManager()
{
    // Inside the constructor this calls the class's own registerEvents. The subscriptions are
    // never taken back, which fits an instance that lives until the program ends.
    registerEvents();
}

void TaskManager::registerEvents()
{
    for (MinigameEventId id : {kEventStartCase, kEventTaskCompleted, kEventTaskFailed, kEventRequestSave,
                               kEventRequestLoad, kEventNewProfileCreated})
        MinigameEventBus::subscribe(this, id);
}

// ---- definitions ----

void TaskManager::loadDefinitions()
{
    WorkbookSheet sheet = WorkbookSheet::find("tasks");
    for (const WorkbookRow& row : sheet.rows(WorkbookSheet::RowEnd::MissingText)) {
        const std::vector<WorkbookCell>& written = row.cellsAsWritten();
        // Cells are read by position, so a row must reach column 10. A row that ends at column 9
        // is logged and skipped, and loading goes on with the next.
        if (written.empty() || written.back().column < kTaskCells - 1) {
            gameLog("tasks: the row of task %s ends before its %d cells; skipped", row.rawText(0), kTaskCells);
            continue;
        }
        auto number = [&row](int column) { return row.integer(column); };
        auto task = std::make_unique<Task>();
        task->id = number(0);
        task->textKey = row.text(1);
        task->challengeLevel = number(2);
        task->type = number(3);
        task->targetId = number(4);
        task->targetCount = number(5);
        task->minigameType = number(6);
        task->caseId = number(7);
        task->level = number(8);
        task->rewardAmount = number(9);
        task->rewardCurrency = number(10);
        // Pieces are only collected on the puzzle board.
        if (task->minigameType == -1 && (task->type == kTaskCollectPieces || task->type == kTaskCollectInOneChain))
            task->minigameType = 0;
        task->shownRemaining = task->targetCount;
        // These types begin as done and stay so until a failure event; Task::restart applies the
        // same rule at each start.
        task->done = task->type == kTaskAvoidAbility || task->type == kTaskAvoidShownAbility;
        // The case id alone decides the kind; the challenge level is used only when there is no
        // case.
        if (task->caseId == -1) {
            task->kind = kTaskKindChallenge;
            challengeLevels[task->challengeLevel].push_back(task.get());
        } else {
            task->kind = kTaskKindCase;
            caseTasks[task->caseId].push_back(task.get());
        }
        // emplace keeps the first task of an id. A later duplicate still joins its case or level
        // list above, but findTask will not return it.
        tasksById.emplace(task->id, task.get());
        // Moved last, because the lists above take their pointers from task. The Task itself stays
        // where it is in memory, so those pointers remain valid when the vector grows.
        allTasks.push_back(std::move(task));
    }
}

void TaskManager::clearDefinitions()
{
    // The plain pointers go first and the owning list last, so no container is left pointing to a
    // deleted task.
    challengePool.clear();
    caseTasks.clear();
    challengeLevels.clear();
    tasksById.clear();
    allTasks.clear();
}

Task* TaskManager::findTask(int id) const
{
    auto it = tasksById.find(id);
    return it == tasksById.end() ? nullptr : it->second;
}

// ---- case tasks ----

std::vector<Task*> TaskManager::getCaseTasks(int caseId, int minigameType) const
{
    std::vector<Task*> result;
    auto it = caseTasks.find(caseId);
    // An unknown case gives an empty list, not an error.
    if (it == caseTasks.end())
        return result;
    for (Task* task : it->second)
        if (task->minigameType == minigameType || task->minigameType == -1)
            result.push_back(task);
    return result;
}

void TaskManager::restartCaseTasks(int caseId)
{
    auto it = caseTasks.find(caseId);
    if (it == caseTasks.end())
        return;
    for (Task* task : it->second)
        task->restart();
}

// ---- challenges ----

void TaskManager::addChallengeLevel(int levelId)
{
    // Must be read before the level's tasks are added, or the pool would no longer look empty.
    const bool poolWasEmpty = challengePool.empty();
    const PlayerProfile* profile = currentPlayerProfile();
    // Without a current profile, challenges may be offered.
    const bool mayOffer = !profile || profile->challengesActive;
    auto level = challengeLevels.find(levelId);
    if (level != challengeLevels.end())
        for (Task* task : level->second)
            if (!contains(challengePool, task))
                challengePool.push_back(task);
    // The empty check also protects the subtraction below, where a size of 0 minus 1 would wrap to
    // a huge number.
    if (!poolWasEmpty || !mayOffer || challengePool.empty())
        return;
    // Shuffled before the first entries are marked, so the offer is random; later levels are
    // appended without a new shuffle.
    shufflePointers(challengePool);
    // One fewer than the pool holds, at most three: a single challenge is never put on offer at once.
    const size_t offered = std::min<size_t>(3, challengePool.size() - 1);
    for (size_t i = 0; i < offered; ++i)
        challengePool[i]->active = true;
}

void TaskManager::removeChallengeLevel(int levelId)
{
    // The remaining challenges keep their order. If this empties the pool, the next level added
    // counts as the first again.
    challengePool.erase(std::remove_if(challengePool.begin(), challengePool.end(),
                                       [levelId](const Task* task) { return task->challengeLevel == levelId; }),
                        challengePool.end());
}

std::vector<Task*> TaskManager::getActiveTasks(int minigameType, bool includeFinished) const
{
    std::vector<Task*> result;
    for (Task* task : challengePool)
        if (task->active && task->minigameType == minigameType && (includeFinished || !task->finished))
            result.push_back(task);
    return result;
}

std::vector<Task*> TaskManager::pickNewTasks(int minigameType, int n) const
{
    std::vector<Task*> fresh;
    // Also keeps a negative n away from the conversion to size_t below, where it would become
    // huge.
    if (n <= 0)
        return fresh;
    for (Task* task : challengePool)
        if (!task->active && !task->finished && task->minigameType == minigameType)
            fresh.push_back(task);
    // Shuffling before the cut makes the choice random; the other way round, the same first n
    // would come back in a new order.
    shufflePointers(fresh);
    if (fresh.size() > static_cast<size_t>(n))
        fresh.resize(static_cast<size_t>(n));
    return fresh;
}

void TaskManager::resetFinishedTasks()
{
    // Works on the pool only, so finished challenges of locked levels keep their flags.
    for (Task* task : challengePool)
        if (task->finished)
            task->clearProgress();
}

// ---- events and the save ----

bool TaskManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventTaskCompleted:
    case kEventTaskFailed: {
        auto* data = event->payloadAs<EventData<Task*>>();
        // Completion sets done and, for a challenge, finished as well; failure clears done only.
        if (data && data->getValue())
            data->getValue()->setDone(event->getId() == kEventTaskCompleted);
        break;
    }
    case kEventStartCase: {
        auto* data = event->payloadAs<EventData<Case*>>();
        if (data && data->getValue())
            restartCaseTasks(data->getValue()->id);
        break;
    }
    // Every task is reset, but only the pool is emptied: the definitions stay, and levels must be
    // added again to refill it.
    case kEventNewProfileCreated:
        for (const auto& task : allTasks)
            task->resetForNewProfile();
        challengePool.clear();
        break;
    case kEventRequestSave:
    case kEventRequestLoad: {
        auto* data = event->payloadAs<RequestSaveData>();
        if (!data || !data->getRoot())
            break;
        if (event->getId() == kEventRequestSave)
            saveTaskList(data->getRoot());
        else
            loadTaskList(data->getRoot());
        break;
    }
    default:
        break;
    }
    // The result is false for handled events as well as for unknown ones.
    return false;
}

void TaskManager::saveTaskList(tinyxml2::XMLElement* root) const
{
    tinyxml2::XMLElement* list = root->FirstChildElement("TaskList");
    if (!list)
        list = root->InsertNewChildElement("TaskList");
    for (const auto& entry : tasksById) {
        const Task* task = entry.second;
        // Case tasks are left out; they start over with their case, so their count need not
        // survive.
        if (task->challengeLevel == -1)
            continue;
        tinyxml2::XMLElement* element = list->InsertNewChildElement("Task");
        // Only these four values are written. done and shownRemaining are not, so loading leaves
        // them as they are.
        element->SetAttribute("ID", task->id);
        element->SetAttribute("Finished", task->finished ? 1 : 0);
        element->SetAttribute("CurrentCount", task->currentCount);
        element->SetAttribute("Active", task->active ? 1 : 0);
    }
}

void TaskManager::loadTaskList(const tinyxml2::XMLElement* root)
{
    const tinyxml2::XMLElement* list = root->FirstChildElement("TaskList");
    // A save without the list leaves every task unchanged.
    if (!list)
        return;
    for (const tinyxml2::XMLElement* element = list->FirstChildElement("Task"); element;
         element = element->NextSiblingElement()) {
        const char* id = element->Attribute("ID");
        if (!id) {
            gameLog("tasks: a saved task without \"ID\" is skipped");
            continue;
        }
        Task* task = findTask(std::atoi(id));
        // An id that the worksheet no longer has is passed over silently.
        if (!task)
            continue;
        // Each attribute is optional: a missing one keeps the task's present value instead of
        // setting it to 0.
        if (const char* finished = element->Attribute("Finished"))
            task->finished = std::atoi(finished) != 0;
        if (const char* count = element->Attribute("CurrentCount"))
            task->currentCount = std::atoi(count);
        if (const char* active = element->Attribute("Active"))
            task->active = std::atoi(active) != 0;
    }
}
