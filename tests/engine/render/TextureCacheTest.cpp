// The shared texture cache: one texture per full path, what each kind of file becomes, and which
// textures dropUnusedTextures frees.
#include "RenderTestSupport.h"

#include "../../host/image/ImageFixtures.h"
#include "Containers.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCImage.h"
#include "support/TestFiles.h"

using namespace engine;
using det::test::RenderTest;
using det::test::Rgba;

namespace {

// Drives the shared texture cache with small image files written into a temporary bundle, then
// judges it by pointer identity, entry count, retain counts and whether GL still knows the texture
// name. The fixture points the static bundle root at its own directory before a test loads
// anything, and points it back afterwards. Textures returned by a load are borrowed: the cache
// owns the reference, so a test that wants one to outlive a drop or removal must retain it first.
class TextureCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        CCFileUtils::setBundleRoot(bundle.path());
        cache = CCTextureCache::instance();
    }
    void TearDown() override {
        RenderTest::TearDown();
        // The bundle root is static, so without this later tests would still look for their files
        // in this test's directory.
        CCFileUtils::setBundleRoot(det::test::sourceDir() + "/content");
    }
    // Green and blue are fixed at 20 and 30, so callers vary only size, red and alpha.
    std::string png(int w, int h, uint8_t r = 10, uint8_t a = 255) {
        return det::test::encodePngRgba(w, h, det::test::solidRgba(w, h, r, 20, 30, a));
    }
    det::test::TempDir bundle;
    CCTextureCache* cache = nullptr;
};

} // namespace

TEST_F(TextureCacheTest, OneTexturePerPathUntilDropped) {
    std::vector<uint8_t> rgb(8 * 8 * 3, 200);
    bundle.write("rate_our_game.jpg", det::test::encodeJpeg(8, 8, rgb));
    CCTexture2D* first = cache->loadTexture("rate_our_game.jpg");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->loadTexture("rate_our_game.jpg"), first);
    EXPECT_EQ(cache->findTexture("rate_our_game.jpg"), first);
    EXPECT_EQ(first->retainCount(), 1u) << "the cache holds the only reference";

    // Once dropped, the next load decodes the file again (here: a changed file).
    bundle.write("rate_our_game.jpg", det::test::encodeJpeg(16, 4, std::vector<uint8_t>(16 * 4 * 3, 50)));
    // The count is 1 here, so this frees the texture and first dangles from now on. The check
    // below compares widths, 16 against the old 8, because a new object could get the same
    // address.
    cache->dropUnusedTextures();
    EXPECT_EQ(cache->count(), 0u);
    CCTexture2D* second = cache->loadTexture("rate_our_game.jpg");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->widthInPixels(), 16u);
}

TEST_F(TextureCacheTest, TexturesHeldElsewhereSurviveDropAndRemove) {
    bundle.write("held.png", png(2, 2));
    bundle.write("loose.png", png(2, 2));
    CCTexture2D* held = cache->loadTexture("held.png");
    ASSERT_NE(held, nullptr);
    // Brings the count to 2, the cache's and this one. loose.png stays at 1, which is what makes
    // it droppable.
    held->retain();  // as a sprite would
    ASSERT_NE(cache->loadTexture("loose.png"), nullptr);
    cache->dropUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_EQ(cache->findTexture("held.png"), held);
    EXPECT_EQ(cache->findTexture("loose.png"), nullptr);
    // Unlike dropUnusedTextures, this takes the entry out even while others hold the texture; only
    // the cache's reference goes, 2 to 1.
    cache->removeTexture("held.png");
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_EQ(held->retainCount(), 1u);
    EXPECT_NE(held->glName(), 0u);
    EXPECT_TRUE(glIsTexture(held->glName()));
    cache->removeTexture(nullptr);
    // Copied first, because held may not be read after its last release.
    const GLuint name = held->glName();
    held->release();
    EXPECT_FALSE(glIsTexture(name)) << "the GL texture goes with the last holder";
}

TEST_F(TextureCacheTest, FormatsAreChosenFromTheNameAndDecodedFromTheBytes) {
    bundle.write("photo.tiff", det::test::encodeTiff(3, 2, std::vector<uint8_t>(3 * 2 * 3, 90), det::test::TiffAlpha::None));
    // PNG bytes under a .jpg name. The half-transparent alpha of 128 is there so that
    // premultiplication can show which decoder ran.
    bundle.write("mislabelled.jpg", png(4, 4, 250, 128));
    // The bytes are a valid PNG, so a null result can only come from the choice made on the name.
    bundle.write("icon.pvr.png", png(4, 4));
    // The length 16 is given explicitly because the string holds zero bytes, at which a plain
    // literal would end.
    bundle.write("picture.webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16));
    // 60 bytes still cover the 8-byte signature and the 25-byte IHDR chunk, so the file starts
    // like a real PNG and then breaks off.
    bundle.write("broken.png", png(16, 16).substr(0, 60));

    CCTexture2D* tiff = cache->loadTexture("photo.tiff");
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(tiff->widthInPixels(), 3u);
    CCTexture2D* mislabelled = cache->loadTexture("mislabelled.jpg");
    ASSERT_NE(mislabelled, nullptr) << "the decoder trusts the bytes";
    EXPECT_TRUE(mislabelled->isPremultiplied());
    EXPECT_EQ(cache->loadTexture("icon.pvr.png"), nullptr) << "a path holding .pvr goes to the PVR loader";
    EXPECT_EQ(cache->loadTexture("picture.webp"), nullptr);
    EXPECT_EQ(cache->loadTexture("broken.png"), nullptr);
    std::vector<std::string> log;
    // Installed after the unreadable files above, so whatever they log is not counted. The sink
    // captures log by reference and must be reset before log goes out of scope.
    setLogSink([&](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(cache->loadTexture("missing.png"), nullptr);
    EXPECT_EQ(cache->loadTexture("missing.pvr.ccz"), nullptr);
    EXPECT_EQ(cache->loadTexture(""), nullptr);
    setLogSink(nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.empty()) << "missing files are quiet: " << log.front();
    // Only photo.tiff and mislabelled.jpg have entries; the failed loads left none.
    EXPECT_EQ(cache->count(), 2u);
}

TEST_F(TextureCacheTest, NamesResolveThroughSearchPaths) {
    CCFileUtils::instance()->appendSearchPath("ipad");
    bundle.write("ipad/office_bg.png", png(5, 3));
    CCTexture2D* t = cache->loadTexture("office_bg.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->loadTexture(bundle.path() + "/ipad/office_bg.png"), t) << "keyed by full path";
    EXPECT_EQ(t->widthInPixels(), 5u);
}

TEST_F(TextureCacheTest, AnImageTooLargeForGLGivesNoTextureAndNoEntry) {
    bundle.write("huge.png", png(40, 8));
    CCConfiguration::instance()->setMaxTextureSize(32);
    EXPECT_EQ(cache->loadTexture("huge.png"), nullptr);
    EXPECT_EQ(cache->count(), 0u);
    // The same file now loads, 40 being within 64, which shows that the earlier refusal was not
    // remembered.
    CCConfiguration::instance()->setMaxTextureSize(64);
    EXPECT_NE(cache->loadTexture("huge.png"), nullptr);
}

TEST_F(TextureCacheTest, ImageTexturesWithAndWithoutKeys) {
    const unsigned char pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    CCImage* image = new CCImage();
    ASSERT_TRUE(image->initFromRawData(pixels, 2, 2, 8));
    CCTexture2D* keyed = cache->addImageTexture(image, "Particles/embedded.plist");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(cache->addImageTexture(image, "Particles/embedded.plist"), keyed);
    EXPECT_EQ(cache->findTexture("Particles/embedded.plist"), keyed);
    // With no key the cache stores nothing: its count stays 1 and the caller owns the sole
    // reference, hence the release at the end.
    CCTexture2D* own = cache->addImageTexture(image, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, keyed);
    EXPECT_EQ(own->retainCount(), 1u);
    EXPECT_EQ(cache->count(), 1u);
    EXPECT_TRUE(det::test::near(texel(own, 1, 1), Rgba{255, 255, 255, 255}, 1));
    own->release();
    image->release();
}

TEST_F(TextureCacheTest, PvrTexturesLoadOnceAndLeaveWithTheFrame) {
    const std::string red = det::test::repeat(std::string("\xff\x00\x00\xff", 4), 4);
    bundle.write("tiles.pvr", det::test::pvrV2(2, 2, 0x12, 0xff000000u, red));
    CCTexture2D* t = cache->loadTexture("tiles.pvr");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache->loadTexture("tiles.pvr"), t);
    EXPECT_EQ(t->retainCount(), 2u) << "cache plus the frame's autorelease";
    // Nothing is dropped yet: the pending autorelease keeps the count at 2, and only a count of 1
    // marks a texture as unused. Popping the pool takes it to 1, and the second drop frees it.
    cache->dropUnusedTextures();
    EXPECT_EQ(cache->count(), 1u);
    CCAutoreleasePoolStack::instance()->pop();
    EXPECT_EQ(t->retainCount(), 1u);
    cache->dropUnusedTextures();
    EXPECT_EQ(cache->count(), 0u);
}

TEST_F(TextureCacheTest, PurgeReleasesEverything) {
    bundle.write("a.png", png(2, 2));
    CCTexture2D* a = cache->loadTexture("a.png");
    ASSERT_NE(a, nullptr);
    const GLuint name = a->glName();
    CCTextureCache::purge();
    EXPECT_FALSE(glIsTexture(name));
    // Asks for the instance again instead of using the fixture's pointer, so the check does not
    // rely on that pointer outliving the purge.
    EXPECT_EQ(CCTextureCache::instance()->count(), 0u);
}
