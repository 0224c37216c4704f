/*
 * Lays out a small framed notice: a wrapped body text above a tap-to-continue label. create passes
 * init's result to finishCreate, and a touch then goes straight from touchBegan to close, which
 * reports to the owner.
 */
#include "game/shop/AdsInfoPopup.h"

#include "engine/render/CCSprite.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"

using namespace engine;

namespace {
const CCColorRGB8 kBodyColour{95, 86, 71};
} // namespace

AdsInfoPopup* AdsInfoPopup::create(OfficeScene* owner)
{
    auto* popup = new AdsInfoPopup(owner);
    return finishCreate(popup, popup->init());
}

bool AdsInfoPopup::init()
{
    if (!initWithCentredFrame("NO_ADS_H", 500, 300))
        return false;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const CCSize2D size = frame_->getContentSize();
    const CCSize2D inner = frame_->getInnerSize();
    const CCPoint2D innerCentre = frame_->getInnerCentre();
    // Height 0 leaves the label as tall as its wrapped text; the width keeps 10 points free on
    // each side.
    DetLocalizedLabelTTF* body = DetLocalizedLabelTTF::createWithDimensions(
        "NO_ADS_BODY", getTypewriterFontName(), CCSize2D(inner.width - 20, 0), CCLabelTTF::kAlignCenter, 24);
    if (body) {
        body->setColor(kBodyColour);
        frame_->addChild(body, 1);
    }
    CCNode* tap = createTapToContinueLabel();
    const float innerBottom = innerCentre.y - inner.height / 2;
    const float innerTop = innerCentre.y + inner.height / 2;
    float tapY = innerBottom + 45;
    float tapHalf = 0.0f;
    if (tap) {
        tap->setPosition(CCPoint2D(size.width / 2, tapY));
        tapHalf = tap->getContentSize().height / 2;
        frame_->addChild(tap, 1);
    }
    // Halfway between the tap label's centre and the inner top, raised by half the label's height.
    // With tapY 45, tapHalf 15 and innerTop 200, this gives 45 + 15 + 77.5 = 137.5.
    if (body)
        body->setPosition(CCPoint2D(size.width / 2, tapY + tapHalf + (innerTop - tapY) / 2));
    return true;
}

bool AdsInfoPopup::touchBegan(CCTouch*, CCEvent*)
{
    close();
    return true;
}

void AdsInfoPopup::close()
{
    if (closed_)
        return;
    // Set before the owner is told, so a repeated close returns early.
    closed_ = true;
    setTouchEnabled(false);
    if (owner_)
        owner_->onPopupClosed(this);
}
