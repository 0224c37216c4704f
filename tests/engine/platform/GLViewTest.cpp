// The GL view over the EAGL view: sizing from the surface, design-resolution policies, viewport
// and scissor in design points, and host touches through the five slots to the dispatcher.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "PlatformFixture.h"

namespace {

using host::HostEvent;
using T = HostEvent::Type;

// Puts a GL view through window sizes, design-resolution policies and host touches, and checks the
// scale, viewport, visible area and touch sets that come out. A test opens the window first and
// attaches the view second, because the view takes its frame size from the window's surface.
// Touches enter through the EAGL view, are shifted by the viewport origin and divided by the
// scale, and end up in the fixture's recorder, one entry per delivered set. Recorded positions are
// design points measured from the top left.
class GLViewTest : public det::test::PlatformTest {
protected:
    void touch(T type, int64_t id, float x, float y) { eagl->handleTouches(HostEvent::touch(type, id, x, y)); }
};

TEST_F(GLViewTest, FrameAndDesignSizeComeFromTheSurface) {
    openWindow(320, 200);
    attachGLView();
    EXPECT_FLOAT_EQ(glView->frameSize().width, 320);
    EXPECT_FLOAT_EQ(glView->frameSize().height, 200);
    EXPECT_FLOAT_EQ(glView->designResolution().width, 320);
    EXPECT_EQ(glView->getPolicy(), engine::kCCResolutionUnknown);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 320);
    EXPECT_TRUE(glView->isReady());
}

TEST_F(GLViewTest, DesignResolutionPolicies) {
    // The window's own size plays no part here: each case replaces the frame size through
    // resizeFrame.
    openWindow(64, 64);
    attachGLView();
    // One row of inputs and expected results. The viewport is in frame pixels and may extend past
    // the frame; design, visible and origin are in design points, with visible and origin giving
    // the part of the design that stays on screen.
    struct Case {
        const char* name;
        float frameW, frameH, designW, designH;
        engine::CCResolutionPolicy policy;
        float scaleX, scaleY;
        engine::CCRect2D viewport;
        engine::CCSize2D design, visible;
        engine::CCPoint2D origin;
    };
    // For a 1136x640 frame and a 1024x768 design the side ratios are 1.109375 and 0.833333. No
    // border takes the larger: 768 * 1.109375 = 852 pixels high, so the viewport starts at (640 -
    // 852) / 2 = -106 and 640 / 1.109375 = 576.9 points stay visible. Show all takes the smaller
    // and leaves bars of 141.33 pixels. Fixed height widens the design to 1136 / 0.833333 =
    // 1363.2, rounded up to 1364, which is why its viewport overhangs the frame slightly; fixed
    // width rounds 576.9 up to 577 likewise.
    const Case cases[] = {
        {"retina pad, no border", 2048, 1536, 1024, 768, engine::kCCResolutionNoBorder, 2, 2, {0, 0, 2048, 1536},
         {1024, 768}, {1024, 768}, {0, 0}},
        {"wide phone, no border", 1136, 640, 1024, 768, engine::kCCResolutionNoBorder, 1.109375f, 1.109375f,
         {0, -106, 1136, 852}, {1024, 768}, {1024, 576.901408f}, {0, 95.549296f}},
        {"wide phone, show all", 1136, 640, 1024, 768, engine::kCCResolutionShowAll, 0.833333f, 0.833333f,
         {141.333333f, 0, 853.333333f, 640}, {1024, 768}, {1024, 768}, {0, 0}},
        {"wide phone, fixed height", 1136, 640, 1024, 768, engine::kCCResolutionFixedHeight, 0.833333f, 0.833333f,
         {-0.333333f, 0, 1136.666667f, 640}, {1364, 768}, {1364, 768}, {0, 0}},
        {"wide phone, fixed width", 1136, 640, 1024, 768, engine::kCCResolutionFixedWidth, 1.109375f, 1.109375f,
         {0, -0.0546875f, 1136, 640.109375f}, {1024, 577}, {1024, 577}, {0, 0}},
        {"exact fit stretches", 1136, 640, 1024, 768, engine::kCCResolutionExactFit, 1.109375f, 0.833333f,
         {0, 0, 1136, 640}, {1024, 768}, {1024, 768}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The frame goes first so that the policy is worked out against this case's frame. One
        // view serves all the cases, so a value left over from the previous row would show up as a
        // mismatch.
        glView->resizeFrame(c.frameW, c.frameH);
        glView->setDesignResolution(c.designW, c.designH, c.policy);
        EXPECT_NEAR(glView->getScaleX(), c.scaleX, 1e-4) << c.name;
        EXPECT_NEAR(glView->getScaleY(), c.scaleY, 1e-4) << c.name;
        const engine::CCRect2D v = glView->viewportRect();
        EXPECT_NEAR(v.origin.x, c.viewport.origin.x, 1e-3) << c.name;
        EXPECT_NEAR(v.origin.y, c.viewport.origin.y, 1e-3) << c.name;
        EXPECT_NEAR(v.size.width, c.viewport.size.width, 1e-3) << c.name;
        EXPECT_NEAR(v.size.height, c.viewport.size.height, 1e-3) << c.name;
        EXPECT_NEAR(glView->designResolution().width, c.design.width, 1e-3) << c.name;
        EXPECT_NEAR(glView->designResolution().height, c.design.height, 1e-3) << c.name;
        EXPECT_NEAR(glView->visibleSize().width, c.visible.width, 1e-3) << c.name;
        EXPECT_NEAR(glView->visibleSize().height, c.visible.height, 1e-3) << c.name;
        EXPECT_NEAR(glView->visibleOrigin().x, c.origin.x, 1e-3) << c.name;
        EXPECT_NEAR(glView->visibleOrigin().y, c.origin.y, 1e-3) << c.name;
        // The director's window follows the (possibly recomputed) design size.
        EXPECT_NEAR(director->getWinSize().width, c.design.width, 1e-3) << c.name;
    }
    // A zero side changes nothing.
    glView->setDesignResolution(0, 768, engine::kCCResolutionShowAll);
    glView->setDesignResolution(1024, 0, engine::kCCResolutionShowAll);
    // Exact fit is what the last table row left behind. The policy is the telling check, since
    // show all at 1024x768 would give the same vertical scale.
    EXPECT_EQ(glView->getPolicy(), engine::kCCResolutionExactFit);
    EXPECT_NEAR(glView->getScaleY(), 0.833333f, 1e-4);
}

TEST_F(GLViewTest, AResizedWindowShowsTheDesignResolutionWholeAndTouchesFollowIt) {
    // Launched like the game: a 320x240 window laid out in 320x240, no border.
    openWindow(320, 240);
    attachGLView(320, 240, engine::kCCResolutionNoBorder);
    // Resizing only queues an event. The loop below drains the queue and remembers whether a
    // resize was among the events, but passes nothing on to the view.
    window->resize(200, 100);
    host::HostEvent e;
    bool resized = false;
    while (window->pollEvent(e)) resized = resized || e.type == T::Resized;
    ASSERT_TRUE(resized);
    // The event was not forwarded, so the layout pass is requested and run by hand; this is what
    // carries the new surface size to the GL view.
    eagl->setNeedsLayout();
    eagl->layoutIfNeeded();
    EXPECT_FLOAT_EQ(glView->frameSize().width, 200);
    EXPECT_FLOAT_EQ(glView->frameSize().height, 100);
    // The whole 320x240 at scale 100/240, centred between two bars.
    EXPECT_EQ(glView->getPolicy(), engine::kCCResolutionShowAll);
    EXPECT_FLOAT_EQ(glView->designResolution().width, 320);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 240);
    // The ratios are 200 / 320 = 0.625 and 100 / 240 = 0.4167, and the smaller one wins. The
    // design is then 133.33 pixels wide, which leaves a bar of 33.33 on either side.
    const float scale = 100.0f / 240.0f;
    EXPECT_NEAR(glView->getScaleX(), scale, 1e-5);
    const engine::CCRect2D v = glView->viewportRect();
    EXPECT_NEAR(v.origin.x, (200 - 320 * scale) / 2, 1e-3);
    EXPECT_NEAR(v.origin.y, 0, 1e-3);
    // A click at the window's centre is the design centre; one at the left bar's edge is design x 0.
    touch(T::TouchesBegan, 7, 100, 50);
    touch(T::TouchesEnded, 7, v.origin.x, 100);
    ASSERT_EQ(touches.calls.size(), 2u);
    // (100 - 33.33) / 0.4167 = 160 and 50 / 0.4167 = 120. Without subtracting the bar, x would
    // come out as 240.
    EXPECT_NEAR(touches.calls[0].touches[0].x, 160, 1e-3);
    EXPECT_NEAR(touches.calls[0].touches[0].y, 120, 1e-3);
    EXPECT_NEAR(touches.calls[1].touches[0].x, 0, 1e-3);
    EXPECT_NEAR(touches.calls[1].touches[0].y, 240, 1e-3);

    // Back to the launch size: the design resolution fills it again. A size without area is ignored.
    glView->frameSizeChanged(320, 240);
    EXPECT_FLOAT_EQ(glView->getScaleX(), 1);
    // Had the zero width been accepted, the frame width would no longer be 320 and the scale would
    // collapse.
    glView->frameSizeChanged(0, 240);
    EXPECT_FLOAT_EQ(glView->frameSize().width, 320);
}

TEST_F(GLViewTest, WithoutADesignResolutionTheDesignFollowsTheFrame) {
    openWindow(64, 64);
    // With no design size given, the fixture never sets a policy. It stays unknown, and a later
    // frame change moves the design size along at scale 1.
    attachGLView();
    glView->frameSizeChanged(80, 50);
    EXPECT_FLOAT_EQ(glView->designResolution().width, 80);
    EXPECT_FLOAT_EQ(glView->designResolution().height, 50);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 80);
    EXPECT_FLOAT_EQ(glView->getScaleX(), 1);
    EXPECT_EQ(glView->getPolicy(), engine::kCCResolutionUnknown);
}

TEST_F(GLViewTest, ViewportAndScissorAreSetInDesignPoints) {
    openWindow(200, 100);
    attachGLView(100, 50, engine::kCCResolutionShowAll);  // scale 2
    // Everything doubles on the way to GL: origin (10, 5) becomes (20, 10) and size 20x10 becomes
    // 40x20. The 2:1 design fills the 2:1 window, so no bar offset is added.
    glView->applyViewport(10, 5, 20, 10);
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    EXPECT_EQ(vp[0], 20);
    EXPECT_EQ(vp[1], 10);
    EXPECT_EQ(vp[2], 40);
    EXPECT_EQ(vp[3], 20);
    // The test is switched directly in GL, and scissorEnabled has to follow that state, not
    // whether a rectangle was applied.
    glEnable(GL_SCISSOR_TEST);
    // At scale 2 the x of 3.5 is pixel 7, a whole number as glScissor requires, so the rectangle
    // reads back unchanged in design points.
    glView->applyScissor(3.5f, 4, 10, 12);
    EXPECT_TRUE(glView->scissorEnabled());
    const engine::CCRect2D r = glView->scissorRect();
    EXPECT_FLOAT_EQ(r.origin.x, 3.5f);
    EXPECT_FLOAT_EQ(r.origin.y, 4);
    EXPECT_FLOAT_EQ(r.size.width, 10);
    EXPECT_FLOAT_EQ(r.size.height, 12);
    glDisable(GL_SCISSOR_TEST);
    EXPECT_FALSE(glView->scissorEnabled());
}

TEST_F(GLViewTest, TouchesArriveInDesignPointsAndKeepTheirSlotAsId) {
    openWindow(400, 300);
    attachGLView(200, 150, engine::kCCResolutionShowAll);  // scale 2
    touch(T::TouchesBegan, 900, 100, 60);
    touch(T::TouchesMoved, 900, 110, 70);
    touch(T::TouchesEnded, 900, 120, 80);
    ASSERT_EQ(touches.calls.size(), 3u);
    EXPECT_EQ(touches.calls[0].phase, "began");
    EXPECT_EQ(touches.calls[1].phase, "moved");
    EXPECT_EQ(touches.calls[2].phase, "ended");
    // The id is the slot, 0 for the only finger, and not the host's 900; it must stay the same
    // from begin to end so that receivers can match the phases.
    for (const auto& c : touches.calls) {
        ASSERT_EQ(c.touches.size(), 1u);
        EXPECT_EQ(c.touches[0].id, 0);
    }
    EXPECT_FLOAT_EQ(touches.calls[0].touches[0].x, 50);
    EXPECT_FLOAT_EQ(touches.calls[0].touches[0].y, 30);
    EXPECT_FLOAT_EQ(touches.calls[2].touches[0].x, 60);
    EXPECT_FLOAT_EQ(touches.calls[2].touches[0].y, 40);
}

TEST_F(GLViewTest, SixthFingerIsIgnoredUntilASlotFrees) {
    openWindow(100, 100);
    attachGLView();
    HostEvent down;
    down.type = T::TouchesBegan;
    down.count = 6;
    // Six fingers land in one event, with ids 100 to 105. The first five fill slots 0 to 4 and are
    // delivered as a single set.
    for (int i = 0; i < 6; ++i) {
        down.ids[i] = 100 + i;
        down.xs[i] = down.ys[i] = static_cast<float>(i);
    }
    eagl->handleTouches(down);
    ASSERT_EQ(touches.calls.size(), 1u);
    EXPECT_EQ(touches.ids(0), (std::vector<int>{0, 1, 2, 3, 4}));

    // The sixth finger's moves and end reach nobody; its end still reports an empty set.
    touch(T::TouchesMoved, 105, 9, 9);
    EXPECT_EQ(touches.calls.size(), 1u);
    touch(T::TouchesEnded, 105, 9, 9);
    ASSERT_EQ(touches.calls.size(), 2u);
    EXPECT_EQ(touches.calls[1].phase, "ended");
    EXPECT_TRUE(touches.calls[1].touches.empty());

    // A repeated begin of a tracked finger is ignored.
    touch(T::TouchesBegan, 101, 1, 1);
    EXPECT_EQ(touches.calls.size(), 2u);

    // Slot 2 frees and the next new finger takes it (the lowest free slot).
    touch(T::TouchesCancelled, 102, 2, 2);
    EXPECT_EQ(touches.calls.back().phase, "cancelled");
    EXPECT_EQ(touches.ids(touches.calls.size() - 1), (std::vector<int>{2}));
    // 200 is an unknown id, so it counts as a new finger. It gets slot 2 although slots 3 and 4
    // are still in use.
    touch(T::TouchesBegan, 200, 5, 5);
    EXPECT_EQ(touches.ids(touches.calls.size() - 1), (std::vector<int>{2}));

    HostEvent up;
    up.type = T::TouchesEnded;
    // These ids hold slots 0, 1, 3, 4 and 2 in that order; the recorder's ids() sorts them, so the
    // order of release does not matter.
    const int64_t left[] = {100, 101, 103, 104, 200};
    up.count = 5;
    for (int i = 0; i < 5; ++i) up.ids[i] = left[i];
    eagl->handleTouches(up);
    EXPECT_EQ(touches.ids(touches.calls.size() - 1), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GLViewTest, AnOverfullTouchCallReadsOnlyTheTouchesItCanHold) {
    openWindow(100, 100);
    attachGLView();
    HostEvent down;
    down.type = T::TouchesBegan;
    down.count = 12;  // more than a platform call carries
    // Only as many ids are filled as the event's arrays hold, while the count claims 12. Trusting
    // the count would read past the end of the arrays.
    for (int i = 0; i < HostEvent::kMaxTouches; ++i) down.ids[i] = 50 + i;
    eagl->handleTouches(down);
    ASSERT_EQ(touches.calls.size(), 1u);
    EXPECT_EQ(touches.calls[0].touches.size(), 5u);
    // A copy keeps the same ids, so the end events below refer to the fingers that began.
    HostEvent up = down;
    up.type = T::TouchesEnded;
    up.count = -3;  // nonsense: nothing
    eagl->handleTouches(up);
    up.count = 12;
    eagl->handleTouches(up);
    // The last call is examined, not a fixed index, so the result does not depend on whether the
    // negative count produced a call. All five slots appear only if that event ended none of them.
    EXPECT_EQ(touches.ids(touches.calls.size() - 1), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GLViewTest, PlatformIdsAreTruncatedTo32Bits) {
    openWindow(100, 100);
    attachGLView();
    // The low 32 bits are 7 and the 5 sits entirely above them, so truncation leaves 7.
    const int64_t big = (int64_t{5} << 32) | 7;
    touch(T::TouchesBegan, big, 1, 1);
    touch(T::TouchesEnded, 7, 1, 1);  // the same finger once truncated
    ASSERT_EQ(touches.calls.size(), 2u);
    // The size matters here: an end for an untracked finger also produces a call, but with an
    // empty set.
    EXPECT_EQ(touches.calls[1].touches.size(), 1u);
}

} // namespace
