// The pan-and-zoom layer driven by fingers through the touch dispatcher: one finger pans, two pinch around
// their centre within the scale limits, a gesture that pinched never counts as a tap, and fingers on one point
// leave the layer as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CCScene.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"
#include "game/minigames/city/CCLayerPanZoom.h"
#include "support/DirectorFixture.h"

using namespace engine;

namespace {

// Builds a fresh layer as large as the window, at scale 1 with limits 0.25 and 4, and reads its
// scale, position and travel between the steps of a gesture. A pinch runs as two begins, a first
// move that only stores the fingers, the moves that zoom, and an end for each finger. The
// dispatcher helpers move one finger per call, so a pinch reaches its final span in two steps. The
// last test calls the layer's handlers itself, because there both fingers have to move together.
class PanZoomTest : public det::test::HeadlessDirectorTest {
protected:
    static void SetUpTestSuite() { openContext(400, 300); }
    static void TearDownTestSuite() { closeContext(); }
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        CCScene* scene = stage();
        layer = new CCLayerPanZoom();
        ASSERT_TRUE(layer->init());
        // Gives up the reference made by new; from addChild on the scene keeps the layer alive.
        layer->autorelease();
        layer->setContentSize(CCSize2D(400, 300));
        layer->setMinScale(0.25f);
        layer->setMaxScale(4.0f);
        // Comes after the limits, because setScale clamps to the range in force.
        layer->setScale(1.0f);
        scene->addChild(layer);
        frame();
    }
    // Two fingers down at a and b, moved to c and d in one step.
    void pinch(CCPoint2D a, CCPoint2D b, CCPoint2D c, CCPoint2D d)
    {
        touchBegin(0, a.x, a.y);
        touchBegin(1, b.x, b.y);
        touchMove(0, a.x, a.y);  // first step: stores the fingers, no zoom
        touchMove(0, c.x, c.y);
        touchMove(1, d.x, d.y);
    }
    CCLayerPanZoom* layer = nullptr;
};

} // namespace

TEST_F(PanZoomTest, OneFingerPansAndCountsItsTravel)
{
    touchBegin(0, 100, 100);
    touchMove(0, 130, 140);
    EXPECT_FLOAT_EQ(layer->getPosition().x, 30);
    EXPECT_FLOAT_EQ(layer->getPosition().y, 40);
    // Travel is the length of the step, not the sum of its axes: (30, 40) counts as 50.
    EXPECT_FLOAT_EQ(layer->getTouchTravel(), 50);
    touchEnd(0, 130, 140);
    EXPECT_EQ(layer->getTouchTravel(), 0) << "no finger left";
}

TEST_F(PanZoomTest, PinchingScalesByTheRatioOfTheFingersSpanWithinTheLimits)
{
    struct Case { float from, to, limitMax, expected; };
    // The fingers move one after the other, so 100 to 200 passes through a span of 150: the scale
    // goes to 1.5 and then to 2. The third case is capped at 1.5, and in the last one a ratio of
    // 0.1 is raised to the minimum of 0.25.
    const Case cases[] = {{100, 200, 4.0f, 2.0f}, {100, 50, 4.0f, 0.5f}, {100, 200, 1.5f, 1.5f}, {100, 10, 4.0f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        layer->setMaxScale(c.limitMax);
        layer->setScale(1.0f);
        touchBegin(0, 200 - c.from / 2, 150);
        touchBegin(1, 200 + c.from / 2, 150);
        touchMove(0, 200 - c.from / 2, 150);
        touchMove(1, 200 + c.from / 2, 150);
        EXPECT_FLOAT_EQ(layer->getScale(), 1.0f) << "the first step of a pinch does not zoom";
        touchMove(0, 200 - c.to / 2, 150);
        touchMove(1, 200 + c.to / 2, 150);
        EXPECT_NEAR(layer->getScale(), c.expected, 1e-4f);
        // Infinite travel exceeds any tap threshold, however little the fingers moved.
        EXPECT_TRUE(std::isinf(layer->getTouchTravel()));
        // Both fingers must leave before the next case, or its touches would join this gesture.
        touchEnd(0, 0, 0);
        touchEnd(1, 0, 0);
    }
}

TEST_F(PanZoomTest, LiftingOneOfTwoFingersPansAgainButTheGestureIsNoTap)
{
    pinch(CCPoint2D(100, 150), CCPoint2D(300, 150), CCPoint2D(120, 150), CCPoint2D(320, 150));
    touchEnd(1, 320, 150);
    // Read after the lift, so that the shift caused by the pinch is not counted as panning.
    const CCPoint2D before = layer->getPosition();
    touchMove(0, 140, 160);
    EXPECT_FLOAT_EQ(layer->getPosition().x, before.x + 20);
    EXPECT_FLOAT_EQ(layer->getPosition().y, before.y + 10);
    EXPECT_TRUE(std::isinf(layer->getTouchTravel())) << "until every finger has left";
    touchEnd(0, 140, 160);
    EXPECT_EQ(layer->getTouchTravel(), 0);
}

TEST_F(PanZoomTest, TwoFingersOnOnePointLeaveTheScaleFinite)
{
    touchBegin(0, 200, 150);
    touchBegin(1, 200, 150);
    touchMove(0, 200, 150);
    // The stored span is 0 and the new one 60, so there is no ratio to scale by; the step just
    // stores the new span. The next move widens 60 to 120, which gives 2.
    touchMove(0, 260, 150);
    EXPECT_TRUE(std::isfinite(layer->getScale()));
    EXPECT_TRUE(std::isfinite(layer->getPosition().x));
    EXPECT_FLOAT_EQ(layer->getScale(), 1.0f);
    touchMove(1, 140, 150);  // from a real span on, pinching works again
    EXPECT_NEAR(layer->getScale(), 2.0f, 1e-4f);
}

TEST_F(PanZoomTest, LimitsApplyAtOnceAndTheMaximumWinsWhenTheyCross)
{
    layer->setScale(2.0f);
    layer->setMaxScale(1.5f);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f);
    layer->setMinScale(1.8f);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f) << "minimum above maximum: the maximum wins";
    // Raised to the minimum of 1.8 first, then cut to the maximum of 1.5.
    layer->setScale(0.1f);
    EXPECT_FLOAT_EQ(layer->getScale(), 1.5f);
    layer->setMaxScale(3.0f);
    layer->setMinScale(2.5f);
    EXPECT_FLOAT_EQ(layer->getScale(), 2.5f);
}

TEST_F(PanZoomTest, ZoomKeepsThePointBetweenTheFingersInPlace)
{
    // Both fingers move in one step, symmetrically about (200, 150).
    layer->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    layer->setPosition(CCPoint2D(-30, 10));
    const CCPoint2D centre(200, 150);
    const CCPoint2D before = layer->worldToLocal(centre);
    auto* a = new CCTouch();
    auto* b = new CCTouch();
    CCSet* both = CCSet::create();
    both->addObject(a);
    both->addObject(b);
    a->setTouchPoint(0, 150, 150);  // view coordinates: y from the top, the same line here
    b->setTouchPoint(1, 250, 150);
    // One set holds both touches, so the centre stays at (200, 150) while the span grows from 100
    // to 200. Moved singly, the fingers would shift the centre halfway through.
    layer->touchesBegan(both, nullptr);
    layer->touchesMoved(both, nullptr);
    a->setTouchPoint(0, 100, 150);
    b->setTouchPoint(1, 300, 150);
    layer->touchesMoved(both, nullptr);
    EXPECT_NEAR(layer->getScale(), 2.0f, 1e-4f);
    const CCPoint2D after = layer->worldToLocal(centre);
    EXPECT_NEAR(after.x, before.x, 0.5f);
    EXPECT_NEAR(after.y, before.y, 0.5f);
    layer->touchesEnded(both, nullptr);
    a->release();
    b->release();
}
