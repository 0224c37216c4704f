/*
 * Asks the player to confirm leaving the search, with two cards in a shared card frame. Both
 * answers close the popup first and then report to the scene; leaving also ends the search without
 * a solution. The closing flag makes a card tapped during the close do nothing.
 */
#include "game/minigames/rooms/EmergencyExitPopup.h"

#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "game/ui/PopupBackgroundNode.h"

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
    // The frame's size is read below, after this call has returned a menu.
    menu = BuyMoreMovesPopup::buildCardFrame(this, "P_EMERGENCY_H", "P_EMERGENCY_T");
    if (!menu)
        return false;
    const CCSize2D size = frame_->getContentSize();
    CCMenuItemSprite* leave = BuyMoreMovesPopup::createLabelCard(
        "P_EMERGENCY_X", CCColorRGB8{159, 71, 69}, this, static_cast<CCMenuCallback>(&EmergencyExitPopup::onLeave));
    CCMenuItemSprite* stay = BuyMoreMovesPopup::createLabelCard(
        "P_EMERGENCY_C", CCColorRGB8{83, 110, 155}, this, static_cast<CCMenuCallback>(&EmergencyExitPopup::onStay));
    if (!leave || !stay)
        return false;
    menu->addChild(leave);
    menu->addChild(stay);
    BuyMoreMovesPopup::placeCardPair(leave, stay, size.width / 2, 68.0f);
    // Touches are taken one by one at a priority one step behind the menu's, so the cards get them
    // before the popup claims the rest.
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
    if (scene) {
        // The scene hears the answer before the search is ended.
        scene->onExitPopupAnswered(true);
        scene->endSearchWithoutSolution();
    }
}

void EmergencyExitPopup::onStay(CCObject*)
{
    if (closing)
        return;
    close();
    if (scene)
        scene->onExitPopupAnswered(false);
}

// Hands the closing flag and the menu to the shared close routine, which works through the owner.
void EmergencyExitPopup::close()
{
    closeThroughOwner(closing, menu);
}
