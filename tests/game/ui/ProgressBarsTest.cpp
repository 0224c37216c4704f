// The progress bars on the manual clock: the radial bar's fill time kept between 1 and 5 seconds, its tick
// sound (one loop across restarts), a maximum of 0, stop and reset during the delay, the linear bar's fill and
// number, and listeners kept once and leaving.
#include "tests/game/ui/ScreenFixture.h"

#include <string>
#include <utility>

#include "engine/core/CCProgressTimer.h"
#include "engine/render/CCSprite.h"
#include "game/ui/ProgressRadial.h"
#include "game/ui/RVKLabelTTF.h"

using namespace screen_test;
using namespace engine;

namespace {

// The start, stop and completion calls each add a letter, so one string comparison checks both
// their order and their number. Changes come many times in a fill, so they are counted and summed
// apart.
struct Recorder : IProgressBarListener {
    void onProgressCompleted() override { events += "C"; }
    void onProgressChanged(float amount) override
    {
        ++changes;
        added += amount;
    }
    void onProgressStarted() override { events += "S"; }
    void onProgressStopped() override { events += "X"; }
    std::string events;
    int changes = 0;
    float added = 0.0f;
};

class ProgressBarsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        screen = show(TestScreen::create(0));
        // Set after ScreenTest::SetUp, which installs a trace of its own; in the other order tick
        // would stay empty. For sound 28 an "effect" action writes "+" and another action "-", so
        // "+-" is a loop begun and ended.
        AudioManager::getInstance()->setSoundTrace([this](const char* action, int id, const std::string&) {
            if (id == 28)
                tick += std::string(action) == "effect" ? "+" : "-";
        });
    }
    template <class Bar>
    Bar* onStage(Bar* bar)
    {
        screen->addChild(bar);
        bar->addListener(&recorder);
        return bar;
    }
    // Frames until the bar completes (or the limit); the count of frames run.
    int runToCompletion(DynamicProgressBar* bar, int limit = 400)
    {
        // The end is read from the recorder, so a "C" left from an earlier run would give 0
        // frames. A bar that does not complete gives the limit: 400 frames are about 13 s at 30 a
        // second.
        int n = 0;
        while (recorder.events.find('C') == std::string::npos && n < limit) {
            frame();
            ++n;
        }
        (void)bar;
        return n;
    }

    TestScreen* screen = nullptr;
    Recorder recorder;
    std::string tick;
};

} // namespace

TEST_F(ProgressBarsTest, TheRadialFillTimeIsKeptBetweenOneAndFiveSeconds)
{
    // maximum / rate is the wanted time: 1 / 2 = 0.5 s is raised to 1, 20 / 2 = 10 s is cut to 5,
    // and 6 / 2 = 3 s stays. The speed follows from the kept time: 1, 4 and 2 units a second.
    const struct {
        int maximum;
        float rate;
        float seconds;
    } cases[] = {{1, 2.0f, 1.0f}, {20, 2.0f, 5.0f}, {6, 2.0f, 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maximum);
        recorder = Recorder();
        tick.clear();
        ProgressRadial* bar = onStage(ProgressRadial::create(c.maximum, c.rate, 0.0f));
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getSpeed(), c.maximum / c.seconds);
        bar->start();
        const int frames = runToCompletion(bar);
        EXPECT_NEAR(frames / 30.0f, c.seconds, 2.0f / 30.0f);
        EXPECT_EQ(recorder.events, "SC");
        EXPECT_LT(recorder.added, static_cast<float>(c.maximum)) << "the completing frame reports no change";
        EXPECT_FLOAT_EQ(bar->getTimer()->getPercentage(), 100.0f);
        EXPECT_FALSE(bar->isUpdating());
        EXPECT_EQ(tick, "+-");
        bar->removeFromParent();
    }
}

TEST_F(ProgressBarsTest, ARadialBarOfNothingCompletesAtOnceInSilence)
{
    ProgressRadial* bar = onStage(ProgressRadial::create(0, 3.0f, 0.5f));
    bar->start();
    EXPECT_EQ(recorder.events, "SC");
    // One second outlasts the 0.5 s delay, so a completion still waiting on it would show as a
    // second "C".
    frames(30);
    EXPECT_EQ(recorder.events, "SC");
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_EQ(tick, "");
}

TEST_F(ProgressBarsTest, AStopDuringTheDelayCancelsTheFill)
{
    ProgressRadial* bar = onStage(ProgressRadial::create(2, 2.0f, 0.5f));
    bar->start();
    frames(3);
    EXPECT_TRUE(bar->isWaiting());
    bar->stop();
    // Four seconds cover the 0.5 s delay and the 2 / 2 = 1 s fill, so a fill that survived the
    // stop would have completed.
    frames(120);
    EXPECT_EQ(recorder.events, "SX");
    EXPECT_EQ(recorder.changes, 0);
    EXPECT_FALSE(bar->isUpdating());
    // The tick begins with start and not with the fill, so a stop within the delay has a loop to
    // end.
    EXPECT_EQ(tick, "+-");

    // Started again after the stop, it waits its delay and fills.
    bar->start();
    EXPECT_NEAR(runToCompletion(bar), 15 + 30, 1) << "half a second of delay, one second of fill";
    EXPECT_EQ(recorder.events, "SXSC");
}

TEST_F(ProgressBarsTest, ARestartKeepsOneLoopOfTheTickAndResetCancelsEverything)
{
    ProgressRadial* bar = onStage(ProgressRadial::create(4, 1.0f, 0.0f));
    bar->start();
    frames(10);
    bar->start();
    EXPECT_EQ(tick, "+-+") << "the running loop stops before the new one";
    bar->reset();
    EXPECT_EQ(tick, "+-+-");
    EXPECT_FLOAT_EQ(bar->getCurrent(), 0.0f);
    EXPECT_FALSE(bar->isUpdating());
    const int changes = recorder.changes;
    // 200 frames are 6.7 s, longer than the 4 / 1 = 4 s fill that was reset.
    frames(200);
    EXPECT_EQ(recorder.changes, changes);
    EXPECT_EQ(recorder.events, "SS") << "a reset tells no listener";

    ProgressRadial* delayed = ProgressRadial::create(4, 1.0f, 1.0f);
    // Added without onStage, so the recorder does not hear it. After 60 frames its 1 s delay would
    // be over and its 4 s fill still running.
    screen->addChild(delayed);
    delayed->start();
    delayed->reset();
    frames(60);
    EXPECT_FALSE(delayed->isUpdating()) << "the reset cancelled the delay";
}

TEST_F(ProgressBarsTest, TheLinearBarFillsFromTheLeftWithItsNumber)
{
    DynamicProgressBar* bar = onStage(DynamicProgressBar::create(10, 5.0f, 0.0f));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getFill(), nullptr);
    ASSERT_NE(bar->getValueLabel(), nullptr);
    EXPECT_STREQ(bar->getValueLabel()->getString(), "0");
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), 0.0f);
    const float fullWidth = bar->getContentSize().width;
    const float fillWidth = bar->getFill()->getContentSize().width;
    EXPECT_FLOAT_EQ(bar->getFill()->getPosition().x, -fullWidth / 2) << "grows from the background's left edge";

    bar->start();
    // One frame for the delay and 30 of fill: 1 s at 5 a second is about 5 of 10.
    frames(31);  // the delay action runs on the first frame
    EXPECT_NEAR(bar->getCurrent(), 5.0f, 0.2f);
    EXPECT_NEAR(bar->getFill()->getScaleX(), fullWidth * bar->getFraction() / fillWidth, 1e-4f);
    // The number is cut, not rounded: 4.97 shows "4", so a fixed "5" could fail here.
    EXPECT_STREQ(bar->getValueLabel()->getString(), std::to_string(static_cast<int>(bar->getCurrent())).c_str());
    runToCompletion(bar);
    EXPECT_EQ(recorder.events, "SC");
    EXPECT_STREQ(bar->getValueLabel()->getString(), "10");
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), fullWidth / fillWidth);

    bar->reset();
    EXPECT_FLOAT_EQ(bar->getFill()->getScaleX(), 0.0f);
    EXPECT_EQ(tick, "") << "the linear bar is silent";
}

TEST_F(ProgressBarsTest, ListenersAreKeptOnceAndMayLeave)
{
    ProgressRadial* bar = onStage(ProgressRadial::create(1, 1.0f, 0.0f));
    Recorder other;
    // onStage has added it already; kept twice, it would record "SS" at the start.
    bar->addListener(&recorder);  // already there
    bar->addListener(&other);
    bar->start();
    EXPECT_EQ(recorder.events, "S");
    EXPECT_EQ(other.events, "S");
    bar->removeListener(&other);
    runToCompletion(bar);
    EXPECT_EQ(recorder.events, "SC");
    EXPECT_EQ(other.events, "S");
}
