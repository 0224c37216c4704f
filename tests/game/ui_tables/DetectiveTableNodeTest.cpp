// The game's list base: how a list builds its table, relocalising, the cell flags, cell
// rectangles for highlights, touch forwarding, taps reaching the list and swipes on the bus.
#include <string>
#include <vector>

#include "../../engine/extensions_tables/TablesFixture.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouchHandler.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/DetectiveTableNode.h"

using namespace engine;
using namespace engine::extension;

namespace {

// A list of `count` cells of 100 x 20 in a 100 x 80 window, built the way the game's lists are.
class TestList : public DetectiveTableNode {
public:
    explicit TestList(uint32_t count, bool giveFlags = true, bool perCellSizes = false)
        : DetectiveTableNode(perCellSizes), count_(count), giveFlags_(giveFlags)
    {
    }
    // The result of init is dropped, and the list is autoreleased only after init has run. From
    // then on it lives as long as a parent holds it, so a test that keeps the pointer must add the
    // list to a node.
    static TestList* create(uint32_t count, bool giveFlags = true)
    {
        auto* list = new TestList(count, giveFlags);
        list->init();
        list->autorelease();
        return list;
    }
    // The flags are appended before buildTable, one per cell, so the table's first load already
    // finds them. With giveFlags false both sets stay empty, which is the starting point the reset
    // test needs.
    bool init() override
    {
        if (!DetectiveTableNode::init()) return false;
        if (giveFlags_)
            for (uint32_t i = 0; i < count_; ++i) appendCellFlags();
        buildTable(CCSize2D(100, 80));
        return true;
    }

    CCSize2D cellSize(CCModTableView*) override { return CCSize2D(100, 20); }
    CCTableViewCell* cellAtIndex(CCModTableView* table, uint32_t) override
    {
        // A dequeued cell is reused as it is, because all cells here look alike and the index
        // plays no part. A new one is handed over autoreleased, so the table has to hold its own
        // reference.
        CCTableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = new DetectiveTableCell(100, 20);
            cell->autorelease();
        }
        return cell;
    }
    uint32_t numberOfCells(CCModTableView*) override { return count_; }
    void didScroll(CCScrollView*) override {}
    void didZoom(CCScrollView*) override {}
    void cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point) override
    {
        // The index comes from the cell and not from the touch, so this also checks that the table
        // numbered a reused cell afresh.
        touched.push_back(cell->getIndex());
        lastPoint = point;
    }
    void onTableBuilt() override { ++built; }

    // numberOfCells reads this on each call, so a test can shorten a live list by assigning it.
    // The table follows only when it next reloads.
    uint32_t count_;
    bool giveFlags_;
    int built = 0;
    std::vector<uint32_t> touched;
    CCPoint2D lastPoint;
};

class SwipeListener : public MinigameEventListener {
public:
    SwipeListener() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        // payloadAs gives null for an event of another kind, so only real swipes add a direction,
        // while the name is noted for whatever arrives.
        if (auto* payload = event->payloadAs<EventHorizontalSwipe::Payload>()) swipes.push_back(payload->getValue());
        names.push_back(event->getName());
        return false;
    }
    void registerEvents() override { MinigameEventBus::subscribe(this, kEventHorizontalSwipe); }
    std::vector<bool> swipes;
    std::vector<std::string> names;
};

class DetectiveTableNodeTest : public det::test::TablesTest {
protected:
    // The sink set by captureLog holds a pointer to this fixture and writes into its log, so it
    // has to go before the fixture does.
    void TearDown() override
    {
        engine::setLogSink({});
        TablesTest::TearDown();
    }
    // The window then covers world x 20 .. 120 and y 20 .. 100, which the tap and drag points
    // below rely on.
    TestList* addList(uint32_t count, bool giveFlags = true)
    {
        TestList* list = TestList::create(count, giveFlags);
        list->setPosition(CCPoint2D(20, 20));
        scene->addChild(list);
        return list;
    }
    // Only lines logged after this call are kept, so tests call it after building their lists and
    // can then count lines exactly.
    void captureLog()
    {
        engine::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    std::vector<std::string> log;
};

TEST_F(DetectiveTableNodeTest, BuildsAVerticalTopDownTableWithItselfAsSourceAndDelegate)
{
    TestList* list = addList(10);
    CCModTableView* table = list->getTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent(), list);
    EXPECT_EQ(table->getDataSource(), static_cast<CCModTableViewDataSource*>(list));
    EXPECT_EQ(table->getTableDelegate(), static_cast<CCModTableViewDelegate*>(list));
    EXPECT_EQ(table->getDirection(), kCCScrollViewDirectionVertical);
    EXPECT_EQ(table->getFillOrder(), kCCTableViewFillTopDown);
    // Ten cells of 20 make 200 points in a window of 80, so the top of the list shows at 80 - 200
    // = -120.
    EXPECT_TRUE(table->getContentOffset().equals(CCPoint2D(0, -120)));
    EXPECT_NE(table->findCell(0), nullptr);
    EXPECT_EQ(list->built, 1);
    EXPECT_TRUE(list->hasUniformSize());
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getCellHeightFactor(), 1.0f);
    // The third argument asks for a size per cell, and hasUniformSize answers its opposite.
    TestList sized(1, true, true); // never initialised: no table
    EXPECT_FALSE(sized.hasUniformSize());

    // Taps reach the list with the point inside the cell: the list's table at world (20, 20).
    tap(50, 95);
    // World y 95 is 75 in the window, and 75 + 120 = 195 in the content. Cell 0 covers 180 .. 200
    // there, so the point lies 15 above its lower edge.
    ASSERT_EQ(list->touched, (std::vector<uint32_t>{0}));
    EXPECT_NEAR(list->lastPoint.y, 15.0f, 1e-3f);
}

TEST_F(DetectiveTableNodeTest, ALanguageChangeReloadsTheList)
{
    TestList* list = addList(10);
    // Nothing changes on screen yet: the table still holds ten cells until the relocalising walk
    // from the scene reaches the list and reloads it. Three cells then give a content height of
    // 60.
    list->count_ = 3;
    relocalizeNodeTree(scene);
    EXPECT_TRUE(list->getTable()->getContentSize().equals(CCSize2D(100, 60)));
    // The offset is kept, so the shorter list is settled back into view by its owner.
    for (uint32_t index : list->getTable()->getIndicesInUse()) EXPECT_LT(index, 3u);
    list->getTable()->scrollToTop();
    // All three cells fit in the window of 80, so each of them is in use once the list is back at
    // its top.
    EXPECT_EQ(list->getTable()->getIndicesInUse().size(), 3u);
    // Without a table nothing happens.
    TestList bare(3); // never initialised: no table
    bare.reloadTable();
    bare.setSwipeDetection(true);
    bare.scrollToTop();
}

TEST_F(DetectiveTableNodeTest, ResetCellFlagsCoversEveryCellWithoutWritingPastTheSets)
{
    TestList* list = addList(6);
    // Each kind of state is moved off its default on a different cell, so a reset that forgets one
    // of them fails below.
    list->setCellMarked(2, true);
    list->setCellTouchable(4, false);
    list->setSelectedIndex(3);
    list->resetCellFlags();
    EXPECT_EQ(list->getSelectedIndex(), -1);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(list->isCellTouchable(i)) << i;
        EXPECT_FALSE(list->isCellMarked(i)) << i;
    }

    // A list that gave no flags (or fewer than its cells) gets one per cell from the reset.
    TestList* bare = addList(5, false);
    EXPECT_EQ(bare->touchableFlagCount(), 0u);
    bare->resetCellFlags();
    // The reset takes the number of cells from the list and not from the old size of the sets, so
    // empty sets grow to five.
    EXPECT_EQ(bare->touchableFlagCount(), 5u);
    EXPECT_EQ(bare->markedFlagCount(), 5u);
    EXPECT_TRUE(bare->isCellTouchable(4));

    // Writes outside the sets are refused and logged; reads there answer false.
    captureLog();
    // The valid indices are 0 .. 4, so this one is just past the end. The next two try a negative
    // index and a far one, and each refused write logs one line, three in all.
    bare->setCellTouchable(5, true);
    bare->setCellMarked(-1, true);
    bare->setCellMarked(1000000, true);
    // A refused write must not grow the set either.
    EXPECT_EQ(bare->touchableFlagCount(), 5u);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(bare->isCellTouchable(5));
    EXPECT_FALSE(bare->isCellMarked(-1));

    bare->setAllCellsTouchable(false);
    for (int32_t i = 0; i < 5; ++i) EXPECT_FALSE(bare->isCellTouchable(i));
    // A single cell can be opened again after all were closed, so the call for all cells writes
    // the flags and leaves no lasting override.
    bare->setCellTouchable(2, true);
    EXPECT_TRUE(bare->isCellTouchable(2));
}

TEST_F(DetectiveTableNodeTest, CellRectFollowsTheScrollAndIsZeroOutsideTheList)
{
    // The position is split between two nodes, 5 + 15 and 7 + 13, so a rectangle that used only
    // the list's own position would come out wrong.
    CCNode* holder = CCNode::create();
    holder->setPosition(CCPoint2D(5, 7));
    scene->addChild(holder);
    TestList* list = TestList::create(10);
    list->setPosition(CCPoint2D(15, 13)); // world (20, 20)
    holder->addChild(list);

    // At the top, cell 0 fills the top of the window (y 80 .. 100) and each next cell lies lower.
    EXPECT_TRUE(list->cellRect(0).equals(CCRect2D(20, 80, 100, 20)));
    // Cell 2 starts at 200 - 3 x 20 = 140 in the content. The offset of -120 brings it to 20 in
    // the window, and the window's own 20 makes 40.
    EXPECT_TRUE(list->cellRect(2).equals(CCRect2D(20, 40, 100, 20)));
    list->getTable()->setContentOffset(CCPoint2D(0, -100), false);
    // With the offset at -100, cell 1 at content y 160 lands at 60 in the window and 80 in the
    // world, where cell 0 was before.
    EXPECT_TRUE(list->cellRect(1).equals(CCRect2D(20, 80, 100, 20)));

    // Index 10 is one past the last cell. The cases after it are a negative index, a list without
    // cells and a list without a table, and each gives the zero rectangle.
    EXPECT_TRUE(list->cellRect(10).equals(kRectZero));
    EXPECT_TRUE(list->cellRect(-1).equals(kRectZero));
    EXPECT_TRUE(addList(0)->cellRect(0).equals(kRectZero));
    TestList bare(3);
    EXPECT_TRUE(bare.cellRect(0).equals(kRectZero));
}

TEST_F(DetectiveTableNodeTest, RemoveHighlightWithoutAnOverrideLogsIt)
{
    TestList* list = addList(3);
    captureLog();
    list->removeHighlight();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "RemoveHighlight not overriden!");
}

TEST_F(DetectiveTableNodeTest, TouchSettingsGoToTheTableOnly)
{
    TestList* list = addList(10);
    CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    CCArray* targeted = dispatcher->getTargetedHandlers();
    // The list must not register itself beside its table, or one touch would have two takers.
    EXPECT_EQ(dispatcher->findHandler(targeted, list), nullptr);
    ASSERT_NE(dispatcher->findHandler(targeted, list->getTable()), nullptr);

    list->setTouchPriority(-3);
    EXPECT_EQ(list->getTouchPriority(), -3);
    // Looked up again because changing the priority must leave the table registered; the assertion
    // also guards the pointer used on the next line.
    ASSERT_NE(dispatcher->findHandler(targeted, list->getTable()), nullptr);
    EXPECT_EQ(dispatcher->findHandler(targeted, list->getTable())->getPriority(), -3);
    EXPECT_EQ(dispatcher->findHandler(targeted, list), nullptr);

    list->setTouchEnabled(false);
    // Disabling takes the handler out of the dispatcher, so the tap below finds no taker. The same
    // tap after enabling counts once.
    EXPECT_EQ(dispatcher->findHandler(targeted, list->getTable()), nullptr);
    tap(50, 95);
    EXPECT_TRUE(list->touched.empty());
    list->setTouchEnabled(true);
    tap(50, 95);
    EXPECT_EQ(list->touched.size(), 1u);
}

TEST_F(DetectiveTableNodeTest, HorizontalSwipesArePostedOnTheBus)
{
    SwipeListener listener;
    TestList* list = addList(10);
    list->setSwipeDetection(true);
    float top = list->getTable()->getContentOffset().y;
    // This drag goes 20 points right and only 2 up, so it posts true. The next goes 12 left and 1
    // up and posts false.
    drag(40, 60, {{46, 61}, {52, 62}, {60, 62}});
    drag(80, 60, {{74, 60}, {68, 61}});
    EXPECT_EQ(listener.swipes, (std::vector<bool>{true, false}));
    EXPECT_EQ(listener.names, (std::vector<std::string>{"HorizontalSwipe", "HorizontalSwipe"}));
    // A drag taken as a swipe neither scrolls the list nor ends as a tap on a cell.
    EXPECT_NEAR(list->getTable()->getContentOffset().y, top, 1e-3f);
    EXPECT_TRUE(list->touched.empty());

    // With swipes not allowed the same move posts nothing.
    list->setSwipeAllowed(false);
    // The points repeat the first drag, so only the setting can explain the missing event.
    drag(40, 60, {{46, 61}, {52, 62}, {60, 62}});
    EXPECT_EQ(listener.swipes.size(), 2u);
    frames(40);
}

} // namespace
