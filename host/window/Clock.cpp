/*
 * Gives the time as seconds and microseconds, from the system or from a counter in memory, and
 * leaves the output untouched on failure.
 */
#include "host/window/Clock.h"

#include <sys/time.h>

namespace host {

bool RealClock::now(TimeValue& out) {
    timeval tv{};
    if (gettimeofday(&tv, nullptr) != 0) return false;
    out.seconds = tv.tv_sec;
    out.microseconds = tv.tv_usec;
    return true;
}

bool ManualClock::now(TimeValue& out) {
    if (broken_) return false;
    int64_t s = micros_ / 1000000, us = micros_ % 1000000;
    // Division rounds towards zero, so -1 gives 0 and -1; this makes it second -1 and microsecond
    // 999999.
    if (us < 0) {
        us += 1000000;
        --s;
    }
    out.seconds = s;
    out.microseconds = us;
    return true;
}

} // namespace host
