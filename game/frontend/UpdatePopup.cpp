/*
 * Shows the update message over the office: a titled frame with six texts, a picture and a close
 * button. The button leads to close, which adds one sweet to the current profile and hands the
 * popup back to its owner for removal.
 */
#include "game/frontend/UpdatePopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"

using namespace engine;

UpdatePopup::UpdatePopup(OfficeScene* owner) : StandardOfficePopup(owner) {}

UpdatePopup* UpdatePopup::create(OfficeScene* owner)
{
    auto* popup = new UpdatePopup(owner);
    return engine::finishCreate(popup, popup->initPopup());
}

bool UpdatePopup::initPopup()
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("UPDATE_POPUP_H", CCPoint2D(win.width / 2, win.height / 2), kWidth, kHeight);
    setContentSize(CCSize2D(kWidth, kHeight));
    // Nothing under the popup reacts: the popup claims touches before the menus of the screens.
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    if (!frame_)
        return true;
    menu = addFrameMenu(kMenuTouchPriority);

    const CCSize2D size = frame_->getContentSize();
    const CCColorRGB8 textColour{95, 86, 71};
    struct Text {
        const char* key;
        bool bold;
        float fontSize;
    };
    const Text texts[] = {{"UPDATE_POPUP_T1", true, 25},  {"UPDATE_POPUP_T2", false, 21}, {"UPDATE_POPUP_T3", false, 21},
                          {"UPDATE_POPUP_T4", false, 21}, {"UPDATE_POPUP_T5", false, 21}, {"UPDATE_POPUP_T6", true, 25}};
    // The first text hangs at 85% of the frame and the last at 25%; those between follow one
    // another with a gap of 30 after the first and 10 after the rest. In a frame 400 high the
    // first starts at 340; if it is 30 high the second starts at 280, and the last stays at 100
    // however long the others are.
    float nextTop = 0.85f * size.height;
    for (int i = 0; i < 6; ++i) {
        const Text& text = texts[i];
        DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createWithDimensions(
            text.key, text.bold ? getBoldFontName() : getRegularFontName(), CCSize2D(kTextWidth, 0),
            CCLabelTTF::kAlignLeft, text.fontSize);
        // A label that cannot be made takes no room: the next one moves up to its place.
        if (!label)
            continue;
        label->setColor(textColour);
        label->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        const float top = i == 0 ? 0.85f * size.height : i == 5 ? 0.25f * size.height : nextTop;
        label->setPosition(CCPoint2D(size.width / 2, top));
        frame_->addChild(label, 2);
        nextTop = top - label->getContentSize().height - (i == 0 ? 30.0f : 10.0f);
    }

    CCSprite* closeNormal = CCSprite::createFromFrameName("x_button_01.png");
    CCSprite* closePressed = CCSprite::createFromFrameName("x_button_02.png");
    if (menu && closeNormal && closePressed) {
        closeItem = CCMenuItemSprite::create(closeNormal, closePressed, this,
                                             static_cast<CCMenuCallback>(&UpdatePopup::onCloseItem));
        if (closeItem) {
            // Lets the button overhang the upper right corner, its position 5 inside the right
            // edge and 12 above the top.
            closeItem->setPosition(CCPoint2D(size.width - 5.0f, size.height + 12.0f));
            menu->addChild(closeItem);
        }
    }
    if (CCSprite* candy = CCSprite::createFromFrameName("candy_ico.png")) {
        candy->setPosition(CCPoint2D(350.0f, 69.6f));
        frame_->addChild(candy, 2);
    }
    return true;
}

bool UpdatePopup::touchBegan(CCTouch*, CCEvent*)
{
    // Claims the touch and does nothing more, so a tap beside the button does not close the popup.
    return true;
}

void UpdatePopup::onCloseItem(CCObject*)
{
    close();
}

void UpdatePopup::close()
{
    // The flag makes a second call do nothing, so the sweet is given once. Without an owner nobody
    // could remove the popup, so nothing happens at all.
    if (!owner_ || closed)
        return;
    closed = true;
    // Touches and the menu go off before the owner is told, since the popup may live on until the
    // end of the frame.
    setTouchEnabled(false);
    if (menu)
        menu->setEnabled(false);
    // Without a current profile the sweet is dropped and the popup closes all the same.
    if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
        profile->addSweets(1, false);
    // The owner removes the popup, maybe from inside its own touch: keep it until the frame is over.
    retain();
    autorelease();
    owner_->onPopupClosed(this);
}
