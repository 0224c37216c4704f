// Layered picture layouts from arbitrary bytes: never crash, never read out of bounds.
#include "game/foundation/LayeredLayout.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LayeredLayout layout;
    parseLayeredLayout(reinterpret_cast<const char*>(data), size, layout);
    std::vector<CustomizationLayer> wardrobe;
    appendCustomizationLayers(wardrobe, layout);
    portraitLayers(layout);
    placedLayers(layout);
    return 0;
}
