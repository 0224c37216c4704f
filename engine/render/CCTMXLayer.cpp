/*
 * Turns one layer of a parsed tile map into a sprite batch with one quad per drawn cell.
 * initWithTileset adopts the GID array and the measurements, then buildTiles has to run to write
 * the quads; later edits go through setTileGid and removeTile. Three records must stay in step:
 * m_tiles holds the GID of each cell, m_atlasIndexArray lists the drawn cells in ascending order,
 * and the texture atlas holds their quads in that same order. Sprites made by getTileSprite are
 * children tagged with their cell index, and their atlas indexes must follow when a quad is
 * inserted or removed before them.
 */
#include "engine/render/CCTMXLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCGLProgram.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCTMXMapInfo.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"

namespace engine {

namespace {

uint32_t sideOf(float f) {
    // The negated comparison also catches NaN, which compares false with everything. Fractions are
    // cut further down, so 10.7 gives 10.
    if (!(f > 0.0f)) return 0;
    // As a float 4294967295 rounds up to 4294967296, so this takes out exactly the values whose
    // cast to uint32_t would be undefined.
    if (f >= 4294967295.0f) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(f);
}

} // namespace

// The result is autoreleased, so a caller that keeps it must retain it. On failure the release
// drops the only reference; initWithTileset adopts the GID array only after its last failing exit,
// so the tiles of layerInfo are then untouched.
CCTMXLayer* CCTMXLayer::create(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    auto* layer = new CCTMXLayer();
    if (layer->initWithTileset(tileset, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

CCTMXLayer::~CCTMXLayer() {
    CC_SAFE_RELEASE(m_tileset);
    CC_SAFE_RELEASE(m_properties);
    // The sprite points back to this layer, so the link is cut first in case something else still
    // holds a reference to it.
    if (m_reusedTile) {
        m_reusedTile->setBatchNode(nullptr);
        m_reusedTile->release();
    }
    delete[] m_tiles;
}

// Neither the quads nor m_atlasIndexArray are rebuilt here, so cells filled or emptied by the new
// array do not change what is drawn.
void CCTMXLayer::setTiles(uint32_t* tiles) {
    // Without this check, passing the current array would delete it and then keep the dangling
    // pointer.
    if (tiles == m_tiles) return;
    delete[] m_tiles;
    m_tiles = tiles;
}

// Retaining the new object before releasing the old one keeps a tileset alive when it is set again
// on the same layer.
void CCTMXLayer::setTileset(CCTMXTilesetInfo* tileset) {
    CC_SAFE_RETAIN(tileset);
    CC_SAFE_RELEASE(m_tileset);
    m_tileset = tileset;
}

void CCTMXLayer::setProperties(CCDictionary* properties) {
    CC_SAFE_RETAIN(properties);
    CC_SAFE_RELEASE(m_properties);
    m_properties = properties;
}

bool CCTMXLayer::initWithTileset(CCTMXTilesetInfo* tileset, CCTMXLayerInfo* layerInfo, CCTMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo) return false;
    const size_t cells = layerInfo->cellCount();
    // Number of cells with a GID, which bounds the quads buildTiles can write; it sizes both the
    // atlas and the index array.
    size_t filled = 0;
    if (layerInfo->m_tiles)
        for (size_t i = 0; i < cells; ++i) filled += layerInfo->m_tiles[i] != 0;

    CCTexture2D* texture = tileset ? CCTextureCache::instance()->loadTexture(tileset->m_sourceImage) : nullptr;
    if (tileset && !texture)
        CCLog("Engine: tileset image %s of layer '%s' does not load", tileset->m_sourceImage.c_str(),
              layerInfo->m_name.c_str());
    // The batch node is given a texture even when none loaded, so the layer still exists and its
    // GIDs can be read. The local reference is dropped right after initWithTexture.
    CCTexture2D* empty = texture ? nullptr : new CCTexture2D();
    // Room for the cells in use rather than a third of a possibly huge, mostly empty layer.
    const double wanted = static_cast<double>(cells) * 0.35 + 1.0;
    // The smaller of the two estimates wins: 10,000 cells with 50 filled give min(3501, 51) = 51.
    // The added one keeps the capacity above zero for an empty layer.
    const unsigned capacity = static_cast<unsigned>(std::min<double>(wanted, static_cast<double>(filled) + 1.0));
    const bool ok = initWithTexture(texture ? texture : empty, capacity);
    if (empty) empty->release();
    if (!ok) return false;

    m_layerName = layerInfo->m_name;
    m_layerSize = layerInfo->m_layerSize;
    // cellCount is also 0 for a layer over the size limit. Both sides then stay 0, so buildTiles
    // loops over nothing and cellIndex refuses each coordinate.
    if (cells > 0) {
        m_width = sideOf(m_layerSize.width);
        m_height = sideOf(m_layerSize.height);
    }
    // A visible layer whose data could not be read is an empty layer, so every cell can be asked.
    m_tiles = layerInfo->m_tiles ? layerInfo->m_tiles : (cells ? new uint32_t[cells]() : nullptr);
    // From here the GID array is shared with layerInfo rather than copied, and this layer deletes
    // it in its destructor, so layerInfo must not go on owning it.
    m_minGid = layerInfo->m_minGid;
    m_maxGid = layerInfo->m_maxGid;
    m_opacity = layerInfo->m_opacity;
    setProperties(CCDictionary::createWithDictionary(layerInfo->properties()));
    // Scale, tile size and orientation have to be set before the position and content size below,
    // since layerOffset reads the last two and both results are divided by the scale.
    m_contentScaleFactor = contentScaleFactor();
    setTileset(tileset);
    m_mapTileSize = mapInfo->tileSize();
    m_orientation = mapInfo->orientation();
    setPosition(layerOffset(layerInfo->m_offset) / m_contentScaleFactor);
    m_atlasIndexArray.clear();
    m_atlasIndexArray.reserve(filled);
    setContentSize(CCSize2D(m_layerSize.width * m_mapTileSize.width, m_layerSize.height * m_mapTileSize.height) /
                   m_contentScaleFactor);
    // These are only defaults; applyLayerProperties overrides them from the layer's properties
    // when buildTiles runs.
    m_automaticVertexZ = false;
    m_vertexZValue = 0;
    return true;
}

// Meant to run once after initWithTileset: it appends to the atlas and to m_atlasIndexArray
// without clearing what is there.
void CCTMXLayer::buildTiles() {
    CCTexture2D* texture = getTexture();
    // The tileset learns its image size here, before the loop, because rectForGid derives the
    // column count from it and tilesetHolds checks tiles against it.
    if (m_tileset && texture) m_tileset->m_imageSize = texture->sizeInPixels();
    if (texture && texture->glName()) texture->setPixelatedFiltering();
    // Must come before the loop, since setupTileSprite asks vertexZAt for the depth of each tile
    // as its quad is written.
    applyLayerProperties();
    if (!m_tiles) return;
    size_t skipped = 0, outside = 0;
    uint32_t firstOutside = 0;
    // Going row by row visits the cells in rising index order, which leaves m_atlasIndexArray
    // sorted for the binary search in atlasPositionOf.
    for (uint32_t y = 0; y < m_height; ++y) {
        for (uint32_t x = 0; x < m_width; ++x) {
            const uint32_t gid = m_tiles[x + y * m_width];
            if (gid == 0) continue;
            if (!m_tileset) {
                ++skipped;
                continue;
            }
            if (!tilesetHolds(gid)) {
                // Drawn, it would smear the texture's edge over the cell.
                if (outside++ == 0) firstOutside = gid & kTMXFlippedMask;
                // Emptying the cell keeps later lookups from finding a GID that has no quad.
                m_tiles[x + y * m_width] = 0;
                continue;
            }
            // The cells after this point keep their GIDs but get no quad, which is why
            // getTileSprite and removeTile look for the cell in m_atlasIndexArray before they use
            // its position.
            if (!appendTile(gid, x, y)) {
                CCLog("Engine: layer '%s' holds only %zu of its tiles (the atlas cannot grow)", m_layerName.c_str(),
                      m_atlasIndexArray.size());
                return;
            }
            m_minGid = std::min(gid, m_minGid);
            m_maxGid = std::max(gid, m_maxGid);
        }
    }
    if (skipped)
        CCLog("Engine: layer '%s' has %zu tiles but no tileset reaches them; they are not drawn", m_layerName.c_str(),
              skipped);
    if (outside)
        CCLog("Engine: layer '%s' has %zu tiles (GID %u the first) that its tileset '%s' does not hold; those cells "
              "are left empty",
              m_layerName.c_str(), outside, firstOutside, m_tileset->m_name.c_str());
}

bool CCTMXLayer::tilesetHolds(uint32_t gid) const {
    // Without a loaded image the tileset's extent is unknown, and nothing visible is drawn anyway.
    if (!m_tileset || m_tileset->m_imageSize.width <= 0.0f || m_tileset->m_imageSize.height <= 0.0f) return true;
    return m_tileset->holdsGid(gid);
}

// Reads "cc_vertexz", which is either the word "automatic", for a depth computed per cell by
// vertexZAt, or a whole number used for the entire layer. Without the property the depth stays 0.
void CCTMXLayer::applyLayerProperties() {
    CCString* vertexZ = propertyNamed("cc_vertexz");
    if (!vertexZ) return;
    if (vertexZ->getString() == "automatic") {
        m_automaticVertexZ = true;
        CCGLProgram* program = CCShaderCache::instance()->getProgram(kShaderPositionTextureColorAlphaTest);
        if (!program) return;
        setShaderProgram(program);
        CCString* alpha = propertyNamed("cc_alpha_func");
        // A uniform is set on the program in use, so activation has to come first.
        program->activate();
        // The program is shared: the last such layer sets the threshold for every user.
        program->setUniformFloat(program->uniformLocation("CC_alpha_value"), alpha ? alpha->floatValue() : 0.0f);
    } else {
        m_vertexZValue = vertexZ->intValue();
    }
}

// Null when there are no properties, when the name is missing and when the stored value is not a
// string.
CCString* CCTMXLayer::propertyNamed(const std::string& name) const {
    return m_properties ? dynamic_cast<CCString*>(m_properties->objectForKey(name)) : nullptr;
}

// The index is written only when the result is true. A negative coordinate passed by a caller
// turns into a huge unsigned one and fails the same range test.
bool CCTMXLayer::cellIndex(uint32_t x, uint32_t y, uint32_t* index) const {
    if (!m_tiles || x >= m_width || y >= m_height) {
        CCLog("Engine: tile (%u, %u) is outside layer '%s' of %u x %u tiles", x, y, m_layerName.c_str(), m_width,
              m_height);
        return false;
    }
    *index = x + y * m_width;
    return true;
}

// Binary search, valid only while the array is ascending. With {2, 5, 9}, cell 5 gives 1, cell 6
// gives 2 and cell 10 gives 3, one past the end, so callers must compare the entry found before
// taking the cell as drawn.
uint32_t CCTMXLayer::atlasPositionOf(uint32_t cell) const {
    return static_cast<uint32_t>(std::lower_bound(m_atlasIndexArray.begin(), m_atlasIndexArray.end(), cell) -
                                 m_atlasIndexArray.begin());
}

uint32_t CCTMXLayer::getTileGidWithFlags(uint32_t x, uint32_t y) const {
    uint32_t cell = 0;
    return cellIndex(x, y, &cell) ? m_tiles[cell] : 0;
}

uint32_t CCTMXLayer::getTileGid(uint32_t x, uint32_t y) const { return getTileGidWithFlags(x, y) & kTMXFlippedMask; }

// Dereferences m_tileset, so callers check for a tileset first. The tileset measures in pixels;
// dividing by the scale gives points.
CCRect2D CCTMXLayer::tileRect(uint32_t gid) const {
    const CCRect2D r = m_tileset->rectForGid(gid);
    const float s = m_contentScaleFactor;
    return CCRect2D(r.origin.x / s, r.origin.y / s, r.size.width / s, r.size.height / s);
}

// Rows count down from the top of the map while y grows upwards, hence the subtraction from H. For
// 32 x 32 tiles, 10 rows and scale 1, orthogonal cell (2, 3) lies at (64, 32 * 6) = (64, 192).
CCPoint2D CCTMXLayer::positionAt(uint32_t x, uint32_t y) const {
    const float w = m_mapTileSize.width, h = m_mapTileSize.height;
    const float W = m_layerSize.width, H = m_layerSize.height;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    CCPoint2D p;
    switch (m_orientation) {
    case kTMXOrientationIso:
        // With 64 x 32 tiles on a 10 x 10 map, cell (0, 0) lies at (32 * 9, 16 * 18) = (288, 288).
        // A step in x moves right and down, a step in y left and down.
        p = CCPoint2D(w / 2 * (W + fx - fy - 1), h / 2 * (2 * H - fx - fy - 2));
        break;
    case kTMXOrientationHex:
        // Columns overlap by a quarter of the tile width, and odd columns sit half a tile lower.
        p = CCPoint2D(fx * w * 3 / 4, h * (H - fy - 1) - ((x & 1u) ? h / 2 : 0.0f));
        break;
    default:
        p = CCPoint2D(fx * w, h * (H - fy - 1));
        break;
    }
    return p / m_contentScaleFactor;
}

// Automatic depth rises towards zero for cells nearer the front. On a 10-row orthogonal map row 0
// gets -10 and row 9 gets -1; on a 10 x 10 isometric map cell (0, 0) gets -20 and (9, 9) gets -2.
float CCTMXLayer::vertexZAt(uint32_t x, uint32_t y) const {
    if (!m_automaticVertexZ) return static_cast<float>(m_vertexZValue);
    switch (m_orientation) {
    case kTMXOrientationIso: {
        const int64_t sum = static_cast<int64_t>(sideOf(m_layerSize.width + m_layerSize.height));
        return -static_cast<float>(sum - (static_cast<int64_t>(x) + y));
    }
    case kTMXOrientationHex: return 0.0f;
    default: return -(m_layerSize.height - static_cast<float>(y));
    }
}

// Converts an offset in tiles to pixels, with y turned over because map rows grow downwards. The
// caller still has to divide by the scale. A hexagonal layer's offset is ignored.
CCPoint2D CCTMXLayer::layerOffset(const CCPoint2D& o) const {
    const float w = m_mapTileSize.width, h = m_mapTileSize.height;
    switch (m_orientation) {
    case kTMXOrientationIso: return CCPoint2D(w / 2 * (o.x - o.y), h / 2 * (-o.x - o.y));
    case kTMXOrientationHex: return kPointZero;
    default: return CCPoint2D(o.x * w, -o.y * h);
    }
}

// One sprite serves as the pen for all bare quads, so its contents last only until the next call
// and it must not be handed out. It is detached while its rect changes and attached again on both
// paths.
CCSprite* CCTMXLayer::reusedTileWithRect(const CCRect2D& rect) {
    if (!m_reusedTile) {
        m_reusedTile = new CCSprite();
        m_reusedTile->initFromTexture(getTexture(), rect, false);
    } else {
        m_reusedTile->setBatchNode(nullptr);
        m_reusedTile->setTextureRect(rect, false, rect.size);
    }
    m_reusedTile->setBatchNode(this);
    return m_reusedTile;
}

// Sets each attribute anew, even to its default, because the reused sprite still carries the flips
// and rotation of the previous tile.
void CCTMXLayer::setupTileSprite(CCSprite* sprite, uint32_t x, uint32_t y, uint32_t gid) {
    const CCPoint2D at = positionAt(x, y);
    sprite->setPosition(at);
    sprite->setDepthZ(vertexZAt(x, y));
    sprite->setAnchorPoint(kPointZero);
    sprite->setOpacity(m_opacity);
    sprite->setFlipX(false);
    sprite->setFlipY(false);
    sprite->setRotation(0.0f);
    const bool horizontal = (gid & kTMXTileHorizontalFlag) != 0;
    const bool vertical = (gid & kTMXTileVerticalFlag) != 0;
    if (gid & kTMXTileDiagonalFlag) {
        const CCSize2D size = sprite->getContentSize();
        sprite->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // A quarter turn about the centre swaps the sides, so half the height goes to x and half
        // the width to y. A 32 x 16 tile at (0, 0) gets its centre at (8, 16) and then covers 16 x
        // 32 from the cell's corner.
        sprite->setPosition(CCPoint2D(at.x + size.height * 0.5f, at.y + size.width * 0.5f));
        // The diagonal flag swaps the tile's axes, which a sprite can only show as a quarter turn,
        // with a mirror added when the other two flags are equal.
        if (horizontal && !vertical) {
            sprite->setRotation(90.0f);
        } else if (vertical && !horizontal) {
            sprite->setRotation(270.0f);
        } else if (horizontal && vertical) {
            sprite->setRotation(90.0f);
            sprite->setFlipX(true);
        } else {
            sprite->setRotation(270.0f);
            sprite->setFlipX(true);
        }
    } else {
        if (horizontal) sprite->setFlipX(true);
        if (vertical) sprite->setFlipY(true);
    }
}

// Adds the quad at the end, so cells must be passed in ascending order. A quad count that has not
// grown means the atlas took nothing; the cell is recorded only after that test, keeping the array
// and the atlas equally long.
bool CCTMXLayer::appendTile(uint32_t gid, uint32_t x, uint32_t y) {
    CCSprite* tile = reusedTileWithRect(tileRect(gid));
    setupTileSprite(tile, x, y, gid);
    const unsigned before = getTextureAtlas()->totalQuads();
    insertSpriteQuad(tile, static_cast<unsigned>(m_atlasIndexArray.size()));
    if (getTextureAtlas()->totalQuads() == before) return false;
    m_atlasIndexArray.push_back(x + y * m_width);
    return true;
}

void CCTMXLayer::shiftSpriteIndexes(uint32_t fromPosition, int delta) {
    CCArray* sprites = getAtlasSprites();
    if (!sprites) return;
    for (CCObject* object : *sprites) {
        auto* sprite = static_cast<CCSprite*>(object);
        // Sprites outside the atlas carry a marker instead of a position, which must not be
        // shifted.
        if (sprite->getAtlasIndex() != CCSprite::kIndexNotInAtlas && sprite->getAtlasIndex() >= fromPosition)
            sprite->setAtlasIndex(static_cast<uint32_t>(static_cast<int64_t>(sprite->getAtlasIndex()) + delta));
    }
}

CCSprite* CCTMXLayer::getTileSprite(uint32_t x, uint32_t y) {
    uint32_t cell = 0;
    if (!cellIndex(x, y, &cell)) return nullptr;
    const uint32_t gid = m_tiles[cell];
    if ((gid & kTMXFlippedMask) == 0 || !m_tileset) return nullptr;
    // The cell index doubles as the child's tag, so repeated requests return the same sprite.
    if (auto* existing = dynamic_cast<CCSprite*>(findChildByTag(static_cast<int32_t>(cell)))) return existing;
    const uint32_t position = atlasPositionOf(cell);
    if (position >= m_atlasIndexArray.size() || m_atlasIndexArray[position] != cell) return nullptr;
    auto* sprite = new CCSprite();
    sprite->initFromTexture(getTexture(), tileRect(gid), false);
    sprite->setBatchNode(this);
    // The flips of the cell stay: the sprite shows the tile as it was drawn.
    setupTileSprite(sprite, x, y, gid);
    // The cell's quad already exists, so the sprite takes it over at its position instead of
    // inserting a second one. The release that follows leaves the sprite to the layer's own
    // reference.
    addSpriteKeepingQuad(sprite, static_cast<int32_t>(position), static_cast<int32_t>(cell));
    sprite->release();
    return sprite;
}

// Unlike getTileSprite this needs no quad in the atlas, attaches no batch node and returns a new
// sprite on each call. The copy starts at the cell's position, depth and opacity.
CCSprite* CCTMXLayer::makeTileSprite(uint32_t x, uint32_t y) {
    uint32_t cell = 0;
    if (!cellIndex(x, y, &cell)) return nullptr;
    const uint32_t gid = m_tiles[cell];
    if ((gid & kTMXFlippedMask) == 0 || !m_tileset) return nullptr;
    auto* sprite = new CCSprite();
    sprite->initFromTexture(getTexture(), tileRect(gid), false);
    setupTileSprite(sprite, x, y, gid);
    sprite->autorelease();
    return sprite;
}

void CCTMXLayer::setTileGid(uint32_t gid, uint32_t x, uint32_t y) {
    uint32_t cell = 0;
    if (!cellIndex(x, y, &cell)) return;
    if ((gid & kTMXFlippedMask) == 0) {
        removeTile(x, y);
        return;
    }
    // Checked after the removal branch, so emptying a cell works without a tileset.
    ENGINE_CHECK(m_tileset, "CCTMXLayer::setTileGid: the layer has no tileset to draw tiles from");
    if (!tilesetHolds(gid)) {
        CCLog("Engine: GID %u is not a tile of tileset '%s'; cell (%u, %u) of layer '%s' is not changed",
              gid & kTMXFlippedMask, m_tileset->m_name.c_str(), x, y, m_layerName.c_str());
        return;
    }
    const uint32_t position = atlasPositionOf(cell);
    // An empty cell needs a new quad in the middle of the atlas; a filled one only has its
    // existing quad rewritten.
    if ((m_tiles[cell] & kTMXFlippedMask) == 0) {
        CCSprite* tile = reusedTileWithRect(tileRect(gid));
        setupTileSprite(tile, x, y, gid);
        const unsigned before = getTextureAtlas()->totalQuads();
        // Sprites at or after the position make room first. If the atlas refuses the quad, the
        // shift is undone from position + 1: with position 3, sprites at 3 and 5 go to 4 and 6 and
        // back again.
        shiftSpriteIndexes(position, +1);
        insertSpriteQuad(tile, position);
        if (getTextureAtlas()->totalQuads() == before) {
            shiftSpriteIndexes(position + 1, -1);
            CCLog("Engine: layer '%s' cannot take another tile (the atlas cannot grow)", m_layerName.c_str());
            return;
        }
        m_atlasIndexArray.insert(m_atlasIndexArray.begin() + position, cell);
    } else if (auto* sprite = dynamic_cast<CCSprite*>(findChildByTag(static_cast<int32_t>(cell)))) {
        // The sprite already handed out is changed in place, so its holder sees the new tile;
        // setupTileSprite also resets any position, opacity or rotation the holder had set.
        sprite->setTextureRect(tileRect(gid), false, tileRect(gid).size);
        setupTileSprite(sprite, x, y, gid);
    } else {
        CCSprite* tile = reusedTileWithRect(tileRect(gid));
        setupTileSprite(tile, x, y, gid);
        // Aims the reused sprite at the existing quad; marking it dirty makes updateTransform
        // write that quad again.
        tile->setAtlasIndex(position);
        tile->setDirty(true);
        tile->updateTransform();
    }
    // Reached only once the tile is drawn, so a refused change leaves the old GID in place.
    m_tiles[cell] = gid;
    m_minGid = std::min(gid, m_minGid);
    m_maxGid = std::max(gid, m_maxGid);
}

void CCTMXLayer::removeTile(uint32_t x, uint32_t y) {
    uint32_t cell = 0;
    if (!cellIndex(x, y, &cell)) return;
    if ((m_tiles[cell] & kTMXFlippedMask) == 0) return;
    const uint32_t position = atlasPositionOf(cell);
    m_tiles[cell] = 0;
    if (position >= m_atlasIndexArray.size() || m_atlasIndexArray[position] != cell) return;  // never drawn
    m_atlasIndexArray.erase(m_atlasIndexArray.begin() + position);
    if (auto* sprite = dynamic_cast<CCSprite*>(findChildByTag(static_cast<int32_t>(cell)))) {
        // Calls the base class directly, because this class's removeChild would look up the same
        // position again and erase the entry of the following cell.
        CCSpriteBatchNode::removeChild(sprite, true);
    } else {
        // A bare quad has no child to remove, so the quad is taken out here and the sprites behind
        // it move down by one.
        getTextureAtlas()->removeQuadAt(position);
        shiftSpriteIndexes(position, -1);
    }
}

// A foreign child would take a quad that has no cell in m_atlasIndexArray and put all later
// positions out of step. getTileSprite goes through addSpriteKeepingQuad instead.
void CCTMXLayer::addChild(CCNode*, int32_t, int32_t) {
    CCLog("Engine: children cannot be added to tile layer '%s'; ask getTileSprite for a cell's sprite",
          m_layerName.c_str());
}

void CCTMXLayer::removeChild(CCNode* child, bool cleanup) {
    if (!child || child->getParent() != this) return;
    auto* sprite = dynamic_cast<CCSprite*>(child);
    if (sprite) {
        // The atlas index leads back to the cell, so it has to be read before the base class
        // removes the sprite. The range test passes over a sprite that has no entry.
        const uint32_t position = sprite->getAtlasIndex();
        if (position < m_atlasIndexArray.size()) {
            const uint32_t cell = m_atlasIndexArray[position];
            if (m_tiles && cell < static_cast<uint64_t>(m_width) * m_height) m_tiles[cell] = 0;
            m_atlasIndexArray.erase(m_atlasIndexArray.begin() + position);
        }
    }
    CCSpriteBatchNode::removeChild(child, cleanup);
}

} // namespace engine
