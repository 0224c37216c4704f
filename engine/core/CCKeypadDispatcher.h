// Receivers of the back and menu keys, in registration order. On this host the back key is
// Escape / AC_Back, delivered through dispatchBackKey. Main thread only.
#pragma once
#include "engine/core/CCObject.h"

namespace engine {

class CCArray;

// Receivers are CCObjects (the handler retains that side).
class CCKeypadDelegate {
public:
    virtual ~CCKeypadDelegate() = default;
    virtual void onBackKey() {}
    virtual void onMenuKey() {}
};

class CCKeypadHandler : public CCObject {
public:
    ~CCKeypadHandler() override;
    // Autoreleased; null when the receiver is null or not a CCObject.
    static CCKeypadHandler* create(CCKeypadDelegate* delegate);
    virtual bool initWithDelegate(CCKeypadDelegate* delegate);
    CCKeypadDelegate* getDelegate() const { return m_delegate; }

private:
    CCKeypadDelegate* m_delegate = nullptr;
    CCObject* m_delegateObject = nullptr;
};

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // The same receiver registered twice gets two handlers.
    void addDelegate(CCKeypadDelegate* delegate);
    // Removes the receiver's first handler.
    void removeDelegate(CCKeypadDelegate* delegate);
    void addDelegateNow(CCKeypadDelegate* delegate);
    void removeDelegateNow(CCKeypadDelegate* delegate);

    // Every handler registered when the key arrives, in order; a receiver may unregister itself
    // (or others) from its call. Returns whether any receiver was called.
    bool dispatchBackKey();
    bool dispatchMenuKey();

    uint32_t handlerCount() const;

private:
    bool dispatch(bool back);
    CCArray* m_handlers;
};

} // namespace engine
