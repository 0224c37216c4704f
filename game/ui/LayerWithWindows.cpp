/*
 * Builds its picture from translucent black strips instead of cutting holes in one sheet.
 * dimmingRects splits the area around the windows into rectangles that do not overlap, and
 * initWithWindows turns them into strips at z 0, with the frame strips above them at z 2.
 * Overlapping strips would show as darker patches, which is why the splitting is done by columns.
 */
#include "game/ui/LayerWithWindows.h"

#include <algorithm>

#include "engine/core/CCDirector.h"

using namespace engine;

namespace {

constexpr float kFrame = 3.0f;

void addStrip(CCLayer* layer, float x, float y, float width, float height, uint8_t opacity, int z)
{
    if (CCLayerColor* strip = CCLayerColor::create(CCColorRGBA8(0, 0, 0, opacity), width, height)) {
        strip->setPosition(CCPoint2D(x, y));
        layer->addChild(strip, z);
    }
}

} // namespace

LayerWithWindows* LayerWithWindows::create(const std::vector<CCRect2D>& windows)
{
    auto* layer = new LayerWithWindows();
    return finishCreate(layer, layer->initWithWindows(windows));
}

LayerWithWindows* LayerWithWindows::createWithWindow(const CCRect2D& window)
{
    return create({window});
}

std::vector<CCRect2D> LayerWithWindows::dimmingRects(std::vector<CCRect2D> windows, float width, float height)
{
    // Window edges cut the area into columns, and a window never starts or ends inside one. For a
    // 100 x 50 area with a 30 x 20 window at (20, 10), the cuts are 20, 50 and 100: full-height
    // columns at 0-20 and 50-100, and pieces at heights 0-10 and 30-50 between them.
    std::vector<float> cuts;
    for (const CCRect2D& r : windows) {
        cuts.push_back(r.origin.x);
        cuts.push_back(r.origin.x + r.size.width);
    }
    std::sort(cuts.begin(), cuts.end());
    std::stable_sort(windows.begin(), windows.end(),
                     [](const CCRect2D& a, const CCRect2D& b) { return a.origin.y < b.origin.y; });
    if (cuts.empty() || cuts.back() != width)
        cuts.push_back(width);
    std::vector<CCRect2D> rects;
    float left = 0.0f;
    for (float x : cuts) {
        // Shared edges give equal cuts, and edges left of the area give negative ones; neither
        // leaves a column to fill.
        if (left >= x)
            continue;
        // The level is the height up to which this column is settled. It climbs from window to
        // window, which needs them sorted by their lower edge.
        float level = 0.0f;
        for (const CCRect2D& w : windows) {
            if (!(w.origin.x < x && left < w.origin.x + w.size.width))
                continue;
            if (level < w.origin.y)
                rects.push_back(CCRect2D(CCPoint2D(left, level), CCSize2D(x - left, w.origin.y - level)));
            // A lower window that ends higher than the next one must not let the next one's top drop the level.
            level = std::max(level, w.origin.y + w.size.height);
        }
        if (level < height)
            rects.push_back(CCRect2D(CCPoint2D(left, level), CCSize2D(x - left, height - level)));
        left = x;
    }
    return rects;
}

bool LayerWithWindows::initWithWindows(const std::vector<CCRect2D>& windows)
{
    if (!CCLayer::init())
        return false;
    for (const CCRect2D& r : windows) {
        const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
        addStrip(this, x - kFrame, y, kFrame, h, 90, 2);
        addStrip(this, x + w, y, kFrame, h, 90, 2);
        // The horizontal strips run one frame width past both sides and so fill the corners; the
        // vertical ones stop at the window's height to avoid covering them twice.
        addStrip(this, x - kFrame, y + h, w + 2 * kFrame, kFrame, 90, 2);
        addStrip(this, x - kFrame, y - kFrame, w + 2 * kFrame, kFrame, 90, 2);
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    for (const CCRect2D& r : dimmingRects(windows, win.width, win.height))
        addStrip(this, r.origin.x, r.origin.y, r.size.width, r.size.height, 125, 0);
    return true;
}
