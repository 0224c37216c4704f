/*
 * Reads wall time through gettimeofday, so successive values can jump when the system clock is
 * set.
 */
#include "engine/core/CCClock.h"

#include <sys/time.h>

namespace engine {

bool CCSystemClock::now(CCTimeValue& out) {
    timeval tv{};
    // On failure out keeps its previous contents.
    if (gettimeofday(&tv, nullptr) != 0) return false;
    out.seconds = tv.tv_sec;
    out.microseconds = tv.tv_usec;
    return true;
}

CCSystemClock* CCSystemClock::shared() {
    static CCSystemClock clock;
    return &clock;
}

} // namespace engine
