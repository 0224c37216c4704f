// A registration of one touch receiver with its priority (lower values are served first).
// The handler retains the receiver's CCObject side while it lives.
#pragma once
#include <cstdint>

#include "engine/core/CCObject.h"

namespace engine {

class CCSet;
class CCTouchDelegate;

class CCTouchHandler : public CCObject {
public:
    ~CCTouchHandler() override;
    // Stores both and retains the receiver; false when the receiver is not a CCObject.
    virtual bool initWithDelegate(CCTouchDelegate* delegate, int32_t priority);

    CCTouchDelegate* getDelegate() const { return m_delegate; }
    int32_t getPriority() const { return m_priority; }

protected:
    CCTouchDelegate* m_delegate = nullptr;
    CCObject* m_delegateObject = nullptr;
    int32_t m_priority = 0;
};

class CCStandardTouchHandler : public CCTouchHandler {
public:
    // Autoreleased; null when the receiver is not a CCObject.
    static CCStandardTouchHandler* create(CCTouchDelegate* delegate, int32_t priority);
};

class CCTargetedTouchHandler : public CCTouchHandler {
public:
    CCTargetedTouchHandler();
    ~CCTargetedTouchHandler() override;
    // Autoreleased, with an empty claimed-touches set; null when the receiver is not a CCObject.
    static CCTargetedTouchHandler* create(CCTouchDelegate* delegate, int32_t priority, bool swallows);

    bool swallowsTouches() const { return m_swallows; }
    void setSwallowsTouches(bool swallows) { m_swallows = swallows; }
    // The touches this receiver claimed in its began call and that have not ended yet.
    CCSet* getClaimedTouches() const { return m_claimedTouches; }

private:
    bool m_swallows = false;
    CCSet* m_claimedTouches;
};

} // namespace engine
