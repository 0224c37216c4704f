/*
 * Checks the chalk line drawn through a chain and the pin line drawn between three points. Points
 * go in one by one, and from them the chalk line builds its segments, end dots, reward stars, dust
 * and sound; removing a point or clearing undoes the drawn parts. The fixture puts one fresh chalk
 * line on the scene for each test, and the tests for the missing frame and for the pins add their
 * own. Segments, dots and stars share one sprite batch, while the dust sits beside it.
 */
#include "BoardFixture.h"

#include "engine/core/CCArray.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCTextureCache.h"
#include "game/minigames/board/ChalkLine.h"

using namespace board_test;

class ChalkLineTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        line = ChalkLine::create();
        scene->addChild(line);
    }
    // Lays n basic points in rows of six, starting at (50,50) with the given step between them.
    // Point 7 has i = 6 and lands at (50,148), so the segment leading to it runs back across the
    // whole row.
    void addPoints(int n, float step = 98.0f)
    {
        for (int i = 0; i < n; ++i)
            line->addPoint(engine::CCPoint2D(50.0f + (i % 6) * step, 50.0f + (i / 6) * step), false);
    }
    std::vector<engine::CCPoint2D> starPositions() const
    {
        std::vector<engine::CCPoint2D> out;
        for (engine::CCSprite* star : line->getStars())
            out.push_back(star->getPosition());
        return out;
    }
    ChalkLine* line = nullptr;
};

TEST_F(ChalkLineTest, SegmentsByDistanceAndDotsAtBothEnds)
{
    // One point has a first dot but no last one; the last dot comes with the second point.
    line->addPoint(engine::CCPoint2D(0, 0), false);
    ASSERT_NE(line->findDot(ChalkLine::kFirstDotTag), nullptr);
    EXPECT_EQ(line->findDot(ChalkLine::kLastDotTag), nullptr);
    line->addPoint(engine::CCPoint2D(98, 0), false);   // straight neighbour
    line->addPoint(engine::CCPoint2D(196, 98), false); // diagonal one
    ASSERT_EQ(line->getSegments().size(), 2u);
    // An upright segment has rotation 0, so one along x is turned by 90 degrees and one going up
    // and right by 45. Each is centred between its two points: (0 + 98) / 2 = 49.
    EXPECT_FLOAT_EQ(line->getSegments()[0]->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(line->getSegments()[1]->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(line->getSegments()[0]->getPosition().x, 49.0f);
    engine::CCSprite* last = line->findDot(ChalkLine::kLastDotTag);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->getPosition().x, 196.0f);
    EXPECT_FLOAT_EQ(last->getScale(), 1.5f);
    // A puff of chalk dust at every change, the line's own child over the batch.
    int dust = 0;
    for (unsigned i = 0; i < line->getChildren()->count(); ++i) {
        auto* child = static_cast<engine::CCNode*>(line->getChildren()->objectAtIndex(i));
        // The batch is a child of the line too, so the cast picks out the particle nodes.
        if (dynamic_cast<engine::CCParticleSystemQuad*>(child)) {
            ++dust;
            EXPECT_EQ(child->getZOrder(), 2);
        }
    }
    // One puff for each of the three points added. The count is taken before the removals below,
    // which are changes as well.
    EXPECT_EQ(dust, 3);
    // Two of three points go, so no segment and no last dot remain. The first dot stays until
    // clear().
    line->removeLastPoint();
    line->removeLastPoint();
    EXPECT_TRUE(line->getSegments().empty());
    EXPECT_EQ(line->findDot(ChalkLine::kLastDotTag), nullptr);
    line->clear();
    EXPECT_EQ(line->findDot(ChalkLine::kFirstDotTag), nullptr);
    EXPECT_EQ(line->pointCount(), 0u);
}

TEST_F(ChalkLineTest, StarsMarkEachCompletedGroupWildcardsUncounted)
{
    line->setPiecesPerReward(3);
    addPoints(7);
    ASSERT_EQ(line->getStars().size(), 2u);
    // The indexes count pieces from 1. Seven pieces at 3 per reward complete two groups, at the
    // 3rd and the 6th, and the seventh begins a group that earns no star yet.
    EXPECT_EQ(line->getStarPieceIndexes(), (std::vector<int>{3, 6}));
    line->clear();

    // Two wildcards in between move nothing: the stars stay on the 3rd and 6th basic pieces.
    const bool wild[] = {false, true, false, false, false, true, false, false, false};
    for (int i = 0; i < 9; ++i)
        line->addPoint(engine::CCPoint2D(10.0f * i, 0), wild[i]);
    ASSERT_EQ(line->getStars().size(), 2u);
    // The basic pieces are at i = 0, 2, 3, 4, 6, 7 and 8. The third of them is i = 3, at x = 30,
    // and the sixth is i = 7, at x = 70.
    EXPECT_FLOAT_EQ(starPositions()[0].x, 30.0f);
    EXPECT_FLOAT_EQ(starPositions()[1].x, 70.0f);
    line->clear();

    addPoints(6);
    EXPECT_EQ(line->getStars().size(), 2u);
    // Five points are left, enough for one group of three, so the second star goes with its piece.
    line->removeLastPoint();
    EXPECT_EQ(line->getStars().size(), 1u);
    // A negative group size takes away stars already drawn, without waiting for another point.
    line->setPiecesPerReward(-1);
    EXPECT_TRUE(line->getStars().empty());
}

TEST_F(ChalkLineTest, NoStarsWhileOffAndForgetStarsRemovesTheDrawnOnes)
{
    line->setStarsOn(false);
    line->setPiecesPerReward(3);
    addPoints(6);
    EXPECT_TRUE(line->getStars().empty());
    line->clear();
    line->setStarsOn(true);
    addPoints(6);
    ASSERT_EQ(line->getStars().size(), 2u);
    engine::CCSpriteBatchNode* batch = line->getBatch();
    ASSERT_NE(batch, nullptr);
    // Counting the batch's children shows that forgetting the stars also removes their two
    // sprites, not just the list entries.
    const unsigned before = batch->getChildren()->count();
    line->forgetStars();
    EXPECT_TRUE(line->getStars().empty());
    EXPECT_EQ(batch->getChildren()->count(), before - 2);
}

TEST_F(ChalkLineTest, ChalkSoundStopsHalfASecondAfterTheLastChange)
{
    line->addPoint(engine::CCPoint2D(0, 0), false);
    EXPECT_TRUE(line->isSoundPlaying());
    frames(12);
    line->addPoint(engine::CCPoint2D(98, 0), false);
    // This is 24 frames after the first point but 12 after the second. The sound stops within 16
    // frames of the last change, so without the restart it would be silent here.
    frames(12);
    EXPECT_TRUE(line->isSoundPlaying()) << "each change restarts the half second";
    frames(4);
    EXPECT_FALSE(line->isSoundPlaying());
}

TEST_F(ChalkLineTest, ALongChainDrawsWholeInTheGuiBatch)
{
    engine::CCSpriteBatchNode* batch = line->getBatch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getTexture(), engine::CCTextureCache::instance()->findTexture("gfx_gui.png"));
    line->setPiecesPerReward(3);
    addPoints(36);
    EXPECT_EQ(line->getSegments().size(), 35u);
    for (engine::CCSprite* segment : line->getSegments())
        EXPECT_EQ(segment->getParent(), batch);
    // 35 segments, 2 dots and 12 stars, beyond the batch's first capacity of 29.
    EXPECT_EQ(batch->getChildren()->count(), 49u);
    frame();
    // Reads the middle of the very last segment, which joins x = 442 to x = 540 at y = 540, and
    // compares it with a spot 40 pixels off the line. Were only the first sprites of the batch
    // drawn, the two would look alike.
    const det::test::Rgba mid = view.presentedAt(50 + 5 * 98 - 49, 50 + 5 * 98);
    const det::test::Rgba off = view.presentedAt(50 + 5 * 98 - 49, 50 + 5 * 98 + 40);
    EXPECT_TRUE(mid.r != off.r || mid.g != off.g || mid.b != off.b) << "the last row's segments are drawn";
}

TEST_F(ChalkLineTest, MissingFrameFallbackSitsBesideTheBatch)
{
    // The frames go before the line is created, so this line never finds them. Its segment then
    // uses another texture than the batch and has to be a child of the line itself.
    engine::CCSpriteFrameCache::instance()->removeFramesFromFile("gfx_gui.plist");
    ChalkLine* plain = ChalkLine::create();
    scene->addChild(plain);
    plain->addPoint(engine::CCPoint2D(0, 0), false);
    plain->addPoint(engine::CCPoint2D(98, 0), false);
    ASSERT_EQ(plain->getSegments().size(), 1u);
    ASSERT_NE(plain->getSegments()[0], nullptr);
    EXPECT_EQ(plain->getSegments()[0]->getParent(), plain) << "the error texture cannot draw in the batch";
    frame();
}

TEST_F(ChalkLineTest, PinLineClosesTheTriangleAndAFourthPointStartsAgain)
{
    PinLine* pins = PinLine::create();
    scene->addChild(pins);
    pins->addPoint(engine::CCPoint2D(0, 0));
    // The child array may still be null while nothing has been added, hence the check. A single
    // point draws no stroke.
    EXPECT_EQ(pins->getChildren() ? pins->getChildren()->count() : 0u, 0u);
    pins->addPoint(engine::CCPoint2D(0, 128));
    auto* first = static_cast<engine::CCSprite*>(pins->getChildren()->objectAtIndex(0));
    EXPECT_FLOAT_EQ(first->getScaleY(), 2.0f) << "128 over the stroke's 64";
    EXPECT_FLOAT_EQ(first->getRotation(), 0.0f);
    EXPECT_TRUE(first->isFlipX());
    pins->addPoint(engine::CCPoint2D(128, 0));
    // The third point adds two strokes, one from the second point and one back to the first, so 1
    // + 2 = 3.
    EXPECT_EQ(pins->getChildren()->count(), 3u);
    // The fourth point drops all three strokes and becomes the first point of a new triangle,
    // which has nothing to draw yet.
    pins->addPoint(engine::CCPoint2D(50, 50));
    EXPECT_EQ(pins->pointCount(), 1u);
    EXPECT_EQ(pins->getChildren()->count(), 0u);
}
