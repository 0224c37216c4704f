/*
 * Receives game events, matches them against the conditions and plays the resulting actions one at
 * a time. handleEvent() tests the current case's group and, for numeric events, the global group
 * -1; a match fires, which appends an action to the queue and moves along the condition's chain.
 * update(), run by the scheduler every frame, starts the front action, times it and deletes it
 * when it is done. The manager owns the conditions and the queued actions. Starting a case empties
 * the queue first and then selects and resets that case's conditions.
 */
#include "game/rules/ActionManager.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/Action.h"
#include "game/rules/ActionCondition.h"
#include "game/ui/MinigameScene.h"

#include <algorithm>
#include <set>
#include <tinyxml2.h>

namespace {

void traceAction(const char* what, const Action* action)
{
    writeGameTrace(std::string("action ") + what + " " + std::to_string(action->getTypeId()));
}

} // namespace

ActionManager* ActionManager::getInstance()
{
    // Kept for the whole run: the reference of new is never given back.
    static ActionManager* manager = new ActionManager();
    // Repeated on every call, because the first call may come before a director or scheduler
    // exists.
    manager->attachToDirector();
    return manager;
}

ActionManager::ActionManager()
{
    registerEvents();
}

void ActionManager::attachToDirector()
{
    if (!engine::CCDirector::hasInstance())
        return;
    engine::CCDirector* director = engine::CCDirector::instance();
    engine::CCScheduler* scheduler = director->getScheduler();
    if (!scheduler)
        return;
    // Compared each time, so a director that has switched to another scheduler is followed.
    if (getScheduler() != scheduler) {
        setScheduler(scheduler);
        setActionManager(director->getActionManager());
    }
    // Outside the scene graph the node never enters, so its update must not wait for that.
    if (!scheduler->hasFrameUpdate(this))
        scheduler->scheduleFrameUpdateForTarget(this, 0, false);
}

void ActionManager::registerEvents()
{
    // An event id missing here never reaches the conditions. Every id in the table of
    // ActionCondition::setKind() is listed, and a new kind with a new event must be added in both
    // places.
    for (MinigameEventId id : {30, 31, 32, 33, 34, 15, 35, 19, 36, 8, 25, 54, 10, 12, 40, 41, 38, 42, 39, 49, 55})
        MinigameEventBus::subscribe(this, id);
}

// ---- the queue ----

void ActionManager::enqueue(Action* action)
{
    // The queue owns its entries, so the same pointer queued twice would be deleted twice.
    if (!action || std::find(queue.begin(), queue.end(), action) != queue.end())
        return;
    queue.push_back(action);
}

void ActionManager::cancelQueue()
{
    // Taken out first: a destructor must not see a half-emptied queue.
    std::deque<Action*> doomed;
    doomed.swap(queue);
    current = nullptr;
    for (Action* action : doomed) {
        // The action whose start() is still running must outlive this call; update() deletes it
        // after start() returns.
        if (action && action == starting)
            startingCancelled = true;
        else
            delete action;
    }
}

// Does one thing per call: times the current action, starts the front one, or drops a finished
// one. The next action therefore starts on a later frame than the one on which its predecessor
// ends.
void ActionManager::update(float dt)
{
    // An action that runs the queue from inside its own step would see itself half-started.
    if (stepping)
        return;
    // While the scene waits for an ability the whole queue stands still, including the time of the
    // current action.
    MinigameScene* scene = MinigameScene::current();
    if (scene && scene->isWaitingForAbility())
        return;
    stepping = true;
    if (current) {
        // A negative duration turns the timer off: with elapsed 0 and duration -1 no time is
        // added, and the action stays current until isFinished() turns true by other means.
        if (!(current->elapsed > current->duration)) {
            current->elapsed += dt;
            if (current->elapsed >= current->duration)
                current->finished = true;
        }
        if (current->isFinished())
            finishCurrent();
    } else if (!queue.empty()) {
        Action* front = queue.front();
        if (!front) {
            queue.pop_front();
        } else if (!front->isStarted()) {
            // The action stays in the queue while it runs, so enqueue() still recognises it and
            // cancelQueue() still finds it.
            current = front;
            starting = front;
            startingCancelled = false;
            traceAction("start", front);
            front->start();
            starting = nullptr;
            if (startingCancelled) {
                // Its own effect cancelled the queue: it was left alive only to finish its start.
                delete front;
                startingCancelled = false;
            }
        } else if (front->isFinished()) {
            // Reached by an action that was started before it came to the front. It is not timed
            // here, and it blocks the queue until it reports that it is finished.
            queue.pop_front();
            delete front;
        }
    }
    stepping = false;
}

void ActionManager::finishCurrent()
{
    Action* done = current;
    // Cleared before the delete, so nothing called from the destructor finds a dying action as
    // current.
    current = nullptr;
    auto it = std::find(queue.begin(), queue.end(), done);
    if (it != queue.end())
        queue.erase(it);
    traceAction("end", done);
    delete done;
}

// ---- conditions ----

void ActionManager::addCondition(ActionCondition* condition)
{
    if (!condition)
        return;
    allConditions.push_back(condition);
    // emplace keeps the first condition of an id. A later duplicate still joins its group, but
    // chains and saved states reach only the first.
    conditionsById.emplace(condition->id, condition);
    conditionGroups[condition->caseId].push_back(condition);
}

ActionCondition* ActionManager::findCondition(int id) const
{
    auto it = conditionsById.find(id);
    return it == conditionsById.end() ? nullptr : it->second;
}

const std::vector<ActionCondition*>* ActionManager::getConditionGroup(int caseId) const
{
    auto it = conditionGroups.find(caseId);
    return it == conditionGroups.end() ? nullptr : &it->second;
}

const std::vector<ActionCondition*>* ActionManager::currentConditions() const
{
    return hasCurrentGroup ? getConditionGroup(currentGroupId) : nullptr;
}

// A null case selects the global group -1 and resets nothing. For a real case the reset also
// follows nextId out of the group, so links stored under another case are included.
void ActionManager::setCurrentCase(Case* forCase)
{
    hasCurrentGroup = true;
    currentGroupId = forCase ? forCase->id : -1;
    if (!forCase)
        return;
    const std::vector<ActionCondition*>* group = getConditionGroup(currentGroupId);
    if (!group)
        return;
    for (ActionCondition* condition : *group) {
        // Stops where a chain comes back on itself.
        std::set<const ActionCondition*> visited;
        for (ActionCondition* link = condition; link && visited.insert(link).second;
             link = findCondition(link->nextId))
            link->resetForCase();
    }
}

// Fires the first open link from the given id on. Completed links are skipped; a link that has
// fired without being completed, as a text condition does, stops the walk.
void ActionManager::advanceChain(int id)
{
    std::set<const ActionCondition*> visited;
    for (ActionCondition* link = findCondition(id); link && visited.insert(link).second;
         link = findCondition(link->nextId)) {
        if (link->completed)
            continue;
        if (link->fired)
            return;
        // Set before fire(), which comes back here for the next link. With A, B and C chained and
        // open, firing A also fires B and C in the same call, and their actions are queued in that
        // order.
        link->completed = true;
        link->fire();
        return;
    }
}

// Unlike resetForCase(), this clears completed even for conditions that do not reset each case.
void ActionManager::resetConditions()
{
    for (ActionCondition* condition : allConditions) {
        condition->completed = false;
        condition->fired = false;
        condition->count = 0;
    }
}

void ActionManager::clearFiredFlags()
{
    for (ActionCondition* condition : allConditions)
        condition->fired = false;
}

// Lists the current group with all its chain links; -1 accepts every action type. The loop guard
// is per chain, so two heads A and B that both lead to C give A, C, B, C.
std::vector<ActionCondition*> ActionManager::getGroupConditions(int actionType) const
{
    std::vector<ActionCondition*> found;
    const std::vector<ActionCondition*>* group = currentConditions();
    if (!group)
        return found;
    for (ActionCondition* condition : *group) {
        std::set<const ActionCondition*> visited;
        for (ActionCondition* link = condition; link && visited.insert(link).second;
             link = findCondition(link->nextId))
            if (actionType == -1 || link->actionType == actionType)
                found.push_back(link);
    }
    return found;
}

void ActionManager::checkGroup(const std::vector<ActionCondition*>* group, int eventId, int first, int second)
{
    if (!group)
        return;
    // A copy: firing may load nothing new, but the walk must not depend on that.
    const std::vector<ActionCondition*> conditions = *group;
    // The event id is compared first because check() has effects even when it returns false: it
    // counts events and moves completed chains on.
    for (ActionCondition* condition : conditions)
        if (condition->eventId == eventId && condition->check(first, second))
            condition->fire();
}

// ---- save ----

void ActionManager::save(tinyxml2::XMLElement* root)
{
    if (!root)
        return;
    tinyxml2::XMLElement* list = root->FirstChildElement("ActionConditions");
    if (!list)
        list = root->InsertNewChildElement("ActionConditions");
    // Only completed is stored. The fired flag and a partly reached count are not part of the
    // save.
    for (const auto& entry : conditionsById) {
        if (!entry.second->completed)
            continue;
        tinyxml2::XMLElement* element = list->InsertNewChildElement("Action");
        element->SetAttribute("ID", entry.first);
        element->SetAttribute("Completed", 1);
    }
}

void ActionManager::load(const tinyxml2::XMLElement* root)
{
    const tinyxml2::XMLElement* list = root ? root->FirstChildElement("ActionConditions") : nullptr;
    if (!list)
        return;
    for (const tinyxml2::XMLElement* element = list->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        // Entries whose id no longer belongs to a condition are skipped.
        if (ActionCondition* condition = findCondition(element->IntAttribute("ID", -1)))
            condition->completed = element->IntAttribute("Completed", 0) != 0;
    }
}

// ---- events ----

bool ActionManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    const int id = event->getId();
    switch (id) {
    case kEventRequestSave:
    case kEventRequestLoad: {
        RequestSaveData* data = event->payloadAs<RequestSaveData>();
        if (data && id == kEventRequestSave)
            save(data->getRoot());
        else if (data)
            load(data->getRoot());
        break;
    }
    case kEventSuspectQuestionBought:
    case kEventDialogSectionFinished: {
        auto* text = event->payloadAs<EventData<std::string>>();
        const std::vector<ActionCondition*>* group = currentConditions();
        if (!text || !group)
            break;
        // A copy, because fire() can run other conditions through the chain while this loop is
        // going.
        const std::vector<ActionCondition*> conditions = *group;
        for (ActionCondition* condition : conditions)
            if (condition->eventId == id && condition->checkText(text->getValue()))
                condition->fire();
        break;
    }
    case kEventStartCase: {
        auto* data = event->payloadAs<EventData<Case*>>();
        // Actions left over from the previous case go before the group changes, so they cannot run
        // in the new one.
        cancelQueue();
        setCurrentCase(data ? data->getValue() : nullptr);
        break;
    }
    case kEventNewProfileCreated:
        resetConditions();
        break;
    default: {
        // An event without such details counts as -1 and -1, so a condition that names a specific
        // parameter does not match it.
        const EventDetails* details = dynamic_cast<const EventDetails*>(event->getPayload());
        const int first = details ? details->getFirstParameter() : -1;
        const int second = details ? details->getSecondParameter() : -1;
        const std::vector<ActionCondition*>* group = currentConditions();
        checkGroup(group, id, first, second);
        // Without a case the current group is the global one: one event is examined once.
        const std::vector<ActionCondition*>* global = getConditionGroup(-1);
        // Before the first case starts group is null, and the global conditions are still examined
        // here.
        if (global != group)
            checkGroup(global, id, first, second);
        // Queued last, so it plays after the actions that conditions fired for this same event.
        if (id == kEventCaseStarted)
            enqueue(Action::createByTypeId(55, false));
        break;
    }
    }
    return false;
}

void ActionManager::clearForTests()
{
    // Conditions are deleted through allConditions alone, since the id map and the groups hold the
    // same pointers.
    cancelQueue();
    for (ActionCondition* condition : allConditions)
        delete condition;
    allConditions.clear();
    conditionsById.clear();
    conditionGroups.clear();
    hasCurrentGroup = false;
    currentGroupId = -1;
}
