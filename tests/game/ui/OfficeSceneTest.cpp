// The screen base: unlock popups from the shared queues (each id once, tools first, never over a popup or a
// dialogue, posters waiting for an office screen), challenge windows, achievement notices one at a time,
// "Go back", the shop helpers over an open popup, the skipped-dialogue tap and the scene a screen runs in.
#include "tests/game/ui/ScreenFixture.h"

#include "engine/core/CCDirector.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/office/AchievementUnlockedPopup.h"
#include "game/office/UnlockPopup.h"
#include "game/rules/ChallengeCompletedWindow.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/Task.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/InAppConfirmationPopup.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/TapClosingPopup.h"

using namespace screen_test;
using namespace engine;

namespace {

// Drives real screens with bus events, simulated taps and counted frames, then reads back which
// popup, window or notice is up. The posting helpers feed the queues, shownUnlock identifies the
// unlock popup in front, and closeByTap closes it and gives the next one time to appear. The
// queues, the cases and the bus are reached through statics, so they are shared by the screens a
// test creates. Expected values therefore depend on the order of posts, closings and frames.
class OfficeSceneTest : public ScreenTest {
protected:
    static void unlockTool(int id) { MinigameEventBus::post(new MinigameEventToolUnlocked(new EventData<int>(id))); }
    static void unlockPoster(int id) { MinigameEventBus::post(new EventPosterUnlocked(new EventData<int>(id))); }
    static void unlockBonusCase(int id) { MinigameEventBus::post(new EventBonusCaseUnlocked(new EventData<int>(id))); }

    TapClosingPopup* openPlainPopup(OfficeScene* screen, int type = OfficePopupTimers)
    {
        // new gives the popup one reference and autorelease gives that one up later, so afterwards
        // it lives only as long as the screen holds it. A test that reads the popup after its
        // closing must retain it first.
        auto* popup = new TapClosingPopup(screen, type);
        popup->initPopup("");
        popup->autorelease();
        screen->showPopup(popup);
        return popup;
    }

    // The unlock popup on the screen: its kind and id, or (-1, -1).
    static std::pair<int, int> shownUnlock(OfficeScene* screen)
    {
        // The cast gives null both when no popup is open and when the open one is of another kind,
        // so (-1, -1) covers both cases.
        auto* popup = dynamic_cast<UnlockPopup*>(screen->getCurrentPopup());
        return popup ? std::make_pair(popup->getKind(), popup->getUnlockedId()) : std::make_pair(-1, -1);
    }

    // A tap closes the current popup; a few frames let its screen finish with it.
    void closeByTap()
    {
        tap(512, 384);
        frames(12);
    }
};

} // namespace

TEST_F(OfficeSceneTest, AScreenRunsInASceneOfItsOwnAndIsFoundAgain)
{
    TestScreen* screen = TestScreen::create();
    // The first call puts the screen into a scene; the second must find that parent and return it,
    // because a node can have only one parent.
    CCScene* scene = OfficeScene::sceneFor(screen);
    EXPECT_EQ(screen->getParent(), scene);
    EXPECT_EQ(OfficeScene::sceneFor(screen), scene) << "wrapped once";
    director->runWithScene(scene);
    frame();
    EXPECT_EQ(OfficeScene::getRunning(), screen);
    ASSERT_NE(screen->getTopBar(), nullptr);
    EXPECT_EQ(screen->getTopBar()->getZOrder(), OfficeScene::kTopBarZ);
    EXPECT_EQ(screen->popupZ(), 2);
    // With 0 as argument the screen gets no top bar, while the default used above gives one. Tests
    // that don't need the bar use the 0 form.
    EXPECT_EQ(TestScreen::create(0)->getTopBar(), nullptr);
}

TEST_F(OfficeSceneTest, ANewDayClearsTheAdvertsWatchedToday)
{
    profile->watchedAdsToday = 3;
    // The day is a whole number of 86400-second days: a clock of 172800 to 259199 gives 2. Storing
    // today's number makes the count of 3 belong to today.
    profile->adDay = static_cast<int>(profileNow() / 86400);
    TestScreen::create(0);
    EXPECT_EQ(profile->watchedAdsToday, 3);
    // One day back is enough to make the stored day differ. The count is cleared while a screen is
    // created, so a second screen is needed to see it.
    profile->adDay -= 1;
    TestScreen::create(0);
    EXPECT_EQ(profile->watchedAdsToday, 0);
}

TEST_F(OfficeSceneTest, UnlocksWaitBehindAnOpenPopupAreQueuedOnceAndToolsComeFirst)
{
    TestScreen* screen = show(TestScreen::create());
    TapClosingPopup* popup = openPlainPopup(screen);
    frames(10);
    // The poster is posted before the tools on purpose: posts of 31, 107, 107 and 109 must come
    // out as 107, 109, 31, which plain arrival order would not give.
    unlockPoster(31);
    unlockTool(107);
    unlockTool(107);
    EXPECT_EQ(screen->getCurrentPopup(), popup) << "no unlock popup over another popup";
    // The queue is static, so it can be read without the screen. It holds 107 once although the
    // event was posted twice.
    EXPECT_EQ(OfficeScene::toolUnlockQueue(), std::deque<int>({107}));

    closeByTap();
    // Closing a plain popup does not bring up the waiting unlocks by itself, unlike closing an
    // unlock popup.
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
    unlockTool(109);  // the next unlock event shows the waiting ones, tools first
    EXPECT_EQ(shownUnlock(screen), std::make_pair(int(UnlockPopup::kTool), 107));
    EXPECT_EQ(screen->getCurrentPopup()->getZOrder(), screen->popupZ());
    // The screen takes no touches while the popup is up; they come back only after the last one in
    // the chain has closed.
    EXPECT_FALSE(screen->isTouchEnabled());
    frames(6);
    EXPECT_EQ(countSound(114), 2) << "the plain popup's and the unlock popup's";

    closeByTap();  // each unlock popup, when closed, shows the next
    EXPECT_EQ(shownUnlock(screen), std::make_pair(int(UnlockPopup::kTool), 109));
    closeByTap();
    EXPECT_EQ(shownUnlock(screen), std::make_pair(int(UnlockPopup::kPoster), 31));
    closeByTap();
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
    EXPECT_TRUE(screen->isTouchEnabled());
    // One report for each closed popup: the plain one, tools 107 and 109, and poster 31.
    EXPECT_EQ(screen->closedReports.size(), 4u);
}

TEST_F(OfficeSceneTest, NoUnlockPopupOverADialogueOrWhereTheScreenRefuses)
{
    TestScreen* screen = show(TestScreen::create());
    int dialogue = 0;
    // The address of a local int stands for an open dialogue. It only has to be non-null and must
    // not be followed as a DialogFrame, and it has to be cleared before the int goes out of scope.
    screen->setDialogFrame(reinterpret_cast<DialogFrame*>(&dialogue));
    unlockTool(104);
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
    screen->setDialogFrame(nullptr);
    // The unlock refused during the dialogue is still queued, so asking directly shows 104 without
    // a new event.
    EXPECT_TRUE(screen->showNextUnlockPopup());
    EXPECT_EQ(shownUnlock(screen), std::make_pair(int(UnlockPopup::kTool), 104));
    EXPECT_FALSE(screen->showNextUnlockPopup()) << "never stacked";
}

TEST_F(OfficeSceneTest, InAMinigamePostersAndTheBonusCasesBehindThemWaitForAnOfficeScreen)
{
    Case* c = Case::getCase(6);
    ASSERT_NE(c, nullptr);
    // Cleared first, so that the true value checked below can only come from the bonus case event.
    c->secretCaseFoundThisPass = false;
    auto* minigame = new MinigameScene(MinigameTypeBoard, c);
    minigame->autorelease();
    show(minigame);
    unlockPoster(12);
    unlockBonusCase(150);
    // The case is marked as soon as the event arrives, even though its popup has to wait.
    EXPECT_TRUE(c->secretCaseFoundThisPass);
    EXPECT_EQ(minigame->getCurrentPopup(), nullptr);
    EXPECT_TRUE(minigame->showNextUnlockPopup()) << "answered as shown, so nothing else is offered";
    // The answer was true, yet no popup is open: the return value alone does not prove that
    // something is on the screen.
    EXPECT_EQ(minigame->getCurrentPopup(), nullptr);
    unlockTool(103);  // tools are shown in a minigame
    EXPECT_EQ(shownUnlock(minigame), std::make_pair(int(UnlockPopup::kTool), 103));

    // The waiting entries outlive the minigame and pass to the next screen. Poster 12 comes first
    // there and tool 103 is not shown again, so a tool leaves its queue once it has been shown.
    TestScreen* office = show(TestScreen::create());
    EXPECT_TRUE(office->showNextUnlockPopup());
    EXPECT_EQ(shownUnlock(office), std::make_pair(int(UnlockPopup::kPoster), 12));
    closeByTap();
    EXPECT_EQ(shownUnlock(office), std::make_pair(int(UnlockPopup::kBonusCase), 150));
}

TEST_F(OfficeSceneTest, ChallengesGetTheirWindowsOneAfterAnotherAndCaseTasksNone)
{
    TestScreen* screen = show(TestScreen::create());
    Task caseTask;
    caseTask.kind = kTaskKindCase;
    // The events, the queue and the windows pass these tasks on by address, so the tasks must stay
    // in scope until the last window has gone.
    Task first, second;
    for (Task* t : {&first, &second}) {
        t->kind = kTaskKindChallenge;
        t->level = -1;
    }
    auto complete = [](Task* task) { MinigameEventBus::post(new MinigameEventTaskCompleted(new SpecialEventData<Task*>(task))); };
    // The case task goes first, while no window is up, so the missing window shows that its kind
    // is filtered out and not merely waiting its turn.
    complete(&caseTask);
    EXPECT_EQ(screen->getChallengeWindow(), nullptr);
    EXPECT_EQ(countSound(129), 0);

    complete(&first);
    complete(&second);
    ChallengeCompletedWindow* window = screen->getChallengeWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getTasks(), std::vector<Task*>({&first}));
    EXPECT_EQ(window->getZOrder(), OfficeScene::kChallengeWindowZ);
    // The task being shown stays in the queue until its window ends, so the size is 2 and not 1.
    EXPECT_EQ(screen->getChallengeWindowQueue().size(), 2u);
    EXPECT_EQ(countSound(129), 1);
    // The bubble hangs above the top edge, slides down by its height, stays, and slides back: 1.8 s in all.
    const float top = CCDirector::instance()->getWinSize().height;
    const float height = window->getContentSize().height;
    EXPECT_FLOAT_EQ(window->getPositionY(), top);
    EXPECT_TRUE(window->getLine()->isTicked());
    frames(18);
    EXPECT_NEAR(window->getPositionY(), top - height, 0.5f);
    // 18 + 35 = 53 frames is just short of the window's end, and the 3 frames below bring it to
    // 56, just past it. A changed slide or waiting time shows up in one of the two checks.
    frames(35);
    EXPECT_EQ(screen->getChallengeWindow(), window) << "still sliding back";
    frames(3);
    ASSERT_NE(screen->getChallengeWindow(), nullptr);
    EXPECT_NE(screen->getChallengeWindow(), window);
    EXPECT_EQ(screen->getChallengeWindow()->getTasks(), std::vector<Task*>({&second}));
    EXPECT_EQ(countSound(129), 2);
    // The second window gets the same 56 frames. The empty queue shows that a finished window also
    // removes its own entry.
    frames(56);
    EXPECT_EQ(screen->getChallengeWindow(), nullptr);
    EXPECT_TRUE(screen->getChallengeWindowQueue().empty());
}

TEST_F(OfficeSceneTest, AchievementNoticesSlideInOneAtATime)
{
    TestScreen* screen = show(TestScreen::create(0));
    // Both definitions are queued by address and compared by address, so they must outlive the
    // notices made from them.
    AchievementDefinition first(1, "ACH_FIRST", "", 1, 0, 1, 0, 0, false, 0, "", false, 0);
    AchievementDefinition second(2, "ACH_SECOND", "", 1, 0, 1, 0, 0, false, 0, "", false, 0);
    for (AchievementDefinition* a : {&first, &second})
        MinigameEventBus::post(new MinigameEventQueueAchievementPopup(new EventData<AchievementDefinition*>(a)));
    // Posting only queues the achievements; the screen takes up the first one during a frame.
    frame();
    auto* notice = dynamic_cast<AchievementUnlockedPopup*>(screen->findChildByTag(OfficeScene::kAchievementNoticeTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getAchievement(), &first);
    EXPECT_EQ(notice->getZOrder(), OfficeScene::kAchievementNoticeZ);
    // The notice starts its own height below its resting place at 0. At a height of 100 it would
    // rise from -100 to 0.
    EXPECT_FLOAT_EQ(notice->getPositionY(), -notice->getContentSize().height);
    EXPECT_EQ(countSound(113), 1);
    frames(12);
    EXPECT_FLOAT_EQ(notice->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(notice->getPositionX(), 512.0f);
    frames(50);  // still up after the wait, the second notice waiting
    EXPECT_EQ(screen->findChildByTag(OfficeScene::kAchievementNoticeTag), notice);
    // A notice leaves the queue when it is shown, so only the second is counted here. The
    // challenge queue differs in keeping the entry on show.
    EXPECT_EQ(ProfileManager::getInstance()->countQueuedAchievements(), 1u);
    frames(16);
    auto* next = dynamic_cast<AchievementUnlockedPopup*>(screen->findChildByTag(OfficeScene::kAchievementNoticeTag));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getAchievement(), &second);
    EXPECT_EQ(countSound(113), 2);

    // The notice event itself shows at once; without an achievement it does nothing.
    MinigameEventBus::post(new MinigameEvent("", OfficeScene::kEventAchievementNotice,
                                             new EventData<AchievementDefinition*>(nullptr)));
    // The sound count is still 2, which shows that the null achievement made no notice.
    EXPECT_EQ(countSound(113), 2);
    // Lets the second notice run out before the definition it points to goes out of scope.
    frames(80);
}

TEST_F(OfficeSceneTest, GoBackIsConsumedAfterTheBarsMenuIsDisabled)
{
    TestScreen* screen = show(TestScreen::create());
    EXPECT_TRUE(TopBar::isMenuEnabled());
    int laterListeners = 0;
    // It subscribes after the screen does, so it stands behind the screen for the same event and
    // counts only what the screen lets through. Its own handler returns false, which consumes
    // nothing.
    struct Later : MinigameEventListener {
        int* seen;
        explicit Later(int* s) : seen(s) { registerEvents(); }
        bool handleEvent(MinigameEvent*) override { ++*seen; return false; }
        void registerEvents() override { MinigameEventBus::subscribe(this, kEventGoBack); }
    } later(&laterListeners);
    MinigameEventBus::post(new EventGoBack());
    EXPECT_EQ(screen->backs, 1);
    // The screen recorded the menu's state at the moment its back action ran, so this checks the
    // order of the two steps and not just the final state.
    EXPECT_FALSE(screen->menuEnabledAtBack);
    EXPECT_EQ(laterListeners, 0) << "consumed";
}

TEST_F(OfficeSceneTest, ASkippedDialogueTapsTheScreenWithoutATouch)
{
    TestScreen* screen = show(TestScreen::create(0));
    MinigameEventBus::post(new MinigameEventDialogueSkipped());
    EXPECT_EQ(screen->touchCalls, 0) << "no dialogue open";
    int dialogue = 0;
    screen->setDialogFrame(reinterpret_cast<DialogFrame*>(&dialogue));
    MinigameEventBus::post(new MinigameEventDialogueSkipped());
    EXPECT_EQ(screen->touchCalls, 1);
    // The tap comes with a null touch, so a screen's touch handling must not read a position from
    // it without checking.
    EXPECT_TRUE(screen->nullTouch);
    screen->setDialogFrame(nullptr);
}

TEST_F(OfficeSceneTest, TheShopOverAnOpenPopupSuspendsItAndBringsItBack)
{
    TestScreen* screen = show(TestScreen::create());
    TapClosingPopup* popup = openPlainPopup(screen);
    frames(10);
    screen->openShop(true);
    auto* shop = dynamic_cast<ShopScreen*>(screen->getCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getPage(), 6);
    EXPECT_FALSE(shop->hasBackButton());
    EXPECT_EQ(shop->getScrolledEntry(), 6) << "case 6 is not solved";
    // The popup under the shop is set aside, not closed: it loses touches at once, is hidden a few
    // frames later and stays a child of the screen so that it can return.
    EXPECT_EQ(screen->getSuspendedPopup(), popup);
    EXPECT_FALSE(popup->isTouchEnabled());
    frames(6);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getParent(), screen);

    // Counted after the shop has opened, so that the one extra sound below belongs to the
    // returning popup.
    const int opens = countSound(114);
    shop->onBack();  // without a back button the back action closes the shop
    frames(12);
    EXPECT_EQ(screen->getCurrentPopup(), popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isTouchEnabled());
    EXPECT_EQ(screen->getSuspendedPopup(), nullptr);
    EXPECT_EQ(countSound(114), opens + 1) << "a popup shown again opens with its sound";
    closeByTap();
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
}

TEST_F(OfficeSceneTest, APurchaseOfferOverAnOpenPopupSuspendsItSoItCanStillClose)
{
    TestScreen* screen = show(TestScreen::create());
    // Without this flag a purchase request first shows an offer; with it the shop opens directly,
    // as the next test checks.
    profile->coppaMet = false;
    TapClosingPopup* popup = openPlainPopup(screen);
    // Keeps the popup alive past its closing so that its parent can be read afterwards; the
    // release further down balances it.
    popup->retain();
    frames(10);
    screen->requestPurchase(true);
    auto* offer = dynamic_cast<InAppConfirmationPopup*>(screen->getCurrentPopup());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(screen->getSuspendedPopup(), popup);
    frames(10);
    offer->decline();
    frames(12);
    EXPECT_EQ(screen->getCurrentPopup(), popup);
    closeByTap();
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();

    // Accepted: the shop opens in its place and the popup under it comes back after the shop.
    popup = openPlainPopup(screen);
    frames(10);
    screen->requestPurchase(false);
    offer = dynamic_cast<InAppConfirmationPopup*>(screen->getCurrentPopup());
    ASSERT_NE(offer, nullptr);
    frames(10);
    offer->accept();
    frames(10);
    auto* shop = dynamic_cast<ShopScreen*>(screen->getCurrentPopup());
    ASSERT_NE(shop, nullptr);
    // The request made with false leads to a shop scrolled to no entry, given as -1, while true
    // picks one by case 6.
    EXPECT_EQ(shop->getScrolledEntry(), -1);
    EXPECT_EQ(screen->getSuspendedPopup(), popup);
    screen->requestPurchase(true);
    EXPECT_EQ(screen->getCurrentPopup(), shop) << "nothing while the shop is open";
    shop->onBack();
    frames(12);
    EXPECT_EQ(screen->getCurrentPopup(), popup);
}

TEST_F(OfficeSceneTest, WithTheProfilesConsentThePurchaseOpensTheShopAtOnce)
{
    TestScreen* screen = show(TestScreen::create());
    profile->coppaMet = true;
    // The case is shared, so the flag is put back below. Solved, it moves the scrolled entry from
    // 6 to 7.
    Case::getCase(6)->solved = true;
    screen->requestPurchase(true);
    auto* shop = dynamic_cast<ShopScreen*>(screen->getCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getZOrder(), screen->popupZ(10));
    EXPECT_EQ(shop->getScrolledEntry(), 7);
    Case::getCase(6)->solved = false;

    screen->openShopFromOffice();  // over the open shop
    auto* second = dynamic_cast<ShopScreen*>(screen->getCurrentPopup());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPage(), 1);
    EXPECT_TRUE(second->hasBackButton());
    // Two shops were opened, one by the request and one from the office, but this sound played
    // once.
    EXPECT_EQ(countSound(63), 1);
    frames(10);
}
