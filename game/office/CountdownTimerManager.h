// Registry of the real-time countdowns (deliveries, newspapers, candies). One instance, made on first use.
// Least form: the speed factor that purchases change and the save keeps; the countdowns come with the office.
#pragma once

class CountdownTimerManager {
public:
    static CountdownTimerManager* sharedManager();

    float getSpeedFactor() const { return speedFactor; }
    void setSpeedFactor(float factor) { speedFactor = factor; }
    // Deletes every countdown and the registry; the next sharedManager() makes a fresh one.
    static void purge();

private:
    CountdownTimerManager() = default;

    float speedFactor = 1.0f;
};
