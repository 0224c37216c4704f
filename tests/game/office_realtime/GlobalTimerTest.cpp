// Play time: nothing counts before a game starts, the segment restarts with a minigame, the total survives
// long play and the save, and a damaged saved value keeps the total.
#include "game/office/GlobalTimer.h"
#include "tests/game/profile/ProfileFixture.h"

#include <gtest/gtest.h>

namespace {

class PlayTime : public profile_test::ProfileTest {
protected:
    void TearDown() override
    {
        // The timer is one shared object, so its total and its counting state would otherwise leak
        // into the next test.
        GlobalTimer::sharedTimer()->reset();
        ProfileTest::TearDown();
    }
};

} // namespace

TEST_F(PlayTime, CountsOnlyOnceStartedAndTheSegmentFromItsLastRestart)
{
    GlobalTimer* timer = GlobalTimer::sharedTimer();
    // Time passed in before startCounting() is dropped, not saved up for later.
    timer->update(5.0f);
    EXPECT_EQ(timer->getTotalTime(), 0.0);
    EXPECT_EQ(timer->getMinigameTime(), 0.0);
    timer->startCounting();
    timer->update(2.0f);
    EXPECT_DOUBLE_EQ(timer->getTotalTime(), 2.0);
    EXPECT_EQ(timer->getMinigameTime(), 0.0) << "no minigame yet";
    timer->restartSegment();
    timer->update(3.0f);
    // The second restart discards the 3 seconds of the segment but not of the total: the segment
    // ends at 1.5, the total at 2 + 3 + 1.5 = 6.5.
    timer->restartSegment();
    timer->update(1.5f);
    EXPECT_DOUBLE_EQ(timer->getMinigameTime(), 1.5);
    EXPECT_DOUBLE_EQ(timer->getTotalTime(), 6.5);
    timer->reset();
    EXPECT_FALSE(timer->isCountingTotal());
    EXPECT_EQ(timer->getTotalTime(), 0.0);
}

TEST_F(PlayTime, FramesStillAddUpAfterAThousandHours)
{
    GlobalTimer* timer = GlobalTimer::sharedTimer();
    // At 3,600,000 seconds neighbouring float values lie 0.25 apart, so adding 1/60 to a float
    // total would change nothing. The total has to be held as a double.
    const double hours = 3600.0 * 1000;
    timer->setTotalTime(hours);
    timer->startCounting();
    for (int frame = 0; frame < 60; ++frame)
        timer->update(1.0f / 60);
    EXPECT_NEAR(timer->getTotalTime(), hours + 1.0, 1e-6);
}

TEST_F(PlayTime, TheSaveKeepsTheTotalAndADamagedValueIsIgnored)
{
    PlayerProfile* p = makeProfile("Player");
    current = p;
    GlobalTimer* timer = GlobalTimer::sharedTimer();
    // 4321.25 has an exact binary form, so the saved text and the value read back can match
    // without rounding.
    timer->setTotalTime(4321.25);
    const std::string text = p->buildSaveText();
    EXPECT_NE(text.find("GlobalTimerValue=\"4321.25\""), std::string::npos);
    // Clearing the total first proves that the value checked below came from the parsed text.
    timer->setTotalTime(0.0);
    ASSERT_EQ(makeProfile("Again")->parse(text), 1);
    EXPECT_DOUBLE_EQ(timer->getTotalTime(), 4321.25);
    EXPECT_FALSE(timer->isCountingTotal()) << "loading starts nothing";

    // The three values are not a number, negative, and no numeral at all. A NaN compares false
    // with everything, so a plain check for below zero would let it through.
    for (const char* value : {"nan", "-20", "many"}) {
        const std::string damaged = "<DetectiveSave Version=\"60\"><Profile ProfileName=\"R\" Level=\"1\"/>"
                                    "<Timer GlobalTimerValue=\"" + std::string(value) + "\"/></DetectiveSave>";
        // The parse still succeeds: a bad timer value does not reject the save, and the total
        // loaded before stays.
        ASSERT_EQ(makeProfile("Damaged")->parse(damaged), 1);
        EXPECT_DOUBLE_EQ(timer->getTotalTime(), 4321.25) << value;
    }
}
