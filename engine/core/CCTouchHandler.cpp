/*
 * Ties a touch receiver to its priority and keeps it alive for as long as the registration exists.
 * The receiver is held twice: as a CCObject for retain and release, and as a CCTouchDelegate for
 * the calls. Targeted handlers also own the set of touches their receiver has claimed, which the
 * dispatcher fills and empties.
 */
#include "engine/core/CCTouchHandler.h"

#include "engine/core/CCLog.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouchDelegate.h"

namespace engine {

// A receiver that keeps this default claims nothing and so gets no later targeted calls.
bool CCTouchDelegate::touchBegan(CCTouch*, CCEvent*) { return false; }
void CCTouchDelegate::touchMoved(CCTouch*, CCEvent*) {}
void CCTouchDelegate::touchEnded(CCTouch*, CCEvent*) {}
void CCTouchDelegate::touchCancelled(CCTouch*, CCEvent*) {}
void CCTouchDelegate::touchesBegan(CCSet*, CCEvent*) {}
void CCTouchDelegate::touchesMoved(CCSet*, CCEvent*) {}
void CCTouchDelegate::touchesEnded(CCSet*, CCEvent*) {}
void CCTouchDelegate::touchesCancelled(CCSet*, CCEvent*) {}

CCTouchHandler::~CCTouchHandler() { CC_SAFE_RELEASE(m_delegateObject); }

bool CCTouchHandler::initWithDelegate(CCTouchDelegate* delegate, int32_t priority)
{
    // A sideways cast between two bases of the receiver. It yields null for a null receiver too,
    // so one check covers both cases.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    ENGINE_CHECK_RET(object, false, "touch receiver is null or not a CCObject; derive it from CCObject");
    // Retained before the old one is released, so initializing again with the same receiver cannot
    // destroy it in between.
    object->retain();
    CC_SAFE_RELEASE(m_delegateObject);
    m_delegateObject = object;
    m_delegate = delegate;
    m_priority = priority;
    return true;
}

CCStandardTouchHandler* CCStandardTouchHandler::create(CCTouchDelegate* delegate, int32_t priority)
{
    CCStandardTouchHandler* handler = new CCStandardTouchHandler();
    return finishCreate(handler, handler->initWithDelegate(delegate, priority));
}

CCTargetedTouchHandler::CCTargetedTouchHandler() : m_claimedTouches(new CCSet()) {}

CCTargetedTouchHandler::~CCTargetedTouchHandler() { m_claimedTouches->release(); }

CCTargetedTouchHandler* CCTargetedTouchHandler::create(CCTouchDelegate* delegate, int32_t priority, bool swallows)
{
    CCTargetedTouchHandler* handler = new CCTargetedTouchHandler();
    if (!handler->initWithDelegate(delegate, priority)) {
        // Not autoreleased yet, so it is deleted directly.
        delete handler;
        return nullptr;
    }
    handler->m_swallows = swallows;
    handler->autorelease();
    return handler;
}

} // namespace engine
