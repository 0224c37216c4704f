/*
 * Shows one furniture piece and turns touches on it into searches. A touch passes a chain of
 * checks on the scene's mode, the room's alarm or bomb and the time left, and then starts a held
 * search in the base class; on completion the piece is unlocked if needed and opened in the room
 * view. The price tag and searched marker are placed on the board node, so positions are converted
 * from the piece's parent. The tag is also known to the furniture object, and both references are
 * set and cleared together.
 */
#include "game/minigames/rooms/FurnitureRepresentationNode.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/rooms/CostPopup.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"

using namespace engine;

namespace {

constexpr int kExamineFurnitureAction = 18;
constexpr int kExamineAllItemsAction = 14;
const CCColorRGB8 kCostRed{176, 43, 65};
const CCColorRGB8 kCostGrey{73, 71, 71};

} // namespace

// Goes through world space; with either node null the point comes back unchanged.
CCPoint2D convertBetween(CCNode* from, CCNode* to, const CCPoint2D& point)
{
    if (!from || !to)
        return point;
    return to->worldToLocal(from->localToWorld(point));
}

CCSprite* roomSprite(const std::string& frameName)
{
    CCSprite* sprite = CCSprite::createFromFrameName(frameName);
    return sprite ? sprite : CCSprite::create();
}

// Tries the named frame, then the error texture, then a blank sprite, and logs the name as soon as
// the frame fails.
bool initSpriteFromFrame(CCSprite* sprite, const std::string& frameName)
{
    if (sprite->initFromFrameName(frameName))
        return true;
    CCLog("rooms: showing error_texture.png for the frame '%s'", frameName.c_str());
    return sprite->initFromFile("error_texture.png") || sprite->init();
}

// The frame offset shifts the middle of the full size: width 100 with offset -8 gives 42. A null
// sprite gives 0.
float opaqueCentreX(CCSprite* sprite)
{
    if (!sprite)
        return 0.0f;
    return sprite->getContentSize().width / 2 + sprite->getFrameOffset().x;
}

FurnitureRepresentationNode* FurnitureRepresentationNode::create(RoomFurniture* furniture, LogicalRoom* room,
                                                                 RoomScene* scene, CCNode* boardNode,
                                                                 CCNode* contentNode)
{
    auto* node = new FurnitureRepresentationNode();
    return finishCreate(node, node->init(furniture, room, scene, boardNode, contentNode));
}

bool FurnitureRepresentationNode::init(RoomFurniture* furniture, LogicalRoom* room, RoomScene* scene,
                                       CCNode* boardNode, CCNode* contentNode)
{
    // Only the furniture is required here; the scene, room and board may be null and are checked
    // where they are used.
    if (!furniture || !initSpriteFromFrame(this, furniture->getImageName()))
        return false;
    furniture_ = furniture;
    room_ = room;
    scene_ = scene;
    boardNode_ = boardNode;
    contentNode_ = contentNode;
    if (furniture->isLocked()) {
        lockIcon_ = roomSprite("searching_screen_ico_bg.png");
        CCSprite* lock = roomSprite("searching_screen_locked_ico.png");
        const CCSize2D badge = lockIcon_->getContentSize();
        lock->setPosition(CCPoint2D(badge.width / 2, badge.height / 2));
        lockIcon_->addChild(lock);
        lockIcon_->setPosition(CCPoint2D(getContentSize().width / 2, getContentSize().height / 2));
        addChild(lockIcon_, 2);
    }
    return true;
}

// A pick cost of -1 means none is set, so the piece's own lock value applies; a pick cost of 0 is
// used as it is.
int FurnitureRepresentationNode::unlockCost() const
{
    const int pickCost = scene_ ? scene_->getSafePickCost() : -1;
    return pickCost == -1 ? furniture_->getLockValue() : pickCost;
}

bool FurnitureRepresentationNode::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!getParent() || emptyShown_ || !touchEnabled_ || !scene_ || !touch || scene_->hasDialogueOpen())
        return false;
    const bool locked = furniture_->isLocked();
    // Locked pieces respond only in safe-pick mode 1, unlocked ones only outside it.
    if (locked != (scene_->getSafePickMode() == 1))
        return false;
    if (!scene_->isFurnitureTouchOn())
        return false;
    if (!getBoundingBox().containsPoint(getParent()->worldToLocal(touch->getLocation())))
        return false;
    // An armed alarm claims the touch and announces it instead of searching; a bomb room below
    // claims it silently.
    if (room_ && room_->alarmArmed) {
        MinigameEventBus::post(new MinigameEventRoomUnderAlarmTouched());
        return true;
    }
    if (room_ && room_->bombRoom)
        return true;
    // In furniture-pick mode the touch chooses the piece for the scene and costs nothing here. A
    // piece found at once is not offered and ends at the check further down.
    if (!locked && scene_->getPickMode() == RoomScene::kPickFurniture &&
        furniture_->getIntuition() != RoomItem::kFoundAtOnce) {
        scene_->onFurniturePicked(furniture_);
        return true;
    }
    // Stays 0 for an unlocked piece already searched, so it can be reopened without paying.
    int cost = 0;
    if (locked)
        cost = unlockCost();
    else if (!furniture_->isSearched())
        cost = TunableValues::furnitureSearchCost();
    if (furniture_->getIntuition() == RoomItem::kFoundAtOnce)
        return true;
    // Exact time is enough: 5 left covers a cost of 5, while 4 left asks for the more-moves popup
    // and leaves the touch unclaimed.
    if (scene_->getTimeLeft() < cost) {
        MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
        return false;
    }
    startHeldSearch(cost, touch);
    return true;
}

void FurnitureRepresentationNode::completeSearch()
{
    // Unlocked before opening, so the room view receives a piece that is no longer locked.
    if (furniture_->isLocked())
        unlock();
    if (scene_ && scene_->getRoomView())
        scene_->getRoomView()->openFurniture(this);
}

void FurnitureRepresentationNode::unlock()
{
    furniture_->setLocked(false);
    if (lockIcon_) {
        lockIcon_->removeFromParent(true);
        lockIcon_ = nullptr;
    }
}

void FurnitureRepresentationNode::showSearchedMarker()
{
    // The marker is looked up by tag on the shared board, so one placed by another piece also
    // blocks a new one.
    if (!boardNode_ || (room_ && room_->bombRoom) || boardNode_->findChildByTag(kMarkerTag))
        return;
    CCSprite* marker = roomSprite("item_popup_04.png");
    marker->setFlipY(true);
    marker->setAnchorPoint(CCPoint2D(0.5f, 1));
    CCPoint2D at = convertBetween(getParent(), boardNode_, getPosition());
    at.x += opaqueCentreX(this);
    at.y += getContentSize().height;
    marker->setPosition(at);
    boardNode_->addChild(marker, 14, kMarkerTag);
}

void FurnitureRepresentationNode::showCostLabel(int seconds)
{
    if (!boardNode_ || (room_ && (room_->alarmArmed || room_->bombRoom)))
        return;
    // Drops the previous tag first, so the board does not keep one this node no longer points to.
    removeCostLabel();
    const bool picking = furniture_->isLocked() && scene_ && scene_->getSafePickMode() == 1;
    costLabel_ = CostPopup::create(0);
    if (!costLabel_)
        return;
    // While a safe is being picked, the unlock cost replaces the seconds passed in.
    costLabel_->setValue(picking ? unlockCost() : seconds);
    costLabel_->setAnchorPoint(CCPoint2D(0.5f, 0.25f));
    costLabel_->setPosition(
        convertBetween(getParent(), boardNode_,
                       CCPoint2D(getPositionX() + getContentSize().width / 2, getPositionY())));
    boardNode_->addChild(costLabel_, 14, kCostTag);
    furniture_->setCostLabel(costLabel_);
    // A locked piece's tag starts hidden; showUnlockCost reveals it once picking is on.
    if (furniture_->isLocked())
        costLabel_->setVisible(false);
}

void FurnitureRepresentationNode::removeCostLabel()
{
    if (costLabel_) {
        costLabel_->removeFromParent(true);
        costLabel_ = nullptr;
    }
    furniture_->setCostLabel(nullptr);
}

// Action ids other than the two constants and 0 leave the mark as it is. The mark also blocks
// touches, since touchBegan refuses a piece that shows it.
void FurnitureRepresentationNode::setEmptyMarkFor(int actionTypeId)
{
    bool show = emptyShown_;
    if (actionTypeId == kExamineFurnitureAction) {
        show = furniture_->isSearched();
    } else if (actionTypeId == kExamineAllItemsAction) {
        // The piece stays usable only if it was searched and still holds a real item not yet
        // found. With one of two items found it has no mark; with both found it gets one.
        bool hidden = false;
        for (const RoomItem* item : furniture_->getItems())
            hidden = hidden || (!item->isFound() && !item->isEmpty());
        show = !(furniture_->isSearched() && hidden);
    } else if (actionTypeId == 0) {
        show = false;
    }
    if (show == emptyShown_)
        return;
    if (show && furniture_->getIntuition() == RoomItem::kFoundAtOnce)
        return;
    emptyShown_ = show;
    if (!show) {
        removeChildByTag(kEmptyTag, true);
        return;
    }
    CCSprite* mark = roomSprite("I_EMPTY.png");
    mark->setPosition(CCPoint2D(getContentSize().width / 2, getContentSize().height / 2));
    addChild(mark, 1, kEmptyTag);
}

void FurnitureRepresentationNode::showUnlockCost(int mode)
{
    const bool picking = mode == 1;
    const bool locked = furniture_->isLocked();
    // Mode 1 shows prices on locked pieces, other modes on unlocked ones; the rest hide theirs.
    if (picking != locked) {
        setCostLabelVisible(false);
        return;
    }
    // An open wall safe shows its price only until it has been searched.
    if (furniture_->isWallSafe() && !locked && !picking) {
        setCostLabelVisible(!furniture_->isSearched());
        return;
    }
    if (locked && picking) {
        // An existing tag is refreshed, because the pick cost may differ from the price it was
        // made with.
        if (costLabel_)
            costLabel_->setValue(unlockCost());
        else
            showCostLabel(unlockCost());
    }
    setCostLabelVisible(true);
}

// Moves right by half the scaled width, once: width 200 at scale 0.5 moves 50. Further calls do
// nothing.
void FurnitureRepresentationNode::slideAside()
{
    if (slid_)
        return;
    slid_ = true;
    CCAction* slide = CCEaseSineInOut::create(
        CCMoveBy::create(0.5f, CCPoint2D(getContentSize().width * getScaleX() / 2, 0)));
    slide->setTag(kSlideTag);
    startAction(slide);
}

void FurnitureRepresentationNode::colourCostLabel(int timeLeft)
{
    // Same comparison as in touchBegan, so red marks a price the remaining time cannot cover; an
    // equal price stays grey.
    if (costLabel_)
        costLabel_->setLabelColour(timeLeft < costLabel_->getValue() ? kCostRed : kCostGrey);
}

void FurnitureRepresentationNode::setCostLabelVisible(bool visible)
{
    if (costLabel_)
        costLabel_->setVisible(visible);
}

// Acts on whichever marker the board holds, even one placed by another piece.
void FurnitureRepresentationNode::setSearchedMarkerVisible(bool visible)
{
    if (CCNode* marker = boardNode_ ? boardNode_->findChildByTag(kMarkerTag) : nullptr)
        marker->setVisible(visible);
}
