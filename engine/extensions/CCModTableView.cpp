// Table view: content size, cell placement, visible range, reuse queue, taps and swipes.
#include "engine/extensions/CCModTableView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouch.h"

namespace engine::extension {

namespace {

// One handler serves all tables: setting it replaces the previous one, and nullptr turns swipe
// reports off everywhere.
CCHorizontalSwipeHandler s_swipeHandler = nullptr;

// The cast is unchecked, so the array must hold nothing but table cells, and i must be below its
// count.
CCTableViewCell* cellAt(CCArray* array, uint32_t i) { return static_cast<CCTableViewCell*>(array->objectAtIndex(i)); }

} // namespace

void CCModTableView::setHorizontalSwipeHandler(CCHorizontalSwipeHandler handler) { s_swipeHandler = handler; }
CCHorizontalSwipeHandler CCModTableView::getHorizontalSwipeHandler() { return s_swipeHandler; }

CCModTableView::CCModTableView() = default;

CCModTableView::~CCModTableView()
{
    CC_SAFE_RELEASE_NULL(m_cellsInUse);
    CC_SAFE_RELEASE_NULL(m_freeCells);
}

CCModTableView* CCModTableView::create(CCModTableViewDataSource* dataSource, const CCSize2D& viewSize)
{
    auto* table = new CCModTableView();
    // The table is not in the autorelease pool yet, so a failed init can delete it directly.
    if (!table->initWithSize(viewSize, nullptr)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->m_dataSource = dataSource;
    table->updateContentSize();
    return table;
}

bool CCModTableView::initWithSize(const CCSize2D& viewSize, CCNode* container)
{
    if (!CCScrollView::initWithSize(viewSize, container)) return false;
    // A repeated init releases the earlier arrays instead of leaking them. It also clears the
    // table delegate and the fill order, so both have to be set after init.
    CC_SAFE_RELEASE_NULL(m_cellsInUse);
    CC_SAFE_RELEASE_NULL(m_freeCells);
    m_cellsInUse = new CCArrayForObjectSorting();
    m_freeCells = new CCArrayForObjectSorting();
    m_indicesInUse.clear();
    m_tableDelegate = nullptr;
    m_fillOrder = kCCTableViewFillBottomUp;
    setDirection(kCCScrollViewDirectionVertical);
    // The table is its own scroll delegate: scrolling arrives in didScroll(), which lays out the
    // visible cells.
    setDelegate(this);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Data-source helpers

uint32_t CCModTableView::cellCount() { return m_dataSource ? m_dataSource->numberOfCells(this) : 0; }

bool CCModTableView::uniformSizes() { return !m_dataSource || m_dataSource->hasUniformSize(); }

float CCModTableView::cellExtent(uint32_t index)
{
    if (!m_dataSource) return 0.0f;
    CCSize2D s = m_dataSource->cellSizeAt(this, index);
    return m_direction == kCCScrollViewDirectionHorizontal ? s.width : s.height;
}

// Height that indexForOffset() subtracts when it flips a top-down y. layoutVisibleCells() and
// onTouchEnded() subtract the same height beforehand so that the two cancel out, so all three must
// agree on it. With varying sizes it is the last cell's height, or 0 with fewer than two cells.
float CCModTableView::flipCompensation()
{
    if (!m_dataSource) return 0.0f;
    if (uniformSizes()) return m_dataSource->cellSize(this).height;
    uint32_t n = cellCount();
    return n >= 2 ? m_dataSource->cellSizeAt(this, n - 1).height : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Sizes and positions

void CCModTableView::updateContentSize()
{
    CCSize2D size;
    if (m_dataSource) {
        uint32_t n = cellCount();
        bool horizontal = m_direction == kCCScrollViewDirectionHorizontal;
        if (uniformSizes()) {
            CCSize2D s = m_dataSource->cellSize(this);
            size = horizontal ? CCSize2D(static_cast<float>(n) * s.width, s.height) : CCSize2D(s.width, static_cast<float>(n) * s.height);
        } else {
            // Lengths add up along the scroll direction and the largest cell sets the other side:
            // cells of 100x40 and 120x60 make 120x100 when vertical and 220x60 when horizontal.
            for (uint32_t i = 0; i < n; ++i) {
                CCSize2D s = m_dataSource->cellSizeAt(this, i);
                if (horizontal) {
                    size.width += s.width;
                    size.height = std::max(size.height, s.height);
                } else {
                    size.height += s.height;
                    size.width = std::max(size.width, s.width);
                }
            }
        }
    }
    setContentSize(size);
    // The offset is set only when the direction differs from the last call, so reloading in the
    // same direction does not jump back to the start.
    if (m_direction != m_lastDirection) {
        if (m_direction == kCCScrollViewDirectionHorizontal)
            setContentOffset(CCPoint2D(0.0f, 0.0f), false);
        else
            setContentOffset(CCPoint2D(0.0f, minOffset().y), false);
        m_lastDirection = m_direction;
    }
}

// Distance along the scroll direction taken up by the cells before this one, without the top-down
// flip. Heights of 10, 20 and 30 put index 2 at 30. Varying sizes cost one size query per earlier
// cell.
CCPoint2D CCModTableView::stackOffsetForIndex(uint32_t index)
{
    if (!m_dataSource) return CCPoint2D();
    bool horizontal = m_direction == kCCScrollViewDirectionHorizontal;
    float along = 0.0f;
    if (uniformSizes()) {
        CCSize2D s = m_dataSource->cellSize(this);
        along = static_cast<float>(index) * (horizontal ? s.width : s.height);
    } else {
        for (uint32_t i = 0; i < index; ++i) along += cellExtent(i);
    }
    return horizontal ? CCPoint2D(along, 0.0f) : CCPoint2D(0.0f, along);
}

CCPoint2D CCModTableView::cellPositionForIndex(uint32_t index)
{
    CCPoint2D p = stackOffsetForIndex(index);
    // Top-down fill counts from the container's top: in a container 50 high with cells of 10,
    // index 1 lands at 50 - 10 - 10 = 30.
    if (m_fillOrder == kCCTableViewFillTopDown && m_dataSource && m_container)
        p.y = m_container->getContentSize().height - p.y - m_dataSource->cellSizeAt(this, index).height;
    return p;
}

// The result is not limited to existing cells: it can be negative before the first one and n or
// more past the last, so callers have to clamp or check it.
int64_t CCModTableView::rawIndexForOffset(const CCPoint2D& point)
{
    if (!m_dataSource) return 0;
    bool horizontal = m_direction == kCCScrollViewDirectionHorizontal;
    float v = horizontal ? point.x : point.y;
    if (uniformSizes()) {
        CCSize2D s = m_dataSource->cellSize(this);
        float extent = horizontal ? s.width : s.height;
        // Cells without extent along the scroll direction: everything lies in the first.
        if (!(extent > 0.0f) || std::isnan(v)) return 0;
        // Clamped before the cast, because converting a double that does not fit the integer type
        // is undefined. Truncation goes toward zero: with an extent of 10, 25 gives 2 and -5 gives
        // 0.
        double q = std::trunc(static_cast<double>(v) / static_cast<double>(extent));
        return static_cast<int64_t>(std::clamp(q, -2147483648.0, 2147483647.0));
    }
    uint32_t n = cellCount();
    float sum = 0.0f;
    for (uint32_t k = 0; k < n; ++k) {
        // The first cell that starts beyond v follows the one holding v. With heights 10, 20, 30
        // and v = 15, the starts 0 and 10 are not beyond it but 30 is, so k = 2 gives 1. A
        // negative v gives -1 at once.
        if (sum > v) return static_cast<int64_t>(k) - 1;
        sum += cellExtent(k);
    }
    // No cell starts beyond v here. Up to the total length v belongs to the last cell; past it, n
    // stands for a point after the end, though a single cell still gives 0.
    if (sum >= v) return static_cast<int64_t>(n) - 1;
    return n >= 2 ? static_cast<int64_t>(n) : static_cast<int64_t>(n) - 1;
}

uint32_t CCModTableView::indexForOffset(const CCPoint2D& point)
{
    CCPoint2D p = point;
    if (m_fillOrder == kCCTableViewFillTopDown && m_container) p.y = m_container->getContentSize().height - p.y - flipCompensation();
    int64_t raw = rawIndexForOffset(p);
    return raw < 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(raw, 0xFFFFFFFEll));
}

// ---------------------------------------------------------------------------------------------
// Cells

void CCModTableView::didScroll(CCScrollView*) { layoutVisibleCells(); }

void CCModTableView::didZoom(CCScrollView*) {}

void CCModTableView::layoutVisibleCells()
{
    // cellCount() is 0 without a data source, so passing the next check also means m_dataSource
    // can be used below.
    uint32_t n = cellCount();
    if (n == 0 || !m_container || !m_cellsInUse) return;
    float scaleX = m_container->getScaleX();
    float scaleY = m_container->getScaleY();
    // A container scaled to nothing shows no cells (and must not divide by zero).
    if (scaleX == 0.0f || scaleY == 0.0f) return;
    // The view's size in container units: a view 300 wide over a container scaled to 0.5 spans
    // 600.
    float viewW = m_viewSize.width / scaleX;
    float viewH = m_viewSize.height / scaleY;

    CCPoint2D o = -getContentOffset();
    uint32_t maxIndex = n - 1;
    bool topDown = m_fillOrder == kCCTableViewFillTopDown;
    if (topDown) {
        float h = uniformSizes() ? m_dataSource->cellSize(this).height
                                 : (maxIndex != 0 ? m_dataSource->cellSizeAt(this, maxIndex).height : 0.0f);
        // This is the view's top edge, lowered by the height that indexForOffset() subtracts
        // again. With content 50 high, cells of 10, a view of 20 and offset -30, o.y is 30 + 20 -
        // 10 = 40, which flips to 0, so start is 0. Going down by 20 then flips to 20, so end is
        // 2.
        o.y += viewH - h;
    }
    uint32_t start = indexForOffset(o);
    o.y += topDown ? -viewH : viewH;
    o.x += viewW;
    // Indices past the last cell show nothing; clamping keeps the walk short when the content
    // has been pushed far beyond its end.
    uint32_t end = std::min(indexForOffset(o), maxIndex);

    while (m_cellsInUse->count() > 0 && cellAt(m_cellsInUse, 0)->getIndex() < start) recycleCell(cellAt(m_cellsInUse, 0));
    // The cells in use are sorted by index, so those out of range sit at the two ends and each
    // loop can stop at the first cell that stays.
    while (m_cellsInUse->count() > 0 && cellAt(m_cellsInUse, m_cellsInUse->count() - 1)->getIndex() > end)
        recycleCell(cellAt(m_cellsInUse, m_cellsInUse->count() - 1));

    // When the view lies past the last cell, start exceeds end and nothing is added. As end is at
    // most n - 1, i can always step beyond it without wrapping.
    for (uint32_t i = start; i <= end; ++i) {
        if (m_indicesInUse.count(i) == 0) showCellAt(i);
    }
}

void CCModTableView::showCellAt(uint32_t index)
{
    if (index == kInvalidIndex || !m_dataSource || !m_container) return;
    uint32_t n = cellCount();
    if (n == 0 || index > n - 1) return;
    // A cell already shown for this index goes to the reuse queue first, so the data source can
    // get it back from dequeueCell() in the call below.
    if (CCTableViewCell* shown = findCell(index)) recycleCell(shown);

    CCTableViewCell* cell = m_dataSource->cellAtIndex(this, index);
    ENGINE_CHECK(cell, "CCModTableView: the data source gave no cell; nothing shown");
    ENGINE_CHECK(!m_cellsInUse->containsObject(cell), "CCModTableView: the data source gave a cell that is already shown; nothing shown");
    // Place.
    cell->setAnchorPoint(CCPoint2D(0.0f, 1.0f));
    cell->setPosition(cellPositionForIndex(index));
    // The index must be in place before insertSorted(): layoutVisibleCells() trims by that order
    // and findCell() searches by it.
    cell->setIndex(index);
    // Adopt.
    if (cell->getParent() != m_container) {
        if (cell->getParent()) cell->removeFromParent(false);
        m_container->addChild(cell);
    }
    m_cellsInUse->insertSorted(cell);
    m_indicesInUse.insert(index);
    m_container->reorderChild(cell, static_cast<int32_t>(index));
}

void CCModTableView::recycleCell(CCTableViewCell* cell)
{
    if (!cell || !m_freeCells || !m_cellsInUse) return;
    // Hold the cell: the reuse queue takes it before it leaves the container.
    m_freeCells->addObject(cell);
    // Both removals come before reset(), since they depend on the index the cell was shown under.
    m_cellsInUse->removeSorted(cell);
    m_indicesInUse.erase(cell->getIndex());
    cell->reset();
    if (m_container && cell->getParent() == m_container) m_container->removeChild(cell, true);
}

CCTableViewCell* CCModTableView::findCell(uint32_t index) const
{
    if (!m_cellsInUse || m_indicesInUse.count(index) == 0) return nullptr;
    return static_cast<CCTableViewCell*>(m_cellsInUse->findById(index));
}

CCTableViewCell* CCModTableView::dequeueCell()
{
    if (!m_freeCells || m_freeCells->count() == 0) return nullptr;
    CCTableViewCell* cell = cellAt(m_freeCells, 0);
    // Removing the cell from the queue drops the queue's reference, so this one keeps it alive
    // until the caller has taken it.
    cell->retain();
    cell->autorelease();
    m_freeCells->removeObjectAtIndex(0);
    return cell;
}

void CCModTableView::reloadData()
{
    if (!m_cellsInUse || !m_freeCells) return;
    // The array is not changed while it is being walked; it is replaced as a whole afterwards. By
    // then the reuse queue holds its own reference to each cell.
    for (CCObject* object : *m_cellsInUse) {
        auto* cell = static_cast<CCTableViewCell*>(object);
        m_freeCells->addObject(cell);
        cell->reset();
        if (m_container && cell->getParent() == m_container) m_container->removeChild(cell, true);
    }
    m_indicesInUse.clear();
    m_cellsInUse->release();
    m_cellsInUse = new CCArrayForObjectSorting();
    // Runs once no cell is recorded as shown, so a layout set off by the new size or offset cannot
    // mix in cells of the old data.
    updateContentSize();
    if (cellCount() > 0) layoutVisibleCells();
}

void CCModTableView::setFillOrder(int32_t order)
{
    if (m_fillOrder == order) return;
    m_fillOrder = order;
    // Shown cells were placed under the old order, so they are recycled and placed again. With
    // none shown, the next layout simply uses the new order.
    if (m_cellsInUse && m_cellsInUse->count() > 0) reloadData();
}

void CCModTableView::scrollToCell(uint32_t index, float duration)
{
    if (index == kInvalidIndex || !m_dataSource) return;
    uint32_t n = cellCount();
    if (n == 0 || index > n - 1) return;
    // Starts at the minimum offset and adds the heights of the earlier cells: from -300, index 3
    // with cells of 40 gives -180.
    float y = minOffset().y;
    for (uint32_t i = 0; i < index; ++i) y += m_dataSource->cellSizeAt(this, i).height;
    scrollInDuration(CCPoint2D(minOffset().x, y), duration);
}

void CCModTableView::settleContainer() { relocateContainer(false); }

void CCModTableView::jumpToTop() { setContentOffset(CCPoint2D(0.0f, minOffset().y), false); }

void CCModTableView::scrollToTop()
{
    relocateContainer(false);
    jumpToTop();
}

void CCModTableView::setSwipeAllowed(bool allowed) { m_horizontalSwipeAllowed = allowed; }

// ---------------------------------------------------------------------------------------------
// Touches

bool CCModTableView::touchBegan(CCTouch* touch, CCEvent* event) { return onTouchBegan(touch, event); }
void CCModTableView::touchMoved(CCTouch* touch, CCEvent* event) { onTouchMoved(touch, event); }
void CCModTableView::touchEnded(CCTouch* touch, CCEvent* event) { onTouchEnded(touch, event); }

void CCModTableView::resetSwipe()
{
    m_swipeState = kCCTableSwipeUndecided;
    m_swipeDecided = false;
    m_swipeDistance = CCPoint2D();
}

void CCModTableView::touchCancelled(CCTouch* touch, CCEvent* event)
{
    // A cancelled touch never ends, so its classification would otherwise carry over and turn
    // the next tap into a swipe (or swallow it).
    resetSwipe();
    CCScrollView::touchCancelled(touch, event);
}

bool CCModTableView::onTouchBegan(CCTouch* touch, CCEvent* event)
{
    // Only the distance is cleared here; the swipe state and the decision rely on the resets in
    // onTouchEnded() and touchCancelled().
    m_swipeDistance = CCPoint2D();
    return CCScrollView::touchBegan(touch, event);
}

void CCModTableView::onTouchMoved(CCTouch* touch, CCEvent* event)
{
    if (!isVisible() || !touch) return;
    if (m_swipeDetection) {
        if (!m_swipeDecided) {
            // Sums signed deltas, so moving back and forth cancels out. The sum freezes once a
            // direction is decided, and onTouchEnded() reads the swipe's direction from its sign.
            m_swipeDistance += touch->getDelta();
            if (!m_horizontalSwipeAllowed) {
                // The decision flag stays unset, so allowing swipes during the touch still takes
                // effect. Any move here also keeps onTouchEnded() from reporting a tap.
                m_swipeState = kCCTableSwipeScrolling;
            } else if (std::fabs(m_swipeDistance.y) >= kSwipeThreshold) {
                // Vertical movement is tested first, so a move that reaches the threshold on both
                // axes at once scrolls.
                m_swipeDecided = true;
                m_swipeState = kCCTableSwipeScrolling;
            } else if (std::fabs(m_swipeDistance.x) >= kSwipeThreshold) {
                m_swipeDecided = true;
                m_swipeState = kCCTableSwipeHorizontal;
            }
        }
        // Until the touch counts as scrolling the base class does not see the move, so the content
        // stays still while undecided and during a swipe.
        if (m_swipeState != kCCTableSwipeScrolling) return;
    }
    if (!m_touches || !m_touches->containsObject(touch) || !m_scrollEnabled) return;
    CCScrollView::touchMoved(touch, event);
}

void CCModTableView::onTouchEnded(CCTouch* touch, CCEvent* event)
{
    if (!isVisible() || !touch) return;
    // The tap report or the swipe may lead the owner to remove and release the table.
    retain();
    // A tap needs a single tracked touch that has not scrolled. This is read before the base class
    // handles the touch end below.
    if (m_touches && m_touches->count() == 1 && m_touches->containsObject(touch) && !m_touchHasMoved && m_container) {
        CCPoint2D local = m_container->touchToLocal(touch);
        CCPoint2D p = local;
        // Cancels the height that indexForOffset() subtracts, leaving the plain distance from the
        // top. With content 50 high and cells of 10, y = 35 becomes 25, then 50 - 25 - 10 = 15,
        // which is index 1.
        if (m_fillOrder == kCCTableViewFillTopDown) p.y -= flipCompensation();
        uint32_t index = indexForOffset(p);
        if (CCTableViewCell* cell = findCell(index)) {
            // Measured from the cell's own bottom edge, whatever the heights of the others.
            CCPoint2D inCell(local.x, local.y - cellPositionForIndex(index).y);
            if (m_swipeState == kCCTableSwipeUndecided && m_tableDelegate) m_tableDelegate->cellTouched(this, cell, inCell);
        }
    }
    // The handler gets true for a swipe toward positive x and false otherwise.
    if (m_swipeDetection && m_swipeState == kCCTableSwipeHorizontal && s_swipeHandler) s_swipeHandler(m_swipeDistance.x > 0.0f);
    // Every touch end starts the next touch undecided, also after a scroll.
    m_swipeState = kCCTableSwipeUndecided;
    m_swipeDecided = false;
    m_swipeDistance = CCPoint2D();
    CCScrollView::touchEnded(touch, event);
    // Balances the retain() above and may destroy the table, so no member may be touched after it.
    release();
}

} // namespace engine::extension
