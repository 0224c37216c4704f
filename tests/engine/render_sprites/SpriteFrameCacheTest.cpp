// Sprite sheets into the frame cache: the four property-list layouts, aliases, the first sheet
// winning, loading once per name, texture lookup, and broken sheets that add nothing or what they can.
#include "SpriteTestSupport.h"

#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCPlist.h"
#include "engine/render/CCSpriteFrame.h"

using namespace engine;
using namespace det::test;

namespace {

// Gives each test the shared frame cache and a red 32x32 "sheet.png", so that a sheet naming it
// needs no texture of its own. A test writes property lists as text, adds them by file name and
// then asks the cache for frames by frame name. Frames and the loaded mark of a sheet are separate
// state in the cache: a removal clears both, and several tests depend on that to load the same
// name twice.
class SpriteFrameCacheTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        cache = CCSpriteFrameCache::instance();
        // The image has to be on disk before a sheet that names it is added, because a sheet whose
        // texture does not load adds no frames.
        Picture image(32, 32);
        image.fill(0, 0, 32, 32, kRed);
        write("sheet.png", image.png());
    }
    // Seeds the sheet fuzzer with every valid sheet a test writes.
    std::string writeSheet(const std::string& name, const std::string& text) {
        // The seed's name is the test's name plus a counter that starts at 1, as in
        // "AliasesFindTheirFrameUntilTheSheetIsRemoved_1". The fixture is built anew for each
        // test, so the counter alone would repeat between tests.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        writeFuzzSeed("fuzz_sprite_sheet", test + "_" + std::to_string(++seeds), text);
        return write(name, text);
    }
    // Borrowed, not released here. The purge test asks instance() again after the director has
    // ended instead of using this pointer.
    CCSpriteFrameCache* cache = nullptr;
    int seeds = 0;
};

// One layout of the frame dictionary with the two results that differ between layouts. The results
// that must be equal in all of them are constants in the test itself.
struct FormatCase {
    int format;
    std::string frame;  // the frame dictionary's body
    bool rotated;
    // Expected trim rectangle with y counted from the bottom, or the zero rectangle for the
    // layouts whose entry has no "sourceColorRect".
    CCRect2D colorRect;
};

// One frame in every layout: rectangle (4, 8, 10, 20) in the texture, offset (3, -2), untrimmed 40x40.
const FormatCase kFormats[] = {
    {0,
     entry("x", real(4)) + entry("y", real(8)) + entry("width", real(10)) + entry("height", real(20)) +
         entry("offsetX", real(3)) + entry("offsetY", real(-2)) + entry("originalWidth", integer(-40)) +
         entry("originalHeight", integer(40)),
     false, kRectZero},
    // Format 1 does not read "rotated".
    {1,
     entry("frame", str("{{4,8},{10,20}}")) + entry("rotated", boolean(true)) + entry("offset", str("{3,-2}")) +
         entry("sourceSize", str("{40,40}")) + entry("sourceColorRect", str("{{2,3},{10,20}}")),
     false, CCRect2D(2, 17, 10, 20)},
    {2,
     entry("frame", str("{{4,8},{10,20}}")) + entry("rotated", boolean(true)) + entry("offset", str("{3,-2}")) +
         entry("sourceSize", str("{40,40}")) + entry("sourceColorRect", str("{{2,3},{10,20}}")),
     true, CCRect2D(2, 17, 10, 20)},
    // Only the origin of "textureRect" counts; the size is "spriteSize".
    {3,
     entry("spriteSize", str("{10,20}")) + entry("spriteOffset", str("{3,-2}")) +
         entry("spriteSourceSize", str("{40,40}")) + entry("textureRect", str("{{4,8},{99,99}}")) +
         entry("textureRotated", boolean(true)),
     true, kRectZero},
};

// Each pass stores its frame under the same name, "f.png", so the removal at the end of the pass
// is part of the check. Without it the frame of format 0 would win and the later layouts would
// never be looked at.
TEST_F(SpriteFrameCacheTest, EveryFormatGivesTheSameFrame) {
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE("format " + std::to_string(c.format));
        const std::string name = "format" + std::to_string(c.format) + ".plist";
        writeSheet(name, sheet(entry("f.png", dict(c.frame)), c.format, "sheet.png"));
        cache->addFramesFromFile(name);
        EXPECT_TRUE(cache->isSheetLoaded(name));
        CCSpriteFrame* frame = cache->getFrame("f.png");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->getPixelRect().equals(CCRect2D(4, 8, 10, 20)));
        EXPECT_TRUE(frame->getRect().equals(CCRect2D(4, 8, 10, 20)));
        EXPECT_TRUE(frame->getOffset().equals(CCPoint2D(3, -2)));
        // Format 0 gives its original width as -40, so 40 here also shows that the sign is
        // dropped.
        EXPECT_TRUE(frame->getUntrimmedSize().equals(CCSize2D(40, 40)));
        EXPECT_EQ(frame->isRotated(), c.rotated);
        // The list counts y from the top and the frame from the bottom: top 3 and height 20 in a
        // 40 high picture give 40 - 3 - 20 = 17.
        EXPECT_TRUE(frame->getColorRect().equals(c.colorRect))
            << frame->getColorRect().origin.x << "," << frame->getColorRect().origin.y;
        // Compares pointers: loading a name again must return the texture the frame already uses,
        // not a second copy.
        EXPECT_EQ(frame->getTexture(), CCTextureCache::instance()->loadTexture("sheet.png"));
        cache->removeFramesFromFile(name);
        EXPECT_EQ(cache->getFrame("f.png"), nullptr);
        EXPECT_FALSE(cache->isSheetLoaded(name));
    }
}

TEST_F(SpriteFrameCacheTest, AliasesFindTheirFrameUntilTheSheetIsRemoved) {
    const std::string frame = entry("spriteSize", str("{8,8}")) + entry("spriteSourceSize", str("{8,8}")) +
                              entry("textureRect", str("{{0,0},{8,8}}")) + entry("aliases", array({"b.png", "c.png"}));
    writeSheet("aliases.plist", sheet(entry("a.png", dict(frame)), 3, "sheet.png"));
    cache->addFramesFromFile("aliases.plist");
    // Must stop the test on null, since the two comparisons below would also pass if both sides
    // were null.
    ASSERT_NE(cache->getFrame("a.png"), nullptr);
    EXPECT_EQ(cache->getFrame("b.png"), cache->getFrame("a.png"));
    EXPECT_EQ(cache->getFrame("c.png"), cache->getFrame("a.png"));
    EXPECT_EQ(cache->getFrame("d.png"), nullptr);

    cache->removeFramesFromFile("aliases.plist");
    // The alias stays but finds nothing.
    EXPECT_EQ(cache->getFrame("b.png"), nullptr);
    // The alias table therefore does not tell whether a frame exists; only a lookup through
    // getFrame does.
    EXPECT_NE(cache->aliases()->objectForKey("b.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TheSheetLoadedFirstWinsADuplicateName) {
    // The x origin marks which sheet a frame came from: 1 for the first, 2 for the second.
    auto frameAt = [](int x) { return entry("x.png", dict(entry("frame", str("{{" + std::to_string(x) + ",0},{4,4}}")))); };
    // An empty dictionary is still a valid frame; its missing numbers read as zero.
    writeSheet("first.plist", sheet(frameAt(1) + entry("only_first.png", dict("")), 2, "sheet.png"));
    writeSheet("second.plist", sheet(frameAt(2) + entry("only_second.png", dict("")), 2, "sheet.png"));
    cache->addFramesFromFile("first.plist");
    cache->addFramesFromFile("second.plist");
    ASSERT_NE(cache->getFrame("x.png"), nullptr);
    EXPECT_EQ(cache->getFrame("x.png")->getPixelRect().origin.x, 1.0f);
    EXPECT_NE(cache->getFrame("only_first.png"), nullptr);
    // A name that is already taken skips only that entry, and the rest of the second sheet is
    // still added.
    EXPECT_NE(cache->getFrame("only_second.png"), nullptr);

    // Removing the second sheet takes the shared name with it; the next load of the second gives its own.
    cache->removeFramesFromFile("second.plist");
    // Removal goes by the frame names in the list, not by which sheet supplied the frame, so the
    // first sheet's "x.png" disappears here.
    EXPECT_EQ(cache->getFrame("x.png"), nullptr);
    EXPECT_NE(cache->getFrame("only_first.png"), nullptr);
    cache->addFramesFromFile("second.plist");
    EXPECT_EQ(cache->getFrame("x.png")->getPixelRect().origin.x, 2.0f);
}

TEST_F(SpriteFrameCacheTest, ASheetLoadsOncePerNameUntilRemoved) {
    writeSheet("ui.plist", sheet(entry("one.png", dict("")), 2, "sheet.png"));
    cache->addFramesFromFile("ui.plist");
    // The list changes on disk: a second add does not read it again.
    writeSheet("ui.plist", sheet(entry("one.png", dict("")) + entry("two.png", dict("")), 2, "sheet.png"));
    cache->addFramesFromFile("ui.plist");
    EXPECT_EQ(cache->getFrame("two.png"), nullptr);
    // Removing forgets that the name was loaded, so the next add reads the list now on disk, with
    // both frames.
    cache->removeFramesFromFile("ui.plist");
    cache->addFramesFromFile("ui.plist");
    EXPECT_NE(cache->getFrame("one.png"), nullptr);
    EXPECT_NE(cache->getFrame("two.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, TheTextureIsNamedBesideTheListOrAfterIt) {
    Picture blue(8, 8);
    blue.fill(0, 0, 8, 8, kBlue);
    write("sheets/art/pic.png", blue.png());
    write("sheets/gui.png", blue.png());
    // "textureFileName" is relative to the list's own name.
    writeSheet("sheets/named.plist", sheet(entry("named.png", dict("")), 2, "art/pic.png"));
    // Without it, the list's name with ".png".
    writeSheet("sheets/gui.plist", sheet(entry("gui_frame.png", dict("")), 2));
    cache->addFramesFromFile("sheets/named.plist");
    cache->addFramesFromFile("sheets/gui.plist");
    ASSERT_NE(cache->getFrame("named.png"), nullptr);
    ASSERT_NE(cache->getFrame("gui_frame.png"), nullptr);
    // "art/pic.png" is resolved against the folder of "sheets/named.plist", which gives
    // "sheets/art/pic.png".
    EXPECT_EQ(cache->getFrame("named.png")->getTexture(), CCTextureCache::instance()->loadTexture("sheets/art/pic.png"));
    EXPECT_EQ(cache->getFrame("gui_frame.png")->getTexture(), CCTextureCache::instance()->loadTexture("sheets/gui.png"));
}

TEST_F(SpriteFrameCacheTest, ASheetWhoseTextureDoesNotLoadIsTriedAgainLater) {
    writeSheet("late.plist", sheet(entry("late_frame.png", dict("")), 2));
    cache->addFramesFromFile("late.plist");
    EXPECT_EQ(cache->getFrame("late_frame.png"), nullptr);
    // A failed texture must leave the sheet unmarked, or the second add below would return without
    // trying.
    EXPECT_FALSE(cache->isSheetLoaded("late.plist"));
    Picture image(4, 4);
    write("late.png", image.png());
    // The search for "late.png" has already failed once; dropping the remembered paths lets the
    // file written since then be found.
    CCFileUtils::instance()->clearPathCache();
    cache->addFramesFromFile("late.plist");
    EXPECT_NE(cache->getFrame("late_frame.png"), nullptr);
}

// Broken sheets: nothing loads, or what can be read does; nothing crashes.
TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothingOrWhatTheyCan) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it has to be reset before this test
    // returns.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    write("missing_frames.plist", plistDocument(entry("metadata", dict(entry("format", integer(2))))));
    write("frames_array.plist", plistDocument(entry("frames", array({"a.png"}))));
    write("not_a_plist.plist", "this is not XML at all");
    // The texture named here exists, so the format number is the only reason for this sheet to be
    // refused.
    write("unknown_format.plist", sheet(entry("unknown.png", dict("")), 7, "sheet.png"));
    write("metadata_string.plist", plistDocument(entry("frames", dict(entry("meta_str.png", dict("")))) +
                                                 entry("metadata", str("format 2"))));
    // With its metadata ignored, the sheet takes its texture from its own name, so this file must
    // exist for the frame to load.
    write("metadata_string.png", Picture(4, 4).png());
    // One good frame among bad ones: a frame that is not a dictionary, garbage numbers, an
    // integer that overflows when its sign is dropped.
    writeSheet("mixed.plist",
          sheet(entry("text_frame.png", str("{{0,0},{4,4}}")) +
                    entry("garbage.png", dict(entry("x", str("abc")) + entry("width", str("{1,2}")) +
                                              entry("originalWidth", str("-2147483648")))) +
                    entry("good.png", dict(entry("x", real(1)) + entry("width", real(2)))),
                0, "sheet.png"));
    for (const char* name : {"missing_frames.plist", "frames_array.plist", "not_a_plist.plist", "unknown_format.plist",
                             "nowhere.plist", "metadata_string.plist", "mixed.plist", "", "."}) {
        cache->addFramesFromFile(name);
        // Removing a sheet that was never added must leave the others alone; the frames checked
        // below have been through further rounds of it.
        cache->removeFramesFromFile("nowhere_either.plist");
    }
    setLogSink(nullptr);
    EXPECT_FALSE(cache->isSheetLoaded("missing_frames.plist"));
    EXPECT_FALSE(cache->isSheetLoaded("unknown_format.plist"));
    EXPECT_EQ(cache->getFrame("unknown.png"), nullptr);
    // A "metadata" that is not a dictionary counts as missing: format 0, texture after the list.
    EXPECT_NE(cache->getFrame("meta_str.png"), nullptr);
    // An entry that is not a dictionary is skipped without ending the sheet, as the frames found
    // below show.
    EXPECT_EQ(cache->getFrame("text_frame.png"), nullptr);
    ASSERT_NE(cache->getFrame("garbage.png"), nullptr);
    // Text that does not start with a number reads as zero, both "abc" and "{1,2}".
    EXPECT_TRUE(cache->getFrame("garbage.png")->getPixelRect().equals(kRectZero));
    // Dropping the sign of -2147483648 gives 2147483648, one more than a 32-bit int can hold, yet
    // exact as a float.
    EXPECT_EQ(cache->getFrame("garbage.png")->getUntrimmedSize().width, 2147483648.0f);
    ASSERT_NE(cache->getFrame("good.png"), nullptr);
    // Only x and width are given, so y and height stay zero.
    EXPECT_TRUE(cache->getFrame("good.png")->getPixelRect().equals(CCRect2D(1, 0, 2, 0)));
    EXPECT_FALSE(lines.empty());

    // A null sheet or texture adds nothing.
    cache->addFramesFromDictionary(nullptr, CCTextureCache::instance()->loadTexture("sheet.png"));
    cache->removeFramesFromDictionary(nullptr);
    CCDictionary* parsed = static_cast<CCDictionary*>(
        plistParse(sheet(entry("no_texture.png", dict("")), 2).c_str(), sheet(entry("no_texture.png", dict("")), 2).size()));
    // The list itself must parse, so that the null texture is the only reason no frame is added.
    ASSERT_NE(parsed, nullptr);
    cache->addFramesFromDictionary(parsed, nullptr);
    EXPECT_EQ(cache->getFrame("no_texture.png"), nullptr);
    // The parser's result belongs to the caller, so the test releases it.
    parsed->release();
}

TEST_F(SpriteFrameCacheTest, FramesCopyAndFindTheirTextureByName) {
    Picture image(8, 8);
    write("by_name.png", image.png());
    CCSpriteFrame* byName = new CCSpriteFrame();
    // The numbers differ from each other so that a field swapped or lost in the copy shows up.
    byName->initWithFileName("by_name.png", CCRect2D(1, 2, 3, 4), true, CCPoint2D(5, 6), CCSize2D(7, 8));
    byName->setColorRect(CCRect2D(1, 1, 2, 2));
    EXPECT_EQ(byName->getTexture(), CCTextureCache::instance()->loadTexture("by_name.png"));

    // The copy is a separate object with its own reference, released apart from the original.
    CCSpriteFrame* copy = static_cast<CCSpriteFrame*>(byName->copy());
    EXPECT_EQ(copy->getTextureFileName(), "by_name.png");
    EXPECT_TRUE(copy->getPixelRect().equals(CCRect2D(1, 2, 3, 4)));
    EXPECT_TRUE(copy->isRotated());
    EXPECT_TRUE(copy->getPixelOffset().equals(CCPoint2D(5, 6)));
    EXPECT_TRUE(copy->getPixelUntrimmedSize().equals(CCSize2D(7, 8)));
    EXPECT_TRUE(copy->getColorRect().equals(CCRect2D(1, 1, 2, 2)));
    copy->release();
    byName->release();

    // A frame with neither a texture nor a file name has nothing to look up and gives null.
    CCSpriteFrame* none = new CCSpriteFrame();
    EXPECT_EQ(none->getTexture(), nullptr);
    none->release();
}

TEST_F(SpriteFrameCacheTest, TheDirectorsPurgeEmptiesTheCache) {
    writeSheet("p.plist", sheet(entry("p.png", dict("")), 2, "sheet.png"));
    cache->addFramesFromFile("p.plist");
    // Proves the frame was there, so that its absence below comes from the purge.
    ASSERT_NE(CCSpriteFrameCache::instance()->getFrame("p.png"), nullptr);
    // The director's purge (its end) empties the frame and animation caches.
    CCDirector* director = CCDirector::instance();
    director->end();
    // The purge is carried out by the main loop after end() has asked for it, so both calls are
    // needed before the checks.
    director->mainLoop();
    EXPECT_FALSE(CCDirector::hasInstance());
    EXPECT_EQ(CCSpriteFrameCache::instance()->getFrame("p.png"), nullptr);
    EXPECT_FALSE(CCSpriteFrameCache::instance()->isSheetLoaded("p.plist"));
    EXPECT_EQ(CCAnimationCache::instance()->findAnimation("walk"), nullptr);
}

} // namespace
