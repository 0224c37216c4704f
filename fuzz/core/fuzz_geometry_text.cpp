// Property-list text forms of points, sizes and rectangles, and the text-to-number rules of CCString.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::pointFromString(text.c_str());
    engine::sizeFromString(text.c_str());
    engine::rectFromString(text.c_str());
    std::string first, second;
    engine::splitBracedPair(text.c_str(), first, second);
    engine::CCString string(text.c_str());
    string.intValue();
    string.floatValue();
    string.boolValue();
    return 0;
}
