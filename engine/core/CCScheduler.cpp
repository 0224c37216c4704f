/*
 * Keeps two uthash tables keyed by target address: one leads to the target's entry in one of three
 * priority lists, the other to its set of timers. Scheduling creates a record and retains the
 * target; removing the record releases it. The frame pass walks the lists, then the timer sets,
 * and callbacks may schedule or unschedule at any point in it. For that reason removals consult
 * shared state (the update lock, the current set and its running timer) and either act at once or
 * leave a mark that the pass clears up.
 */
#include "engine/core/CCScheduler.h"

#include <initializer_list>

#include <uthash.h>

#include "engine/core/CCLog.h"
#include "engine/core/CCObjectVector.h"
#include "engine/core/CCTimer.h"

namespace engine {

// One element of an update list (doubly linked; the head's prev is null).
struct CCUpdateEntry {
    CCUpdateEntry* prev = nullptr;
    CCUpdateEntry* next = nullptr;
    // Not retained here; the hash record for the same target holds the reference.
    CCObject* target = nullptr;
    int priority = 0;
    bool paused = false;
    // Set in place of unlinking while a pass runs; a marked entry is skipped and freed at the end
    // of the pass.
    bool markedForDeletion = false;
};

// Per target with a frame update; retains the target.
struct CCUpdateHashRecord {
    // Address of the head pointer, not of the first entry, so that unlinking the first entry can
    // move the head.
    CCUpdateEntry** list = nullptr;
    CCUpdateEntry* entry = nullptr;
    CCObject* target = nullptr;
    UT_hash_handle hh;
};

// Per target with timers; retains the target. runIndex, currentTimer and its salvaged flag let
// callbacks remove timers (their own included) while the set is being run.
struct CCTimerSet {
    CCObjectVector* timers = nullptr;
    CCObject* target = nullptr;
    // Signed because removing the timer at index 0 during its own call takes it to -1 before the
    // loop steps on.
    int32_t runIndex = -1;
    CCTimer* currentTimer = nullptr;
    bool currentTimerSalvaged = false;
    bool paused = false;
    // Also links the sets in insertion order, which the pass follows through hh.next.
    UT_hash_handle hh;
};

namespace {
void listUnlink(CCUpdateEntry** list, CCUpdateEntry* entry)
{
    // An entry without a prev is the head, so the list pointer itself moves on.
    if (entry->prev)
        entry->prev->next = entry->next;
    else
        *list = entry->next;
    if (entry->next)
        entry->next->prev = entry->prev;
    entry->prev = entry->next = nullptr;
}

// Links entry before `before`, or at the end when `before` is null.
void listInsertBefore(CCUpdateEntry** list, CCUpdateEntry* entry, CCUpdateEntry* before)
{
    if (!*list) {
        *list = entry;
        return;
    }
    if (!before) {
        CCUpdateEntry* tail = *list;
        while (tail->next)
            tail = tail->next;
        tail->next = entry;
        entry->prev = tail;
        return;
    }
    entry->next = before;
    entry->prev = before->prev;
    if (before->prev)
        before->prev->next = entry;
    else
        *list = entry;
    before->prev = entry;
}
} // namespace

CCScheduler::CCScheduler() = default;

CCScheduler::~CCScheduler() { unscheduleAll(); }

CCTimerSet* CCScheduler::findTimerSet(const CCObject* target) const
{
    CCTimerSet* set = nullptr;
    // The key is the pointer value, so the macro is given the address of the variable holding it;
    // targets match by identity, not by content.
    HASH_FIND_PTR(m_timerHash, &target, set);
    return set;
}

CCUpdateHashRecord* CCScheduler::findUpdateRecord(const CCObject* target) const
{
    CCUpdateHashRecord* record = nullptr;
    HASH_FIND_PTR(m_updateHash, &target, record);
    return record;
}

void CCScheduler::scheduleCallbackFull(CCTimerCallback callback, CCObject* target, float interval, uint32_t repeat,
                                       float delay, bool paused)
{
    ENGINE_CHECK(target, "scheduleCallback without a target; nothing scheduled");
    ENGINE_CHECK(callback, "scheduleCallback without a callback; nothing scheduled");
    CCTimerSet* set = findTimerSet(target);
    if (!set) {
        set = new CCTimerSet();
        set->target = target;
        // Taken from the first timer only. Later timers of this target join the set's present
        // state, whatever they pass for paused.
        set->paused = paused;
        // Balanced by the release in removeTimerSet.
        target->retain();
        HASH_ADD_PTR(m_timerHash, target, set);
    }
    if (!set->timers) {
        set->timers = CCObjectVector::make(10);
    } else {
        for (uint32_t i = 0; i < set->timers->count; ++i) {
            auto* timer = static_cast<CCTimer*>(set->timers->items[i]);
            if (timer->getCallback() == callback) {
                timer->setInterval(interval);
                return;
            }
        }
    }
    auto* timer = new CCTimer(this, target, callback, interval, repeat, delay);
    set->timers->appendWithGrowth(timer);
    timer->release(); // the array holds the only reference
}

void CCScheduler::scheduleCallback(CCTimerCallback callback, CCObject* target, float interval, bool paused)
{
    scheduleCallbackFull(callback, target, interval, kRepeatForever, 0.0f, paused);
}

void CCScheduler::unscheduleCallback(CCTimerCallback callback, CCObject* target)
{
    if (!target || !callback)
        return;
    CCTimerSet* set = findTimerSet(target);
    if (!set || !set->timers)
        return;
    for (uint32_t i = 0; i < set->timers->count; ++i) {
        auto* timer = static_cast<CCTimer*>(set->timers->items[i]);
        if (timer->getCallback() != callback)
            continue;
        if (timer == set->currentTimer && !set->currentTimerSalvaged) {
            // It is running: keep it alive until its call returns.
            timer->retain();
            // Tells the pass to drop the extra reference after the call, and stops a second
            // removal from retaining again.
            set->currentTimerSalvaged = true;
        }
        set->timers->removeAt(i, true);
        // Later timers have moved down one place. With timers A, B, C and B running at index 1,
        // removing B sets the index to 0; the loop then steps to 1, where C now sits, so C is not
        // skipped.
        if (set->runIndex >= static_cast<int32_t>(i))
            --set->runIndex;
        if (set->timers->count == 0) {
            // The pass still reads the set it is running, so an emptied current set is only
            // marked; another target's set can go at once.
            if (set == m_currentSet)
                m_currentSetSalvaged = true;
            else
                removeTimerSet(set);
        }
        return;
    }
}

void CCScheduler::removeTimerSet(CCTimerSet* set)
{
    // Kept aside because the set is deleted first. The release comes last: it may destroy the
    // target, whose destructor may call back into the scheduler, and by then the set is out of the
    // table.
    CCObject* target = set->target;
    CCObjectVector::destroy(set->timers);
    HASH_DEL(m_timerHash, set);
    delete set;
    target->release();
}

void CCScheduler::appendUpdate(CCUpdateEntry** list, CCObject* target, bool paused)
{
    auto* entry = new CCUpdateEntry();
    entry->target = target;
    entry->priority = 0;
    entry->paused = paused;
    listInsertBefore(list, entry, nullptr);
    addUpdateRecord(list, entry);
}

void CCScheduler::insertUpdateByPriority(CCUpdateEntry** list, CCObject* target, int priority, bool paused)
{
    auto* entry = new CCUpdateEntry();
    entry->target = target;
    entry->priority = priority;
    entry->paused = paused;
    CCUpdateEntry* before = *list;
    // Passing equal priorities keeps order of arrival: a new 3 in the list 1, 3, 5 goes between 3
    // and 5.
    while (before && before->priority <= priority)
        before = before->next;
    listInsertBefore(list, entry, before);
    addUpdateRecord(list, entry);
}

void CCScheduler::addUpdateRecord(CCUpdateEntry** list, CCUpdateEntry* entry)
{
    auto* record = new CCUpdateHashRecord();
    record->list = list;
    record->entry = entry;
    record->target = entry->target;
    entry->target->retain();
    HASH_ADD_PTR(m_updateHash, target, record);
}

void CCScheduler::scheduleFrameUpdateForTarget(CCObject* target, int priority, bool paused)
{
    ENGINE_CHECK(target, "scheduleFrameUpdateForTarget without a target; nothing scheduled");
    if (CCUpdateHashRecord* record = findUpdateRecord(target)) {
        // Cancels a removal still waiting for the end of the pass, so unscheduling and scheduling
        // again within one frame keeps the entry and its place.
        record->entry->markedForDeletion = false;
        return;
    }
    if (priority == 0)
        appendUpdate(&m_updatesZero, target, paused);
    else if (priority < 0)
        insertUpdateByPriority(&m_updatesNegative, target, priority, paused);
    else
        insertUpdateByPriority(&m_updatesPositive, target, priority, paused);
}

void CCScheduler::removeUpdateEntry(CCUpdateEntry* entry)
{
    // The record knows which of the three lists holds the entry. Entry and record are both gone
    // before the target is released, so a destructor that unschedules itself finds nothing left.
    CCUpdateHashRecord* record = findUpdateRecord(entry->target);
    if (!record)
        return;
    listUnlink(record->list, entry);
    delete entry;
    CCObject* target = record->target;
    HASH_DEL(m_updateHash, record);
    delete record;
    target->release();
}

void CCScheduler::unscheduleFrameUpdate(CCObject* target)
{
    if (!target)
        return;
    CCUpdateHashRecord* record = findUpdateRecord(target);
    if (!record)
        return;
    // During a pass the loop may hold a pointer to this entry as its next one, so freeing it has
    // to wait.
    if (m_updateLock)
        record->entry->markedForDeletion = true;
    else
        removeUpdateEntry(record->entry);
}

void CCScheduler::unscheduleAllForTarget(CCObject* target)
{
    if (!target)
        return;
    if (CCTimerSet* set = findTimerSet(target)) {
        // The running timer lives only by the array's reference, so it is retained before the
        // array is emptied; one already salvaged has its extra reference.
        if (set->currentTimer && !set->currentTimerSalvaged && set->timers &&
            set->timers->contains(set->currentTimer)) {
            set->currentTimer->retain();
            set->currentTimerSalvaged = true;
        }
        if (set->timers)
            set->timers->removeAll();
        if (set == m_currentSet)
            m_currentSetSalvaged = true;
        else
            removeTimerSet(set);
    }
    unscheduleFrameUpdate(target);
}

// Timers have no priority, so targets with timers are cleared whatever the minimum is. The sweeps
// then deal with targets that have only a frame update.
void CCScheduler::unscheduleAllWithMinPriority(int minimum)
{
    CCTimerSet* set = m_timerHash;
    while (set) {
        // Read first, because unscheduling may free the set.
        auto* next = static_cast<CCTimerSet*>(set->hh.next);
        unscheduleAllForTarget(set->target);
        set = next;
    }
    auto sweep = [this](CCUpdateEntry* entry, int minimumPriority) {
        while (entry) {
            CCUpdateEntry* next = entry->next;
            if (entry->priority >= minimumPriority)
                unscheduleFrameUpdate(entry->target);
            entry = next;
        }
    };
    // Lists that lie wholly below the minimum are left out: 0 spares the negative list, 1 spares
    // the zero list too, and -5 takes the negative entries from -5 upwards.
    if (minimum < 0)
        sweep(m_updatesNegative, minimum);
    if (minimum <= 0)
        sweep(m_updatesZero, minimum);
    sweep(m_updatesPositive, minimum);
}

void CCScheduler::unscheduleAll() { unscheduleAllWithMinPriority(kPrioritySystem); }

void CCScheduler::pauseTarget(CCObject* target)
{
    if (!target)
        return;
    if (CCTimerSet* set = findTimerSet(target))
        set->paused = true;
    if (CCUpdateHashRecord* record = findUpdateRecord(target))
        record->entry->paused = true;
}

void CCScheduler::resumeTarget(CCObject* target)
{
    if (!target)
        return;
    if (CCTimerSet* set = findTimerSet(target))
        set->paused = false;
    if (CCUpdateHashRecord* record = findUpdateRecord(target))
        record->entry->paused = false;
}

bool CCScheduler::isTargetPaused(CCObject* target) const
{
    // The timer set's flag answers for a target that has both kinds of work; a target with nothing
    // scheduled counts as not paused.
    if (CCTimerSet* set = findTimerSet(target))
        return set->paused;
    if (CCUpdateHashRecord* record = findUpdateRecord(target))
        return record->entry->paused;
    return false;
}

bool CCScheduler::isCallbackScheduled(CCTimerCallback callback, CCObject* target) const
{
    return timerFor(callback, target) != nullptr;
}

CCTimer* CCScheduler::timerFor(CCTimerCallback callback, CCObject* target) const
{
    CCTimerSet* set = target ? findTimerSet(target) : nullptr;
    if (!set || !set->timers)
        return nullptr;
    for (uint32_t i = 0; i < set->timers->count; ++i) {
        auto* timer = static_cast<CCTimer*>(set->timers->items[i]);
        if (timer->getCallback() == callback)
            return timer;
    }
    return nullptr;
}

bool CCScheduler::hasFrameUpdate(CCObject* target) const
{
    CCUpdateHashRecord* record = target ? findUpdateRecord(target) : nullptr;
    // A marked entry is still linked but already counts as unscheduled.
    return record && !record->entry->markedForDeletion;
}

uint32_t CCScheduler::timerCount(CCObject* target) const
{
    CCTimerSet* set = target ? findTimerSet(target) : nullptr;
    return set && set->timers ? set->timers->count : 0;
}

// The frame pass: updates (negative, zero, positive lists, each in list order), then the timer
// sets in the order their targets first scheduled, then the deferred removals of update entries.
void CCScheduler::update(float dt)
{
    // From here unscheduleFrameUpdate only marks entries, which keeps the list pointers below
    // valid.
    m_updateLock = true;
    // Scales updates and timers alike: at 0.5, a frame of 0.02 advances both by 0.01.
    if (m_timeScale != 1.0f)
        dt *= m_timeScale;

    // The three heads are copied before any update runs, so an entry put in front of a head, or
    // into an empty list, starts next frame.
    for (CCUpdateEntry* list : {m_updatesNegative, m_updatesZero, m_updatesPositive}) {
        for (CCUpdateEntry* entry = list; entry;) {
            // Read before the call, so an entry that the last one's update appends also waits for
            // the next frame.
            CCUpdateEntry* next = entry->next;
            if (!entry->paused && !entry->markedForDeletion)
                entry->target->update(dt);
            entry = next;
        }
    }

    for (CCTimerSet* set = m_timerHash; set;) {
        m_currentSet = set;
        m_currentSetSalvaged = false;
        if (!set->paused) {
            // The count is read afresh each round because a callback can add or remove timers.
            for (set->runIndex = 0; set->runIndex < static_cast<int32_t>(set->timers->count); ++set->runIndex) {
                set->currentTimer = static_cast<CCTimer*>(set->timers->items[set->runIndex]);
                set->currentTimerSalvaged = false;
                set->currentTimer->update(dt);
                if (set->currentTimerSalvaged)
                    set->currentTimer->release();
                set->currentTimer = nullptr;
            }
        }
        // Read after the timers have run: a callback may have freed the following set, while the
        // current one is kept until here.
        auto* next = static_cast<CCTimerSet*>(set->hh.next);
        // A callback may empty the set and then schedule again; the count check keeps the refilled
        // set.
        if (m_currentSetSalvaged && set->timers->count == 0)
            removeTimerSet(set);
        set = next;
    }
    // Forget the set before the removals below release targets.
    m_currentSet = nullptr;
    m_currentSetSalvaged = false;

    // Addresses of the heads this time, since removal can move them.
    for (CCUpdateEntry** list : {&m_updatesNegative, &m_updatesZero, &m_updatesPositive}) {
        for (CCUpdateEntry* entry = *list; entry;) {
            CCUpdateEntry* next = entry->next;
            if (entry->markedForDeletion)
                removeUpdateEntry(entry);
            entry = next;
        }
    }
    // Held until the sweep is over: a target destroyed by it that unschedules others only marks
    // them, so the saved next pointer stays valid.
    m_updateLock = false;
}

} // namespace engine
