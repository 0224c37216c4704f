/*
 * Compares the sides exactly: 2048x1536 lays out in 1024x768, while 1025x768 keeps its own size.
 */
#include "app/DesignResolution.h"

namespace app {

engine::CCSize2D designResolutionForFrame(const engine::CCSize2D& frame) {
    if (frame.width == 1024.0f || frame.height == 1024.0f || frame.width == 2048.0f || frame.height == 2048.0f)
        return engine::CCSize2D(1024.0f, 768.0f);
    return frame;
}

} // namespace app
