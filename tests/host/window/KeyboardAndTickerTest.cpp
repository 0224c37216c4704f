// Keyboard notices of the window stand-in, and the ticker that paces frames.
#include <gtest/gtest.h>

#include <vector>

#include "host/window/Ticker.h"
#include "host/window/manual/ManualWindow.h"

namespace {

using host::HostEvent;
using T = HostEvent::Type;

// Empties the queue, so each later call returns only the events queued since the last one.
std::vector<HostEvent> drain(host::Window& w) {
    std::vector<HostEvent> out;
    HostEvent e;
    while (w.pollEvent(e)) out.push_back(e);
    return out;
}

// The second show call must add nothing, which leaves one will and did pair. For a view of 1000 by
// 800 the height is 0.45 * 800 = 360, so the top edge rests at 800 - 360 = 440.
TEST(KeyboardNotices, ShowAndHideQueueWillAndDidNoticesWithTheKeyboardRectangle) {
    host::ManualWindow w(1000, 800);
    w.setKeyboardShown(true);
    EXPECT_TRUE(w.textInputActive());
    w.setKeyboardShown(true);  // already shown: nothing more
    std::vector<HostEvent> got = drain(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, T::KeyboardWillShow);
    EXPECT_EQ(got[1].type, T::KeyboardDidShow);
    for (const HostEvent& e : got) {
        // Slides up from below the view to cover its lower 45%.
        EXPECT_FLOAT_EQ(e.keyboardBegin.y, 800);
        EXPECT_FLOAT_EQ(e.keyboardEnd.x, 0);
        EXPECT_FLOAT_EQ(e.keyboardEnd.y, 440);
        EXPECT_FLOAT_EQ(e.keyboardEnd.width, 1000);
        EXPECT_FLOAT_EQ(e.keyboardEnd.height, 360);
        EXPECT_FLOAT_EQ(e.keyboardDuration, 0.25f);
    }

    w.setKeyboardShown(false);
    EXPECT_FALSE(w.textInputActive());
    got = drain(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].type, T::KeyboardWillHide);
    EXPECT_EQ(got[1].type, T::KeyboardDidHide);
    // Hiding runs the same path backwards, from 440 down to 800.
    EXPECT_FLOAT_EQ(got[0].keyboardBegin.y, 440);
    EXPECT_FLOAT_EQ(got[0].keyboardEnd.y, 800);
}

// A new window starts with the keyboard closed, so hiding it is no change.
TEST(KeyboardNotices, HidingAClosedKeyboardSaysNothing) {
    host::ManualWindow w(100, 100);
    w.setKeyboardShown(false);
    EXPECT_TRUE(drain(w).empty());
}

// A sixtieth of a second is not a whole number of microseconds. A fixed step of 16667 would reach
// 1000020 after 60 ticks, so the steps have to mix: 40 of 16667 and 20 of 16666 make exactly
// 1000000.
TEST(ManualTicker, SixtyTicksAreExactlyOneSecondOnTheRefreshGrid) {
    host::ManualTicker ticker;
    int64_t previous = ticker.tickMicroseconds();
    EXPECT_EQ(previous, 0);
    for (int i = 0; i < 60; ++i) {
        ticker.waitForTick();
        const int64_t step = ticker.tickMicroseconds() - previous;
        EXPECT_TRUE(step == 16666 || step == 16667) << step;
        previous = ticker.tickMicroseconds();
    }
    EXPECT_EQ(ticker.ticks(), 60u);
    EXPECT_EQ(ticker.tickMicroseconds(), 1000000);
    // A second round shows that no rounding error builds up from one second to the next.
    for (int i = 0; i < 60; ++i) ticker.waitForTick();
    EXPECT_EQ(ticker.tickMicroseconds(), 2000000);
}

} // namespace
