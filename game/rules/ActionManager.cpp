#include "game/rules/ActionManager.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/ActionCondition.h"

#include <tinyxml2.h>

ActionManager* ActionManager::getInstance()
{
    static ActionManager* manager = new ActionManager();
    return manager;
}

ActionManager::ActionManager()
{
    registerEvents();
}

void ActionManager::registerEvents()
{
    // The ids the conditions watch, in the order the queue subscribes them; only save and load act here.
    for (MinigameEventId id : {30, 31, 32, 33, 34, 15, 35, 19, 36, 8, 25, 54, 10, 12, 40, 41, 38, 42, 39, 49, 55})
        MinigameEventBus::subscribe(this, id);
}

bool ActionManager::handleEvent(MinigameEvent* event)
{
    if (!event || (event->getId() != kEventRequestSave && event->getId() != kEventRequestLoad))
        return false;
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return false;
    tinyxml2::XMLElement* list = data->getRoot()->FirstChildElement("ActionConditions");
    if (event->getId() == kEventRequestSave) {
        if (!list)
            list = data->getRoot()->InsertNewChildElement("ActionConditions");
        for (const auto& entry : conditionsById) {
            tinyxml2::XMLElement* element = list->InsertNewChildElement("Action");
            element->SetAttribute("ID", entry.first);
            element->SetAttribute("Completed", entry.second->completed ? 1 : 0);
        }
    } else if (list) {
        for (const tinyxml2::XMLElement* element = list->FirstChildElement("Action"); element;
             element = element->NextSiblingElement("Action")) {
            ActionCondition* condition = findCondition(element->IntAttribute("ID", -1));
            if (condition)
                condition->completed = element->IntAttribute("Completed", 0) != 0;
        }
    }
    return false;
}

void ActionManager::addCondition(ActionCondition* condition)
{
    if (!condition)
        return;
    allConditions.push_back(condition);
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

void ActionManager::clearForTests()
{
    for (ActionCondition* condition : allConditions)
        delete condition;
    allConditions.clear();
    conditionsById.clear();
    conditionGroups.clear();
}
