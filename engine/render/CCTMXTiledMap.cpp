/*
 * Turns a parsed map record into a node with layer children. Creation reads the file, copies the
 * sizes and orientation, retains the record's object groups and property dictionaries, then tries
 * to make a child for each visible layer, with a tileset chosen from that layer's cells. The
 * finders later search the children and the retained collections, and return null when nothing
 * matches.
 */
#include "engine/render/CCTMXTiledMap.h"

#include <algorithm>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTMXMapInfo.h"
#include "engine/render/CCTMXObjectGroup.h"

namespace engine {

CCTMXTiledMap* CCTMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new CCTMXTiledMap();
    if (map->initWithTmxFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    map->release();
    return nullptr;
}

CCTMXTiledMap::~CCTMXTiledMap() {
    CC_SAFE_RELEASE(m_objectGroups);
    CC_SAFE_RELEASE(m_properties);
    CC_SAFE_RELEASE(m_tileProperties);
}

void CCTMXTiledMap::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_objectGroups);
    m_objectGroups = groups;
}

void CCTMXTiledMap::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

void CCTMXTiledMap::setTilePropertiesByGid(CCDictionary* properties) {
    // Retain before release, so that passing the dictionary already held cannot destroy it.
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_tileProperties);
    m_tileProperties = properties;
}

bool CCTMXTiledMap::initWithTmxFile(const std::string& tmxFile) {
    setContentSize(kSizeZero);
    CCTMXMapInfo* info = CCTMXMapInfo::create(tmxFile);
    if (!info) return false;
    buildWithMapInfo(info);
    return true;
}

void CCTMXTiledMap::buildWithMapInfo(CCTMXMapInfo* info) {
    m_mapSize = info->mapSize();
    m_tileSize = info->tileSize();
    m_orientation = info->orientation();
    setObjectGroups(info->objectGroups());
    setProperties(info->properties());
    setTilePropertiesByGid(info->tilePropertiesByGid());

    // Counts only layers really added, so a hidden or failed one leaves no gap: with A shown, B
    // hidden and C shown, A gets 0 and C gets 1.
    int32_t visible = 0;
    CCArray* layers = info->layers();
    if (!layers) return;
    for (CCObject* object : *layers) {
        auto* layerInfo = dynamic_cast<CCTMXLayerInfo*>(object);
        if (!layerInfo) break;
        if (!layerInfo->m_visible) continue;
        CCTMXLayer* layer = parseLayer(layerInfo, info);
        if (!layer) continue;
        CCNode::addChild(layer, visible, visible);
        ++visible;
        const CCSize2D own = getContentSize(), other = layer->getContentSize();
        // Width and height grow separately: layers of 320x100 and 200x400 give 320x400.
        setContentSize(CCSize2D(std::max(own.width, other.width), std::max(own.height, other.height)));
    }
}

CCTMXLayer* CCTMXTiledMap::parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCTMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    CCTMXLayer* layer = CCTMXLayer::create(tileset, layerInfo, mapInfo);
    // On this path m_ownTiles stays true, so the tile array remains with the layer record.
    if (!layer) return nullptr;
    // The layer owns the tile array now.
    layerInfo->m_ownTiles = false;
    layer->buildTiles();
    return layer;
}

CCTMXTilesetInfo* CCTMXTiledMap::tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    CCArray* tilesets = mapInfo->tilesets();
    // A layer whose data was refused or was too large has no tile array.
    if (!tilesets || !layerInfo->m_tiles) return nullptr;
    const size_t cells = layerInfo->cellCount();
    // Walks from the last tileset back, so the first hit has the highest start when the tilesets
    // are in ascending order. With starts 1 and 101, cells 50 and 120 give the second tileset;
    // cell 50 alone gives the first.
    for (uint32_t k = tilesets->count(); k > 0; --k) {
        auto* tileset = dynamic_cast<CCTMXTilesetInfo*>(tilesets->objectAtIndex(k - 1));
        if (!tileset) continue;
        for (size_t i = 0; i < cells; ++i) {
            const uint32_t gid = layerInfo->m_tiles[i];
            // 0 is an empty cell. The flip bits must go before comparing: 0x80000005 is tile 5,
            // but unmasked it would exceed any ordinary first GID.
            if (gid != 0 && (gid & kTMXFlippedMask) >= tileset->m_firstGid) return tileset;
        }
    }
    return nullptr;
}

CCTMXLayer* CCTMXTiledMap::findLayer(const std::string& name) const {
    CCArray* children = getChildren();
    if (!children) return nullptr;
    for (CCObject* child : *children)
        if (auto* layer = dynamic_cast<CCTMXLayer*>(child))
            if (layer->layerName() == name) return layer;
    return nullptr;
}

CCTMXObjectGroup* CCTMXTiledMap::findObjectGroup(const std::string& name) const {
    if (!m_objectGroups) return nullptr;
    for (CCObject* object : *m_objectGroups)
        if (auto* group = dynamic_cast<CCTMXObjectGroup*>(object))
            if (group->groupName() == name) return group;
    return nullptr;
}

CCDictionary* CCTMXTiledMap::getTileProperties(uint32_t gid) const {
    // The cast selects the integer-key lookup rather than the text one.
    return m_tileProperties ? dynamic_cast<CCDictionary*>(m_tileProperties->objectForKey(static_cast<int64_t>(gid)))
                            : nullptr;
}

} // namespace engine
