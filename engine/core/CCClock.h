// The wall clock the director reads at the start of every frame. Injectable so that tests
// (and --fixed-step runs) can step time exactly; the default reads gettimeofday.
#pragma once
#include <cstdint>

namespace engine {

struct CCTimeValue {
    int64_t seconds = 0;
    int64_t microseconds = 0;
};

class CCClock {
public:
    virtual ~CCClock() = default;
    // Fills `out` with the current time; false when the clock cannot be read.
    virtual bool now(CCTimeValue& out) = 0;
};

class CCSystemClock : public CCClock {
public:
    bool now(CCTimeValue& out) override;
    // The process-wide real clock (never destroyed).
    static CCSystemClock* shared();
};

} // namespace engine
