// The city's tile map node: layers with smooth texture filtering, and every visible layer takes a z order and
// tag of its own, also an empty one that is not added (so the numbers keep the map's layer order).
// Main thread only.
#pragma once
#include <string>

#include "engine/render/CCTMXTiledMap.h"

class DetectiveTMXMapInfo;

class DetectiveTMXTiledMap : public engine::CCTMXTiledMap {
public:
    // Autoreleased, or null when the map cannot be read.
    static DetectiveTMXTiledMap* create(const std::string& file);

    bool initFromFile(const std::string& file);
    void buildFromMapInfo(engine::CCTMXMapInfo* info);
    // Null for a layer without any tile.
    engine::CCTMXLayer* makeLayer(engine::CCTMXLayerInfo* layerInfo, engine::CCTMXMapInfo* info);
};
