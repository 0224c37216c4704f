// Reader of TMX tile maps (the Tiled editor's XML format) into plain records: the map's size,
// tile size, orientation and properties, its layers with their tile GIDs, its tilesets, its object
// groups and the properties of single tiles. The tiled map node builds itself from these.
// External tileset files are read in the middle of the pass, with the same map info.
// Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"
#include "engine/render/CCSaxReader.h"

namespace engine {

class CCArray;
class CCDictionary;

enum {
    kTMXOrientationOrtho = 0,
    kTMXOrientationHex = 1,
    kTMXOrientationIso = 2,
};

// Which element a following "property" belongs to.
enum {
    kTMXPropertyNone = 0,
    kTMXPropertyMap = 1,
    kTMXPropertyLayer = 2,
    kTMXPropertyObjectGroup = 3,
    kTMXPropertyObject = 4,
    kTMXPropertyTile = 5,
};

// Layer data encoding bits.
enum {
    kTMXLayerAttribNone = 1 << 0,
    kTMXLayerAttribBase64 = 1 << 1,
    kTMXLayerAttribGzip = 1 << 2,
    kTMXLayerAttribZlib = 1 << 3,
};

// GID bits: 31 horizontal flip, 30 vertical flip, 29 diagonal flip; the rest is the tile's id.
constexpr uint32_t kTMXTileHorizontalFlag = 0x80000000u;
constexpr uint32_t kTMXTileVerticalFlag = 0x40000000u;
constexpr uint32_t kTMXTileDiagonalFlag = 0x20000000u;
constexpr uint32_t kTMXFlippedAllFlags = kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag;
constexpr uint32_t kTMXFlippedMask = ~kTMXFlippedAllFlags;

class CCTMXLayerInfo : public CCObject {
public:
    CCTMXLayerInfo();
    ~CCTMXLayerInfo() override;

    virtual CCDictionary* properties() const { return m_properties; }
    // Retains the new dictionary, then releases the old one.
    virtual void setProperties(CCDictionary* properties);

    std::string m_name;
    CCSize2D m_layerSize;
    uint32_t* m_tiles = nullptr;  // new[], width x height GIDs from the top-left, row by row
    bool m_visible = true;
    uint8_t m_opacity = 255;
    bool m_ownTiles = true;
    uint32_t m_minGid = 100000;
    uint32_t m_maxGid = 0;
    CCPoint2D m_offset;  // in tiles

    // width x height of the layer, 0 when either side is not a sensible count.
    size_t cellCount() const;

private:
    CCDictionary* m_properties = nullptr;
};

class CCTMXTilesetInfo : public CCObject {
public:
    // Pixel rectangle of the tile in the tileset image (rows from the top); flip bits are ignored.
    CCRect2D rectForGid(uint32_t gid) const;
    // Whether the gid names a tile of this tileset that lies wholly inside its image (the image
    // size must be known).
    bool holdsGid(uint32_t gid) const;

    std::string m_name;
    uint32_t m_firstGid = 0;
    CCSize2D m_tileSize;
    uint32_t m_spacing = 0;
    uint32_t m_margin = 0;
    std::string m_sourceImage;
    CCSize2D m_imageSize;  // set by the tile layer from its texture
};

class CCTMXMapInfo : public CCObject, public CCSAXDelegator {
public:
    // Null when the file cannot be read, does not parse as XML, holds no map element or is a map
    // this reader refuses as a whole (an infinite map).
    static CCTMXMapInfo* create(const std::string& tmxFile);
    // A map read from bytes already in memory; external tilesets and images are looked for in
    // resourcePath. Null as for create.
    static CCTMXMapInfo* createWithXml(const std::string& xml, const std::string& resourcePath);

    CCTMXMapInfo();
    ~CCTMXMapInfo() override;

    virtual int32_t orientation() const { return m_orientation; }
    virtual void setOrientation(int32_t orientation) { m_orientation = orientation; }
    virtual const CCSize2D& mapSize() const { return m_mapSize; }
    virtual void setMapSize(const CCSize2D& size) { m_mapSize = size; }
    virtual const CCSize2D& tileSize() const { return m_tileSize; }
    virtual void setTileSize(const CCSize2D& size) { m_tileSize = size; }
    virtual CCArray* layers() const { return m_layers; }
    virtual void setLayers(CCArray* layers);
    virtual CCArray* tilesets() const { return m_tilesets; }
    virtual void setTilesets(CCArray* tilesets);
    virtual CCArray* objectGroups() const { return m_objectGroups; }
    virtual void setObjectGroups(CCArray* groups);
    virtual int32_t parentElement() const { return m_parentElement; }
    virtual void setParentElement(int32_t element) { m_parentElement = element; }
    virtual uint32_t parentGid() const { return m_parentGid; }
    virtual void setParentGid(uint32_t gid) { m_parentGid = gid; }
    virtual int32_t layerAttributes() const { return m_layerAttributes; }
    virtual void setLayerAttributes(int32_t attributes) { m_layerAttributes = attributes; }
    virtual bool isStoringCharacters() const { return m_storingCharacters; }
    virtual void setStoringCharacters(bool storing) { m_storingCharacters = storing; }
    virtual CCDictionary* properties() const { return m_properties; }
    virtual void setProperties(CCDictionary* properties);
    virtual void onElementStart(const char* name, const char** attributes);
    virtual void onElementEnd(const char* name);
    virtual void onText(const char* text, int length);

    // CCSAXDelegator, forwarded to the three above.
    void startElement(const char* name, const char** attributes) override { onElementStart(name, attributes); }
    void endElement(const char* name) override { onElementEnd(name); }
    void textElement(const char* text, int length) override { onText(text, length); }

    bool initWithTmxFile(const std::string& tmxFile);
    bool initWithXml(const std::string& xml, const std::string& resourcePath);
    void internalInit(const std::string& tmxFile, const std::string& resourcesPath);
    bool parseTmxFile(const std::string& file);
    // Integer keys (GIDs) to dictionaries of texts.
    CCDictionary* tilePropertiesByGid() const { return m_tileProperties; }
    const std::string& tmxFileName() const { return m_tmxFileName; }

    // Largest layer accepted, in cells; a larger layer is kept without tiles.
    static constexpr size_t kMaxLayerCells = 16u * 1024u * 1024u;

private:
    void decodeTileData();
    // The current data element is not read: its layer stays without tiles, with one line saying
    // what is not supported and, in readInstead, what is.
    void refuseLayerData(const std::string& what, const char* readInstead);
    // False, with one line, when the document just read did not parse as XML.
    bool parsedAsXml(const CCSaxReader& reader, const std::string& path, bool nested) const;
    // After the top-level document: false (with one line) when it held no map or a refused one.
    bool isWholeMap() const;
    std::string pathBesideMap(const std::string& source) const;
    const char* mapName() const { return m_tmxFileName.empty() ? "(in memory)" : m_tmxFileName.c_str(); }

    int32_t m_orientation = kTMXOrientationOrtho;
    CCSize2D m_mapSize;
    CCSize2D m_tileSize;
    CCArray* m_layers = nullptr;
    CCArray* m_tilesets = nullptr;
    CCArray* m_objectGroups = nullptr;
    int32_t m_parentElement = kTMXPropertyNone;
    uint32_t m_parentGid = 0;
    int32_t m_layerAttributes = kTMXLayerAttribNone;
    bool m_storingCharacters = false;
    CCDictionary* m_properties = nullptr;
    std::string m_tmxFileName;
    std::string m_resourcesPath;
    std::string m_currentText;
    CCDictionary* m_tileProperties = nullptr;
    uint32_t m_pendingFirstGid = 0;
    // Files being read right now (the map and the tileset files it is inside of), so that a
    // tileset file that names itself, directly or through others, is not read again.
    std::vector<std::string> m_openFiles;
    bool m_sawMap = false;
    bool m_refused = false;   // the whole map is refused; later elements are not read
    bool m_inData = false;    // inside a layer's data element
    int32_t m_skipDepth = 0;  // > 0 inside an element whose content is not read (an image layer, a data child)
};

} // namespace engine
