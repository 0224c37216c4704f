// The main menu's start item and its two actions on profile 0: a new game writes and reads back a named
// profile, Continue reads the saved one (also after a restart), a damaged save offers a new game again.
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCMenuItem.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionManager.h"

#include <fstream>

using namespace frontend_test;

namespace {

class MainMenuTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_NE(LoadingScene::create(), nullptr);  // loads the world
    }

    static std::string startKey(MainMenu* menu)
    {
        auto* item = dynamic_cast<engine::CCMenuItemLabel*>(menu->getStartItem());
        auto* label = item ? dynamic_cast<DetLocalizedLabelTTF*>(item->getLabel()) : nullptr;
        return label ? label->getKey() : std::string("(none)");
    }
};

} // namespace

TEST_F(MainMenuTest, NewGameCreatesProfileZeroNamedDetectiveAndTheItemBecomesContinue)
{
    MainMenu* menu = MainMenu::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->hasSave());
    EXPECT_EQ(startKey(menu), "MM_NEW_GAME");
    EXPECT_EQ(menu->getStartItem()->getTag(), MainMenu::kStartItemTag);

    menu->startNewGame();
    ProfileManager* profiles = ProfileManager::getInstance();
    EXPECT_TRUE(profiles->profileExists(0));
    EXPECT_EQ(profiles->getProfileList().size(), 1u);
    PlayerProfile* profile = profiles->getCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getString(ProfileValueName), "Detective");
    EXPECT_EQ(profile->getInt(ProfileValueSexID), 0);
    EXPECT_TRUE(profile->noName);
    EXPECT_EQ(profile->updatePopup, 4);
    const std::string saved = readSaveText(profileSaveFileName(0));
    EXPECT_NE(saved.find("Detective"), std::string::npos);
    EXPECT_TRUE(menu->hasSave());
    EXPECT_EQ(startKey(menu), "MM_CONTINUE");
}

TEST_F(MainMenuTest, ContinueReadsTheSavedProfileAfterARestart)
{
    MainMenu::create()->startNewGame();
    ProfileManager::getInstance()->getCurrentProfile()->setInt(ProfileValueMoney, 321);
    ProfileManager::getInstance()->saveCurrentProfile(false);

    // A new process: nothing loaded, nothing current.
    engine::CCAutoreleasePoolStack::instance()->pop();
    unloadWorld();
    setDefinitionsWorkbookFile(det::test::sourceDir() + "/content/configs.xml");
    ASSERT_NE(LoadingScene::create(), nullptr);
    ASSERT_EQ(ProfileManager::getInstance()->getCurrentProfile(), nullptr);
    EXPECT_EQ(ProfileManager::getInstance()->getProfileList().count(0), 1u);

    MainMenu* menu = MainMenu::create();
    EXPECT_TRUE(menu->hasSave());
    EXPECT_EQ(startKey(menu), "MM_CONTINUE");
    menu->continueGame();
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getString(ProfileValueName), "Detective");
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 321);
}

TEST_F(MainMenuTest, NewGameAndContinueStartTheTriggerConditionsAfresh)
{
    ActionManager* actions = ActionManager::getInstance();
    ActionCondition* saved = actions->findCondition(1);
    ActionCondition* unsaved = actions->findCondition(6);
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(unsaved, nullptr);
    saved->completed = saved->fired = true;
    MainMenu::create()->startNewGame();
    EXPECT_FALSE(saved->completed) << "a new profile starts with no condition completed";
    EXPECT_FALSE(saved->fired);

    saved->completed = true;
    ProfileManager::getInstance()->saveCurrentProfile(false);
    saved->fired = true;
    unsaved->completed = unsaved->fired = true;
    MainMenu* menu = MainMenu::create();
    menu->continueGame();
    EXPECT_TRUE(saved->completed) << "read back from the save";
    EXPECT_FALSE(saved->fired);
    EXPECT_FALSE(unsaved->completed) << "not in the save, so forgotten";
    EXPECT_FALSE(unsaved->fired);
}

TEST_F(MainMenuTest, ADamagedSaveIsKeptAsideAndTheMenuOffersANewGame)
{
    MainMenu::create()->startNewGame();
    ProfileManager::getInstance()->resetProfilesForTests();
    std::ofstream(documentsFile(profileSaveFileName(0)), std::ios::trunc) << "damaged";

    MainMenu* menu = MainMenu::create();
    EXPECT_TRUE(menu->hasSave());
    menu->continueGame();
    EXPECT_EQ(ProfileManager::getInstance()->getCurrentProfile(), nullptr);
    EXPECT_FALSE(menu->hasSave());
    EXPECT_EQ(startKey(menu), "MM_NEW_GAME");
    EXPECT_TRUE(det::test::fileExists(documentsFile(profileSaveFileName(0) + ".unreadable")));
}

TEST_F(MainMenuTest, AbandoningAnInterruptedMinigameMarksTheCasePlayedAndSavesWithoutIt)
{
    MainMenu* menu = MainMenu::create();
    menu->startNewGame();
    Case* c = Case::getCase(3);
    ASSERT_NE(c, nullptr);
    MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(c)));
    ProfileManager::getInstance()->saveCurrentProfile(false);
    ASSERT_NE(readSaveText(profileSaveFileName(0)).find("<CurrentCase"), std::string::npos);

    MinigameEventBus::post(new EventAbandonContinue());
    EXPECT_TRUE(c->finished);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getCurrentCase(), nullptr);
    EXPECT_EQ(readSaveText(profileSaveFileName(0)).find("<CurrentCase"), std::string::npos);
}

TEST_F(MainMenuTest, TheMenusTakeTouchesOnceTheForegroundAnimationHasEnded)
{
    MainMenu* menu = MainMenu::create();
    ASSERT_NE(menu->getBackground(), nullptr);
    ASSERT_NE(menu->getForeground(), nullptr);
    EXPECT_TRUE(menu->getBackground()->isPlaying());
    EXPECT_FALSE(menu->getForeground()->isPlaying());
    director->runWithScene(OfficeScene::sceneFor(menu));
    frame();
    EXPECT_FALSE(menu->menusTakeTouches());
    frames(20);  // the foreground starts 0.5 s after the menu is shown
    EXPECT_TRUE(menu->getForeground()->isPlaying());
    EXPECT_FALSE(menu->menusTakeTouches());
    frames(70);  // its section lasts 2 s
    EXPECT_TRUE(menu->menusTakeTouches());
    EXPECT_TRUE(menu->getBackground()->isPlaying()) << "the background loops";
}

TEST_F(MainMenuTest, WithoutItsAnimationsTheMenuTakesTouchesAtOnce)
{
    det::test::TempDir bundle;
    engine::CCFileUtils::setBundleRoot(bundle.path());
    MainMenu* menu = MainMenu::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getForeground(), nullptr);
    EXPECT_EQ(menu->getBackground(), nullptr);
    director->runWithScene(OfficeScene::sceneFor(menu));
    frame();
    EXPECT_TRUE(menu->menusTakeTouches());
}
