// PVR textures: version 2 and 3 headers, every uncompressed format, mipmap levels, gzip and CCZ
// containers, the PVRTC and BGRA paths this GL lacks (through the configuration record), and
// files whose headers lie.
#include "RenderTestSupport.h"

#include "Containers.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCTexturePVR.h"
#include "support/TestFiles.h"

using namespace engine;
using det::test::RenderTest;
using det::test::Rgba;

namespace {

// Builds PVR files in memory, writes them to a temporary bundle and loads them through the texture
// cache, or hands the bytes to CCTexturePVR to look at the level table itself. Pixel checks draw
// the texture and read one texel back. CCConfiguration decides which optional formats the parser
// accepts, so tests switch its flags by hand, and the base fixture purges them afterwards. Files
// that cannot be used must give null and leave nothing in the cache.
const std::string kRed = std::string("\xff\x00\x00\xff", 4);
const std::string kBlue = std::string("\x00\x00\xff\xff", 4);

// RGBA8888 levels of a w x h texture: level 0 red, then blue ones down to 1 x 1.
std::string rgbaChain(unsigned w, unsigned h) {
    // For 4 x 4 this gives 64 red bytes, then 16 and 4 blue ones, 84 in all. Each side stops at 1
    // by itself, so 4 x 1 goes on to 2 x 1 and 1 x 1. The different colours show which level was
    // sampled.
    std::string data = det::test::repeat(kRed, static_cast<size_t>(w) * h);
    while (w > 1 || h > 1) {
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
        data += det::test::repeat(kBlue, static_cast<size_t>(w) * h);
    }
    return data;
}

// The pointer looks into the string, so the string must be a named one that stays unchanged while
// the parser or its levels are in use.
const unsigned char* u(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

class PvrTest : public RenderTest {
protected:
    void SetUp() override {
        // The base goes first because it checks the GL context and resets the state; it leaves the
        // bundle root alone, so that is set here.
        RenderTest::SetUp();
        CCFileUtils::setBundleRoot(bundle.path());
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture and must go before log does. The root is put back after
        // the base has purged the caches.
        setLogSink(nullptr);
        RenderTest::TearDown();
        CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
    }
    // Returns what the cache returns, null for a file that cannot be used. Tests do not release
    // the result, since the base TearDown purges the cache, and each load uses a name of its own.
    CCTexture2D* load(const std::string& name, const std::string& bytes) {
        bundle.write(name, bytes);
        return CCTextureCache::instance()->loadTexture(name);
    }
    det::test::TempDir bundle;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PvrTest, Version2MipmapChainLoadsEveryLevel) {
    const std::string file = det::test::pvrV2(4, 4, 0x12, 0xff000000u, rgbaChain(4, 4));
    // The fuzzer reads a leading byte of GL support flags (1 PVRTC, 2 BGRA).
    det::test::writeFuzzSeed("fuzz_pvr", "v2_rgba_mips.pvr", "\x03" + file);
    // The zero flag byte is built with a count because a "\0" literal would be taken as an empty
    // string and add nothing.
    det::test::writeFuzzSeed("fuzz_pvr", "v2_rgba_mips.pvr.ccz", std::string(1, '\0') + det::test::ccz(file));
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->parseV2(u(file), file.size()));
    ASSERT_EQ(pvr->levelCount(), 3u);
    // Four bytes a pixel: 4 x 4 gives 64, 2 x 2 gives 16 and 1 x 1 gives 4.
    EXPECT_EQ(pvr->level(0).length, 64u);
    EXPECT_EQ(pvr->level(1).length, 16u);
    EXPECT_EQ(pvr->level(2).length, 4u) << "a 1 x 1 uncompressed level is one pixel";
    // Levels point into the caller's buffer, just behind the 52-byte header, and are not copies.
    // The file bytes must therefore outlive any use of level().
    EXPECT_EQ(pvr->level(0).data, u(file) + 52);
    EXPECT_TRUE(pvr->hasAlpha());
    pvr->release();

    CCTexture2D* t = load("chain.pvr", file);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->widthInPixels(), 4u);
    EXPECT_TRUE(t->hasMipmaps());
    EXPECT_FLOAT_EQ(t->coordRangeS(), 1.0f);
    EXPECT_FALSE(t->isPremultiplied());
    EXPECT_EQ(t->program(), nullptr);
    // Drawn at full size the top level shows; the chain is complete, so the texture samples.
    EXPECT_TRUE(det::test::near(texel(t, 1, 1), Rgba{255, 0, 0, 255}, 1)) << det::test::toString(texel(t, 1, 1));
}

TEST_F(PvrTest, UncompressedFormatsOfBothVersions) {
    struct Case {
        const char* name;
        uint32_t v2code;
        uint64_t v3format;
        // Bytes in file order, with 16-bit formats stored low byte first. "\x0f\x0f" is 0x0f0f, so
        // green and alpha are full; "\x3f\x00" is 0x003f, whose five blue bits and alpha bit are
        // set; "\x00\xf8" is 0xf800, full red. The explicit lengths keep the zero bytes.
        std::string pixel;  // one pixel
        CCPixelFormat format;
        // What sampling gives: a format without alpha reads as 255, I8 repeats its value in red,
        // green and blue, and A8 has black colour with only alpha set.
        Rgba expected;
    } cases[] = {
        {"RGBA8888", 0x12, det::test::pvrV3Format("rgba", 8, 8, 8, 8), kRed, kCCPixelFormatRGBA8888, {255, 0, 0, 255}},
        {"RGBA4444", 0x10, det::test::pvrV3Format("rgba", 4, 4, 4, 4), std::string("\x0f\x0f", 2), kCCPixelFormatRGBA4444, {0, 255, 0, 255}},
        {"RGBA5551", 0x11, det::test::pvrV3Format("rgba", 5, 5, 5, 1), std::string("\x3f\x00", 2), kCCPixelFormatRGB5A1, {0, 0, 255, 255}},
        {"RGB565", 0x13, det::test::pvrV3Format("rgb", 5, 6, 5, 0), std::string("\x00\xf8", 2), kCCPixelFormatRGB565, {255, 0, 0, 255}},
        {"RGB888", 0x15, det::test::pvrV3Format("rgb", 8, 8, 8, 0), std::string("\x00\xff\x00", 3), kCCPixelFormatRGB888, {0, 255, 0, 255}},
        {"I8", 0x16, det::test::pvrV3Format("l", 8, 0, 0, 0), std::string("\x80", 1), kCCPixelFormatI8, {128, 128, 128, 255}},
        {"AI88", 0x17, det::test::pvrV3Format("la", 8, 8, 0, 0), std::string("\xff\x80", 2), kCCPixelFormatAI88, {255, 255, 255, 128}},
        {"A8", 0x1B, det::test::pvrV3Format("a", 8, 0, 0, 0), std::string("\x40", 1), kCCPixelFormatA8, {0, 0, 0, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An RGB888 row is 9 bytes here. GL's default row alignment of 4 would step 12 bytes and
        // look for the last pixel beyond the 18 bytes supplied.
        const std::string pixels = det::test::repeat(c.pixel, 3 * 2);  // 3 x 2: odd rows
        CCTexture2D* v2 = load(std::string(c.name) + ".pvr", det::test::pvrV2(3, 2, c.v2code, 0, pixels));
        ASSERT_NE(v2, nullptr);
        EXPECT_EQ(v2->format(), c.format);
        EXPECT_FALSE(v2->hasMipmaps());
        // Texel (2, 1) is the last one in the data, so it is the first to go wrong when the row
        // step is too long.
        EXPECT_TRUE(det::test::near(texel(v2, 2, 1), c.expected, 2)) << det::test::toString(texel(v2, 2, 1));
        // Eight bytes of metadata move the pixels to offset 60, so a loader that ignored its
        // length would start in the wrong place.
        const std::string v3file = det::test::pvrV3(3, 2, c.v3format, 1, pixels, 0, std::string(8, 'm'));
        CCTexture2D* v3 = load(std::string(c.name) + ".v3.pvr", v3file);
        ASSERT_NE(v3, nullptr);
        EXPECT_EQ(v3->format(), c.format);
        EXPECT_TRUE(det::test::near(texel(v3, 0, 0), c.expected, 2)) << det::test::toString(texel(v3, 0, 0));
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PvrTest, Version3FlagsAndMetadata) {
    const std::string file = det::test::pvrV3(2, 2, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 2,
                                              det::test::repeat(kRed, 4) + kBlue, 0x02, std::string(16, 'x'));
    det::test::writeFuzzSeed("fuzz_pvr", "v3_rgba_mips.pvr", "\x03" + file);
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->parseV3(u(file), file.size()));
    // Flag 0x02 sets both answers: the pixels are premultiplied, and the file has the say about
    // it.
    EXPECT_TRUE(pvr->isPremultiplied());
    EXPECT_TRUE(pvr->forcePremultiplied());
    EXPECT_EQ(pvr->levelCount(), 2u);
    // Version 3 pixels start behind the header and the metadata, here 52 + 16 = 68 bytes in.
    EXPECT_EQ(pvr->level(0).data, u(file) + 52 + 16);
    EXPECT_EQ(pvr->level(1).length, 4u);
    EXPECT_FALSE(pvr->parseV2(u(file), file.size())) << "a version 3 file is not a version 2 one";
    pvr->release();

    // The texture follows the file's premultiplied flag.
    CCTexture2D* flagged = load("flagged.pvr", file);
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(flagged->isPremultiplied());
    CCTexture2D* straight = load("straight.pvr", det::test::pvrV3(1, 1, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 1, kRed));
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(straight->isPremultiplied());
}

TEST_F(PvrTest, GzipAndCczContainers) {
    const std::string file = det::test::pvrV2(4, 4, 0x12, 0xff, rgbaChain(4, 4));
    CCTexture2D* gz = load("packed.pvr.gz", det::test::deflateBytes(file, true));
    ASSERT_NE(gz, nullptr);
    EXPECT_TRUE(det::test::near(texel(gz, 0, 0), Rgba{255, 0, 0, 255}, 1));
    CCTexture2D* ccz = load("packed.pvr.ccz", det::test::ccz(file));
    ASSERT_NE(ccz, nullptr);
    EXPECT_EQ(ccz->widthInPixels(), 4u);
    EXPECT_EQ(load("upper.PVR.CCZ", det::test::ccz(file))->heightInPixels(), 4u) << "tests ignore case";
    // A stream cut after 30 bytes must give null and not a texture made from the part that did
    // unpack.
    EXPECT_EQ(load("cut.pvr.gz", det::test::deflateBytes(file, true).substr(0, 30)), nullptr);
    EXPECT_EQ(load("v3.pvr.ccz", det::test::ccz(file, 0, 3)), nullptr);
    // The container announces 272 bytes while the file inside has 136, and the mismatch alone
    // makes the load fail.
    EXPECT_EQ(load("lying.pvr.ccz", det::test::ccz(file, 0, 2, file.size() * 2)), nullptr);
}

TEST_F(PvrTest, EmptyDataLoadsWithoutAGLTexture) {
    // The header asks for 8 x 8 but carries no pixels. The load still succeeds: size comes from
    // the header and the GL name stays 0, so a non-null texture does not prove that there is
    // something to bind.
    CCTexture2D* t = load("empty.pvr", det::test::pvrV2(8, 8, 0x12, 0, std::string()));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->glName(), 0u);
    EXPECT_EQ(t->widthInPixels(), 8u);
    EXPECT_FALSE(t->hasMipmaps());
}

TEST_F(PvrTest, PvrtcNeedsSupportAndUsesTwoByTwoBlocksAtLeast) {
    // 32 bytes is the least a PVRTC4 level can take, even at 1 x 1, because it is stored as at
    // least 2 x 2 blocks of 8 bytes.
    const std::string v2 = det::test::pvrV2(1, 1, 0x19, 0xff, std::string(32, '\x55'));
    const std::string v3 = det::test::pvrV3(16, 8, 1, 1, std::string(16 * 8 * 2 / 8, '\x55'));
    det::test::writeFuzzSeed("fuzz_pvr", "v2_pvrtc4.pvr", "\x01" + v2);
    det::test::writeFuzzSeed("fuzz_pvr", "v3_pvrtc2.pvr", "\x01" + v3);
    CCTexturePVR* pvr = new CCTexturePVR();
    // The refusal comes from the configuration record, not from a GL call: the same bytes parse
    // once the flag is set below.
    EXPECT_FALSE(pvr->parseV2(u(v2), v2.size())) << "this GL reports no PVRTC";
    EXPECT_FALSE(pvr->parseV3(u(v3), v3.size()));

    CCConfiguration::instance()->setSupportsPVRTC(true);
    ASSERT_TRUE(pvr->parseV2(u(v2), v2.size()));
    ASSERT_EQ(pvr->levelCount(), 1u);
    EXPECT_EQ(pvr->level(0).length, 32u) << "1 x 1 PVRTC4: 2 x 2 blocks of 16 pixels at 4 bits";
    EXPECT_EQ(pvr->pixelFormat(), kCCPixelFormatPVRTC4);
    // The same object parses a second file, and its format and levels then describe the new one.
    ASSERT_TRUE(pvr->parseV3(u(v3), v3.size()));
    EXPECT_EQ(pvr->level(0).length, 32u) << "16 x 8 PVRTC2: 2 x 2 blocks of 32 pixels at 2 bits";
    EXPECT_EQ(pvr->pixelFormat(), kCCPixelFormatPVRTC2);
    EXPECT_TRUE(pvr->hasAlpha());
    pvr->release();

    // The driver itself has no PVRTC: the upload fails cleanly.
    EXPECT_EQ(load("compressed.pvr", v2), nullptr);
    // The failed upload must also consume its GL error. One left pending would be blamed on the
    // next caller that asks.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(PvrTest, BgraNeedsSupport) {
    // The same bytes read as RGBA would be red, so swapped channels cannot pass the colour check.
    const std::string bgra = det::test::repeat(std::string("\xff\x00\x00\xff", 4), 4);  // blue in BGRA
    const std::string v2 = det::test::pvrV2(2, 2, 0x1A, 0xff, bgra);
    EXPECT_EQ(load("bgra.pvr", v2), nullptr);
    CCConfiguration::instance()->setSupportsBGRA8888(true);
    CCTexture2D* t = load("bgra2.pvr", v2);
    // The flag only gets the file past the parser. Whether the upload works depends on the driver,
    // so the expected result follows the real extension.
    if (CCConfiguration::instance()->checkForGLExtension("GL_EXT_texture_format_BGRA8888")) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(det::test::near(texel(t, 0, 0), Rgba{0, 0, 255, 255}, 1)) << det::test::toString(texel(t, 0, 0));
    } else {
        EXPECT_EQ(t, nullptr);
    }
}

TEST_F(PvrTest, LyingAndBrokenHeadersFailQuietly) {
    const std::string pixels = det::test::repeat(kRed, 16);
    std::string badTag = det::test::pvrV2(4, 4, 0x12, 0, pixels);
    // Byte 45 is the second of the four tag bytes at 44 to 47; the rest of the header stays valid.
    badTag[45] = 'X';
    // Most rows pair a header with the same 64 pixel bytes, enough for 4 x 4 RGBA8888. "huge
    // sides" aims at overflow: 0x7fffffff squared times 4 wraps to 4 in 32 bits, which the 64
    // bytes would seem to cover, so sizes have to be worked out in a wider type or checked first.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shorter than a header", det::test::pvrV2(4, 4, 0x12, 0, pixels).substr(0, 51)},
        {"wrong tag", badTag},
        {"unknown v2 format", det::test::pvrV2(4, 4, 0x14, 0, pixels)},
        {"unknown v3 format", det::test::pvrV3(4, 4, det::test::pvrV3Format("rgba", 16, 16, 16, 16), 1, pixels)},
        {"v2 claims more data than the file holds", det::test::pvrV2(8, 8, 0x12, 0, pixels, 8 * 8 * 4)},
        {"v2 size larger than its data", det::test::pvrV2(64, 64, 0x12, 0, pixels)},
        {"v3 metadata past the end", det::test::pvrV3(4, 4, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 1, pixels, 0, "", 1u << 30)},
        {"v3 with 1000 levels", det::test::pvrV3(4, 4, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 1000, pixels)},
        {"v3 pixels missing", det::test::pvrV3(4, 4, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 1, pixels.substr(0, 20))},
        {"zero width", det::test::pvrV2(0, 4, 0x12, 0, pixels)},
        {"huge sides", det::test::pvrV3(0x7fffffff, 0x7fffffff, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 1, pixels)},
        {"not a pvr at all", std::string(100, 'z')},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load("bad" + std::to_string(i++) + ".pvr", c.bytes), nullptr);
    }
    // A failed load must not leave an entry behind, or a later load of that name could find it.
    EXPECT_EQ(CCTextureCache::instance()->count(), 0u);
}

TEST_F(PvrTest, LevelTableStopsAtSixteenEntries) {
    // 1 x 1 RGBA8888 with 100 bytes of data would be 25 one-pixel levels.
    const std::string file = det::test::pvrV2(1, 1, 0x12, 0, det::test::repeat(kRed, 25));
    CCTexturePVR* pvr = new CCTexturePVR();
    ASSERT_TRUE(pvr->parseV2(u(file), file.size()));
    EXPECT_EQ(pvr->levelCount(), CCTexturePVR::kMaxLevels);
    // The header asks for 40 levels and the data would cover them: 16 bytes, then 39 times 4, is
    // 172 of the 240 present. The limit is thus what stops it, not a lack of bytes.
    const std::string v3 = det::test::pvrV3(2, 2, det::test::pvrV3Format("rgba", 8, 8, 8, 8), 40, det::test::repeat(kRed, 60));
    ASSERT_TRUE(pvr->parseV3(u(v3), v3.size()));
    EXPECT_EQ(pvr->levelCount(), CCTexturePVR::kMaxLevels);
    pvr->release();
}
