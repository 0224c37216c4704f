#include "game/minigames/rooms/EmergencyExitPopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/rules/ActionManager.h"
#include "game/rules/FlowActions.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"

using namespace engine;

EmergencyExitPopup::EmergencyExitPopup(RoomScene* scene) : StandardOfficePopup(scene), scene(scene) {}

EmergencyExitPopup* EmergencyExitPopup::create(RoomScene* scene)
{
    auto* popup = new EmergencyExitPopup(scene);
    return finishCreate(popup, popup->init());
}

bool EmergencyExitPopup::init()
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("P_EMERGENCY_H", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 460.0f,
               300.0f);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();
    menu = CCMenu::create();
    if (!menu)
        return false;
    menu->setPosition(CCPoint2D(0, 0));
    menu->setTouchPriority(kMenuTouchPriority);
    frame_->addChild(menu, 1);
    if (DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
            "P_EMERGENCY_T", getRegularFontName(), CCSize2D(size.width * 0.7f, 0), 1, 20.0f)) {
        text->setColor(CCColorRGB8{95, 86, 71});
        text->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        text->setPosition(CCPoint2D(size.width / 2, size.height - 80.0f));
        frame_->addChild(text, 1);
    }
    CCMenuItemSprite* leave = BuyMoreMovesPopup::createLabelCard(
        "P_EMERGENCY_X", CCColorRGB8{159, 71, 69}, this, static_cast<CCMenuCallback>(&EmergencyExitPopup::onLeave));
    CCMenuItemSprite* stay = BuyMoreMovesPopup::createLabelCard(
        "P_EMERGENCY_C", CCColorRGB8{83, 110, 155}, this, static_cast<CCMenuCallback>(&EmergencyExitPopup::onStay));
    if (!leave || !stay)
        return false;
    menu->addChild(leave);
    menu->addChild(stay);
    BuyMoreMovesPopup::placeCardPair(leave, stay, size.width / 2, 68.0f);
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void EmergencyExitPopup::onLeave(CCObject*)
{
    if (closing)
        return;
    AudioManager::getInstance()->playEffect(kLeaveSound);
    close();
    if (scene)
        scene->onExitPopupAnswered(true);
    ActionManager::getInstance()->enqueue(new EndMinigameAction());
}

void EmergencyExitPopup::onStay(CCObject*)
{
    if (closing)
        return;
    close();
    if (scene)
        scene->onExitPopupAnswered(false);
}

void EmergencyExitPopup::close()
{
    if (closing)
        return;
    closing = true;
    if (menu)
        menu->setEnabled(false);
    if (owner_)
        owner_->onPopupClosed(this);
}
