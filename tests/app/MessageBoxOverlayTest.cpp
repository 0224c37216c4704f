// The on-screen developer message box: drawn over the scene without stopping it, closed by a tap
// that goes no further, one box at a time.
#include "app/MessageBoxOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/EAGLView.h"
#include "engine/render/CCLabelTTF.h"
#include "host/window/sdl/SdlWindow.h"
#include "support/HeadlessGL.h"
#include "support/ManualClock.h"

namespace {

// Raises developer message boxes in a hidden 320x240 window and checks what is shown, what is
// drawn and where taps go. The fixture runs a scene whose single layer counts the touches that
// reach it, so a count of 0 after a tap means the box kept it. Nothing moves by itself: frame()
// advances the manual clock and then runs the director once. Box text is read from the node tree
// under the director's notification node, colours from a captured frame.
class TapCounter : public engine::CCLayer {
public:
    static TapCounter* create() {
        TapCounter* l = new TapCounter();
        l->init();
        l->setTouchMode(engine::kCCTouchesOneByOne);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++taps;
        return true;
    }
    int taps = 0;
};

class MessageBoxOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (engine::CCDirector::hasInstance()) engine::CCDirector::instance()->release();
        host::WindowConfig config;
        config.width = 320;
        config.height = 240;
        config.hidden = true;
        window = host::SdlWindow::create(config);
        ASSERT_NE(window, nullptr);
        eagl = engine::EAGLView::create(window.get());
        ASSERT_NE(eagl, nullptr);
        glView = std::make_unique<engine::CCEGLView>();
        director = engine::CCDirector::instance();
        director->setClock(&clock);
        director->setGLView(glView.get());
        director->setProjection(engine::kCCProjection2D);
        scene = engine::CCScene::create();
        counter = TapCounter::create();
        scene->addChild(counter);
        director->runWithScene(scene);
        // The scene is run for a frame before the overlay is installed, so the boxes come up over
        // a running scene.
        frame();
        // Forgets boxes shown earlier, since the test counts exactly its own two.
        engine::clearShownMessageBoxes();
        app::installMessageBoxOverlay(true);
    }
    void TearDown() override {
        app::installMessageBoxOverlay(false);
        engine::clearShownMessageBoxes();
        // TearDown also runs after a failed ASSERT in SetUp, when director may still be null.
        if (engine::CCDirector::hasInstance()) {
            director->end();
            director->mainLoop();
        }
        engine::CCDirectorCaller::destroy();
        // Reverse order of creation: the EAGLView was made from a raw pointer to the window, so
        // the window goes last.
        glView.reset();
        eagl.reset();
        window.reset();
    }
    void frame() {
        clock.advanceFrame();
        director->mainLoop();
    }
    // Begin and end share one id and one point, with no frame between them.
    void tap(float x, float y) {
        const intptr_t id = 77;
        glView->onTouchesBegin(1, &id, &x, &y);
        glView->onTouchesEnd(1, &id, &x, &y);
    }
    // Walks notification node, overlay, panel, label. A missing overlay and a missing label give
    // different marker strings, so a closed box can be told from a box without that text.
    std::string textOf(int tag) {
        engine::CCNode* holder = director->getNotificationNode();
        engine::CCNode* overlay = holder ? holder->findChildByTag(app::MessageBoxOverlay::kTagMessageBox) : nullptr;
        if (!overlay) return "<no box>";
        engine::CCNode* panel = overlay->findChildByTag(app::MessageBoxOverlay::kTagPanel);
        auto* label = panel ? dynamic_cast<engine::CCLabelTTF*>(panel->findChildByTag(tag)) : nullptr;
        return label ? label->getString() : "<none>";
    }

    // The director holds a pointer to this clock, so it must outlive the director's last mainLoop
    // in TearDown.
    det::test::ManualClock clock;
    std::unique_ptr<host::SdlWindow> window;
    std::unique_ptr<engine::EAGLView> eagl;
    std::unique_ptr<engine::CCEGLView> glView;
    engine::CCDirector* director = nullptr;
    engine::CCScene* scene = nullptr;
    TapCounter* counter = nullptr;
};

TEST_F(MessageBoxOverlayTest, BoxesQueueAndATapClosesOneWithoutReachingTheScene) {
    testing::internal::CaptureStdout();
    engine::engineMessageBox("Nadpisany stary parametr!", "Oops");
    // A null title leaves the box without a title label, as checked once this box is up.
    engine::engineMessageBox("second", nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(engine::shownMessageBoxes().size(), 2u);
    ASSERT_NE(director->getNotificationNode(), nullptr);
    EXPECT_EQ(textOf(app::MessageBoxOverlay::kTagTitle), "Oops");
    EXPECT_EQ(textOf(app::MessageBoxOverlay::kTagMessage), "Nadpisany stary parametr!");
    EXPECT_EQ(textOf(app::MessageBoxOverlay::kTagButton), "OK");

    // Drawn over the scene: the panel's light grey at its left edge, the window dimmed around it.
    frame();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    // Only requests the capture; the next frame() supplies the pixels.
    eagl->captureNextFrame();
    frame();
    ASSERT_TRUE(eagl->takeCapture(px, w, h));
    auto at = [&](int x, int y) {
        // Four bytes a pixel, rows packed: in a 320-wide capture (70, 120) starts at byte (120 *
        // 320 + 70) * 4 = 153880.
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return det::test::Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(det::test::near(at(70, 120), {235, 235, 235, 255})) << det::test::toString(at(70, 120));
    EXPECT_TRUE(det::test::near(at(10, 10), {0, 0, 0, 255}, 1)) << det::test::toString(at(10, 10));

    // The window's centre, inside the panel. The second box replaces the first within the tap
    // itself, before another frame runs.
    tap(160, 120);
    EXPECT_EQ(counter->taps, 0);
    EXPECT_EQ(textOf(app::MessageBoxOverlay::kTagMessage), "second");
    EXPECT_EQ(textOf(app::MessageBoxOverlay::kTagTitle), "<none>");
    frame();
    EXPECT_TRUE(engine::isMessageBoxShowing()) << "the second box is up";
    tap(160, 120);
    EXPECT_EQ(counter->taps, 0);
    // Closing the last box also clears the notification node.
    EXPECT_EQ(director->getNotificationNode(), nullptr);
    EXPECT_FALSE(engine::isMessageBoxShowing());
    frame();
    tap(160, 120);
    EXPECT_EQ(counter->taps, 1);  // no box: the scene has its touches back
}

} // namespace
