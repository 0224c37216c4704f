/*
 * Lays out the items of one furniture piece as a strip of cells that grows to the right, or to the
 * left where the window has no room. It also holds the bit mask that cells consult before taking a
 * touch. create sets the mask and then runs init, which places cells through addCell; rebuild runs
 * init again on the furniture's current items. cells_ lists the cells registered for touch, and
 * they must be unregistered before the children are removed.
 */
#include "game/minigames/rooms/RoomItemsRepresentationNode.h"

#include <algorithm>
#include <cmath>
#include <climits>

#include "engine/core/CCDirector.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameResources.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomItemCell.h"

using namespace engine;

namespace {

constexpr const char* kLeftEnd = "item_popup_01.png";
constexpr const char* kMiddle = "item_popup_02.png";
constexpr const char* kRightEnd = "item_popup_03.png";
constexpr const char* kSingle = "item_popup_09.png";
constexpr int kParticleAction = 125;

float frameWidth(const char* name)
{
    CCSprite* sprite = roomSprite(name);
    return sprite ? sprite->getContentSize().width : 0.0f;
}

} // namespace

RoomItemsRepresentationNode::RoomItemsRepresentationNode(RoomFurniture* furniture, RoomScene* scene,
                                                         FurnitureRepresentationNode* node)
    : scene_(scene), furniture_(furniture), furnitureNode_(node)
{
}

RoomItemsRepresentationNode* RoomItemsRepresentationNode::create(RoomFurniture* furniture, RoomScene* scene,
                                                                 FurnitureRepresentationNode* furnitureNode)
{
    // Refused here because init, countItems and setAllTouchable use the furniture without a null
    // check.
    if (!furniture)
        return nullptr;
    auto* panel = new RoomItemsRepresentationNode(furniture, scene, furnitureNode);
    panel->setAllTouchable(true);
    return finishCreate(panel, panel->init());
}

RoomItemsRepresentationNode::~RoomItemsRepresentationNode()
{
    // This body runs before the base class destructor, while the cells are still children of the
    // panel.
    unregisterCells();
}

void RoomItemsRepresentationNode::unregisterCells()
{
    for (RoomItemCell* cell : cells_)
        cell->unregisterTouch();
    cells_.clear();
}

bool RoomItemsRepresentationNode::fitsToTheRight(int count) const
{
    // Two ends plus the middles between them: with ends 60 wide, middles 50 and 4 items, 60 + 60 +
    // 2 * 50 = 220.
    const float width = std::floor(frameWidth(kLeftEnd) + frameWidth(kRightEnd) +
                                   static_cast<float>(std::max(0, count - 2)) * frameWidth(kMiddle));
    if (!furnitureNode_)
        return true;
    const float x = furnitureNode_->getParent()
                        ? furnitureNode_->getParent()->localToWorld(furnitureNode_->getPosition()).x
                        : furnitureNode_->getPositionX();
    const float furnitureWidth = furnitureNode_->getContentSize().width;
    // Adds the strip to the right edge of a centred piece and keeps 3% of the window free. In a
    // window 1000 wide, a strip of 220 beside a piece 100 wide fits at x 600 (870 < 970) but not
    // at x 720 (990).
    return width + x + furnitureWidth / 2 < 0.97f * CCDirector::instance()->getWinSize().width;
}

void RoomItemsRepresentationNode::addCell(RoomItemCell* cell, int z, float x)
{
    if (!cell)
        return;
    cells_.push_back(cell);
    cell->setPosition(CCPoint2D(x, cell->getContentSize().height / 2));
    addChild(cell, z, RoomItemCell::kTag);
    cell->registerTouch();
    RoomItem* item = cell->getItem();
    if (!item)
        return;
    // An item of a case still locked sparkles until it is collected.
    if (item->getActionType() == kParticleAction) {
        Case* locked = Case::getCase(item->getParameter1());
        if (locked && !locked->unlocked) {
            if (CCParticleSystemQuad* particle =
                    CCParticleSystemQuad::create(resolveGameResource("Particles/secret_case_particle.plist"))) {
                // Added to the panel at the highest z so that no neighbouring cell covers it; the
                // tag is how RoomItemCell::collect finds it again.
                particle->setPosition(cell->getPosition());
                addChild(particle, INT_MAX, kParticleTag);
            }
        }
    }
    // A replaced item asked to be examined as soon as it shows.
    if (item->isMarked()) {
        // Cleared before examining, so a later rebuild does not examine the item a second time.
        item->setMarked(false);
        cell->examine();
    }
}

bool RoomItemsRepresentationNode::init()
{
    if (!CCNode::init())
        return false;
    const std::vector<RoomItem*>& items = furniture_->getItems();
    const int n = static_cast<int>(items.size());
    // No strip to join: one closed frame with a tail, holding either the only item or the empty
    // picture.
    if (n <= 1) {
        RoomItemCell* cell = n == 0 ? RoomItemCell::createEmpty("I_EMPTY.png", scene_, kSingle, 0, true)
                                    : RoomItemCell::create(items[0], scene_, kSingle, 0, true);
        if (!cell)
            return true;
        addCell(cell, 1, cell->getContentSize().width / 2);
        setContentSize(cell->getContentSize());
        return true;
    }
    right_ = fitsToTheRight(n);
    const float middleWidth = frameWidth(kMiddle);
    // The first cell carries the tail and stays put in both directions; only its end frame
    // changes, as the strip continues on its other side.
    RoomItemCell* first = RoomItemCell::create(items[0], scene_, right_ ? kLeftEnd : kRightEnd, 0, true);
    if (!first)
        return true;
    const float firstWidth = first->getContentSize().width;
    const float firstX = firstWidth / 2;
    // Growing right, z falls along the strip (4, 3, 2, 1 for four items), so each cell overlaps
    // the next.
    addCell(first, right_ ? n : 1, firstX);
    float x = firstX;
    float total = firstWidth;
    for (int i = 1; i <= n - 2; ++i) {
        RoomItemCell* cell = RoomItemCell::create(items[static_cast<size_t>(i)], scene_, kMiddle, i, false);
        if (!cell)
            continue;
        // The offsets close the joints. With the first cell 60 wide and middles 50, the centres
        // are 86 and 136 to the right, or -28 and -78 to the left, where x goes negative.
        x = right_ ? firstX + firstWidth + static_cast<float>(i - 1) * middleWidth - 4
                   : firstX - firstWidth - static_cast<float>(i - 1) * middleWidth + 2;
        addCell(cell, right_ ? n - i : n - 1 - i, x);
        total += cell->getContentSize().width;
    }
    RoomItemCell* last =
        RoomItemCell::create(items[static_cast<size_t>(n - 1)], scene_, right_ ? kRightEnd : kLeftEnd, n - 1, false);
    if (last) {
        // Two items have no middle cell to measure from, so the first cell's width serves. With
        // the widths above, the last centre is 89 or -30 for two items, and 186 or -126 for four.
        float lastX = 0;
        if (right_)
            lastX = n == 2 ? firstWidth * 1.5f - 1 : x + middleWidth;
        else
            lastX = n == 2 ? -firstWidth / 2 : x - middleWidth + 2;
        addCell(last, right_ ? 1 : n, lastX);
        total += last->getContentSize().width;
    }
    setContentSize(CCSize2D(total, first->getContentSize().height));
    return true;
}

void RoomItemsRepresentationNode::rebuild()
{
    // Must precede the removal, as cells_ would otherwise point at removed cells. The touch mask
    // is left as it was.
    unregisterCells();
    removeAllChildren(true);
    init();
}

void RoomItemsRepresentationNode::setAllTouchable(bool touchable)
{
    // The mask has 64 bits and a shift by 64 or more is undefined, hence the cap. Three items give
    // binary 111.
    const size_t n = std::min<size_t>(furniture_->getItems().size(), 64);
    touchable_ = 0;
    if (touchable)
        for (size_t i = 0; i < n; ++i)
            touchable_ |= uint64_t{1} << i;
}

void RoomItemsRepresentationNode::setTouchable(int index, bool touchable)
{
    if (index < 0 || index >= 64)
        return;
    // The 1 is 64 bits wide because shifting a plain int would fail for the upper slots. Clearing
    // index 1 of binary 111 leaves 101.
    if (touchable)
        touchable_ |= uint64_t{1} << index;
    else
        touchable_ &= ~(uint64_t{1} << index);
}

bool RoomItemsRepresentationNode::isTouchable(int index) const
{
    if (touchable_ == 0)
        return true;
    return index >= 0 && index < 64 && (touchable_ & (uint64_t{1} << index)) != 0;
}

CCRect2D RoomItemsRepresentationNode::getCellRect(int index)
{
    // Matches the cell's own slot index, not its place in cells_, since a cell that could not be
    // created leaves a gap there. An unknown index gives a default rectangle.
    for (RoomItemCell* cell : cells_)
        if (cell->getIndex() == index && cell->getParent() == this) {
            CCRect2D box = cell->getBoundingBox();
            const CCPoint2D origin = localToWorld(CCPoint2D(box.getMinX(), box.getMinY()));
            return CCRect2D(origin.x, origin.y, box.size.width, box.size.height);
        }
    return CCRect2D();
}

int RoomItemsRepresentationNode::countItems() const
{
    // Counts the furniture's items, not the cells: an empty piece shows one cell and still gives
    // 0.
    return static_cast<int>(furniture_->getItems().size());
}

void RoomItemsRepresentationNode::setWobbling(bool wobbling)
{
    for (RoomItemCell* cell : cells_)
        cell->setWobbling(wobbling);
}

RoomItemCell* RoomItemsRepresentationNode::findCell(const RoomItem* item) const
{
    // The null check keeps a null item from matching the empty cell, whose item is null too.
    for (RoomItemCell* cell : cells_)
        if (item && cell->getItem() == item)
            return cell;
    return nullptr;
}

void RoomItemsRepresentationNode::colourCostLabels(int timeLeft)
{
    for (RoomItemCell* cell : cells_)
        cell->colourCostLabel(timeLeft);
}
