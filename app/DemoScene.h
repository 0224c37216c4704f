// The engine demo shown until the game's own start-up replaces it: a background, a block that
// an eased move action swings left and right for ever, a fixed reference block, and a marker that
// a touch moves (it follows a finger and stays where the finger lifts). Drawn with coloured quads.
#pragma once
#include "engine/core/CCNodeRGBA.h"
#include "engine/core/CCTouchDelegate.h"

namespace engine {
class CCScene;
}

namespace app {

// Tags of the demo's nodes (for node dumps and tests).
enum DemoTag {
    kDemoTagBackground = 1,
    kDemoTagSwinger = 2,
    kDemoTagMarker = 3,
    kDemoTagReference = 4,
    kDemoTagTouchLayer = 5,
};

// A solid rectangle of the node's content size in its displayed colour and opacity.
class DemoColorQuad : public engine::CCNodeRGBA {
public:
    static DemoColorQuad* create(const engine::CCColorRGB8& color, float width, float height);
    void draw() override;
};

// Claims every touch and moves the marker child to it.
class DemoTouchLayer : public engine::CCNode, public engine::CCTouchDelegate {
public:
    static DemoTouchLayer* create();
    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    // The marker sits here at start (design points).
    static constexpr float kMarkerStartX = 200, kMarkerStartY = 200;

private:
    void moveMarker(engine::CCTouch* touch);
};

// Colours of the demo, for pixel probes.
extern const engine::CCColorRGB8 kDemoBackground, kDemoSwinger, kDemoMarker, kDemoReference;

// The demo scene sized to the director's window, autoreleased.
engine::CCScene* createDemoScene();

} // namespace app
