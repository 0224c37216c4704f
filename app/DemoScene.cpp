/*
 * Builds a small scene from solid-colour textures, so it needs no image files, and lets touches
 * move one sprite. createDemoScene lays the nodes out from the director's window size and hangs
 * the marker and the touch label under the touch layer. That layer keeps no pointers to them: its
 * handlers find them by tag among its children each time, and skip one that is missing.
 */
#include "app/DemoScene.h"

#include <cstdio>
#include <vector>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/core/CCTouch.h"
#include "engine/extensions/CCEditBox.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"

namespace app {

using namespace engine;

const CCColorRGB8 kDemoBackground{24, 40, 72};
const CCColorRGB8 kDemoSwinger{240, 150, 30};
const CCColorRGB8 kDemoMarker{60, 200, 90};
const CCColorRGB8 kDemoReference{200, 40, 40};
const char* const kDemoFont = "DejaVu Sans";

// Fills an RGBA buffer, four bytes a pixel, with alpha at 255 and hands it to a new texture; 60 by
// 60 makes 14400 bytes. A caller that keeps the texture past the autorelease pool must retain it
// or give it to something that does.
CCTexture2D* createSolidTexture(const CCColorRGB8& color, unsigned width, unsigned height) {
    // The cast comes first so that the product is computed as size_t, not in unsigned arithmetic
    // that could wrap.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = 255;
    }
    CCTexture2D* texture = new CCTexture2D();
    texture->initFromData(pixels.data(), kCCPixelFormatRGBA8888, width, height,
                          CCSize2D(static_cast<float>(width), static_cast<float>(height)));
    texture->autorelease();
    return texture;
}

DemoTouchLayer* DemoTouchLayer::create() {
    DemoTouchLayer* l = new DemoTouchLayer();
    if (!l->init()) {
        // Deleted directly, since the layer has not been handed to the autorelease pool yet.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool DemoTouchLayer::init() {
    if (!CCLayer::init()) return false;
    // One-by-one mode brings each finger to the handlers as a single touch; the keypad switch
    // further down is what lets onBackKey be called.
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// The marker is a child of this layer, so the touch's world position is converted to the layer's
// own space.
void DemoTouchLayer::moveMarker(CCTouch* touch) {
    if (CCNode* marker = findChildByTag(kDemoTagMarker)) marker->setPosition(worldToLocal(touch->getLocation()));
}

void DemoTouchLayer::report(const char* what, CCTouch* touch) {
    auto* label = dynamic_cast<CCLabelTTF*>(findChildByTag(kDemoTagTouchLabel));
    if (!label) return;
    const CCPoint2D p = touch->getLocation();
    char text[96];
    std::snprintf(text, sizeof text, "touches %d, %s at %.0f, %.0f", m_touches, what, p.x, p.y);
    label->setString(text);
}

// Returning true claims the touch; without it the later moved, ended and cancelled calls for this
// finger would not come.
bool DemoTouchLayer::touchBegan(CCTouch* touch, CCEvent*) {
    // Counts touches begun, not fingers now down, so lifting a finger does not lower it.
    ++m_touches;
    moveMarker(touch);
    report("down", touch);
    return true;
}

// Makes no report, so the label keeps showing the last down, up or cancel.
void DemoTouchLayer::touchMoved(CCTouch* touch, CCEvent*) { moveMarker(touch); }

void DemoTouchLayer::touchEnded(CCTouch* touch, CCEvent*) {
    moveMarker(touch);
    report("up", touch);
}

void DemoTouchLayer::touchCancelled(CCTouch* touch, CCEvent*) { report("cancelled", touch); }

void DemoTouchLayer::onBackKey() {
    if (CCNode* marker = findChildByTag(kDemoTagMarker)) marker->setPosition(CCPoint2D(kMarkerStartX, kMarkerStartY));
}

CCScene* createDemoScene() {
    CCScene* scene = CCScene::create();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    scene->setContentSize(win);

    CCLayerColor* background = CCLayerColor::create(CCColorRGBA8{kDemoBackground.r, kDemoBackground.g, kDemoBackground.b, 255},
                                                     win.width, win.height);
    background->setTag(kDemoTagBackground);
    scene->addChild(background, -1);

    // The reference sprite stays at the lower right; the swinger moves across the upper half.
    CCSprite* reference = CCSprite::createFromTexture(createSolidTexture(kDemoReference, 60, 60));
    reference->setTag(kDemoTagReference);
    reference->setPosition(CCPoint2D(win.width - 120, 100));
    scene->addChild(reference);

    CCSprite* swinger = CCSprite::createFromTexture(createSolidTexture(kDemoSwinger, 100, 100));
    swinger->setTag(kDemoTagSwinger);
    // At a width of 1024 the swing is 307.2, so the sprite starts at x 358.4 and turns at 665.6,
    // centred on 512.
    const float swing = win.width * 0.3f;
    swinger->setPosition(CCPoint2D(win.width / 2 - swing / 2, win.height * 0.75f));
    scene->addChild(swinger);
    CCActionInterval* there = CCEaseSineInOut::create(CCMoveBy::create(2.0f, CCPoint2D(swing, 0)));
    CCActionInterval* back = CCEaseSineInOut::create(CCMoveBy::create(2.0f, CCPoint2D(-swing, 0)));
    // The two moves are relative and cancel out, so each four-second round ends where it began and
    // repeating does not drift.
    swinger->startAction(CCRepeatForever::create(CCSequence::createFromPair(there, back)));

    DemoTouchLayer* touchLayer = DemoTouchLayer::create();
    touchLayer->setTag(kDemoTagTouchLayer);
    scene->addChild(touchLayer, 1);
    CCSprite* marker = CCSprite::createFromTexture(createSolidTexture(kDemoMarker, 80, 80));
    marker->setTag(kDemoTagMarker);
    marker->setPosition(CCPoint2D(DemoTouchLayer::kMarkerStartX, DemoTouchLayer::kMarkerStartY));
    // Must be a child of the touch layer, where moveMarker looks for its tag.
    touchLayer->addChild(marker);

    // Labels at the top left.
    CCLabelTTF* title = CCLabelTTF::create("Detective engine demo: touch to move the green block", kDemoFont, 20);
    title->setTag(kDemoTagTitle);
    title->setAnchorPoint(CCPoint2D(0, 1));
    title->setPosition(CCPoint2D(12, win.height - 8));
    touchLayer->addChild(title);
    CCLabelTTF* touches = CCLabelTTF::create("touches 0", kDemoFont, 16);
    touches->setTag(kDemoTagTouchLabel);
    touches->setAnchorPoint(CCPoint2D(0, 1));
    touches->setPosition(CCPoint2D(12, win.height - 36));
    touchLayer->addChild(touches);

    // A text field at the bottom middle: a tap opens the keyboard stand-in, typing fills it.
    CCTexture2D* fieldTexture = createSolidTexture(CCColorRGB8{235, 235, 235}, 16, 16);
    // The inset rectangle leaves a 4-point border on the 16-point texture: the corners keep their
    // size while the 8 by 8 middle stretches to fill the field.
    auto* fieldBackground = extension::CCScale9Sprite::createFromFrame(
        CCSpriteFrame::create(fieldTexture, CCRect2D(0, 0, 16, 16), false, CCPoint2D(0, 0), CCSize2D(16, 16)),
        CCRect2D(4, 4, 8, 8));
    if (extension::CCEditBox* field = extension::CCEditBox::create(CCSize2D(320, 44), fieldBackground)) {
        field->setTag(kDemoTagNameField);
        field->setPosition(CCPoint2D(win.width / 2, 60));
        field->setFont(kDemoFont, 20);
        field->setFontColor(CCColorRGB8{20, 20, 20});
        field->setPlaceholder("type here");
        scene->addChild(field, 2);
    }
    return scene;
}

} // namespace app
