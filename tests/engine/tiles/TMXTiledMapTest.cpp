// Tiled maps on a real GL context: layers draw their tiles where the cells are (flips and
// rotations included), tile operations keep quads and sprites together, depth and orientation
// rules, and maps with bad layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../render/RenderTestSupport.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTMXMapInfo.h"
#include "engine/render/CCTMXObjectGroup.h"
#include "engine/render/CCTMXTiledMap.h"
#include "engine/render/CCTextureAtlas.h"
#include "engine/render/CCTextureCache.h"
#include "TilesFixtures.h"

using namespace engine;
using det::test::Rgba;
using det::test::TempDir;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
const Rgba kYellow{255, 255, 0, 255}, kCyan{0, 255, 255, 255}, kMagenta{255, 0, 255, 255}, kGrey{128, 128, 128, 255};

// A 16 x 16 tileset of four 8 x 8 tiles: 1 red, 2 green, 3 blue, and 4 in quarters (yellow
// top-left, cyan top-right, magenta bottom-left, grey bottom-right).
Rgba tilesetPixel(int x, int y) {
    if (y < 8) return x < 8 ? kRed : kGreen;
    if (x < 8) return kBlue;
    const bool left = x < 12, top = y < 12;
    return top ? (left ? kYellow : kCyan) : (left ? kMagenta : kGrey);
}

constexpr uint32_t H = kTMXTileHorizontalFlag, D = kTMXTileDiagonalFlag;

std::string layerXml(const std::string& name, const std::vector<uint32_t>& gids, const std::string& encoding,
                     const std::string& extra = "", int w = 4, int h = 2) {
    const std::string raw = det::test::gidBytes(gids);
    std::string attrs = " encoding=\"base64\"", text = det::test::base64(raw);
    if (encoding == "zlib") {
        attrs += " compression=\"zlib\"";
        text = det::test::base64(det::test::zlibBytes(raw));
    } else if (encoding == "gzip") {
        attrs += " compression=\"gzip\"";
        text = det::test::base64(det::test::gzipBytes(raw));
    }
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"" +
           extra + "><data" + attrs + ">" + text + "</data></layer>";
}

std::string mapXml(const std::string& layers, const std::string& orientation = "orthogonal", int w = 4, int h = 2) {
    return "<map version=\"1.0\" orientation=\"" + orientation + "\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) +
           "\" tilewidth=\"8\" tileheight=\"8\">"
           "<tileset firstgid=\"1\" name=\"quads\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/>"
           "<tile id=\"3\"><properties><property name=\"kind\" value=\"quarters\"/></properties></tile></tileset>" +
           layers +
           "<objectgroup name=\"rooms\"><object name=\"hall\" x=\"8\" y=\"0\" width=\"16\" height=\"8\"/></objectgroup>"
           "</map>";
}

const std::vector<uint32_t> kCells = {1, 2, 0, 4 | H, 3, 4, 4 | D | H, 0};

class TMXTiledMapTest : public det::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        dir.write("maps/tiles.png", det::test::pngBytes(dir, 16, 16, tilesetPixel));
    }
    CCTMXTiledMap* load(const std::string& xml, const std::string& name = "maps/m.tmx") {
        return CCTMXTiledMap::create(dir.write(name, xml));
    }
    void draw(CCNode* node) {
        glClear(GL_COLOR_BUFFER_BIT);
        node->visit();
    }
    static Rgba at(int x, int y) { return s_context->glPixelAt(x, y); }
    TempDir dir;
};

#define EXPECT_PIXEL(x, y, colour) \
    EXPECT_TRUE(det::test::near(at(x, y), colour)) << "(" << x << "," << y << ") " << det::test::toString(at(x, y))

} // namespace

TEST_F(TMXTiledMapTest, LayersDrawEveryCellInItsPlaceForEveryEncoding) {
    for (const char* encoding : {"plain", "zlib", "gzip"}) {
        SCOPED_TRACE(encoding);
        CCTMXTiledMap* map = load(mapXml(layerXml("ground", kCells, encoding)));
        ASSERT_NE(map, nullptr);
        CCTMXLayer* layer = map->findLayer("ground");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTextureAtlas()->totalQuads(), 6u);
        glStateResetDrawCalls();
        draw(map);
        EXPECT_EQ(glStateDrawCalls(), 1u);  // one layer, one draw call
        // row 0 of the file is the top row: GL y 8..16
        EXPECT_PIXEL(4, 12, kRed);
        EXPECT_PIXEL(12, 12, kGreen);
        EXPECT_EQ(at(20, 12).a, 0);  // empty cell
        EXPECT_PIXEL(26, 14, kCyan);  // horizontal flip: the right half shows on the left
        EXPECT_PIXEL(30, 14, kYellow);
        EXPECT_PIXEL(4, 4, kBlue);
        EXPECT_PIXEL(10, 6, kYellow);  // unflipped quarters
        EXPECT_PIXEL(14, 2, kGrey);
        // diagonal + horizontal: turned 90 degrees clockwise about the centre, no mirror
        EXPECT_PIXEL(18, 6, kMagenta);
        EXPECT_PIXEL(22, 6, kYellow);
        EXPECT_PIXEL(22, 2, kCyan);
        EXPECT_EQ(at(28, 4).a, 0);
    }
}

TEST_F(TMXTiledMapTest, MapKeepsObjectGroupsPropertiesAndVisibleLayersOnly) {
    const std::string layers = layerXml("hidden", kCells, "plain", " visible=\"0\"") + layerXml("ground", kCells, "plain") +
                               layerXml("top", kCells, "plain", " opacity=\"0.5\"");
    CCTMXTiledMap* map = load(mapXml(layers));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->findLayer("hidden"), nullptr);
    CCTMXLayer* ground = map->findLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getZOrder(), 0);  // the invisible first layer does not count
    EXPECT_EQ(ground->getTag(), 0);
    EXPECT_EQ(map->findLayer("top")->getTag(), 1);
    EXPECT_EQ(map->findLayer("top")->layerOpacity(), 127);
    EXPECT_TRUE(map->getContentSize().equals(CCSize2D(32, 16)));
    EXPECT_TRUE(map->mapSize().equals(CCSize2D(4, 2)));
    ASSERT_NE(map->findObjectGroup("rooms"), nullptr);
    EXPECT_EQ(map->findObjectGroup("rooms")->objectNamed("hall")->stringForKey("y")->getString(), "8");
    EXPECT_EQ(map->findObjectGroup("none"), nullptr);
    ASSERT_NE(map->getTileProperties(4), nullptr);
    EXPECT_EQ(map->getTileProperties(4)->stringForKey("kind")->getString(), "quarters");
    EXPECT_EQ(map->getTileProperties(5), nullptr);
    EXPECT_EQ(CCTMXTiledMap::create(dir.path() + "/maps/none.tmx"), nullptr);
}

TEST_F(TMXTiledMapTest, TileSpritesAreTheCellsTiles) {
    CCTMXTiledMap* map = load(mapXml(layerXml("ground", kCells, "plain")));
    CCTMXLayer* layer = map->findLayer("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTileGid(3, 0), 4u);  // without the flip bits
    EXPECT_EQ(layer->getTileGidWithFlags(3, 0), 4u | H);
    EXPECT_EQ(layer->getTileSprite(2, 0), nullptr);  // empty cell

    CCSprite* blue = layer->getTileSprite(0, 1);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(layer->getTileSprite(0, 1), blue);
    EXPECT_EQ(blue->getTag(), 4);
    // the sprite of a flipped cell still shows it flipped
    CCSprite* flipped = layer->getTileSprite(3, 0);
    ASSERT_NE(flipped, nullptr);
    EXPECT_TRUE(flipped->isFlipX());

    // makeTileSprite changes nothing in the layer
    const uint32_t children = layer->getChildren()->count();
    CCSprite* copy = layer->makeTileSprite(1, 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(layer->getChildren()->count(), children);
    EXPECT_EQ(layer->getTextureAtlas()->totalQuads(), 6u);

    // removing a tile that has no sprite (cell 0) shifts the sprites behind it; the blue sprite
    // still moves the blue tile
    layer->removeTile(0, 0);
    EXPECT_EQ(layer->getTileGid(0, 0), 0u);
    EXPECT_EQ(layer->getTextureAtlas()->totalQuads(), 5u);
    blue->setPosition(CCPoint2D(40, 40));
    draw(map);
    EXPECT_EQ(at(4, 12).a, 0);  // the red tile is gone
    EXPECT_PIXEL(44, 44, kBlue);
    EXPECT_EQ(at(4, 4).a, 0);
    EXPECT_PIXEL(12, 12, kGreen);  // the others stay
    EXPECT_PIXEL(26, 14, kCyan);

    // removing a tile with a sprite removes the sprite; the cell answers null afterwards
    layer->removeTile(0, 1);
    EXPECT_EQ(layer->getTileSprite(0, 1), nullptr);
    draw(map);
    EXPECT_EQ(at(44, 44).a, 0);
    // removing the sprite itself empties its cell
    layer->removeChild(flipped, true);
    EXPECT_EQ(layer->getTileGid(3, 0), 0u);
    draw(map);
    EXPECT_EQ(at(26, 14).a, 0);
    EXPECT_PIXEL(12, 12, kGreen);
    // children cannot be added to a tile layer
    layer->addChild(CCSprite::create(), 0, 99);
    EXPECT_EQ(layer->findChildByTag(99), nullptr);
}

TEST_F(TMXTiledMapTest, SetTileFillsReplacesAndEmptiesCells) {
    CCTMXTiledMap* map = load(mapXml(layerXml("ground", kCells, "plain")));
    CCTMXLayer* layer = map->findLayer("ground");
    CCSprite* later = layer->getTileSprite(1, 1);  // a sprite behind the cell being filled
    ASSERT_NE(later, nullptr);
    layer->setTileGid(2, 2, 0);  // the empty cell gets green
    layer->setTileGid(3, 0, 0);  // red becomes blue
    layer->setTileGid(1, 1, 1);  // the sprite's cell becomes red
    layer->setTileGid(0, 0, 1);  // the first blue goes
    EXPECT_EQ(layer->getTileGid(2, 0), 2u);
    EXPECT_EQ(layer->getTextureAtlas()->totalQuads(), 6u);
    draw(map);
    EXPECT_PIXEL(20, 12, kGreen);
    EXPECT_PIXEL(4, 12, kBlue);
    EXPECT_PIXEL(12, 4, kRed);
    EXPECT_EQ(at(4, 4).a, 0);
    EXPECT_PIXEL(12, 12, kGreen);
    EXPECT_EQ(layer->atlasIndexArray(), (std::vector<uint32_t>{0, 1, 2, 3, 5, 6}));
    later->setPosition(CCPoint2D(40, 40));  // the sprite still drives its own quad
    draw(map);
    EXPECT_PIXEL(44, 44, kRed);
    EXPECT_PIXEL(20, 12, kGreen);
}

TEST_F(TMXTiledMapTest, VertexZFromLayerProperties) {
    std::vector<uint32_t> column(10 * 1, 1);
    const std::string fixed = layerXml("fixed", column, "plain",
                                       "><properties><property name=\"cc_vertexz\" value=\"-3\"/></properties", 1, 10);
    const std::string automatic = layerXml(
        "auto", column, "plain",
        "><properties><property name=\"cc_vertexz\" value=\"automatic\"/><property name=\"cc_alpha_func\" "
        "value=\"0.5\"/></properties",
        1, 10);
    CCTMXTiledMap* map = load(mapXml(fixed + automatic, "orthogonal", 1, 10));
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->findLayer("fixed")->getTileSprite(0, 4)->getDepthZ(), -3);
    CCTMXLayer* autoLayer = map->findLayer("auto");
    EXPECT_TRUE(autoLayer->isAutomaticVertexZ());
    EXPECT_FLOAT_EQ(autoLayer->getTileSprite(0, 0)->getDepthZ(), -10);
    EXPECT_FLOAT_EQ(autoLayer->getTileSprite(0, 9)->getDepthZ(), -1);
}

TEST_F(TMXTiledMapTest, CellPositionsByOrientation) {
    struct Case { const char* orientation; uint32_t x, y; float px, py; };
    // a 4 x 2 layer of 8 x 8 tiles
    const Case cases[] = {
        {"orthogonal", 0, 0, 0, 8}, {"orthogonal", 3, 1, 24, 0},
        {"isometric", 0, 0, 12, 8}, {"isometric", 1, 1, 12, 0}, {"isometric", 3, 0, 24, -4},
        {"hexagonal", 0, 0, 0, 8},  {"hexagonal", 1, 0, 6, 4},  {"hexagonal", 2, 1, 12, 0},
    };
    for (const Case& c : cases) {
        CCTMXTiledMap* map = load(mapXml(layerXml("l", kCells, "plain", " x=\"1\" y=\"1\""), c.orientation));
        ASSERT_NE(map, nullptr);
        CCTMXLayer* layer = map->findLayer("l");
        const CCPoint2D p = layer->positionAt(c.x, c.y);
        EXPECT_TRUE(p.equals(CCPoint2D(c.px, c.py))) << c.orientation << " " << c.x << "," << c.y << ": " << p.x << ","
                                                     << p.y;
    }
    // layer offsets in tiles
    EXPECT_TRUE(load(mapXml(layerXml("l", kCells, "plain", " x=\"1\" y=\"2\"")))->findLayer("l")->getPosition().equals(
        CCPoint2D(8, -16)));
    EXPECT_TRUE(load(mapXml(layerXml("l", kCells, "plain", " x=\"1\" y=\"2\""), "isometric"))
                    ->findLayer("l")
                    ->getPosition()
                    .equals(CCPoint2D(-4, -12)));
}

TEST_F(TMXTiledMapTest, BadLayersGiveEmptyLayersAndRefusedCoordinates) {
    std::vector<std::string> log;
    setLogSink([&](const std::string& l) { log.push_back(l); });
    const std::string layers =
        "<layer name=\"csv\" width=\"4\" height=\"2\"><data encoding=\"csv\">1,2,3,4,1,2,3,4</data></layer>"
        "<layer name=\"zstd\" width=\"4\" height=\"2\"><data encoding=\"base64\" compression=\"zstd\">" +
        det::test::base64("(\xb5/\xfd not tile ids, a zstd frame") + "</data></layer>" + layerXml("short", {1, 2}, "plain");
    CCTMXTiledMap* map = load(mapXml(layers));
    ASSERT_NE(map, nullptr);
    CCTMXLayer* csv = map->findLayer("csv");
    ASSERT_NE(csv, nullptr);
    EXPECT_EQ(csv->getTileGid(1, 1), 0u);  // no data: every cell empty
    EXPECT_EQ(csv->getTileSprite(1, 1), nullptr);
    // compressed with what is not read: no made-up tile ids are drawn
    EXPECT_EQ(map->findLayer("zstd")->getTextureAtlas()->totalQuads(), 0u);
    EXPECT_EQ(map->findLayer("zstd")->getTileGid(0, 0), 0u);
    CCTMXLayer* shortLayer = map->findLayer("short");
    EXPECT_EQ(shortLayer->getTileGid(1, 0), 2u);
    EXPECT_EQ(shortLayer->getTileGid(3, 1), 0u);
    // outside the layer: refused, not read
    EXPECT_EQ(shortLayer->getTileGid(4, 0), 0u);
    EXPECT_EQ(shortLayer->getTileGid(0, 100000), 0u);
    EXPECT_EQ(shortLayer->getTileSprite(7, 7), nullptr);
    shortLayer->removeTile(9, 0);
    shortLayer->setTileGid(1, 0, 9);
    draw(map);

    // tiles below every tileset's first GID: the layer has no tileset and draws nothing
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"10\" name=\"t\" tilewidth=\"0\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>" +
        layerXml("low", {3, 0}, "plain", "", 2, 1) + layerXml("zero-width-tiles", {10, 11}, "plain", "", 2, 1) + "</map>";
    CCTMXTiledMap* low = load(xml, "maps/low.tmx");
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->findLayer("low")->tileset(), nullptr);
    EXPECT_EQ(low->findLayer("low")->getTileSprite(0, 0), nullptr);
    EXPECT_EQ(low->findLayer("zero-width-tiles")->getTextureAtlas()->totalQuads(), 2u);
    draw(low);
    setLogSink({});
}

// An image layer is skipped: its picture does not replace the tileset's, and its properties do
// not land on the tile whose element came last.
TEST_F(TMXTiledMapTest, ImageLayerIsSkippedAndTilesKeepTheirTilesetsPicture) {
    std::vector<std::string> log;
    setLogSink([&](const std::string& l) { log.push_back(l); });
    dir.write("maps/backdrop.png", det::test::pngBytes(dir, 16, 16, [](int, int) { return Rgba{255, 255, 255, 255}; }));
    const std::string imageLayer = "<imagelayer name=\"backdrop\"><image source=\"backdrop.png\" width=\"16\" "
                                   "height=\"16\"/><properties><property name=\"kind\" value=\"sky\"/></properties>"
                                   "</imagelayer>";
    const std::string xml = mapXml(imageLayer + layerXml("ground", kCells, "zlib"));
    det::test::writeFuzzSeed("fuzz_tmx", "image-layer", xml);
    CCTMXTiledMap* map = load(xml);
    setLogSink({});
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("image layer 'backdrop'"), std::string::npos) << log[0];
    EXPECT_EQ(map->getChildren()->count(), 1u);
    CCTMXLayer* layer = map->findLayer("ground");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->tileset()->m_sourceImage, dir.path() + "/maps/tiles.png");
    EXPECT_EQ(layer->getTexture(), CCTextureCache::instance()->loadTexture(dir.path() + "/maps/tiles.png"));
    EXPECT_EQ(map->getTileProperties(4)->stringForKey("kind")->getString(), "quarters");
    draw(map);
    EXPECT_PIXEL(4, 12, kRed);
    EXPECT_PIXEL(12, 12, kGreen);
    EXPECT_PIXEL(4, 4, kBlue);
    EXPECT_PIXEL(14, 2, kGrey);
}

// Cells naming a tile the layer's tileset does not hold (past its image, or before its first GID
// in a layer drawn from a later tileset) are left empty, with one line for the layer.
TEST_F(TMXTiledMapTest, TilesTheTilesetDoesNotHoldAreLeftEmpty) {
    std::vector<std::string> log;
    setLogSink([&](const std::string& l) { log.push_back(l); });
    // tiles.png holds four tiles: GIDs 1 to 4
    const std::string past = mapXml(layerXml("ground", {1, 5, 2, 0, 3 | H, 900, 4, 0}, "plain"));
    const std::string twoTilesets =
        "<map orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
        "<tileset firstgid=\"1\" name=\"quads\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>"
        "<tileset firstgid=\"5\" name=\"more\" tilewidth=\"8\" tileheight=\"8\"><image source=\"tiles.png\"/></tileset>" +
        layerXml("ground", {5, 2, 6, 0, 7, 3, 8, 0}, "plain") + "</map>";
    det::test::writeFuzzSeed("fuzz_tmx", "past-last-tileset", past);
    det::test::writeFuzzSeed("fuzz_tmx", "two-tilesets", twoTilesets);
    struct Case { const char* name; std::string xml; std::vector<uint32_t> emptied; const char* line; };
    const Case cases[] = {
        {"past the last tile", past, {1, 5}, "has 2 tiles (GID 5 the first) that its tileset 'quads' does not hold"},
        {"before the first GID", twoTilesets, {1, 5}, "has 2 tiles (GID 2 the first) that its tileset 'more' does not hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        CCTMXTiledMap* map = load(c.xml);
        ASSERT_NE(map, nullptr);
        CCTMXLayer* layer = map->findLayer("ground");
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getTextureAtlas()->totalQuads(), 4u);
        for (uint32_t cell : c.emptied) {
            EXPECT_EQ(layer->getTileGid(cell % 4, cell / 4), 0u) << cell;
            EXPECT_EQ(layer->getTileSprite(cell % 4, cell / 4), nullptr) << cell;
        }
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(c.line), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("'ground'"), std::string::npos) << log[0];
        draw(map);
        EXPECT_PIXEL(4, 12, kRed);
        EXPECT_EQ(at(12, 12).a, 0);  // cell (1, 0) stays empty, no smear of the texture's edge
        EXPECT_EQ(at(12, 4).a, 0);   // cell (1, 1)
    }

    // Putting such a tile in a cell later is refused the same way; the cell keeps its tile.
    CCTMXLayer* layer = load(past)->findLayer("ground");
    log.clear();
    layer->setTileGid(77, 0, 0);
    EXPECT_EQ(layer->getTileGid(0, 0), 1u);
    EXPECT_EQ(log.size(), 1u);
    layer->setTileGid(4, 0, 0);
    EXPECT_EQ(layer->getTileGid(0, 0), 4u);
    setLogSink({});
}
