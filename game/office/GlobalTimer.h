// Play time: the total of the profile and the time of the running minigame. Writes its "Timer" element on
// "Request Save" and reads it on "Request Load". One instance, made on first use, never destroyed.
// Least form: the frame loop that advances it comes with the office.
#pragma once
#include "game/foundation/MinigameEventListener.h"

class GlobalTimer : public MinigameEventListener {
public:
    static GlobalTimer* sharedTimer();

    // Adds a frame's seconds to the total and, while a minigame is timed, to the minigame accumulator.
    void advance(float seconds);
    // The play time of the profile counts (a new or continued game, a resumed case).
    void startCounting() { running = true; }
    void startMinigame() { minigameRunning = true; }
    // A minigame has appeared: its play time counts from zero.
    void restartSegment()
    {
        minigameTime = 0.0f;
        minigameRunning = true;
    }
    void stopMinigame() { minigameRunning = false; }
    // Stops both accumulations and sets both accumulators to 0.
    void reset();

    float getTotalTime() const { return totalTime; }
    void setTotalTime(float seconds) { totalTime = seconds; }
    float getMinigameTime() const { return minigameTime; }

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    GlobalTimer();

    float totalTime = 0.0f;
    float minigameTime = 0.0f;
    bool running = true;
    bool minigameRunning = false;
};
