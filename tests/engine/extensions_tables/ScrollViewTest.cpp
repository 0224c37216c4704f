// Scroll view: dragging with its start distance, the glide and the bounce back, animated
// offsets, clamping, touch claiming and pinching, and clipping read back from real GL.
#include <GLES2/gl2.h>

#include <cmath>

#include "TablesFixture.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouchHandler.h"
#include "engine/extensions/CCScrollView.h"

using namespace engine;
using engine::extension::CCScrollView;
using engine::extension::CCScrollViewDelegate;
using det::test::Rgba;

namespace {

// Touch points pass through view coordinates and back, which costs a little precision.
constexpr float kTol = 1e-3f;

class CountingDelegate : public CCScrollViewDelegate {
public:
    void didScroll(CCScrollView*) override { ++scrolls; }
    void didZoom(CCScrollView*) override { ++zooms; }
    int scrolls = 0, zooms = 0;
};

class ScrollViewTest : public det::test::TablesTest {
protected:
    // A view of 100 x 80 at (20, 20) in the scene, over content of the given size.
    CCScrollView* makeView(CCSize2D content, int32_t direction = engine::extension::kCCScrollViewDirectionVertical)
    {
        CCScrollView* v = CCScrollView::create(CCSize2D(100, 80));
        v->setPosition(CCPoint2D(20, 20));
        v->setDirection(direction);
        v->setContentSize(content);
        scene->addChild(v);
        return v;
    }
    float offsetY(CCScrollView* v) { return v->getContentOffset().y; }
};

TEST_F(ScrollViewTest, StartsWithItsDefaultsAndOwnContainer)
{
    CCScrollView* v = CCScrollView::create(CCSize2D(100, 80));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getDirection(), engine::extension::kCCScrollViewDirectionBoth);
    EXPECT_TRUE(v->isBounceable());
    EXPECT_TRUE(v->isClippingToBounds());
    EXPECT_TRUE(v->isTouchEnabled());
    EXPECT_EQ(v->getMinZoom(), 1.0f);
    EXPECT_EQ(v->getMaxZoom(), 1.0f);
    ASSERT_NE(v->getContainer(), nullptr);
    EXPECT_EQ(v->getContainer()->getParent(), v);
    EXPECT_TRUE(v->getContainer()->getAnchorPoint().equals(kPointZero));
    EXPECT_TRUE(v->getViewSize().equals(CCSize2D(100, 80)));

    v->setContentSize(CCSize2D(300, 400));
    EXPECT_TRUE(v->getContentSize().equals(CCSize2D(300, 400)));
    EXPECT_TRUE(v->minOffset().equals(CCPoint2D(-200, -320)));
    EXPECT_TRUE(v->maxOffset().equals(kPointZero));
    // Insets: 20 % of the view beyond each limit.
    EXPECT_TRUE(v->getMaxInset().equals(CCPoint2D(20, 16)));
    EXPECT_TRUE(v->getMinInset().equals(CCPoint2D(-220, -336)));

    // Other children go into the container, anchored at their corner.
    CCNode* child = CCNode::create();
    child->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    v->addChild(child, 3, 7);
    EXPECT_EQ(child->getParent(), v->getContainer());
    EXPECT_TRUE(child->getAnchorPoint().equals(kPointZero));
    EXPECT_EQ(child->getZOrder(), 3);
    EXPECT_EQ(child->getTag(), 7);

    // The default init is a 200 x 200 view.
    CCScrollView* plain = new CCScrollView();
    ASSERT_TRUE(plain->init());
    EXPECT_TRUE(plain->getViewSize().equals(CCSize2D(200, 200)));
    plain->release();
}

TEST_F(ScrollViewTest, DragScrollsOnlyAfterTheStartDistanceAndWithoutAJump)
{
    CCScrollView* v = makeView(CCSize2D(100, 400));
    touchBegin(0, 50, 50);
    EXPECT_TRUE(v->isDragging());
    touchMove(0, 50, 55); // 5 points: below 0.04375 inch at 132 dpi
    EXPECT_FALSE(v->isTouchMoved());
    EXPECT_NEAR(offsetY(v), 0.0f, kTol);
    touchMove(0, 50, 56); // 6 points from the start: armed, but no jump
    EXPECT_TRUE(v->isTouchMoved());
    EXPECT_NEAR(offsetY(v), 0.0f, kTol);
    touchMove(0, 50, 66);
    EXPECT_NEAR(offsetY(v), 10.0f, kTol);
    touchMove(0, 61, 76); // a vertical view ignores the sideways part
    EXPECT_NEAR(v->getContentOffset().x, 0.0f, kTol);
    EXPECT_NEAR(offsetY(v), 20.0f, kTol);
    EXPECT_NEAR(v->getScrollDistance().x, 0.0f, kTol);
    EXPECT_NEAR(v->getScrollDistance().y, 10.0f, kTol);
    touchMove(0, 50, 110); // outside the view: the content stays
    EXPECT_NEAR(offsetY(v), 20.0f, kTol);
    touchEnd(0, 50, 110);
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());

    // A short drag never arms and never glides.
    CCScrollView* w = makeView(CCSize2D(100, 400));
    w->setContentOffset(CCPoint2D(0, -100), false);
    touchBegin(0, 50, 50);
    touchMove(0, 52, 53);
    EXPECT_FALSE(w->isTouchMoved());
    touchEnd(0, 52, 53);
    frames(3);
    EXPECT_FALSE(w->isGliding());
    EXPECT_NEAR(offsetY(w), -100.0f, kTol);
}

TEST_F(ScrollViewTest, ReleasedDragGlidesWithStepsShrinkingByFivePercent)
{
    CCScrollView* v = makeView(CCSize2D(100, 1000));
    v->setContentOffset(CCPoint2D(0, -100), false);
    drag(50, 60, {{50, 50}, {50, 40}, {50, 30}});
    ASSERT_NEAR(offsetY(v), -120.0f, kTol);

    std::vector<float> offsets{offsetY(v)};
    for (int i = 0; i < 120 && (v->isGliding() || i == 0); ++i) {
        frame();
        if (offsetY(v) != offsets.back()) offsets.push_back(offsetY(v));
    }
    EXPECT_FALSE(v->isGliding());
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_NEAR(offsets[1] - offsets[0], -10.0f, 1e-4f);
    for (size_t i = 2; i < offsets.size(); ++i)
        EXPECT_NEAR((offsets[i] - offsets[i - 1]) / (offsets[i - 1] - offsets[i - 2]), 0.95f, 1e-3f) << i;
    // It stops once the next step would be at most one point: 45 steps of 10 x 0.95^k.
    EXPECT_EQ(offsets.size(), 46u);
    EXPECT_NEAR(offsetY(v), -120.0f - 200.0f * (1.0f - std::pow(0.95f, 45.0f)), 1e-2f);
    // Inside the limits: nothing to spring back to.
    frames(8);
    EXPECT_NEAR(offsetY(v), -120.0f - 200.0f * (1.0f - std::pow(0.95f, 45.0f)), 1e-2f);
}

TEST_F(ScrollViewTest, DragPastTheEdgeIsFreeThenTheGlideStopsAtTheInsetAndSpringsBack)
{
    CCScrollView* v = makeView(CCSize2D(100, 400));
    // While the finger is down the content follows it past its edge.
    touchBegin(0, 50, 30);
    touchMove(0, 50, 40);
    touchMove(0, 50, 70);
    touchMove(0, 50, 95);
    EXPECT_NEAR(offsetY(v), 55.0f, kTol);
    touchEnd(0, 50, 95);
    frames(2);
    EXPECT_FALSE(v->isGliding());
    frames(8);
    EXPECT_NEAR(offsetY(v), 0.0f, kTol);
    EXPECT_FALSE(v->isAnimating());

    // A glide from inside crosses the top edge and stops at the 16-point inset at the latest.
    v->setContentOffset(CCPoint2D(0, -100), false);
    drag(50, 30, {{50, 40}, {50, 50}, {50, 60}});
    ASSERT_NEAR(offsetY(v), -80.0f, kTol);
    float highest = offsetY(v);
    for (int i = 0; i < 60 && v->isGliding(); ++i) {
        frame();
        highest = std::max(highest, offsetY(v));
    }
    EXPECT_FALSE(v->isGliding());
    // -80 + 200 (1 - 0.95^13): the first position on or past the inset.
    EXPECT_NEAR(highest, -80.0f + 200.0f * (1.0f - std::pow(0.95f, 13.0f)), 1e-2f);
    frames(8);
    EXPECT_NEAR(offsetY(v), 0.0f, kTol);
}

TEST_F(ScrollViewTest, GlideOfANonBounceableListRunsUntilItSlowsDown)
{
    // A vertical list exactly as wide as its view sits on its x limits all the time; that must
    // not end the glide after one step.
    CCScrollView* v = makeView(CCSize2D(100, 1000));
    v->setBounceable(false);
    v->setContentOffset(CCPoint2D(0, -500), false);
    drag(50, 60, {{50, 50}, {50, 40}, {50, 30}});
    frames(10);
    EXPECT_TRUE(v->isGliding());
    frames(60);
    EXPECT_FALSE(v->isGliding());
    EXPECT_NEAR(offsetY(v), -520.0f - 200.0f * (1.0f - std::pow(0.95f, 45.0f)), 1e-2f);
}

TEST_F(ScrollViewTest, AnimatedOffsetsReportEveryFrameAndEndOnTheirTarget)
{
    CCScrollView* v = makeView(CCSize2D(100, 400));
    CountingDelegate delegate;
    v->setDelegate(&delegate);
    v->setBounceable(false);
    // Animated offsets are not clamped.
    v->setContentOffset(CCPoint2D(0, -500), true);
    EXPECT_TRUE(v->isAnimating());
    frame();
    int afterOne = delegate.scrolls;
    frame();
    EXPECT_GT(delegate.scrolls, afterOne);
    EXPECT_GT(offsetY(v), -500.0f);
    EXPECT_LT(offsetY(v), 0.0f);
    frames(6);
    EXPECT_NEAR(offsetY(v), -500.0f, kTol);
    EXPECT_FALSE(v->isAnimating());
    int done = delegate.scrolls;
    frames(3);
    EXPECT_EQ(delegate.scrolls, done);

    // A new animation replaces a running one: the first one's end must not stop the reports
    // while the second still moves the content.
    v->scrollInDuration(CCPoint2D(0, -100), 0.1f);
    frame();
    v->scrollInDuration(CCPoint2D(0, -300), 0.5f);
    frames(5);
    EXPECT_TRUE(v->isAnimating());
    int midway = delegate.scrolls;
    frame();
    EXPECT_EQ(delegate.scrolls, midway + 1);
    frames(15);
    EXPECT_NEAR(offsetY(v), -300.0f, kTol);
    EXPECT_FALSE(v->isAnimating());

    // A finger on the content stops the reports of an animation.
    v->scrollInDuration(CCPoint2D(0, -100), 1.0f);
    frame();
    touchBegin(0, 50, 50);
    frame();
    EXPECT_FALSE(v->isAnimating());
    touchEnd(0, 50, 50);
    v->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, OffsetLimitsClampAndRelocate)
{
    struct Case {
        CCSize2D content;
        CCPoint2D requested;
        CCPoint2D clamped;   // non-bounceable setContentOffset
        CCPoint2D relocated; // bounceable offset, then relocateContainer
    };
    const Case cases[] = {
        {{100, 400}, {30, 50}, {0, 0}, {30, 0}},
        {{100, 400}, {-30, -500}, {0, -320}, {-30, -320}}, // vertical: x is left alone
        {{100, 400}, {0, -100}, {0, -100}, {0, -100}},
        // Content smaller than the view: the clamp pins to the minimum offset, relocation to 0.
        {{50, 40}, {10, 10}, {50, 40}, {10, 0}},
        {{50, 40}, {-10, -10}, {50, 40}, {-10, 0}},
    };
    for (const Case& c : cases) {
        CCScrollView* v = makeView(c.content);
        v->setBounceable(false);
        v->setContentOffset(c.requested, false);
        EXPECT_TRUE(v->getContentOffset().equals(c.clamped))
            << c.requested.x << "," << c.requested.y << " -> " << v->getContentOffset().x << "," << v->getContentOffset().y;
        v->setBounceable(true);
        v->setContentOffset(c.requested, false);
        EXPECT_TRUE(v->getContentOffset().equals(c.requested));
        v->relocateContainer(false);
        EXPECT_TRUE(v->getContentOffset().equals(c.relocated))
            << c.requested.x << "," << c.requested.y << " -> " << v->getContentOffset().x << "," << v->getContentOffset().y;
    }
}

TEST_F(ScrollViewTest, ClaimsTouchesOnlyInsideItsWindowAndNotDuringADrag)
{
    CCScrollView* v = makeView(CCSize2D(100, 400));
    touchBegin(0, 10, 50); // left of the view
    EXPECT_FALSE(v->isDragging());
    EXPECT_EQ(v->getTouches()->count(), 0u);
    touchEnd(0, 10, 50);
    touchBegin(0, 120, 100); // the top-right corner counts as inside
    EXPECT_TRUE(v->isDragging());
    touchEnd(0, 120, 100);

    // A finger that lands while a scrolling drag is under way is refused.
    touchBegin(0, 50, 50);
    touchMove(0, 50, 60);
    ASSERT_TRUE(v->isTouchMoved());
    touchBegin(1, 70, 50);
    EXPECT_EQ(v->getTouches()->count(), 1u);
    touchEnd(1, 70, 50);
    touchEnd(0, 50, 60);
    frames(3);

    // Hidden views claim nothing.
    v->setVisible(false);
    touchBegin(0, 50, 50);
    EXPECT_EQ(v->getTouches()->count(), 0u);
    touchEnd(0, 50, 50);
    v->setVisible(true);

    // The scroll view does not swallow, so the lists and buttons below it still see the touch.
    CCTouchHandler* handler = director->getTouchDispatcher()->findHandler(director->getTouchDispatcher()->getTargetedHandlers(), v);
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(static_cast<CCTargetedTouchHandler*>(handler)->swallowsTouches());
}

TEST_F(ScrollViewTest, PinchZoomsWithinTheLimitsAndBlocksDraggingUntilAllFingersLift)
{
    CCScrollView* v = makeView(CCSize2D(400, 400), engine::extension::kCCScrollViewDirectionBoth);
    v->setContentOffset(CCPoint2D(-100, -100), false);
    CountingDelegate delegate;
    v->setDelegate(&delegate);

    // Default limits keep the scale at 1.
    touchBegin(0, 40, 50);
    touchBegin(1, 60, 50);
    EXPECT_FALSE(v->isDragging());
    touchMove(1, 80, 50);
    EXPECT_EQ(v->getZoom(), 1.0f);
    // A third finger is accepted but changes nothing.
    touchBegin(2, 100, 90);
    EXPECT_EQ(v->getTouches()->count(), 3u);
    touchEnd(2, 100, 90);
    touchEnd(1, 80, 50);
    // The finger left on the glass does not scroll.
    touchMove(0, 40, 80);
    EXPECT_TRUE(v->getContentOffset().equals(CCPoint2D(-100, -100)));
    touchEnd(0, 40, 80);

    // With room to zoom, spreading the fingers to twice their distance doubles the scale.
    v->setMaxZoom(2.0f);
    touchBegin(0, 40, 50);
    touchBegin(1, 60, 50);
    touchMove(1, 80, 50);
    EXPECT_FLOAT_EQ(v->getZoom(), 2.0f);
    EXPECT_GE(delegate.zooms, 1);
    touchEnd(1, 80, 50);
    touchEnd(0, 40, 50);

    // Two fingers on one point give no distance to compare: the scale stays a number.
    touchBegin(0, 50, 50);
    touchBegin(1, 50, 50);
    touchMove(1, 70, 50);
    EXPECT_FALSE(std::isnan(v->getZoom()));
    EXPECT_FLOAT_EQ(v->getZoom(), 2.0f);
    touchEnd(1, 70, 50);
    touchEnd(0, 50, 50);
    v->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, CancelledOrDisabledTouchesEndTheDragWithoutAGlide)
{
    CCScrollView* v = makeView(CCSize2D(100, 400));
    v->setContentOffset(CCPoint2D(0, -100), false);
    touchBegin(0, 50, 50);
    touchMove(0, 50, 60);
    touchMove(0, 50, 70);
    touchCancel(0, 50, 70);
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());
    frames(3);
    EXPECT_FALSE(v->isGliding());
    EXPECT_NEAR(offsetY(v), -90.0f, kTol);

    touchBegin(0, 50, 50);
    touchMove(0, 50, 60);
    v->setTouchEnabled(false);
    EXPECT_FALSE(v->isDragging());
    EXPECT_FALSE(v->isTouchMoved());
    EXPECT_EQ(v->getTouches()->count(), 0u);
    touchEnd(0, 50, 60);
}

TEST_F(ScrollViewTest, TouchPriorityTakesEffectAtOnceButNeverRegistersAnOffStageView)
{
    CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
    CCScrollView* off = CCScrollView::create(CCSize2D(50, 50));
    off->retain(); // survives the frame's pool while off stage
    off->setTouchPriority(-5);
    frame();
    EXPECT_EQ(dispatcher->findHandler(dispatcher->getTargetedHandlers(), off), nullptr);

    scene->addChild(off);
    frame();
    CCTouchHandler* h = dispatcher->findHandler(dispatcher->getTargetedHandlers(), off);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getPriority(), -5);
    off->setTouchPriority(-7);
    frame();
    h = dispatcher->findHandler(dispatcher->getTargetedHandlers(), off);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getPriority(), -7);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    off->release();
}

TEST_F(ScrollViewTest, ViewRectFollowsTheScalesOfItsAncestors)
{
    CCNode* parent = CCNode::create();
    parent->setPosition(CCPoint2D(10, 10));
    parent->setScale(2.0f);
    scene->addChild(parent);
    CCScrollView* v = CCScrollView::create(CCSize2D(20, 10));
    v->setPosition(CCPoint2D(5, 5));
    parent->addChild(v);
    EXPECT_TRUE(v->getViewRect().equals(CCRect2D(20, 20, 40, 20)));
}

class ScrollViewDrawTest : public ScrollViewTest {
protected:
    // A solid layer of 200 x 200 as the content of a view.
    CCScrollView* coloured(CCNode* parent, CCPoint2D at, CCSize2D size, const CCColorRGBA8& colour)
    {
        CCScrollView* v = CCScrollView::create(size);
        v->setPosition(at);
        v->setContentSize(CCSize2D(200, 200));
        v->addChild(CCLayerColor::create(colour, 200, 200));
        v->setContentOffset(CCPoint2D(-50, -50), false);
        parent->addChild(v);
        return v;
    }
};

TEST_F(ScrollViewDrawTest, DrawingIsClippedToTheWindow)
{
    const Rgba red{255, 0, 0, 255}, black{0, 0, 0, 255};
    coloured(scene, CCPoint2D(20, 20), CCSize2D(60, 40), CCColorRGBA8{255, 0, 0, 255});
    frame();
    EXPECT_EQ(view.presentedAt(20, 20), red);
    EXPECT_EQ(view.presentedAt(79, 59), red);
    EXPECT_EQ(view.presentedAt(19, 30), black);
    EXPECT_EQ(view.presentedAt(80, 30), black);
    EXPECT_EQ(view.presentedAt(30, 60), black);
    EXPECT_EQ(view.presentedAt(30, 19), black);
    // The scissor test is off again after the view.
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);
}

TEST_F(ScrollViewDrawTest, NestedViewsDrawOnlyInTheIntersection)
{
    const Rgba green{0, 255, 0, 255}, red{255, 0, 0, 255}, black{0, 0, 0, 255};
    // Outer window (10..90, 10..70) in red; inner window (50..110, 40..80) in green inside it.
    CCScrollView* outer = coloured(scene, CCPoint2D(10, 10), CCSize2D(80, 60), CCColorRGBA8{255, 0, 0, 255});
    outer->setContentOffset(CCPoint2D(0, 0), false);
    CCScrollView* inner = CCScrollView::create(CCSize2D(60, 40));
    inner->setContentSize(CCSize2D(200, 200));
    inner->addChild(CCLayerColor::create(CCColorRGBA8{0, 255, 0, 255}, 200, 200));
    inner->setPosition(CCPoint2D(40, 30)); // in the outer container's space
    inner->setContentOffset(CCPoint2D(-20, -20), false); // green from (30, 20) up
    outer->addChild(inner, 1);
    frame();
    EXPECT_EQ(view.presentedAt(85, 65), green);
    EXPECT_EQ(view.presentedAt(50, 40), green);
    EXPECT_EQ(view.presentedAt(49, 40), red);
    EXPECT_EQ(view.presentedAt(45, 30), red);
    EXPECT_EQ(view.presentedAt(95, 65), black);  // inner only, outside the outer window
    EXPECT_EQ(view.presentedAt(85, 75), black);
    EXPECT_EQ(view.presentedAt(20, 20), red);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_FALSE);

    // Switched off, the inner view spills over its own window but stays inside the outer one.
    inner->setClippingToBounds(false);
    frame();
    EXPECT_EQ(view.presentedAt(45, 30), green);
    EXPECT_EQ(view.presentedAt(95, 65), black);
}

} // namespace
