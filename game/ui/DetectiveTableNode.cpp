/*
 * Wraps one table view for list screens and keeps a touchable and a marked flag for each cell. A
 * subclass prepares its data and flags, then calls buildTable, which creates the table and loads
 * it with this node as data source and delegate. The calls that pass through to the table do
 * nothing before that, while the flag methods work without it. Reloading the table leaves flags
 * and selection as they are.
 */
#include "game/ui/DetectiveTableNode.h"

#include "engine/core/CCLog.h"
#include "game/ui/TableSwipeEvents.h"

using engine::extension::CCModTableView;

namespace {

bool setBit(std::vector<bool>& bits, int32_t index, bool on, const char* setName)
{
    if (index < 0 || static_cast<size_t>(index) >= bits.size()) {
        engine::CCLog("UI: cell %d is outside the list's %s flags (%zu cells); ignored", index, setName, bits.size());
        return false;
    }
    bits[static_cast<size_t>(index)] = on;
    return true;
}

bool getBit(const std::vector<bool>& bits, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < bits.size() && bits[static_cast<size_t>(index)];
}

} // namespace

DetectiveTableNode::DetectiveTableNode(bool perCellSizes) : perCellSizes_(perCellSizes) { installTableSwipeEvents(); }

DetectiveTableNode::~DetectiveTableNode() = default;

bool DetectiveTableNode::init() { return engine::CCLayer::init(); }

void DetectiveTableNode::update(float) {}

void DetectiveTableNode::relocalize() { reloadTable(); }

void DetectiveTableNode::removeHighlight() { engine::CCLog("RemoveHighlight not overriden!"); }

// The table asks the opposite question to the one the constructor takes.
bool DetectiveTableNode::hasUniformSize() { return !perCellSizes_; }

void DetectiveTableNode::resetCellFlags()
{
    // Without a table only the selection is reset. The sets grow but do not shrink: with 10 flags
    // and 8 cells, entries 8 and 9 keep their old values.
    selectedIndex_ = -1;
    uint32_t n = table_ ? numberOfCells(table_) : 0;
    // The sets cover at least every cell of the list, so these writes stay inside them.
    if (touchableCells_.size() < n) touchableCells_.resize(n, true);
    if (markedCells_.size() < n) markedCells_.resize(n, false);
    for (uint32_t i = 0; i < n; ++i) {
        touchableCells_[i] = true;
        markedCells_[i] = false;
    }
}

void DetectiveTableNode::reloadTable()
{
    if (table_) table_->reloadData();
}

void DetectiveTableNode::setSwipeDetection(bool on)
{
    if (table_) table_->setSwipeDetection(on);
}

void DetectiveTableNode::setScrollEnabled(bool on)
{
    if (table_) table_->setScrollEnabled(on);
}

void DetectiveTableNode::setSwipeAllowed(bool allowed)
{
    if (table_) table_->setSwipeAllowed(allowed);
}

void DetectiveTableNode::scrollToCell(int32_t index, float duration)
{
    // The sign is tested before the cast, since -1, the value for no selection, would become
    // 4294967295.
    if (table_ && index >= 0) table_->scrollToCell(static_cast<uint32_t>(index), duration);
}

void DetectiveTableNode::scrollToTop()
{
    if (table_) table_->scrollToTop();
}

void DetectiveTableNode::setAllCellsTouchable(bool on) { touchableCells_.assign(touchableCells_.size(), on); }

void DetectiveTableNode::setCellTouchable(int32_t index, bool on) { setBit(touchableCells_, index, on, "touchable"); }

void DetectiveTableNode::setCellMarked(int32_t index, bool on) { setBit(markedCells_, index, on, "marked"); }

bool DetectiveTableNode::isCellTouchable(int32_t index) const { return getBit(touchableCells_, index); }

bool DetectiveTableNode::isCellMarked(int32_t index) const { return getBit(markedCells_, index); }

void DetectiveTableNode::appendCellFlags(bool touchable, bool marked)
{
    // Both sets get an entry, so a list built through this method keeps them equally long.
    touchableCells_.push_back(touchable);
    markedCells_.push_back(marked);
}

void DetectiveTableNode::setTouchEnabled(bool on)
{
    if (table_) table_->setTouchEnabled(on);
}

void DetectiveTableNode::setTouchPriority(int32_t priority)
{
    engine::CCLayer::setTouchPriority(priority);
    if (table_) table_->setTouchPriority(priority);
}

engine::CCRect2D DetectiveTableNode::cellRect(int32_t index)
{
    engine::CCRect2D rect;
    if (!table_ || index < 0) return rect;
    uint32_t n = numberOfCells(table_);
    // The empty list is ruled out first, because n - 1 would wrap around for an unsigned zero.
    if (n == 0 || static_cast<uint32_t>(index) > n - 1) return rect;
    engine::CCSize2D size = cellSizeAt(table_, 0);
    engine::CCPoint2D origin = getParent() ? getParent()->localToWorld(getPosition()) : getPosition();
    // Starts at the top slot of the view, then adds how far the list is scrolled from its top and
    // goes down one height per index. In a view 300 high with cells of 60, cell 2 lies 120 above
    // the node's origin at the top of the list, and 150 after scrolling by 30. The result may lie
    // outside the visible part.
    origin.y += table_->getViewSize().height - size.height;
    origin.y += (table_->getContentOffset().y - table_->minOffset().y) - static_cast<float>(index) * size.height;
    return engine::CCRect2D(origin, size);
}

void DetectiveTableNode::buildTable(const engine::CCSize2D& viewSize)
{
    table_ = CCModTableView::create(this, viewSize);
    if (!table_) return;
    table_->setDirection(engine::extension::kCCScrollViewDirectionVertical);
    table_->setTableDelegate(this);
    table_->setFillOrder(engine::extension::kCCTableViewFillTopDown);
    addChild(table_);
    // Loading calls the data source straight away, so the subclass's data must be ready and the
    // direction and fill order already set. onTableBuilt then finds a loaded table.
    table_->reloadData();
    scheduleFrameUpdate();
    onTableBuilt();
}
