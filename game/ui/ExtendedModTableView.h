// A table of reused cells over the case selector's scroll view: only the cells between the first and the last
// visible index live in the container, the rest wait for dequeueCell. A drag decided as a sideways swipe posts
// "HorizontalSwipe" on release before any tap is reported. Main thread only.
#pragma once
#include <cstdint>
#include <set>

#include "engine/extensions/CCArrayForObjectSorting.h"
#include "engine/extensions/CCTableViewCell.h"
#include "game/ui/ExtendedScrollView.h"

class ExtendedModTableView;

class ExtendedModTableViewDataSource {
public:
    virtual engine::CCSize2D cellSize(ExtendedModTableView* table) = 0;
    virtual engine::extension::CCTableViewCell* cellAtIndex(ExtendedModTableView* table, uint32_t index) = 0;
    virtual uint32_t numberOfCells(ExtendedModTableView* table) = 0;
    virtual bool hasUniformSize() = 0;
    virtual engine::CCSize2D cellSizeAt(ExtendedModTableView* table, uint32_t index) = 0;

protected:
    ~ExtendedModTableViewDataSource() = default;
};

class ExtendedModTableViewDelegate : public engine::extension::CCScrollViewDelegate {
public:
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}
    // point: the touch inside the cell, y from the cell's bottom edge.
    virtual void cellTouched(ExtendedModTableView* table, engine::extension::CCTableViewCell* cell,
                             const engine::CCPoint2D& point) = 0;
};

class ExtendedModTableView : public ExtendedScrollView, public engine::extension::CCScrollViewDelegate {
public:
    static constexpr int kTopDown = 0;
    static constexpr int kBottomUp = 1;

    ExtendedModTableView();
    ~ExtendedModTableView() override;
    // Autoreleased; null when init fails. The data source is not retained.
    static ExtendedModTableView* create(ExtendedModTableViewDataSource* source, const engine::CCSize2D& viewSize);
    bool initWithSize(const engine::CCSize2D& viewSize, engine::CCNode* container) override;

    void didScroll(engine::extension::CCScrollView*) override { layoutVisibleCells(); }
    void didZoom(engine::extension::CCScrollView*) override {}

    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    void setFillOrder(int order);
    int getFillOrder() const { return fillOrder; }
    void reloadData();
    engine::extension::CCTableViewCell* findCell(uint32_t index) const;
    engine::extension::CCTableViewCell* dequeueCell();
    void scrollToRow(int row);
    void updateContentSize();
    void layoutVisibleCells();
    void updateCellAtIndex(uint32_t index);
    engine::CCPoint2D offsetFromIndex(uint32_t index);
    uint32_t indexFromOffset(engine::CCPoint2D offset);

    void setTableDelegate(ExtendedModTableViewDelegate* d) { tableDelegate = d; }
    ExtendedModTableViewDelegate* getTableDelegate() const { return tableDelegate; }
    const std::set<uint32_t>& getIndexSet() const { return indexSet; }
    engine::extension::CCArrayForObjectSorting* getCellsShown() const { return cellsShown; }
    engine::extension::CCArrayForObjectSorting* getCellsFree() const { return cellsFree; }

private:
    uint32_t cellCount();
    engine::CCSize2D sizeAt(uint32_t index);
    int64_t rawIndex(const engine::CCPoint2D& offset);
    // Whether a tap point (shifted as the tap handling does) lies on the list.
    bool tapInside(engine::CCPoint2D p);
    void moveOutOfSight(engine::extension::CCTableViewCell* cell);

    int fillOrder = kBottomUp;
    std::set<uint32_t> indexSet;
    engine::extension::CCArrayForObjectSorting* cellsShown = nullptr;
    engine::extension::CCArrayForObjectSorting* cellsFree = nullptr;
    ExtendedModTableViewDataSource* dataSource = nullptr;
    ExtendedModTableViewDelegate* tableDelegate = nullptr;
    int lastDirection = -1;
};
