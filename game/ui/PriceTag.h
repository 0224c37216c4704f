// A price beside its currency icon, 5 points apart, the pair centred on the node's origin: the price buttons of
// the end-of-minigame offers.
#pragma once
#include "engine/core/CCNode.h"

namespace PriceTag {

constexpr float kGap = 5.0f;

// "%i" in the regular font at `fontSize`, colour (95, 86, 71), and the icon frame at `iconScale`; null when the
// label cannot be made. A missing icon leaves the price alone.
engine::CCNode* create(int price, const char* iconFrame, float fontSize, float iconScale = 1.0f);

} // namespace PriceTag
