// Work queued to the main thread runs on a later drain, in order, whichever thread posted it.
#include "host/dispatch/MainQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace host::dispatch;

TEST(MainQueue, RunsQueuedWorkOnTheNextDrainInOrder)
{
    discardMain();
    std::vector<int> ran;
    postToMain([&] {
        ran.push_back(1);
        postToMain([&] { ran.push_back(3); }); // waits for the next drain
    });
    postToMain([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(drainMain(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(pendingOnMain(), 1u);
    EXPECT_EQ(drainMain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    std::thread other([&] { postToMain([&] { ran.push_back(4); }); });
    other.join();
    drainMain();
    EXPECT_EQ(ran.back(), 4);
    postToMain([&] { ran.push_back(5); });
    discardMain();
    EXPECT_EQ(drainMain(), 0u);
}
