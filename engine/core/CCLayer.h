// Layers: nodes that receive input. CCLayer takes touches (targeted or standard), accelerometer
// samples and the back and menu keys, registering with those sources only while on stage (between
// onEnter and onExit); the enabled flags persist across exits. CCLayerRGBA adds colour and opacity
// that can cascade to children; CCLayerColor draws a solid, possibly translucent rectangle.
// Main thread only.
#pragma once
#include <cstdint>

#include "engine/core/CCAccelerometerBridge.h"
#include "engine/core/CCBlendPair.h"
#include "engine/core/CCColor.h"
#include "engine/core/CCKeypadDispatcher.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"
#include "engine/core/CCTouchDelegate.h"

namespace engine {

class CCTouchScriptHandlerEntry;
class CCScriptHandlerEntry;

enum CCTouchMode : int32_t {
    kCCTouchesAllAtOnce = 0, // standard delegate
    kCCTouchesOneByOne = 1,  // targeted delegate
};

class CCLayer : public CCNode, public CCTouchDelegate, public CCAccelerometerDelegate, public CCKeypadDelegate {
public:
    CCLayer();
    ~CCLayer() override;
    // Null when init fails.
    static CCLayer* create();
    // Window-sized; touch and accelerometer off (keypad left as it is). False without a director.
    bool init() override;

    // Base handlers: touchBegan claims every touch, the others do nothing.
    bool touchBegan(CCTouch* touch, CCEvent* event) override;
    void touchMoved(CCTouch* touch, CCEvent* event) override;
    void touchEnded(CCTouch* touch, CCEvent* event) override;
    void touchCancelled(CCTouch* touch, CCEvent* event) override;
    void touchesBegan(CCSet* touches, CCEvent* event) override;
    void touchesMoved(CCSet* touches, CCEvent* event) override;
    void touchesEnded(CCSet* touches, CCEvent* event) override;
    void touchesCancelled(CCSet* touches, CCEvent* event) override;
    void didAccelerate(CCAcceleration* acceleration) override;

    // All-at-once: a standard delegate at priority 0 (the touch priority is not used);
    // one-by-one: a targeted delegate at the touch priority, swallowing.
    virtual void registerForTouches();
    virtual void setScriptTouchHandler(int32_t handler, bool multiTouch, int32_t priority, bool swallows);
    virtual void clearScriptTouchHandler();
    virtual bool isTouchEnabled() const;
    virtual void setTouchEnabled(bool enabled);
    // Mode and priority changes of an enabled layer re-register it at once.
    virtual void setTouchMode(CCTouchMode mode);
    virtual CCTouchMode getTouchMode() const;
    virtual void setTouchPriority(int32_t priority);
    virtual int32_t getTouchPriority() const;
    virtual bool isAccelerometerEnabled() const;
    virtual void setAccelerometerEnabled(bool enabled);
    // Only while enabled and on stage.
    virtual void setAccelerometerInterval(double seconds);
    virtual bool isKeypadEnabled() const;
    virtual void setKeypadEnabled(bool enabled);
    void onBackKey() override;
    void onMenuKey() override;

    void onEnter() override;
    void onEnterTransitionDone() override;
    void onExit() override;

    CCTouchScriptHandlerEntry* getScriptTouchHandlerEntry() const { return m_scriptTouchHandler; }

protected:
    bool m_touchEnabled = false;
    bool m_accelerometerEnabled = false;
    bool m_keypadEnabled = false;
    CCTouchScriptHandlerEntry* m_scriptTouchHandler = nullptr;
    CCScriptHandlerEntry* m_scriptKeypadHandler = nullptr;
    CCScriptHandlerEntry* m_scriptAccelerometerHandler = nullptr;
    int32_t m_touchPriority = 0;
    CCTouchMode m_touchMode = kCCTouchesAllAtOnce;
};

// Colour and opacity with the node rules: displayed = real x parent's displayed / 255, truncated.
class CCLayerRGBA : public CCLayer, public CCRGBAProtocol {
public:
    CCLayerRGBA() = default;
    static CCLayerRGBA* create();
    // Opacity 255 and white; both cascades off.
    bool init() override;

    uint8_t getOpacity() const override;
    uint8_t getDisplayedOpacity() const override;
    void setOpacity(uint8_t opacity) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    bool isCascadeOpacityEnabled() const override;
    void setCascadeOpacityEnabled(bool enabled) override;
    CCColorRGB8 getColor() const override;
    CCColorRGB8 getDisplayedColor() const override;
    void setColor(const CCColorRGB8& color) override;
    void updateDisplayedColor(const CCColorRGB8& parentColor) override;
    bool isCascadeColorEnabled() const override;
    void setCascadeColorEnabled(bool enabled) override;
    // Ignored; always false.
    void setOpacityModifiesRGB(bool modifies) override;
    bool opacityModifiesRGB() const override;

protected:
    uint8_t m_displayedOpacity = 255;
    uint8_t m_realOpacity = 255;
    CCColorRGB8 m_displayedColor = kColorWhite;
    CCColorRGB8 m_realColor = kColorWhite;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;
};

// A solid rectangle of the layer's size in its displayed colour and opacity.
class CCLayerColor : public CCLayerRGBA {
public:
    CCLayerColor() = default;
    // Null on failure.
    static CCLayerColor* create();
    static CCLayerColor* create(const CCColorRGBA8& color, float width, float height);
    // The director's window size.
    static CCLayerColor* create(const CCColorRGBA8& color);

    // Transparent black, window-sized.
    bool init() override;
    // Blend source-alpha / one-minus-source-alpha, program "ShaderPositionColor". False when the
    // layer's base init fails.
    virtual bool initWithColor(const CCColorRGBA8& color, float width, float height);
    virtual bool initWithColor(const CCColorRGBA8& color);
    virtual CCBlendPair getBlendFunc() const;
    virtual void setBlendFunc(const CCBlendPair& blend);
    // The four vertex colours from the displayed colour and opacity. A change that reaches the
    // layer only through its parent's cascade does not refresh them.
    virtual void refreshColors();

    void setContentSize(const CCSize2D& size) override;
    void draw() override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const CCColorRGB8& color) override;

    struct Vertex2F {
        float x = 0.0f, y = 0.0f;
    };
    const Vertex2F* squareVertices() const { return m_squareVertices; }
    const CCColorRGBAF* squareColors() const { return m_squareColors; }

protected:
    Vertex2F m_squareVertices[4];
    CCColorRGBAF m_squareColors[4];
    CCBlendPair m_blend{1, 0x303};
};

} // namespace engine
