/*
 * Keeps the same entries in two structures: a map that finds a node's entry, and a linked list
 * that fixes the walking order. Both must change together. addAction() creates entries and
 * update() steps their lists, while single removals, including those of finished actions, go
 * through removeActionAt(). An emptied entry is freed at once by dropTargetEntry(), unless
 * update() is on it; then it is only marked, and freed after its list has been walked. An action
 * removed inside its own step gets an extra retain, which update() releases.
 */
#include "engine/core/CCActionManager.h"

#include "engine/core/CCAction.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCObjectVector.h"

namespace engine {

CCActionManager::CCActionManager() = default;

CCActionManager::~CCActionManager() { clearAll(); }

void CCActionManager::clearAll()
{
    for (CCActionTargetEntry* entry = m_first; entry;) {
        // Read before the removal, which deletes the entry unless update() is on it.
        CCActionTargetEntry* next = entry->next;
        removeAllActionsFromTarget(entry->target);
        entry = next;
    }
}

CCActionTargetEntry* CCActionManager::findEntry(CCNode* target) const
{
    auto it = m_lookup.find(target);
    return it == m_lookup.end() ? nullptr : it->second;
}

// Must run before append(). The list is made on first use with 4 slots and doubles when full, so
// the fifth action takes it to 8.
void CCActionManager::reserveActionSlot(CCActionTargetEntry* entry)
{
    if (!entry->actions)
        entry->actions = CCObjectVector::make(4);
    else if (entry->actions->count == entry->actions->capacity)
        entry->actions->doubleCapacity();
}

void CCActionManager::addAction(CCAction* action, CCNode* target, bool paused)
{
    ENGINE_CHECK(action, "addAction: null action");
    ENGINE_CHECK(target, "addAction: null target; run actions through a node");
    CCActionTargetEntry* entry = findEntry(target);
    if (!entry) {
        entry = new CCActionTargetEntry();
        entry->paused = paused;
        entry->target = target;
        target->retain();
        entry->previous = m_last;
        if (m_last)
            m_last->next = entry;
        else
            m_first = entry;
        m_last = entry;
        m_lookup[target] = entry;
    }
    // Comes before the duplicate check because that check reads the list, which a new entry does
    // not have yet.
    reserveActionSlot(entry);
    ENGINE_CHECK(!entry->actions->contains(action), "addAction: the action already runs on this target; run a copy instead");
    entry->actions->append(action);
    action->startWithTarget(target);
}

void CCActionManager::removeAllActionsFromTarget(CCNode* target)
{
    if (!target) return;
    CCActionTargetEntry* entry = findEntry(target);
    if (!entry) return;
    // Emptying the list drops its reference to the action whose step() may still be on the call
    // stack, so one more is taken first. The flag stops a second removal in the same step from
    // retaining again, as update() releases only once.
    if (entry->currentAction && !entry->currentActionSalvaged && entry->actions && entry->actions->contains(entry->currentAction)) {
        entry->currentAction->retain();
        entry->currentActionSalvaged = true;
    }
    if (entry->actions) entry->actions->removeAll();
    if (entry == m_currentEntry)
        m_currentEntrySalvaged = true;
    else
        dropTargetEntry(entry);
}

void CCActionManager::removeAction(CCAction* action)
{
    if (!action) return;
    // An action with a null start target finds no entry, since addAction() refuses null targets.
    CCActionTargetEntry* entry = findEntry(action->getStartTarget());
    if (!entry || !entry->actions) return;
    uint32_t index = entry->actions->indexOf(action);
    if (index != CCObjectVector::kNotFound) removeActionAt(index, entry);
}

void CCActionManager::removeActionByTag(int32_t tag, CCNode* target)
{
    if (!target) return;
    CCActionTargetEntry* entry = findEntry(target);
    if (!entry || !entry->actions) return;
    for (uint32_t i = 0; i < entry->actions->count; ++i) {
        CCAction* action = static_cast<CCAction*>(entry->actions->items[i]);
        if (action && action->getTag() == tag && action->getStartTarget() == target) {
            // The loop has to end here: removing the last action can free the entry and its list.
            removeActionAt(i, entry);
            return;
        }
    }
}

CCAction* CCActionManager::getActionByTag(int32_t tag, CCNode* target) const
{
    if (!target) return nullptr;
    CCActionTargetEntry* entry = findEntry(target);
    if (!entry || !entry->actions) return nullptr;
    for (uint32_t i = 0; i < entry->actions->count; ++i) {
        CCAction* action = static_cast<CCAction*>(entry->actions->items[i]);
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

// Without an entry the call has no effect and is not remembered for later actions. Pausing a
// target from inside a step lets its remaining actions run in that update, because the flag is
// read once, before its list is walked.
void CCActionManager::pauseTarget(CCNode* target)
{
    if (CCActionTargetEntry* entry = findEntry(target)) entry->paused = true;
}

void CCActionManager::resumeTarget(CCNode* target)
{
    if (CCActionTargetEntry* entry = findEntry(target)) entry->paused = false;
}

uint32_t CCActionManager::numberOfRunningActionsInTarget(CCNode* target) const
{
    CCActionTargetEntry* entry = findEntry(target);
    return entry && entry->actions ? entry->actions->count : 0;
}

// The index must be valid for the entry's list, and the entry may be gone on return. With the walk
// at 2, removing position 0 moves the index to 1; the loop's increment then gives 2, where the
// action formerly at 3 now sits. Outside a walk the changed index does no harm, as update() starts
// again from 0.
void CCActionManager::removeActionAt(uint32_t index, CCActionTargetEntry* entry)
{
    CCObject* action = entry->actions->items[index];
    if (action == entry->currentAction && !entry->currentActionSalvaged) {
        action->retain();
        entry->currentActionSalvaged = true;
    }
    entry->actions->removeAt(index, true);
    // Keep the walk on the action that followed; from 0 this wraps and the loop's increment
    // brings it back to 0.
    if (entry->actionIndex >= index) entry->actionIndex--;
    if (entry->actions->count == 0) {
        if (entry == m_currentEntry)
            m_currentEntrySalvaged = true;
        else
            dropTargetEntry(entry);
    }
}

// Unlinks the entry from both list and map, then frees it. The target pointer is copied out first
// because it is still needed after the delete.
void CCActionManager::dropTargetEntry(CCActionTargetEntry* entry)
{
    if (entry->actions) CCObjectVector::destroy(entry->actions);
    entry->actions = nullptr;
    if (entry->previous)
        entry->previous->next = entry->next;
    else
        m_first = entry->next;
    if (entry->next)
        entry->next->previous = entry->previous;
    else
        m_last = entry->previous;
    m_lookup.erase(entry->target);
    CCNode* target = entry->target;
    delete entry;
    // Last: releasing the target may destroy it.
    target->release();
}

void CCActionManager::update(float dt)
{
    for (CCActionTargetEntry* entry = m_first; entry;) {
        m_currentEntry = entry;
        m_currentEntrySalvaged = false;
        if (!entry->paused) {
            // The count is read again on each pass, so an action appended to this target during a
            // step is also stepped in this update.
            for (entry->actionIndex = 0; entry->actions && entry->actionIndex < entry->actions->count; entry->actionIndex++) {
                CCAction* action = static_cast<CCAction*>(entry->actions->items[entry->actionIndex]);
                entry->currentAction = action;
                if (!action) continue;
                // Cleared before each step, so that a set flag afterwards can only mean a removal
                // during this step.
                entry->currentActionSalvaged = false;
                action->step(dt);
                if (entry->currentActionSalvaged) {
                    // Removed during its own step; balance the retain taken then.
                    action->release();
                } else if (action->isDone()) {
                    action->stop();
                    // Cleared before the removal below; otherwise removeActionAt() would take the
                    // finished action for one still stepping and add a retain that nothing
                    // releases.
                    entry->currentAction = nullptr;
                    // Removed from this entry by position: the action's start target may name
                    // another node by now, and a lookup through it would leave the action here.
                    uint32_t index = entry->actionIndex;
                    if (!(index < entry->actions->count && entry->actions->items[index] == action))
                        index = entry->actions->indexOf(action);
                    if (index != CCObjectVector::kNotFound) removeActionAt(index, entry);
                }
                entry->currentAction = nullptr;
            }
        }
        // Read only after the steps, which may have freed the following entry or appended a new
        // one, and before this entry may be deleted.
        CCActionTargetEntry* next = entry->next;
        // The count is tested again because a step can empty the target and then add a new action
        // to it; such an entry stays.
        if (m_currentEntrySalvaged && (!entry->actions || entry->actions->count == 0)) dropTargetEntry(entry);
        entry = next;
    }
    m_currentEntry = nullptr;
}

} // namespace engine
