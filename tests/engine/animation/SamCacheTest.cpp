// Loading .sam files into the cached definitions and their images into the image cache: folders,
// ".png" for names without an extension, sheet frames before files, the missing-image alert once
// per path, purges, and files that cannot be loaded.
#include "SamFixture.h"

#include "engine/animation/AnimationHandler.h"
#include "engine/render/CCTexture2D.h"

using namespace SamAnim;
using namespace det::test;

namespace {

// Writes small .sam files and images into the temporary bundle, loads them by name and compares
// the cached objects, counts and alerts. findDefinition() reads a file on first use and then
// returns the same definition, whose image entries point to sprites in a second cache, shared
// between definitions by path. A missing image leaves a null sprite in a usable definition, while
// a bad file gives no definition. Files have to be written before the first lookup, because loaded
// files and missing images are remembered until a purge.
sam::File twoImages()
{
    sam::File f;
    f.frameRate = 15;
    f.sizePixels(64, 32).image("hero_1.png", 16, 8).image("hero_2", 4, 4);
    f.frame().add(1, 0).add(2, 1).labelled("idle");
    f.padFrames(3);
    return f;
}

// Counts exact matches in the record of shown boxes, which the fixture clears for each test, so 1
// means one alert in the test so far.
size_t boxesSaying(const std::string& message)
{
    size_t n = 0;
    for (const engine::CCMessageBoxRecord& box : engine::shownMessageBoxes())
        if (box.message == message && box.title == "Error") ++n;
    return n;
}

} // namespace

using SamCacheTest = SamTest;

TEST_F(SamCacheTest, LoadsOnceIntoTheCacheWithImagesBesideTheFile)
{
    writeSam("Anims/hero.sam", twoImages());
    writeImage("Anims/hero_1.png", 16, 8, Rgba{255, 0, 0, 255});
    writeImage("Anims/hero_2.png", 4, 4, Rgba{0, 255, 0, 255});

    AnimationDefinition* d = findDefinition("Anims/hero.sam");
    ASSERT_NE(d, nullptr);
    // The same pointer and a count of 1 show that neither a second lookup nor an explicit load
    // replaces the cached definition.
    EXPECT_EQ(findDefinition("Anims/hero.sam"), d);
    EXPECT_TRUE(loadAnimationFile("Anims/hero.sam"));
    EXPECT_EQ(findDefinition("Anims/hero.sam"), d);
    EXPECT_EQ(definitionCacheCount(), 1u);
    EXPECT_EQ(d->frameRate, 15);
    ASSERT_EQ(d->images.size(), 2u);
    ASSERT_NE(d->images[0].sprite, nullptr);
    ASSERT_NE(d->images[1].sprite, nullptr);  // "hero_2" found as "hero_2.png"
    EXPECT_EQ(d->images[0].sprite->path(), "Anims/hero_1.png");
    // The path is the .sam file's folder plus the name as stored in that file; the ".png" used to
    // find the image is not added to it.
    EXPECT_EQ(d->images[1].sprite->path(), "Anims/hero_2");
    EXPECT_TRUE(engine::shownMessageBoxes().empty());

    // The quad: pixels around the origin, white, the whole texture.
    const engine::CCQuad& q = d->images[0].sprite->quad();
    EXPECT_FLOAT_EQ(q.tl.position.x, -8);
    EXPECT_FLOAT_EQ(q.tl.position.y, 4);
    EXPECT_FLOAT_EQ(q.bl.position.y, -4);
    EXPECT_FLOAT_EQ(q.br.position.x, 8);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 0);
    // v is 0 where y is greatest: v grows downwards while y grows upwards. The 16x8 image has its
    // corners at 8 and 4 from the origin.
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 0);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 1);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 1);
    EXPECT_EQ(q.tr.color, (engine::CCColorRGBA8{255, 255, 255, 255}));

    // Another animation naming the same image shares the sprite.
    writeSam("Anims/other.sam", twoImages());
    AnimationDefinition* other = findDefinition("Anims/other.sam");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->images[0].sprite, d->images[0].sprite);
    EXPECT_EQ(imageCacheCount(), 2u);

    const AnimationInfo info = getAnimationInfo("Anims/hero.sam");
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.key, "Anims/hero.sam");
    EXPECT_FLOAT_EQ(info.frameRate, 15);
    EXPECT_FLOAT_EQ(info.width, 64);
    EXPECT_FLOAT_EQ(info.height, 32);
}

TEST_F(SamCacheTest, ExtensionDecidesTheLookedUpName)
{
    // A name with a "." is looked up as it stands, even when name + ".png" exists.
    sam::File f;
    f.image("plain", 4, 4).image("dotted.v2", 4, 4).image("file.png", 4, 4);
    f.frame().add(1, 0);
    // With no folder in this name, the images are looked up in the bundle root.
    writeSam("root.sam", f);
    writeImage("plain.png", 4, 4, Rgba{255, 0, 0, 255});
    writeImage("dotted.v2.png", 4, 4, Rgba{255, 0, 0, 255});
    writeImage("file.png", 4, 4, Rgba{255, 0, 0, 255});
    AnimationDefinition* d = findDefinition("root.sam");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d->images[0].sprite, nullptr);
    // The missing image costs only its own sprite; the entries before and after it still load.
    EXPECT_EQ(d->images[1].sprite, nullptr);
    EXPECT_NE(d->images[2].sprite, nullptr);
    EXPECT_EQ(boxesSaying("dotted.v2 is missing."), 1u);
}

TEST_F(SamCacheTest, MissingImageAlertsOncePerPath)
{
    sam::File f;
    // Two entries in each of two files make four lookups of the same path, and one alert in all.
    f.image("ghost", 4, 4).image("ghost", 4, 4);
    f.frame().add(1, 0);
    writeSam("Anims/a.sam", f);
    writeSam("Anims/b.sam", f);
    AnimationDefinition* a = findDefinition("Anims/a.sam");
    AnimationDefinition* b = findDefinition("Anims/b.sam");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->images[0].sprite, nullptr);
    EXPECT_EQ(b->images[1].sprite, nullptr);
    // The alert gives the looked-up name with ".png" but without the folder.
    EXPECT_EQ(boxesSaying("ghost.png is missing."), 1u);
    // A direct lookup meets the remembered miss and stays quiet too.
    EXPECT_EQ(getImageSprite("Anims/ghost"), nullptr);
    EXPECT_EQ(boxesSaying("ghost.png is missing."), 1u);

    // After the purge the image is tried again (and found once it exists).
    purgeDefinitionCache();
    purgeImageCache();
    writeImage("Anims/ghost.png", 4, 4, Rgba{0, 0, 255, 255});
    a = findDefinition("Anims/a.sam");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->images[0].sprite, nullptr);
}

TEST_F(SamCacheTest, SheetFrameNamedByTheFileNameComesFirst)
{
    // A 16x16 sheet whose frame "hero_1.png" is the rectangle (4, 2, 8, 6).
    writeImage("sheet.png", 16, 16, Rgba{0, 0, 255, 255});
    // This competing file is 16x8 and the sheet 16x16, so the texture size tells which of them was
    // chosen.
    writeImage("Anims/hero_1.png", 16, 8, Rgba{255, 0, 0, 255});
    bundle.write("sheet.plist",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                 "<key>frames</key><dict><key>hero_1.png</key><dict>"
                 "<key>frame</key><string>{{4,2},{8,6}}</string><key>offset</key><string>{0,0}</string>"
                 "<key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{8,6}}</string>"
                 "<key>sourceSize</key><string>{8,6}</string></dict></dict>"
                 "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>\n");
    // The frame has to be registered before the first lookup, as the image cache keeps the sprite
    // it found.
    engine::CCSpriteFrameCache::instance()->addFramesFromFile("sheet.plist");
    writeSam("Anims/hero.sam", twoImages());

    // The sheet's key "hero_1.png" has no folder, so it is matched against the last part of this
    // path.
    ImageSprite* sprite = getImageSprite("Anims/hero_1.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_EQ(sprite->texture()->widthInPixels(), 16u);
    EXPECT_EQ(sprite->texture()->heightInPixels(), 16u);
    const engine::CCQuad& q = sprite->quad();
    // The quad takes its size from the 8x6 frame, not from the sheet: half of it gives 4 and 3.
    // The right edge is at (4 + 8) / 16 and the bottom at (2 + 6) / 16 of the texture.
    EXPECT_FLOAT_EQ(q.tl.position.x, -4);
    EXPECT_FLOAT_EQ(q.tl.position.y, 3);
    EXPECT_FLOAT_EQ(q.tl.texCoords.u, 4.0f / 16);
    EXPECT_FLOAT_EQ(q.tl.texCoords.v, 2.0f / 16);
    EXPECT_FLOAT_EQ(q.br.texCoords.u, 12.0f / 16);
    EXPECT_FLOAT_EQ(q.br.texCoords.v, 8.0f / 16);
}

TEST_F(SamCacheTest, FilesThatCannotBeLoadedCacheNothing)
{
    sam::File badVersion = twoImages();
    badVersion.version = 2;
    writeSam("v2.sam", badVersion);
    std::string truncated = sam::write(twoImages());
    // One missing byte at the end is enough to refuse the whole file.
    truncated.resize(truncated.size() - 1);
    bundle.write("short.sam", truncated);
    bundle.write("empty.sam", std::string());

    // The three ways to load have to agree on each path, and repeated failures must leave both
    // caches empty.
    for (const char* path : {"missing.sam", "v2.sam", "short.sam", "empty.sam"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(loadAnimationFile(path));
        EXPECT_EQ(findDefinition(path), nullptr);
        EXPECT_FALSE(getAnimationInfo(path).valid);
    }
    EXPECT_EQ(definitionCacheCount(), 0u);
    EXPECT_EQ(imageCacheCount(), 0u);  // no image of a refused file is loaded
}

TEST_F(SamCacheTest, PurgingImagesAloneTakesTheDefinitionsWithThem)
{
    writeSam("Anims/hero.sam", twoImages());
    writeImage("Anims/hero_1.png", 16, 8, Rgba{255, 0, 0, 255});
    ASSERT_NE(findDefinition("Anims/hero.sam"), nullptr);
    // Definitions point to the cached sprites, so any that stayed would be left with pointers to
    // destroyed ones. The next lookup builds both again from the files.
    purgeImageCache();
    EXPECT_EQ(definitionCacheCount(), 0u);
    AnimationDefinition* d = findDefinition("Anims/hero.sam");
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->images[0].sprite, nullptr);
    EXPECT_EQ(d->images[0].sprite->path(), "Anims/hero_1.png");
}

TEST_F(SamCacheTest, PurgeReadsTheFileAgain)
{
    sam::File f = twoImages();
    writeSam("a.sam", f);
    ASSERT_NE(findDefinition("a.sam"), nullptr);
    EXPECT_EQ(findDefinition("a.sam")->frameRate, 15);
    f.frameRate = 40;
    // Overwriting the file does not touch the cached definition, so the rate stays 15 until the
    // purge and is 40 after it.
    writeSam("a.sam", f);
    EXPECT_EQ(findDefinition("a.sam")->frameRate, 15);  // cached for the run
    purgeDefinitionCache();
    purgeImageCache();
    EXPECT_EQ(definitionCacheCount(), 0u);
    ASSERT_NE(findDefinition("a.sam"), nullptr);
    EXPECT_EQ(findDefinition("a.sam")->frameRate, 40);
}
