// The looped table: the column's order and height, when items wrap going up and going down, and the
// degenerate columns (no items, items of no size, no speed, a second start).
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "game/frontend/LoopedTable.h"

using namespace frontend_test;

namespace {

class LoopedTableTest : public FrontEndTest {
protected:
    // A plain item of the given height spanning [bottom, bottom + height] in the column.
    static engine::CCNode* item(float height, float width = 10)
    {
        engine::CCNode* node = engine::CCNode::create();
        node->setContentSize(engine::CCSize2D(width, height));
        node->setAnchorPoint(engine::CCPoint2D(0.5f, 0.0f));
        return node;
    }

    LoopedTable* table(float speed, std::initializer_list<std::pair<float, float>> spans)
    {
        LoopedTable* created = LoopedTable::create(50, speed);
        for (const auto& [bottom, height] : spans)
            created->addItem(item(height), engine::CCPoint2D(25, bottom));
        return created;
    }

    static float windowBottom(LoopedTable* table, engine::CCNode* node)
    {
        return table->getContent()->getPositionY() + node->getBoundingBox().getMinY();
    }

    static float winHeight() { return engine::CCDirector::instance()->getWinSize().height; }
};

} // namespace

TEST_F(LoopedTableTest, TheColumnIsOrderedByBottomEdgeAndSpansLowestBottomToHighestTop)
{
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> spans;  // bottom, height, in the order added
        float columnHeight;
    };
    const Case cases[] = {
        {"apart, added high first", {{100, 50}, {10, 50}}, 140},
        {"one inside another", {{50, 30}, {0, 100}}, 100},
        {"overlapping", {{0, 100}, {50, 100}}, 150},
        {"one item", {{20, 300}}, 300},
    };
    for (const Case& c : cases) {
        LoopedTable* created = LoopedTable::create(50, 100);
        std::vector<engine::CCNode*> added;
        for (const auto& [bottom, height] : c.spans) {
            added.push_back(item(height));
            created->addItem(added.back(), engine::CCPoint2D(25, bottom));
        }
        created->startScrolling(0);
        EXPECT_FLOAT_EQ(created->getColumnHeight(), c.columnHeight) << c.name;
        const auto& items = created->getItems();
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1]->getBoundingBox().getMinY(), items[i]->getBoundingBox().getMinY()) << c.name;
        EXPECT_FLOAT_EQ(created->getContent()->getPositionY(), winHeight() - c.columnHeight) << c.name;
        EXPECT_FLOAT_EQ(created->getContentSize().height, winHeight()) << c.name;
    }
}

TEST_F(LoopedTableTest, AnItemTallerThanTheWindowWrapsOnlyOnceItsBottomHasPassedTheTop)
{
    LoopedTable* created = table(100, {{0, 300}});
    engine::CCNode* tall = created->getItems()[0];
    created->startScrolling(0);
    EXPECT_FLOAT_EQ(windowBottom(created, tall), winHeight() - 300);
    created->update(3.0f);  // its bottom reaches the top edge: it has not passed it
    EXPECT_FLOAT_EQ(windowBottom(created, tall), winHeight());
    EXPECT_FLOAT_EQ(tall->getPositionY(), 0);
    created->update(0.01f);
    EXPECT_FLOAT_EQ(tall->getPositionY(), -300);
    EXPECT_NEAR(windowBottom(created, tall), winHeight() + 1 - 300, 1e-3);
}

TEST_F(LoopedTableTest, AnItemStraddlingTheEdgeStaysUntilItHasFullyCrossedIt)
{
    // Window 120 high; A [0, 50] and B [50, 200]: the column starts 80 below.
    LoopedTable* created = table(100, {{50, 150}, {0, 50}});
    created->startScrolling(0);
    engine::CCNode* a = created->getItems()[0];
    engine::CCNode* b = created->getItems()[1];
    ASSERT_EQ(b->getPositionY(), 50);
    created->update(1.5f);  // B's bottom exactly at the top edge, A below it
    EXPECT_FLOAT_EQ(windowBottom(created, b), winHeight());
    EXPECT_FLOAT_EQ(b->getPositionY(), 50) << "touching the edge is not past it";
    created->update(0.01f);
    EXPECT_FLOAT_EQ(b->getPositionY(), 50 - 200) << "fully above: one column down";
    EXPECT_EQ(created->getItems().front(), b);
    EXPECT_EQ(created->getItems().back(), a);
    EXPECT_FLOAT_EQ(a->getPositionY(), 0) << "A straddles the top edge and stays";
}

TEST_F(LoopedTableTest, ScrollingDownWrapsTheLowestItemToTheTop)
{
    LoopedTable* created = table(-100, {{0, 50}, {50, 50}, {100, 50}});
    created->startScrolling(150 - winHeight());  // the column's bottom at the window's bottom
    engine::CCNode* lowest = created->getItems()[0];
    created->update(0.5f);  // lowest [-50, 0]: its top is not below 0 yet
    EXPECT_FLOAT_EQ(lowest->getPositionY(), 0);
    created->update(0.01f);
    EXPECT_FLOAT_EQ(lowest->getPositionY(), 150);
    EXPECT_EQ(created->getItems().back(), lowest);
}

TEST_F(LoopedTableTest, DegenerateColumnsNeitherHangNorWrap)
{
    // Items of no size: a column of height 0 would jump by nothing for ever.
    LoopedTable* flat = table(100, {{0, 0}, {0, 0}});
    flat->startScrolling(0);
    EXPECT_FLOAT_EQ(flat->getColumnHeight(), 0);
    flat->update(5.0f);
    EXPECT_FLOAT_EQ(flat->getContent()->getPositionY(), winHeight() + 500);
    EXPECT_FLOAT_EQ(flat->getItems()[0]->getPositionY(), 0);

    // No speed: the column stands and nothing wraps.
    LoopedTable* still = table(0, {{0, 50}});
    still->startScrolling(500);
    still->update(1.0f);
    EXPECT_FLOAT_EQ(still->getItems()[0]->getPositionY(), 0);

    // No items: started, but nothing to move.
    LoopedTable* empty = LoopedTable::create(50, 100);
    empty->startScrolling(0);
    EXPECT_TRUE(empty->isStarted());
    EXPECT_TRUE(empty->getItems().empty());
}

TEST_F(LoopedTableTest, StartingTwiceChangesNothingAndLateItemsAreIgnored)
{
    LoopedTable* created = table(100, {{100, 50}, {0, 50}});
    created->startScrolling(0);
    created->update(0.2f);
    const float y = created->getContent()->getPositionY();
    engine::CCNode* first = created->getItems()[0];
    created->startScrolling(300);
    EXPECT_FLOAT_EQ(created->getContent()->getPositionY(), y);
    EXPECT_EQ(created->getItems()[0], first);
    created->addItem(item(20), engine::CCPoint2D(0, 500));
    EXPECT_EQ(created->getItems().size(), 2u);
    EXPECT_EQ(created->getContent()->getChildren()->count(), 2u);
}
