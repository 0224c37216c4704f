/*
 * Turns a parsed map into a node tree: initFromFile() reads the file, buildFromMapInfo() copies
 * the map's attributes and walks its layers in order, and makeLayer() makes the child for each
 * visible one.
 */
#include "game/minigames/city/DetectiveTMXTiledMap.h"

#include <algorithm>

#include "engine/core/CCArray.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTexture2D.h"
#include "game/minigames/city/DetectiveTMXMapInfo.h"

using namespace engine;

DetectiveTMXTiledMap* DetectiveTMXTiledMap::create(const std::string& file)
{
    auto* map = new DetectiveTMXTiledMap();
    if (map->initFromFile(file)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

bool DetectiveTMXTiledMap::initFromFile(const std::string& file)
{
    // The build only ever enlarges the content size, so it has to start from zero; a map without
    // layers stays at zero.
    setContentSize(kSizeZero);
    DetectiveTMXMapInfo* info = DetectiveTMXMapInfo::create(file);
    if (!info)
        return false;
    buildFromMapInfo(info);
    return true;
}

void DetectiveTMXTiledMap::buildFromMapInfo(CCTMXMapInfo* info)
{
    setMapSize(info->mapSize());
    setTileSize(info->tileSize());
    setOrientation(info->orientation());
    setObjectGroups(info->objectGroups());
    setProperties(info->properties());
    setTilePropertiesByGid(info->tilePropertiesByGid());

    CCArray* layers = info->layers();
    if (!layers)
        return;
    int32_t counter = 0;
    for (CCObject* object : *layers) {
        auto* layerInfo = dynamic_cast<CCTMXLayerInfo*>(object);
        if (!layerInfo)
            break;
        // A hidden layer takes no number, an empty one does: visible, hidden, empty, visible gives
        // the tags 0 and 2.
        if (!layerInfo->m_visible)
            continue;
        if (CCTMXLayer* layer = makeLayer(layerInfo, info)) {
            addChild(layer, counter, counter);
            // Width and height grow separately, so the node covers the widest and the tallest
            // layer even when these are two different ones.
            const CCSize2D own = getContentSize(), other = layer->getContentSize();
            setContentSize(CCSize2D(std::max(own.width, other.width), std::max(own.height, other.height)));
        }
        ++counter;
    }
}

CCTMXLayer* DetectiveTMXTiledMap::makeLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* info)
{
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, info);
    if (!tileset)
        return nullptr;
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, info);
    if (!layer)
        return nullptr;
    // The layer info gives up its claim on the tile data before the layer builds its tiles from
    // it.
    layerInfo->m_ownTiles = false;
    layer->buildTiles();
    if (CCTexture2D* texture = layer->getTexture())
        texture->setSmoothFiltering();
    return layer;
}
