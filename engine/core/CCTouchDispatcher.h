// Routes the GL view's touch sets to registered receivers: targeted handlers first, by priority
// (lower first; the newest first among equals), one touch at a time, with claiming and
// swallowing; then standard handlers with the whole set minus swallowed touches.
// Registrations changed during a dispatch are applied after it: removals, then additions, then
// a pending removal of all. Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCObject.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDelegate.h"

namespace engine {

class CCArray;
class CCTouchHandler;
struct CCPointerVector;

class CCTouchDispatcher : public CCObject, public EGLTouchDelegate {
public:
    CCTouchDispatcher();
    ~CCTouchDispatcher() override;
    // Delivery on, empty lists; true.
    bool init();

    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;

    // While off (scene transitions), the four entry points drop every call.
    void setDispatchEvents(bool on) { m_dispatchEvents = on; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // A receiver already in that list keeps its first registration.
    void addTargetedDelegate(CCTouchDelegate* delegate, int32_t priority, bool swallows);
    void addStandardDelegate(CCTouchDelegate* delegate, int32_t priority);
    void removeDelegate(CCTouchDelegate* delegate);
    void removeAllDelegates();

    void dispatchTouches(CCSet* touches, CCEvent* event, CCTouchKind kind);

    // The first handler of the receiver in the list, or null.
    CCTouchHandler* findHandler(CCArray* list, CCTouchDelegate* delegate) const;
    CCArray* getTargetedHandlers() const { return m_targetedHandlers; }
    CCArray* getStandardHandlers() const { return m_standardHandlers; }
    bool isLocked() const { return m_locked; }

private:
    void insertHandler(CCTouchHandler* handler, CCArray* list);
    void removeDelegateNow(CCTouchDelegate* delegate);
    void addHandler(CCTouchHandler* handler);

    CCArray* m_targetedHandlers;
    CCArray* m_standardHandlers;
    bool m_locked = false;
    bool m_addsPending = false;
    bool m_removalsPending = false;
    CCArray* m_handlersToAdd;
    CCPointerVector* m_delegatesToRemove;
    bool m_clearAllPending = false;
    bool m_dispatchEvents = true;
};

} // namespace engine
