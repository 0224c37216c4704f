// The committed demo content (content/) as the engine reads it on a headless GLES2 context: every
// sprite sheet through the frame cache, every particle list through the particle system and the main
// menu's .sam files through the animation loader, with no missing texture, no failed load and no
// engine complaint in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCLog.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLStateCache.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test lists files on disk or names art that must be there, loads it through the engine's
// caches and compares the result with what the files themselves hold. One GL context serves the
// whole suite, while the fixture resets the file lookup and captures the log around each test, so
// tests don't lean on each other's loads. Engine messages gather in the fixture's log, and each
// test ends by requiring that log to be empty, which catches complaints that no single expectation
// names. The folder is read at run time, so newly committed sheets and particle lists are covered
// without editing the tests.
std::string contentDir() { return det::test::sourceDir() + "/content"; }

// Bundle-relative paths of the files in a content folder with the given extension, sorted.
std::vector<std::string> filesIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> out;
    std::error_code error;
    // With the error code passed, a folder that can't be opened gives an empty list instead of an
    // exception. Callers therefore need a check of their own, or their loops would pass without
    // testing anything.
    for (const auto& entry : fs::directory_iterator(contentDir() + "/" + folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == extension)
            out.push_back(folder + "/" + entry.path().filename().string());
    }
    // Directory order is unspecified; sorting keeps the load order, and so the frame cache's
    // contents at each step, the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

class ContentArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_gl = new det::test::GLContext(64, 64); }
    static void TearDownTestSuite()
    {
        // Purged while the context still exists, since GL objects can only be freed with their
        // context alive.
        CCShaderCache::purge();
        delete s_gl;
        s_gl = nullptr;
    }

    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test runs without a working context;
        // TearDown still runs.
        ASSERT_TRUE(s_gl && s_gl->ok());
        s_gl->makeCurrent();
        // The engine remembers GL state to skip repeated calls; forgetting it here stops a test
        // from relying on bindings left by an earlier one.
        glStateInvalidate();
        CCFileUtils::purge();
        CCFileUtils::setBundleRoot(contentDir());
        // Lets names without the folder be found, such as Particles/star_dropped.plist under
        // ipad/, beside the full ipad/ paths that filesIn returns.
        CCFileUtils::instance()->appendSearchPath("ipad");  // as the game's launch does
        clearShownMessageBoxes();
        setLogSink([this](const std::string& line) { log.push_back(line); });
    }

    void TearDown() override
    {
        // The sink holds this fixture's pointer, so it must be gone before the fixture is
        // destroyed; removing it first also keeps teardown messages out of the log.
        setLogSink(nullptr);
        CCAutoreleasePoolStack::instance()->pop();
        // Users go before what they use: animation images and sprite frames let go of their
        // textures before the texture cache is emptied.
        SamAnim::purgeImageCache();
        CCSpriteFrameCache::purge();
        CCTextureCache::purge();
        CCFileUtils::purge();
        clearShownMessageBoxes();
    }

    std::string joinedLog() const
    {
        std::string out;
        for (const std::string& line : log) out += line + "\n";
        return out;
    }

    static det::test::GLContext* s_gl;
    std::vector<std::string> log;
};

det::test::GLContext* ContentArtTest::s_gl = nullptr;

} // namespace

TEST_F(ContentArtTest, EverySheetLoadsWithAllItsFramesOnItsTexture)
{
    const std::vector<std::string> sheets = filesIn("ipad", ".plist");
    const char* const kMenuSheets[] = {"gfx_gui", "gfx_gui2", "gfx_icons", "gfx_animations", "gfx_suspects",
                                       "gfx_animations_menu"};
    // The loop over the folder can't notice a sheet that is absent, so the menu's sheets are also
    // required by name.
    for (const char* name : kMenuSheets)
        EXPECT_NE(std::find(sheets.begin(), sheets.end(), std::string("ipad/") + name + ".plist"), sheets.end())
            << name << ".plist is not committed";

    CCSpriteFrameCache* cache = CCSpriteFrameCache::instance();
    size_t total = 0;
    for (const std::string& plist : sheets) {
        SCOPED_TRACE(plist);
        cache->addFramesFromFile(plist);
        ASSERT_TRUE(cache->isSheetLoaded(plist));

        // The plist is read a second time as plain data, to learn which frame names the cache
        // ought to hold. The dictionary is released at the end of each pass.
        CCDictionary* sheet = CCDictionary::loadFromFile(plist.c_str());
        ASSERT_NE(sheet, nullptr);
        auto* frames = dynamic_cast<CCDictionary*>(sheet->objectForKey("frames"));
        ASSERT_NE(frames, nullptr);
        EXPECT_GT(frames->count(), 0u);

        // The texture's own pixels: every frame draws something inside its rectangle.
        const std::string png = plist.substr(0, plist.size() - 6) + ".png";
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        // The PNG is decoded straight from disk, giving pixels to count without reading the
        // texture back. Its path swaps the six characters of .plist, so ipad/gfx_gui.plist gives
        // ipad/gfx_gui.png.
        ASSERT_TRUE(det::test::readPng(contentDir() + "/" + png, width, height, rgba));
        EXPECT_LE(width, 2048);
        EXPECT_LE(height, 2048);

        // The first frame's texture becomes the one that the sheet's other frames must share; it
        // stays null if there are no frames.
        CCTexture2D* texture = nullptr;
        for (CCDictionaryEntry* entry = frames->firstEntry(); entry; entry = entry->next()) {
            const std::string name = entry->getStrKey();
            // The lookup is by bare name among all sheets loaded so far, so the texture comparison
            // below exposes a name that resolved to a different sheet.
            CCSpriteFrame* frame = cache->getFrame(name);
            ASSERT_NE(frame, nullptr) << name;
            ASSERT_NE(frame->getTexture(), nullptr) << name;
            if (!texture) texture = frame->getTexture();
            EXPECT_EQ(frame->getTexture(), texture) << name << " is not on its sheet's texture";
            // The pixel count below reads width and height directly as sheet axes, which holds
            // only for frames stored unrotated.
            EXPECT_FALSE(frame->isRotated()) << name;
            const CCRect2D rect = frame->getPixelRect();
            const int x = static_cast<int>(rect.origin.x), y = static_cast<int>(rect.origin.y);
            const int w = static_cast<int>(rect.size.width), h = static_cast<int>(rect.size.height);
            // Must be fatal: these bounds keep the index into rgba inside the picture.
            ASSERT_TRUE(x >= 0 && y >= 0 && w > 4 && h > 4 && x + w <= width && y + h <= height) << name;
            // Counts pixels whose alpha, the fourth byte, is above zero.
            size_t drawn = 0;
            for (int py = y; py < y + h; ++py)
                for (int px = x; px < x + w; ++px)
                    drawn += rgba[(static_cast<size_t>(py) * width + px) * 4 + 3] > 0;
            // At least one percent must be drawn: a 50x40 frame has 2000 pixels and needs 20.
            EXPECT_GE(drawn * 100, static_cast<size_t>(w) * h) << name << " draws almost nothing";
            ++total;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->widthInPixels(), static_cast<unsigned>(width));
        sheet->release();
    }
    EXPECT_GT(total, 100u);
    EXPECT_EQ(joinedLog(), "");
}

TEST_F(ContentArtTest, DataNamedFramesAreHeldAndTheErrorTextureLoads)
{
    CCSpriteFrameCache* cache = CCSpriteFrameCache::instance();
    // All sheets are loaded before any lookup, so it doesn't matter which sheet holds a name.
    for (const std::string& plist : filesIn("ipad", ".plist")) cache->addFramesFromFile(plist);
    // A few names from each source: the code, item and furniture rows, abilities, trimmed office pieces,
    // suspect and detective layers, and the variants of a piece picture.
    for (const char* name : {"I_EMPTY.png", "achiev_trophy_01.png", "I_1.png", "F_1.png", "ability_101.png",
                             "office_1.png", "suspect_frame.png", "cialo_base.png", "tutorial_hint.png",
                             "puzzle_ico_gui_018_medium.png", "puzzle_ico_gui_018_glow.png",
                             "puzzle_ico_gui_001_story.png", "puzzle_ico_gui_024_inc.png",
                             "puzzle_ico_gui_024_small.png"})
        EXPECT_NE(cache->getFrame(name), nullptr) << name;

    // Office pieces are trimmed boxes of a 1136x768 picture.
    CCSpriteFrame* office = cache->getFrame("office_1.png");
    ASSERT_NE(office, nullptr);
    EXPECT_FLOAT_EQ(office->getUntrimmedSize().width, 1136);
    EXPECT_FLOAT_EQ(office->getUntrimmedSize().height, 768);
    // The stored rectangle is narrower than the full picture, while the untrimmed size still
    // reports all of it.
    EXPECT_LT(office->getRect().size.width, 1136);

    CCTexture2D* error = CCTextureCache::instance()->loadTexture("error_texture.png");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->widthInPixels(), 64u);
    EXPECT_EQ(joinedLog(), "");
}

TEST_F(ContentArtTest, EveryParticleListLoadsWithItsTexture)
{
    const std::vector<std::string> lists = filesIn("ipad/Particles", ".plist");
    // Guards against an empty or missing folder, which would let the loop below pass unrun.
    EXPECT_GE(lists.size(), 21u);
    for (const std::string& list : lists) {
        SCOPED_TRACE(list);
        CCParticleSystemQuad* system = CCParticleSystemQuad::create(list);
        ASSERT_NE(system, nullptr);
        EXPECT_NE(system->getTexture(), nullptr) << "no texture";
        EXPECT_GE(system->totalParticles(), 20u);
        EXPECT_LE(system->totalParticles(), 40u);
        EXPECT_GT(system->life(), 0.0f);
        // One step of 0.1 s must already put out a particle, so a list that starts more slowly
        // fails here.
        system->update(0.1f);
        EXPECT_GT(system->particleCount(), 0u) << "emits nothing";
    }
    // Lists the workbook and the code name by path.
    for (const char* list : {"Particles/collect_particle.plist", "Particles/confetti_particle.plist",
                             "Particles/star_dropped.plist"}) {
        // Created again by the shorter path, which only resolves through the search path added in
        // SetUp.
        CCParticleSystemQuad* system = CCParticleSystemQuad::create(list);
        ASSERT_NE(system, nullptr) << list;
        EXPECT_NE(system->getTexture(), nullptr) << list;
    }
    EXPECT_EQ(joinedLog(), "");
}

TEST_F(ContentArtTest, MenuAnimationsLoadWithEveryImage)
{
    // The menu sheets are loaded first, as the main menu does: an image is looked for among the frames first.
    for (const std::string& plist : filesIn("ipad", ".plist")) CCSpriteFrameCache::instance()->addFramesFromFile(plist);
    for (const char* path : {"Animations_Export_Menu/mainmenu_bg.sam", "Animations_Export_Menu/mainmenu.sam"}) {
        SCOPED_TRACE(path);
        // Loading has to come first: findDefinition then looks up the result under the same path.
        ASSERT_TRUE(SamAnim::loadAnimationFile(path));
        SamAnim::AnimationDefinition* definition = SamAnim::findDefinition(path);
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->frameRate, 12);
        EXPECT_EQ(definition->width, 1024);
        EXPECT_EQ(definition->height, 768);
        ASSERT_FALSE(definition->images.empty());
        // A null sprite marks an image found neither among the frames nor as a file.
        for (const SamAnim::AnimationImage& image : definition->images) EXPECT_NE(image.sprite, nullptr) << image.name;
        ASSERT_EQ(definition->sections.size(), 1u);
        EXPECT_EQ(definition->sections[0].label, "01");
        EXPECT_FALSE(definition->frames.empty());
    }
    // The menu's two plates: 2 s at 12 fps, both on stage from the first frame.
    SamAnim::AnimationDefinition* menu = SamAnim::findDefinition("Animations_Export_Menu/mainmenu.sam");
    ASSERT_NE(menu, nullptr);
    // 2 s at 12 frames per second makes 24 frames.
    EXPECT_EQ(menu->frames.size(), 24u);
    // Two objects in the last frame show that both plates are still on stage at the end.
    ASSERT_EQ(menu->frames.back().size(), 2u);
    EXPECT_EQ(menu->images[0].name, "mainmenu_280x120.png");
    // The list was cleared in SetUp, so a box found here was raised during this test.
    EXPECT_TRUE(shownMessageBoxes().empty());
    EXPECT_EQ(joinedLog(), "");
}
