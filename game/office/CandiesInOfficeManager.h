// The candies that arrive in the office over real time once the delivery is unlocked.
// The data source of the delivery's countdown; its switch and start time are kept in the save. One instance,
// made on first use.
#pragma once
#include <cstdint>

#include "game/office/CountdownTimerManager.h"

class CandiesInOfficeManager : public ICountdownTimerDataSource {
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
    int64_t getDuration() override;
    int64_t getStartTime() override { return requestTime; }
    // Switched on and requested.
    bool isActive() override { return enabled && requestTime != -1; }
    void setStartTime(int64_t start) override { requestTime = start; }

    bool enabled = false;
    int64_t requestTime = -1;  // seconds since 1970 when the running delivery started

private:
    CandiesInOfficeManager() = default;
};
