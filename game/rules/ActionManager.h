// The game's action queue and its trigger conditions. One engine node outside the scene graph, made on first
// use and never destroyed, updated every frame by the director's scheduler. It runs queued actions one at a
// time in queue order, each for at least its duration, and queues the actions of the conditions that match
// the bus events it listens to. Main thread only.
#pragma once
#include "engine/core/CCNode.h"
#include "game/foundation/MinigameEventListener.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

class Action;
class ActionCondition;
class Case;

class ActionManager : public engine::CCNode, public MinigameEventListener {
public:
    // The one queue; also (re)attaches it to the running director's scheduler.
    static ActionManager* getInstance();

    // Appends the action unless that same action is queued already; the queue owns it afterwards.
    void enqueue(Action* action);
    // Deletes every queued action, the running one included, and empties the queue.
    void cancelQueue();
    // The per-frame step: starts at most one action a frame and counts the running one's time.
    void update(float dt) override;
    int getQueueLength() const { return static_cast<int>(queue.size()); }
    Action* getCurrentAction() const { return current; }
    // The first action of the ability whose targets the player is picking; null while none (not owned).
    void setPickingAction(Action* action) { pickingAction = action; }
    Action* getPickingAction() const { return pickingAction; }

    // Files the condition under its id (the first of an id stays in the id map) and appends it to the
    // group of its case (-1: every case). The manager owns it afterwards.
    void addCondition(ActionCondition* condition);
    ActionCondition* findCondition(int id) const;
    // The conditions of a case in worksheet order; null when the case has none.
    const std::vector<ActionCondition*>* getConditionGroup(int caseId) const;
    int countConditions() const { return static_cast<int>(allConditions.size()); }

    // Makes the case's group current and resets its conditions and their chains; null makes the group -1
    // current and resets nothing.
    void setCurrentCase(Case* forCase);
    // Fires the first condition of the chain from the id that is neither completed nor fired.
    void advanceChain(int id);
    // Clears completed, fired and count of every condition.
    void resetConditions();
    void clearFiredFlags();
    // The current group's conditions, each followed by its chain, that create the action type (-1 any).
    std::vector<ActionCondition*> getGroupConditions(int actionType) const;

    // Completed conditions as "Action" elements of "ActionConditions" under the save's root.
    void save(tinyxml2::XMLElement* root);
    void load(const tinyxml2::XMLElement* root);

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

    // Tests: forget every condition, the queue and the current group.
    void clearForTests();

private:
    ActionManager();
    void attachToDirector();
    const std::vector<ActionCondition*>* currentConditions() const;
    void checkGroup(const std::vector<ActionCondition*>* group, int eventId, int first, int second);
    void finishCurrent();

    std::deque<Action*> queue;
    Action* current = nullptr;
    Action* pickingAction = nullptr;
    // The action whose start is under way: a cancel during it defers its deletion until start returns.
    Action* starting = nullptr;
    bool startingCancelled = false;
    bool stepping = false;

    std::map<int, ActionCondition*> conditionsById;
    std::map<int, std::vector<ActionCondition*>> conditionGroups;
    bool hasCurrentGroup = false;
    int currentGroupId = -1;
    // Every condition handed over, duplicates of an id included, so that each is freed once.
    std::vector<ActionCondition*> allConditions;
};
