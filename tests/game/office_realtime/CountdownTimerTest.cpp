// Countdowns on the test's wall clock: the shown time, the speed factor, sources without a wait, the single
// finish, deliver-now kept across a restart, and listeners that leave while they are told.
#include "game/office/CountdownTimerManager.h"
#include "tests/game/profile/ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

// A wait that keeps its start as the save would.
struct Wait : ICountdownTimerDataSource {
    // A negative start stands for a wait that has not begun, so tests pass -1 for an idle source
    // and a clock value for a running one.
    Wait(int64_t start, int64_t seconds) : start(start), seconds(seconds) {}
    int64_t getDuration() override { return seconds; }
    int64_t getStartTime() override { return start; }
    bool isActive() override { return start >= 0; }
    // The new start lands in the public field, which lets a test read back what finishNow() stored
    // through the interface.
    void setStartTime(int64_t value) override { start = value; }
    int64_t start;
    int64_t seconds;
};

struct Recorder final : ICountdownTimerListener {
    void onCountdownFinished(ICountdownTimerDataSource* source) override
    {
        // Only the pointer is kept, so tests compare addresses. It is recorded before the hook
        // runs, so a hook that changes the listener list cannot lose the entry.
        finished.push_back(source);
        if (onFinish)
            onFinish();
    }
    void onCountdownTick() override
    {
        ++ticks;
        if (onTick)
            onTick();
    }
    std::vector<ICountdownTimerDataSource*> finished;
    int ticks = 0;
    std::function<void()> onTick;
    std::function<void()> onFinish;
};

// Nothing is overridden because only the identity of a display matters here: the timer tells the
// primary one from the others by address.
struct Display : ICountdownTimerUpdater {};

class Countdowns : public profile_test::ProfileTest {
protected:
    void TearDown() override
    {
        // The manager is shared by all tests, while the sources and listeners are locals of a test
        // body and are already gone here. Purging keeps their timers from reaching the next test.
        CountdownTimerManager::purge();
        ProfileTest::TearDown();
    }
    CountdownTimer* timerOf(ICountdownTimerDataSource* source)
    {
        return CountdownTimerManager::sharedManager()->getReloadedTimer(source);
    }
};

} // namespace

TEST(CountdownFormat, FieldsHaveTwoDigitsAndTheHoursAsManyAsNeeded)
{
    // Without hours the whole hours are dropped, not turned into minutes: 3725 is 1 h 2 min 5 s
    // and shows "02:05". With hours the field may grow, as 360000 / 3600 = 100 shows, and a
    // negative time reads as zero.
    const struct {
        int64_t seconds;
        bool hours;
        const char* text;
    } cases[] = {
        {3599, true, "00:59:59"}, {86399, true, "23:59:59"}, {360000, true, "100:00:00"}, {5, true, "00:00:05"},
        {3725, false, "02:05"},   {0, true, "00:00:00"},      {-5, true, "00:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatCountdownTime(c.seconds, c.hours), c.text) << c.seconds;
}

TEST_F(Countdowns, RemainingTimeFollowsTheClockAndTheSpeedFactor)
{
    Wait delivery(now, 3600);
    CountdownTimer* timer = timerOf(&delivery);
    timer->update();
    EXPECT_DOUBLE_EQ(timer->getRemaining(), 3600.0);
    // 100 of the 3600 seconds pass, which leaves 3500.
    now += 100;
    timer->reload();
    timer->update();
    EXPECT_DOUBLE_EQ(timer->getRemaining(), 3500.0) << "the whole time since the start, after a reload";

    // The factor scales the duration: 3600 * 0.5 = 1800. A fresh source starting at the moved
    // clock keeps the 100 seconds above out of the result.
    CountdownTimerManager::sharedManager()->setSpeedFactor(0.5f);
    Wait halved(now, 3600);
    timer = timerOf(&halved);
    timer->update();
    EXPECT_DOUBLE_EQ(timer->getRemaining(), 1800.0);
    EXPECT_EQ(timer->getDuration(), 1800);

    CountdownTimerManager::sharedManager()->setSpeedFactor(0.0f);
    Wait instant(now, 3600);
    Recorder recorder;
    timer = timerOf(&instant);
    // The listener has to be in place before update(), since the zero duration ends the wait in
    // that very call without the clock moving.
    timer->addListener(&recorder);
    timer->update();
    EXPECT_EQ(recorder.finished, (std::vector<ICountdownTimerDataSource*>{&instant})) << "0 ends it at once";
}

TEST_F(Countdowns, ASourceWithoutAStartNeitherTicksNorFinishes)
{
    Wait idle(-1, 10);
    Recorder recorder;
    Display display;
    CountdownTimer* timer = timerOf(&idle);
    timer->addListener(&recorder);
    timer->addDisplay(&display);
    // 1000 seconds is far beyond the 10 second wait, so a timer that ignored isActive() would
    // finish here. Both ways of driving it are tried, update() and a tick from the primary
    // display.
    now += 1000;
    timer->update();
    timer->tick(&display);
    EXPECT_EQ(recorder.ticks, 0);
    EXPECT_TRUE(recorder.finished.empty());
    EXPECT_DOUBLE_EQ(timer->getRemaining(), 10.0);
}

TEST_F(Countdowns, AFinishIsToldOnceAndOnlyThePrimaryDisplayDrivesIt)
{
    Wait delivery(now, 60);
    Recorder recorder;
    Display first, second;
    CountdownTimer* timer = timerOf(&delivery);
    timer->addListener(&recorder);
    timer->addListener(&recorder);
    // The display added first becomes the primary one.
    timer->addDisplay(&first);
    timer->addDisplay(&second);
    timer->tick(&second);
    EXPECT_EQ(recorder.ticks, 0) << "a second display does not drive";
    timer->tick(&first);
    EXPECT_EQ(recorder.ticks, 1) << "registered once";

    // The clock lands exactly on the end, 60 - 60 = 0, and that already counts as finished.
    now += 60;
    timer->tick(&first);
    EXPECT_EQ(recorder.finished.size(), 1u);
    EXPECT_DOUBLE_EQ(timer->getRemaining(), 0.0);
    // Finishing empties the listener list, and the further tick and update below must not report
    // the end again.
    EXPECT_TRUE(timer->getListeners().empty());
    timer->tick(&first);
    timer->update();
    EXPECT_EQ(recorder.finished.size(), 1u);

    // Removing the primary display hands its role to the next one still registered, and to none
    // once the list is empty.
    timer->removeDisplay(&first);
    EXPECT_EQ(timer->getPrimaryDisplay(), &second);
    timer->removeDisplay(&second);
    EXPECT_EQ(timer->getPrimaryDisplay(), nullptr);
}

TEST_F(Countdowns, FinishNowFinishesAWaitWhoseStartLiesAheadOfTheClock)
{
    // Ordered under a clock that was later set back: the paid wait still ends now.
    Wait delivery(now + 500, 3600);
    Recorder recorder;
    CountdownTimer* timer = timerOf(&delivery);
    timer->addListener(&recorder);
    timer->finishNow();
    // The stored start is computed from the clock and the duration alone, so the 500 seconds it
    // lay ahead leave no trace.
    EXPECT_EQ(delivery.start, now - 3600);
    EXPECT_EQ(recorder.finished.size(), 1u);
}

TEST_F(Countdowns, FinishNowMovesTheStoredStartSoTheWaitStaysOverAfterARestart)
{
    Wait delivery(now, 3600);
    Recorder recorder;
    CountdownTimer* timer = timerOf(&delivery);
    timer->addListener(&recorder);
    timer->finishNow();
    EXPECT_EQ(delivery.start, now - 3600);
    EXPECT_EQ(recorder.finished.size(), 1u);

    // The purge discards the finished timer, so the new one can only learn from the source that
    // 3600 of 3600 seconds have passed.
    CountdownTimerManager::purge();  // a new run reads the stored start
    Recorder later;
    timer = timerOf(&delivery);
    timer->addListener(&later);
    timer->update();
    EXPECT_EQ(later.finished.size(), 1u);
}

TEST_F(Countdowns, AListenerRemovedWhileTheOthersAreToldIsSkipped)
{
    Wait delivery(now, 60);
    CountdownTimer* timer = timerOf(&delivery);
    Recorder first, second, third;
    // The first listener removes itself and its neighbour in the middle of the round. A loop that
    // just stepped an index over the shrinking list would then pass over the third.
    first.onTick = [&] {
        timer->removeListener(&first);
        timer->removeListener(&second);
    };
    timer->addListener(&first);
    timer->addListener(&second);
    timer->addListener(&third);
    timer->update();
    EXPECT_EQ(first.ticks, 1);
    EXPECT_EQ(second.ticks, 0) << "removed before its turn";
    EXPECT_EQ(third.ticks, 1) << "not skipped because the list moved";

    auto* doomed = new Recorder;
    // The comma operator fixes the order: the manager forgets the listener before it is deleted.
    // It is registered behind first, so its turn is still to come, and calling it then would touch
    // freed memory.
    first.onFinish = [&] { CountdownTimerManager::sharedManager()->removeListenerEverywhere(doomed), delete doomed; };
    timer->addListener(&first);
    timer->addListener(doomed);
    now += 60;
    timer->reload();
    timer->update();
    EXPECT_EQ(first.finished.size(), 1u);
    EXPECT_EQ(third.finished.size(), 1u);
}

TEST_F(Countdowns, ARetiredSourceLeavesItsCountdownInertAndItsAddressFree)
{
    Wait first(now, 60);
    CountdownTimer* old = timerOf(&first);
    Display display;
    old->addDisplay(&display);
    // From here the old timer must not act for the source, though displays may still hold a
    // pointer to it and call it.
    CountdownTimerManager::sharedManager()->retireSource(&first);
    EXPECT_FALSE(old->isActive());
    now += 100;
    old->tick(&display);
    old->update();
    old->finishNow();
    EXPECT_TRUE(CountdownTimerManager::sharedManager()->owns(old)) << "kept for the displays until the purge";
    // Lookup goes by source address, so a retired timer must no longer be found under it, or a new
    // wait there would inherit a dead countdown.
    EXPECT_NE(timerOf(&first), old) << "a new source at the same address";
}
