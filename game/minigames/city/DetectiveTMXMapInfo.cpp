/*
 * Reads a TMX map through the engine's parser, then converts the result in place: the map's tile
 * size is multiplied by the content scale factor and each tileset gets that size rounded down.
 * Callers go through create(), which hands out an object only when the parse succeeded.
 */
#include "game/minigames/city/DetectiveTMXMapInfo.h"

#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"

using namespace engine;

std::string DetectiveTMXMapInfo::rebuildImagePath(const std::string& path, const std::string& resourcesPath)
{
    // Without a resources folder the path stays as it is (no doubled slash, no slash before a bare name).
    if (resourcesPath.empty())
        return path;
    // "maps/city/a.png" with folder "res" becomes "maps/city/res/a.png"; a bare "a.png" has no
    // slash, so the name starts at 0 and the result is "res/a.png".
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameStart) + resourcesPath + "/" + path.substr(nameStart);
}

DetectiveTMXMapInfo* DetectiveTMXMapInfo::create(const std::string& file)
{
    auto* info = new DetectiveTMXMapInfo();
    if (info->initFromFile(file)) {
        info->autorelease();
        return info;
    }
    info->release();
    return nullptr;
}

void DetectiveTMXMapInfo::prepare(const std::string& file, const std::string& resourcesPath)
{
    internalInit(file, resourcesPath);
}

bool DetectiveTMXMapInfo::initFromFile(const std::string& file)
{
    // The engine's reading prepares exactly as prepare() does, then parses the full path.
    if (!initWithTmxFile(file))
        return false;
    const float scale = CCDirector::instance()->getContentScaleFactor();
    // The map keeps the fraction and the tilesets do not: 25 at scale 1.5 is stored as 37.5 for
    // the map and 37 for each tileset.
    CCSize2D tile = tileSize();
    tile.width *= scale;
    tile.height *= scale;
    setTileSize(tile);
    if (CCArray* sets = tilesets()) {
        for (CCObject* object : *sets) {
            auto* tileset = dynamic_cast<CCTMXTilesetInfo*>(object);
            if (!tileset)
                continue;
            tileset->m_tileSize = CCSize2D(std::floor(tile.width), std::floor(tile.height));
            tileset->m_sourceImage = rebuildImagePath(tileset->m_sourceImage, std::string());
        }
    }
    return true;
}
