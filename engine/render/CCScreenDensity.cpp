/*
 * Derives the density from the stored traits on first request and caches it until the traits are
 * replaced.
 */
#include "engine/render/CCScreenDensity.h"

namespace engine {

namespace {
CCScreenTraits g_traits;
int g_dotsPerInch = 0;  // 0 until computed
}

void setScreenTraits(const CCScreenTraits& traits)
{
    g_traits = traits;
    g_dotsPerInch = 0;
}

const CCScreenTraits& screenTraits() { return g_traits; }

int screenDotsPerInch()
{
    if (g_dotsPerInch != 0) return g_dotsPerInch;
    float scale = g_traits.answersScale ? g_traits.scale : 1.0f;
    // The negated range test also turns NaN into 1.
    if (!(scale > 0.0f && scale <= 16.0f)) scale = 1.0f;  // no screen has such a scale
    float base = 163.0f;
    if (g_traits.answersIdiom) {
        if (g_traits.idiom == CCDeviceIdiom::Tablet) base = 132.0f;
        else if (g_traits.idiom == CCDeviceIdiom::Other) base = 160.0f;
    }
    // A phone of scale 2 gives 326, a tablet of scale 2 gives 264.
    g_dotsPerInch = static_cast<int>(scale * base);
    return g_dotsPerInch;
}

} // namespace engine
