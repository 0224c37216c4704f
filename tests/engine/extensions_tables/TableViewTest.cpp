// Table view: visible cells and their reuse, placement for both fill orders and per-cell sizes,
// tap points inside cells, swipe classification, and the sorted arrays behind the shown cells.
#include <map>
#include <vector>

#include "TablesFixture.h"
#include "engine/core/CCArray.h"
#include "engine/extensions/CCArrayForObjectSorting.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/extensions/CCTableViewCell.h"

using namespace engine;
using namespace engine::extension;

namespace {

constexpr float kTol = 1e-3f;

// Uniform cells of `size`, or per-cell heights when `heights` is not empty. Cells come from the
// reuse queue when it has one.
class Source : public CCModTableViewDataSource {
public:
    CCSize2D cellSize(CCModTableView*) override { return size; }
    CCTableViewCell* cellAtIndex(CCModTableView* table, uint32_t) override
    {
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = CCTableViewCell::create();
            ++created;
        }
        return cell;
    }
    uint32_t numberOfCells(CCModTableView*) override { return heights.empty() ? count : static_cast<uint32_t>(heights.size()); }
    bool hasUniformSize() override { return heights.empty(); }
    CCSize2D cellSizeAt(CCModTableView* table, uint32_t index) override
    {
        if (heights.empty() || index >= heights.size()) return cellSize(table);
        return CCSize2D(size.width, heights[index]);
    }

    CCSize2D size{100, 20};
    uint32_t count = 10;
    std::vector<float> heights;
    int created = 0;
};

struct Tap {
    uint32_t index;
    CCPoint2D point;
};

class Delegate : public CCModTableViewDelegate {
public:
    void didScroll(CCScrollView*) override {}
    void didZoom(CCScrollView*) override {}
    void cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point) override { taps.push_back({cell->getIndex(), point}); }
    std::vector<Tap> taps;
};

std::vector<bool> g_swipes;
void recordSwipe(bool toRight) { g_swipes.push_back(toRight); }

class TableViewTest : public det::test::TablesTest {
protected:
    void SetUp() override
    {
        TablesTest::SetUp();
        g_swipes.clear();
        CCModTableView::setHorizontalSwipeHandler(&recordSwipe);
    }
    void TearDown() override
    {
        CCModTableView::setHorizontalSwipeHandler(nullptr);
        TablesTest::TearDown();
    }

    // Built the way the game's lists build theirs: a 100 x 80 window at (20, 20).
    CCModTableView* makeTable(int32_t fillOrder = kCCTableViewFillTopDown, int32_t direction = kCCScrollViewDirectionVertical)
    {
        CCModTableView* t = CCModTableView::create(&source, CCSize2D(100, 80));
        t->setDirection(direction);
        t->setTableDelegate(&delegate);
        t->setFillOrder(fillOrder);
        t->setPosition(CCPoint2D(20, 20));
        scene->addChild(t);
        t->reloadData();
        return t;
    }
    std::vector<uint32_t> shown(CCModTableView* t)
    {
        std::vector<uint32_t> indices;
        for (CCObject* o : *t->getCellsInUse()) indices.push_back(static_cast<CCTableViewCell*>(o)->getIndex());
        EXPECT_EQ(indices.size(), t->getIndicesInUse().size());
        return indices;
    }
    uint32_t cellChildren(CCModTableView* t)
    {
        uint32_t n = 0;
        if (CCArray* children = t->getContainer()->getChildren())
            for (CCObject* o : *children)
                if (dynamic_cast<CCTableViewCell*>(o)) ++n;
        return n;
    }

    Source source;
    Delegate delegate;
};

using Indices = std::vector<uint32_t>;

TEST_F(TableViewTest, NewVerticalTableStartsAtTheTopAndShowsOnlyVisibleCells)
{
    CCModTableView* t = makeTable();
    EXPECT_TRUE(t->getContentSize().equals(CCSize2D(100, 200)));
    EXPECT_TRUE(t->getContentOffset().equals(CCPoint2D(0, -120)));
    EXPECT_EQ(shown(t), (Indices{0, 1, 2, 3, 4}));
    EXPECT_EQ(cellChildren(t), 5u);
    // Cell 0 at the top of the content; each cell's z order is its index.
    for (uint32_t i : shown(t)) {
        CCTableViewCell* c = t->findCell(i);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->getPosition().equals(CCPoint2D(0, 180.0f - 20.0f * i))) << i;
        EXPECT_TRUE(c->getAnchorPoint().equals(CCPoint2D(0, 1)));
        EXPECT_EQ(c->getZOrder(), static_cast<int32_t>(i));
    }
    EXPECT_EQ(t->findCell(7), nullptr);
}

TEST_F(TableViewTest, ScrollingRecyclesCellsAndReusesThem)
{
    source.count = 100;
    CCModTableView* t = makeTable();
    int initial = source.created;
    float top = t->getContentOffset().y;
    for (int step = 1; step <= 150; ++step) {
        t->setContentOffset(CCPoint2D(0, top + 10.0f * step), false);
        EXPECT_LE(cellChildren(t), 6u);
        EXPECT_LE(t->getFreeCells()->count(), 2u);
    }
    EXPECT_LE(source.created, initial + 1);
    // 1500 points down from the top: cells 75 .. 79 are in view.
    EXPECT_EQ(shown(t), (Indices{75, 76, 77, 78, 79}));

    // A jump far past the end shows nothing and walks no endless range.
    t->setContentOffset(CCPoint2D(0, 1e9f), false);
    EXPECT_TRUE(shown(t).empty());
    t->setContentOffset(CCPoint2D(0, top), false);
    EXPECT_EQ(shown(t), (Indices{0, 1, 2, 3, 4}));
}

TEST_F(TableViewTest, PlacementForBothFillOrdersDirectionsAndPerCellSizes)
{
    // Bottom-up: cell 0 at the bottom of the content.
    CCModTableView* up = makeTable(kCCTableViewFillBottomUp);
    EXPECT_TRUE(up->cellPositionForIndex(0).equals(CCPoint2D(0, 0)));
    EXPECT_TRUE(up->cellPositionForIndex(3).equals(CCPoint2D(0, 60)));
    up->setContentOffset(CCPoint2D(0, 0), false);
    EXPECT_EQ(shown(up), (Indices{0, 1, 2, 3, 4}));

    // Horizontal: cells along x, the offset starting at the left.
    source.size = CCSize2D(30, 80);
    CCModTableView* across = makeTable(kCCTableViewFillTopDown, kCCScrollViewDirectionHorizontal);
    EXPECT_TRUE(across->getContentSize().equals(CCSize2D(300, 80)));
    EXPECT_TRUE(across->getContentOffset().equals(CCPoint2D(0, 0)));
    EXPECT_TRUE(across->cellPositionForIndex(2).equals(CCPoint2D(60, 0)));
    EXPECT_EQ(shown(across), (Indices{0, 1, 2, 3}));
    across->setContentOffset(CCPoint2D(-100, 0), false);
    EXPECT_EQ(shown(across), (Indices{3, 4, 5, 6}));

    // Per-cell heights 30, 10, 20, 40: the sums place them, top-down.
    source.size = CCSize2D(100, 20);
    source.heights = {30, 10, 20, 40};
    CCModTableView* mixed = makeTable();
    EXPECT_TRUE(mixed->getContentSize().equals(CCSize2D(100, 100)));
    EXPECT_TRUE(mixed->getContentOffset().equals(CCPoint2D(0, -20)));
    const float expectedY[] = {70, 60, 40, 0};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(mixed->cellPositionForIndex(i).equals(CCPoint2D(0, expectedY[i]))) << i;
    EXPECT_EQ(shown(mixed), (Indices{0, 1, 2, 3}));
}

TEST_F(TableViewTest, TapsReportTheCellAndThePointInsideIt)
{
    struct Case {
        std::vector<float> heights; // empty: uniform 20
        float worldY;
        uint32_t index;
        float y; // from the cell's bottom edge
    };
    // Uniform table scrolled to the top: container origin at world y -100, cell i at 180 - 20 i.
    // Per-cell heights 30, 10, 20, 40 at the top: container at world y 0, cells at 70, 60, 40, 0.
    const Case cases[] = {
        {{}, 95, 0, 15}, {{}, 81, 0, 1}, {{}, 45, 2, 5}, {{}, 21, 3, 1},
        {{30, 10, 20, 40}, 85, 0, 15}, {{30, 10, 20, 40}, 65, 1, 5},
        {{30, 10, 20, 40}, 50, 2, 10}, {{30, 10, 20, 40}, 30, 3, 30},
    };
    for (const Case& c : cases) {
        source.heights = c.heights;
        delegate.taps.clear();
        CCModTableView* t = makeTable();
        tap(50, c.worldY);
        ASSERT_EQ(delegate.taps.size(), 1u) << c.worldY;
        EXPECT_EQ(delegate.taps[0].index, c.index) << c.worldY;
        EXPECT_NEAR(delegate.taps[0].point.y, c.y, kTol) << "heights " << c.heights.size() << " at " << c.worldY;
        EXPECT_NEAR(delegate.taps[0].point.x, 30.0f, kTol);
        t->removeFromParent();
    }

    // A bottom-up table measures from the cell's bottom edge too.
    source.heights.clear();
    delegate.taps.clear();
    CCModTableView* up = makeTable(kCCTableViewFillBottomUp);
    up->setContentOffset(CCPoint2D(0, 0), false);
    tap(50, 25); // container y 5: cell 0
    ASSERT_EQ(delegate.taps.size(), 1u);
    EXPECT_EQ(delegate.taps[0].index, 0u);
    EXPECT_NEAR(delegate.taps[0].point.y, 5.0f, kTol);
}

TEST_F(TableViewTest, ADragPastTheStartDistanceIsNeverATap)
{
    CCModTableView* t = makeTable();
    drag(50, 50, {{50, 53}}); // 3 points: still a tap
    EXPECT_EQ(delegate.taps.size(), 1u);
    drag(50, 50, {{50, 60}, {50, 62}});
    EXPECT_EQ(delegate.taps.size(), 1u);
    frames(20);
    (void)t;
}

TEST_F(TableViewTest, SwipeDetectionTellsHorizontalSwipesFromScrolls)
{
    CCModTableView* t = makeTable();
    t->setSwipeDetection(true);
    float top = t->getContentOffset().y;

    // Sideways first: one swipe to the right at release, no scroll, no tap.
    drag(50, 60, {{56, 61}, {62, 62}, {62, 80}});
    EXPECT_EQ(g_swipes, (std::vector<bool>{true}));
    EXPECT_NEAR(t->getContentOffset().y, top, kTol);
    EXPECT_TRUE(delegate.taps.empty());
    drag(70, 60, {{58, 62}});
    EXPECT_EQ(g_swipes, (std::vector<bool>{true, false}));
    EXPECT_EQ(t->getSwipeState(), kCCTableSwipeUndecided);

    // Upwards first: it scrolls and posts nothing.
    drag(50, 40, {{50, 45}, {50, 52}, {58, 62}});
    EXPECT_EQ(g_swipes.size(), 2u);
    EXPECT_NEAR(t->getContentOffset().y, top + 10.0f, kTol);
    EXPECT_TRUE(delegate.taps.empty());
    frames(40);

    // Below both thresholds: a tap, also right after a scroll.
    drag(50, 60, {{53, 63}});
    EXPECT_EQ(delegate.taps.size(), 1u);
    EXPECT_EQ(g_swipes.size(), 2u);
}

TEST_F(TableViewTest, SwipeSettingsAndScrollSwitch)
{
    CCModTableView* t = makeTable();
    t->setSwipeDetection(true);
    t->setSwipeAllowed(false);
    float top = t->getContentOffset().y;
    // Every move scrolls when swipes are not allowed.
    drag(50, 40, {{62, 40}, {62, 50}, {62, 60}});
    EXPECT_TRUE(g_swipes.empty());
    EXPECT_NEAR(t->getContentOffset().y, top + 10.0f, kTol);
    frames(40);
    t->setContentOffset(CCPoint2D(0, top), false);

    // Scrolling switched off: taps and swipes still arrive, the list never moves.
    t->setSwipeAllowed(true);
    t->setScrollEnabled(false);
    drag(50, 40, {{50, 52}, {50, 62}, {50, 72}});
    EXPECT_NEAR(t->getContentOffset().y, top, kTol);
    drag(50, 60, {{62, 60}});
    EXPECT_EQ(g_swipes, (std::vector<bool>{true}));
    tap(50, 60);
    EXPECT_EQ(delegate.taps.size(), 1u);
}

TEST_F(TableViewTest, ACancelledTouchDoesNotTurnTheNextTapIntoASwipe)
{
    CCModTableView* t = makeTable();
    t->setSwipeDetection(true);
    touchBegin(0, 50, 60);
    touchMove(0, 62, 60);
    ASSERT_EQ(t->getSwipeState(), kCCTableSwipeHorizontal);
    touchCancel(0, 62, 60);
    EXPECT_TRUE(g_swipes.empty());

    tap(50, 60);
    EXPECT_TRUE(g_swipes.empty());
    EXPECT_EQ(delegate.taps.size(), 1u);

    // The same after a cancelled scroll: the next short touch is a tap.
    touchBegin(0, 50, 40);
    touchMove(0, 50, 52);
    ASSERT_EQ(t->getSwipeState(), kCCTableSwipeScrolling);
    touchCancel(0, 50, 52);
    tap(50, 60);
    EXPECT_EQ(delegate.taps.size(), 2u);
}

TEST_F(TableViewTest, ReloadFillOrderAndScrollToCell)
{
    CCModTableView* t = makeTable();
    // The same fill order changes nothing; another one reloads.
    CCTableViewCell* first = t->findCell(0);
    t->setFillOrder(kCCTableViewFillTopDown);
    EXPECT_EQ(t->findCell(0), first);
    t->setFillOrder(kCCTableViewFillBottomUp);
    EXPECT_TRUE(t->findCell(6) != nullptr);
    EXPECT_EQ(t->findCell(0), nullptr);
    t->setFillOrder(kCCTableViewFillTopDown);

    // A reload keeps the offset even when the content became shorter.
    source.count = 6;
    t->reloadData();
    EXPECT_TRUE(t->getContentSize().equals(CCSize2D(100, 120)));
    EXPECT_TRUE(t->getContentOffset().equals(CCPoint2D(0, -120)));

    // Past the last cell: nothing; the last cell may scroll beyond the maximum offset.
    t->scrollToCell(6, 0.2f);
    EXPECT_FALSE(t->isAnimating());
    t->scrollToCell(CCModTableView::kInvalidIndex, 0.2f);
    EXPECT_FALSE(t->isAnimating());
    t->scrollToCell(5, 0.2f);
    frames(10);
    EXPECT_NEAR(t->getContentOffset().y, -40.0f + 100.0f, kTol);
    EXPECT_FALSE(t->isAnimating());
    t->scrollToTop();
    EXPECT_TRUE(t->getContentOffset().equals(CCPoint2D(0, -40)));
}

TEST_F(TableViewTest, EmptyTablesAndDegenerateSizesStayQuiet)
{
    source.count = 0;
    CCModTableView* empty = makeTable();
    EXPECT_TRUE(shown(empty).empty());
    tap(50, 60);
    EXPECT_TRUE(delegate.taps.empty());
    empty->showCellAt(0);
    EXPECT_TRUE(shown(empty).empty());
    EXPECT_EQ(empty->indexForOffset(CCPoint2D(0, 50)), 0u);
    empty->removeFromParent();

    // Cells without height: every offset maps to the first cell, no division by zero.
    source.count = 5;
    source.size = CCSize2D(100, 0);
    CCModTableView* flat = makeTable();
    EXPECT_EQ(flat->indexForOffset(CCPoint2D(0, 50)), 0u);
    EXPECT_EQ(shown(flat), (Indices{0}));
    tap(50, 60);
    flat->removeFromParent();

    // A container zoomed to nothing shows no new cells and does not divide by zero.
    source.size = CCSize2D(100, 20);
    CCModTableView* t = makeTable();
    Indices before = shown(t);
    t->getContainer()->setScale(0.0f);
    t->setContentOffset(CCPoint2D(0, -60), false);
    EXPECT_EQ(shown(t), before);

    // A zero-sized window.
    CCModTableView* none = CCModTableView::create(&source, CCSize2D(0, 0));
    none->setFillOrder(kCCTableViewFillTopDown);
    none->reloadData();
    EXPECT_LE(shown(none).size(), 1u);
}

TEST_F(TableViewTest, ReuseQueueHandsOutTheOldestCellFirst)
{
    CCModTableView* t = makeTable();
    CCTableViewCell* c0 = t->findCell(0);
    CCTableViewCell* c1 = t->findCell(1);
    t->recycleCell(c0);
    t->recycleCell(c1);
    EXPECT_EQ(c0->getIndex(), CCTableViewCell::kInvalidIndex);
    EXPECT_EQ(c0->getParent(), nullptr);
    EXPECT_EQ(t->getIndicesInUse().count(0), 0u);
    EXPECT_EQ(t->dequeueCell(), c0);
    EXPECT_EQ(t->dequeueCell(), c1);
    EXPECT_EQ(t->dequeueCell(), nullptr);
}

// Closes the list on the first tap, as a popup's list does.
class ClosingDelegate : public Delegate {
public:
    void cellTouched(CCModTableView* table, CCTableViewCell* cell, const CCPoint2D& point) override
    {
        Delegate::cellTouched(table, cell, point);
        table->removeFromParent();
    }
};

TEST_F(TableViewTest, ATapThatClosesTheListFinishesSafely)
{
    ClosingDelegate closing;
    CCModTableView* t = makeTable();
    t->setTableDelegate(&closing);
    t->setSwipeDetection(true);
    tap(50, 60);
    EXPECT_EQ(closing.taps.size(), 1u);
    frames(2);
    tap(50, 60);
    EXPECT_EQ(closing.taps.size(), 1u);
}

// Elements with these ids, in this order.
CCArrayForObjectSorting* sortedOf(std::initializer_list<uint32_t> ids)
{
    auto* array = CCArrayForObjectSorting::create();
    for (uint32_t id : ids) {
        auto* o = new CCSortedObject();
        o->setObjectId(id);
        array->addObject(o);
        o->release();
    }
    return array;
}

TEST_F(TableViewTest, SortedArrayInsertsRemovesAndFindsById)
{
    CCArrayForObjectSorting* array = sortedOf({2, 5, 9});
    const std::pair<uint32_t, uint32_t> insertion[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {7, 2}, {9, 2}, {10, 3}, {0xFFFFFFFFu, 3}};
    for (auto [id, index] : insertion) {
        CCSortedObject key;
        key.setObjectId(id);
        EXPECT_EQ(array->insertionIndex(&key), index) << id;
    }
    EXPECT_EQ(array->insertionIndex(nullptr), CCArrayForObjectSorting::kInvalidIndex);
    CCSortedObject any;
    EXPECT_EQ(sortedOf({})->insertionIndex(&any), 0u);

    auto* six = new CCSortedObject();
    six->setObjectId(6);
    array->insertSorted(six);
    six->release();
    ASSERT_EQ(array->count(), 4u);
    EXPECT_EQ(array->objectAtIndex(2), six);
    EXPECT_EQ(array->findById(6), six);
    EXPECT_EQ(array->findById(4), nullptr);
    EXPECT_EQ(array->findById(100), nullptr);

    CCSortedObject seven;
    seven.setObjectId(7);
    array->removeSorted(&seven);
    EXPECT_EQ(array->count(), 4u);
    CCSortedObject five;
    five.setObjectId(5);
    array->removeSorted(&five);
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(array->findById(5), nullptr);
    EXPECT_EQ(sortedOf({})->findById(0), nullptr);
}

} // namespace
