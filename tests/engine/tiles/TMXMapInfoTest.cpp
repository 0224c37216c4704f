// Reading TMX maps into map infos: tile data encodings, tilesets (inline and external), flip
// bits, object groups, properties at every level, orientations, and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CCArray.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCString.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCTMXMapInfo.h"
#include "engine/render/CCTMXObjectGroup.h"
#include "support/TestFiles.h"
#include "TilesFixtures.h"

using namespace engine;
using det::test::TempDir;

namespace {

// Parsing needs no drawing context, so this builds on the plain test class. Log lines are
// collected because several tests check how many lines a bad input causes and what they say.
class TMXMapInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    // The sink captures this fixture and must go before the fixture does. Popping the pool then
    // frees the map infos, which the tests take from create() and never release, and the purge
    // keeps file lookup state from reaching the next test.
    void TearDown() override {
        setLogSink({});
        CCAutoreleasePoolStack::instance()->pop();
        CCFileUtils::purge();
    }
    // Looks for a part of any line collected since the log was last cleared, so a test need not
    // repeat whole messages.
    bool logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log;
    TempDir dir;
};

// dataAttrs and extra are pasted straight behind the text before them, so each must start with a
// blank or be empty. Because extra sits inside the layer's opening tag, it can also close that tag
// and add child elements.
std::string layerXml(const std::string& name, int w, int h, const std::string& dataAttrs, const std::string& text,
                     const std::string& extra = "") {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"" +
           extra + "><data" + dataAttrs + ">" + text + "</data></layer>";
}

// Wraps the body in a 4 x 2 map of 8 x 8 tiles that already has one tileset, with first GID 1. A
// layer of the map's size therefore needs 8 tile ids, and tilesets in the body come second.
std::string mapXml(const std::string& body, const std::string& orientation = "orthogonal") {
    return "<?xml version=\"1.0\"?>\n<map version=\"1.0\" orientation=\"" + orientation +
           "\" width=\"4\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">\n"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" spacing=\"1\" margin=\"2\">"
           "<image source=\"tiles.png\" width=\"32\" height=\"32\"/></tileset>\n" +
           body + "</map>\n";
}

// Copies the cells so they can be compared as a whole. A layer without tiles gives an empty list;
// tests about refused data look at m_tiles itself.
std::vector<uint32_t> tilesOf(CCTMXLayerInfo* layer) {
    size_t n = layer->cellCount();
    return layer->m_tiles ? std::vector<uint32_t>(layer->m_tiles, layer->m_tiles + n) : std::vector<uint32_t>();
}

// The array holds untyped objects, so the cast gives null if the entry is something other than a
// layer info.
CCTMXLayerInfo* layerAt(CCTMXMapInfo* info, unsigned i) {
    return dynamic_cast<CCTMXLayerInfo*>(info->layers()->objectAtIndex(i));
}

// Fills the 4 x 2 layer row by row. It holds empty cells, one of them at the very end, and one id
// for each of the three top bits, so lost flags or a dropped last cell show up.
const std::vector<uint32_t> kGids = {1, 2, 0, 0x80000003u, 0x40000001u, 0x20000002u, 4, 0};

} // namespace

TEST_F(TMXMapInfoTest, TileDataDecodesPlainZlibAndGzip) {
    // 8 ids of 4 bytes each make 32 bytes; every case below packs these same bytes differently.
    const std::string raw = det::test::gidBytes(kGids);
    struct Case { const char* name; std::string attrs; std::string text; };
    const Case cases[] = {
        {"plain", " encoding=\"base64\"", det::test::base64(raw)},
        // line breaks and indentation between base64 characters are skipped
        {"plain-wrapped", " encoding=\"base64\"", "\n   " + det::test::base64(raw).insert(8, "\n   ") + "\n  "},
        {"zlib", " encoding=\"base64\" compression=\"zlib\"", det::test::base64(det::test::zlibBytes(raw))},
        {"gzip", " encoding=\"base64\" compression=\"gzip\"", det::test::base64(det::test::gzipBytes(raw))},
    };
    // All encodings must lead to the same ids, so one set of checks serves every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(std::string(c.name) + ".tmx", mapXml(layerXml("ground", 4, 2, c.attrs, c.text)));
        CCTMXMapInfo* info = CCTMXMapInfo::create(path);
        ASSERT_NE(info, nullptr);
        ASSERT_EQ(info->layers()->count(), 1u);
        CCTMXLayerInfo* layer = layerAt(info, 0);
        EXPECT_EQ(layer->m_name, "ground");
        // The stored ids keep their flip bits. Whoever wants the plain tile number has to mask
        // them off, as the next check does.
        EXPECT_EQ(tilesOf(layer), kGids);
        // bit 31 with low bits 3: tile 3, flipped horizontally
        EXPECT_EQ(layer->m_tiles[3] & kTMXFlippedMask, 3u);
        EXPECT_TRUE(layer->m_tiles[3] & kTMXTileHorizontalFlag);
        // 0x20000002 has bit 29 set, the diagonal flag, over tile 2.
        EXPECT_TRUE(layer->m_tiles[5] & kTMXTileDiagonalFlag);
    }
}

TEST_F(TMXMapInfoTest, MapTilesetAndLayerAttributes) {
    // The second tileset leaves out spacing, margin and image size, and its tile 3 carries a
    // property. The two layers differ in how they write "visible".
    const std::string body =
        "<properties><property name=\"mood\" value=\"rain\"/></properties>"
        "<tileset firstgid=\"20\" name=\"second\" tilewidth=\"16\" tileheight=\"12\">"
        "<image source=\"more.png\"/>"
        "<tile id=\"3\"><properties><property name=\"kind\" value=\"wall\"/></properties></tile></tileset>" +
        layerXml("hidden", 4, 2, " encoding=\"base64\"", det::test::base64(det::test::gidBytes(kGids)),
                 " visible=\"0\" opacity=\"0.5\" x=\"1\" y=\"2\"") +
        layerXml("shown", 4, 2, " encoding=\"base64\"", det::test::base64(det::test::gidBytes(kGids)),
                 " visible=\"false\"><properties><property name=\"cc_vertexz\" value=\"-3\"/></properties") ;
    // The second layer's extra text ends in "</properties" without its bracket, because layerXml
    // adds the ">" that closes it. This puts the properties inside the layer, before its data.
    CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write("maps/m.tmx", mapXml(body)));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->orientation(), kTMXOrientationOrtho);
    EXPECT_TRUE(info->mapSize().equals(CCSize2D(4, 2)));
    EXPECT_TRUE(info->tileSize().equals(CCSize2D(8, 8)));
    EXPECT_EQ(info->properties()->stringForKey("mood")->getString(), "rain");

    ASSERT_EQ(info->tilesets()->count(), 2u);
    auto* first = dynamic_cast<CCTMXTilesetInfo*>(info->tilesets()->objectAtIndex(0));
    auto* second = dynamic_cast<CCTMXTilesetInfo*>(info->tilesets()->objectAtIndex(1));
    EXPECT_EQ(first->m_firstGid, 1u);
    EXPECT_EQ(first->m_spacing, 1u);
    EXPECT_EQ(first->m_margin, 2u);
    // Image names are resolved against the folder of the map file, here "maps", not against the
    // working folder.
    EXPECT_EQ(first->m_sourceImage, dir.path() + "/maps/tiles.png");
    EXPECT_EQ(second->m_name, "second");
    EXPECT_EQ(second->m_firstGid, 20u);
    EXPECT_TRUE(second->m_tileSize.equals(CCSize2D(16, 12)));
    EXPECT_EQ(second->m_sourceImage, dir.path() + "/maps/more.png");

    // properties inside a tile element land under first GID + id
    auto* tileProps = dynamic_cast<CCDictionary*>(info->tilePropertiesByGid()->objectForKey(int64_t(23)));
    // 20 + 3 = 23. Using the tile's own id of 3 as the key would clash with tile 3 of the first
    // tileset.
    ASSERT_NE(tileProps, nullptr);
    EXPECT_EQ(tileProps->stringForKey("kind")->getString(), "wall");

    ASSERT_EQ(info->layers()->count(), 2u);
    CCTMXLayerInfo* hidden = layerAt(info, 0);
    EXPECT_FALSE(hidden->m_visible);  // kept in the info; the map does not build it
    // 0.5 * 255 = 127.5, cut to 127.
    EXPECT_EQ(hidden->m_opacity, 127);
    // Kept as written, in cells: nothing is multiplied by the 8-point tile size at this stage.
    EXPECT_TRUE(hidden->m_offset.equals(CCPoint2D(1, 2)));
    CCTMXLayerInfo* shown = layerAt(info, 1);
    EXPECT_TRUE(shown->m_visible);  // only "0" hides a layer
    // A layer that gives no opacity is fully opaque.
    EXPECT_EQ(shown->m_opacity, 255);
    EXPECT_EQ(shown->properties()->stringForKey("cc_vertexz")->getString(), "-3");
}

TEST_F(TMXMapInfoTest, Orientations) {
    // Staggered maps are not refused; they are read as orthogonal ones.
    const std::pair<const char*, int> cases[] = {
        {"orthogonal", kTMXOrientationOrtho}, {"isometric", kTMXOrientationIso}, {"hexagonal", kTMXOrientationHex},
        {"staggered", kTMXOrientationOrtho}};
    for (const auto& c : cases) {
        // The body is empty, which also shows that a map without layers is accepted.
        CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write(std::string(c.first) + ".tmx", mapXml("", c.first)));
        ASSERT_NE(info, nullptr) << c.first;
        EXPECT_EQ(info->orientation(), c.second) << c.first;
    }
}

TEST_F(TMXMapInfoTest, ExternalTilesetTakesTheReferencesFirstGid) {
    // The external file has a first GID of its own, 1, which must lose against the 5 in the map's
    // reference; otherwise two maps could not place the same tileset at different ids.
    dir.write("maps/sets/ext.tsx",
              "<?xml version=\"1.0\"?><tileset name=\"ext\" firstgid=\"1\" tilewidth=\"8\" tileheight=\"8\">"
              "<image source=\"sets/ext.png\"/><tile id=\"2\"><properties><property name=\"p\" value=\"v\"/>"
              "</properties></tile></tileset>");
    const std::string xml = "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                            "<tileset firstgid=\"5\" source=\"sets/ext.tsx\"/></map>";
    CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write("maps/ext.tmx", xml));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->tilesets()->count(), 1u);
    auto* ts = dynamic_cast<CCTMXTilesetInfo*>(info->tilesets()->objectAtIndex(0));
    EXPECT_EQ(ts->m_name, "ext");
    EXPECT_EQ(ts->m_firstGid, 5u);
    // images of external tilesets are named relative to the map
    EXPECT_EQ(ts->m_sourceImage, dir.path() + "/maps/sets/ext.png");
    // Tile 2 of the external file is filed under 5 + 2 = 7, so the reference's first GID must be
    // known before the file's tiles are read. With the file's own value it would be 3.
    EXPECT_NE(info->tilePropertiesByGid()->objectForKey(int64_t(7)), nullptr);
}

TEST_F(TMXMapInfoTest, ObjectGroupsObjectsPropertiesAndPolygons) {
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"10\" height=\"10\" tilewidth=\"32\" tileheight=\"32\">"
        "<objectgroup name=\"LogicalRooms\">"
        "<properties><property name=\"floor\" value=\"2\"/></properties>"
        "<object name=\"hall\" type=\"room\" x=\"64\" y=\"32\" width=\"48\" height=\"16\">"
        "<properties><property name=\"locked\" value=\"1\"/></properties></object>"
        "<object name=\"shape\" x=\"10\" y=\"20\"><polygon points=\"0,0 5,-3 7,9\"/></object>"
        "</objectgroup>"
        "<objectgroup name=\"moved\" x=\"1\" y=\"2\"><object name=\"o\" x=\"3\" y=\"4\" height=\"6\" gid=\"9\"/>"
        "</objectgroup></map>";
    CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write("objects.tmx", xml));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->objectGroups()->count(), 2u);
    auto* rooms = dynamic_cast<CCTMXObjectGroup*>(info->objectGroups()->objectAtIndex(0));
    EXPECT_EQ(rooms->groupName(), "LogicalRooms");
    // Properties met before the first object belong to the group.
    EXPECT_EQ(rooms->propertyNamed("floor")->getString(), "2");
    ASSERT_EQ(rooms->objects()->count(), 2u);

    CCDictionary* hall = rooms->objectNamed("hall");
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->stringForKey("type")->getString(), "room");
    EXPECT_EQ(hall->stringForKey("x")->getString(), "64");
    // measured upwards from the map's bottom to the object's bottom edge: 320 - 32 - 16
    EXPECT_EQ(hall->stringForKey("y")->getString(), "272");
    EXPECT_EQ(hall->stringForKey("height")->getString(), "16");
    // An object's own properties go into the same dictionary as its attributes, so a lookup does
    // not tell the two apart.
    EXPECT_EQ(hall->stringForKey("locked")->getString(), "1");
    ASSERT_NE(hall->objectForKey("gid"), nullptr);  // present even without the attribute
    // Without the attribute the entry is an empty string, so code that reads it must handle text
    // that is not a number.
    EXPECT_EQ(hall->stringForKey("gid")->getString(), "");

    auto* points = dynamic_cast<CCArray*>(rooms->objectNamed("shape")->objectForKey("points"));
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->count(), 3u);
    auto* p1 = dynamic_cast<CCDictionary*>(points->objectAtIndex(1));
    EXPECT_EQ(p1->stringForKey("x")->getString(), "5");
    EXPECT_EQ(p1->stringForKey("y")->getString(), "-3");  // points are not flipped

    auto* moved = dynamic_cast<CCTMXObjectGroup*>(info->objectGroups()->objectAtIndex(1));
    // The group's x and y count tiles: 1 * 32 and 2 * 32 give an offset in points.
    EXPECT_TRUE(moved->positionOffset().equals(CCPoint2D(32, 64)));
    CCDictionary* o = moved->objectNamed("o");
    // The group's offset is already part of the object's position: 32 + 3 = 35. Adding
    // positionOffset() again would count it twice.
    EXPECT_EQ(o->stringForKey("x")->getString(), "35");
    // The offset is applied before y is turned over: 64 + 4 = 68 from the top, so 320 - 68 - 6 =
    // 246 from the bottom.
    EXPECT_EQ(o->stringForKey("y")->getString(), std::to_string(320 - (64 + 4) - 6));
    EXPECT_EQ(o->stringForKey("gid")->getString(), "9");
}

TEST_F(TMXMapInfoTest, RectForGidCountsColumnsWithMarginAndSpacing) {
    CCTMXTilesetInfo ts;
    ts.m_firstGid = 1;
    ts.m_tileSize = CCSize2D(8, 8);
    ts.m_spacing = 1;
    ts.m_margin = 2;
    ts.m_imageSize = CCSize2D(32, 32);  // (32 - 4 + 1) / 9 = 3 columns
    struct Case { uint32_t gid; float x, y; };
    // One tile and its gap take 9 px. GID 3 is the last of the first row, x = 2 + 2 * 9 = 20; GID
    // 4 starts the next row, y = 2 + 9 = 11. 0x80000005 must lose its flip bit first and then is
    // GID 5, column 1 of row 1.
    for (const Case& c : {Case{1, 2, 2}, Case{3, 20, 2}, Case{4, 2, 11}, Case{0x80000005u, 11, 11}}) {
        CCRect2D r = ts.rectForGid(c.gid);
        EXPECT_TRUE(r.equals(CCRect2D(c.x, c.y, 8, 8))) << c.gid << ": " << r.origin.x << "," << r.origin.y;
    }
    // a tileset with no tile width, or an image narrower than a tile, has one column, not a
    // division by zero
    ts.m_tileSize = CCSize2D(0, 8);
    ts.m_spacing = 0;
    // With one column each tile has a row of its own: GID 3 is row 2, y = 2 + 2 * 8 = 18.
    EXPECT_TRUE(ts.rectForGid(3).equals(CCRect2D(2, 18, 0, 8)));
    ts.m_tileSize = CCSize2D(64, 8);
    // The tile is 64 wide in an image of 32, so no column fits and one is assumed: GID 2 is row 1,
    // y = 2 + 8 = 10.
    EXPECT_TRUE(ts.rectForGid(2).equals(CCRect2D(2, 10, 64, 8)));
}

TEST_F(TMXMapInfoTest, MissingOrBrokenFilesAnswerNull) {
    EXPECT_EQ(CCTMXMapInfo::create(dir.path() + "/none.tmx"), nullptr);
    // An empty file is treated like one that is not there: null, and nothing logged.
    EXPECT_EQ(CCTMXMapInfo::create(dir.write("empty.tmx", "")), nullptr);
    EXPECT_TRUE(log.empty());  // missing files are quiet
    // Broken XML, and XML that is no map: null with one line naming the file.
    for (const char* bad : {"<map", "<<<>>>", "<map width=\"3\"><layer></map>", "\xff\xfe\x00", "<tileset name=\"t\"/>"}) {
        SCOPED_TRACE(bad);
        // Cleared for each input, so that the count below covers this one alone.
        log.clear();
        // The input arrives as a C string, so the one that ends in \x00 is written without that
        // last byte.
        const std::string path = dir.write("bad.tmx", bad);
        EXPECT_EQ(CCTMXMapInfo::create(path), nullptr);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
    }
    // Text passed in directly follows the same rule: a root element other than a map gives null.
    EXPECT_EQ(CCTMXMapInfo::createWithXml("<notamap/>", dir.path()), nullptr);
}

// Forms of the map editor this reader does not read: the map, or just the layer holding them, is
// refused with one line naming the file, the layer and what is not read; no tile id is made up.
TEST_F(TMXMapInfoTest, UnsupportedFormsAreRefusedWithOneLine) {
    const std::string raw = det::test::gidBytes(kGids);
    const std::string chunk = "<chunk x=\"0\" y=\"0\" width=\"4\" height=\"2\">" +
                              det::test::base64(det::test::zlibBytes(raw)) + "</chunk>";
    const std::string validMap = mapXml(layerXml("ground", 4, 2, " encoding=\"base64\"", det::test::base64(raw)));
    // The same ids as child elements of the data, the form the editor writes when no encoding is
    // set.
    std::string xmlTiles;
    for (uint32_t gid : kGids) xmlTiles += "<tile gid=\"" + std::to_string(gid) + "\"/>";
    std::string infinite = mapXml(layerXml("ground", 4, 2, " encoding=\"base64\" compression=\"zlib\"", chunk));
    // Five characters is the length of "<map ", so the attribute lands first in the opening tag.
    // The bytes otherwise equal those of the "chunks" case, which shows that this attribute alone
    // decides between losing the map and losing one layer.
    infinite.insert(infinite.find("<map ") + 5, "infinite=\"1\" ");

    struct Case {
        const char* name;
        std::string bytes;
        bool mapRefused;        // else only the layer "ground" is left without tiles
        const char* lineNames;  // what the line says is not read
    };
    // The zstd entry holds plain ids, not a real zstd stream; it is expected to be refused by the
    // name of its compression. The last entry is a good map that has been compressed as a whole
    // file, so it is no XML at all.
    const Case cases[] = {
        {"infinite", infinite, true, "infinite map"},
        {"chunks", mapXml(layerXml("ground", 4, 2, " encoding=\"base64\" compression=\"zlib\"", chunk)), false,
         "tile data in chunks"},
        {"zstd", mapXml(layerXml("ground", 4, 2, " encoding=\"base64\" compression=\"zstd\"", det::test::base64(raw))),
         false, "compression \"zstd\""},
        {"csv", mapXml(layerXml("ground", 4, 2, " encoding=\"csv\"", "1,2,0,3,1,2,4,0")), false, "encoding \"csv\""},
        {"xml", mapXml(layerXml("ground", 4, 2, "", xmlTiles)), false, "XML tile elements"},
        {"gzipped-file", det::test::gzipBytes(validMap), true, "does not parse as XML"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused inputs are useful starting points for the fuzzer too, so each is also saved as a
        // seed.
        det::test::writeFuzzSeed("fuzz_tmx", std::string("refused-") + c.name, c.bytes);
        log.clear();
        const std::string path = dir.write(std::string(c.name) + ".tmx", c.bytes);
        CCTMXMapInfo* info = CCTMXMapInfo::create(path);
        // One line per refusal: a reader that went on to try the data after reporting it would log
        // more.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
        EXPECT_NE(log[0].find(c.lineNames), std::string::npos) << log[0];
        if (c.mapRefused) {
            EXPECT_EQ(info, nullptr);
            // There is no info to look into once the map itself is refused.
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_NE(log[0].find("'ground'"), std::string::npos) << log[0];
        ASSERT_EQ(info->layers()->count(), 1u);
        // The layer stays in the list with its name and size, but its tile pointer is null, which
        // code that walks the layers has to check.
        EXPECT_EQ(layerAt(info, 0)->m_tiles, nullptr);
        // the tile elements of XML data are not taken for tiles of the tileset
        EXPECT_EQ(info->tilePropertiesByGid()->count(), 0u);
    }

    // A refused layer does not stop the layers after it, and leaves no encoding behind for them.
    log.clear();
    // The refused layer comes first on purpose: anything the reader remembered of its encoding
    // would spoil the good layer behind it.
    CCTMXMapInfo* mixed = CCTMXMapInfo::create(
        dir.write("mixed.tmx", mapXml(layerXml("csv", 4, 2, " encoding=\"csv\"", "1,2,0,3,1,2,4,0") +
                                      layerXml("ground", 4, 2, " encoding=\"base64\"", det::test::base64(raw)))));
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(layerAt(mixed, 0)->m_tiles, nullptr);
    EXPECT_EQ(tilesOf(layerAt(mixed, 1)), kGids);
    // The single line belongs to the CSV layer; the good one logs nothing.
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TMXMapInfoTest, ShortTileDataIsPaddedWithEmptyCells) {
    // 3 ids are 12 bytes, where a 4 x 2 layer needs 32.
    const std::string raw = det::test::gidBytes({7, 8, 9});
    // Both ways of storing the data are run, since plain and compressed bytes must be measured and
    // padded alike.
    for (const char* compression : {"", " compression=\"zlib\""}) {
        log.clear();
        // The bytes are packed only when the attribute says so, which keeps data and attribute in
        // agreement.
        std::string text = *compression ? det::test::base64(det::test::zlibBytes(raw)) : det::test::base64(raw);
        CCTMXMapInfo* info = CCTMXMapInfo::create(
            dir.write("short.tmx", mapXml(layerXml("ground", 4, 2, std::string(" encoding=\"base64\"") + compression, text))));
        ASSERT_NE(info, nullptr);
        // The ids that were read keep their places at the front, and the 5 missing cells become 0,
        // the id for no tile. Nothing past the data is read.
        EXPECT_EQ(tilesOf(layerAt(info, 0)), (std::vector<uint32_t>{7, 8, 9, 0, 0, 0, 0, 0}));
        EXPECT_TRUE(logged("has 3 tiles, expected 8"));
    }
}

TEST_F(TMXMapInfoTest, DataThatCannotBeReadLeavesTheLayerWithoutTiles) {
    struct Case { const char* name; std::string attrs; std::string text; };
    // The three fail at different points: the encoding's name, unpacking after good base64, and
    // the base64 itself, as "@" is not in its alphabet.
    const Case cases[] = {
        {"csv", " encoding=\"csv\"", "1,2,3,4,5,6,7,8"},
        {"bad zlib", " encoding=\"base64\" compression=\"zlib\"", det::test::base64("not a zlib stream")},
        {"bad base64", " encoding=\"base64\"", "@@@@"},
    };
    for (const Case& c : cases) {
        CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write("d.tmx", mapXml(layerXml("l", 4, 2, c.attrs, c.text))));
        // Unreadable data costs the layer its tiles but not the map its info, so the other parts
        // of the map stay usable.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(layerAt(info, 0)->m_tiles, nullptr) << c.name;
    }
    // a layer too large to hold is kept without tiles instead of allocating gigabytes
    CCTMXMapInfo* huge = CCTMXMapInfo::create(
        dir.write("huge.tmx", mapXml(layerXml("l", 100000, 100000, " encoding=\"base64\"", det::test::base64("AAAA")))));
    // 100000 * 100000 cells of 4 bytes would be 40 GB, and the cell count no longer fits in 32
    // bits. The file itself holds just a few bytes of data.
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(layerAt(huge, 0)->m_tiles, nullptr);
}

TEST_F(TMXMapInfoTest, ElementsOutOfOrderAreSkipped) {
    // Each element stands where its parent is missing: a tile and an image before any tileset,
    // data outside a layer, an object outside a group. The reader has to skip them without using a
    // parent that does not exist.
    const std::string xml =
        "<map orientation=\"orthogonal\" width=\"2\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
        "<tile id=\"1\"><property name=\"a\" value=\"b\"/></tile>"
        "<image source=\"x.png\"/>"
        "<data encoding=\"base64\">AQAAAAIAAAA=</data>"
        "<object name=\"stray\" x=\"1\" y=\"1\"/><polygon points=\"1,1\"/>"
        "<property name=\"orphan\" value=\"1\"/>"
        "<objectgroup name=\"g\"><property name=\"before-object\" value=\"1\"/></objectgroup>"
        "<layer name=\"late\" width=\"2\" height=\"1\"/>"
        "</map>";
    CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write("order.tmx", xml));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->tilesets()->count(), 0u);
    EXPECT_EQ(info->tilePropertiesByGid()->count(), 0u);
    // The stray object must not bring a group into being; the one group is the one written in the
    // map.
    EXPECT_EQ(info->objectGroups()->count(), 1u);
    EXPECT_EQ(info->properties()->objectForKey("orphan"), nullptr);  // the closed stray object left no parent
    // The stray data came before this layer and must not be kept for it.
    EXPECT_EQ(layerAt(info, 0)->m_tiles, nullptr);
    EXPECT_TRUE(logged("tile element before any tileset"));
    EXPECT_TRUE(logged("tile data outside a layer"));
}

TEST_F(TMXMapInfoTest, TilesetThatNamesItselfIsReadOnce) {
    // Three ways to go round: a file that refers to itself here, and below two files that refer to
    // each other. Following such references without remembering the files already open would never
    // end.
    dir.write("loop.tsx", "<tileset name=\"loop\" tilewidth=\"8\" tileheight=\"8\"><tileset source=\"loop.tsx\" firstgid=\"3\"/>"
                          "</tileset>");
    dir.write("a.tsx", "<tileset source=\"b.tsx\" firstgid=\"1\"/>");
    dir.write("b.tsx", "<tileset source=\"a.tsx\" firstgid=\"1\"/>");
    const std::string xml = "<map width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                            "<tileset firstgid=\"1\" source=\"loop.tsx\"/><tileset firstgid=\"9\" source=\"a.tsx\"/></map>";
    CCTMXMapInfo* info = CCTMXMapInfo::create(dir.write("loop.tmx", xml));
    ASSERT_NE(info, nullptr);
    // "loop" counts once despite its inner reference. The pair a.tsx and b.tsx hold only
    // references, so they add no tileset.
    ASSERT_EQ(info->tilesets()->count(), 1u);
    EXPECT_TRUE(logged("refers to itself"));
    // a map that names itself as a tileset file does not recurse either
    CCTMXMapInfo* self = CCTMXMapInfo::create(
        dir.write("self.tmx", "<map width=\"1\" height=\"1\"><tileset firstgid=\"1\" source=\"self.tmx\"/></map>"));
    // The reference that cannot be followed is dropped, while the map around it is still returned.
    ASSERT_NE(self, nullptr);
}

TEST_F(TMXMapInfoTest, ValidMapsSeedTheFuzzer) {
    const std::string raw = det::test::gidBytes(kGids);
    // The seeds cover the two compressed forms, with flip bits and empty cells in the ids, and the
    // second also takes the isometric path.
    det::test::writeFuzzSeed("fuzz_tmx", "zlib",
                             mapXml(layerXml("g", 4, 2, " encoding=\"base64\" compression=\"zlib\"",
                                             det::test::base64(det::test::zlibBytes(raw)))));
    det::test::writeFuzzSeed("fuzz_tmx", "gzip-iso",
                             mapXml(layerXml("g", 4, 2, " encoding=\"base64\" compression=\"gzip\"",
                                             det::test::base64(det::test::gzipBytes(raw))), "isometric"));
    // This seed has no layer. It leads the fuzzer to properties of a map and of an object, a group
    // offset and polygon points, which the two seeds above do not reach.
    det::test::writeFuzzSeed(
        "fuzz_tmx", "objects",
        "<map width=\"10\" height=\"10\" tilewidth=\"32\" tileheight=\"32\"><properties><property name=\"a\" value=\"b\"/>"
        "</properties><objectgroup name=\"g\" x=\"1\"><object name=\"o\" x=\"1\" y=\"2\" width=\"3\" height=\"4\">"
        "<polygon points=\"0,0 1,2\"/><properties><property name=\"k\" value=\"v\"/></properties></object>"
        "</objectgroup></map>");
    // The test is run for the files it writes, so there is no result to compare.
    SUCCEED();
}
