// A dimming layer that leaves rectangular windows clear, each with a thin dark frame, to point the player at a
// few widgets. Purely visual: it never takes touches.
#pragma once
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCLayer.h"

class LayerWithWindows : public engine::CCLayer {
public:
    // Windows in the window's coordinates (points, origin at the lower left corner).
    static LayerWithWindows* create(const std::vector<engine::CCRect2D>& windows);
    static LayerWithWindows* createWithWindow(const engine::CCRect2D& window);

    // The dimming rectangles around the windows over a W x H window, column by column.
    static std::vector<engine::CCRect2D> dimmingRects(std::vector<engine::CCRect2D> windows, float width,
                                                      float height);

private:
    using engine::CCLayer::init;
    bool initWithWindows(const std::vector<engine::CCRect2D>& windows);
};
