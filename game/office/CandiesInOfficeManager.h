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

    // When no delivery runs: one starts now and, when the player allows candy notifications, its
    // notification is scheduled for its end.
    void requestCandyDelivery();
    // Seconds one delivery takes (the workbook's candy delivery time).
    int64_t getDuration() const;

    bool enabled = false;
    int64_t requestTime = -1;  // seconds since 1970 when the running delivery started

private:
    CandiesInOfficeManager() = default;
};
