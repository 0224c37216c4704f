// The city's reading of a TMX map: tile sizes in device pixels (the map's and every tileset's) and tileset
// image paths rebuilt beside the map. Main thread only.
#pragma once
#include <string>

#include "engine/render/CCTMXMapInfo.h"

class DetectiveTMXMapInfo : public engine::CCTMXMapInfo {
public:
    // Autoreleased, or null when the file is missing or does not parse as a map.
    static DetectiveTMXMapInfo* create(const std::string& file);

    // The engine's empty state: new lists, the file's full path, the resources path when one is given.
    void prepare(const std::string& file, const std::string& resourcesPath);
    bool initFromFile(const std::string& file);

    // The image's folder, the resources folder, then its name.
    static std::string rebuildImagePath(const std::string& path, const std::string& resourcesPath);
};
