// One visible layer of a TMX map: a sprite batch node whose atlas holds a quad per non-empty cell,
// written through one reused sprite. Sprites exist only for the cells asked for with
// getTileSprite; every other cell is a bare quad. The atlas index array keeps, for every quad in
// atlas order, the index x + y * width of its cell (ascending). Tile coordinates outside the
// layer are refused with a log line. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/render/CCSpriteBatchNode.h"

namespace engine {

class CCDictionary;
class CCString;
class CCTMXLayerInfo;
class CCTMXMapInfo;
class CCTMXTilesetInfo;

class CCTMXLayer : public CCSpriteBatchNode {
public:
    // Null when the batch node cannot be made.
    static CCTMXLayer* create(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);

    CCTMXLayer() = default;
    ~CCTMXLayer() override;

    // Children cannot be added to a tile layer; tile sprites come from getTileSprite.
    using CCSpriteBatchNode::addChild;
    void addChild(CCNode* child, int32_t zOrder, int32_t tag) override;
    using CCSpriteBatchNode::removeChild;
    // Removing a tile sprite empties its cell.
    void removeChild(CCNode* child, bool cleanup) override;

    virtual const CCSize2D& layerSize() const { return m_layerSize; }
    virtual void setLayerSize(const CCSize2D& size) { m_layerSize = size; }
    virtual const CCSize2D& mapTileSize() const { return m_mapTileSize; }
    virtual void setMapTileSize(const CCSize2D& size) { m_mapTileSize = size; }
    virtual uint32_t* tiles() const { return m_tiles; }
    // Takes ownership of a new[] array of width x height GIDs.
    virtual void setTiles(uint32_t* tiles);
    virtual CCTMXTilesetInfo* tileset() const { return m_tileset; }
    virtual void setTileset(CCTMXTilesetInfo* tileset);
    virtual int32_t orientation() const { return m_orientation; }
    virtual void setOrientation(int32_t orientation) { m_orientation = orientation; }
    virtual CCDictionary* properties() const { return m_properties; }
    virtual void setProperties(CCDictionary* properties);

    bool initWithTileset(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo);
    // Writes a quad for every non-empty cell, row by row from the top. A cell whose tile the
    // tileset's image does not hold is emptied (one line for the layer).
    void buildTiles();
    void applyLayerProperties();
    CCString* propertyNamed(const std::string& name) const;

    // GID of the cell without its flip bits; 0 for an empty cell or one outside the layer.
    uint32_t getTileGid(uint32_t x, uint32_t y) const;
    // The GID with its flip bits.
    uint32_t getTileGidWithFlags(uint32_t x, uint32_t y) const;
    // The cell's sprite, made on first request; moving, tinting or hiding it changes the tile.
    // Null for an empty cell.
    CCSprite* getTileSprite(uint32_t x, uint32_t y);
    // A free, autoreleased copy of the tile for use elsewhere; the layer is not changed.
    CCSprite* makeTileSprite(uint32_t x, uint32_t y);
    // Puts a tile (flip bits allowed) in the cell; GID 0 removes the tile. A GID the tileset does
    // not hold leaves the cell as it was.
    void setTileGid(uint32_t gid, uint32_t x, uint32_t y);
    void removeTile(uint32_t x, uint32_t y);

    // Bottom-left corner of the cell in points.
    CCPoint2D positionAt(uint32_t x, uint32_t y) const;
    float vertexZAt(uint32_t x, uint32_t y) const;
    CCPoint2D layerOffset(const CCPoint2D& offsetInTiles) const;

    const std::string& layerName() const { return m_layerName; }
    uint8_t layerOpacity() const { return m_opacity; }
    uint32_t minGid() const { return m_minGid; }
    uint32_t maxGid() const { return m_maxGid; }
    bool isAutomaticVertexZ() const { return m_automaticVertexZ; }
    int32_t vertexZValue() const { return m_vertexZValue; }
    const std::vector<uint32_t>& atlasIndexArray() const { return m_atlasIndexArray; }

private:
    // False (logged) for a cell outside the layer or a layer without tiles.
    bool cellIndex(uint32_t x, uint32_t y, uint32_t* index) const;
    // Position of the cell in the atlas index array, or the position it would take.
    uint32_t atlasPositionOf(uint32_t cell) const;
    bool appendTile(uint32_t gid, uint32_t x, uint32_t y);
    CCSprite* reusedTileWithRect(const CCRect2D& rect);
    void setupTileSprite(CCSprite* sprite, uint32_t x, uint32_t y, uint32_t gid);
    CCRect2D tileRect(uint32_t gid) const;
    // False when the tileset's loaded image does not hold the tile; true while its size is unknown.
    bool tilesetHolds(uint32_t gid) const;
    // Shifts the atlas index of every tile sprite at or after the position.
    void shiftSpriteIndexes(uint32_t fromPosition, int delta);

    CCSize2D m_layerSize;
    CCSize2D m_mapTileSize;
    uint32_t* m_tiles = nullptr;
    CCTMXTilesetInfo* m_tileset = nullptr;
    int32_t m_orientation = 0;
    CCDictionary* m_properties = nullptr;
    std::string m_layerName;
    uint8_t m_opacity = 255;
    uint32_t m_minGid = 100000;
    uint32_t m_maxGid = 0;
    int32_t m_vertexZValue = 0;
    bool m_automaticVertexZ = false;
    CCSprite* m_reusedTile = nullptr;
    std::vector<uint32_t> m_atlasIndexArray;
    float m_contentScaleFactor = 1.0f;
    uint32_t m_width = 0, m_height = 0;  // layer size as cell counts
};

} // namespace engine
