// Base of the game's list screens (skills bar, city hints, shop items, timers, skill tree,
// customisation items, suspect photos and questions): a localised layer that owns one table view,
// serves as its data source and delegate, and keeps per-cell touchable and marked flags and a
// selected index for its subclass. A language change reloads the list.
// The flag sets hold one bit per cell; the subclass appends them while building its list.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/extensions/CCModTableView.h"
#include "game/foundation/DetLocalizedObject.h"

class DetectiveTableNode : public DetLocalizedLayer,
                           public engine::extension::CCModTableViewDataSource,
                           public engine::extension::CCModTableViewDelegate {
public:
    explicit DetectiveTableNode(bool perCellSizes);
    ~DetectiveTableNode() override;

    // The layer's init; subclasses build their data, then call buildTable.
    bool init() override;
    // Nothing here; lists that animate override it.
    void update(float dt) override;
    void relocalize() override;

    // Lists with a highlight override it; the base only logs that it was not.
    virtual void removeHighlight();
    bool hasUniformSize() override;
    // No selection; every cell touchable and unmarked.
    virtual void resetCellFlags();
    virtual void reloadTable();
    virtual void setSwipeAllowed(bool allowed);
    // World rectangle of a cell of a vertical, top-down list with uniform cells (tutorial
    // highlights); the zero rectangle for an index outside the list.
    virtual engine::CCRect2D cellRect(int32_t index);

    // Only the table takes touches; the node itself never registers.
    void setTouchEnabled(bool on) override;
    void setTouchPriority(int32_t priority) override;

    void setSwipeDetection(bool on);
    void setScrollEnabled(bool on);
    void scrollToCell(int32_t index, float duration);
    void scrollToTop();

    void setAllCellsTouchable(bool on);
    // Indices outside the flag set are refused with a log line.
    void setCellTouchable(int32_t index, bool on);
    void setCellMarked(int32_t index, bool on);
    // False outside the flag set.
    bool isCellTouchable(int32_t index) const;
    bool isCellMarked(int32_t index) const;
    // One more cell's flags, as a subclass does for each cell of its list.
    void appendCellFlags(bool touchable = true, bool marked = false);
    size_t touchableFlagCount() const { return touchableCells_.size(); }
    size_t markedFlagCount() const { return markedCells_.size(); }

    engine::extension::CCModTableView* getTable() const { return table_; }
    int32_t getSelectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int32_t index) { selectedIndex_ = index; }
    bool areCellTouchesLocked() const { return cellTouchesLocked_; }
    void setCellTouchesLocked(bool locked) { cellTouchesLocked_ = locked; }
    float getCellHeightFactor() const { return cellHeightFactor_; }

protected:
    // Creates the vertical, top-down table of that view size with this node as data source and
    // delegate, adds it, loads it, schedules the per-frame update and calls onTableBuilt.
    void buildTable(const engine::CCSize2D& viewSize);
    virtual void onTableBuilt() {}

    float cellHeightFactor_ = 1.0f;
    engine::extension::CCModTableView* table_ = nullptr;
    bool perCellSizes_;
    bool cellTouchesLocked_ = false;
    int32_t selectedIndex_ = -1;
    std::vector<bool> markedCells_;
    std::vector<bool> touchableCells_;
};
