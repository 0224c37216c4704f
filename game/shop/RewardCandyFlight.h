// A candy that flies from where a reward was shown to the top bar's candy counter, turning as it goes, with a
// trail of sparks; on arrival it bumps the counter (the candy was credited before) and removes itself.
#pragma once
#include "engine/core/CCNode.h"

class RewardCandyFlight : public engine::CCNode {
public:
    static constexpr float kFlightTime = 0.9f;
    static constexpr int kTrailZ = 2147483636;

    // Starts at once; the flight and its trail are added to the parent. Null when the frame is missing.
    static RewardCandyFlight* fly(engine::CCNode* parent, int z, const char* frameName,
                                  const engine::CCPoint2D& worldFrom, float scale, float rotation);

private:
    void onArrived();
};
