// The display-link caller: frame intervals from animation intervals, one display link at a
// time, and main-loop calls every interval-th display refresh.
#include "engine/platform/CCDirectorCaller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::CCDirectorCaller;

class DirectorCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CCDirectorCaller::destroy();
        caller = CCDirectorCaller::sharedDirectorCaller();
        caller->setTickHandler([this] { ++calls; });
    }
    void TearDown() override { CCDirectorCaller::destroy(); }
    // Refresh numbers (1-based) at which the main loop ran.
    std::vector<int> firesOver(int refreshes) {
        std::vector<int> at;
        for (int i = 1; i <= refreshes; ++i)
            if (caller->onDisplayRefresh()) at.push_back(i);
        return at;
    }
    CCDirectorCaller* caller = nullptr;
    int calls = 0;
};

TEST_F(DirectorCallerTest, FrameIntervalIsSecondsTimesSixtyTruncatedAndAtLeastOne) {
    struct Case {
        double seconds;
        int frames;
    };
    const Case cases[] = {
        {1.0 / 60, 1}, {1.0 / 30, 2}, {0.25, 15}, {0.05, 3}, {0.049, 2}, {1.0, 60},
        // Shorter than a refresh, zero, negative and not-a-number all run at every refresh.
        {1.0 / 120, 1}, {0.0, 1}, {-1.0, 1}, {std::numeric_limits<double>::quiet_NaN(), 1},
        {1e12, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCDirectorCaller::framesForInterval(c.seconds), c.frames) << c.seconds;
        caller->setAnimationInterval(c.seconds);
        EXPECT_EQ(caller->interval(), c.frames) << c.seconds;
    }
}

TEST_F(DirectorCallerTest, NoDisplayLinkNoCalls) {
    EXPECT_FALSE(caller->hasDisplayLink());
    EXPECT_EQ(caller->interval(), 1);
    EXPECT_TRUE(firesOver(10).empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(DirectorCallerTest, CallsTheMainLoopEveryIntervalRefreshes) {
    caller->setAnimationInterval(1.0 / 30);
    EXPECT_EQ(firesOver(8), (std::vector<int>{2, 4, 6, 8}));
    caller->setAnimationInterval(0.25);
    EXPECT_EQ(firesOver(30), (std::vector<int>{15, 30}));
    caller->setAnimationInterval(1.0 / 60);
    EXPECT_EQ(firesOver(3), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calls, 9);
}

TEST_F(DirectorCallerTest, StartingAfterAnIntervalChangeLeavesOneLinkWithTheLastInterval) {
    caller->setAnimationInterval(1.0 / 30);
    caller->onDisplayRefresh();  // half way to the next frame
    caller->startMainLoop();     // replaces the link: its count starts again
    EXPECT_EQ(caller->displayLinksMade(), 2u);
    EXPECT_EQ(caller->interval(), 2);
    EXPECT_EQ(firesOver(4), (std::vector<int>{2, 4}));
    caller->startMainLoop();
    EXPECT_EQ(caller->interval(), 2);
    EXPECT_EQ(firesOver(2), (std::vector<int>{2}));
}

TEST_F(DirectorCallerTest, DestroyForgetsTheCallerAndItsLink) {
    caller->setAnimationInterval(0.25);
    CCDirectorCaller::destroy();
    CCDirectorCaller* fresh = CCDirectorCaller::sharedDirectorCaller();
    EXPECT_FALSE(fresh->hasDisplayLink());
    EXPECT_EQ(fresh->interval(), 1);
    EXPECT_FALSE(fresh->onDisplayRefresh());
    caller = fresh;  // for TearDown
}

} // namespace
