// The display refresh that stands in for the display link: 60 ticks a second. The real ticker
// sleeps until the next refresh (a late caller skips the refreshes it missed, as a display link
// does); the manual one returns at once, for tests and fixed-step runs.
#pragma once
#include <chrono>
#include <cstdint>

namespace host {

class Ticker {
public:
    static constexpr int kRefreshRate = 60;
    virtual ~Ticker() = default;
    // Waits for the next display refresh.
    virtual void waitForTick() = 0;
    // Refreshes since the ticker started.
    uint64_t ticks() const { return ticks_; }
    // Time of the last refresh on the refresh grid, in microseconds since the ticker started:
    // exact (60 ticks are exactly one second), so clocks built on it do not drift.
    int64_t tickMicroseconds() const { return static_cast<int64_t>(ticks_ * 1000000 / kRefreshRate); }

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
    void waitForTick() override { ++ticks_; }
};

} // namespace host
