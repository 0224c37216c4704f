// The city's tile-map reading over any document: a map info or null, never a crash; a map built from it keeps
// every visible layer's number and answers tile queries. Seeds: the TMX reader's corpus and the demo map.
// The reader takes files, so each input goes through one scratch file. Runs on the tests' headless GL context.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCTMXLayer.h"
#include "game/minigames/city/DetectiveTMXMapInfo.h"
#include "game/minigames/city/DetectiveTMXTiledMap.h"
#include "support/FuzzHeadless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static det::test::GLContext* gl = det::test::quietFuzzContext(16, 16);
    static const std::string path = [] {
        char name[] = "/tmp/fuzz-city-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        return std::string(name);
    }();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    DetectiveTMXMapInfo* info = DetectiveTMXMapInfo::create(path);
    if (info && gl->ok()) {
        auto* map = new DetectiveTMXTiledMap();
        map->buildFromMapInfo(info);
        if (engine::CCArray* children = map->getChildren()) {
            for (engine::CCObject* child : *children) {
                auto* layer = static_cast<engine::CCTMXLayer*>(child);
                auto side = [](float f) { return f > 0 && f < 65536.0f ? static_cast<uint32_t>(f) : 0u; };
                const uint32_t w = side(layer->layerSize().width), h = side(layer->layerSize().height);
                volatile uint32_t sum = layer->getTileGid(w ? w - 1 : 0, h ? h - 1 : 0);
                (void)sum;
                layer->getTileSprite(0, 0);
            }
            map->visit();
        }
        map->release();
    }
    engine::CCAutoreleasePoolStack::instance()->pop();
    return 0;
}
