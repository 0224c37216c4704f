#include "game/rules/ActionManager.h"

#include "game/rules/ActionCondition.h"

ActionManager* ActionManager::getInstance()
{
    static ActionManager* manager = new ActionManager();
    return manager;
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
