/*
 * Draws one item of the panel and turns a touch on it into a pick, a refusal or a held search.
 * touchBegan makes that choice; a completed search comes back through completeSearch to collect,
 * which marks the item found and queues its action. Found and queued flags live in the RoomItem,
 * not here, so a cell rebuilt for the same item carries on from them. Touches and room lookups
 * need the cell to be a direct child of a RoomItemsRepresentationNode.
 */
#include "game/minigames/rooms/RoomItemCell.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/rooms/CostPopup.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomItemsRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"

using namespace engine;

namespace {

constexpr int kItemSound = 110;
constexpr int kParticleAction = 125;
constexpr int kChangeItemAction = 67;

// Uniform in [0, 1) from the engine's one generator.
float random01()
{
    return (ccRandomMinus1To1() + 1.0f) / 2.0f;
}
const CCColorRGB8 kCostRed{176, 43, 65};
const CCColorRGB8 kCostGrey{73, 71, 71};

} // namespace

RoomItemCell* RoomItemCell::create(RoomItem* item, RoomScene* scene, const std::string& backgroundFrame, int index,
                                   bool tail)
{
    auto* cell = new RoomItemCell();
    // A null item is accepted: the cell then has no picture and no price, and touchBegan refuses
    // it.
    return finishCreate(cell,
                        cell->init(item, item ? item->getImageName() : "", scene, backgroundFrame, index, tail));
}

RoomItemCell* RoomItemCell::createEmpty(const std::string& pictureFrame, RoomScene* scene,
                                        const std::string& backgroundFrame, int index, bool tail)
{
    auto* cell = new RoomItemCell();
    return finishCreate(cell, cell->init(nullptr, pictureFrame, scene, backgroundFrame, index, tail));
}

bool RoomItemCell::init(RoomItem* item, const std::string& pictureFrame, RoomScene* scene,
                        const std::string& backgroundFrame, int index, bool tail)
{
    // The background comes first because buildContent centres the picture and tail by the content
    // size it gives. The fields follow, since buildContent reads them too.
    if (!initSpriteFromFrame(this, backgroundFrame))
        return false;
    item_ = item;
    scene_ = scene;
    pictureFrame_ = pictureFrame;
    backgroundFrame_ = backgroundFrame;
    index_ = index;
    tail_ = tail;
    buildContent();
    return true;
}

void RoomItemCell::buildContent()
{
    const CCSize2D size = getContentSize();
    if (!pictureFrame_.empty()) {
        itemSprite_ = roomSprite(pictureFrame_);
        if (itemSprite_) {
            itemSprite_->setPosition(CCPoint2D(size.width / 2, size.height / 2));
            addChild(itemSprite_, 1);
        }
    }
    if (tail_) {
        tailSprite_ = roomSprite("item_popup_04.png");
        if (tailSprite_) {
            tailSprite_->setAnchorPoint(CCPoint2D(0.5f, 0));
            // Anchored at its bottom edge 2 units below the cell's top, so tail and frame overlap
            // without a gap.
            tailSprite_->setPosition(CCPoint2D(size.width / 2, size.height - 2));
            addChild(tailSprite_, -1);
        }
    }
    if (item_ && !item_->isFound())
        showCostLabel(TunableValues::searchedFurnitureCost());
}

void RoomItemCell::showCostLabel(int seconds)
{
    // The old label goes first, so repeated calls leave one label at most, and an item found at
    // once ends with none.
    if (costLabel_) {
        costLabel_->removeFromParent(true);
        costLabel_ = nullptr;
    }
    if (!item_ || item_->getIntuition() == RoomItem::kFoundAtOnce)
        return;
    costLabel_ = CostPopup::create(1);
    if (!costLabel_)
        return;
    costLabel_->setValue(seconds);
    costLabel_->setAnchorPoint(CCPoint2D(0.5f, 0));
    costLabel_->setPosition(CCPoint2D(getContentSize().width / 2, costLabel_->getContentSize().height / 4));
    addChild(costLabel_, 2, kCostTag);
}

void RoomItemCell::colourCostLabel(int timeLeft)
{
    // Strictly less, like the test in touchBegan: at a price of 5, 5 left stays grey and 4 turns
    // red.
    if (costLabel_)
        costLabel_->setLabelColour(timeLeft < costLabel_->getValue() ? kCostRed : kCostGrey);
}

RoomFurniture* RoomItemCell::getFurniture() const
{
    auto* panel = dynamic_cast<RoomItemsRepresentationNode*>(getParent());
    return panel ? panel->getFurniture() : nullptr;
}

LogicalRoom* RoomItemCell::getRoom() const
{
    auto* panel = dynamic_cast<RoomItemsRepresentationNode*>(getParent());
    return panel && panel->getFurnitureNode() ? panel->getFurnitureNode()->getRoom() : nullptr;
}

bool RoomItemCell::touchBegan(CCTouch* touch, CCEvent*)
{
    auto* panel = dynamic_cast<RoomItemsRepresentationNode*>(getParent());
    if (!panel || !item_ || item_->isEmpty() || !scene_ || !touch || !scene_->isInputEnabled() ||
        scene_->hasDialogueOpen() || !panel->isTouchable(index_))
        return false;
    // The bounding box is in the panel's coordinates, so the touch is converted with the panel's
    // worldToLocal, not the cell's own.
    if (!getBoundingBox().containsPoint(panel->worldToLocal(touch->getLocation())))
        return false;
    if (item_->getIntuition() == RoomItem::kFoundAtOnce)
        return true;
    // Both pick modes come before the cost check, so picking a target works however little time is
    // left. One hands over the cell, the other only its item.
    if (scene_->getPickMode() == RoomScene::kPickItemCell) {
        scene_->onItemCellPicked(this);
        return true;
    }
    if (scene_->getPickMode() == RoomScene::kPickItem) {
        scene_->onItemPicked(item_);
        return true;
    }
    // A found item costs 0, so it can be held again even with no time left.
    const int cost = item_->isFound() ? 0 : TunableValues::searchedFurnitureCost();
    if (scene_->getTimeLeft() < cost) {
        MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
        return false;
    }
    startHeldSearch(cost, touch);
    return true;
}

// Needs an item; examine and collect check for it first. Sound, marker and intuition repeat for an
// item already found, while setFound, which also tells the running search, is called only on the
// change.
void RoomItemCell::markFound()
{
    AudioManager::getInstance()->playEffect(kItemSound);
    if (scene_) {
        scene_->showSelectMarker(this);
        scene_->showIntuition(item_->getIntuition());
    }
    if (!item_->isFound()) {
        item_->setFound(true);
        if (costLabel_) {
            costLabel_->removeFromParent(true);
            costLabel_ = nullptr;
        }
    }
}

void RoomItemCell::examine()
{
    if (item_)
        markFound();
}

void RoomItemCell::collect()
{
    if (!item_)
        return;
    // The intuition of an item found from the start is a marker value, not a reading to show, so
    // the whole of markFound is skipped.
    if (item_->getIntuition() != RoomItem::kFoundAtOnce)
        markFound();
    // A found item tapped again before its action ran must not queue it (and pay its loot) twice.
    if (item_->getActionType() == -1 || item_->isActionQueued())
        return;
    Action* action = Action::createByTypeId(static_cast<ActionTypeId>(item_->getActionType()), false);
    if (!action)
        return;
    // Set only once an action exists; an item whose type yields none stays unqueued and is tried
    // again next time.
    item_->setActionQueued(true);
    // The sparkle is a child of the panel, not of this cell, hence the removal through the parent.
    if (item_->getActionType() == kParticleAction && getParent())
        getParent()->removeChildByTag(RoomItemsRepresentationNode::kParticleTag, true);
    action->setPickedTarget(this);
    // The calls run in this order and -1 is left out: parameters 7 and -1 give one call with 7.
    // For kChangeItemAction with parameters 7 and 0 there are three calls: 7, 0, 1.
    if (item_->getParameter1() != -1)
        action->setNumericParam(static_cast<float>(item_->getParameter1()));
    if (item_->getParameter2() != -1)
        action->setNumericParam(static_cast<float>(item_->getParameter2()));
    if (item_->getActionType() == kChangeItemAction && item_->getParameter2() == 0)
        action->setNumericParam(1.0f);
    ActionManager::getInstance()->enqueue(action);
}

void RoomItemCell::setWobbling(bool wobbling)
{
    // Asking for the state already set does nothing, so a running swing is not restarted at a new
    // angle.
    if (!item_ || item_->getIntuition() == RoomItem::kFoundAtOnce || wobbling == wobbling_ || !itemSprite_)
        return;
    wobbling_ = wobbling;
    itemSprite_->stopActionByTag(kWobbleTag);
    if (!wobbling) {
        // Stopping the swing midway leaves the picture tilted, so the rotation is reset by hand.
        itemSprite_->setRotation(0);
        return;
    }
    // Between 4 and 10 degrees, to either side: a random value of 0.5 gives 7. Differing angles
    // keep neighbouring cells from swinging alike.
    float angle = 4.0f + 6.0f * random01();
    if (random01() < 0.5f)
        angle = -angle;
    // The two turns cancel out, so the picture is back at its start after each 0.3 second round
    // and does not drift however long it repeats.
    CCAction* swing = CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCEaseSineInOut::create(CCRotateBy::create(0.15f, angle)),
                                   CCEaseSineInOut::create(CCRotateBy::create(0.15f, -angle)))));
    swing->setTag(kWobbleTag);
    itemSprite_->startAction(swing);
}
