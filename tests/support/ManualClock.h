// A clock that only moves when the test says so. Frames of 1/30 s are placed on an exact
// grid (frame n at n * 1,000,000 / 30 microseconds), so 30 frames are exactly one second.
#pragma once
#include <cstdint>

#include "engine/core/CCClock.h"

namespace det::test {

class ManualClock : public engine::CCClock {
public:
    explicit ManualClock(int64_t startSeconds = 1000) { base_.seconds = startSeconds; }

    bool now(engine::CCTimeValue& out) override {
        if (failing_) return false;
        int64_t us = base_.microseconds + offsetMicros_;
        out.seconds = base_.seconds + us / 1000000;
        out.microseconds = us % 1000000;
        if (out.microseconds < 0) {
            out.microseconds += 1000000;
            out.seconds -= 1;
        }
        return true;
    }

    // One frame of 1/30 s on the exact grid.
    void advanceFrame() { advanceFrames(1); }
    void advanceFrames(int n) {
        frames_ += n;
        offsetMicros_ = extraMicros_ + frames_ * 1000000 / 30;
    }
    // Any step in microseconds (negative steps make the clock go backwards).
    void advanceMicros(int64_t us) {
        extraMicros_ += us;
        offsetMicros_ = extraMicros_ + frames_ * 1000000 / 30;
    }
    void advanceSeconds(double s) { advanceMicros(static_cast<int64_t>(s * 1000000.0 + (s >= 0 ? 0.5 : -0.5))); }
    void setFailing(bool failing) { failing_ = failing; }

private:
    engine::CCTimeValue base_;
    int64_t frames_ = 0;
    int64_t extraMicros_ = 0;
    int64_t offsetMicros_ = 0;
    bool failing_ = false;
};

} // namespace det::test
