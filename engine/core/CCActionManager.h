// Owns every running action, grouped by target node, and steps them once per frame (the director
// schedules update() before every other per-frame update). Actions may add and remove actions,
// themselves and whole targets from inside their step: removals of the action or target being
// stepped are deferred through the salvage flags, and the walk neither skips nor repeats actions.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/core/CCObject.h"

namespace engine {

class CCAction;
class CCNode;
struct CCObjectVector;

// The manager's record of one target that has actions.
struct CCActionTargetEntry {
    CCObjectVector* actions = nullptr; // retained actions, in the order they were added
    CCNode* target = nullptr;          // retained while the entry exists
    uint32_t actionIndex = 0;          // position of the action being stepped
    CCAction* currentAction = nullptr; // the action being stepped, null outside its step
    bool currentActionSalvaged = false;
    bool paused = false;
    // Insertion order of the entries: the update walks them in this order.
    CCActionTargetEntry* previous = nullptr;
    CCActionTargetEntry* next = nullptr;
};

class CCActionManager : public CCObject {
public:
    CCActionManager();
    ~CCActionManager() override;

    // Appends the action to the target's list and starts it at once. A new entry takes the
    // paused flag; an existing one keeps its own. Null arguments and an action already in the
    // target's list are refused (logged).
    void addAction(CCAction* action, CCNode* target, bool paused);
    void removeAllActionsFromTarget(CCNode* target);
    // Looks the entry up by the action's start target.
    void removeAction(CCAction* action);
    // The first action with the tag whose start target is the target.
    void removeActionByTag(int32_t tag, CCNode* target);
    // The first action in the target's list with the tag, or null.
    CCAction* getActionByTag(int32_t tag, CCNode* target) const;
    void pauseTarget(CCNode* target);
    void resumeTarget(CCNode* target);
    // Steps every action of every unpaused entry; see the class comment.
    void update(float dt) override;

    // Removes everything (the destructor's clean-up).
    void clearAll();
    uint32_t numberOfRunningActionsInTarget(CCNode* target) const;
    uint32_t numberOfTargets() const { return static_cast<uint32_t>(m_lookup.size()); }

private:
    CCActionTargetEntry* findEntry(CCNode* target) const;
    void removeActionAt(uint32_t index, CCActionTargetEntry* entry);
    void dropTargetEntry(CCActionTargetEntry* entry);
    void reserveActionSlot(CCActionTargetEntry* entry);

    std::unordered_map<CCNode*, CCActionTargetEntry*> m_lookup;
    CCActionTargetEntry* m_first = nullptr;
    CCActionTargetEntry* m_last = nullptr;
    CCActionTargetEntry* m_currentEntry = nullptr;
    bool m_currentEntrySalvaged = false;
};

} // namespace engine
