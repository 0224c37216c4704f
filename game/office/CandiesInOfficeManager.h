// The candies that arrive in the office over real time once the delivery is unlocked.
// Least form: its switch and start time, which the save keeps. One instance, made on first use.
#pragma once
#include <cstdint>

class CandiesInOfficeManager {
public:
    static CandiesInOfficeManager* sharedManager();

    // Start time -1, switch off.
    void reset()
    {
        enabled = false;
        requestTime = -1;
    }

    bool enabled = false;
    int64_t requestTime = -1;  // seconds since 1970 when the running delivery started

private:
    CandiesInOfficeManager() = default;
};
