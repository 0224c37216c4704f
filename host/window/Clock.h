// Wall-clock sources for the director's time step: the real clock, and one that tests and
// fixed-step runs advance by exact amounts.
#pragma once
#include <cstdint>

namespace host {

struct TimeValue {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // False when the clock cannot be read.
    virtual bool now(TimeValue& out) = 0;
};

class RealClock : public Clock {
public:
    bool now(TimeValue& out) override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startMicroseconds = 1000000) : micros_(startMicroseconds) {}
    bool now(TimeValue& out) override;
    void advanceMicroseconds(int64_t us) { micros_ += us; }
    void setMicroseconds(int64_t us) { micros_ = us; }
    int64_t microseconds() const { return micros_; }
    // Makes the clock unreadable, as a failing gettimeofday would be.
    void setBroken(bool broken) { broken_ = broken; }

private:
    int64_t micros_;
    bool broken_ = false;
};

} // namespace host
