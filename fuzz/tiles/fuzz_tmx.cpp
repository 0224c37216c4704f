// TMX reader and tiled map: any document gives a map info or null, never a crash, an endless
// recursion or a read past the tile data; the map built from it answers tile operations on
// every cell. Tile layers are batch nodes of sprites, so this runs on the tests' headless GL
// context.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTMXMapInfo.h"
#include "engine/render/CCTMXTiledMap.h"
#include "support/FuzzHeadless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static det::test::GLContext* gl = det::test::quietFuzzContext(16, 16);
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
        if (gl->ok()) {
            auto* map = new engine::CCTMXTiledMap();
            map->buildWithMapInfo(info);
            if (engine::CCArray* children = map->getChildren()) {
                for (engine::CCObject* child : *children) {
                    auto* layer = static_cast<engine::CCTMXLayer*>(child);
                    auto side = [](float f) { return f > 0 && f < 65536.0f ? static_cast<uint32_t>(f) : 0u; };
                    const uint32_t w = side(layer->layerSize().width), h = side(layer->layerSize().height);
                    // a few cells of every layer, and one just outside it
                    for (uint32_t k = 0; k < 4; ++k) {
                        const uint32_t x = w ? (k * 7919u) % w : 0, y = h ? (k * 104729u) % h : 0;
                        sum = sum + layer->getTileGid(x, y);
                        layer->getTileSprite(x, y);
                        layer->setTileGid(k + 1, x, y);
                        if (k & 1) layer->removeTile(x, y);
                    }
                    layer->getTileGid(w, h);
                }
                map->visit();
            }
            map->release();
        }
    }
    engine::CCAutoreleasePoolStack::instance()->pop();
    return 0;
}
