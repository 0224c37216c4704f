/*
 * Shows a scrolling list while keeping only the cells in view attached. Scroll offsets are turned
 * into a first and last index; cells outside that range go to a free list, and missing ones are
 * requested from the data source, which can take a free cell back through dequeueCell. The shown
 * array is sorted by cell index and mirrored by indexSet, so the two must change together. A touch
 * that ends without moving is mapped back to a cell and passed to the table delegate.
 */
#include "game/ui/ExtendedModTableView.h"

#include <algorithm>

#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

using namespace engine;
using engine::extension::CCArrayForObjectSorting;
using engine::extension::CCTableViewCell;

ExtendedModTableView::ExtendedModTableView() = default;

ExtendedModTableView::~ExtendedModTableView()
{
    CC_SAFE_RELEASE_NULL(cellsShown);
    CC_SAFE_RELEASE_NULL(cellsFree);
}

ExtendedModTableView* ExtendedModTableView::create(ExtendedModTableViewDataSource* source, const CCSize2D& viewSize)
{
    auto* table = new ExtendedModTableView();
    if (!table->initWithSize(viewSize, nullptr)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->dataSource = source;
    // Needs the data source, so it follows the assignment above.
    table->updateContentSize();
    return table;
}

bool ExtendedModTableView::initWithSize(const CCSize2D& viewSize, CCNode* container)
{
    if (!ExtendedScrollView::initWithSize(viewSize, container)) return false;
    // Dropping earlier arrays first lets init run again without leaking them.
    CC_SAFE_RELEASE_NULL(cellsShown);
    CC_SAFE_RELEASE_NULL(cellsFree);
    cellsShown = new CCArrayForObjectSorting();
    cellsFree = new CCArrayForObjectSorting();
    indexSet.clear();
    tableDelegate = nullptr;
    fillOrder = kBottomUp;
    m_direction = extension::kCCScrollViewDirectionVertical;
    setDelegate(this);
    return true;
}

uint32_t ExtendedModTableView::cellCount() { return dataSource ? dataSource->numberOfCells(this) : 0; }

CCSize2D ExtendedModTableView::sizeAt(uint32_t index)
{
    if (!dataSource) return CCSize2D();
    return dataSource->hasUniformSize() ? dataSource->cellSize(this) : dataSource->cellSizeAt(this, index);
}

void ExtendedModTableView::setFillOrder(int order)
{
    if (order == fillOrder) return;
    fillOrder = order;
    // Positions depend on the fill order, so cells already on show have to be laid out again.
    if (cellsShown && cellsShown->count() > 0) reloadData();
}

void ExtendedModTableView::updateContentSize()
{
    if (!dataSource) return;
    bool horizontal = m_direction == extension::kCCScrollViewDirectionHorizontal;
    uint32_t n = cellCount();
    CCSize2D size;
    // Lengths add up along the scroll direction; across it the widest or tallest cell counts. Ten
    // uniform cells of 300 by 50 in a vertical list give 300 by 500.
    if (dataSource->hasUniformSize()) {
        size = dataSource->cellSize(this);
        if (horizontal)
            size.width *= static_cast<float>(n);
        else
            size.height *= static_cast<float>(n);
    } else {
        for (uint32_t i = 0; i < n; ++i) {
            CCSize2D cell = dataSource->cellSizeAt(this, i);
            if (horizontal) {
                size.width += cell.width;
                size.height = std::max(size.height, cell.height);
            } else {
                size.height += cell.height;
                size.width = std::max(size.width, cell.width);
            }
        }
    }
    setContentSize(size);
    // The offset is reset only when the direction differs from the last call's, so an ordinary
    // reload keeps the scroll position. For a vertical list the minimum offset shows the top of
    // the content.
    if (m_direction != lastDirection) {
        setContentOffset(horizontal ? CCPoint2D() : CCPoint2D(0.0f, minOffset().y), false);
        lastDirection = m_direction;
    }
}

CCPoint2D ExtendedModTableView::offsetFromIndex(uint32_t index)
{
    bool horizontal = m_direction == extension::kCCScrollViewDirectionHorizontal;
    CCPoint2D raw;
    if (dataSource && dataSource->hasUniformSize()) {
        CCSize2D cell = dataSource->cellSize(this);
        raw = horizontal ? CCPoint2D(index * cell.width, 0.0f) : CCPoint2D(0.0f, index * cell.height);
    } else {
        for (uint32_t i = 0; i < index; ++i) {
            CCSize2D cell = sizeAt(i);
            raw.x += cell.width;
            raw.y += cell.height;
        }
        if (horizontal)
            raw.y = 0.0f;
        else
            raw.x = 0.0f;
    }
    // Flips a distance from the top into the y of the slot's bottom edge: in content 500 high with
    // cells of 50, index 0 gives 450 and index 9 gives 0.
    if (fillOrder == kTopDown) raw.y = m_container->getContentSize().height - raw.y - sizeAt(index).height;
    return raw;
}

// Turns a distance along the list into an index without clamping it. Callers must have checked
// that there are cells, since the data source is used untested.
int64_t ExtendedModTableView::rawIndex(const CCPoint2D& offset)
{
    bool horizontal = m_direction == extension::kCCScrollViewDirectionHorizontal;
    uint32_t n = cellCount();
    if (dataSource->hasUniformSize()) {
        CCSize2D cell = dataSource->cellSize(this);
        float extent = horizontal ? cell.width : cell.height;
        if (extent == 0.0f) return 0;
        // The cast cuts towards zero, so -20 over 50 gives 0 and not -1; tapInside therefore tests
        // the sign of y itself.
        return static_cast<int64_t>((horizontal ? offset.x : offset.y) / extent);
    }
    float a = horizontal ? offset.x : offset.y;
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i) {
        // Returns the cell before the first start beyond the offset. With heights 40, 60 and 50,
        // offset 70 is below the third start, 100, and gives 1. A negative offset gives -1, and
        // one past the end gives the last index.
        if (a < sum) return static_cast<int64_t>(i) - 1;
        CCSize2D cell = dataSource->cellSizeAt(this, i);
        sum += horizontal ? cell.width : cell.height;
    }
    return static_cast<int64_t>(n) - 1;
}

bool ExtendedModTableView::tapInside(CCPoint2D p)
{
    uint32_t n = cellCount();
    if (n == 0) return false;
    if (fillOrder == kTopDown && dataSource->hasUniformSize())
        p.y = m_container->getContentSize().height - p.y - dataSource->cellSize(this).height;
    else if (fillOrder == kTopDown)
        return p.y >= -sizeAt(n - 1).height && p.y <= m_container->getContentSize().height;
    int64_t i = rawIndex(p);
    return i >= 0 && i < static_cast<int64_t>(n) && p.y >= 0.0f;
}

uint32_t ExtendedModTableView::indexFromOffset(CCPoint2D offset)
{
    uint32_t n = cellCount();
    if (!dataSource || n == 0) return 0;
    if (fillOrder == kTopDown) {
        float height = m_container->getContentSize().height;
        if (dataSource->hasUniformSize()) {
            offset.y = height - offset.y - dataSource->cellSize(this).height;
        } else {
            float last = n - 1 >= 1 ? dataSource->cellSizeAt(this, n - 1).height : 0.0f;
            offset.y = height - offset.y - 30.0f - last;
        }
    }
    // Offsets past either end, as when the list is pulled beyond its edge, become the first or
    // last cell, which keeps the layout range valid.
    int64_t i = std::clamp<int64_t>(rawIndex(offset), 0, static_cast<int64_t>(n) - 1);
    return static_cast<uint32_t>(i);
}

void ExtendedModTableView::moveOutOfSight(CCTableViewCell* cell)
{
    // The free list takes its reference before the shown array gives its own up, so the cell
    // survives the move. Its index is needed for the sorted removal and the index set, so reset,
    // which clears it in cocos2d, comes after both.
    cellsFree->addObject(cell);
    cellsShown->removeSorted(cell);
    indexSet.erase(cell->getIndex());
    cell->reset();
    if (cell->getParent() == m_container) m_container->removeChild(cell, true);
}

void ExtendedModTableView::layoutVisibleCells()
{
    uint32_t n = cellCount();
    if (n == 0 || !m_container) return;
    CCPoint2D offset = -getContentOffset();
    uint32_t last = n - 1;
    float scaleY = m_container->getScaleY();
    float scaleX = m_container->getScaleX();
    // In a top-down list the first visible cell is at the view's upper edge, so the search starts
    // there and ends one view height lower. With content 500, view 200 and cells of 50 at the top
    // of the list, the y values 450 and 250 give cells 0 to 4.
    if (fillOrder == kTopDown) {
        float h = dataSource->hasUniformSize() ? dataSource->cellSize(this).height
                                               : (last == 0 ? 0.0f : dataSource->cellSizeAt(this, last).height);
        offset.y += m_viewSize.height / scaleY - h;
    }
    uint32_t start = indexFromOffset(offset);
    offset.y += fillOrder == kTopDown ? -m_viewSize.height / scaleY : m_viewSize.height / scaleY;
    offset.x += m_viewSize.width / scaleX;
    uint32_t end = indexFromOffset(offset);

    // The shown array is sorted, so trimming from the front can stop at the first cell inside the
    // range.
    while (cellsShown->count() > 0) {
        auto* cell = static_cast<CCTableViewCell*>(cellsShown->objectAtIndex(0));
        if (cell->getIndex() >= start) break;
        moveOutOfSight(cell);
    }
    while (cellsShown->count() > 0) {
        auto* cell = static_cast<CCTableViewCell*>(cellsShown->lastObject());
        uint32_t i = cell->getIndex();
        if (i <= end || i > last) break;
        moveOutOfSight(cell);
    }
    for (uint32_t i = start; i <= end; ++i)
        if (indexSet.count(i) == 0) updateCellAtIndex(i);
}

void ExtendedModTableView::updateCellAtIndex(uint32_t index)
{
    uint32_t n = cellCount();
    if (index == CCTableViewCell::kInvalidIndex || n == 0 || index > n - 1) return;
    // The old cell is freed before the data source is asked, so it can be handed out again at
    // once.
    if (CCTableViewCell* shown = findCell(index)) moveOutOfSight(shown);
    CCTableViewCell* cell = dataSource->cellAtIndex(this, index);
    if (!cell) return;
    cell->setAnchorPoint(CCPoint2D(0.0f, 1.0f));
    cell->setPosition(offsetFromIndex(index));
    // The index must be set before insertSorted, which orders by it.
    cell->setIndex(index);
    if (cell->getParent() != m_container) {
        if (cell->getParent()) cell->removeFromParent(false);
        m_container->addChild(cell);
    }
    cellsShown->insertSorted(cell);
    indexSet.insert(index);
    // The index doubles as z order, so later cells draw over earlier ones.
    m_container->reorderChild(cell, static_cast<int32_t>(index));
}

CCTableViewCell* ExtendedModTableView::findCell(uint32_t index) const
{
    if (indexSet.count(index) == 0) return nullptr;
    return static_cast<CCTableViewCell*>(cellsShown->findById(index));
}

CCTableViewCell* ExtendedModTableView::dequeueCell()
{
    if (cellsFree->count() == 0) return nullptr;
    auto* cell = static_cast<CCTableViewCell*>(cellsFree->objectAtIndex(0));
    // Retain and autorelease carry the cell past its removal from the free list, whose reference
    // may be the last. The caller must keep it if it is to outlive the current pool.
    cell->retain();
    cell->autorelease();
    cellsFree->removeObjectAtIndex(0);
    return cell;
}

void ExtendedModTableView::reloadData()
{
    // The shown cells are freed first, so the data source can reuse them during the new layout.
    // Removal here goes by position, so resetting the index beforehand does no harm.
    while (cellsShown->count() > 0) {
        auto* cell = static_cast<CCTableViewCell*>(cellsShown->objectAtIndex(0));
        cellsFree->addObject(cell);
        cell->reset();
        if (cell->getParent() == m_container) m_container->removeChild(cell, true);
        cellsShown->removeObjectAtIndex(0);
    }
    indexSet.clear();
    updateContentSize();
    if (cellCount() > 0) layoutVisibleCells();
}

void ExtendedModTableView::scrollToRow(int row)
{
    int n = static_cast<int>(cellCount());
    if (n - 2 <= 0) return;
    // With 10 rows of 50, row 5 gives (5 - 8) * 50 = -150. In a top-down list whose view is two
    // rows high, that puts row 5 at the top with row 6 under it. The clamp keeps the ends within
    // the scroll limits, and lists of one or two rows stay put.
    float y = static_cast<float>(row - (n - 2)) * sizeAt(0).height;
    y = std::min(std::max(y, m_minInset.y), m_maxInset.y);
    // Twice: the first offset shows the cells, the second lets them take the factors of their place.
    setContentOffset(CCPoint2D(0.0f, y), false);
    setContentOffset(CCPoint2D(0.0f, y), false);
}

void ExtendedModTableView::touchMoved(CCTouch* touch, CCEvent* event)
{
    if (!scrollEnabled) return;
    ExtendedScrollView::touchMoved(touch, event);
}

void ExtendedModTableView::touchEnded(CCTouch* touch, CCEvent* event)
{
    if (!isVisible()) return;
    if (swipeDetection && swipeMode == kSwipe) {
        // The payload is true when the finger's summed movement went to the right.
        MinigameEventBus::post(new EventHorizontalSwipe(new EventHorizontalSwipe::Payload(accumulatedMove.x > 0.0f)));
        swipeMode = kUndecided;
    }
    if (m_touches && m_touches->count() == 1 && !m_touchHasMoved && touch) {
        CCPoint2D p = m_container->touchToLocal(touch);
        uint32_t n = cellCount();
        // indexFromOffset takes off one cell height when it flips a top-down offset, so the same
        // height is removed here to balance it. With content 500 and cells of 50, a tap at y 430
        // becomes 380, flips to 70 and finds cell 1, whose slot runs from 400 to 450. The delegate
        // then gets y 380 + 50 - 400 = 30 within the cell.
        if (fillOrder == kTopDown) {
            if (dataSource && dataSource->hasUniformSize())
                p.y -= dataSource->cellSize(this).height;
            else if (n > 0)
                p.y -= dataSource->cellSizeAt(this, n - 1).height;
        }
        uint32_t i = indexFromOffset(p);
        // A tap beyond either end of the list is on no cell, though the index lookup clamps it to one.
        CCTableViewCell* cell = tapInside(p) ? findCell(i) : nullptr;
        // Without a table delegate a tap has nobody to tell.
        if (cell && tableDelegate)
            tableDelegate->cellTouched(this, cell,
                                       CCPoint2D(p.x, p.y + sizeAt(i).height - offsetFromIndex(i).y));
    }
    // Clears the gesture state, so the next touch decides its direction afresh and sums its
    // movement from zero.
    directionDecided = false;
    accumulatedMove = CCPoint2D();
    ExtendedScrollView::touchEnded(touch, event);
}
