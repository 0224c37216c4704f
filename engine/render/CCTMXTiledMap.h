// The node that shows a TMX map: one CCTMXLayer child per visible layer (z order and tag count
// the visible layers from 0), plus the map's object groups, properties and tile properties for
// game code. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"

namespace engine {

class CCArray;
class CCDictionary;
class CCTMXLayer;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXObjectGroup;
class CCTMXTilesetInfo;

class CCTMXTiledMap : public CCNode {
public:
    // Null when the file cannot be read.
    static CCTMXTiledMap* create(const std::string& tmxFile);

    CCTMXTiledMap() = default;
    ~CCTMXTiledMap() override;

    virtual const CCSize2D& mapSize() const { return m_mapSize; }
    virtual void setMapSize(const CCSize2D& size) { m_mapSize = size; }
    virtual const CCSize2D& tileSize() const { return m_tileSize; }
    virtual void setTileSize(const CCSize2D& size) { m_tileSize = size; }
    virtual int32_t orientation() const { return m_orientation; }
    virtual void setOrientation(int32_t orientation) { m_orientation = orientation; }
    virtual CCArray* objectGroups() const { return m_objectGroups; }
    virtual void setObjectGroups(CCArray* groups);
    virtual CCDictionary* properties() const { return m_properties; }
    virtual void setProperties(CCDictionary* properties);

    bool initWithTmxFile(const std::string& tmxFile);
    void buildWithMapInfo(CCTMXMapInfo* mapInfo);
    CCTMXLayer* parseLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // The last tileset (in file order) that any cell of the layer reaches, or null.
    CCTMXTilesetInfo* tilesetForLayer(CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    CCTMXLayer* findLayer(const std::string& name) const;
    CCTMXObjectGroup* findObjectGroup(const std::string& name) const;
    // The property dictionary of the GID, or null.
    CCDictionary* getTileProperties(uint32_t gid) const;

protected:
    // Integer keys (GIDs) to dictionaries of texts; retained. For maps that build their layers themselves.
    void setTilePropertiesByGid(CCDictionary* properties);

private:
    CCSize2D m_mapSize;
    CCSize2D m_tileSize;
    int32_t m_orientation = 0;
    CCArray* m_objectGroups = nullptr;
    CCDictionary* m_properties = nullptr;
    CCDictionary* m_tileProperties = nullptr;
};

} // namespace engine
