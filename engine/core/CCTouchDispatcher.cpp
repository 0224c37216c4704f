/*
 * Delivers each touch set in two passes: targeted handlers are offered the touches one by one and
 * may claim or swallow them, then standard handlers get what remains as a set. Both handler lists
 * stay sorted by priority value. While a dispatch runs, m_locked is set and registration calls
 * only record their wish in waiting lists and flags; the outermost dispatch applies them at its
 * end, so the lists being walked do not change underfoot.
 */
#include "engine/core/CCTouchDispatcher.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCPointerVector.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouchHandler.h"

namespace engine {

CCTouchDispatcher::CCTouchDispatcher()
    : m_targetedHandlers(new CCArray(8))
    , m_standardHandlers(new CCArray(4))
    , m_handlersToAdd(new CCArray(8))
    , m_delegatesToRemove(CCPointerVector::make(8))
{
}

CCTouchDispatcher::~CCTouchDispatcher()
{
    m_targetedHandlers->release();
    m_standardHandlers->release();
    m_handlersToAdd->release();
    CCPointerVector::destroy(m_delegatesToRemove);
}

bool CCTouchDispatcher::init()
{
    m_dispatchEvents = true;
    m_targetedHandlers->removeAllObjects();
    m_standardHandlers->removeAllObjects();
    m_handlersToAdd->removeAllObjects();
    m_delegatesToRemove->removeAll();
    // Queued changes are dropped together with their flags, so nothing requested before init is
    // applied after the next dispatch.
    m_locked = m_addsPending = m_removalsPending = m_clearAllPending = false;
    return true;
}

void CCTouchDispatcher::touchesBegan(CCSet* touches, CCEvent* event)
{
    if (m_dispatchEvents) dispatchTouches(touches, event, kCCTouchBegan);
}

void CCTouchDispatcher::touchesMoved(CCSet* touches, CCEvent* event)
{
    if (m_dispatchEvents) dispatchTouches(touches, event, kCCTouchMoved);
}

void CCTouchDispatcher::touchesEnded(CCSet* touches, CCEvent* event)
{
    if (m_dispatchEvents) dispatchTouches(touches, event, kCCTouchEnded);
}

void CCTouchDispatcher::touchesCancelled(CCSet* touches, CCEvent* event)
{
    if (m_dispatchEvents) dispatchTouches(touches, event, kCCTouchCancelled);
}

CCTouchHandler* CCTouchDispatcher::findHandler(CCArray* list, CCTouchDelegate* delegate) const
{
    if (!list) return nullptr;
    for (CCObject* object : *list) {
        // The cast is unchecked, so the lists given here may hold nothing but CCTouchHandler
        // objects.
        CCTouchHandler* handler = static_cast<CCTouchHandler*>(object);
        if (handler->getDelegate() == delegate) return handler;
    }
    return nullptr;
}

void CCTouchDispatcher::insertHandler(CCTouchHandler* handler, CCArray* list)
{
    if (findHandler(list, handler->getDelegate())) return;
    // Before every handler of equal or higher priority value: the newest first among equals.
    uint32_t index = 0;
    // Since the list is sorted, the number of lower priorities is also the insertion index. With
    // priorities -1, 0, 0, 5, a new 0 gets index 1, ahead of both older zeros.
    for (CCObject* object : *list)
        if (static_cast<CCTouchHandler*>(object)->getPriority() < handler->getPriority()) ++index;
    list->insertObject(handler, index);
}

void CCTouchDispatcher::addHandler(CCTouchHandler* handler)
{
    // CCTargetedTouchHandler::create returns null for a receiver that is not a CCObject; such a
    // registration ends here.
    if (!handler) return;
    if (!m_locked) {
        insertHandler(handler, dynamic_cast<CCTargetedTouchHandler*>(handler) ? m_targetedHandlers : m_standardHandlers);
        return;
    }
    CCTouchDelegate* delegate = handler->getDelegate();
    // The new handler is discarded in this case, so its priority and swallow setting do not
    // replace the old ones.
    if (m_delegatesToRemove->contains(delegate)) {
        // Unregistered and registered again in the same dispatch: the old registration stays.
        m_delegatesToRemove->removeValue(delegate);
        return;
    }
    m_handlersToAdd->addObject(handler);
    m_addsPending = true;
}

void CCTouchDispatcher::addTargetedDelegate(CCTouchDelegate* delegate, int32_t priority, bool swallows)
{
    ENGINE_CHECK(delegate, "addTargetedDelegate: null receiver");
    addHandler(CCTargetedTouchHandler::create(delegate, priority, swallows));
}

void CCTouchDispatcher::addStandardDelegate(CCTouchDelegate* delegate, int32_t priority)
{
    ENGINE_CHECK(delegate, "addStandardDelegate: null receiver");
    addHandler(CCStandardTouchHandler::create(delegate, priority));
}

void CCTouchDispatcher::removeDelegate(CCTouchDelegate* delegate)
{
    if (!delegate) return;
    if (!m_locked) {
        removeDelegateNow(delegate);
        return;
    }
    if (CCTouchHandler* waiting = findHandler(m_handlersToAdd, delegate)) {
        // Registered and unregistered in the same dispatch: nothing was ever inserted.
        m_handlersToAdd->removeObject(waiting);
        return;
    }
    // The handler stays in its list until the dispatch ends, so the receiver can still be called
    // during the rest of it. An unregistered receiver may be queued as well; removeDelegateNow
    // then finds nothing.
    m_delegatesToRemove->append(delegate);
    m_removalsPending = true;
}

void CCTouchDispatcher::removeDelegateNow(CCTouchDelegate* delegate)
{
    // A receiver can be registered in both lists at once, so both are searched.
    if (CCTouchHandler* handler = findHandler(m_standardHandlers, delegate)) m_standardHandlers->removeObject(handler);
    if (CCTouchHandler* handler = findHandler(m_targetedHandlers, delegate)) m_targetedHandlers->removeObject(handler);
}

void CCTouchDispatcher::removeAllDelegates()
{
    if (m_locked) {
        // Applied last, so it also wipes receivers registered later in the same dispatch.
        m_clearAllPending = true;
        return;
    }
    m_standardHandlers->removeAllObjects();
    m_targetedHandlers->removeAllObjects();
}

void CCTouchDispatcher::dispatchTouches(CCSet* touches, CCEvent* event, CCTouchKind kind)
{
    if (!touches) return;
    // A receiver that feeds touches back in from its callback gets a nested dispatch; only the
    // outermost one applies the waiting registrations.
    bool wasLocked = m_locked;
    m_locked = true;
    // Keeps the given set alive even if a receiver drops the last reference to it.
    touches->retain();

    bool both = m_targetedHandlers->count() > 0 && m_standardHandlers->count() > 0;
    // Swallowed touches are erased from a copy because the loop below iterates the original, and
    // erasing the current member of a std::set would invalidate its iterator. With only one kind
    // of handler no reduced set is needed, and working is just another name for touches.
    CCSet* working = both ? touches->mutableCopySet() : touches;

    if (m_targetedHandlers->count() > 0) {
        for (CCObject* object : *touches) {
            CCTouch* touch = static_cast<CCTouch*>(object);
            for (uint32_t i = 0; i < m_targetedHandlers->count(); ++i) {
                CCTargetedTouchHandler* handler = static_cast<CCTargetedTouchHandler*>(m_targetedHandlers->objectAtIndex(i));
                CCTouchDelegate* delegate = handler->getDelegate();
                bool claimed = false;
                // Only a began touch is offered to handlers that have not claimed it. Later phases
                // reach a handler only if the touch is in its claimed set, which holds it until it
                // ends or is cancelled.
                if (kind == kCCTouchBegan) {
                    claimed = delegate->touchBegan(touch, event);
                    if (claimed) handler->getClaimedTouches()->addObject(touch);
                } else if (handler->getClaimedTouches()->containsObject(touch)) {
                    claimed = true;
                    switch (kind) {
                    case kCCTouchMoved:
                        delegate->touchMoved(touch, event);
                        break;
                    case kCCTouchEnded:
                        delegate->touchEnded(touch, event);
                        handler->getClaimedTouches()->removeObject(touch);
                        break;
                    case kCCTouchCancelled:
                        delegate->touchCancelled(touch, event);
                        handler->getClaimedTouches()->removeObject(touch);
                        break;
                    default:
                        break;
                    }
                }
                // A claim without swallowing lets the touch go on to the next handler. If handlers
                // with priorities 0 and 5 exist and the first claims and swallows, the second
                // never sees the touch. As claimed is also set for later phases, the touch stays
                // hidden from the standard handlers for moves and its end too.
                if (claimed && handler->swallowsTouches()) {
                    if (both) working->removeObject(touch);
                    break;
                }
            }
        }
    }

    // When every touch was swallowed, standard receivers get no call at all rather than an empty
    // set.
    if (m_standardHandlers->count() > 0 && working->count() > 0) {
        for (uint32_t i = 0; i < m_standardHandlers->count(); ++i) {
            CCTouchDelegate* delegate = static_cast<CCTouchHandler*>(m_standardHandlers->objectAtIndex(i))->getDelegate();
            switch (kind) {
            case kCCTouchBegan:
                delegate->touchesBegan(working, event);
                break;
            case kCCTouchMoved:
                delegate->touchesMoved(working, event);
                break;
            case kCCTouchEnded:
                delegate->touchesEnded(working, event);
                break;
            case kCCTouchCancelled:
                delegate->touchesCancelled(working, event);
                break;
            }
        }
    }

    // The copy came with its own reference. Without a copy, working is touches itself, and
    // releasing it here would be one release too many.
    if (both) working->release();
    touches->release();
    m_locked = wasLocked;
    // An outer dispatch is still walking the lists, so a nested one leaves the waiting changes to
    // it.
    if (wasLocked) return;

    if (m_removalsPending) {
        m_removalsPending = false;
        // May find an empty list although the flag was set, because addHandler can withdraw a
        // queued removal.
        for (uint32_t i = 0; i < m_delegatesToRemove->count; ++i)
            removeDelegateNow(static_cast<CCTouchDelegate*>(m_delegatesToRemove->items[i]));
        m_delegatesToRemove->removeAll();
    }
    if (m_addsPending) {
        m_addsPending = false;
        for (CCObject* object : *m_handlersToAdd) {
            CCTouchHandler* handler = static_cast<CCTouchHandler*>(object);
            // insertHandler checks for duplicates again, so a receiver queued twice for one list
            // is inserted once, with its first handler.
            insertHandler(handler, dynamic_cast<CCTargetedTouchHandler*>(handler) ? m_targetedHandlers : m_standardHandlers);
        }
        m_handlersToAdd->removeAllObjects();
    }
    if (m_clearAllPending) {
        m_clearAllPending = false;
        m_standardHandlers->removeAllObjects();
        m_targetedHandlers->removeAllObjects();
    }
}

} // namespace engine
