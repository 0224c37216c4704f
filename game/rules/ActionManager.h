// The game's action queue and its trigger conditions. One instance, made on first use, never destroyed.
#pragma once
#include "game/foundation/MinigameEventListener.h"

#include <map>
#include <vector>

class ActionCondition;

class ActionManager : public MinigameEventListener {
public:
    static ActionManager* getInstance();

    // Files the condition under its id (the first of an id stays in the id map) and appends it to the
    // group of its case (-1: every case). The manager owns it afterwards.
    void addCondition(ActionCondition* condition);

    ActionCondition* findCondition(int id) const;
    // The conditions of a case in worksheet order; null when the case has none.
    const std::vector<ActionCondition*>* getConditionGroup(int caseId) const;
    int countConditions() const { return static_cast<int>(allConditions.size()); }

    // Tests: forget every condition.
    void clearForTests();

    // Keeps the conditions' completion in the save's "ActionConditions" element.
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    ActionManager();

    std::map<int, ActionCondition*> conditionsById;
    std::map<int, std::vector<ActionCondition*>> conditionGroups;
    // Every condition handed over, duplicates of an id included, so that each is freed once.
    std::vector<ActionCondition*> allConditions;
};
