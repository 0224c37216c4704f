// Per-frame updates by priority, interval timers, and changes made from inside a pass.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCTimer.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Target whose callbacks append "name:event" to a log, keep the step they were given, and then run
// an optional hook. Most tests compare the whole log, so both the order and the number of calls
// are checked. The hooks let a test change the scheduler from inside a pass.
class Recorder : public CCObject {
public:
    // The log is kept as a plain pointer and must outlive the recorder, because the destructor
    // writes to it too.
    Recorder(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
    // The "deleted" line shows when the last reference went. The null check covers only this line:
    // update, tick and tock write without one, so a recorder that gets called needs a log.
    ~Recorder() override
    {
        if (m_log)
            m_log->push_back(m_name + ":deleted");
    }
    void update(float dt) override
    {
        // Logged before the hook runs, so anything the hook sets off lands after this line.
        m_log->push_back(m_name + ":update");
        updateSteps.push_back(dt);
        if (onUpdate)
            onUpdate();
    }
    void tick(float dt)
    {
        m_log->push_back(m_name + ":tick");
        tickArgs.push_back(dt);
        if (onTick)
            onTick();
    }
    void tock(float dt)
    {
        m_log->push_back(m_name + ":tock");
        tockArgs.push_back(dt);
        if (onTock)
            onTock();
    }
    std::string m_name;
    Log* m_log;
    std::vector<float> updateSteps, tickArgs, tockArgs;
    std::function<void()> onUpdate, onTick, onTock;
};

// Timers are looked up by callback and target together, so scheduling, queries and unscheduling
// all use these two constants.
const CCTimerCallback kTick = cc_timer_selector(Recorder::tick);
const CCTimerCallback kTock = cc_timer_selector(Recorder::tock);

// Each test gets a fresh scheduler and drives it by hand with frames() or update(); no real clock
// is involved.
class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler = new CCScheduler(); }
    void TearDown() override
    {
        // The scheduler drops its references first, while the fixture still holds every recorder
        // from make(). The loop then gives up those last references, and the "deleted" lines go to
        // a log that still exists.
        scheduler->release();
        for (Recorder* r : recorders)
            r->release();
        CCAutoreleasePoolStack::destroyInstance();
    }
    // The fixture keeps the reference that new gives. A retain count of 1 later in a test
    // therefore means that the scheduler holds nothing.
    Recorder* make(const std::string& name)
    {
        auto* r = new Recorder(name, &log);
        recorders.push_back(r);
        return r;
    }
    // A timer's first pass only starts its clock, so an interval of 0 gives n - 1 firings in n
    // frames, while a per-frame update runs n times.
    void frames(int n, float dt)
    {
        for (int i = 0; i < n; ++i)
            scheduler->update(dt);
    }
    CCScheduler* scheduler = nullptr;
    std::vector<Recorder*> recorders;
    Log log;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival)
{
    Recorder* zeroA = make("zeroA");
    Recorder* plus5 = make("plus5");
    Recorder* minus1 = make("minus1");
    Recorder* plus1a = make("plus1a");
    Recorder* zeroB = make("zeroB");
    Recorder* plus1b = make("plus1b");
    Recorder* system = make("system");
    // The order of arrival differs from the expected order. Lower numbers run first and equal ones
    // keep their arrival order, so zeroB follows zeroA although others came between them. The
    // system priority arrives last and still runs ahead of -1.
    scheduler->scheduleFrameUpdateForTarget(zeroA, 0, false);
    scheduler->scheduleFrameUpdateForTarget(plus5, 5, false);
    scheduler->scheduleFrameUpdateForTarget(minus1, -1, false);
    scheduler->scheduleFrameUpdateForTarget(plus1a, 1, false);
    scheduler->scheduleFrameUpdateForTarget(zeroB, 0, false);
    scheduler->scheduleFrameUpdateForTarget(plus1b, 1, false);
    scheduler->scheduleFrameUpdateForTarget(system, CCScheduler::kPrioritySystem, false);
    frames(1, 0.1f);
    EXPECT_EQ(log, Log({"system:update", "minus1:update", "zeroA:update", "zeroB:update", "plus1a:update",
                        "plus1b:update", "plus5:update"}));
}

TEST_F(SchedulerTest, SchedulingAnUpdateAgainKeepsPriorityAndPausedState)
{
    Recorder* a = make("a");
    Recorder* b = make("b");
    scheduler->scheduleFrameUpdateForTarget(a, 10, true);
    scheduler->scheduleFrameUpdateForTarget(b, 0, false);
    // Neither new value takes effect. The target stays paused, so the first frame logs only b, and
    // after the resume it runs behind b at priority 10, where -10 would have put it in front.
    scheduler->scheduleFrameUpdateForTarget(a, -10, false);
    frames(1, 0.1f);
    EXPECT_EQ(log, Log({"b:update"}));
    scheduler->resumeTarget(a);
    log.clear();
    frames(1, 0.1f);
    EXPECT_EQ(log, Log({"b:update", "a:update"}));
}

TEST_F(SchedulerTest, UpdateUnscheduledDuringThePassIsSkippedThenRemoved)
{
    Recorder* first = make("first");
    Recorder* second = make("second");
    scheduler->scheduleFrameUpdateForTarget(first, 0, false);
    scheduler->scheduleFrameUpdateForTarget(second, 0, false);
    // second comes later in the same pass, so it loses its record before its turn has come.
    first->onUpdate = [&] { scheduler->unscheduleFrameUpdate(second); };
    frames(1, 0.1f);
    EXPECT_EQ(log, Log({"first:update"}));
    EXPECT_FALSE(scheduler->hasFrameUpdate(second));
    EXPECT_EQ(second->retainCount(), 1u); // the record's reference is gone
}

TEST_F(SchedulerTest, UpdateUnscheduledAndRescheduledInOnePassKeepsItsEntry)
{
    Recorder* first = make("first");
    Recorder* second = make("second");
    scheduler->scheduleFrameUpdateForTarget(first, 0, false);
    scheduler->scheduleFrameUpdateForTarget(second, 0, false);
    // Taking the record away and putting it back within one pass must neither lose second's turn
    // nor give it two. The hook then clears itself, so the next frame is a plain pass that shows
    // the entry is still there.
    first->onUpdate = [&] {
        scheduler->unscheduleFrameUpdate(second);
        scheduler->scheduleFrameUpdateForTarget(second, 0, false);
        first->onUpdate = nullptr;
    };
    frames(1, 0.1f);
    EXPECT_EQ(log, Log({"first:update", "second:update"}));
    log.clear();
    frames(1, 0.1f);
    EXPECT_EQ(log, Log({"first:update", "second:update"}));
}

TEST_F(SchedulerTest, UpdateCanUnscheduleItselfAndTheTargetSurvivesThePass)
{
    Log local;
    // Not built with make(), since TearDown would release it again after the test has given up its
    // own reference.
    auto* self = new Recorder("self", &local);
    scheduler->scheduleFrameUpdateForTarget(self, 0, false);
    self->release(); // only the scheduler holds it now
    self->onUpdate = [&] { scheduler->unscheduleFrameUpdate(self); };
    // The scheduler's reference is the last one and is gone when this returns, so self must not be
    // used afterwards.
    frames(1, 0.1f);
    EXPECT_EQ(local, Log({"self:update", "self:deleted"}));
}

TEST_F(SchedulerTest, TimeScaleScalesEveryStep)
{
    Recorder* r = make("r");
    scheduler->setTimeScale(0.5f);
    scheduler->scheduleFrameUpdateForTarget(r, 0, false);
    scheduler->scheduleCallback(kTick, r, 0.0f, false);
    // Each step becomes 0.2 * 0.5 = 0.1. The update sees both frames, but the timer spends the
    // first on starting its clock and fires once. Halving a float is exact here, so the vectors
    // can be compared directly.
    frames(2, 0.2f);
    EXPECT_EQ(r->updateSteps, std::vector<float>({0.1f, 0.1f}));
    EXPECT_EQ(r->tickArgs, std::vector<float>({0.1f}));
}

TEST_F(SchedulerTest, IntervalZeroFiresEveryFrameFromTheSecondWithThatStep)
{
    Recorder* r = make("r");
    scheduler->scheduleCallback(kTick, r, 0.0f, false);
    // Three different steps show which one each firing receives. The 0.5 only starts the clock and
    // is not carried over into the next argument.
    scheduler->update(0.5f);
    EXPECT_TRUE(r->tickArgs.empty());
    scheduler->update(0.25f);
    scheduler->update(0.125f);
    EXPECT_EQ(r->tickArgs, std::vector<float>({0.25f, 0.125f}));
}

TEST_F(SchedulerTest, TimerArgumentIsTheTimeSinceTheLastFiring)
{
    Recorder* r = make("r");
    scheduler->scheduleCallback(kTick, r, 1.0f, false);
    frames(1, 0.25f); // starts the clock
    // Four steps of 0.25 reach the interval, so the timer fires once with 1.0. The fifth leaves
    // 0.25 on the clock, short of a second firing.
    frames(5, 0.25f);
    EXPECT_EQ(r->tickArgs, std::vector<float>({1.0f}));
}

// One row of the table below. The frame count leaves out the one that starts the clock, and the
// expected arguments fix both the number of firings and the time each one reports.
struct RepeatCase {
    uint32_t repeat;
    float delay;
    float interval;
    int frames;
    std::vector<float> expectedArgs;
};

TEST_F(SchedulerTest, RepeatCountsAndDelays)
{
    const RepeatCase cases[] = {
        // Once after 2 s (the accumulated time is the argument), then removed.
        {0, 2.0f, 0.0f, 12, {2.0f}},
        // repeat 3, no delay: 4 firings.
        {3, 0.0f, 1.0f, 12, {1.0f, 1.0f, 1.0f, 1.0f}},
        // repeat 3 with delay 1.5: once after the delay, then 3 at the interval.
        {3, 1.5f, 1.0f, 20, {1.5f, 1.0f, 1.0f, 1.0f}},
        // Forever with a delay: the delay first, then every interval.
        {CCScheduler::kRepeatForever, 1.0f, 0.5f, 3, {1.0f, 0.5f}},
    };
    // With steps of 0.5, the third row fires after 3 frames (1.5) and then after 5, 7 and 9 (1.0
    // each). The remaining frames up to 20 would expose a firing too many. The endless row stops
    // at 3 frames: 1.0 after two, 0.5 after the third.
    for (const RepeatCase& c : cases) {
        Recorder* r = make("r");
        // The call takes interval, repeat, delay, while the struct lists repeat, delay, interval.
        scheduler->scheduleCallbackFull(kTick, r, c.interval, c.repeat, c.delay, false);
        frames(1, 0.5f);
        frames(c.frames, 0.5f);
        EXPECT_EQ(r->tickArgs, c.expectedArgs) << "repeat " << c.repeat << " delay " << c.delay;
        // A timer with a finite repeat removes itself after its last firing. That empties the
        // target's set, whose reference must go too, leaving only the one from make().
        if (c.repeat != CCScheduler::kRepeatForever) {
            EXPECT_FALSE(scheduler->isCallbackScheduled(kTick, r));
            EXPECT_EQ(r->retainCount(), 1u) << "the finished timer's set still holds its target";
        }
        // The endless timer does not finish by itself and would go on firing if another row
        // followed.
        scheduler->unscheduleAllForTarget(r);
    }
}

TEST_F(SchedulerTest, SchedulingTheSameCallbackAgainChangesOnlyTheInterval)
{
    Recorder* r = make("r");
    scheduler->scheduleCallbackFull(kTick, r, 1.0f, 5, 3.0f, false);
    // The first frame starts the clock and the second adds 0.5, which is the elapsed time expected
    // below.
    frames(2, 0.5f);
    // The repeat of 0 and delay of 0 are dropped because the timer already exists. Its repeat,
    // delay and elapsed time carry on, and only the interval becomes 0.25.
    scheduler->scheduleCallbackFull(kTick, r, 0.25f, 0, 0.0f, false);
    CCTimer* timer = scheduler->timerFor(kTick, r);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(scheduler->timerCount(r), 1u);
    EXPECT_FLOAT_EQ(timer->getInterval(), 0.25f);
    EXPECT_EQ(timer->getRepeat(), 5u);
    EXPECT_FLOAT_EQ(timer->getDelay(), 3.0f);
    EXPECT_FLOAT_EQ(timer->getElapsed(), 0.5f);
}

TEST_F(SchedulerTest, TimerSetsRunInTheOrderTargetsFirstScheduled)
{
    Recorder* b = make("b");
    Recorder* a = make("a");
    Recorder* c = make("c");
    scheduler->scheduleCallback(kTick, b, 0.0f, false);
    scheduler->scheduleCallback(kTick, a, 0.0f, false);
    scheduler->scheduleCallback(kTick, c, 0.0f, false);
    scheduler->scheduleCallback(kTock, b, 0.0f, false); // b's set already exists: stays first
    // All timers of one target run together, so b's tock comes before a's tick although it was
    // scheduled last.
    frames(2, 0.1f);
    EXPECT_EQ(log, Log({"b:tick", "b:tock", "a:tick", "c:tick"}));
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfReturnsSafelyAndTheNextStillRuns)
{
    Log local;
    auto* r = new Recorder("r", &local);
    scheduler->scheduleCallback(kTick, r, 0.0f, false);
    scheduler->scheduleCallback(kTock, r, 0.0f, false);
    r->release(); // only the scheduler holds it now
    r->onTick = [&] { scheduler->unscheduleCallback(kTick, r); };
    // Frame 1 starts both clocks. In frame 2 tick removes itself and tock still gets its turn; in
    // frame 3 tock fires alone.
    frames(3, 0.1f);
    EXPECT_EQ(local, Log({"r:tick", "r:tock", "r:tock"}));
    r->onTock = [&] { scheduler->unscheduleCallback(kTock, r); };
    // tock fires once more and removes itself, and the second frame finds nothing to run. r is
    // gone after this call.
    frames(2, 0.1f);
    // The last timer went, so the set went, and with it the only reference to the target.
    EXPECT_EQ(local, Log({"r:tick", "r:tock", "r:tock", "r:tock", "r:deleted"}));
}

TEST_F(SchedulerTest, TimerThatUnschedulesAllOfItsTargetStopsTheRestOfItsSet)
{
    Recorder* r = make("r");
    Recorder* other = make("other");
    scheduler->scheduleCallback(kTick, r, 0.0f, false);
    scheduler->scheduleCallback(kTock, r, 0.0f, false);
    scheduler->scheduleCallback(kTick, other, 0.0f, false);
    // r's tock is still due in this pass and must not fire once the set is dropped. The walk has
    // to go on to the next set, so other fires in both frame 2 and frame 3.
    r->onTick = [&] { scheduler->unscheduleAllForTarget(r); };
    frames(3, 0.1f);
    EXPECT_EQ(log, Log({"r:tick", "other:tick", "other:tick"}));
    EXPECT_EQ(scheduler->timerCount(r), 0u);
    EXPECT_EQ(r->retainCount(), 1u);
}

TEST_F(SchedulerTest, TimerThatRemovesAnEarlierTimerDoesNotSkipTheNextOne)
{
    Recorder* r = make("r");
    scheduler->scheduleCallback(kTick, r, 0.0f, false);
    scheduler->scheduleCallback(kTock, r, 0.0f, false);
    // Here update serves as a third timer callback, so "r:update" in the log comes from a timer
    // and not from a per-frame update.
    scheduler->scheduleCallback(cc_timer_selector(Recorder::update), r, 0.0f, false);
    // tock removes the timer in front of it, which moves the later ones up one place. A walk by
    // index that ignored this would step over update.
    r->onTock = [&] { scheduler->unscheduleCallback(kTick, r); };
    frames(2, 0.1f);
    EXPECT_EQ(log, Log({"r:tick", "r:tock", "r:update"}));
}

TEST_F(SchedulerTest, LastFiringThatReschedulesItsCallbackKeepsTheNewTimer)
{
    Recorder* r = make("r");
    // Repeat 0 means a single firing, after which the timer is removed. The hook swaps in a new
    // timer for the same callback during that firing, so a clean-up that searched by callback
    // would take away the new one.
    scheduler->scheduleCallbackFull(kTick, r, 0.0f, 0, 0.0f, false);
    r->onTick = [&] {
        scheduler->unscheduleCallback(kTick, r);
        scheduler->scheduleCallback(kTick, r, 0.0f, false);
        r->onTick = nullptr;
    };
    frames(4, 0.1f);
    // Frame 2 fires the old timer; the new one joins that walk (starting its clock) and fires on
    // frames 3 and 4.
    EXPECT_EQ(log, Log({"r:tick", "r:tick", "r:tick"}));
    EXPECT_TRUE(scheduler->isCallbackScheduled(kTick, r));
}

TEST_F(SchedulerTest, PausedTargetsNeitherUpdateNorFire)
{
    Recorder* r = make("r");
    scheduler->scheduleCallback(kTick, r, 0.0f, true);
    scheduler->scheduleFrameUpdateForTarget(r, 0, false);
    // Pausing acts on the target as a whole: it stops the update, which was scheduled as running,
    // along with the timer.
    scheduler->pauseTarget(r);
    EXPECT_TRUE(scheduler->isTargetPaused(r));
    frames(3, 0.1f);
    EXPECT_TRUE(log.empty());
    scheduler->resumeTarget(r);
    // Paused frames do not start the timer's clock. The first frame after the resume does that
    // beside an update, and the second gives an update and then the tick.
    frames(2, 0.1f);
    EXPECT_EQ(log, Log({"r:update", "r:update", "r:tick"}));
}

TEST_F(SchedulerTest, UnscheduleAllWithMinPriorityKeepsLowerUpdates)
{
    Recorder* system = make("system");
    Recorder* minus5 = make("minus5");
    Recorder* zero = make("zero");
    Recorder* plus3 = make("plus3");
    scheduler->scheduleFrameUpdateForTarget(system, CCScheduler::kPrioritySystem, false);
    scheduler->scheduleFrameUpdateForTarget(minus5, -5, false);
    scheduler->scheduleFrameUpdateForTarget(zero, 0, false);
    scheduler->scheduleFrameUpdateForTarget(plus3, 3, false);
    scheduler->scheduleCallback(kTick, zero, 0.0f, false);
    // The limit is inclusive, so -5 itself goes, and zero loses its timer as well as its update.
    // Only the system priority lies below the limit.
    scheduler->unscheduleAllWithMinPriority(-5);
    EXPECT_TRUE(scheduler->hasFrameUpdate(system));
    EXPECT_FALSE(scheduler->hasFrameUpdate(minus5));
    EXPECT_FALSE(scheduler->hasFrameUpdate(zero));
    EXPECT_FALSE(scheduler->hasFrameUpdate(plus3));
    EXPECT_FALSE(scheduler->isCallbackScheduled(kTick, zero));
    scheduler->unscheduleAllWithMinPriority(1);
    EXPECT_TRUE(scheduler->hasFrameUpdate(system));
    // Unlike the calls with a limit, this one reaches the system priority too and gives back the
    // reference on its target.
    scheduler->unscheduleAll();
    EXPECT_FALSE(scheduler->hasFrameUpdate(system));
    EXPECT_EQ(system->retainCount(), 1u);
}

TEST_F(SchedulerTest, ScheduledTargetsAreRetainedUntilTheSchedulerGoes)
{
    Log local;
    auto* r = new Recorder("r", &local);
    scheduler->scheduleFrameUpdateForTarget(r, 0, false);
    scheduler->scheduleCallback(kTick, r, 1.0f, false);
    // One reference from new, one from the update record and one from the timer set.
    EXPECT_EQ(r->retainCount(), 3u);
    r->release();
    EXPECT_TRUE(local.empty());
    scheduler->release();
    // TearDown releases the scheduler once more, so the destroyed one needs a replacement.
    scheduler = new CCScheduler();
    EXPECT_EQ(local, Log({"r:deleted"}));
}

// The retain count of 1 shows that the refused calls took no reference. The closing frame runs a
// pass over the lists to show that no null entry was left in them.
TEST_F(SchedulerTest, NullTargetsAndCallbacksAreIgnored)
{
    Recorder* r = make("r");
    scheduler->unscheduleCallback(kTick, nullptr);
    scheduler->unscheduleCallback(nullptr, r);
    scheduler->unscheduleFrameUpdate(nullptr);
    scheduler->unscheduleAllForTarget(nullptr);
    scheduler->unscheduleCallback(kTick, r); // never scheduled
    scheduler->scheduleCallback(nullptr, r, 1.0f, false);
    scheduler->scheduleFrameUpdateForTarget(nullptr, 0, false);
    EXPECT_EQ(scheduler->timerCount(r), 0u);
    EXPECT_EQ(r->retainCount(), 1u);
    frames(1, 0.1f);
}

TEST_F(SchedulerTest, ScheduleFromATimerCallbackJoinsTheWalk)
{
    Recorder* r = make("r");
    Recorder* late = make("late");
    scheduler->scheduleCallback(kTick, r, 0.0f, false);
    // Both additions land ahead of the walk, one in the set being run and one in a set behind it.
    // If they waited for the next frame, their clocks would start in frame 3 and neither would
    // fire within this test.
    r->onTick = [&] {
        scheduler->scheduleCallback(kTock, r, 0.0f, false);
        scheduler->scheduleCallback(kTick, late, 0.0f, false);
        r->onTick = nullptr;
    };
    frames(3, 0.1f);
    // Second frame: r's tick adds tock (first tick only starts its clock) and late's set.
    EXPECT_EQ(log, Log({"r:tick", "r:tick", "r:tock", "late:tick"}));
}

} // namespace
