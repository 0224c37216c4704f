/*
 * Draws the room being searched: walls chosen by room type, a centred row of furniture, and the
 * darkening and lasers of an alarm. A change of room goes through rebuild, which clears the old
 * nodes, lays out the row and then fits the walls to its width. Opening a piece marks it searched,
 * tells the scene and hangs an item panel on the board node. The view keeps one open piece at most
 * in openNode_, while the panel, the cost labels and the markers live outside the view on the
 * board node and must be removed separately.
 */
#include "game/minigames/rooms/RoomRepresentationNode.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomItemCell.h"
#include "game/minigames/rooms/RoomItemsRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"

using namespace engine;

namespace {

constexpr int kSecretPassageFurniture = 88;
constexpr float kRowY = -70.0f;
constexpr int kOpenSound = 30;
constexpr int kEmptyVoiceMale = 127;
constexpr int kEmptyVoiceFemale = 128;
constexpr int kTentType = 10;

struct WallSet {
    const char* end;
    const char* inner;
    const char* middle;
    const char* extra;
};

// The wall pieces of room types 1 to 10 (type 10 is the tent strip, built apart).
const WallSet kWallSets[] = {
    {"inside/wall_01_3.png", "inside/wall_01_2.png", "inside/wall_01_1.png", nullptr},
    {nullptr, nullptr, "outside/outside_bg_01_1.png", "outside/outside_bg_01_2.png"},
    {nullptr, nullptr, "street/street_01_1.png", "street/street_01_2.png"},
    {nullptr, nullptr, "alley/alley_01_1.png", nullptr},
    {"alley/alley_01_3.png", "alley/alley_01_2.png", "alley/alley_01_1.png", nullptr},
    {nullptr, nullptr, "update_01/airplane/airplane_01_1.png", nullptr},
    {nullptr, nullptr, "update_01/deck/deck_01_1.png", nullptr},
    {nullptr, nullptr, "update_01/factory/factory_01_1.png", nullptr},
    {nullptr, nullptr, "update_01/ship/ship_01_1.png", nullptr},
    {nullptr, nullptr, "update_02/tent/tent_01_1.png", nullptr},
};

// Takes the pointer by reference so that the caller's field is cleared along with the node.
void removeNode(CCNode*& node)
{
    if (node) {
        node->removeFromParent(true);
        node = nullptr;
    }
}

template <typename T>
void removeSprite(T*& node)
{
    if (node) {
        node->removeFromParent(true);
        node = nullptr;
    }
}

void removeAllTagged(CCNode* parent, int tag)
{
    // The loop below takes the children one by one, since a lookup returns a single match.
    if (!parent)
        return;
    while (CCNode* child = parent->findChildByTag(tag))
        child->removeFromParent(true);
}

} // namespace

RoomRepresentationNode* RoomRepresentationNode::create(LogicalRoom* room, RoomScene* scene, CCNode* boardNode,
                                                       float width)
{
    auto* view = new RoomRepresentationNode();
    return finishCreate(view, view->init(room, scene, boardNode, width));
}

RoomRepresentationNode::~RoomRepresentationNode()
{
    // The touch registrations are withdrawn while the nodes still exist.
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        node->unregisterTouch();
}

bool RoomRepresentationNode::init(LogicalRoom* room, RoomScene* scene, CCNode* boardNode, float width)
{
    if (!CCNode::init())
        return false;
    room_ = room;
    scene_ = scene;
    boardNode_ = boardNode;
    width_ = width;
    contentNode_ = CCNode::create();
    // Depth 3 puts the furniture above the walls, at 0 to 2, and below the darkening, at 5, and
    // the lasers, at 10.
    addChild(contentNode_, 3);
    height_ = buildBackground(room_ ? room_->getType() : -1);
    setContentSize(CCSize2D(width_, height_));
    rebuild();
    return true;
}

void RoomRepresentationNode::showRoom(LogicalRoom* room)
{
    // The view is reused for the new room; rebuild replaces what depended on the old one.
    room_ = room;
    rebuild();
}

float RoomRepresentationNode::buildBackground(int type)
{
    // Returns the height of the middle wall piece, which becomes the view's height. An unknown
    // type draws no wall and gives 0, as does a missing room, passed as -1.
    roomType_ = type;
    if (type < 1 || type > 10)
        return 0.0f;
    if (type == kTentType) {
        // The tent is a strip of stretched tiles across the view.
        middle_ = roomSprite("update_02/tent/tent_01_1.png");
        // Never shown for the tent: it just supplies the texture, the base width and the height.
        middle_->setVisible(false);
        addChild(middle_, 0);
        const float baseWidth = middle_->getContentSize().width;
        CCSpriteBatchNode* strip = CCSpriteBatchNode::createFromTexture(middle_->getTexture(), 29);
        // If no batch can be made, a plain node holds the tiles, so the code below needs no second
        // path.
        tentStrip_ = strip ? static_cast<CCNode*>(strip) : CCNode::create();
        addChild(tentStrip_, 0);
        // A pair is two tiles stretched 8 times, so 16 base widths. With tiles 20 wide and a view
        // of 980, 980 / 320 gives 3 pairs, 960 wide; the single tile after the loop fills the last
        // 20.
        const int pairs = baseWidth > 0 ? static_cast<int>(width_ / (baseWidth * 16)) : 0;
        float x = 0;
        auto addTile = [&](const char* frame, float stretch) {
            CCSprite* tile = roomSprite(frame);
            tile->setAnchorPoint(CCPoint2D(0, 0.5f));
            tile->setScaleX(stretch);
            tile->setPosition(CCPoint2D(x, 0));
            tentStrip_->addChild(tile);
            // Advances by the stretched width, 160 for a tile of 20, so the next tile starts where
            // this one ends.
            x += tile->getContentSize().width * stretch;
        };
        for (int i = 0; i < pairs; ++i) {
            addTile("update_02/tent/tent_01_2.png", 8.0f);
            addTile("update_02/tent/tent_01_1.png", 8.0f);
        }
        addTile("update_02/tent/tent_01_1.png", 1.0f);
        return middle_->getContentSize().height;
    }
    // Types count from 1 and the table from 0. The range check above keeps the index valid.
    const WallSet& set = kWallSets[type - 1];
    if (set.end) {
        leftEnd_ = roomSprite(set.end);
        rightEnd_ = roomSprite(set.end);
        // The same picture serves both ends, mirrored on the right.
        rightEnd_->setFlipX(true);
        addChild(leftEnd_, 2);
        addChild(rightEnd_, 2);
    }
    if (set.inner) {
        leftInner_ = roomSprite(set.inner);
        rightInner_ = roomSprite(set.inner);
        rightInner_->setFlipX(true);
        addChild(leftInner_, 1);
        addChild(rightInner_, 1);
    }
    middle_ = roomSprite(set.middle);
    addChild(middle_, 0);
    if (set.extra) {
        extraBackdrop_ = roomSprite(set.extra);
        addChild(extraBackdrop_, 0);
    }
    return middle_->getContentSize().height;
}

void RoomRepresentationNode::removeBackground()
{
    // The fields are cleared as well, because layOutWalls takes a null piece to mean that this
    // room type has none.
    removeSprite(leftEnd_);
    removeSprite(leftInner_);
    removeSprite(middle_);
    removeSprite(rightInner_);
    removeSprite(rightEnd_);
    removeSprite(extraBackdrop_);
    removeNode(tentStrip_);
    removeSprite(darkening_);
    // Lasers are removed without a fade here, since the walls they hang between are going too.
    removeLasers(false);
}

void RoomRepresentationNode::removeFurnitureNodes()
{
    for (FurnitureRepresentationNode* node : furnitureNodes_) {
        // The furniture record outlives its node, so its pointer to the label has to be dropped
        // before the label goes.
        node->getFurniture()->setCostLabel(nullptr);
        node->unregisterTouch();
        node->removeFromParent(true);
    }
    furnitureNodes_.clear();
    // The open piece was one of the nodes just removed, so the pointer must not survive them.
    openNode_ = nullptr;
}

void RoomRepresentationNode::rebuild()
{
    removeBackground();
    height_ = buildBackground(room_ ? room_->getType() : -1);
    setContentSize(CCSize2D(width_, height_));
    // The loop below adds up the row width from 0, and each piece is placed at the sum so far.
    rowWidth_ = 0;
    removeFurnitureNodes();
    // Labels and markers are children of the board node, so removing the furniture nodes does not
    // take them away.
    removeAllTagged(boardNode_, FurnitureRepresentationNode::kCostTag);
    removeAllTagged(boardNode_, FurnitureRepresentationNode::kMarkerTag);
    removeAllTagged(contentNode_, kSecretMarkTag);
    if (room_) {
        for (RoomFurniture* furniture : room_->getFurniture()) {
            FurnitureRepresentationNode* node =
                FurnitureRepresentationNode::create(furniture, room_, scene_, boardNode_, contentNode_);
            if (!node)
                continue;
            if (furniture->getId() == kSecretPassageFurniture) {
                // The mark stays at the piece's regular place, so a piece standing aside uncovers
                // it.
                CCSprite* mark = roomSprite("SECRET1.png");
                mark->setAnchorPoint(CCPoint2D(0, 0));
                mark->setPosition(CCPoint2D(rowWidth_, kRowY));
                contentNode_->addChild(mark, 2, kSecretMarkTag);
            }
            float x = rowWidth_;
            // A piece moved aside from an opened secret passage stays aside.
            if (furniture->getId() == room_->secretPassagePicture)
                x += node->getContentSize().width / 2;
            node->setAnchorPoint(CCPoint2D(0, 0));
            node->setPosition(CCPoint2D(x, kRowY));
            node->setTouchEnabled(furnitureTouchEnabled_);
            contentNode_->addChild(node, 2, FurnitureRepresentationNode::kTag);
            // Counts the regular width even for a piece moved aside. A piece 100 wide at 200 is
            // drawn at 250 when moved, yet the next one still starts at 300.
            rowWidth_ += node->getContentSize().width;
            node->registerTouch();
            furnitureNodes_.push_back(node);
        }
    }
    contentNode_->setContentSize(CCSize2D(rowWidth_, height_));
    // An open panel belongs to a furniture node that no longer exists.
    removeItemsPanel();
    // Centres the row: a view of 1000 and a row of 600 give 200. A wider row starts at a negative
    // position and sticks out equally on both sides.
    contentNode_->setPositionX(width_ / 2 - rowWidth_ / 2);
    for (FurnitureRepresentationNode* node : furnitureNodes_) {
        RoomFurniture* furniture = node->getFurniture();
        // Such a piece gets neither a price nor a searched marker.
        if (furniture->getIntuition() == RoomItem::kFoundAtOnce)
            continue;
        if (furniture->isSearched())
            node->showSearchedMarker();
        else
            node->showCostLabel(TunableValues::furnitureSearchCost());
    }
    // A bomb room is darkened but gets no lasers unless its alarm is armed too. Both were removed
    // at the start, so nothing is doubled.
    if (room_ && (room_->alarmArmed || room_->bombRoom))
        showDarkening();
    if (room_ && room_->alarmArmed)
        showLasers();
    // Comes after the furniture loop because the middle wall is stretched to the row's final
    // width.
    layOutWalls();
}

void RoomRepresentationNode::layOutWalls()
{
    // The tent strip was already laid across the view when it was built, and its middle piece is
    // hidden.
    if (!middle_ || roomType_ == kTentType)
        return;
    const float W = width_;
    const float R = rowWidth_;
    const float wi = leftInner_ ? leftInner_->getContentSize().width : 0.0f;
    const float we = leftEnd_ ? leftEnd_->getContentSize().width : 0.0f;
    const float wm = middle_->getContentSize().width;
    // With inner pieces the middle covers the row but at least W / 2.5; without them it fills the
    // view. For W = 1000, R = 500, wi = 50 and we = 100, g is 500 and the ends scale by (900 -
    // 500) / 2 / 100 = 2. A row of 200 would give g = 400 and a scale of 2.5.
    const float g = leftInner_ ? std::max(R, W / 2.5f) : W;
    // A row wider than the space between the inner pieces leaves no room for the ends.
    const float s = we > 0 ? std::max(0.0f, ((W - 2 * wi) - g) / 2 / we) : 0.0f;
    if (leftEnd_) {
        leftEnd_->setScaleX(s);
        leftEnd_->setAnchorPoint(CCPoint2D(0, 0.5f));
        leftEnd_->setPosition(CCPoint2D(0, 0));
    }
    float innerX = 0;
    if (leftInner_) {
        innerX = s * we + wi / 2;
        leftInner_->setPosition(CCPoint2D(innerX, 0));
    }
    middle_->setScaleX(wm > 0 ? g / wm : 1.0f);
    middle_->setAnchorPoint(CCPoint2D(0, 0.5f));
    // The wall pieces overlap by 4. In the example above the left inner piece is centred at 225
    // and ends at 250, and the middle starts at 246. It ends at 746, the right inner piece is
    // centred at 767 and starts at 742, and the right end begins at 792.
    const float middleX = leftInner_ ? innerX + wi / 2 - 4 : -4.0f;
    middle_->setPosition(CCPoint2D(middleX, 0));
    if (rightInner_) {
        const float rightInnerX = middleX + g + wi / 2 - 4;
        rightInner_->setPosition(CCPoint2D(rightInnerX, 0));
        if (rightEnd_) {
            rightEnd_->setAnchorPoint(CCPoint2D(0, 0.5f));
            rightEnd_->setPosition(CCPoint2D(rightInnerX + wi / 2, 0));
            rightEnd_->setScaleX(s);
        }
    }
    if (extraBackdrop_) {
        extraBackdrop_->setAnchorPoint(CCPoint2D(0, 0.5f));
        // Shares the middle piece's left edge, so it must be placed after that piece.
        extraBackdrop_->setPosition(middle_->getPosition());
        extraBackdrop_->setScale(3.0f);
    }
}

void RoomRepresentationNode::showDarkening()
{
    // A second call keeps the existing layer; two layers would darken the room twice.
    if (darkening_)
        return;
    darkening_ = CCLayerColor::create(CCColorRGBA8{0, 0, 0, kVeilOpacity}, width_, height_);
    if (!darkening_)
        return;
    // The view's origin lies at half its height, while the layer extends upwards from its own
    // corner, so it is lowered by half.
    darkening_->setPosition(CCPoint2D(0, -height_ / 2));
    addChild(darkening_, 5);
}

void RoomRepresentationNode::showLasers()
{
    const float h = height_;
    for (int i = 0; i < 3; ++i) {
        // Three rows around the centre line: a height of 400 gives 100, 0 and -100.
        const float y = h / 4 - static_cast<float>(i) * h / 4;
        CCSprite* left = roomSprite("searching_screen_laser_02.png");
        left->setFlipX(true);
        left->setAnchorPoint(CCPoint2D(0, 0.5f));
        left->setPosition(CCPoint2D(0, y));
        addChild(left, 10, kLaserTag);
        CCSprite* right = roomSprite("searching_screen_laser_02.png");
        const float emitterWidth = right->getContentSize().width;
        const float rightX = width_ - 0.82f * emitterWidth;
        right->setAnchorPoint(CCPoint2D(1, 0.5f));
        right->setPosition(CCPoint2D(rightX, y));
        addChild(right, 10, kLaserTag);
        float x = left->getPositionX() + left->getContentSize().width;
        // At least one segment; then more while the next one stays short of the right emitter.
        for (;;) {
            CCSprite* beam = roomSprite("searching_screen_laser_01.png");
            const float beamWidth = beam->getContentSize().width;
            beam->setAnchorPoint(CCPoint2D(0, 0.5f));
            beam->setPosition(CCPoint2D(x, y));
            addChild(beam, 10, kLaserTag);
            x += beamWidth;
            // With a left emitter ending at 40, beams of 100 and rightX at 500, segments start at
            // 40, 140, 240 and 340; then 440 + 100 passes 500 and the row ends. A beam without
            // width also stops the loop, which would otherwise never advance.
            if (beamWidth <= 0 || x + beamWidth >= rightX)
                break;
        }
    }
}

void RoomRepresentationNode::removeLasers(bool fade)
{
    while (CCNode* laser = findChildByTag(kLaserTag)) {
        if (!fade) {
            laser->removeFromParent(true);
            continue;
        }
        // The new tag hides the fading laser from the loop's lookup. Without it the same laser
        // would be found again and the loop would not end. It then removes itself after 0.17
        // seconds.
        laser->setTag(kFadingLaserTag);
        laser->startAction(CCSequence::createFromPair(CCFadeOut::create(0.17f), CCRemoveSelf::create(true)));
    }
}

void RoomRepresentationNode::fadeInDarkening(float duration)
{
    if (!darkening_)
        return;
    // Starts from clear so the fade is visible; showDarkening creates the layer at full veil
    // opacity and must have run before.
    darkening_->setOpacity(0);
    darkening_->startAction(CCFadeTo::create(duration, kVeilOpacity));
}

void RoomRepresentationNode::fadeOutDarkening()
{
    if (darkening_)
        darkening_->startAction(CCFadeTo::create(0.1f, 0));
}

RoomItemsRepresentationNode* RoomRepresentationNode::getItemsPanel() const
{
    // Looked up by tag each time instead of being stored, so no field can point to a removed
    // panel.
    return boardNode_ ? dynamic_cast<RoomItemsRepresentationNode*>(boardNode_->findChildByTag(kItemsPanelTag))
                      : nullptr;
}

void RoomRepresentationNode::removeItemsPanel()
{
    removeAllTagged(boardNode_, kItemsPanelTag);
}

void RoomRepresentationNode::closeItemsPanel()
{
    removeItemsPanel();
    // The one difference from closeOpenFurniture: this also clears the scene's selection marker.
    if (scene_)
        scene_->clearSelectMarker();
    if (openNode_)
        openNode_->setOpen(false);
    openNode_ = nullptr;
}

void RoomRepresentationNode::closeOpenFurniture()
{
    removeItemsPanel();
    if (openNode_)
        openNode_->setOpen(false);
    openNode_ = nullptr;
}

void RoomRepresentationNode::reopenOpenFurniture()
{
    FurnitureRepresentationNode* node = openNode_;
    if (!node)
        return;
    // Marked closed first, because openFurniture treats an open node as a request to close it.
    node->setOpen(false);
    openFurniture(node);
}

void RoomRepresentationNode::rebuildItemsPanel()
{
    if (RoomItemsRepresentationNode* panel = getItemsPanel()) {
        // The rebuilt panel needs its price colours and, during an item selection, its wobble
        // applied again.
        panel->rebuild();
        if (scene_)
            panel->colourCostLabels(scene_->getTimeLeft());
        if (itemSelection_)
            panel->setWobbling(true);
    }
}

void RoomRepresentationNode::openFurnitureOf(RoomFurniture* furniture)
{
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        if (node->getFurniture() == furniture) {
            openFurniture(node);
            return;
        }
}

void RoomRepresentationNode::openFurniture(FurnitureRepresentationNode* node)
{
    if (!node || !scene_)
        return;
    RoomFurniture* furniture = node->getFurniture();
    // In a room search the former panel goes before anything else. The node itself keeps its open
    // flag if it was the open one, because the toggle below depends on it.
    if (scene_->getMinigameType() == MinigameTypeRoom) {
        removeItemsPanel();
        scene_->clearSelectMarker();
        if (openNode_ && openNode_ != node)
            openNode_->setOpen(false);
    }
    // Opening a piece also ends a pending passage pick.
    if (scene_->getPickMode() == RoomScene::kPickPassage)
        scene_->finishPassagePick();
    if (scene_->getSafePickMode() == 1) {
        // Unlocked before the search below, which returns early for a wall safe that is still
        // locked. Opening the piece uses up both the safe pick and the passage pick flag.
        furniture->setLocked(false);
        scene_->setPassagePickUsed(false);
        scene_->endSafePick();
    }
    if (node->isOpen()) {
        // A second completed search closes the panel.
        if (room_)
            scene_->showIntuition(room_->getIntuition());
        node->setOpen(false);
        openNode_ = nullptr;
        return;
    }
    if (!furniture->isSearched()) {
        node->removeCostLabel();
        // Calls into the scene before returning when a room search is running, so the node held
        // here may be replaced meanwhile and is looked up again below.
        furniture->setSearched(true);
        // The scene may have given the piece a new node (a safe shows its door).
        for (FurnitureRepresentationNode* each : furnitureNodes_)
            if (each->getFurniture() == furniture)
                node = each;
        // A safe found locked only shows its lock now; it is reported once.
        if (furniture->isWallSafe() && furniture->isLocked())
            return;
        node->showSearchedMarker();
        AudioManager::getInstance()->playEffect(kOpenSound);
        if (furniture->getItems().empty())
            AudioManager::getInstance()->playEffect(scene_->isMaleDetective() ? kEmptyVoiceMale : kEmptyVoiceFemale);
    }
    // Covers a safe whose first search ended at the lock: on the later opening it already counts
    // as searched, so the block above is skipped and its marker would be missing.
    if (furniture->isWallSafe())
        node->showSearchedMarker();
    scene_->showIntuition(furniture->getIntuition());
    RoomItemsRepresentationNode* panel = RoomItemsRepresentationNode::create(furniture, scene_, node);
    if (panel && boardNode_) {
        // The node lies in the furniture row and the panel on the board node, so the position is
        // carried over from one to the other.
        CCPoint2D at = convertBetween(node->getParent(), boardNode_, node->getPosition());
        at.x += opaqueCentreX(node) - 49;
        // Anchored at its top left corner, so the panel hangs down from the computed point.
        panel->setAnchorPoint(CCPoint2D(0, 1));
        panel->setPosition(at);
        boardNode_->addChild(panel, 15, kItemsPanelTag);
        panel->colourCostLabels(scene_->getTimeLeft());
        if (itemSelection_)
            panel->setWobbling(true);
    }
    node->setOpen(true);
    openNode_ = node;
}

void RoomRepresentationNode::replaceFurnitureNode(RoomFurniture* furniture)
{
    // Iterates by reference, so writing to the slot puts the new node in the old one's place and
    // keeps the order that indices rely on.
    for (FurnitureRepresentationNode*& slot : furnitureNodes_) {
        if (slot->getFurniture() != furniture)
            continue;
        FurnitureRepresentationNode* old = slot;
        FurnitureRepresentationNode* fresh =
            FurnitureRepresentationNode::create(furniture, room_, scene_, boardNode_, contentNode_);
        // On failure the old node stays in place, still registered and listed.
        if (!fresh)
            return;
        fresh->setAnchorPoint(CCPoint2D(0, 0));
        fresh->setPosition(old->getPosition());
        fresh->setTouchEnabled(furnitureTouchEnabled_);
        fresh->setOpen(old->isOpen());
        // Redirected before the old node is removed, or openNode_ would point to a node that is
        // gone.
        if (openNode_ == old)
            openNode_ = fresh;
        old->unregisterTouch();
        old->removeFromParent(true);
        fresh->registerTouch();
        contentNode_->addChild(fresh, 0, FurnitureRepresentationNode::kTag);
        slot = fresh;
        return;
    }
}

void RoomRepresentationNode::markEmptyFurniture(int actionTypeId)
{
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        node->setEmptyMarkFor(actionTypeId);
}

void RoomRepresentationNode::showUnlockCosts(int mode)
{
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        node->showUnlockCost(mode);
}

void RoomRepresentationNode::slideSecretFurniture(int furnitureId)
{
    // Compares furniture ids, so the value stored as the room's secret passage picture can be
    // passed directly.
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        if (node->getFurniture()->getId() == furnitureId)
            node->slideAside();
}

void RoomRepresentationNode::setFurnitureTouchEnabled(bool enabled)
{
    // Remembered as well as applied, so nodes made later by rebuild or replaceFurnitureNode start
    // with the same setting.
    furnitureTouchEnabled_ = enabled;
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        node->setTouchEnabled(enabled);
}

void RoomRepresentationNode::hideCostLabels()
{
    for (FurnitureRepresentationNode* node : furnitureNodes_) {
        // Labels and markers are hidden, not removed, so showCostLabels can bring them back
        // unchanged.
        node->setCostLabelVisible(false);
        node->setSearchedMarkerVisible(false);
    }
}

void RoomRepresentationNode::showCostLabels()
{
    for (FurnitureRepresentationNode* node : furnitureNodes_) {
        node->setCostLabelVisible(true);
        node->setSearchedMarkerVisible(true);
    }
}

void RoomRepresentationNode::refreshCostColours(int timeLeft)
{
    // Prices appear in two places, on the furniture and in the open panel, and both are coloured
    // by the same time left.
    for (FurnitureRepresentationNode* node : furnitureNodes_)
        node->colourCostLabel(timeLeft);
    if (RoomItemsRepresentationNode* panel = getItemsPanel())
        panel->colourCostLabels(timeLeft);
}

void RoomRepresentationNode::setAllItemCellsTouchable(bool touchable)
{
    if (RoomItemsRepresentationNode* panel = getItemsPanel())
        panel->setAllTouchable(touchable);
}

void RoomRepresentationNode::setItemCellTouchable(int index, bool touchable)
{
    if (RoomItemsRepresentationNode* panel = getItemsPanel())
        panel->setTouchable(index, touchable);
}

void RoomRepresentationNode::setItemsWobbling(bool wobbling)
{
    if (RoomItemsRepresentationNode* panel = getItemsPanel())
        panel->setWobbling(wobbling);
}

void RoomRepresentationNode::setItemSelection(bool on)
{
    // Stored so that a panel opened or rebuilt later wobbles too; setItemsWobbling alone affects
    // just the panel open now.
    itemSelection_ = on;
    setItemsWobbling(on);
}

RoomItemCell* RoomRepresentationNode::findItemCell(const RoomItem* item) const
{
    RoomItemsRepresentationNode* panel = getItemsPanel();
    return panel ? panel->findCell(item) : nullptr;
}

CCRect2D RoomRepresentationNode::getFurnitureRect(int index)
{
    if (index < 0 || index >= static_cast<int>(furnitureNodes_.size()))
        return CCRect2D();
    const CCRect2D box = furnitureNodes_[static_cast<size_t>(index)]->getBoundingBox();
    // The row is shifted to centre it, so the box is converted from the row's coordinates to the
    // view's. The size is kept, and callers that need the screen position convert further.
    const CCPoint2D origin = convertBetween(contentNode_, this, CCPoint2D(box.getMinX(), box.getMinY()));
    return CCRect2D(origin, box.size);
}

CCRect2D RoomRepresentationNode::getItemCellRect(int index)
{
    RoomItemsRepresentationNode* panel = getItemsPanel();
    return panel ? panel->getCellRect(index) : CCRect2D();
}

int RoomRepresentationNode::countFurniture() const
{
    // Counts the room's records, while getFurnitureRect indexes the nodes. The two agree as long
    // as rebuild could make a node for each piece.
    return room_ ? static_cast<int>(room_->getFurniture().size()) : 0;
}

int RoomRepresentationNode::countPanelItems() const
{
    RoomItemsRepresentationNode* panel = getItemsPanel();
    // Without an open panel there are no items to point at, so the count is 0.
    return panel ? panel->countItems() : 0;
}
