// TMX reader: any document gives a map info or null, never a crash, an endless recursion or a
// read past the tile data.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCTMXMapInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::CCTMXMapInfo* info = engine::CCTMXMapInfo::createWithXml(xml, "/nonexistent-fuzz-resources");
    if (info && info->layers()) {
        volatile uint32_t sum = 0;
        for (engine::CCObject* o : *info->layers()) {
            auto* layer = static_cast<engine::CCTMXLayerInfo*>(o);
            const size_t n = layer->cellCount();
            if (layer->m_tiles)
                for (size_t i = 0; i < n; ++i) sum = sum + layer->m_tiles[i];
        }
    }
    engine::CCAutoreleasePoolStack::instance()->pop();
    return 0;
}
