/*
 * Keeps a list of key receivers and calls them in turn for a back or menu key. Each receiver is
 * wrapped in a handler that retains it, so it stays alive while registered; removal finds the
 * handler by receiver pointer. dispatch walks a snapshot and checks the live list before each
 * call, which lets receivers change the registrations meanwhile.
 */
#include "engine/core/CCKeypadDispatcher.h"

#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"

namespace engine {

CCKeypadHandler::~CCKeypadHandler() { CC_SAFE_RELEASE(m_delegateObject); }

bool CCKeypadHandler::initWithDelegate(CCKeypadDelegate* delegate)
{
    // CCKeypadDelegate has no reference count, so the cast finds the CCObject side to retain.
    CCObject* object = dynamic_cast<CCObject*>(delegate);
    ENGINE_CHECK_RET(object, false, "keypad receiver is null or not a CCObject; derive it from CCObject");
    // Retain comes before release, so initialising again with the same receiver can't destroy it
    // in between.
    object->retain();
    CC_SAFE_RELEASE(m_delegateObject);
    m_delegateObject = object;
    m_delegate = delegate;
    return true;
}

CCKeypadHandler* CCKeypadHandler::create(CCKeypadDelegate* delegate)
{
    CCKeypadHandler* handler = new CCKeypadHandler();
    return finishCreate(handler, handler->initWithDelegate(delegate));
}

CCKeypadDispatcher::CCKeypadDispatcher() : m_handlers(new CCArray(1)) {}

CCKeypadDispatcher::~CCKeypadDispatcher() { m_handlers->release(); }

void CCKeypadDispatcher::addDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return;
    addDelegateNow(delegate);
}

void CCKeypadDispatcher::removeDelegate(CCKeypadDelegate* delegate)
{
    if (!delegate) return;
    removeDelegateNow(delegate);
}

void CCKeypadDispatcher::addDelegateNow(CCKeypadDelegate* delegate)
{
    if (CCKeypadHandler* handler = CCKeypadHandler::create(delegate)) m_handlers->addObject(handler);
}

void CCKeypadDispatcher::removeDelegateNow(CCKeypadDelegate* delegate)
{
    for (uint32_t i = 0; i < m_handlers->count(); ++i) {
        if (static_cast<CCKeypadHandler*>(m_handlers->objectAtIndex(i))->getDelegate() == delegate) {
            m_handlers->removeObjectAtIndex(i);
            // Leaving at once keeps further registrations of the same receiver and avoids going on
            // with shifted indices.
            return;
        }
    }
}

uint32_t CCKeypadDispatcher::handlerCount() const { return m_handlers->count(); }

bool CCKeypadDispatcher::dispatch(bool back)
{
    // A retained snapshot: receivers leave the stage (and unregister) in response to the key.
    std::vector<CCKeypadHandler*> snapshot;
    for (CCObject* object : *m_handlers) {
        object->retain();
        snapshot.push_back(static_cast<CCKeypadHandler*>(object));
    }
    bool called = false;
    for (CCKeypadHandler* handler : snapshot) {
        // A handler removed by an earlier receiver is skipped; one added during the dispatch isn't
        // in the snapshot and waits for the next key.
        if (m_handlers->containsObject(handler)) {
            called = true;
            if (back)
                handler->getDelegate()->onBackKey();
            else
                handler->getDelegate()->onMenuKey();
        }
    }
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) (*it)->release();
    return called;
}

bool CCKeypadDispatcher::dispatchBackKey() { return dispatch(true); }
bool CCKeypadDispatcher::dispatchMenuKey() { return dispatch(false); }

} // namespace engine
