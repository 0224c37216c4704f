/*
 * Turns elapsed time into a progress from 0 to 1 and passes it down through trees of combined
 * actions. Only the outermost interval counts time in step; a sequence or a spawn then drives its
 * inner actions by update alone, so their own elapsed time stays at 0. A repeat is the exception:
 * it steps its inner action and restarts it when done. Longer lists become nested pairs, so the
 * sequence and spawn logic handles exactly two actions. startWithTarget must come before stepping,
 * as it resets the clock and, in a sequence, works out the split point.
 */
#include "engine/core/CCActionInterval.h"

#include <cfloat>
#include <cmath>

#include "engine/core/CCActionCopy.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"

namespace engine {

namespace {

// Folds a null-ended list to the left into pairs: (a, b, c) is ((a, b), c); a lone action runs
// with a filler. Null when the first action is null.
template <class Pair>
CCFiniteTimeAction* foldIntoPairs(CCFiniteTimeAction* first, va_list rest)
{
    // The list must end with a null, since that is the only thing that stops the reading of
    // arguments. The caller does va_start and va_end.
    if (!first) return nullptr;
    CCFiniteTimeAction* next = va_arg(rest, CCFiniteTimeAction*);
    if (!next) return Pair::createFromPair(first, ExtraAction::create());
    CCFiniteTimeAction* result = first;
    while (next && result) {
        result = Pair::createFromPair(result, next);
        next = va_arg(rest, CCFiniteTimeAction*);
    }
    return result;
}

// Fills the copy of a two-action action with copies of both inner actions. When either cannot be
// copied there is no copy: a copy made here is released and null comes back (logged).
template <class Pair>
CCObject* copyInnerPair(Pair* copy, bool created, CCFiniteTimeAction* firstAction,
                        CCFiniteTimeAction* secondAction, const char* name)
{
    // Each copy arrives with a reference owned here. initFromPair takes its own, so both are
    // released whether or not it succeeds.
    CCFiniteTimeAction* first = actionCopyOf(firstAction);
    CCFiniteTimeAction* second = actionCopyOf(secondAction);
    bool ok = copy->initFromPair(first, second);
    CC_SAFE_RELEASE(first);
    CC_SAFE_RELEASE(second);
    if (!ok) {
        CCLog("Engine: %s: an inner action cannot be copied; no copy made", name);
        // An object supplied by the caller through the zone is left for the caller to release.
        if (created) copy->release();
        return nullptr;
    }
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CCActionInterval

bool CCActionInterval::initWithDuration(float duration)
{
    // An exact 0 becomes FLT_EPSILON, so that later divisions by m_duration, such as the split of
    // a sequence, do not divide by zero.
    m_duration = duration == 0.0f ? FLT_EPSILON : duration;
    m_elapsed = 0.0f;
    m_firstTick = true;
    return true;
}

CCObject* CCActionInterval::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCActionInterval* copy = actionCopyTarget<CCActionInterval>(zone, local);
    CCFiniteTimeAction::copyIntoZone(zone);
    // Only the duration carries over: the copy starts with no elapsed time, even when the source
    // is halfway through.
    copy->initWithDuration(m_duration);
    return copy;
}

bool CCActionInterval::isDone() const { return m_elapsed >= m_duration; }

void CCActionInterval::startWithTarget(CCNode* target)
{
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_firstTick = true;
}

void CCActionInterval::step(float dt)
{
    // The first step after a start ignores dt, so the action begins at progress 0 however long
    // that frame was. With a duration of 2 and steps of 0.5, the progress runs 0, 0.25, 0.5.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    // Elapsed time itself is not capped at the duration; CCRepeatForever reads the excess to carry
    // it into the next round.
    float t = m_elapsed / std::max(m_duration, FLT_EPSILON);
    float progress;
    if (!(t < 1.0f))
        progress = 1.0f; // also for a t that is not a number
    else if (t <= 0.0f)
        progress = 0.0f;
    else
        progress = t;
    update(progress);
}

// ---------------------------------------------------------------------------------------------
// CCSequence

CCSequence::~CCSequence()
{
    CC_SAFE_RELEASE(m_actions[0]);
    CC_SAFE_RELEASE(m_actions[1]);
}

CCSequence* CCSequence::createFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    ENGINE_CHECK_RET(first && second, nullptr, "CCSequence: null action in a pair (a missing reverse?)");
    CCSequence* sequence = new CCSequence();
    sequence->initFromPair(first, second);
    sequence->autorelease();
    return sequence;
}

bool CCSequence::initFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    if (!first || !second) return false;
    // Takes the sum of both durations. The retains come before the releases so that an action
    // already held here survives being set again.
    initWithDuration(first->getDuration() + second->getDuration());
    first->retain();
    second->retain();
    CC_SAFE_RELEASE(m_actions[0]);
    CC_SAFE_RELEASE(m_actions[1]);
    m_actions[0] = first;
    m_actions[1] = second;
    return true;
}

CCFiniteTimeAction* CCSequence::create(CCFiniteTimeAction* first, ...)
{
    va_list rest;
    va_start(rest, first);
    CCFiniteTimeAction* result = createFromList(first, rest);
    va_end(rest);
    return result;
}

CCFiniteTimeAction* CCSequence::createFromList(CCFiniteTimeAction* first, va_list rest)
{
    return foldIntoPairs<CCSequence>(first, rest);
}

CCFiniteTimeAction* CCSequence::createFromArray(CCArray* actions)
{
    if (!actions || actions->count() == 0) return nullptr;
    // Elements are cast without a check, so the array must hold finite-time actions. A null
    // element makes createFromPair return null, which ends the loop with a null result.
    CCFiniteTimeAction* result = static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(0));
    if (actions->count() == 1) return createFromPair(result, ExtraAction::create());
    for (uint32_t i = 1; i < actions->count() && result; ++i)
        result = createFromPair(result, static_cast<CCFiniteTimeAction*>(actions->objectAtIndex(i)));
    return result;
}

CCObject* CCSequence::copyIntoZone(CCCopyZone* zone)
{
    // Must be worked out before actionCopyTarget, which may put a new object into the zone.
    bool created = !(zone && zone->object);
    CCCopyZone local;
    CCSequence* copy = actionCopyTarget<CCSequence>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    return copyInnerPair(copy, created, getFirst(), getSecond(), "CCSequence");
}

void CCSequence::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The first action's share of the whole: durations 1 and 3 give 0.25. An m_last of -1 means
    // that neither action has been started yet.
    m_split = m_actions[0]->getDuration() / m_duration;
    m_last = -1;
}

void CCSequence::stop()
{
    // At most one inner action is running, the one m_last names; before the first update there is
    // none to stop.
    if (m_last != -1) m_actions[m_last]->stop();
    CCActionInterval::stop();
}

// Maps t to one inner action and that action's own progress. With a split of 0.25, t = 0.1 gives
// the first action 0.4, and t = 0.4 gives the second 0.15 / 0.75 = 0.2.
void CCSequence::update(float t)
{
    int found;
    float progress;
    if (t < m_split) {
        found = 0;
        // A split of 0 gets here only with a negative t, which an overshooting ease can send.
        progress = m_split != 0.0f ? t / m_split : 1.0f;
        if (m_last == 1) {
            // Fell back below the split (an overshooting ease): undo the second action.
            m_actions[1]->update(0.0f);
            m_actions[1]->stop();
        }
    } else {
        found = 1;
        // A split of 1 leaves the second action no share of the time, so it runs straight to its
        // end instead of dividing by zero.
        progress = m_split == 1.0f ? 1.0f : (t - m_split) / (1.0f - m_split);
        if (m_last == -1) {
            // The first frame already lies beyond the split: run the first action to its end.
            m_actions[0]->startWithTarget(m_target);
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        } else if (m_last == 0) {
            // The last frame before the split usually stopped short of 1, so the first action is
            // brought to its exact end before the second starts.
            m_actions[0]->update(1.0f);
            m_actions[0]->stop();
        }
    }
    // Keeps an instant action from firing again on later frames: it is always done, so it runs
    // only when first reached. An inner interval driven by update keeps an elapsed time of 0 and
    // so goes on being updated.
    if (found == m_last && m_actions[found]->isDone()) return;
    // Starting is put off until the action is reached, so the second one starts from the state the
    // first has left. Falling back below the split starts the first one again.
    if (found != m_last) m_actions[found]->startWithTarget(m_target);
    m_actions[found]->update(progress);
    m_last = found;
}

CCFiniteTimeAction* CCSequence::reverse()
{
    // The order is swapped as well: (a, b) becomes (reverse of b, reverse of a). If either has no
    // reverse, the sequence has none.
    CCFiniteTimeAction* second = m_actions[1]->reverse();
    CCFiniteTimeAction* first = m_actions[0]->reverse();
    if (!first || !second) return nullptr;
    return createFromPair(second, first);
}

// ---------------------------------------------------------------------------------------------
// CCSpawn

CCSpawn::~CCSpawn()
{
    CC_SAFE_RELEASE(m_first);
    CC_SAFE_RELEASE(m_second);
}

CCSpawn* CCSpawn::createFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    ENGINE_CHECK_RET(first && second, nullptr, "CCSpawn: null action in a pair (a missing reverse?)");
    CCSpawn* spawn = new CCSpawn();
    spawn->initFromPair(first, second);
    spawn->autorelease();
    return spawn;
}

bool CCSpawn::initFromPair(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    if (!first || !second) return false;
    float d1 = first->getDuration();
    float d2 = second->getDuration();
    initWithDuration(std::max(d1, d2));
    // Both actions get the same t in update, so the shorter one is padded with a delay to the same
    // length. Durations 3 and 1 turn the second into a sequence of itself and a delay of 2.
    if (d1 > d2)
        second = CCSequence::createFromPair(second, CCDelayTime::create(d1 - d2));
    else if (d1 < d2)
        first = CCSequence::createFromPair(first, CCDelayTime::create(d2 - d1));
    // The padded sequence is autoreleased, so this retain is what keeps it alive. Retaining before
    // releasing also covers an action that is already held.
    first->retain();
    second->retain();
    CC_SAFE_RELEASE(m_first);
    CC_SAFE_RELEASE(m_second);
    m_first = first;
    m_second = second;
    return true;
}

CCFiniteTimeAction* CCSpawn::create(CCFiniteTimeAction* first, ...)
{
    va_list rest;
    va_start(rest, first);
    CCFiniteTimeAction* result = createFromList(first, rest);
    va_end(rest);
    return result;
}

CCFiniteTimeAction* CCSpawn::createFromList(CCFiniteTimeAction* first, va_list rest)
{
    return foldIntoPairs<CCSpawn>(first, rest);
}

CCObject* CCSpawn::copyIntoZone(CCCopyZone* zone)
{
    bool created = !(zone && zone->object);
    CCCopyZone local;
    CCSpawn* copy = actionCopyTarget<CCSpawn>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    return copyInnerPair(copy, created, getFirst(), getSecond(), "CCSpawn");
}

void CCSpawn::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Unlike in a sequence, both start at once, so each one sees the target as it was before
    // either has been updated.
    m_first->startWithTarget(target);
    m_second->startWithTarget(target);
}

void CCSpawn::stop()
{
    m_first->stop();
    m_second->stop();
    CCActionInterval::stop();
}

void CCSpawn::update(float t)
{
    if (m_first) m_first->update(t);
    if (m_second) m_second->update(t);
}

CCFiniteTimeAction* CCSpawn::reverse()
{
    // The order stays, as both run together. Padding reverses along with its action: (b, delay)
    // becomes (delay, reverse of b), so the shorter one now runs at the end.
    CCFiniteTimeAction* first = m_first->reverse();
    CCFiniteTimeAction* second = m_second->reverse();
    if (!first || !second) return nullptr;
    return createFromPair(first, second);
}

// ---------------------------------------------------------------------------------------------
// CCRepeatForever

CCRepeatForever::~CCRepeatForever() { CC_SAFE_RELEASE(m_inner); }

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action)
{
    ENGINE_CHECK_RET(action, nullptr, "CCRepeatForever: null action (a missing reverse?)");
    CCRepeatForever* repeat = new CCRepeatForever();
    repeat->initWithAction(action);
    repeat->autorelease();
    return repeat;
}

bool CCRepeatForever::initWithAction(CCActionInterval* action)
{
    if (!action) return false;
    action->retain();
    CC_SAFE_RELEASE(m_inner);
    // The inner action's duration is not taken over.
    m_inner = action;
    return true;
}

CCObject* CCRepeatForever::copyIntoZone(CCCopyZone* zone)
{
    bool created = !(zone && zone->object);
    CCCopyZone local;
    CCRepeatForever* copy = actionCopyTarget<CCRepeatForever>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->m_duration = m_duration; // stays 0: a repeat has no duration of its own
    CCActionInterval* inner = actionCopyOf(m_inner);
    bool ok = copy->initWithAction(inner);
    CC_SAFE_RELEASE(inner);
    if (!ok) {
        CCLog("Engine: CCRepeatForever: the inner action cannot be copied; no copy made");
        if (created) copy->release();
        return nullptr;
    }
    return copy;
}

// Never ends by itself; it runs until it is stopped from outside.
bool CCRepeatForever::isDone() const { return false; }

void CCRepeatForever::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void CCRepeatForever::step(float dt)
{
    // Passes the real dt to the inner action, which keeps its own clock here; the repeat's own
    // elapsed time and update play no part.
    m_inner->step(dt);
    if (m_inner->isDone()) {
        // The time past the end goes into the next round so that the rhythm does not drift. With a
        // duration of 1, an elapsed time of 0.9 and a dt of 0.3, the new round begins at 0.2.
        float overshoot = m_inner->getElapsed() - m_inner->getDuration();
        m_inner->startWithTarget(m_target);
        // Uses up the first tick, which ignores its dt; without it the overshoot would be lost.
        // Only one restart happens per step, so an overshoot longer than a whole round is worked
        // off over later steps.
        m_inner->step(0.0f);
        m_inner->step(overshoot);
    }
}

void CCRepeatForever::update(float) {}

CCFiniteTimeAction* CCRepeatForever::reverse()
{
    // The cast gives null both for a missing reverse and for one that is not an interval action,
    // since only an interval can be stepped and timed here.
    CCActionInterval* inner = dynamic_cast<CCActionInterval*>(m_inner->reverse());
    return inner ? create(inner) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// CCDelayTime and ExtraAction

CCDelayTime* CCDelayTime::create(float duration)
{
    CCDelayTime* delay = new CCDelayTime();
    delay->initWithDuration(duration);
    delay->autorelease();
    return delay;
}

CCObject* CCDelayTime::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCDelayTime* copy = actionCopyTarget<CCDelayTime>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    return copy;
}

// Nothing to apply: the delay works purely by taking up time, through its duration.
void CCDelayTime::update(float) {}

// Waiting is the same in both directions, so the reverse is a new delay of equal length.
CCFiniteTimeAction* CCDelayTime::reverse() { return create(m_duration); }

ExtraAction* ExtraAction::create()
{
    ExtraAction* action = new ExtraAction();
    action->autorelease();
    return action;
}

CCObject* ExtraAction::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    ExtraAction* copy = actionCopyTarget<ExtraAction>(zone, local);
    // Skips the interval's copy, as the filler keeps no clock of its own.
    CCFiniteTimeAction::copyIntoZone(zone);
    return copy;
}

void ExtraAction::update(float) {}
void ExtraAction::step(float) {}
// Done from the start, so a sequence that reaches the filler updates it once and then leaves it
// alone.
bool ExtraAction::isDone() const { return true; }
CCFiniteTimeAction* ExtraAction::reverse() { return create(); }

} // namespace engine
