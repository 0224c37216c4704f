#include "game/shop/RewardedAdConfirmationPopup.h"

#include <climits>

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/NoteButton.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {
constexpr int kTapSound = 63;
constexpr int kTouchPriority = INT_MIN + 1;
const CCColorRGB8 kTextColour{95, 86, 71};
// The reverse of the purchase confirmation's pair.
const CCColorRGB8 kYesColour{155, 110, 83};
const CCColorRGB8 kNoColour{69, 71, 159};
} // namespace

RewardedAdConfirmationPopup* RewardedAdConfirmationPopup::create(OfficeScene* owner)
{
    auto* popup = new RewardedAdConfirmationPopup(owner);
    return finishCreate(popup, popup->CCLayer::init() && popup->build());
}

bool RewardedAdConfirmationPopup::build()
{
    setTouchPriority(kTouchPriority);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("REWARDED_AD_CONFIRMATION_H", CCPoint2D(win.width / 2, win.height / 2), 448, 300);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();
    CCSprite* top = frame_->getPiece(2);
    const float topEdge = top ? top->getPositionY() + top->getContentSize().height / 2 : size.height;
    if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
            "REWARDED_AD_CONFIRMATION_T", getTypewriterFontName(), CCSize2D(0.85f * size.width, 0),
            CCLabelTTF::kAlignCenter, 20)) {
        text->setColor(kTextColour);
        text->setAnchorPoint(CCPoint2D(0.5f, 1));
        text->setPosition(CCPoint2D(size.width / 2, topEdge - 72));
        frame_->addChild(text, 1);
    }
    menu_ = CCMenu::create();
    if (!menu_)
        return false;
    menu_->setPosition(CCPoint2D(0, 0));
    menu_->setTouchPriority(kTouchPriority - 1);
    frame_->addChild(menu_, 2);
    NoteButton* yes = NoteButton::create(this, static_cast<CCMenuCallback>(&RewardedAdConfirmationPopup::onYes),
                                         "kartka_settings_001.png", "MM_YES", "", {});
    NoteButton* no = NoteButton::create(this, static_cast<CCMenuCallback>(&RewardedAdConfirmationPopup::onNo),
                                        "kartka_settings_001.png", "MM_NO", "", {});
    CCSprite* bottom = frame_->getPiece(8);
    const float bottomEdge = bottom ? bottom->getPositionY() - bottom->getContentSize().height / 2 : 0;
    if (yes) {
        yes->setCaptionColor(kYesColour);
        yes->setCaptionFontSize(static_cast<float>(yes->getCaptionFontSize() + 2));
        const CCSize2D note = yes->getContentSize();
        yes->setPosition(CCPoint2D(0.85f * note.width, bottomEdge + 126 - note.height / 2));
        menu_->addChild(yes);
        if (no) {
            no->setCaptionColor(kNoColour);
            no->setCaptionFontSize(static_cast<float>(no->getCaptionFontSize() + 2));
            no->setPosition(CCPoint2D(yes->getPositionX(), yes->getPositionY() - note.height));
            menu_->addChild(no);
        }
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

void RewardedAdConfirmationPopup::setTouchEnabled(bool on)
{
    StandardOfficePopup::setTouchEnabled(on);
    if (menu_)
        menu_->setEnabled(on);
}

void RewardedAdConfirmationPopup::onClosed(CCNode*)
{
    setTouchEnabled(false);
    if (owner_)
        owner_->onPopupClosed(this);
}

void RewardedAdConfirmationPopup::accept()
{
    if (answered_)
        return;
    answered_ = true;
    AudioManager::getInstance()->playEffect(kTapSound);
    // The owner may free this popup: nothing of it is read after telling it.
    if (owner_)
        owner_->onPopupClosed(this);
    if (IOSWrapper::isRewardedVideoAvailable())
        IOSWrapper::showRewardedVideo();
}

void RewardedAdConfirmationPopup::decline()
{
    if (answered_)
        return;
    answered_ = true;
    AudioManager::getInstance()->playEffect(kTapSound);
    if (owner_)
        owner_->onPopupClosed(this);
}
