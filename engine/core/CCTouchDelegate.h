// The two touch interfaces: CCTouchDelegate is what receivers implement (targeted one-by-one
// calls and standard set calls); EGLTouchDelegate is how the GL view feeds the dispatcher.
#pragma once

namespace engine {

class CCSet;
class CCTouch;
// Passed through untouched; the GL view passes none.
class CCEvent;

// Every receiver is also a CCObject (the dispatcher retains that side).
class CCTouchDelegate {
public:
    virtual ~CCTouchDelegate() = default;
    // Targeted: answer true to claim the touch; only claimed touches come back.
    virtual bool touchBegan(CCTouch* touch, CCEvent* event);
    virtual void touchMoved(CCTouch* touch, CCEvent* event);
    virtual void touchEnded(CCTouch* touch, CCEvent* event);
    virtual void touchCancelled(CCTouch* touch, CCEvent* event);
    // Standard: whole sets, after every targeted receiver, without swallowed touches.
    virtual void touchesBegan(CCSet* touches, CCEvent* event);
    virtual void touchesMoved(CCSet* touches, CCEvent* event);
    virtual void touchesEnded(CCSet* touches, CCEvent* event);
    virtual void touchesCancelled(CCSet* touches, CCEvent* event);
};

class EGLTouchDelegate {
public:
    virtual void touchesBegan(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesMoved(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesEnded(CCSet* touches, CCEvent* event) = 0;
    virtual void touchesCancelled(CCSet* touches, CCEvent* event) = 0;
    virtual ~EGLTouchDelegate() = default;
};

} // namespace engine
