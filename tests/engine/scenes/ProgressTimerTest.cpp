// Progress timers reveal a sprite radially (clockwise from twelve o'clock around the midpoint)
// or as a bar growing from the midpoint, rebuilt on percentage, midpoint and rate changes, and
// animated by CCProgressTo.
#include <vector>

#include "SceneFixture.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTexture2D.h"

using namespace engine;
using det::test::Rgba;

namespace {

class ProgressTimerTest : public det::test::SceneTest {
protected:
    // A 64 x 64 opaque red sprite.
    CCSprite* redSprite()
    {
        std::vector<uint8_t> pixels(64 * 64 * 4);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = 255;
            pixels[i + 3] = 255;
        }
        auto* texture = new CCTexture2D();
        texture->initFromData(pixels.data(), kCCPixelFormatRGBA8888, 64, 64, CCSize2D(64, 64));
        CCSprite* sprite = CCSprite::createFromTexture(texture);
        texture->release();
        return sprite;
    }
    CCProgressTimer* timer()
    {
        CCProgressTimer* t = CCProgressTimer::create(redSprite());
        EXPECT_NE(t, nullptr);
        return t;
    }
    static CCPoint2D at(const CCProgressTimer* t, int i)
    {
        return CCPoint2D(t->getVertexData()[i].x, t->getVertexData()[i].y);
    }
    // Red or black at a point of the last frame (GL coordinates).
    bool red(int x, int y) { return view.presentedAt(x, y) == Rgba{255, 0, 0, 255}; }
    bool black(int x, int y) { return view.presentedAt(x, y) == Rgba{0, 0, 0, 255}; }
};

TEST_F(ProgressTimerTest, RadialVertexListsAtTheEnds)
{
    CCProgressTimer* t = timer();
    EXPECT_EQ(t->getType(), kCCProgressTimerRadial);
    EXPECT_TRUE(t->getContentSize().equals(CCSize2D(64, 64)));
    EXPECT_EQ(t->getVertexData(), nullptr); // 0 % is already stored: nothing built
    t->setPercentage(100);
    ASSERT_EQ(t->getVertexCount(), 7);
    const CCPoint2D expected[7] = {{32, 32}, {32, 64}, {64, 64}, {64, 0}, {0, 0}, {0, 64}, {32, 64}};
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(at(t, i).equals(expected[i])) << i;
    // Texture coordinates: v is 0 at the image's top.
    EXPECT_FLOAT_EQ(t->getVertexData()[2].u, 1.0f);
    EXPECT_FLOAT_EQ(t->getVertexData()[2].v, 0.0f);
    EXPECT_EQ(t->getVertexData()[0].color, CCColorRGBA8(255, 255, 255, 255));

    t->setPercentage(0);
    ASSERT_EQ(t->getVertexCount(), 3);
    EXPECT_TRUE(at(t, 1).equals(CCPoint2D(32, 64)));
    EXPECT_TRUE(at(t, 2).equals(CCPoint2D(32, 64)));

    // Clamping of the inputs.
    t->setPercentage(150);
    EXPECT_EQ(t->getPercentage(), 100.0f);
    t->setPercentage(-5);
    EXPECT_EQ(t->getPercentage(), 0.0f);
    t->setMidpoint(CCPoint2D(2, -1));
    EXPECT_TRUE(t->getMidpoint().equals(CCPoint2D(1, 0)));
}

TEST_F(ProgressTimerTest, RadialSweepKeepsOrRebuildsItsVertices)
{
    CCProgressTimer* t = timer();
    t->setPercentage(5);
    ASSERT_EQ(t->getVertexCount(), 3);
    const CCPoint2D last5 = at(t, 2);
    t->setPercentage(10); // still on the top edge: same count, only the last vertex moves
    ASSERT_EQ(t->getVertexCount(), 3);
    EXPECT_TRUE(at(t, 0).equals(CCPoint2D(32, 32)));
    EXPECT_FALSE(at(t, 2).equals(last5));
    EXPECT_FLOAT_EQ(at(t, 2).y, 64.0f);
    EXPECT_GT(at(t, 2).x, last5.x);
    t->setPercentage(20); // past the top-right corner at 12.5 %
    ASSERT_EQ(t->getVertexCount(), 4);
    EXPECT_TRUE(at(t, 2).equals(CCPoint2D(64, 64)));
    EXPECT_FLOAT_EQ(at(t, 3).x, 64.0f);
    t->setPercentage(25);
    ASSERT_EQ(t->getVertexCount(), 4);
    EXPECT_TRUE(at(t, 3).equals(CCPoint2D(64, 32)));

    // A midpoint change rebuilds the built geometry, centre included.
    t->setMidpoint(CCPoint2D(0.25f, 0.25f));
    EXPECT_TRUE(at(t, 0).equals(CCPoint2D(16, 16)));
    EXPECT_TRUE(at(t, 1).equals(CCPoint2D(16, 64)));
    EXPECT_EQ(t->getPercentage(), 25.0f);

    // A new type frees the geometry until the next percentage change.
    t->setType(kCCProgressTimerBar);
    EXPECT_EQ(t->getVertexData(), nullptr);
    t->setPercentage(30);
    EXPECT_EQ(t->getVertexCount(), 4);
}

TEST_F(ProgressTimerTest, RadialQuarterDrawsTheTopRightQuarter)
{
    CCScene* scene = stage();
    CCProgressTimer* t = timer();
    t->setPosition(CCPoint2D(80, 60)); // covers 48..112 x 28..92
    scene->addChild(t);
    t->setPercentage(25);
    frame();
    EXPECT_TRUE(red(100, 80));
    EXPECT_TRUE(black(60, 80));
    EXPECT_TRUE(black(100, 40));
    EXPECT_TRUE(black(60, 40));
    t->setPercentage(75);
    frame();
    EXPECT_TRUE(red(100, 80));
    EXPECT_TRUE(red(100, 40));
    EXPECT_TRUE(red(60, 40));
    EXPECT_TRUE(black(60, 80));
    EXPECT_TRUE(black(120, 60)); // outside the sprite
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongTheChangingAxis)
{
    CCScene* scene = stage();
    CCProgressTimer* t = timer();
    t->setType(kCCProgressTimerBar);
    t->setBarChangeRate(CCPoint2D(1, 0));
    t->setMidpoint(CCPoint2D(0, 0.5f));
    t->setPosition(CCPoint2D(80, 60));
    scene->addChild(t);
    t->setPercentage(50);
    ASSERT_EQ(t->getVertexCount(), 4);
    const CCPoint2D left[4] = {{0, 64}, {0, 0}, {32, 64}, {32, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(at(t, i).equals(left[i])) << i;
    frame();
    EXPECT_TRUE(red(60, 90));
    EXPECT_TRUE(red(60, 30));
    EXPECT_TRUE(black(100, 60));

    // The midpoint on the right edge: the right half, rebuilt at once.
    t->setMidpoint(CCPoint2D(1, 0.5f));
    const CCPoint2D right[4] = {{32, 64}, {32, 0}, {64, 64}, {64, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(at(t, i).equals(right[i])) << i;
    frame();
    EXPECT_TRUE(red(100, 60));
    EXPECT_TRUE(black(60, 60));

    // Growing along y from the bottom instead.
    t->setBarChangeRate(CCPoint2D(0, 1));
    t->setMidpoint(CCPoint2D(0.5f, 0));
    t->setPercentage(25);
    frame();
    EXPECT_TRUE(red(60, 30));
    EXPECT_TRUE(red(100, 40));
    EXPECT_TRUE(black(80, 50));
}

TEST_F(ProgressTimerTest, ProgressToAnimatesThePercentage)
{
    CCScene* scene = stage();
    CCProgressTimer* t = timer();
    scene->addChild(t);
    t->setPercentage(100);
    // From a full timer to 100: it starts again from 0.
    t->startAction(CCProgressTo::create(1.0f, 100));
    frame(); // the first step applies 0
    EXPECT_EQ(t->getPercentage(), 0.0f);
    frames(15);
    EXPECT_NEAR(t->getPercentage(), 50.0f, 0.01f);
    EXPECT_GE(t->getVertexCount(), 5);
    frames(15);
    EXPECT_EQ(t->getPercentage(), 100.0f);
    EXPECT_EQ(t->getVertexCount(), 7);

    t->startAction(CCProgressTo::create(0.5f, 40));
    frames(1 + 15);
    EXPECT_NEAR(t->getPercentage(), 40.0f, 0.01f);

    CCProgressTo* action = CCProgressTo::create(2.0f, 30);
    EXPECT_EQ(action->reverse(), nullptr);
    auto* copy = static_cast<CCProgressTo*>(action->copy());
    EXPECT_EQ(copy->getDuration(), 2.0f);
    copy->release();
    // On a node that is no timer it changes nothing.
    CCNode* plain = CCNode::create();
    scene->addChild(plain);
    plain->startAction(CCProgressTo::create(0.1f, 50));
    frames(5);
}

TEST_F(ProgressTimerTest, NullSpritesAreRefused)
{
    EXPECT_EQ(CCProgressTimer::create(nullptr), nullptr);
    CCProgressTimer* t = timer();
    CCSprite* sprite = t->getSprite();
    t->setSprite(nullptr);
    EXPECT_EQ(t->getSprite(), sprite);
    t->setPercentage(50);
    EXPECT_EQ(t->getVertexCount(), 5);
    // A new sprite frees the geometry and gives its size.
    CCSprite* other = redSprite();
    other->setTextureRect(CCRect2D(0, 0, 32, 16));
    t->setSprite(other);
    EXPECT_EQ(t->getVertexData(), nullptr);
    EXPECT_TRUE(t->getContentSize().equals(CCSize2D(32, 16)));
}

} // namespace
