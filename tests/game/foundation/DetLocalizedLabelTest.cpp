// Localised labels on a real headless GL context: they show their key's text, the key when the text is
// missing, and follow a language switch of the running scene.
#include "LocalizedFixture.h"
#include "engine/core/CCAutoreleasePoolStack.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCShaderCache.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/DetLocalizedMenuItemLabel.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/StringDatabase.h"
#include "support/HeadlessGL.h"

#include <gtest/gtest.h>

namespace {

// One GL context serves the whole suite, because creating it is the costly step and rendering a
// label needs it. A string table and a new director are set up for every test.
class DetLocalizedLabelTest : public det::test::LocalizedTest {
protected:
    static void SetUpTestSuite() { s_gl = new det::test::GLContext(64, 64); }
    static void TearDownTestSuite()
    {
        // Shader programs belong to the GL context, so the cache is emptied while the context
        // still exists.
        engine::CCShaderCache::purge();
        delete s_gl;
        s_gl = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no label is rendered without
        // a context.
        ASSERT_TRUE(s_gl && s_gl->ok());
        s_gl->makeCurrent();
        // EMPTY has a row but no text in any of its four languages, unlike NO_SUCH_KEY below,
        // which has no row at all.
        useStringTable("KEY|EN|DE|PL|ZH\nMM_CONTINUE|Continue|Weiter|Dalej|继续\nEMPTY||||\n");
    }
    static det::test::GLContext* s_gl;
};

det::test::GLContext* DetLocalizedLabelTest::s_gl = nullptr;

} // namespace

TEST_F(DetLocalizedLabelTest, ShowsTheTextOrTheKey)
{
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("MM_CONTINUE", "HelveticaNeue", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->getString(), "Continue");
    EXPECT_EQ(label->getHorizontalAlignment(), engine::CCLabelTTF::kAlignCenter);
    EXPECT_EQ(label->getVerticalAlignment(), engine::CCLabelTTF::kAlignTop);
    EXPECT_EQ(label->getRenderCount(), 1u); // the text is rendered once, not once empty and once filled
    EXPECT_GT(label->getContentSize().width, 0.0f);

    label->setKey("NO_SUCH_KEY");
    EXPECT_STREQ(label->getString(), "NO_SUCH_KEY");
    label->setKey("EMPTY"); // present but empty: the key shows
    EXPECT_STREQ(label->getString(), "EMPTY");
    label->setKey(nullptr);
    EXPECT_STREQ(label->getString(), "");

    // Built with new and init, not through a create function, so the test owns the reference and
    // releases it itself.
    DetLocalizedLabelTTF* plain = new DetLocalizedLabelTTF();
    ASSERT_TRUE(plain->init());
    EXPECT_EQ(plain->getKey(), "");
    EXPECT_STREQ(plain->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(plain->getFontSize(), 12.0f);
    plain->release();
}

TEST_F(DetLocalizedLabelTest, LanguageSwitchRelocalisesLabelsAndMenuItemLabels)
{
    engine::CCScene* scene = engine::CCScene::create();
    DetLocalizedLabelTTF* title =
        DetLocalizedLabelTTF::createWithDimensions("MM_CONTINUE", "Arial", engine::CCSize2D(60, 20), 0, 14);
    // This label is never added to the scene directly; the language switch has to find it through
    // the menu and its item.
    DetLocalizedLabelTTF* buttonText = DetLocalizedLabelTTF::createCentered("MM_CONTINUE", "Arial", 14);
    DetLocalizedMenuItemLabel* item = DetLocalizedMenuItemLabel::create(buttonText, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    engine::CCMenu* menu = engine::CCMenu::create();
    menu->addChild(item);
    scene->addChild(title);
    scene->addChild(menu);
    engine::CCDirector::instance()->runWithScene(scene);
    // The director takes the scene at the next frame, so one loop must run before the switch has a
    // running scene to walk.
    clock.advanceFrame();
    engine::CCDirector::instance()->mainLoop();

    StringDatabase::getInstance()->setLanguage(kLanguagePolish, true);
    EXPECT_STREQ(title->getString(), "Dalej");
    EXPECT_STREQ(buttonText->getString(), "Dalej");
    // The language does change here, but with false as second argument the label keeps its Polish
    // text.
    StringDatabase::getInstance()->setLanguage(kLanguageChinese, false);
    EXPECT_STREQ(title->getString(), "Dalej"); // not asked to relocalise
}
