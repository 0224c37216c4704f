// The main menu's start item and its two actions on profile 0: a new game writes and reads back a named
// profile, Continue reads the saved one (also after a restart), shows old saves the update notes and switches
// the language for a Chinese or German device, a damaged save offers a new game again. The items ride the
// foreground animation into their clipping bands on every screen shape; the cross-promotion button; the
// options popup; a language change relabels the items; the credits roll; the update notes' one candy.
#include "tests/game/AchievementsPaused.h"
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/DeviceLanguage.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/LoopedTable.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuOptions.h"
#include "game/frontend/UpdatePopup.h"
#include "engine/core/CCLayer.h"
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionManager.h"
#include "game/ui/ConfirmPopup.h"
#include "platform/IOSWrapper.h"

#include <climits>

#include <fstream>

using namespace frontend_test;

namespace {

// Runs the main menu against a loaded world and real save files. Tests of pure logic call a menu
// that is never shown; those that need touches, popups or animation use runMenu(), which puts it
// in the director and waits until its items rest.
class MainMenuTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_NE(LoadingScene::create(), nullptr);  // loads the world
    }

    void TearDown() override
    {
        // Both hooks are process-wide. Left in place, they would feed the next test a foreign
        // device language or go on recording its analytics.
        setDeviceLanguageSource(nullptr);
        IOSWrapper::setAnalyticsObserver(nullptr);
        FrontEndTest::TearDown();
    }

    // The menu running in the director, past the end of its foreground's section (the items at rest).
    MainMenu* runMenu()
    {
        MainMenu* menu = MainMenu::create();
        show(menu);
        // 90 frames of 1/30 s are 3 s, more than the 0.5 s wait plus the 2 s section, so the menus
        // take touches when this returns.
        frames(90);
        return menu;
    }

    void show(MainMenu* menu)
    {
        // runWithScene() is for the director's first scene only. A test that shows a second menu,
        // or comes here after New game, has to replace the running one.
        if (director->getRunningScene())
            director->replaceScene(OfficeScene::sceneFor(menu));
        else
            director->runWithScene(OfficeScene::sceneFor(menu));
    }

    // A saved profile 0 with the update marker.
    void saveProfile(int updateMarker)
    {
        MainMenu::create()->startNewGame();
        // A new game sets the marker to 4, so an older value has to be written over it and saved
        // again. Continue reads the file, not the value in memory.
        ProfileManager::getInstance()->getCurrentProfile()->updatePopup = updateMarker;
        ProfileManager::getInstance()->saveCurrentProfile(false);
        frame();  // the transition New game asked for runs
    }

    static size_t childCount(engine::CCNode* node)
    {
        // A node that has had no child may return a null array, which counts as zero.
        return node->getChildren() ? node->getChildren()->count() : 0u;
    }

    // Returns the text on display. An item that is missing or has another kind of label gives
    // "(none)", so a comparison fails with a readable value instead of following a null pointer.
    static std::string labelText(engine::CCMenuItem* item)
    {
        auto* labelItem = dynamic_cast<engine::CCMenuItemLabel*>(item);
        auto* label = labelItem ? dynamic_cast<DetLocalizedLabelTTF*>(labelItem->getLabel()) : nullptr;
        return label ? label->getString() : std::string("(none)");
    }

    // Compares by key and not by text, so the checks for New game and Continue don't depend on the
    // language.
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

    // The same menu object is used throughout, so it has to notice the new save and change its
    // start item itself.
    menu->startNewGame();
    ProfileManager* profiles = ProfileManager::getInstance();
    EXPECT_TRUE(profiles->profileExists(0));
    EXPECT_EQ(profiles->getProfileList().size(), 1u);
    PlayerProfile* profile = profiles->getCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getString(ProfileValueName), "Detective");
    EXPECT_EQ(profile->getInt(ProfileValueSexID), 0);
    EXPECT_TRUE(profile->noName);
    // A new profile starts at the newest marker, so its first Continue goes straight on without
    // the update notes.
    EXPECT_EQ(profile->updatePopup, 4);
    const std::string saved = readSaveText(profileSaveFileName(0));
    EXPECT_NE(saved.find("Detective"), std::string::npos);
    EXPECT_TRUE(menu->hasSave());
    EXPECT_EQ(startKey(menu), "MM_CONTINUE");
}

TEST_F(MainMenuTest, ContinueReadsTheSavedProfileAfterARestart)
{
    MainMenu::create()->startNewGame();
    // The amount is set after the game's own first save, so finding it later proves that this
    // second save was the one read.
    ProfileManager::getInstance()->getCurrentProfile()->setInt(ProfileValueMoney, 321);
    ProfileManager::getInstance()->saveCurrentProfile(false);

    // A new process: nothing loaded, nothing current.
    engine::CCAutoreleasePoolStack::instance()->pop();
    // Stands in for a restart within one process: the world is dropped, the definitions file is
    // named again, and only then does the loading scene load everything afresh.
    unloadWorld();
    setDefinitionsWorkbookFile(det::test::sourceDir() + "/content/configs.xml");
    ASSERT_NE(LoadingScene::create(), nullptr);
    // After loading, profile 0 is known from its file but not yet current. It is Continue that
    // reads it.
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
    // The conditions belong to the world and not to a profile, so these two pointers stay valid
    // across New game and Continue, and stale flags would carry over if nobody cleared them.
    ActionManager* actions = ActionManager::getInstance();
    ActionCondition* saved = actions->findCondition(1);
    ActionCondition* unsaved = actions->findCondition(6);
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(unsaved, nullptr);
    saved->completed = saved->fired = true;
    MainMenu::create()->startNewGame();
    EXPECT_FALSE(saved->completed) << "a new profile starts with no condition completed";
    EXPECT_FALSE(saved->fired);

    // The order of the next lines is the test. Only this flag is set before the save; the three
    // set after it exist in memory alone, and Continue has to forget them.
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
    // Forgets the loaded profiles, so that Continue has to go back to the file that is damaged
    // next.
    ProfileManager::getInstance()->resetProfilesForTests();
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the menu is created.
    std::ofstream(documentsFile(profileSaveFileName(0)), std::ios::trunc) << "damaged";

    MainMenu* menu = MainMenu::create();
    // A save is still reported, since its contents have not been read yet. Continue finds the
    // damage, sets the file aside under a new name and turns the item back into New game.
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
    // Makes sure the running case really was in the save; without this, its absence at the end
    // would prove nothing.
    ASSERT_NE(readSaveText(profileSaveFileName(0)).find("<CurrentCase"), std::string::npos);

    // The test doesn't save after this event, so the handler itself has to write the file checked
    // at the end.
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
    // One frame, then 20 more make 0.7 s, past the 0.5 s wait but well inside the section. The
    // last 70 bring the total to 91, or 3.03 s, past its end at 2.5 s.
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
    // An empty directory as bundle root leaves the menu no animation to find. It has to be set
    // before the menu is created. With no foreground to wait for, one frame is enough.
    engine::CCFileUtils::setBundleRoot(bundle.path());
    MainMenu* menu = MainMenu::create();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getForeground(), nullptr);
    EXPECT_EQ(menu->getBackground(), nullptr);
    director->runWithScene(OfficeScene::sceneFor(menu));
    frame();
    EXPECT_TRUE(menu->menusTakeTouches());
}

TEST_F(MainMenuTest, TheItemsRideThePlatesIntoTheirBandsOnEveryScreenShape)
{
    struct Shape {
        float w, h;
        float optionsY, startY;  // at rest: 180 and 300 above the design offset
    };
    // On both screens 640 high the items rest 39 points lower than at 768, at 141 and 261 instead
    // of 180 and 300. The gap of 120 between them stays the same.
    const Shape shapes[] = {{1024, 768, 180, 300}, {1136, 640, 141, 261}, {960, 640, 141, 261}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(static_cast<int>(shape.w)) + "x" + std::to_string(static_cast<int>(shape.h)));
        // The resolution is set before the menu is built, because the resting places depend on it.
        director->getGLView()->setDesignResolution(shape.w, shape.h, engine::kCCResolutionShowAll);
        MainMenu* menu = MainMenu::create();
        ASSERT_NE(menu->getForeground(), nullptr);
        engine::CCMenuItem* options = menu->getOptionsItem();
        engine::CCMenuItem* start = menu->getStartItem();
        EXPECT_FALSE(options->isVisible()) << "hidden until the animation places it";
        EXPECT_FALSE(start->isVisible());
        show(menu);
        frames(2);
        frames(20);  // the foreground starts 0.5 s after the menu is shown
        ASSERT_TRUE(menu->getForeground()->isPlaying());
        // 25 frames have now run, 0.83 s, so the section is about a third of a second in: the
        // items are placed and visible but still more than 20 points above their rest.
        frames(3);
        EXPECT_TRUE(options->isVisible());
        EXPECT_TRUE(start->isVisible());
        // On the way: still higher than their places (they come down out of the top of their bands).
        EXPECT_GT(options->getPosition().y, shape.optionsY + 20);
        EXPECT_FALSE(menu->menusTakeTouches());
        frames(70);
        EXPECT_TRUE(menu->menusTakeTouches());
        EXPECT_TRUE(menu->getStartMenu()->isTouchEnabled());
        EXPECT_TRUE(menu->getOptionsMenu()->isTouchEnabled());
        EXPECT_NEAR(options->getPosition().x, shape.w / 2, 0.5f);
        EXPECT_NEAR(start->getPosition().x, shape.w / 2, 0.5f);
        EXPECT_NEAR(options->getPosition().y, shape.optionsY, 0.5f);
        EXPECT_NEAR(start->getPosition().y, shape.startY, 0.5f);
        EXPECT_FLOAT_EQ(start->getScale(), 1.0f);
    }
}

TEST_F(MainMenuTest, CrossPromotionShowsNothingForZeroSlidesTheButtonInAndNoneForOtherValues)
{
    MainMenu* menu = runMenu();
    MinigameEventBus::post(new EventPromoInfo(new EventData<PromoEnum>(kPromoNone)));
    EXPECT_EQ(menu->getPromoMenu(), nullptr);

    // 7 is no promoted game (nor a value the event's type can carry): the empty menu, no button, nothing slides.
    menu->showPromo(7, 1.9f);
    // The two cases differ: value zero leaves no promotion menu at all, while an unknown value
    // creates the menu but puts nothing in it.
    ASSERT_NE(menu->getPromoMenu(), nullptr);
    EXPECT_EQ(menu->getPromoItem(), nullptr);
    EXPECT_EQ(childCount(menu->getPromoMenu()), 0u);
    // 80 frames are 2.67 s, beyond the 1.9 s delay and the 0.3 s slide, so the moment of the slide
    // passes with no button there.
    frames(80);
}

TEST_F(MainMenuTest, TheSecondPromotionSlidesInBelowTheCornerAndATapLogsItAndOpensTheGame)
{
    // The observer is a lambda without captures, so the list it fills has to be static. A static
    // keeps its contents between runs, hence the clear().
    static std::vector<SentAnalyticsRecord> sent;
    sent.clear();
    IOSWrapper::setAnalyticsObserver([](const SentAnalyticsRecord& record) { sent.push_back(record); });
    IOSWrapper::beginAnalyticsSession();
    MainMenu* menu = runMenu();
    MinigameEventBus::post(new EventPromoInfo(new EventData<PromoEnum>(kPromoSecond)));
    engine::CCMenuItem* button = menu->getPromoItem();
    ASSERT_NE(button, nullptr);
    const engine::CCSize2D win = director->getWinSize();
    const engine::CCSize2D size = button->getContentSize();
    EXPECT_GT(size.width, 0);
    // The position is the button's centre. It starts with its right edge on the window's right
    // edge and its top edge on the window's bottom, so it is just out of sight.
    EXPECT_FLOAT_EQ(button->getPosition().x, win.width - size.width / 2);
    EXPECT_FLOAT_EQ(button->getPosition().y, -size.height / 2);
    frames(55);  // 1.83 s: still waiting below the corner
    EXPECT_FLOAT_EQ(button->getPosition().y, -size.height / 2);
    // 67 frames in all are 2.23 s, just over 1.9 + 0.3 s. The button now stands with its bottom
    // edge on the window's.
    frames(12);  // 1.9 s, then 0.3 s up
    EXPECT_FLOAT_EQ(button->getPosition().y, size.height / 2);

    // A second value changes nothing but the value.
    MinigameEventBus::post(new EventPromoInfo(new EventData<PromoEnum>(kPromoFirst)));
    EXPECT_EQ(menu->getPromoItem(), button);

    // Drops whatever was recorded while the menu started, so that the single record below can only
    // come from the tap.
    sent.clear();
    menu->getPromoItem()->activate();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, 36);
    EXPECT_EQ(sent[0].name, "Tinkerloom promo");
}

TEST_F(MainMenuTest, APressOnNewGameSwitchesEveryMenuOffSoASecondTapStartsNothing)
{
    MainMenu* menu = runMenu();
    MinigameEventBus::post(new EventPromoInfo(new EventData<PromoEnum>(kPromoFirst)));
    ASSERT_TRUE(menu->menusTakeTouches());
    int created = 0;
    // A minimal listener that counts one kind of event. It lives on the stack and points at a
    // local, so it has to be unsubscribed before the test ends.
    struct Counter : MinigameEventListener {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool handleEvent(MinigameEvent*) override
        {
            ++*count;
            return false;
        }
        void registerEvents() override { MinigameEventBus::subscribe(this, kEventNewProfileCreated); }
    } counter(&created);
    counter.registerEvents();
    menu->getStartItem()->activate();
    EXPECT_EQ(created, 2) << "created and switched twice";
    EXPECT_FALSE(menu->menusTakeTouches());
    EXPECT_FALSE(menu->getStartMenu()->isTouchEnabled());
    EXPECT_FALSE(menu->getOptionsMenu()->isTouchEnabled());
    EXPECT_FALSE(menu->getPromoMenu()->isTouchEnabled());
    // Calls the items directly, past the menus' touch handling. The second press must therefore be
    // refused by the items or their callbacks, not merely by menus that ignore touches.
    menu->getStartItem()->activate();
    menu->getOptionsItem()->activate();
    EXPECT_EQ(created, 2);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kOptionsPopupTag), nullptr);
    MinigameEventBus::unsubscribe(&counter, kEventNewProfileCreated);
    // The press only asks for the change of scene; the transition becomes the running scene on the
    // next frame.
    frame();
    auto* transition = dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDestination(), kTransitionToIntro);
}

TEST_F(MainMenuTest, AnOldSaveShowsTheUpdateNotesFirstAndClosingThemSavesMarkerFour)
{
    saveProfile(3);
    MainMenu* menu = runMenu();
    // The notes come 0.4 s later, which is 12 frames: after 11 there is no popup yet, after 13
    // there is.
    menu->continueGame();
    EXPECT_EQ(menu->getCurrentPopup(), nullptr);
    frames(11);
    EXPECT_EQ(menu->getCurrentPopup(), nullptr) << "0.4 s later";
    frames(2);
    OfficePopup* popup = menu->getCurrentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPopupType(), OfficePopupUpdate);
    // The largest possible z-order puts the notes above everything else on the menu.
    EXPECT_EQ(popup->getZOrder(), INT_MAX);
    EXPECT_EQ(popup->getParent(), menu);

    // Closing does three things within the next frames: it raises the marker to 4, writes the
    // save, and carries on with the interrupted Continue into the office.
    popup->close();
    frames(5);
    EXPECT_EQ(ProfileManager::getInstance()->getCurrentProfile()->updatePopup, 4);
    EXPECT_NE(readSaveText(profileSaveFileName(0)).find("UpdatePopup"), std::string::npos);
    EXPECT_EQ(menu->getCurrentPopup(), nullptr);
    frame();
    auto* transition = dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDestination(), kTransitionToOffice);
}

TEST_F(MainMenuTest, MarkerFourGoesStraightOnAndAGermanDeviceSwitchesOnlyForTheNotes)
{
    setDeviceLanguageSource([] { return static_cast<int>(kDeviceLanguageGerman); });
    saveProfile(4);
    MainMenu* menu = runMenu();
    menu->continueGame();
    // With marker 4 there are no notes to show, so the German device makes no difference and the
    // game stays in English.
    EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), kLanguageEnglish);
    frame();
    EXPECT_NE(dynamic_cast<DetectiveTransition*>(director->getRunningScene()), nullptr);

    saveProfile(2);
    MainMenu* second = MainMenu::create();
    // This menu is never shown and no frame runs, so the language has to change inside
    // continueGame() itself, before the popup appears.
    second->continueGame();
    EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), kLanguageGerman);
}

TEST_F(MainMenuTest, AChineseDeviceSwitchesToChineseOnTheFirstContinueOfAProfileOnly)
{
    setDeviceLanguageSource([] { return static_cast<int>(kDeviceLanguageChinese); });
    saveProfile(4);
    MainMenu::create()->continueGame();
    EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), kLanguageChinese);
    EXPECT_TRUE(ProfileManager::getInstance()->getCurrentProfile()->chineseCheck);
    // The next Continue reads the profile from disk again, so the flag has to be saved. Otherwise
    // the device language would override the player's choice a second time.
    ProfileManager::getInstance()->saveCurrentProfile(false);

    // The player chose English again; the next Continue leaves it.
    StringDatabase::getInstance()->setLanguage(kLanguageEnglish, false);
    MainMenu::create()->continueGame();
    EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), kLanguageEnglish);
}

TEST_F(MainMenuTest, ALanguageChangeRelabelsBothItemsWhereTheyStand)
{
    saveProfile(4);
    MainMenu* menu = runMenu();
    // The positions are copied before the change, because the items may be replaced by new ones
    // that have to stand in the same places.
    const engine::CCPoint2D options = menu->getOptionsItem()->getPosition();
    const engine::CCPoint2D start = menu->getStartItem()->getPosition();
    StringDatabase::getInstance()->setLanguage(kLanguageGerman, true);
    EXPECT_EQ(labelText(menu->getOptionsItem()), StringDatabase::getInstance()->getText("MM_OPTIONS"));
    EXPECT_EQ(labelText(menu->getStartItem()), StringDatabase::getInstance()->getText("MM_CONTINUE"));
    // Guards against a change that does nothing: the label must really have left the English text.
    EXPECT_NE(labelText(menu->getOptionsItem()), "Options");
    EXPECT_EQ(menu->getOptionsItem()->getTag(), MainMenu::kOptionsItemTag);
    EXPECT_FLOAT_EQ(menu->getOptionsItem()->getPosition().y, options.y);
    EXPECT_FLOAT_EQ(menu->getStartItem()->getPosition().y, start.y);
    EXPECT_FLOAT_EQ(menu->getStartItem()->getPosition().x, start.x);
    // Items start hidden until the foreground animation places them. That animation is over, so a
    // replaced item has to be made visible by the relabelling. One child per menu shows that the
    // old one is gone.
    EXPECT_TRUE(menu->getOptionsItem()->isVisible());
    EXPECT_EQ(childCount(menu->getOptionsMenu()), 1u);
    EXPECT_EQ(childCount(menu->getStartMenu()), 1u);
}

TEST_F(MainMenuTest, OptionsOpenAtTheirTagAndTheCloseButtonRemovesThem)
{
    MainMenu* menu = runMenu();
    menu->getOptionsItem()->activate();
    auto* popup = dynamic_cast<MainMenuOptions*>(menu->findChildByTag(MainMenu::kOptionsPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), MainMenu::kOptionsPopupZ);
    EXPECT_EQ(popup->getPopupType(), OfficePopupMainMenuOptions);
    // Gives the popup time to open, so that the tap beside its buttons is really offered to it.
    frames(10);
    tap(80, 60);
    frames(10);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kOptionsPopupTag), popup) << "a tap beside the buttons does nothing";
    popup->closeOptions();
    frames(10);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kOptionsPopupTag), nullptr);
}

TEST_F(MainMenuTest, TheCreditsRollOnceOverTheMenuAndTheFirstTapClosesThem)
{
    MainMenu* menu = runMenu();
    menu->showCredits();
    engine::CCLayerColor* credits = menu->getCredits();
    ASSERT_NE(credits, nullptr);
    menu->showCredits();
    EXPECT_EQ(menu->getCredits(), credits) << "a second request adds nothing";
    // At first the credits hold only the table, still invisible. The tap caption joins as the
    // second child within the next frames, when the column starts.
    EXPECT_EQ(childCount(credits), 1u);
    EXPECT_FALSE(menu->getStartMenu()->isTouchEnabled());
    EXPECT_FALSE(menu->getOptionsMenu()->isTouchEnabled());

    auto* table = dynamic_cast<LoopedTable*>(credits->findChildByTag(MainMenu::kCreditsTableTag));
    ASSERT_NE(table, nullptr);
    const float win = engine::CCDirector::instance()->getWinSize().width;
    // The table takes the right 60 percent of the window: with a width of 1000 it would be 600
    // wide and stand at x = 400.
    EXPECT_FLOAT_EQ(table->getWidth(), 0.6f * win);
    EXPECT_FLOAT_EQ(table->getPositionX(), win - table->getWidth());
    EXPECT_FALSE(table->isVisible());
    // 16 headings, 17 names, 18 thanks, the address, 13 portraits and the empty space on top.
    EXPECT_EQ(table->getItems().size(), 16u + 17u + 18u + 1u + 13u + 1u);
    frames(5);
    EXPECT_TRUE(table->isVisible());
    EXPECT_TRUE(table->isStarted());
    EXPECT_EQ(childCount(credits), 2u) << "the tap caption";
    // The column's top starts 500 points above the window's bottom and rises at 100 points a second.
    const float top = table->getContent()->getPositionY() + table->getColumnHeight();
    // The column rises 100 / 30 = 3.33 points a frame. The upper bound allows two frames of that,
    // about 506.7, so the start has to fall late within the five frames above.
    EXPECT_GE(top, 500.0f);
    EXPECT_LE(top, 500.0f + 100.0f * 2 / 30 + 0.01f);
    int tilted = 0;
    for (engine::CCNode* item : table->getItems())
        if (item->getRotation() != 0)
            ++tilted;
    // The angles are random, so the test asks only that some item leans and not which one or how
    // far.
    EXPECT_GT(tilted, 0) << "portraits lean by a random angle";

    // No frame runs after the tap: the credits are gone and both menus are back on as soon as the
    // touch is handled.
    tap(80, 60);
    EXPECT_EQ(menu->getCredits(), nullptr);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kCreditsTag), nullptr);
    EXPECT_TRUE(menu->getStartMenu()->isTouchEnabled());
    EXPECT_TRUE(menu->getOptionsMenu()->isTouchEnabled());
}

TEST_F(MainMenuTest, TheUpdateNotesGiveExactlyOneCandyAndLetNothingUnderThemReact)
{
    AchievementsPaused paused;
    saveProfile(3);
    MainMenu* menu = runMenu();
    // Read before Continue, so the final count is compared with the value the profile had before
    // the notes.
    const int candies = ProfileManager::getInstance()->getCurrentProfile()->getInt(8);
    menu->continueGame();
    // 13 frames are 0.43 s, just past the delay of 0.4 s before the notes appear.
    frames(13);
    auto* popup = dynamic_cast<UpdatePopup*>(menu->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTouchPriority(), StandardOfficePopup::kTouchPriority);
    EXPECT_EQ(popup->getMenu()->getTouchPriority(), StandardOfficePopup::kMenuTouchPriority);
    int found = 0;
    struct Counter : MinigameEventListener {
        int* count;
        explicit Counter(int* c) : count(c) {}
        bool handleEvent(MinigameEvent*) override
        {
            ++*count;
            return false;
        }
        void registerEvents() override { MinigameEventBus::subscribe(this, 89); }
    } counter(&found);
    counter.registerEvents();
    // The first close may lead to the popup's removal. The extra reference keeps the object alive
    // for the second call and is given back at the end of the test.
    popup->retain();
    popup->close();
    // The second close must do nothing: one candy, one event and marker 4 are expected from the
    // pair.
    popup->close();
    MinigameEventBus::unsubscribe(&counter, 89);
    EXPECT_EQ(ProfileManager::getInstance()->getCurrentProfile()->getInt(8), candies + 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(ProfileManager::getInstance()->getCurrentProfile()->updatePopup, 4);
    popup->release();
}

TEST_F(MainMenuTest, DismissingTheAbandonQuestionContinuesAgainAndConfirmingLeavesForTheOffice)
{
    saveProfile(4);
    MainMenu* menu = runMenu();
    menu->showAbandonConfirm();
    auto* confirm = dynamic_cast<ConfirmPopup*>(menu->findChildByTag(MinigameScene::kConfirmPopupTag));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMode(), ConfirmPopup::kModeAbandonContinue);
    // Answering no doesn't leave the player on the menu: once the question has closed, Continue
    // starts again by itself and leads to the office.
    confirm->onNo(nullptr);
    frames(5);  // 117 once it has closed: Continue again, to the office
    auto* transition = dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDestination(), kTransitionToOffice);

    // The first answer has already left the menu, so the other one needs a new menu with its own
    // question.
    menu = runMenu();
    menu->showAbandonConfirm();
    confirm = dynamic_cast<ConfirmPopup*>(menu->findChildByTag(MinigameScene::kConfirmPopupTag));
    ASSERT_NE(confirm, nullptr);
    // Confirming leads to the case office, a different destination from the plain office reached
    // after no.
    confirm->onYes(nullptr);
    frame();
    transition = dynamic_cast<DetectiveTransition*>(director->getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getDestination(), kTransitionToCaseOffice);
}
