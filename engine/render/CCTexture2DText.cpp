// The text half of CCTexture2D: alignment codes for CCImage::initFromText. Kept apart so that
// only callers of text textures need the font rendering.
#include "engine/render/CCImage.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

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
    bool ok = image->initFromText(text, static_cast<int>(dimensions.width), static_cast<int>(dimensions.height),
                                  horizontal | vertical, fontName, static_cast<int>(fontSize));
    if (ok) ok = initFromImage(image);
    image->release();
    return ok;
}

} // namespace engine
