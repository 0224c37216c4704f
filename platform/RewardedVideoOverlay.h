// The rewarded video of this host: a dark layer over the running scene with a caption, shown for a few
// seconds, that swallows every touch; when it ends the reward and the closing reach the delegate.
#pragma once
#include "engine/core/CCLayer.h"

class RewardedVideoOverlay : public engine::CCLayerColor {
public:
    static constexpr float kSeconds = 3.0f;
    static constexpr int kZOrder = 100000;
    static constexpr int kTag = 100126;

    // Shows the overlay over the running scene; false when there is no scene to show it on.
    static bool show(int reward);

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    explicit RewardedVideoOverlay(int reward) : reward_(reward) {}
    void finish();

    int reward_;
};
