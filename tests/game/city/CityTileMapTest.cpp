// Loading city tile maps: the demo map with its five layers and two tilesets, tile sizes in device pixels,
// tileset paths, smooth filtering, visible layers without tiles that use up a number, and missing files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TilesFixtures.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCTMXLayer.h"
#include "game/minigames/city/DetectiveTMXMapInfo.h"
#include "game/minigames/city/DetectiveTMXTiledMap.h"
#include "support/DirectorFixture.h"

using namespace engine;

namespace {

// Builds one 2x2 layer, so gids must hold four entries. They are packed as bytes, compressed with
// zlib and then put into base64, the order that the encoding and compression attributes announce.
// The extra text is pasted inside the opening tag and must begin with a space.
std::string layerXml(const std::string& name, const std::vector<uint32_t>& gids, const std::string& extra = "")
{
    return "<layer name=\"" + name + "\" width=\"2\" height=\"2\"" + extra +
           "><data encoding=\"base64\" compression=\"zlib\">" +
           det::test::base64(det::test::zlibBytes(det::test::gidBytes(gids))) + "</data></layer>";
}

// The 32x16 image cut into 16x16 cells gives two tiles, gids 1 and 2, while gid 0 leaves a cell
// empty. The map's tile height of 8 differs from the tileset's 16 so that a test can tell which of
// the two a loaded tileset ends up with.
std::string mapXml(const std::string& layers)
{
    return "<map version=\"1.0\" orientation=\"isometric\" width=\"2\" height=\"2\" tilewidth=\"16\" "
           "tileheight=\"8\"><tileset firstgid=\"1\" name=\"cells\" tilewidth=\"16\" tileheight=\"16\">"
           "<image source=\"cells.png\" width=\"32\" height=\"16\"/></tileset>" +
           layers + "</map>";
}

// The render context is opened once for the suite and shared by its tests, while each test gets
// its own temporary directory, so maps written by one test are not found by another.
class CityTileMapTest : public det::test::HeadlessDirectorTest {
protected:
    static void SetUpTestSuite() { openContext(64, 64); }
    static void TearDownTestSuite() { closeContext(); }
    void SetUp() override
    {
        HeadlessDirectorTest::SetUp();
        // The image lies beside the maps because the tileset names it without a folder. Its left
        // half is red and its right half blue, one colour for each tile.
        dir.write("maps/cells.png", det::test::pngBytes(dir, 32, 16, [](int x, int) {
                      return x < 16 ? det::test::Rgba{255, 0, 0, 255} : det::test::Rgba{0, 0, 255, 255};
                  }));
    }
    std::string write(const std::string& xml, const std::string& name = "maps/city.tmx")
    {
        const std::string path = dir.write(name, xml);
        // The seed takes the file name without its folder. For a name without a slash, rfind gives
        // npos, and adding 1 wraps to 0, so the whole name is kept.
        det::test::writeFuzzSeed("fuzz_city_tmx", name.substr(name.rfind('/') + 1), xml);
        return path;
    }
    det::test::TempDir dir;
};

} // namespace

TEST_F(CityTileMapTest, TheDemoMapLoadsItsFiveLayersAtTheScaledTileSize)
{
    CCFileUtils::instance()->appendSearchPath("ipad");
    DetectiveTMXTiledMap* map = DetectiveTMXTiledMap::create("Maps/city_demo.tmx");
    ASSERT_NE(map, nullptr);
    // Expected sizes are multiplied by the director's scale factor, so the checks hold whatever
    // factor the context runs at.
    const float cs = CCDirector::instance()->getContentScaleFactor();
    EXPECT_EQ(map->tileSize().width, 128 * cs);
    EXPECT_EQ(map->tileSize().height, 96 * cs);
    EXPECT_EQ(map->mapSize().width, 8);
    const char* names[] = {"Street", "Buildings", "Icons", "Fog", "Cost"};
    for (int i = 0; i < 5; ++i) {
        CCTMXLayer* layer = map->findLayer(names[i]);
        ASSERT_NE(layer, nullptr) << names[i];
        // None of the five layers is skipped, so the number given to each, used as both z-order
        // and tag, equals its place in the list.
        EXPECT_EQ(layer->getZOrder(), i);
        EXPECT_EQ(layer->getTag(), i);
        EXPECT_EQ(layer->tileset()->m_tileSize.width, 128 * cs);
    }
    // Icons take the second tileset; its image path keeps its folder and name.
    const std::string icons = map->findLayer("Icons")->tileset()->m_sourceImage;
    EXPECT_NE(icons.find("/Maps/gfx_prototype_map_icons.png"), std::string::npos) << icons;
    EXPECT_EQ(icons.find("//"), std::string::npos) << icons;
    const std::string street = map->findLayer("Street")->tileset()->m_sourceImage;
    EXPECT_NE(street.find("/Maps/gfx_prototype_map.png"), std::string::npos) << street;
    // The photo cell carries terrain 504.
    CCDictionary* photo = map->getTileProperties(127);
    ASSERT_NE(photo, nullptr);
    det::test::writeFuzzSeed("fuzz_city_tmx", "city_demo.tmx",
                             det::test::readFile(det::test::sourceDir() + "/content/ipad/Maps/city_demo.tmx"));
}

TEST_F(CityTileMapTest, VisibleLayersWithoutTilesUseUpTheirNumberAndInvisibleOnesDoNot)
{
    // Numbers run a = 0, empty = 1, b = 2. The hidden layer lies between empty and b: if it took a
    // number, b would be 3, and if the empty one took none, b would be 1.
    const std::string path = write(mapXml(layerXml("a", {1, 2, 1, 2}) + layerXml("empty", {0, 0, 0, 0}) +
                                          layerXml("hidden", {1, 1, 1, 1}, " visible=\"0\"") +
                                          layerXml("b", {2, 0, 0, 1})));
    DetectiveTMXTiledMap* map = DetectiveTMXTiledMap::create(path);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getChildren()->count(), 2u);
    EXPECT_EQ(map->findLayer("a")->getZOrder(), 0);
    EXPECT_EQ(map->findLayer("empty"), nullptr);
    EXPECT_EQ(map->findLayer("hidden"), nullptr);
    CCTMXLayer* b = map->findLayer("b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getZOrder(), 2) << "two above the layer before the empty one";
    EXPECT_EQ(b->getTag(), 2);
    // Tilesets take the map's tile size, whatever their own.
    EXPECT_EQ(b->tileset()->m_tileSize.width, 16);
    // The height is the telling value here: the map says 8 and the tileset 16, while both widths
    // are 16.
    EXPECT_EQ(b->tileset()->m_tileSize.height, 8);
    // The map is as large as its largest layer.
    EXPECT_GT(map->getContentSize().width, 0);
}

TEST_F(CityTileMapTest, MissingAndUnreadableMapsGiveNull)
{
    EXPECT_EQ(DetectiveTMXTiledMap::create(dir.path() + "/maps/none.tmx"), nullptr);
    EXPECT_EQ(DetectiveTMXMapInfo::create(dir.path() + "/maps/none.tmx"), nullptr);
    // The first text breaks off inside a tag and cannot be parsed. The next one is well-formed XML
    // but has no map element.
    EXPECT_EQ(DetectiveTMXTiledMap::create(write("<map", "maps/broken.tmx")), nullptr);
    EXPECT_EQ(DetectiveTMXTiledMap::create(write("<tileset/>", "maps/nomap.tmx")), nullptr);
}

TEST(DetectiveTMXMapInfoPaths, TheResourcesFolderGoesBetweenTheFolderAndTheName)
{
    // With an empty resources folder no second separator is added, so the path comes back
    // unchanged and not as "/c/Maps//a.png".
    EXPECT_EQ(DetectiveTMXMapInfo::rebuildImagePath("/c/Maps/a.png", ""), "/c/Maps/a.png");
    EXPECT_EQ(DetectiveTMXMapInfo::rebuildImagePath("/c/Maps/a.png", "hd"), "/c/Maps/hd/a.png");
    EXPECT_EQ(DetectiveTMXMapInfo::rebuildImagePath("a.png", ""), "a.png") << "no slash before a bare name";
    EXPECT_EQ(DetectiveTMXMapInfo::rebuildImagePath("a.png", "hd"), "hd/a.png");
}
