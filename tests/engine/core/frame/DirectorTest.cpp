/*
 * Steps a director by hand and checks what each main-loop call does to time, scenes and touches. A
 * test hands over a scene, lets a frame pass because scene switches take effect there, and often
 * compares the probes' shared log with the exact order of calls. RecordingApp collects the
 * animation intervals the director asks for, and ViewWithoutGL gives it a window size with no GL
 * behind it. Views are locals of a test, so they must be taken off the director before they go out
 * of scope.
 */
#include <cmath>
// The director's frame: time step, pause and resume, the scene stack and its exact enter/exit
// calls, transitions, coordinate conversion and type ids. Frames are stepped by a manual clock.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/CCApplicationProtocol.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCLabelProtocol.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTransitionScene.h"
#include "engine/render/CCMatrixStack.h"

using namespace engine;
using det::test::CallLog;
using det::test::ProbeScene;

namespace {

// Constructing one is enough to hear from the director: no test hands it over, so it must exist
// before the call whose interval is checked. Requests are appended, so a test can check their
// number and order as well as their values.
class RecordingApp : public CCApplicationProtocol {
public:
    bool onLaunch() override { return true; }
    void onEnterBackground() override {}
    void onEnterForeground() override {}
    void setAnimationInterval(double seconds) override { intervals.push_back(seconds); }
    std::vector<double> intervals;
};

// The frame size is passed to the constructor because no window reports one. A size of 0 x 0 is
// allowed and serves as the frame without area further down.
class ViewWithoutGL : public CCEGLViewProtocol {
public:
    ViewWithoutGL(float w, float h) { resizeFrame(w, h); }
    void shutDown() override {}
    bool isReady() override { return true; }
    void swapBuffers() override { ++swaps; }
    void setKeyboardShown(bool) override {}
    // No GL context in these tests: keep the viewport call away from GL.
    void applyViewport(float, float, float, float) override {}
    int swaps = 0;
};

class DirectorTest : public det::test::FrameTest {
protected:
    struct Counter : CCNode {
        int updates = 0;
        // A frame cannot leave -1 here, since time steps are never negative, so it marks a node
        // that was not updated yet.
        float lastDt = -1.0f;
        int ticks = 0;
        void update(float dt) override
        {
            ++updates;
            lastDt = dt;
        }
        // Driven by the 0.1 s timer instead of the frame, so it shows separately whether timers
        // run.
        void tick(float) { ++ticks; }
    };

    // A running scene with a node that counts per-frame updates and a 0.1 s timer.
    Counter* runCounter()
    {
        CCScene* scene = CCScene::create();
        auto* counter = new Counter();
        // The scene keeps the node alive once the pool lets go, so the returned pointer is good
        // only as long as that scene is.
        counter->autorelease();
        scene->addChild(counter);
        counter->scheduleFrameUpdate();
        counter->scheduleCallback(cc_timer_selector(Counter::tick), 0.1f);
        director->runWithScene(scene);
        return counter;
    }
    // Probe scenes keep a bare pointer to this log, so it must live as long as they can still
    // record.
    CallLog log;
};

TEST_F(DirectorTest, TimeStepIsTheClockDifferenceAndNeverNegative)
{
    Counter* counter = runCounter();
    frame();
    frame();
    EXPECT_NEAR(director->getDeltaTime(), 1.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(counter->lastDt, 1.0f / 30.0f, 1e-6f);

    // The backward reading gives step 0 but still becomes the new reference. If the old, later one
    // were kept, the clock would remain behind it to the end of the test and the last step would
    // be 0 instead of 0.2 s.
    clock.advanceMicros(-500000); // the wall clock goes back
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);

    clock.setFailing(true); // unreadable clock: step 0, reference kept
    clock.advanceMicros(100000);
    director->mainLoop();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    clock.setFailing(false);
    // The failed read left the reference alone, so this step covers both advances: 0.1 s + 0.1 s =
    // 0.2 s.
    clock.advanceMicros(100000);
    director->mainLoop();
    EXPECT_NEAR(director->getDeltaTime(), 0.2f, 1e-6f);
}

TEST_F(DirectorTest, TimeStepIsTheSameWhetherOrNotItCrossesASecond)
{
    runCounter();
    frame();
    // Fixed-step runs start at any wall time: a step must not depend on where the second boundary falls.
    clock.advanceMicros(16667);
    director->mainLoop();
    const float within = director->getDeltaTime();
    // With 33333 microseconds for frame(), the clock stands at 50000 after the first short step,
    // at 993333 after this one and at 1010000 after the next. The last step therefore crosses a
    // one-second mark counted from the start of the test, while the first did not.
    clock.advanceMicros(1000000 - 2 * 16667 - 1000000 / 30 + 10000);
    director->mainLoop();
    clock.advanceMicros(16667);
    director->mainLoop();
    // The comparison is exact, so even a difference in the last bit of the float fails.
    EXPECT_EQ(director->getDeltaTime(), within);
}

TEST_F(DirectorTest, PauseDrawsAtFourFramesASecondWithoutSchedulerAndResumeSkipsPausedTime)
{
    // Created before the scene runs, so that it also sees the first interval, 1/30.
    RecordingApp app;
    Counter* counter = runCounter();
    frame();
    frames(6);
    int updatesBefore = counter->updates;
    int ticksBefore = counter->ticks;
    uint32_t drawnBefore = director->getTotalFrames();

    director->pause();
    director->pause(); // keeps the interval saved first
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.25);
    for (int i = 0; i < 8; ++i) {
        // A quarter second would be enough for an update and two 0.1 s ticks if the scheduler
        // still ran. Drawing goes on, so the frame total rises by 8 while both counters stand
        // still.
        clock.advanceMicros(250000);
        director->mainLoop();
    }
    EXPECT_EQ(counter->updates, updatesBefore);
    EXPECT_EQ(counter->ticks, ticksBefore);
    EXPECT_EQ(director->getTotalFrames(), drawnBefore + 8);

    // Time passes without a main-loop call. resume() has to move the time reference up to now, or
    // the next step would be about 3.03 s instead of 1/30 s.
    clock.advanceMicros(3000000);
    director->resume();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 30.0);
    frame();
    EXPECT_NEAR(counter->lastDt, 1.0f / 30.0f, 1e-5f);
    director->resume(); // no pause: nothing
    // There is one 0.25 although pause() ran twice, and the second resume() adds nothing.
    EXPECT_EQ(app.intervals, (std::vector<double>{1.0 / 30.0, 0.25, 1.0 / 30.0}));
}

TEST_F(DirectorTest, RunWithSceneStartsTheAnimationAndStoppedDirectorDrawsNothing)
{
    RecordingApp app;
    auto* scene = ProbeScene::create("A", &log);
    director->runWithScene(scene);
    EXPECT_EQ(app.intervals, (std::vector<double>{1.0 / 30.0}));
    EXPECT_TRUE(log.empty()); // the switch waits for the next frame

    director->stopAnimation();
    director->setAnimationInterval(1.0 / 60.0); // stopped: only stored
    EXPECT_EQ(app.intervals.size(), 1u);
    // The count is 1 from new and 2 after retain(); the pool owes one release. That release comes
    // with a drawn frame, so the count tells whether the main loop did its work.
    CCObject* pending = new CCObject();
    pending->autorelease();
    pending->retain();
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(pending->retainCount(), 2u); // still in the pool: no frame was drawn

    director->startAnimation();
    // The interval stored while stopped reaches the application only with the restart.
    EXPECT_EQ(app.intervals.back(), 1.0 / 60.0);
    frame();
    EXPECT_EQ(pending->retainCount(), 1u);
    pending->release();
    EXPECT_EQ(log, (CallLog{"A.enter", "A.enterDone", "A.draw"}));
}

TEST_F(DirectorTest, SceneStackSendsExactCallsAtTheNextFrame)
{
    // Scenes are made just before use: an autoreleased scene nobody holds dies with the frame.
    auto* a = ProbeScene::create("A", &log);
    director->runWithScene(a);
    frame();
    EXPECT_EQ(log, (CallLog{"A.enter", "A.enterDone", "A.draw"}));

    log.clear();
    auto* b = ProbeScene::create("B", &log);
    director->replaceScene(b);
    EXPECT_EQ(director->getRunningScene(), a);
    frame();
    // Replacing drops A from the stack, so it is cleaned up as well as exited, and all of that
    // happens before B is entered.
    EXPECT_EQ(log, (CallLog{"A.exitBegin", "A.exit", "A.cleanup", "B.enter", "B.enterDone", "B.draw"}));
    EXPECT_EQ(director->getSceneStackCount(), 1u);

    log.clear();
    auto* c = ProbeScene::create("C", &log);
    director->pushScene(c);
    frame();
    // B gets no cleanup here because it stays on the stack under C and will be entered again.
    EXPECT_EQ(log, (CallLog{"B.exitBegin", "B.exit", "C.enter", "C.enterDone", "C.draw"}));
    EXPECT_EQ(director->getSceneStackCount(), 2u);

    log.clear();
    director->popScene();
    frame();
    // The popped scene is cleaned up for good, while B comes back through a second enter.
    EXPECT_EQ(log, (CallLog{"C.exitBegin", "C.exit", "C.cleanup", "B.enter", "B.enterDone", "B.draw"}));

    std::vector<std::string> lines;
    // The sink refers to a local vector, so it has to be reset before the test returns.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    director->popScene(); // the last scene cannot be popped
    director->replaceScene(nullptr);
    setLogSink(nullptr);
    // Each refused call logs one line and leaves the stack as it was.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(director->getSceneStackCount(), 1u);
}

TEST_F(DirectorTest, ReplaceSceneWithEmptyStackRunsTheScene)
{
    RecordingApp app;
    auto* a = ProbeScene::create("A", &log);
    director->replaceScene(a);
    EXPECT_EQ(director->getSceneStackCount(), 1u);
    // With no scene to replace, the call acts like runWithScene(): it also starts the animation,
    // which shows as one interval request.
    EXPECT_EQ(app.intervals.size(), 1u);
    frame();
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(log, (CallLog{"A.enter", "A.enterDone", "A.draw"}));
}

TEST_F(DirectorTest, TransitionHandsOverWithoutEnteringTheIncomingSceneTwice)
{
    auto* a = ProbeScene::create("A", &log);
    // The director drops A during the hand-over, and the test still reads its state afterwards, so
    // it needs a reference of its own.
    a->retain();
    director->runWithScene(a);
    frame();
    log.clear();
    auto* b = ProbeScene::create("B", &log);
    auto* t = CCTransitionScene::create(0.5f, b);
    director->replaceScene(t);
    frame();
    // The old scene is released without exit calls; the transition drives it.
    EXPECT_EQ(log, (CallLog{"A.exitBegin", "B.enter", "A.draw", "B.draw"}));
    // Touches are off while the transition runs, and must be on again once B has taken over.
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents());

    log.clear();
    t->finish();
    frame(); // the scheduled switch runs and asks for the incoming scene
    frame(); // the switch
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // B was entered when the transition began, before the log was cleared, so an entry here would
    // be a second enter.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B.enter"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B.enterDone"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.cleanup"), 1);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(a->isRunning());
    a->release();
}

TEST_F(DirectorTest, SceneReplacingARunningTransitionIsEnteredAndTouchesComeBack)
{
    auto* a = ProbeScene::create("A", &log);
    a->retain();
    director->runWithScene(a);
    frame();
    auto* b = ProbeScene::create("B", &log);
    // Both scenes lose their owner when the transition is abandoned. Without these references the
    // isRunning() checks at the end would read freed nodes.
    b->retain();
    director->replaceScene(CCTransitionScene::create(0.5f, b));
    frame();
    ASSERT_FALSE(director->getTouchDispatcher()->isDispatchEvents());

    log.clear();
    auto* c = ProbeScene::create("C", &log);
    director->replaceScene(c); // before the transition finished
    frame();
    EXPECT_EQ(director->getRunningScene(), c);
    EXPECT_TRUE(c->isRunning());
    // Unlike an incoming scene handed over by its transition, C has not been entered by anyone, so
    // the director must send both enter calls itself.
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.enter"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.enterDone"), 1);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
    // Neither scene of the abandoned transition stays on stage.
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(std::count(log.begin(), log.end(), "B.exit"), 1);
    a->release();
    b->release();
}

TEST_F(DirectorTest, ScreenToGLFlipsTheViewAxisUnderBothProjections)
{
    ViewWithoutGL view(1024, 768);
    // Frame and design size are equal, so the scale is 1 and the expected points contain the axis
    // flip alone.
    view.setDesignResolution(1024, 768, kCCResolutionNoBorder);
    director->setGLView(&view);
    EXPECT_TRUE(director->getWinSize().equals(CCSize2D(1024, 768)));
    EXPECT_EQ(view.getTouchDelegate(), director->getTouchDispatcher());

    struct Case {
        int projection;
        CCPoint2D in, out;
    };
    // Screen y grows downwards and GL y upwards, so y becomes 768 - y: 700 gives 68, and the
    // centre, 384, stays where it is.
    const Case cases[] = {
        {kCCProjection2D, CCPoint2D(0, 0), CCPoint2D(0, 768)},
        {kCCProjection2D, CCPoint2D(100, 700), CCPoint2D(100, 68)},
        {kCCProjection3D, CCPoint2D(512, 384), CCPoint2D(512, 384)},
        {kCCProjection3D, CCPoint2D(0, 0), CCPoint2D(0, 768)},
        {kCCProjection3D, CCPoint2D(1024, 768), CCPoint2D(1024, 0)},
    };
    for (const Case& c : cases) {
        director->setProjection(c.projection);
        CCPoint2D p = director->screenToGL(c.in);
        // The perspective's eye distance (height / 1.1566) and its degree constant are not exact,
        // so the z = 0 plane lands within a pixel of the window edges.
        float tolerance = c.projection == kCCProjection2D ? 0.01f : 1.0f;
        EXPECT_NEAR(p.x, c.out.x, tolerance) << c.projection;
        EXPECT_NEAR(p.y, c.out.y, tolerance) << c.projection;
    }
    director->setProjection(7); // unknown: no matrix changes, mode stored
    EXPECT_EQ(director->getProjection(), 7);
    // The view is a local; the director must let go of it before it is destroyed.
    director->setGLView(nullptr);
}

// The factory returns a plain CCNode, so the text has to be reached through the second base class,
// CCLabelProtocol.
class TextNode : public CCNode, public CCLabelProtocol {
public:
    void setString(const char* text) override { m_text = text; }
    const char* getString() const override { return m_text.c_str(); }
    std::string m_text;
};

CCNode* makeTextNode(const char* text, const char* font, float size)
{
    auto* label = new TextNode();
    label->setString(text);
    label->setContentSize(CCSize2D(30, 10));
    // The tag carries the requested font size out to the test, which has no other way to see it.
    label->setTag(static_cast<int32_t>(size));
    EXPECT_STREQ(font, "Arial");
    label->autorelease();
    return label;
}

TEST_F(DirectorTest, DesignResolutionOfAFrameWithoutAreaIsRefused)
{
    for (CCResolutionPolicy policy : {kCCResolutionFixedHeight, kCCResolutionFixedWidth, kCCResolutionNoBorder}) {
        // A new view for each policy, so that no result is carried over from the one before.
        ViewWithoutGL view(0, 0);
        view.setDesignResolution(1024, 768, policy);
        const CCSize2D design = view.designResolution();
        // NaN is what 0 / 0 would give when an empty frame is divided by a scale of 0. It needs
        // its own check because NaN also differs from 1024 and would pass the next one.
        EXPECT_FALSE(std::isnan(design.width) || std::isnan(design.height)) << "policy " << policy;
        EXPECT_NE(design.width, 1024.0f) << "policy " << policy;
    }
}

TEST_F(DirectorTest, StatisticsLabelsStackAtTheBottomLeftAndRefreshEveryHalfSecond)
{
    // The factory must be in place before the view is set, because the labels are expected right
    // after that call.
    CCDirector::setStatisticsLabelFactory(makeTextNode);
    ViewWithoutGL view(640, 480);
    view.setDesignResolution(640, 480, kCCResolutionShowAll);
    director->setGLView(&view);
    CCNode* fps = director->getFrameRateLabel();
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->getTag(), 36); // min(640, 480) / 320 x 24
    // The labels are 30 x 10, so the first centre is at half of that, (15, 5), and each further
    // label sits one height, 10, higher.
    EXPECT_TRUE(fps->getPosition().equals(CCPoint2D(15, 5)));
    EXPECT_TRUE(director->getSecondsPerFrameLabel()->getPosition().equals(CCPoint2D(15, 15)));
    EXPECT_TRUE(director->getDrawCountLabel()->getPosition().equals(CCPoint2D(15, 25)));

    director->setStatisticsShown(true);
    runCounter();
    frames(15); // 0.5 s: not above it yet
    EXPECT_STREQ(static_cast<TextNode*>(fps)->getString(), "00.0");
    frame();
    // The sixteenth frame brings the time to 16/30 s, about 0.533 s, and 16 frames in that time
    // are 30.0 a second.
    EXPECT_STREQ(static_cast<TextNode*>(fps)->getString(), "30.0");
    EXPECT_STREQ(static_cast<TextNode*>(director->getDrawCountLabel())->getString(), "   0");
    director->setGLView(nullptr);
    // The factory is static and would otherwise carry over into later tests.
    CCDirector::setStatisticsLabelFactory(nullptr);
}

TEST_F(DirectorTest, TypeIdsHashTheRunTimeTypeName)
{
    EXPECT_EQ(TypeInfo::hashTypeName("ab"), 1090545169u);
    // This is the mangled name of the Itanium C++ ABI: N and E enclose the nested name, and each
    // part follows its length, 6 for engine and 10 for CCDirector. The last check depends on a
    // compiler that names types this way.
    EXPECT_EQ(TypeInfo::hashTypeName("N6engine10CCDirectorE"), 2551530444u);
    EXPECT_EQ(director->classTypeId(), 2551530444u);
}

} // namespace
