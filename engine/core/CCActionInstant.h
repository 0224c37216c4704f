// Instant actions: their whole work in one update(1). Inside a sequence they run once when the
// sequence's progress first reaches their place. Call-back actions keep their callback object
// alive while they exist.
#pragma once
#include "engine/core/CCAction.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class CCActionInstant : public CCFiniteTimeAction {
public:
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    bool isDone() const override;
    // update(1).
    void step(float dt) override;
    void update(float t) override;
    // An autoreleased copy: an instant action is its own reverse.
    CCFiniteTimeAction* reverse() override;
};

// Flips the target's visibility.
class CCToggleVisibility : public CCActionInstant {
public:
    static CCToggleVisibility* create();
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
};

// Removes the target from its parent (with clean-up when asked). Safe from inside a step: the
// action manager keeps the running action and the node alive until the step returns.
class CCRemoveSelf : public CCActionInstant {
public:
    static CCRemoveSelf* create(bool cleanup);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
    bool isCleanup() const { return m_cleanup; }

private:
    bool m_cleanup = true;
};

typedef void (CCObject::*CCCallFuncCallback)();
typedef void (CCObject::*CCCallFuncNCallback)(CCNode*);
typedef void (CCObject::*CCCallFuncNDCallback)(CCNode*, void*);

// Calls a member function of the callback object (not of the action's target).
class CCCallFunc : public CCActionInstant {
public:
    ~CCCallFunc() override;
    static CCCallFunc* create(CCObject* object, CCCallFuncCallback callback);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
    // Retains the new object, releases the previous one; true.
    virtual bool initWithTarget(CCObject* object);
    virtual void execute();

    CCObject* getCallbackObject() const { return m_object; }
    int32_t getScriptHandler() const { return m_scriptHandler; }

protected:
    CCObject* m_object = nullptr;
    // Always 0: no script engine is registered in this program.
    int32_t m_scriptHandler = 0;

private:
    CCCallFuncCallback m_callback = nullptr;
};

// The callback takes the action's target node.
class CCCallFuncN : public CCCallFunc, public TypeInfo {
public:
    static CCCallFuncN* create(CCObject* object, CCCallFuncNCallback callback);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void execute() override;
    // The hash of "N6engine10CCCallFuncE".
    uint64_t classTypeId() override;
    virtual bool initWithTarget(CCObject* object, CCCallFuncNCallback callback);
    using CCCallFunc::initWithTarget;

protected:
    CCCallFuncNCallback m_callbackN = nullptr;
};

// The callback takes the action's target node and the data pointer (not owned).
class CCCallFuncND : public CCCallFuncN {
public:
    static CCCallFuncND* create(CCObject* object, CCCallFuncNDCallback callback, void* data);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void execute() override;
    uint64_t classTypeId() override;
    virtual bool initWithTarget(CCObject* object, CCCallFuncNDCallback callback, void* data);
    using CCCallFuncN::initWithTarget;

private:
    CCCallFuncNDCallback m_callbackND = nullptr;
    void* m_data = nullptr;
};

} // namespace engine

#define cc_callfunc_selector(member) static_cast<::engine::CCCallFuncCallback>(&member)
#define cc_callfuncN_selector(member) static_cast<::engine::CCCallFuncNCallback>(&member)
#define cc_callfuncND_selector(member) static_cast<::engine::CCCallFuncNDCallback>(&member)
