// The EAGL view stand-in and its renderer: the surface, presenting with capture, the redraw
// after a layout, and shut-down through the GL view.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "support/HeadlessGL.h"
#include "engine/core/CCScene.h"
#include "host/window/manual/ManualWindow.h"

namespace {

// Opens windows with a real GL surface and checks the view through GL state, captured pixels and
// frame counts. openWindow() provides the EAGL view, and attachGLView() then links a GL view to
// the director, which the tests of layout and shut-down need. Presenting goes through
// swapBuffers(), which counts the frame and, if captureNextFrame() was called before it, keeps the
// pixels for takeCapture().
class EAGLViewTest : public det::test::PlatformTest {};

TEST_F(EAGLViewTest, SurfaceIsTheWindowsDrawableWithDepthAndStencil) {
    openWindow(300, 200);
    EXPECT_EQ(engine::EAGLView::sharedEGLView(), eagl.get());
    EXPECT_EQ(eagl->getWidth(), 300);
    EXPECT_EQ(eagl->getHeight(), 200);
    EXPECT_FLOAT_EQ(eagl->surfaceSize().width, 300);
    ASSERT_NE(eagl->renderer(), nullptr);
    EXPECT_EQ(eagl->renderer()->backingWidth(), 300);
    // Framebuffer 0 is the window's own, so drawing needs no offscreen buffer.
    EXPECT_EQ(eagl->renderer()->defaultFrameBuffer(), 0u);
    EXPECT_EQ(eagl->depthFormat(), engine::kCCDepth24Stencil8);
    // Finding the text at position 0 means the description starts with it; what stands between it
    // and the size is left open.
    EXPECT_EQ(eagl->renderer()->description().find("<CCES2Renderer = "), 0u);
    EXPECT_NE(eagl->renderer()->description().find("size = 300x200>"), std::string::npos);
    GLint stencil = 0;
    // Asks the live context, so the stencil buffer really exists and is not just reported by
    // depthFormat().
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(stencil, 8);
    eagl.reset();
    EXPECT_EQ(engine::EAGLView::sharedEGLView(), nullptr);
}

TEST_F(EAGLViewTest, PixelFormatNames) {
    EXPECT_EQ(engine::EAGLView::convertPixelFormat("EAGLColorFormat565"), static_cast<GLenum>(GL_RGB565));
    EXPECT_EQ(engine::EAGLView::convertPixelFormat(engine::kEAGLColorFormatRGBA8), 0x8058u);
    // An unknown name falls back to the same value as RGBA8.
    EXPECT_EQ(engine::EAGLView::convertPixelFormat("anything"), 0x8058u);
}

TEST_F(EAGLViewTest, AWindowWithoutGLGivesNoView) {
    host::ManualWindow noGL(100, 100);
    EXPECT_EQ(engine::EAGLView::create(&noGL), nullptr);
    EXPECT_EQ(engine::EAGLView::sharedEGLView(), nullptr);
}

TEST_F(EAGLViewTest, CapturesTheFrameItPresentsRowsFromTheTop) {
    openWindow(40, 30);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // Nothing has been requested or presented yet, so there is no picture to take.
    EXPECT_FALSE(eagl->takeCapture(px, w, h));
    // Bottom half green, top half red (GL rows count from the bottom).
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // The scissor box limits glClear to the lower 15 of the 30 rows.
    glScissor(0, 0, 40, 15);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the test would confine the full clear further down to the bottom half.
    glDisable(GL_SCISSOR_TEST);
    // Must come before the swap, since the back buffer's contents are no longer defined after it.
    eagl->captureNextFrame();
    eagl->swapBuffers();
    ASSERT_TRUE(eagl->takeCapture(px, w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    // Four bytes per pixel, rows from the top: at(0, 29) starts at byte 29 * 40 * 4 = 4640. It
    // refers to px itself, so it also reads the second capture.
    auto at = [&](int x, int yFromTop) {
        const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * 40 + x) * 4];
        return det::test::Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(det::test::near(at(0, 0), {255, 0, 0, 255}));   // top-left red
    EXPECT_TRUE(det::test::near(at(0, 29), {0, 255, 0, 255}));  // bottom-left green
    EXPECT_EQ(eagl->presentedFrames(), 1u);

    // Alpha left in the buffer by blending is not part of the picture.
    glClearColor(0.5f, 0.5f, 0.5f, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    eagl->captureNextFrame();
    eagl->swapBuffers();
    ASSERT_TRUE(eagl->takeCapture(px, w, h));
    EXPECT_EQ(at(5, 5).a, 255);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(at(5, 5).r, 128, 1);
}

TEST_F(EAGLViewTest, LayoutRedrawsAFrameAtOnce) {
    openWindow(64, 64);
    attachGLView();
    engine::CCScene* scene = engine::CCScene::create();
    director->runWithScene(scene);
    const uint32_t before = director->getTotalFrames();
    // Only marks the layout as pending; the frame is drawn by layoutIfNeeded(), with no main loop
    // involved.
    eagl->setNeedsLayout();
    EXPECT_TRUE(glView->setContentScale(1.0f));
    eagl->layoutIfNeeded();
    EXPECT_EQ(director->getTotalFrames(), before + 1);
    EXPECT_EQ(eagl->presentedFrames(), 1u);
    EXPECT_EQ(director->getRunningScene(), scene);
    eagl->layoutIfNeeded();  // nothing pending
    EXPECT_EQ(director->getTotalFrames(), before + 1);
}

TEST_F(EAGLViewTest, ShutDownStopsTheDisplayLinkAndDetachesTheView) {
    openWindow(64, 64);
    attachGLView();
    // Started explicitly, so that the missing link after shutDown() is the result of the
    // shut-down.
    engine::CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    glView->shutDown();
    EXPECT_FALSE(engine::CCDirectorCaller::sharedDirectorCaller()->hasDisplayLink());
    EXPECT_FALSE(eagl->isInSuperview());
    eagl->swapBuffers();  // detached: nothing is presented
    EXPECT_EQ(eagl->presentedFrames(), 0u);
}

} // namespace
