// PVR header and level parsing (plain or inside a CCZ container): every level must lie inside
// the data it was parsed from. The first byte picks which GL support the configuration reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCCompression.h"
#include "engine/render/CCTexturePVR.h"

namespace {

// Aborts unless every level's start and end lie within the given block; a level may end exactly at
// its end.
void checkLevels(const engine::CCTexturePVR& pvr, const unsigned char* data, size_t size) {
    if (pvr.levelCount() > engine::CCTexturePVR::kMaxLevels) std::abort();
    for (unsigned i = 0; i < pvr.levelCount(); ++i) {
        const auto& l = pvr.level(i);
        if (l.data < data || l.data + l.length > data + size) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::setLogSink([](const std::string&) {});
        engine::setInflateOutputLimit(16u * 1024 * 1024);
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    engine::CCConfiguration* config = engine::CCConfiguration::instance();
    // The configuration is a shared instance, so all three flags are set anew for each input. A
    // first byte of 5 turns PVRTC on, BGRA8888 off and NPOT off, the last bit being inverted.
    config->setSupportsPVRTC(data[0] & 1);
    config->setSupportsBGRA8888(data[0] & 2);
    config->setSupportsNPOT(!(data[0] & 4));
    ++data;
    --size;

    unsigned char* inflated = nullptr;
    const unsigned char* bytes = data;
    size_t length = size;
    if (size >= 4 && data[0] == 'C' && data[1] == 'C' && data[2] == 'Z' && data[3] == '!') {
        const int n = engine::inflateCczData(data, size, &inflated);
        if (n < 0) return 0;
        // From here the levels are measured against the inflated buffer, not the fuzzer's input.
        bytes = inflated;
        length = static_cast<size_t>(n);
    }
    engine::CCTexturePVR* pvr = new engine::CCTexturePVR();
    // Both parsers run on the same object, the second on whatever state the first left.
    if (pvr->parseV2(bytes, length)) checkLevels(*pvr, bytes, length);
    if (pvr->parseV3(bytes, length)) checkLevels(*pvr, bytes, length);
    // The levels point into the buffer, so it is freed after the object.
    pvr->release();
    delete[] inflated;
    return 0;
}
