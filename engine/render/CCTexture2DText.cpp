// The text half of CCTexture2D: alignment codes for CCImage::initFromText. Kept apart so that
// only callers of text textures need the font rendering.
#include <climits>
#include <cmath>

#include "engine/render/CCImage.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {

// Sizes come from callers and layout data: NaN or values beyond int must not reach the cast.
int clampToInt(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

bool CCTexture2D::initFromText(const char* text, const char* fontName, const CCSize2D& dimensions,
                               int horizontalAlignment, int verticalAlignment, float fontSize) {
    int horizontal;
    switch (horizontalAlignment) {
    case 0: horizontal = 1; break;   // left
    case 1: horizontal = 3; break;   // centre
    default: horizontal = 2; break;  // right
    }
    int vertical;
    switch (verticalAlignment) {
    case 0: vertical = 0x10; break;  // top
    case 1: vertical = 0x30; break;  // centre
    case 2: vertical = 0x20; break;  // bottom
    default: return false;
    }
    CCImage* image = new CCImage();
    bool ok = image->initFromText(text, clampToInt(dimensions.width), clampToInt(dimensions.height),
                                  horizontal | vertical, fontName, clampToInt(fontSize));
    if (ok) ok = initFromImage(image);
    image->release();
    return ok;
}

} // namespace engine
