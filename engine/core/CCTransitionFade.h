// A transition through a colour: the colour fades in over the outgoing scene for the first half,
// the scenes swap at full colour, and it fades out over the incoming scene for the second half.
#pragma once
#include "engine/core/CCColor.h"
#include "engine/core/CCTransitionScene.h"

namespace engine {

class CCTransitionFade : public CCTransitionScene {
public:
    // Tag of the colour layer, a child of the transition above both scenes.
    static constexpr int32_t kFadeLayerTag = static_cast<int32_t>(0xFADEFADEu);

    // Autoreleased; null for a null scene.
    static CCTransitionFade* create(float duration, CCScene* scene, const CCColorRGB8& color);
    // Through black.
    static CCTransitionFade* create(float duration, CCScene* scene);

    // Fades through black.
    bool initWithDuration(float duration, CCScene* scene) override;
    virtual bool initWithColor(float duration, CCScene* scene, const CCColorRGB8& color);

    void onEnter() override;
    void onExit() override;

    const CCColorRGBA8& getColor() const { return m_color; }

private:
    CCColorRGBA8 m_color;
};

} // namespace engine
