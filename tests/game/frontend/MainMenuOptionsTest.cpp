// The main menu's options popup and its iCloud page: pages and back, the music and sound switches with their
// off marks, transitions, the language cycle, the notification rows, the legal links, the hold to confirm,
// and the status popup's polling (results, the 10 s time-out, a late answer after it, the menu's rebuild).
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCTransitionFade.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/DeviceLanguage.h"
#include "game/frontend/ICloudPopup.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MainMenuOptions.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "host/dispatch/MainQueue.h"
#include "host/links/Links.h"
#include "host/settings/PlatformSettings.h"
#include "platform/IOSWrapper.h"

#include <memory>

using namespace frontend_test;

namespace {

// Drives the options popup on a real menu that runs in the director. Settings live in memory and a
// temporary directory plays the cloud. openOptions() comes first in a test, because it fills the
// menu pointer that message() and messages() read.
class MainMenuOptionsTest : public FrontEndTest {
protected:
    // The main queue and the iCloud status outlive a single test, so they are cleared here and
    // again in TearDown. If loading the world fails, the assert leaves SetUp early and GoogleTest
    // skips the test body, but TearDown still runs.
    void SetUp() override
    {
        FrontEndTest::SetUp();
        Settings::create();
        ASSERT_NE(LoadingScene::create(), nullptr);
        settings = std::make_shared<host::settings::MemorySettings>();
        // The cloud is an ordinary folder here: a file written under this path is what a download
        // finds. A test can set the key again later, since the installed settings and this member
        // are the same object.
        settings->set("icloud.folder", cloud.path());
        host::settings::PlatformSettings::install(settings);
        host::dispatch::discardMain();
        IOSWrapper::resetICloudStatus();
    }
    void TearDown() override
    {
        // The device language source is process-wide, so the one set by the Impressum test must
        // not reach the next test.
        setDeviceLanguageSource(nullptr);
        host::dispatch::discardMain();
        IOSWrapper::resetICloudStatus();
        host::settings::PlatformSettings::install(nullptr);
        FrontEndTest::TearDown();
    }

    // Starts the game on a throwaway menu that is not kept in the menu member. The frame lets the
    // requested scene change run before a test opens the options on a new menu.
    void saveProfile()
    {
        MainMenu::create()->startNewGame();
        frame();
    }

    // Each call builds a new menu and replaces the running scene, so an options pointer from an
    // earlier call has to be fetched again. The result is null if the popup is absent or of
    // another class.
    MainMenuOptions* openOptions()
    {
        menu = MainMenu::create();
        if (director->getRunningScene())
            director->replaceScene(OfficeScene::sceneFor(menu));
        else
            director->runWithScene(OfficeScene::sceneFor(menu));
        // Frames are 1/30 s, so 90 of them make 3 s. That covers the 0.5 s wait and the 2 s
        // foreground section after which the menu takes touches.
        frames(90);
        menu->openOptions();
        frames(10);
        return dynamic_cast<MainMenuOptions*>(menu->findChildByTag(MainMenu::kOptionsPopupTag));
    }

    // Looks the button up by tag at every call, so a check after a toggle sees the icon as it is
    // then. Null means no button of that tag, a node of another class, or a button without an
    // icon.
    static engine::CCSprite* icon(MainMenuOptions* options, int tag)
    {
        auto* button = dynamic_cast<NoteButton*>(options->getButtonMenu()->findChildByTag(tag));
        return button ? button->getIcon() : nullptr;
    }

    // A touch at a point of the options' frame, in the window.
    void touchFrameAt(MainMenuOptions* options, const engine::CCPoint2D& local, bool lift)
    {
        // The point is read in the frame's own coordinates, which suits the positions of the
        // targets and rows the tests pass in. Without lift, finger 0 stays down and the caller has
        // to end the touch.
        const engine::CCPoint2D at = options->getFrame()->localToWorld(local);
        touchBegin(0, at.x, at.y);
        if (lift)
            touchEnd(0, at.x, at.y);
    }

    // As the menu presses an item: the page it rebuilds may drop the item.
    static void press(engine::CCMenuItem* item)
    {
        ASSERT_NE(item, nullptr);
        // The extra reference keeps the item alive until activate() has returned. Without it, a
        // callback that rebuilds the page could destroy the object whose method is still running.
        item->retain();
        item->activate();
        item->release();
    }

    // Looks at the menu's direct children only. The child array can be null on a node without
    // children, hence the test inside the loop condition.
    std::vector<ICloudPopup*> messages() const
    {
        std::vector<ICloudPopup*> found;
        engine::CCArray* children = menu->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i)
            if (auto* popup = dynamic_cast<ICloudPopup*>(children->objectAtIndex(i)))
                found.push_back(popup);
        return found;
    }

    // The one message popup on the menu, or null.
    ICloudPopup* message() const
    {
        const auto found = messages();
        // Two popups also give null, so a non-null result proves that exactly one is up. That is
        // how the tests see a result replace the waiting popup instead of lying on top of it.
        return found.size() == 1 ? found[0] : nullptr;
    }

    // Holds the download (or upload) target until the indicator is full: the waiting popup comes up.
    void holdTarget(MainMenuOptions* options, engine::CCNode* target)
    {
        touchFrameAt(options, target->getPosition(), false);
        // 70 frames are 2.33 s, just past the 2.25 s the hold needs. The finger is lifted only
        // after that, because an earlier release cancels the hold.
        frames(70);  // 0.25 + 2 s
        touchEnd(0, 0, 0);
    }

    // Transfer answers arrive through the main queue, and frames() alone does not deliver them. A
    // test therefore decides when the cloud answers. Repeated passes also run work that an earlier
    // pass has queued.
    void drain(int passes = 8)
    {
        for (int i = 0; i < passes; ++i)
            host::dispatch::drainMain();
    }

    det::test::TempDir cloud;
    std::shared_ptr<host::settings::MemorySettings> settings;
    MainMenu* menu = nullptr;
};

} // namespace

// The steps are one continuous walk: each starts on the page the step before left, so they can't
// be reordered alone. Back goes up one level, from notifications to options and from there to the
// main page.
TEST_F(MainMenuOptionsTest, PagesFollowTheirButtonsAndBackAsItsTableAndTheBackKeyDoesNothing)
{
    MainMenuOptions* options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getPopupType(), OfficePopupMainMenuOptions);
    EXPECT_EQ(options->getPage(), kOptionsPageMain);
    EXPECT_EQ(options->getCornerMenu()->getChildren()->count(), 1u) << "close only on the main page";
    const struct {
        const char* button;  // on the current page; null: the back button
        int page;
    } steps[] = {
        {"MM_OPTIONS", kOptionsPageOptions},       {"BT_NOTIFICATIONS", kOptionsPageNotifications},
        {nullptr, kOptionsPageOptions},            {"MM_ICLOUD_SYNC", kOptionsPageICloud},
        {nullptr, kOptionsPageOptions},            {nullptr, kOptionsPageMain},
        {"BT_PRIVACY_SETTINGS", kOptionsPagePrivacy}, {nullptr, kOptionsPageMain},
    };
    for (const auto& step : steps) {
        if (step.button) {
            // Searches the page now showing by caption key. A null result can therefore also mean
            // that the previous step ended on the wrong page, which is why the message prints the
            // page.
            NoteButton* button = options->findButton(step.button);
            ASSERT_NE(button, nullptr) << step.button << " on page " << options->getPage();
            press(button);
        } else {
            options->onBackButton(nullptr);
        }
        EXPECT_EQ(options->getPage(), step.page) << (step.button ? step.button : "back");
        EXPECT_EQ(options->getCornerMenu()->getChildren()->count(), step.page == kOptionsPageMain ? 1u : 2u);
    }
    // onBack() is the back key and onBackButton() the corner button. The ten frames give a wrongly
    // started close the time to finish, so that finding the popup afterwards means something.
    options->onBack();
    frames(10);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kOptionsPopupTag), options) << "the back key does nothing";
    options->onBackButton(nullptr);  // on the main page: closes
    frames(10);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kOptionsPopupTag), nullptr);
}

TEST_F(MainMenuOptionsTest, SwitchesShowTheirStateStoreItAndSetTheVolumeAtOnce)
{
    // The states are set before the popup is built, one on and one off. Both ways of drawing a
    // switch are seen at once, and the two toggles below run in opposite directions.
    IOSWrapper::setMusicEnabled(true);
    IOSWrapper::setSoundEnabled(false);
    MainMenuOptions* options = openOptions();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isSoundOn());
    EXPECT_FALSE(AudioManager::getInstance()->isSoundOn());
    ASSERT_NE(icon(options, MainMenuOptions::kSoundTag), nullptr);
    EXPECT_NE(icon(options, MainMenuOptions::kSoundTag)->findChildByTag(MainMenuOptions::kOffMarkTag), nullptr);
    // An off switch is dimmed to opacity 100 as well as marked; switching it on brings it back to
    // 255.
    EXPECT_EQ(icon(options, MainMenuOptions::kSoundTag)->getOpacity(), 100);
    EXPECT_EQ(icon(options, MainMenuOptions::kMusicTag)->findChildByTag(MainMenuOptions::kOffMarkTag), nullptr);

    options->getButtonMenu()->findChildByTag(MainMenuOptions::kMusicTag);
    // Music is switched through its button, which covers the link from tag to callback. Sound is
    // switched below by calling the method itself.
    dynamic_cast<NoteButton*>(options->getButtonMenu()->findChildByTag(MainMenuOptions::kMusicTag))->activate();
    EXPECT_FALSE(IOSWrapper::isMusicEnabled());
    EXPECT_FALSE(AudioManager::getInstance()->isMusicOn());
    EXPECT_NE(icon(options, MainMenuOptions::kMusicTag)->findChildByTag(MainMenuOptions::kOffMarkTag), nullptr);
    options->toggleSound();
    EXPECT_TRUE(IOSWrapper::isSoundEnabled());
    EXPECT_TRUE(AudioManager::getInstance()->isSoundOn());
    EXPECT_EQ(icon(options, MainMenuOptions::kSoundTag)->findChildByTag(MainMenuOptions::kOffMarkTag), nullptr);
    EXPECT_EQ(icon(options, MainMenuOptions::kSoundTag)->getOpacity(), 255);

    // The options page keeps the states; transitions flip caption, colour and user default.
    press(options->findButton("MM_OPTIONS"));
    // The icon now belongs to the options page, so the mark shows that the new page was built from
    // the stored state.
    EXPECT_NE(icon(options, MainMenuOptions::kMusicTag)->findChildByTag(MainMenuOptions::kOffMarkTag), nullptr);
    ASSERT_NE(options->getTransitionsButton(), nullptr);
    // Caption and user default are opposites: the default stores whether to skip transitions, so
    // MM_TRANS_ON goes with false and the first press gives MM_TRANS_OFF with true.
    EXPECT_EQ(options->getTransitionsButton()->getCaption()->getKey(), "MM_TRANS_ON");
    press(options->getTransitionsButton());
    EXPECT_TRUE(IOSWrapper::getSkipTransitions());
    EXPECT_EQ(options->getTransitionsButton()->getCaption()->getKey(), "MM_TRANS_OFF");
    press(options->getTransitionsButton());
    EXPECT_FALSE(IOSWrapper::getSkipTransitions());
}

TEST_F(MainMenuOptionsTest, TheLanguageButtonCyclesFourLanguagesRelabelsMenuAndPopupAndSavesIt)
{
    MainMenuOptions* options = openOptions();
    ASSERT_NE(options, nullptr);
    press(options->findButton("MM_OPTIONS"));
    const char* const expected[] = {"LANG_DE", "LANG_POL", "LANG_ZH_CN", "LANG_ENG"};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(options->getLanguageButton(), nullptr);
        press(options->getLanguageButton());
        // Language numbers wrap after the fourth press: i = 0 gives 1 with LANG_DE, i = 3 gives 4
        // % 4 = 0 with LANG_ENG. The caption names the language now in use, not the next one.
        const int language = (i + 1) % 4;
        EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), language);
        EXPECT_EQ(Settings::getInstance()->getLanguage(), language);
        EXPECT_TRUE(det::test::fileExists(documentsFile("settings.rvk")));
        ASSERT_NE(options->getLanguageButton(), nullptr);
        EXPECT_EQ(options->getLanguageButton()->getCaption()->getKey(), expected[i]);
        EXPECT_EQ(options->getLanguageButton()->getCaption()->getString(),
                  StringDatabase::getInstance()->getText(expected[i]));
        EXPECT_EQ(options->getFrame()->getTitle()->getString(), StringDatabase::getInstance()->getText("MM_OPTIONS"));
        // The menu's own item, under the open popup, has to follow the change too. It is fetched
        // again in every round because the menu may have put a new item in its place.
        auto* item = dynamic_cast<engine::CCMenuItemLabel*>(menu->getOptionsItem());
        ASSERT_NE(item, nullptr);
        auto* label = dynamic_cast<engine::CCLabelTTF*>(item->getLabel());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), StringDatabase::getInstance()->getText("MM_OPTIONS"));
    }
}

TEST_F(MainMenuOptionsTest, NotificationRowsAreSpacedWrapAndFlipTheirUserDefault)
{
    MainMenuOptions* options = openOptions();
    ASSERT_NE(options, nullptr);
    press(options->findButton("MM_OPTIONS"));
    press(options->findButton("BT_NOTIFICATIONS"));
    const auto& rows = options->getNotificationRows();
    ASSERT_EQ(rows.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getTag(), 100 + static_cast<int>(i));
        // The limit comes to 344.5 points, of which 300 are the caption's wrapping width and 0.5
        // is tolerance.
        EXPECT_LE(rows[i]->getContentSize().width, 32 + 300 + 12 + 0.5f) << "captions over 300 points wrap";
        // A row's position is taken as its centre, so half its height leads to an edge. Rows 40
        // and 60 high, for example, need centres 20 + 10 + 30 = 60 points apart.
        if (i > 0) {
            // 10 points between the boxes of two neighbours, also under a wrapped one.
            const float upperBottom = rows[i - 1]->getPositionY() - rows[i - 1]->getContentSize().height / 2;
            const float lowerTop = rows[i]->getPositionY() + rows[i]->getContentSize().height / 2;
            EXPECT_FLOAT_EQ(upperBottom - lowerTop, 10);
        }
    }
    EXPECT_GT(rows[3]->getContentSize().height, rows[0]->getContentSize().height) << "the long caption wrapped";

    // The stored value is read first and not assumed, so the test holds whichever way the default
    // starts.
    const bool before = IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_SWEETS");
    // The same mark is checked again after the tap, so a tap has to flip the existing node and not
    // rebuild the row.
    engine::CCNode* check = rows[1]->findChildByTag(MainMenuOptions::kCheckTag);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->isVisible(), before);
    // A real touch at the row's position, so the hit test is covered along with the switching.
    touchFrameAt(options, rows[1]->getPosition(), true);
    EXPECT_EQ(IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_SWEETS"), !before);
    EXPECT_EQ(check->isVisible(), !before);
    EXPECT_EQ(IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_ORDER"),
              rows[0]->findChildByTag(MainMenuOptions::kCheckTag)->isVisible());
}

TEST_F(MainMenuOptionsTest, TheImpressumIsOfferedOnlyToGermanUsers)
{
    // The language source is set before each popup is built. The last check compares presence with
    // the flag, so the button must be missing in the first round and there in the second.
    for (bool german : {false, true}) {
        if (german)
            setDeviceLanguageSource([] { return static_cast<int>(kDeviceLanguageGerman); });
        else
            setDeviceLanguageSource([] { return static_cast<int>(kDeviceLanguageEnglish); });
        MainMenuOptions* options = openOptions();
        ASSERT_NE(options, nullptr);
        press(options->findButton("BT_PRIVACY_SETTINGS"));
        EXPECT_EQ(options->getPage(), kOptionsPagePrivacy);
        EXPECT_NE(options->findButton("BT_USER_AGREEMENT"), nullptr);
        EXPECT_NE(options->findButton("BT_PRIVACY"), nullptr);
        EXPECT_EQ(options->findButton("Impressum") != nullptr, german);
    }
}

TEST_F(MainMenuOptionsTest, ThePrivacyLinksReachTheBrowserStandIn)
{
    std::vector<std::string> opened;
    // The observer records each address in the local list, so the test can compare what the two
    // buttons asked for. It is taken away again before the results are read.
    host::links::setLinkObserver([&](const std::string& url, bool) { opened.push_back(url); });
    MainMenuOptions* options = openOptions();
    ASSERT_NE(options, nullptr);
    press(options->findButton("BT_PRIVACY_SETTINGS"));
    press(options->findButton("BT_USER_AGREEMENT"));
    press(options->findButton("BT_PRIVACY"));
    host::links::setLinkObserver(nullptr);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_NE(opened[0], opened[1]);
    for (const std::string& url : opened)
        EXPECT_TRUE(host::links::isWebAddress(url)) << url;
}

TEST_F(MainMenuOptionsTest, AnEarlyReleaseCancelsTheHoldAndOnlyASaveOffersTheUpload)
{
    MainMenuOptions* options = openOptions();
    ASSERT_NE(options, nullptr);
    press(options->findButton("MM_OPTIONS"));
    press(options->findButton("MM_ICLOUD_SYNC"));
    ASSERT_NE(options->getDownloadTarget(), nullptr);
    EXPECT_EQ(options->getUploadTarget(), nullptr) << "a fresh installation has nothing to upload";

    // The finger goes down and stays. The indicator has to exist at once, before any frame has
    // run.
    touchFrameAt(options, options->getDownloadTarget()->getPosition(), false);
    ASSERT_NE(options->getHoldProgress(), nullptr);
    EXPECT_EQ(options->getHoldProgress()->getTag(), MainMenuOptions::kDownloadCode);
    frames(45);  // 1.5 s
    touchEnd(0, 0, 0);
    EXPECT_EQ(options->getHoldProgress(), nullptr);
    // Together with the first 45 frames this makes 85, or 2.83 s. A hold that had survived the
    // release would have completed at 2.25 s and shown a popup by now.
    frames(40);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 0);

    saveProfile();
    // The upload target is looked for on a newly opened popup, after the save exists. The old
    // pointer belongs to the replaced menu.
    options = openOptions();
    press(options->findButton("MM_OPTIONS"));
    press(options->findButton("MM_ICLOUD_SYNC"));
    ASSERT_NE(options->getUploadTarget(), nullptr);
    EXPECT_GT(options->getUploadTarget()->getPositionY(), options->getDownloadTarget()->getPositionY());
}

TEST_F(MainMenuOptionsTest, WithoutACloudAccountCannotConnectFollowsOneFrameAfterTheWaitingPopup)
{
    settings->set("icloud.folder", "");
    MainMenuOptions* options = openOptions();
    // Skips the hold and starts the transfer directly. The waiting popup is up before any frame
    // runs, and one frame later the failure has taken its place.
    options->startDownload();
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kWaiting);
    EXPECT_EQ(message()->getZOrder(), MainMenu::kOptionsPopupZ + 1);
    frame();
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kCannotConnect);
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 0) << "the waiting popup's close reset it";
    // A tap closes the result.
    frames(10);
    tap(10, 10);
    frames(5);
    EXPECT_TRUE(messages().empty());
}

TEST_F(MainMenuOptionsTest, TenSecondsWithoutAnswerCountAsCannotConnectAndALateDownloadImportsNothing)
{
    saveProfile();
    // The cloud holds a save of another name.
    ProfileManager* profiles = ProfileManager::getInstance();
    // The name tells the two saves apart. The order matters: save as Cloud, copy that text to the
    // cloud folder, and only then rename and save the local profile.
    profiles->getCurrentProfile()->setString(ProfileValueName, "Cloud");
    profiles->saveCurrentProfile(false);
    cloud.write("Documents/QMRSavedGame", readCurrentSaveText());
    profiles->getCurrentProfile()->setString(ProfileValueName, "Local");
    profiles->saveCurrentProfile(false);

    MainMenuOptions* options = openOptions();
    press(options->findButton("MM_OPTIONS"));
    press(options->findButton("MM_ICLOUD_SYNC"));
    holdTarget(options, options->getDownloadTarget());
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kWaiting);
    // The waiting popup appeared about two frames before the hold helper returned, so 298 more
    // frames bring it close to the 300 that make 10 s. The next four carry it over the limit.
    frames(298);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kWaiting) << "not yet 10 s";
    frames(4);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kCannotConnect);

    // The answer comes after 12 s: the transfer was given up.
    frames(60);
    // Only now is the answer delivered, after the time-out. Neither the profile in memory nor the
    // file on disk may take the name Cloud.
    drain();
    EXPECT_EQ(profiles->getCurrentProfile()->getString(ProfileValueName), "Local");
    EXPECT_EQ(readSaveText(profileSaveFileName(0)).find("Cloud"), std::string::npos);
    EXPECT_EQ(IOSWrapper::getICloudStatus(), 0);
}

TEST_F(MainMenuOptionsTest, ADownloadShowsSuccessAndClosingItRebuildsTheMenu)
{
    saveProfile();
    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->getCurrentProfile()->setString(ProfileValueName, "Cloud");
    profiles->saveCurrentProfile(false);
    cloud.write("Documents/QMRSavedGame", readCurrentSaveText());
    profiles->getCurrentProfile()->setString(ProfileValueName, "Local");
    profiles->saveCurrentProfile(false);

    MainMenuOptions* options = openOptions();
    options->startDownload();
    frames(5);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kWaiting);
    // The answer runs in the main queue first; the popup polls the status on the following frame
    // and only then changes to the success message.
    drain();
    frame();
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->getMessageType(), ICloudPopup::kDownloaded);
    EXPECT_EQ(profiles->getCurrentProfile()->getString(ProfileValueName), "Cloud");
    frames(5);
    message()->close();
    frame();
    // While the scenes change, the running scene is the fade itself. After 30 more frames, 1 s,
    // the new menu has to be the running one.
    EXPECT_NE(dynamic_cast<engine::CCTransitionFade*>(director->getRunningScene()), nullptr);
    frames(30);
    EXPECT_NE(dynamic_cast<MainMenu*>(OfficeScene::getRunning()), nullptr);
    // The old pointer is only compared, not followed, as its menu may already have been released.
    EXPECT_NE(OfficeScene::getRunning(), menu);
}
