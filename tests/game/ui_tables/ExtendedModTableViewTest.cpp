// The case selector's drawer table on a probe data source: scroll or swipe decided at 10 points, taps, the 1 %
// bounce margin, gliding to a bound, visible cells only, and the factors handed to the cards.
#include <vector>

#include "../../engine/extensions_tables/TablesFixture.h"
#include "engine/core/CCArray.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/ui/ExtendedModTableView.h"

using namespace engine;
using namespace engine::extension;

namespace {

class ProbeCard : public CCNode, public ScrolledCard {
public:
    void setScrollFactor(float f) override { scroll = f; }
    void setDropFactor(float f) override { drop = f; }
    float scroll = -99.0f;
    float drop = -99.0f;
};

// `count` cells of 100 x 20; each holds a probe card at its middle.
class Probe : public ExtendedModTableViewDataSource, public ExtendedModTableViewDelegate {
public:
    explicit Probe(uint32_t n) : count(n) {}
    CCSize2D cellSize(ExtendedModTableView*) override { return CCSize2D(100, 20); }
    CCTableViewCell* cellAtIndex(ExtendedModTableView* table, uint32_t) override
    {
        CCTableViewCell* cell = table->dequeueCell();
        if (cell) {
            cell->removeAllChildren(true);
        } else {
            cell = CCTableViewCell::create();
        }
        auto* card = new ProbeCard();
        card->autorelease();
        card->setPosition(CCPoint2D(50, 10));
        cell->addChild(card, 0, ExtendedScrollView::kCardTag);
        return cell;
    }
    uint32_t numberOfCells(ExtendedModTableView*) override { return count; }
    bool hasUniformSize() override { return true; }
    CCSize2D cellSizeAt(ExtendedModTableView* table, uint32_t) override { return cellSize(table); }
    void cellTouched(ExtendedModTableView*, CCTableViewCell* cell, const CCPoint2D& point) override
    {
        touched.push_back(cell->getIndex());
        lastPoint = point;
    }
    uint32_t count;
    std::vector<uint32_t> touched;
    CCPoint2D lastPoint;
};

class Swipes : public MinigameEventListener {
public:
    Swipes() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        if (auto* payload = event->payloadAs<EventHorizontalSwipe::Payload>()) seen.push_back(payload->getValue());
        return false;
    }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventHorizontalSwipe); }
    std::vector<bool> seen;
};

class ExtendedTableTest : public det::test::TablesTest {
protected:
    // A 100 x 80 window at world (20, 20), top-down, with swipe detection.
    ExtendedModTableView* addTable(Probe& probe, bool delegate = true)
    {
        ExtendedModTableView* table = ExtendedModTableView::create(&probe, CCSize2D(100, 80));
        if (delegate) table->setTableDelegate(&probe);
        table->setSwipeDetection(true);
        table->setFillOrder(ExtendedModTableView::kTopDown);
        table->setPosition(CCPoint2D(20, 20));
        scene->addChild(table);
        table->reloadData();
        return table;
    }
    static ProbeCard* cardAt(ExtendedModTableView* table, uint32_t index)
    {
        CCTableViewCell* cell = table->findCell(index);
        return cell ? static_cast<ProbeCard*>(cell->findChildByTag(ExtendedScrollView::kCardTag)) : nullptr;
    }
};

TEST_F(ExtendedTableTest, TheFirstTenPointsDecideBetweenScrollAndSwipe)
{
    Probe probe(10);
    ExtendedModTableView* table = addTable(probe);
    Swipes swipes;
    CCPoint2D start = table->getContentOffset();

    // Sideways first: a swipe to the right on release, the list does not move even when the finger then goes up.
    drag(60, 60, {CCPoint2D(66, 61), CCPoint2D(72, 62), CCPoint2D(72, 80)});
    EXPECT_EQ(swipes.seen, (std::vector<bool>{true}));
    EXPECT_TRUE(table->getContentOffset().equals(start));
    // The release still reports the cell under the finger, after the swipe: the list knows to ignore it.
    EXPECT_EQ(probe.touched.size(), 1u);

    // Up first: it scrolls and posts nothing, however far it then goes sideways.
    drag(60, 40, {CCPoint2D(61, 46), CCPoint2D(62, 52), CCPoint2D(20, 58)});
    EXPECT_EQ(swipes.seen.size(), 1u);
    EXPECT_GT(table->getContentOffset().y, start.y);

    // Leftwards: false.
    drag(60, 60, {CCPoint2D(45, 60)});
    EXPECT_EQ(swipes.seen, (std::vector<bool>{true, false}));

    // With swipes not allowed every drag scrolls.
    table->setSwipeAllowed(false);
    float y = table->getContentOffset().y;
    drag(60, 40, {CCPoint2D(80, 41), CCPoint2D(100, 46)});
    EXPECT_EQ(swipes.seen.size(), 2u);
    EXPECT_NE(table->getContentOffset().y, y);
}

TEST_F(ExtendedTableTest, TapsReportTheCellAndNothingBeyondTheList)
{
    Probe probe(3);  // 60 high at the bottom of an 80 high window: world y 20..80 hold cells 2..0
    ExtendedModTableView* table = addTable(probe);
    tap(50, 75);
    ASSERT_EQ(probe.touched, (std::vector<uint32_t>{0}));
    EXPECT_NEAR(probe.lastPoint.y, 15.0f, 1e-3f);
    tap(50, 25);
    EXPECT_EQ(probe.touched, (std::vector<uint32_t>{0, 2}));
    tap(50, 95);  // above the first cell, still in the window
    EXPECT_EQ(probe.touched.size(), 2u);
    table->setContentOffset(CCPoint2D(0, 15), false);  // the list lifted: the window's bottom lies past the last cell
    tap(50, 22);
    EXPECT_EQ(probe.touched.size(), 2u);

    // Without a table delegate a tap reports nothing and harms nothing.
    Probe quiet(3);
    table->removeFromParent(true);
    addTable(quiet, false);
    tap(50, 75);
    EXPECT_TRUE(quiet.touched.empty());
}

TEST_F(ExtendedTableTest, AShortListMovesOnlyInsideTheBounceMarginAndStaysWhereReleased)
{
    Probe probe(3);
    ExtendedModTableView* table = addTable(probe);
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint2D(0, 0)));  // a short list stays at 0
    drag(60, 40, {CCPoint2D(60, 52), CCPoint2D(60, 70)});
    EXPECT_NEAR(table->getContentOffset().y, 0.8f, 1e-4f);  // 1 % of 80
    frames(30);
    EXPECT_NEAR(table->getContentOffset().y, 0.8f, 1e-4f);  // no spring back
    drag(60, 90, {CCPoint2D(60, 78), CCPoint2D(60, 40)});
    EXPECT_NEAR(table->getContentOffset().y, -0.8f, 1e-4f);
}

TEST_F(ExtendedTableTest, AGlideStopsAtTheBoundItMeets)
{
    Probe probe(20);  // 400 high: offsets -320 (top) .. 0
    ExtendedModTableView* table = addTable(probe);
    EXPECT_NEAR(table->getContentOffset().y, -320.0f, 1e-3f);
    drag(60, 30, {CCPoint2D(60, 42), CCPoint2D(60, 60), CCPoint2D(60, 95)});
    frames(120);
    EXPECT_FALSE(table->isGliding());
    // Bound: the maximum inset 0 + 0.8; the glide ends on it or short of it, never beyond.
    EXPECT_LE(table->getContentOffset().y, 0.8f + 1e-3f);
    float y = table->getContentOffset().y;
    frames(10);
    EXPECT_EQ(table->getContentOffset().y, y);
}

TEST_F(ExtendedTableTest, OnlyVisibleCellsAreChildrenAndCardsGetTheirFactors)
{
    Probe probe(20);
    ExtendedModTableView* table = addTable(probe);
    // Top of the list: cells 0..4 (the fifth only touches the bottom edge).
    EXPECT_EQ(table->getContainer()->getChildren()->count(), table->getIndexSet().size());
    EXPECT_LE(table->getIndexSet().size(), 5u);
    EXPECT_EQ(*table->getIndexSet().begin(), 0u);
    table->setContentOffset(CCPoint2D(0, -220), false);  // the window's top 100 points below the list's top
    EXPECT_EQ(*table->getIndexSet().begin(), 5u);
    EXPECT_EQ(table->getContainer()->getChildren()->count(), table->getIndexSet().size());

    // Offset -192: cell 7 (container y 240) at 48 in the view, cell 6 (260) at 68. The scale value measures from
    // the view's middle in the parent (view y 20 + 40): (60 - 48) / 80 = 0.15; the drop starts at 0.8 x 80 = 64
    // and takes 16 points: (68 - 64) / 16 = 0.25. Cells built by an offset change get their factors from the
    // next one.
    table->setContentOffset(CCPoint2D(0, -192), false);
    table->setContentOffset(CCPoint2D(0, -192), false);
    ProbeCard* card = cardAt(table, 7);
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->scroll, 0.15f, 1e-4f);
    EXPECT_EQ(card->drop, 0.0f);
    ProbeCard* high = cardAt(table, 6);
    ASSERT_NE(high, nullptr);
    EXPECT_NEAR(high->drop, 0.25f, 1e-4f);
    EXPECT_LT(high->scroll, 0.0f);  // above the middle
    table->updateCaseFiles();
    for (uint32_t i : table->getIndexSet()) EXPECT_GE(cardAt(table, i)->scroll, 0.0f) << i;

    // scrollToRow with two rows or fewer does nothing.
    Probe two(2);
    ExtendedModTableView* small = addTable(two);
    CCPoint2D before = small->getContentOffset();
    small->scrollToRow(5);
    EXPECT_TRUE(small->getContentOffset().equals(before));
}

} // namespace
