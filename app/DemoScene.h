// The engine demo shown until the game's own start-up replaces it: a colour layer as the
// background, a title label, a sprite that eased move actions swing left and right for ever, a
// fixed reference sprite, and a marker sprite that a touch moves (it follows a finger and stays
// where the finger lifts); the back key puts it back. A label reports the touches, and an edit
// box at the bottom takes typed text through the on-screen keyboard stand-in.
#pragma once
#include "engine/core/CCColor.h"
#include "engine/core/CCLayer.h"

namespace engine {
class CCScene;
class CCTexture2D;
}

namespace app {

// Tags of the demo's nodes (for node dumps and tests).
enum DemoTag {
    kDemoTagBackground = 1,
    kDemoTagSwinger = 2,
    kDemoTagMarker = 3,
    kDemoTagReference = 4,
    kDemoTagTouchLayer = 5,
    kDemoTagTitle = 6,
    kDemoTagTouchLabel = 7,
    kDemoTagNameField = 8,
};

// Claims every touch (one by one) and moves the marker child to it; the back key puts the
// marker back where it started.
class DemoTouchLayer : public engine::CCLayer {
public:
    static DemoTouchLayer* create();
    bool init() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onBackKey() override;
    // The marker sits here at start (design points).
    static constexpr float kMarkerStartX = 200, kMarkerStartY = 200;
    // Below the edit box and the menu's controls: they see touches first.
    static constexpr int32_t kTouchPriority = 1;

private:
    void moveMarker(engine::CCTouch* touch);
    void report(const char* what, engine::CCTouch* touch);
    int m_touches = 0;
};

// A texture of one colour (autoreleased), for sprites without an image file.
engine::CCTexture2D* createSolidTexture(const engine::CCColorRGB8& color, unsigned width, unsigned height);

// Colours of the demo, for pixel probes.
extern const engine::CCColorRGB8 kDemoBackground, kDemoSwinger, kDemoMarker, kDemoReference;
// The demo's labels use a font that is always installed, so pictures do not depend on fontconfig.
extern const char* const kDemoFont;

// The demo scene sized to the director's window, autoreleased.
engine::CCScene* createDemoScene();

} // namespace app
