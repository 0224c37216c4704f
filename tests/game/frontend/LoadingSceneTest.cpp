// The loading scene: everything is loaded before the first frame, the two logos follow each other and the
// main menu fades in through white; missing logo files change nothing but the picture.
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCTransitionFade.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/TutorialManager.h"

using namespace frontend_test;

namespace {

class LoadingSceneTest : public FrontEndTest {
protected:
    // Frames until the running scene is a main menu (at most `limit`); -1 when it never is.
    int framesUntilMainMenu(int limit)
    {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (dynamic_cast<MainMenu*>(OfficeScene::getRunning()))
                return n;
        }
        return -1;
    }
};

} // namespace

TEST_F(LoadingSceneTest, LoadsEverythingBeforeTheFirstFrameThenShowsTheLogosAndFadesToTheMainMenu)
{
    LoadingScene* scene = LoadingScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(getCaseRegistry().empty());
    EXPECT_TRUE(AudioManager::getInstance()->isSoundTableLoaded());
    EXPECT_TRUE(ProfileManager::getInstance()->areDefinitionsLoaded());
    EXPECT_FALSE(TutorialManager::sharedManager()->getSteps().empty()) << "the tutorial read while the workbook was there";
    EXPECT_EQ(getDefinitionsWorkbook(), nullptr) << "the workbook is freed once loading is over";
    EXPECT_EQ(StringDatabase::getInstance()->getText("MM_NEW_GAME"), "New game");

    engine::CCSprite* publisher = scene->getLogo();
    ASSERT_NE(publisher, nullptr);
    director->runWithScene(scene);
    frames(25);
    EXPECT_EQ(scene->getLogo(), publisher);
    EXPECT_LT(publisher->getOpacity(), 255) << "fading out from 0.7 s";
    frames(10);
    engine::CCSprite* developer = scene->getLogo();
    ASSERT_NE(developer, nullptr);
    EXPECT_NE(developer, publisher);
    EXPECT_EQ(scene->getChildren()->count(), 2u) << "the background and one logo";

    // 2.4 s after the start the fade begins; 0.5 s later the main menu runs.
    frames(30);
    EXPECT_EQ(director->getRunningScene(), scene);
    frames(12);
    EXPECT_NE(dynamic_cast<engine::CCTransitionFade*>(director->getRunningScene()), nullptr);
    const int rest = framesUntilMainMenu(30);
    ASSERT_GT(rest, 0);
    EXPECT_LE(35 + 42 + rest, 95);
}

TEST_F(LoadingSceneTest, MissingLogosLeaveThemOutAndTheMainMenuStillFollows)
{
    det::test::TempDir bundle;
    engine::CCFileUtils::setBundleRoot(bundle.path());
    LoadingScene* scene = LoadingScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getLogo(), nullptr);
    director->runWithScene(scene);
    frames(35);
    EXPECT_EQ(scene->getLogo(), nullptr);
    EXPECT_GT(framesUntilMainMenu(70), 0);
}
