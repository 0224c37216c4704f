/*
 * Reads a TMX map, from a file or from XML in memory, into lists of layers, tilesets and object
 * groups plus property dictionaries. The SAX reader calls back onElementStart, onText and
 * onElementEnd; a child element is attached to the newest entry of its list, and m_parentElement
 * tells which kind of owner the next property belongs to. Tile data is collected as text and
 * decoded into a GID array when its data element ends. A tileset in its own file is parsed by a
 * nested reader that reports to the same object. internalInit must run before any parsing, since
 * it makes the lists.
 */
#include "engine/render/CCTMXMapInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCCompression.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCTMXObjectGroup.h"

namespace engine {

namespace {

using Attributes = std::map<std::string, std::string>;

// Attribute values by name; a repeated name keeps its first value, a missing one reads "".
Attributes gather(const char** attributes) {
    Attributes out;
    // Names and values alternate in the list, and a null in either place ends it.
    for (int i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) out.emplace(attributes[i], attributes[i + 1]);
    return out;
}

// The reference points into the map passed in, or to a static empty string, so it is good only as
// long as that map lives.
const std::string& value(const Attributes& a, const char* name) {
    static const std::string empty;
    auto it = a.find(name);
    return it == a.end() ? empty : it->second;
}

// atoi's reading without its undefined overflow: the number clamped to the int range.
int toInt(const std::string& text) {
    // Reading stops at the first character that is no digit: "12.7" gives 12, and text without a
    // number gives 0.
    long v = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

float toFloat(const std::string& text) { return static_cast<float>(std::atof(text.c_str())); }

// Float to unsigned as the hardware's saturating conversion does: negative and NaN give 0.
uint32_t toUnsigned(float f) {
    if (!(f > 0.0f)) return 0;
    if (f >= 4294967295.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(f);
}

// Whole part of a float in 64 bits (0 for NaN, saturating at the ends).
int64_t toInt64(double f) {
    if (std::isnan(f)) return 0;
    // The bounds lie just inside the int64_t range, about 9.22e18, so the cast below never meets a
    // value it cannot hold.
    if (f >= 9.2e18) return INT64_MAX;
    if (f <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(f);
}

// Coordinates are computed in unsigned arithmetic, which wraps without undefined behaviour; read
// as signed here, 4294967295 becomes "-1".
std::string decimal(uint32_t v) { return std::to_string(static_cast<int32_t>(v)); }

// Null for a missing or empty array and for a last element of another type. The pointer is
// borrowed from the array.
template <typename T> T* lastOf(CCArray* array) {
    return array && array->count() ? dynamic_cast<T*>(array->lastObject()) : nullptr;
}

} // namespace

// ---- CCTMXLayerInfo ----

CCTMXLayerInfo::CCTMXLayerInfo() { m_properties = new CCDictionary(); }

CCTMXLayerInfo::~CCTMXLayerInfo() {
    CC_SAFE_RELEASE(m_properties);
    // The array may have passed to another owner, such as the layer that draws it, so it is
    // deleted only while the flag says it belongs here.
    if (m_ownTiles) delete[] m_tiles;
}

void CCTMXLayerInfo::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

// Multiplies in 64 bits, as 70000 x 70000 = 4,900,000,000 would wrap to 605,032,704 in 32. A layer
// over the limit counts as 0 cells, which callers treat as having no usable size.
size_t CCTMXLayerInfo::cellCount() const {
    const uint32_t w = toUnsigned(m_layerSize.width), h = toUnsigned(m_layerSize.height);
    const uint64_t cells = static_cast<uint64_t>(w) * h;
    return cells > CCTMXMapInfo::kMaxLayerCells ? 0 : static_cast<size_t>(cells);
}

// ---- CCTMXTilesetInfo ----

CCRect2D CCTMXTilesetInfo::rectForGid(uint32_t gid) const {
    // Flip bits are masked off before the first GID is subtracted. A GID below m_firstGid would
    // wrap to a huge id, which is why holdsGid tests for that first.
    const uint32_t id = (gid & kTMXFlippedMask) - m_firstGid;
    const float step = m_tileSize.width + static_cast<float>(m_spacing);
    // A tileset whose tiles have no width (or an image narrower than one tile) still has one
    // column; dividing by it would be a division by zero.
    uint32_t columns = step > 0.0f
        ? toUnsigned((m_imageSize.width - 2.0f * static_cast<float>(m_margin) + static_cast<float>(m_spacing)) / step)
        : 0;
    // The last column has no spacing after it, so one spacing is added before dividing. An image
    // 136 wide with margin 1, spacing 2 and tiles of 32 gives (136 - 2 + 2) / 34 = 4 columns;
    // without the addition it would be 3.
    if (columns == 0) columns = 1;
    CCRect2D rect;
    // With those 4 columns and a first GID of 1, GID 6 has id 5, so column 1 and row 1, and its x
    // is 1 * 34 + 1 = 35.
    rect.origin.x = static_cast<float>(id % columns) * step + static_cast<float>(m_margin);
    rect.origin.y = static_cast<float>(id / columns) * (m_tileSize.height + static_cast<float>(m_spacing)) +
                    static_cast<float>(m_margin);
    rect.size = m_tileSize;
    return rect;
}

// Needs m_imageSize to be set. An id past the last tile lands in a row below the image: if that
// image is also 136 high, GID 17 starts at y = 4 * 34 + 1 = 137 and is refused. The width test
// matters when the image is narrower than one tile.
bool CCTMXTilesetInfo::holdsGid(uint32_t gid) const {
    if ((gid & kTMXFlippedMask) < m_firstGid) return false;
    const CCRect2D rect = rectForGid(gid);
    return rect.origin.x + rect.size.width <= m_imageSize.width && rect.origin.y + rect.size.height <= m_imageSize.height;
}

// ---- CCTMXMapInfo ----

CCTMXMapInfo* CCTMXMapInfo::create(const std::string& tmxFile) {
    auto* info = new CCTMXMapInfo();
    return finishCreate(info, info->initWithTmxFile(tmxFile));
}

CCTMXMapInfo* CCTMXMapInfo::createWithXml(const std::string& xml, const std::string& resourcePath) {
    auto* info = new CCTMXMapInfo();
    return finishCreate(info, info->initWithXml(xml, resourcePath));
}

CCTMXMapInfo::CCTMXMapInfo() = default;

CCTMXMapInfo::~CCTMXMapInfo() {
    CC_SAFE_RELEASE(m_layers);
    CC_SAFE_RELEASE(m_tilesets);
    CC_SAFE_RELEASE(m_objectGroups);
    CC_SAFE_RELEASE(m_properties);
    CC_SAFE_RELEASE(m_tileProperties);
}

// Retains before releasing, so that setting the list already held does not destroy it; the setters
// below keep the same order.
void CCTMXMapInfo::setLayers(CCArray* layers) {
    CC_SAFE_RETAIN(layers);
    CC_SAFE_RELEASE(m_layers);
    m_layers = layers;
}

void CCTMXMapInfo::setTilesets(CCArray* tilesets) {
    CC_SAFE_RETAIN(tilesets);
    CC_SAFE_RELEASE(m_tilesets);
    m_tilesets = tilesets;
}

void CCTMXMapInfo::setObjectGroups(CCArray* groups) {
    CC_SAFE_RETAIN(groups);
    CC_SAFE_RELEASE(m_objectGroups);
    m_objectGroups = groups;
}

void CCTMXMapInfo::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

// Creates the containers and clears the parser state, so that nothing from an earlier parse leaks
// into the next. An empty file name or resource path leaves the stored one as it was.
void CCTMXMapInfo::internalInit(const std::string& tmxFile, const std::string& resourcesPath) {
    setLayers(CCArray::create());
    setTilesets(CCArray::create());
    setObjectGroups(CCArray::createWithCapacity(4));
    setProperties(CCDictionary::create());
    CC_SAFE_RELEASE(m_tileProperties);
    // Held by the reference from new, with no autorelease, so the previous dictionary is released
    // by hand just above.
    m_tileProperties = new CCDictionary();
    if (!tmxFile.empty()) m_tmxFileName = CCFileUtils::instance()->resolvePath(tmxFile);
    if (!resourcesPath.empty()) m_resourcesPath = resourcesPath;
    m_currentText.clear();
    m_storingCharacters = false;
    m_layerAttributes = kTMXLayerAttribNone;
    m_parentElement = kTMXPropertyNone;
    m_pendingFirstGid = 0;
    m_openFiles.clear();
    m_sawMap = false;
    m_refused = false;
    m_inData = false;
    m_skipDepth = 0;
}

bool CCTMXMapInfo::initWithTmxFile(const std::string& tmxFile) {
    internalInit(tmxFile, std::string());
    // A parse that succeeds is not enough: isWholeMap also rejects well-formed XML that has no map
    // element and maps refused on the way.
    return parseTmxFile(m_tmxFileName) && isWholeMap();
}

bool CCTMXMapInfo::initWithXml(const std::string& xml, const std::string& resourcePath) {
    internalInit(std::string(), resourcePath);
    CCSaxReader reader;
    reader.init("UTF-8");
    reader.setDelegator(this);
    const bool ok = reader.parseBuffer(xml.data(), xml.size());
    // parsedAsXml comes first so that an XML error is logged even though the parse result is
    // already false.
    return parsedAsXml(reader, mapName(), false) && ok && isWholeMap();
}

// Serves both the map itself and the tileset files it names. A call made while another file is
// open is nested, which decides the wording of the log lines.
bool CCTMXMapInfo::parseTmxFile(const std::string& file) {
    const std::string path = CCFileUtils::instance()->resolvePath(file);
    // Resolved paths are compared, and a repeat is refused because a file that names itself,
    // directly or through another, would recurse without end.
    if (std::find(m_openFiles.begin(), m_openFiles.end(), path) != m_openFiles.end()) {
        CCLog("Engine: tileset file %s refers to itself; not read again (map %s)", path.c_str(), m_tmxFileName.c_str());
        return false;
    }
    const bool nested = !m_openFiles.empty();
    m_openFiles.push_back(path);
    CCSaxReader reader;
    reader.init("UTF-8");
    reader.setDelegator(this);
    const bool ok = reader.parseFile(path);
    // Only files still being read stay on the list, so a map may name the same tileset file twice
    // in a row.
    m_openFiles.pop_back();
    if (!parsedAsXml(reader, path, nested)) return false;
    // A missing map is quiet, as missing resources are; a missing tileset leaves tiles undrawn.
    if (!ok && nested) CCLog("Engine: tileset file %s cannot be read (map %s)", path.c_str(), mapName());
    return ok;
}

bool CCTMXMapInfo::parsedAsXml(const CCSaxReader& reader, const std::string& path, bool nested) const {
    if (reader.xmlError().empty()) return true;
    if (nested)
        CCLog("Engine: tileset file %s does not parse as XML (%s); it is not read (map %s)", path.c_str(),
              reader.xmlError().c_str(), mapName());
    else
        CCLog("Engine: map %s does not parse as XML (%s); it is not loaded", path.c_str(), reader.xmlError().c_str());
    return false;
}

bool CCTMXMapInfo::isWholeMap() const {
    if (m_refused) return false;  // already said why
    if (!m_sawMap) {
        CCLog("Engine: %s holds no map element; it is not loaded as a map", mapName());
        return false;
    }
    return true;
}

// Map "maps/level.tmx" with source "tiles.png" gives "maps/tiles.png". The resource path is used
// only when the map's name has no folder, as with a map given as XML in memory.
std::string CCTMXMapInfo::pathBesideMap(const std::string& source) const {
    const size_t slash = m_tmxFileName.rfind('/');
    if (slash != std::string::npos) return m_tmxFileName.substr(0, slash + 1) + source;
    if (m_resourcesPath.empty()) return source;
    return m_resourcesPath + "/" + source;
}

void CCTMXMapInfo::onElementStart(const char* elementName, const char** attributeList) {
    if (m_refused) return;
    // Counts the open elements inside a skipped one, and onElementEnd counts them down. A skipped
    // element with one child goes 1, 2, 1, 0, and normal reading resumes after its own end tag.
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        return;
    }
    const std::string name = elementName ? elementName : "";
    if (m_inData) {
        // Children of a data element are the tiles of XML-encoded data or the chunks of an
        // infinite map; neither is read, and such a tile is not a tileset's tile.
        if (name == "chunk" && m_storingCharacters) refuseLayerData("tile data in chunks, as infinite maps store it,", "");
        // The child counts as the first skipped level, so its end tag brings the depth back to 0
        // while m_inData stays set for the children that follow.
        m_skipDepth = 1;
        return;
    }
    const Attributes a = gather(attributeList);

    if (name == "map") {
        m_sawMap = true;
        // A missing attribute reads as "" and so as 0, a normal map. Once m_refused is set the
        // callbacks return at once and isWholeMap fails.
        if (toInt(value(a, "infinite")) != 0) {
            CCLog("Engine: map %s is an infinite map (layers stored in chunks), which is not supported; it is not "
                  "loaded",
                  mapName());
            m_refused = true;
            return;
        }
        // An orientation not listed here leaves m_orientation at its earlier value.
        const std::string& orientation = value(a, "orientation");
        if (orientation == "orthogonal") m_orientation = kTMXOrientationOrtho;
        else if (orientation == "isometric") m_orientation = kTMXOrientationIso;
        else if (orientation == "hexagonal") m_orientation = kTMXOrientationHex;
        m_mapSize = CCSize2D(toFloat(value(a, "width")), toFloat(value(a, "height")));
        m_tileSize = CCSize2D(toFloat(value(a, "tilewidth")), toFloat(value(a, "tileheight")));
        m_parentElement = kTMXPropertyMap;
    } else if (name == "tileset") {
        const std::string& source = value(a, "source");
        if (!source.empty()) {
            // The first GID belongs to the map, not to the tileset file, so it waits in a member
            // until the nested parse meets its tileset element.
            m_pendingFirstGid = static_cast<uint32_t>(toInt(value(a, "firstgid")));
            // The nested parse finishes before this returns, so its tilesets enter m_tilesets in
            // map order. The result is not checked: an unreadable tileset file is logged but does
            // not fail the map.
            parseTmxFile(CCFileUtils::instance()->resolvePath(pathBesideMap(source)));
            // Cleared again in case the file held no tileset; otherwise the next tileset in the
            // map would take this GID.
            m_pendingFirstGid = 0;
        } else {
            auto* tileset = new CCTMXTilesetInfo();
            tileset->m_name = value(a, "name");
            if (m_pendingFirstGid != 0) {
                tileset->m_firstGid = m_pendingFirstGid;
                // Used once, so a second tileset in the same file falls back to its own firstgid
                // attribute.
                m_pendingFirstGid = 0;
            } else {
                tileset->m_firstGid = static_cast<uint32_t>(toInt(value(a, "firstgid")));
            }
            tileset->m_spacing = static_cast<uint32_t>(toInt(value(a, "spacing")));
            tileset->m_margin = static_cast<uint32_t>(toInt(value(a, "margin")));
            tileset->m_tileSize = CCSize2D(toFloat(value(a, "tilewidth")), toFloat(value(a, "tileheight")));
            // The array keeps its own reference, so the one from new is dropped right after.
            m_tilesets->addObject(tileset);
            tileset->release();
        }
    } else if (name == "tile") {
        auto* tileset = lastOf<CCTMXTilesetInfo>(m_tilesets);
        if (!tileset) {
            CCLog("Engine: tile element before any tileset ignored (map %s)", m_tmxFileName.c_str());
            return;
        }
        // Tile ids count from 0 within their tileset: id 4 in a tileset whose first GID is 101 is
        // GID 105.
        m_parentGid = tileset->m_firstGid + static_cast<uint32_t>(toInt(value(a, "id")));
        auto* dict = new CCDictionary();
        // Stored even if no property follows, and it replaces what an earlier tile element left
        // under the same GID.
        m_tileProperties->setObject(dict, static_cast<int64_t>(m_parentGid));
        dict->release();
        m_parentElement = kTMXPropertyTile;
    } else if (name == "layer") {
        auto* layer = new CCTMXLayerInfo();
        layer->m_name = value(a, "name");
        layer->m_layerSize = CCSize2D(toFloat(value(a, "width")), toFloat(value(a, "height")));
        // Only an explicit "0" hides the layer; a missing attribute means visible.
        layer->m_visible = value(a, "visible") != "0";
        const std::string& opacity = value(a, "opacity");
        // The product is cut, not rounded: "0.5" gives 127.5 and then 127. A missing attribute
        // means fully opaque.
        layer->m_opacity = opacity.empty() ? 255 : static_cast<uint8_t>(toInt64(std::atof(opacity.c_str()) * 255.0) & 0xFF);
        // Kept in tiles here; CCTMXLayer turns it into a position once the orientation is known.
        layer->m_offset = CCPoint2D(toFloat(value(a, "x")), toFloat(value(a, "y")));
        m_layers->addObject(layer);
        layer->release();
        m_parentElement = kTMXPropertyLayer;
    } else if (name == "objectgroup") {
        auto* group = new CCTMXObjectGroup();
        group->setGroupName(value(a, "name"));
        // The offset is given in tiles and stored in pixels, so the map element's tile size must
        // have been read by now.
        group->setPositionOffset(CCPoint2D(toFloat(value(a, "x")) * m_tileSize.width,
                                           toFloat(value(a, "y")) * m_tileSize.height));
        m_objectGroups->addObject(group);
        group->release();
        m_parentElement = kTMXPropertyObjectGroup;
    } else if (name == "image") {
        auto* tileset = lastOf<CCTMXTilesetInfo>(m_tilesets);
        if (!tileset) {
            CCLog("Engine: image element outside a tileset ignored (map %s)", m_tmxFileName.c_str());
            return;
        }
        // The image goes to the newest tileset. The image of an image layer never gets here,
        // because that whole element is skipped.
        tileset->m_sourceImage = pathBesideMap(value(a, "source"));
    } else if (name == "data") {
        // Set even when the data is refused below, so that its child elements are still passed
        // over rather than read as tiles of a tileset.
        m_inData = true;
        const std::string& encoding = value(a, "encoding");
        const std::string& compression = value(a, "compression");
        if (encoding != "base64") {
            refuseLayerData(encoding.empty() ? "tile data as XML tile elements" : "tile data encoding \"" + encoding + "\"",
                            " (only base64 is read)");
        } else if (!compression.empty() && compression != "gzip" && compression != "zlib") {
            refuseLayerData("tile data compression \"" + compression + "\"", " (only zlib and gzip are read)");
        } else {
            m_layerAttributes |= kTMXLayerAttribBase64;
            m_storingCharacters = true;
            if (compression == "gzip") m_layerAttributes |= kTMXLayerAttribGzip;
            else if (compression == "zlib") m_layerAttributes |= kTMXLayerAttribZlib;
        }
    } else if (name == "object") {
        auto* group = lastOf<CCTMXObjectGroup>(m_objectGroups);
        if (!group) {
            CCLog("Engine: object outside an object group ignored (map %s)", m_tmxFileName.c_str());
            return;
        }
        auto* object = new CCDictionary();
        // Values are kept as text, and a missing attribute is stored as an empty string rather
        // than left out.
        for (const char* key : {"name", "type", "width", "height", "gid"}) {
            CCString* text = CCString::create(value(a, key));
            object->setObject(text, key);
        }
        const CCPoint2D offset = group->positionOffset();
        const uint32_t x = static_cast<uint32_t>(toInt(value(a, "x"))) + toUnsigned(offset.x);
        object->setObject(CCString::create(decimal(x)), "x");
        const uint32_t mapHeight = toUnsigned(m_mapSize.height * m_tileSize.height);
        // TMX measures y from the top to the object's upper edge; the stored y runs from the
        // bottom of the map to its lower edge. On a map 320 high, y 64 and height 32 give 320 - 64
        // - 32 = 224. Past the bottom the sum wraps and decimal restores the sign: y 300 with
        // height 64 gives -44.
        const uint32_t y = mapHeight - (toUnsigned(offset.y) + static_cast<uint32_t>(toInt(value(a, "y")))) -
                           static_cast<uint32_t>(toInt(value(a, "height")));
        object->setObject(CCString::create(decimal(y)), "y");
        // Added before its child elements arrive, since property and polygon find their object as
        // the last one in the group.
        group->objects()->addObject(object);
        object->release();
        m_parentElement = kTMXPropertyObject;
    } else if (name == "property") {
        const std::string& key = value(a, "name");
        CCString* text = CCString::create(value(a, "value"));
        CCDictionary* target = nullptr;
        // A property does not name its owner, so the element opened last decides. With no owner
        // recorded the target stays null and the property is dropped, as is one without a name.
        switch (m_parentElement) {
        case kTMXPropertyMap: target = m_properties; break;
        case kTMXPropertyLayer: {
            auto* layer = lastOf<CCTMXLayerInfo>(m_layers);
            target = layer ? layer->properties() : nullptr;
            break;
        }
        case kTMXPropertyObjectGroup: {
            auto* group = lastOf<CCTMXObjectGroup>(m_objectGroups);
            target = group ? group->properties() : nullptr;
            break;
        }
        case kTMXPropertyObject: {
            auto* group = lastOf<CCTMXObjectGroup>(m_objectGroups);
            target = group ? lastOf<CCDictionary>(group->objects()) : nullptr;
            break;
        }
        case kTMXPropertyTile:
            target = dynamic_cast<CCDictionary*>(m_tileProperties->objectForKey(static_cast<int64_t>(m_parentGid)));
            break;
        default: break;
        }
        if (target && !key.empty()) target->setObject(text, key);
    } else if (name == "polygon") {
        auto* group = lastOf<CCTMXObjectGroup>(m_objectGroups);
        CCDictionary* object = group ? lastOf<CCDictionary>(group->objects()) : nullptr;
        if (!object) {
            CCLog("Engine: polygon outside an object ignored (map %s)", m_tmxFileName.c_str());
            return;
        }
        const uint32_t ox = toUnsigned(group->positionOffset().x), oy = toUnsigned(group->positionOffset().y);
        auto* points = CCArray::create();
        const std::string& text = value(a, "points");
        size_t start = 0;
        // Splits at single spaces, and the empty pieces between doubled spaces are passed over.
        // The last piece ends at text.size(), so the next start lies beyond it and the loop stops.
        while (start <= text.size()) {
            size_t end = text.find(' ', start);
            if (end == std::string::npos) end = text.size();
            const std::string pair = text.substr(start, end - start);
            if (!pair.empty()) {
                auto* point = CCDictionary::create();
                const size_t comma = pair.find(',');
                // Points keep their whole part, with the group's offset added; unlike the object's
                // own y they are not turned over. A piece without a comma gets an x but no y.
                point->setObject(CCString::create(decimal(static_cast<uint32_t>(toInt(pair.substr(0, comma))) + ox)), "x");
                if (comma != std::string::npos)
                    point->setObject(CCString::create(decimal(static_cast<uint32_t>(toInt(pair.substr(comma + 1))) + oy)), "y");
                points->addObject(point);
            }
            start = end + 1;
        }
        object->setObject(points, "points");
    } else if (name == "imagelayer") {
        // Kept apart: its image is not a tileset's, and its properties belong to nothing read.
        CCLog("Engine: image layer '%s' is not supported; it is skipped (map %s)", value(a, "name").c_str(), mapName());
        m_parentElement = kTMXPropertyNone;
        // Level 1 stands for the image layer itself, so its image and properties are passed over
        // until its end tag.
        m_skipDepth = 1;
    }
}

void CCTMXMapInfo::onElementEnd(const char* elementName) {
    if (m_refused) return;
    if (m_skipDepth > 0) {
        // Must mirror the counting in onElementStart exactly, or reading would resume at the wrong
        // depth.
        --m_skipDepth;
        return;
    }
    const std::string name = elementName ? elementName : "";
    if (name == "data") {
        m_inData = false;
        // Only data that was taken in as base64 is decoded; refused data leaves its layer alone.
        if (m_storingCharacters && (m_layerAttributes & kTMXLayerAttribBase64)) decodeTileData();
    } else if (name == "map" || name == "layer" || name == "objectgroup" || name == "object") {
        // Closing an object leads to no owner rather than back to its group, so a group's
        // properties are taken only when they come before its objects.
        m_parentElement = kTMXPropertyNone;
    }
}

// The reader may deliver one text in several pieces, so they are appended here and decoded only at
// the end tag.
void CCTMXMapInfo::onText(const char* text, int length) {
    if (m_refused || m_skipDepth > 0) return;
    if (m_storingCharacters && text && length > 0) m_currentText.append(text, static_cast<size_t>(length));
}

// Clearing m_storingCharacters stops onText from collecting and onElementEnd from decoding, and it
// keeps further chunks of the same data from being logged again.
void CCTMXMapInfo::refuseLayerData(const std::string& what, const char* readInstead) {
    m_storingCharacters = false;
    m_currentText.clear();
    auto* layer = lastOf<CCTMXLayerInfo>(m_layers);
    CCLog("Engine: layer '%s' of map %s: %s is not supported%s; the layer is left empty",
          layer ? layer->m_name.c_str() : "", mapName(), what.c_str(), readInstead);
    // An array that no longer belongs to the layer info is left alone, as its owner may still be
    // using it.
    if (layer && layer->m_ownTiles) {
        delete[] layer->m_tiles;
        layer->m_tiles = nullptr;
    }
}

// Takes the collected text through base64, then inflation if a compression flag is set, and then
// into GIDs. A failing step logs and returns before the layer is touched, so it keeps the tiles it
// had.
void CCTMXMapInfo::decodeTileData() {
    m_storingCharacters = false;
    std::string text;
    // The swap empties m_currentText on each way out, so no text carries over to the next layer.
    text.swap(m_currentText);
    auto* layer = lastOf<CCTMXLayerInfo>(m_layers);
    if (!layer) {
        CCLog("Engine: tile data outside a layer ignored (map %s)", m_tmxFileName.c_str());
        return;
    }
    const size_t cells = layer->cellCount();
    if (cells == 0) {
        CCLog("Engine: layer '%s' has no usable size (%gx%g); its tiles are not read (map %s)", layer->m_name.c_str(),
              layer->m_layerSize.width, layer->m_layerSize.height, m_tmxFileName.c_str());
        return;
    }
    unsigned char* decoded = nullptr;
    unsigned int length =
        decodeBase64(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()), &decoded);
    if (!decoded) {
        CCLog("Engine: tile data of layer '%s' is not base64 (map %s)", layer->m_name.c_str(), m_tmxFileName.c_str());
        return;
    }
    if (m_layerAttributes & (kTMXLayerAttribGzip | kTMXLayerAttribZlib)) {
        unsigned char* inflated = nullptr;
        // Each GID takes 4 bytes, so a 100 x 100 layer is expected to inflate to 40,000 bytes.
        const unsigned int inflatedLength =
            inflateBufferSized(decoded, length, &inflated, static_cast<unsigned int>(cells * 4));
        // The base64 result is done with whether or not inflation worked; after this decoded
        // stands for the inflated buffer, and one delete[] at the end covers both cases.
        delete[] decoded;
        if (!inflated) {
            CCLog("Engine: tile data of layer '%s' does not inflate (map %s)", layer->m_name.c_str(),
                  m_tmxFileName.c_str());
            return;
        }
        decoded = inflated;
        length = inflatedLength;
    }
    // Always a full width x height array, so that every later reader can index any cell.
    auto* tiles = new uint32_t[cells]();
    // Counts whole GIDs only: 4003 bytes give 1000, and the 3 left over are ignored.
    const size_t given = length / 4;
    if (given < cells)
        CCLog("Engine: tile data of layer '%s' has %zu tiles, expected %zu; the rest are empty (map %s)",
              layer->m_name.c_str(), given, cells, m_tmxFileName.c_str());
    // Data beyond the layer's size is dropped, so the loop cannot write past the array.
    const size_t n = std::min(given, cells);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char* p = decoded + i * 4;
        // GIDs are stored low byte first, and putting them together by hand gives the same value
        // on any processor: 05 00 00 80 becomes 0x80000005. The casts come before the shifts so
        // that the top byte does not overflow a signed int.
        tiles[i] = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                   static_cast<uint32_t>(p[3]) << 24;
    }
    delete[] decoded;
    // A second data element in the same layer replaces the first, whose array is freed here if it
    // is still owned.
    if (layer->m_ownTiles) delete[] layer->m_tiles;
    layer->m_tiles = tiles;
    layer->m_ownTiles = true;
}

} // namespace engine
