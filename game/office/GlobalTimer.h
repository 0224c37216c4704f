// Play time in scene time: the profile's total, saved with it, and the segment clock that restarts whenever a
// minigame has come on screen. A node outside the scene graph that the director's scheduler drives every
// frame, so time while the director is paused or stopped does not count. Writes its "Timer" element on
// "Request Save" and reads it on "Request Load". One instance, made on first use, never destroyed.
#pragma once
#include "engine/core/CCNode.h"
#include "game/foundation/MinigameEventListener.h"

class GlobalTimer : public engine::CCNode, public MinigameEventListener {
public:
    // The timer, scheduled on the current director's scheduler (again after a new director).
    static GlobalTimer* sharedTimer();

    // A game is started or continued: the total counts from now on.
    void startCounting() { countingTotal = true; }
    // A minigame has appeared: the segment counts from zero.
    void restartSegment()
    {
        countingSegment = true;
        segmentPlayTime = 0.0;
    }
    // Nothing counts and both times are 0.
    void reset();
    void update(float dt) override;

    bool isCountingTotal() const { return countingTotal; }
    bool isCountingSegment() const { return countingSegment; }
    // Kept in double: a float total stops growing by a frame's time after some hundred hours.
    double getTotalTime() const { return totalPlayTime; }
    void setTotalTime(double seconds) { totalPlayTime = seconds; }
    double getMinigameTime() const { return segmentPlayTime; }

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    GlobalTimer();
    void attachToDirector();

    bool countingTotal = false;
    bool countingSegment = false;
    double totalPlayTime = 0.0;
    double segmentPlayTime = 0.0;
};
