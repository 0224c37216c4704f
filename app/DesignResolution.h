// The launch routine's choice of design resolution: a view with a side of 1024 or 2048 pixels
// lays out in 1024x768; any other view in its own pixel size. Both with the no-border policy.
#pragma once
#include "engine/core/CCGeometry.h"

namespace app {

engine::CCSize2D designResolutionForFrame(const engine::CCSize2D& frameInPixels);

} // namespace app
