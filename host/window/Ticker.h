// The display refresh that stands in for the display link: 60 ticks a second. The real ticker
// sleeps until the next refresh (a late caller skips the refreshes it missed, as a display link
// does); the manual one returns at once and, when given a clock, moves it on by one refresh.
#pragma once
#include <chrono>
#include <cstdint>

#include "host/window/Clock.h"

namespace host {

class Ticker {
public:
    static constexpr int kRefreshRate = 60;
    virtual ~Ticker() = default;
    // Waits for the next display refresh.
    virtual void waitForTick() = 0;
    uint64_t ticks() const { return ticks_; }

protected:
    uint64_t ticks_ = 0;
};

class RealTicker : public Ticker {
public:
    RealTicker();
    void waitForTick() override;

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualTicker : public Ticker {
public:
    // The clock, when given, reads start + ticks / 60 s exactly (no drift from rounding).
    explicit ManualTicker(ManualClock* clock = nullptr);
    void waitForTick() override;

private:
    ManualClock* clock_;
    int64_t startMicros_ = 0;
};

} // namespace host
