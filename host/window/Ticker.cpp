#include "host/window/Ticker.h"

#include <thread>

namespace host {

RealTicker::RealTicker() : start_(std::chrono::steady_clock::now()) {}

void RealTicker::waitForTick() {
    using namespace std::chrono;
    const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / kRefreshRate));
    const auto now = steady_clock::now();
    // The next refresh boundary after now; refreshes that already passed are skipped.
    const uint64_t passed = static_cast<uint64_t>((now - start_) / period);
    const auto next = start_ + period * static_cast<int64_t>(passed + 1);
    std::this_thread::sleep_until(next);
    ticks_ = passed + 1;
}

} // namespace host
