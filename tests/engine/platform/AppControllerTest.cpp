// The application delegate: the launch sequence, frames at the director's rate, and how window
// events reach the director, the application, the keypad and the touch dispatcher.
#include "engine/platform/AppController.h"

#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/CCKeypadDispatcher.h"
#include "engine/core/CCScene.h"
#include "engine/platform/CCApplication.h"
#include "host/window/manual/ManualWindow.h"

namespace {

using host::HostEvent;
using T = HostEvent::Type;

// Launches like the game: view to the director, 30 fps, one scene.
class LaunchingApp : public engine::CCApplication {
public:
    bool onLaunch() override {
        engine::CCDirector* d = engine::CCDirector::instance();
        // The application owns the view and the director is handed a plain pointer, so the view
        // must stay alive for as long as the director uses it.
        view = std::make_unique<engine::CCEGLView>();
        d->setGLView(view.get());
        // At 60 refreshes a second this is a frame on every second refresh, which the launch test
        // reads back as interval 2.
        d->setAnimationInterval(1.0 / 30);
        d->runWithScene(engine::CCScene::create());
        return true;
    }
    void onEnterBackground() override {
        log.push_back("background");
        // Stopping the animation here is what keeps the frame count still in the background test;
        // onEnterForeground has to undo it.
        engine::CCDirector::instance()->stopAnimation();
    }
    void onEnterForeground() override {
        log.push_back("foreground");
        engine::CCDirector::instance()->startAnimation();
    }
    std::unique_ptr<engine::CCEGLView> view;
    std::vector<std::string> log;
};

// Counts key events. It is a reference-counted CCObject, so the test creates it with new and gives
// it up with release().
class BackKeyReceiver : public engine::CCObject, public engine::CCKeypadDelegate {
public:
    void onBackKey() override { ++backs; }
    void onMenuKey() override { ++menus; }
    int backs = 0, menus = 0;
};

class AppControllerTest : public det::test::PlatformTest {
protected:
    // The order matters: the controller refers to the window, and app.view exists only once
    // didFinishLaunching() has run onLaunch(), so the touch delegate comes last. A failed ASSERT
    // leaves just this helper, not the test that called it.
    void launch() {
        host::WindowConfig config;
        config.width = 256;
        config.height = 192;
        config.hidden = true;
        window = host::SdlWindow::create(config);
        ASSERT_NE(window, nullptr);
        controller = std::make_unique<engine::AppController>(*window);
        ASSERT_TRUE(controller->didFinishLaunching());
        app.view->setTouchDelegate(&touches);
    }
    void TearDown() override {
        // The controller refers to the window, so it goes before the base fixture cleans up.
        controller.reset();
        PlatformTest::TearDown();
    }
    // Runs display refreshes of 1/60 s; returns how many main-loop calls they made.
    int refreshes(int n) {
        int calls = 0;
        for (int i = 0; i < n; ++i) {
            // Integer division gives 16666 microseconds, so 60 refreshes advance the clock by
            // 999960, slightly under a second.
            clock.advanceMicros(1000000 / 60);
            // Events are pumped ahead of the refresh, so an injected event already applies to the
            // first frame that follows it.
            controller->pumpEvents();
            if (controller->onDisplayRefresh()) ++calls;
        }
        return calls;
    }
    // Constructing the application registers it as the shared instance, so it is in place before
    // any controller launches.
    LaunchingApp app;
    std::unique_ptr<engine::AppController> controller;
};

TEST_F(AppControllerTest, LaunchRunsTheAppAt30FramesASecondIn2D) {
    launch();
    EXPECT_EQ(director->getProjection(), engine::kCCProjection2D);
    EXPECT_EQ(engine::CCDirectorCaller::sharedDirectorCaller()->interval(), 2);
    // Interval 2 over 60 refreshes gives 30 main loops. The totals below match exactly, so the
    // launch itself draws no frame and each loop presents one.
    EXPECT_EQ(refreshes(60), 30);
    EXPECT_EQ(director->getTotalFrames(), 30u);
    EXPECT_EQ(controller->view()->presentedFrames(), 30u);
}

TEST_F(AppControllerTest, LaunchFailsWithoutAnApplicationOrASurface) {
    {
        host::ManualWindow noGL(64, 64);
        // The application is registered by the fixture, so here it is the window without GL that
        // makes the launch fail. The controller is declared after the window it refers to and is
        // therefore destroyed first.
        engine::AppController c(noGL);
        EXPECT_FALSE(c.didFinishLaunching());
    }
}

TEST_F(AppControllerTest, InactiveDrawsAt4FramesASecondWithoutUpdatesAndBackgroundDrawsNothing) {
    launch();
    refreshes(2);
    window->inject(HostEvent::simple(T::ResignActive));
    // Paused, the director asks for 0.25 s per frame, which is 15 refreshes: 60 / 15 = 4.
    EXPECT_EQ(refreshes(60), 4);
    EXPECT_TRUE(director->isPaused());
    EXPECT_FALSE(controller->isActive());

    window->inject(HostEvent::simple(T::EnterBackground));
    // Read before the background event is pumped. The first refresh below handles the event before
    // it could draw, so the count must not move at all.
    const uint32_t drawn = director->getTotalFrames();
    refreshes(60);
    EXPECT_EQ(director->getTotalFrames(), drawn);  // the display link runs, no frame is drawn
    EXPECT_TRUE(controller->isInBackground());

    window->inject(HostEvent::simple(T::EnterForeground));
    window->inject(HostEvent::simple(T::BecomeActive));
    // One refresh is enough to pump both events. Wherever it falls in the two-refresh cycle, the
    // next 60 refreshes contain 30 frames.
    refreshes(1);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(refreshes(60), 30);
    // Each hook runs once; resigning and becoming active pause and resume the director without
    // calling either.
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));
    // The paused time never counts: the first frame after the resume steps by one frame only.
    EXPECT_NEAR(director->getDeltaTime(), 1.0 / 30, 1e-4);
}

TEST_F(AppControllerTest, KeysTouchesAndQuitAreRouted) {
    launch();
    BackKeyReceiver* keys = new BackKeyReceiver();
    director->getKeypadDispatcher()->addDelegate(keys);
    window->inject(HostEvent::simple(T::BackKey));
    window->inject(HostEvent::simple(T::MenuKey));
    window->inject(HostEvent::touch(T::TouchesBegan, 4, 10, 20));
    window->inject(HostEvent::touch(T::TouchesEnded, 4, 10, 20));
    // Injected events wait in the window until this call, which returns true as long as no quit
    // has been seen.
    EXPECT_TRUE(controller->pumpEvents());
    EXPECT_EQ(keys->backs, 1);
    EXPECT_EQ(keys->menus, 1);
    ASSERT_EQ(touches.calls.size(), 2u);
    EXPECT_EQ(touches.calls[0].phase, "began");
    // Unregistered before the release, so the dispatcher is not left with a receiver that may be
    // gone.
    director->getKeypadDispatcher()->removeDelegate(keys);
    keys->release();

    // A resize lays the view out again, which draws a frame at once.
    const uint32_t drawn = director->getTotalFrames();
    window->inject(HostEvent::simple(T::Resized));
    EXPECT_TRUE(controller->pumpEvents());
    EXPECT_EQ(director->getTotalFrames(), drawn + 1);

    window->inject(HostEvent::simple(T::Quit));
    window->inject(HostEvent::simple(T::BackKey));  // after quit: not delivered
    // False tells the host loop to end; quitRequested() keeps the answer for later callers.
    EXPECT_FALSE(controller->pumpEvents());
    EXPECT_TRUE(controller->quitRequested());
}

} // namespace
