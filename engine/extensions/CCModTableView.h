// The game's list widget: a scroll view showing a column (or row) of cells from a data source.
// Only the cells in the visible index range live in the container; the rest wait in a reuse
// queue. It can tell a vertical scroll from a horizontal swipe (reported through the swipe
// handler instead of scrolling), scrolling by touch can be switched off, and taps are reported
// with the touch point inside the cell. Main thread only.
#pragma once
#include <cstdint>
#include <set>

#include "engine/extensions/CCArrayForObjectSorting.h"
#include "engine/extensions/CCScrollView.h"
#include "engine/extensions/CCTableViewCell.h"

namespace engine::extension {

class CCModTableView;

class CCModTableViewDataSource {
public:
    virtual ~CCModTableViewDataSource() = default;
    // The size of every cell when the sizes are uniform.
    virtual CCSize2D cellSize(CCModTableView* table) = 0;
    // A cell set up for the index, from dequeueCell or new; autoreleased.
    virtual CCTableViewCell* cellAtIndex(CCModTableView* table, uint32_t index) = 0;
    virtual uint32_t numberOfCells(CCModTableView* table) = 0;
    virtual bool hasUniformSize() = 0;
    virtual CCSize2D cellSizeAt(CCModTableView* table, uint32_t) { return cellSize(table); }
};

class CCModTableViewDelegate : public CCScrollViewDelegate {
public:
    // point: the touch inside the cell, y measured from the cell's bottom edge, x the container x.
    virtual void cellTouched(CCModTableView* table, CCTableViewCell* cell, const CCPoint2D& point) = 0;
};

enum CCTableViewFillOrder : int32_t {
    kCCTableViewFillTopDown = 0,
    kCCTableViewFillBottomUp = 1,
};

enum CCTableViewSwipeState : int32_t {
    kCCTableSwipeUndecided = 0,
    kCCTableSwipeHorizontal = 1,
    kCCTableSwipeScrolling = 2,
};

// Receives every horizontal swipe a table decides (true: to the right). The engine knows no game
// events; the game installs a handler that posts its own.
using CCHorizontalSwipeHandler = void (*)(bool toRight);

class CCModTableView : public CCScrollView, public CCScrollViewDelegate {
public:
    static constexpr uint32_t kInvalidIndex = 0xFFFFFFFFu;
    // Finger travel, in points along one axis, that classifies a touch as scroll or swipe.
    static constexpr float kSwipeThreshold = 10.0f;

    CCModTableView();
    ~CCModTableView() override;
    // Autoreleased, vertical, bottom-up; null when init fails. The data source is not retained.
    static CCModTableView* create(CCModTableViewDataSource* dataSource, const CCSize2D& viewSize);

    bool initWithSize(const CCSize2D& viewSize, CCNode* container) override;

    // The table's own scroll reports: every offset change lays the cells out again.
    void didScroll(CCScrollView* view) override;
    void didZoom(CCScrollView* view) override;
    virtual void layoutVisibleCells();
    virtual void scrollToTop();
    virtual void setSwipeAllowed(bool allowed);

    bool touchBegan(CCTouch* touch, CCEvent* event) override;
    void touchMoved(CCTouch* touch, CCEvent* event) override;
    void touchEnded(CCTouch* touch, CCEvent* event) override;
    void touchCancelled(CCTouch* touch, CCEvent* event) override;

    void setFillOrder(int32_t order);
    int32_t getFillOrder() const { return m_fillOrder; }
    void reloadData();
    CCTableViewCell* findCell(uint32_t index) const;
    // A cell from the front of the reuse queue (autoreleased), or null.
    CCTableViewCell* dequeueCell();
    void updateContentSize();
    void showCellAt(uint32_t index);
    void recycleCell(CCTableViewCell* cell);
    CCPoint2D stackOffsetForIndex(uint32_t index);
    CCPoint2D cellPositionForIndex(uint32_t index);
    // Signed: -1 before the first cell of a per-cell table, n past its end.
    int64_t rawIndexForOffset(const CCPoint2D& point);
    uint32_t indexForOffset(const CCPoint2D& point);
    // Brings the top of the cell to the top of the view (vertical, top-down tables), unclamped.
    void scrollToCell(uint32_t index, float duration);
    void settleContainer();
    void jumpToTop();

    CCModTableViewDataSource* getDataSource() const { return m_dataSource; }
    void setDataSource(CCModTableViewDataSource* source) { m_dataSource = source; }
    CCModTableViewDelegate* getTableDelegate() const { return m_tableDelegate; }
    void setTableDelegate(CCModTableViewDelegate* delegate) { m_tableDelegate = delegate; }
    void setSwipeDetection(bool on) { m_swipeDetection = on; }
    bool isSwipeDetection() const { return m_swipeDetection; }
    void setScrollEnabled(bool on) { m_scrollEnabled = on; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    bool isSwipeAllowed() const { return m_horizontalSwipeAllowed; }
    int32_t getSwipeState() const { return m_swipeState; }
    bool isSwipeDecided() const { return m_swipeDecided; }
    CCPoint2D getSwipeDistance() const { return m_swipeDistance; }
    const std::set<uint32_t>& getIndicesInUse() const { return m_indicesInUse; }
    CCArrayForObjectSorting* getCellsInUse() const { return m_cellsInUse; }
    CCArrayForObjectSorting* getFreeCells() const { return m_freeCells; }

    static void setHorizontalSwipeHandler(CCHorizontalSwipeHandler handler);
    static CCHorizontalSwipeHandler getHorizontalSwipeHandler();

protected:
    virtual bool onTouchBegan(CCTouch* touch, CCEvent* event);
    virtual void onTouchMoved(CCTouch* touch, CCEvent* event);
    virtual void onTouchEnded(CCTouch* touch, CCEvent* event);

    uint32_t cellCount();
    bool uniformSizes();
    // Extent of cell i along the scroll direction.
    float cellExtent(uint32_t index);
    // The height taken off a point before the top-down flip, so that the flip lands on the
    // distance from the content's top edge.
    float flipCompensation();
    // Sets the swipe classification back to undecided.
    void resetSwipe();

    int32_t m_fillOrder = kCCTableViewFillBottomUp;
    std::set<uint32_t> m_indicesInUse;
    CCArrayForObjectSorting* m_cellsInUse = nullptr;
    CCArrayForObjectSorting* m_freeCells = nullptr;
    CCModTableViewDataSource* m_dataSource = nullptr;
    CCModTableViewDelegate* m_tableDelegate = nullptr;
    int32_t m_lastDirection = -1;
    bool m_swipeDetection = false;
    bool m_scrollEnabled = true;
    int32_t m_swipeState = kCCTableSwipeUndecided;
    bool m_swipeDecided = false;
    CCPoint2D m_swipeDistance;
    bool m_horizontalSwipeAllowed = true;
};

} // namespace engine::extension
