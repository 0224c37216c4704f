/*
 * Returns the replacement renderer while one is set, else a FreeType renderer built on the first
 * request that needs it.
 */
#include "host/font/FontRenderer.h"

#include "host/font/freetype/FreeTypeFontRenderer.h"

namespace host {

namespace {
FontRenderer* g_replacement = nullptr;
}

FontRenderer& FontRenderer::platform()
{
    if (g_replacement) return *g_replacement;
    static FreeTypeFontRenderer renderer;
    return renderer;
}

void FontRenderer::setPlatform(FontRenderer* renderer) { g_replacement = renderer; }

} // namespace host
