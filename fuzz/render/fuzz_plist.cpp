// Property-list reader: any bytes give a tree or null, never a crash or a leak.
#include <cstddef>
#include <cstdint>

#include "engine/core/CCObject.h"
#include "engine/render/CCPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::CCObject* root = engine::plistParse(reinterpret_cast<const char*>(data), size);
    if (root) root->release();
    return 0;
}
