// Store purchases and restores through the platform bridge as the player meets them: the in-app status frame
// shows each answer, the offer's kind decides what is granted, analytics get their records.
#include "tests/game/ui/ScreenFixture.h"

#include "engine/core/CCMenu.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/Settings.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/InAppFrame.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/ui/PlaceholderMinigame.h"
#include "host/dispatch/MainQueue.h"
#include "host/links/Links.h"
#include "host/settings/PlatformSettings.h"
#include "host/store/Store.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/IOSWrapper.h"
#include "platform/RewardedVideoOverlay.h"
#include "platform/StorePaymentPrompt.h"
#include "support/HeadlessGL.h"

using namespace screen_test;
using host::store::Store;

namespace {

// Both lists are filled by free functions that hold no pointer to a fixture, so they outlive each
// test. SetUp empties them, and a test that checks two purchases separately has to clear sentNames
// in between.
std::vector<std::string> sentNames;
std::vector<int> postedEvents;

void keepRecord(const SentAnalyticsRecord& record)
{
    sentNames.push_back(record.name);
}

void keepEvent(const MinigameEvent& event)
{
    postedEvents.push_back(event.getId());
}

// Joined with a short suffix by buy(): "truck" is requested as "org.example.demo.truck". Tests
// that call buyProduct themselves write the whole identifier.
constexpr const char* kPrefix = "org.example.demo.";

class PlatformStoreTest : public ScreenTest {
protected:
    // The settings go in before the store and wrapper are touched, with "pay" as the default
    // outcome, so a purchase succeeds unless a test changes it. The screen comes last, once store,
    // session and observers are ready.
    void SetUp() override
    {
        ScreenTest::SetUp();
        settings = std::make_shared<host::settings::MemorySettings>();
        settings->set("store.outcome", "pay");
        host::settings::PlatformSettings::install(settings);
        Store::useFiles(det::test::sourceDir() + "/content/host/store_catalogue.txt",
                        data.path() + "/store_transactions.txt");
        IOSWrapper::getInstance();
        IOSMultiDelegate::sharedInstance()->resetForTests();
        IOSWrapper::resetStoreForTests();
        // Work queued up to here is dropped, so it cannot be run by the first drainMain of the
        // test and grant or report something the test did not cause.
        host::dispatch::discardMain();
        sentNames.clear();
        postedEvents.clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::beginAnalyticsSession();
        // Installed after the session has begun, so anything sent by the start itself stays out of
        // sentNames and the exact list comparisons hold.
        IOSWrapper::setAnalyticsObserver(keepRecord);
        MinigameEventBus::setPostObserver(keepEvent);
        Settings::create();
        screen = show(TestScreen::create());
    }
    // The observers are taken out first, so nothing the remaining steps send or post is recorded.
    // The base fixture goes last because the screen and profile belong to it.
    void TearDown() override
    {
        MinigameEventBus::setPostObserver(nullptr);
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::resetStoreForTests();
        host::dispatch::discardMain();
        host::settings::PlatformSettings::install(nullptr);
        ScreenTest::TearDown();
    }

    // The product list arrives through the main queue, so it counts as loaded only after the
    // drain. A failed ASSERT here leaves just this helper; the calling test goes on.
    void loadProducts()
    {
        IOSWrapper::requestProducts();
        host::dispatch::drainMain();
        ASSERT_TRUE(IOSWrapper::areProductsLoaded());
    }
    // The screen is both the frame's owner in the node tree and the object it is created with. The
    // returned pointer is good only while the frame stays a child or is retained.
    InAppFrame* openFrame(int state = InAppFrameConnecting)
    {
        InAppFrame* frame = InAppFrame::create(screen, state, "");
        screen->addChild(frame, 50);
        return frame;
    }
    // Buys through a new frame and lets the store answer.
    InAppFrame* buy(const std::string& suffix)
    {
        // The frame starts in the connecting state and is handed to the wrapper as the one to
        // update. Because the queue is drained before returning, callers read the final state.
        // Call loadProducts first: a product the list does not hold gets no answer.
        InAppFrame* frame = openFrame();
        IOSWrapper::buyProduct((kPrefix + suffix).c_str(), frame);
        host::dispatch::drainMain();
        return frame;
    }
    // Whole seconds of the manual clock, one frame each.
    void seconds(int n)
    {
        // Stepping one second at a time lets timers see each second pass: seconds(29) is 29 frames
        // of 1,000,000 microseconds, not one jump of 29 s.
        for (int i = 0; i < n; ++i)
            frameAfterMicros(1000000);
    }
    static InAppPurchaseObject* offer(int kind) { return ProfileManager::getInstance()->getInAppProduct(kind); }
    static std::string text(const char* key) { return StringDatabase::getInstance()->getText(key); }

    // The same object that SetUp installs, kept so that a test can change an outcome in the middle
    // and have the next purchase follow it.
    std::shared_ptr<host::settings::MemorySettings> settings;
    TestScreen* screen = nullptr;
};

} // namespace

TEST_F(PlatformStoreTest, PricesAreUnknownUntilTheListArrivesThenEachOfferHasItsCataloguePrice)
{
    EXPECT_EQ(IOSWrapper::formatPrice(0.99f), "");
    loadProducts();
    EXPECT_EQ(IOSWrapper::formatPrice(0.99f), "$0.99");
    // Parsed here directly from the file, so the expected prices do not come from the wrapper
    // under test.
    const host::store::Catalogue catalogue =
        host::store::Catalogue::parse(det::test::readFile(det::test::sourceDir() + "/content/host/store_catalogue.txt"));
    int priced = 0;
    for (InAppPurchaseObject* item : ProfileManager::getInstance()->listInAppProducts()) {
        const host::store::Product* product = catalogue.find(item->productId);
        // Offers the store does not sell know their price from the start.
        const bool storeless = item->productId.empty() || item->productId == "-1";
        // An offer with a real identifier that the catalogue lacks must stay unknown. Only a
        // catalogue match, or an identifier that is empty or "-1", makes the price known.
        EXPECT_EQ(item->priceKnown, product != nullptr || storeless) << item->kind;
        if (!product)
            continue;
        ++priced;
        EXPECT_EQ(item->priceText, IOSWrapper::formatPrice(static_cast<float>(product->price))) << item->kind;
    }
    // Without this count the loop would also pass if no identifier matched, since unmatched offers
    // are skipped. It has to change when offers or catalogue entries are added or removed.
    EXPECT_EQ(priced, 15);
}

TEST_F(PlatformStoreTest, ACandyPackIsGrantedShownAndReportedAndOnlyTheFirstCountsAsFirst)
{
    loadProducts();
    const int before = profile->getInt(ProfileValueSugar);
    const int amount = static_cast<int>(offer(17)->amount);
    InAppFrame* frame = buy("promosweets1");
    EXPECT_EQ(profile->getInt(ProfileValueSugar), before + amount);
    EXPECT_EQ(frame->getState(), InAppFrameSuccess);
    EXPECT_EQ(frame->getIconName(), offer(17)->iconFrame);
    EXPECT_EQ(frame->getText(), text("INAPP_TEXT_SUCCESS_SWEETS"));
    EXPECT_EQ(IOSWrapper::getPendingFrame(), nullptr);
    // The comparison covers order as well as content: the pack's own record, then the
    // first-purchase record, then the general one.
    EXPECT_EQ(sentNames, (std::vector<std::string>{"Buy IAP candies 101", "Buy IAP any first time", "Buy IAP any"}));
    EXPECT_EQ(profile->getInt(ProfileValueEverBoughtIAPs), 1);
    // An empty list shows that the transaction was finished after the grant, so it will not be
    // delivered again.
    EXPECT_TRUE(Store::standard().unfinished().empty());

    sentNames.clear();
    buy("promosweets1");
    // Measured from the same starting value, so both purchases must have added the full amount;
    // only the first-purchase record is missing the second time.
    EXPECT_EQ(profile->getInt(ProfileValueSugar), before + 2 * amount);
    EXPECT_EQ(sentNames, (std::vector<std::string>{"Buy IAP candies 101", "Buy IAP any"}));
}

TEST_F(PlatformStoreTest, TheBundleGrantsTruckAndNewspapersAndARestoreThenGrantsNothing)
{
    loadProducts();
    // Set to 1 so that the bundle's effect shows as a change to the amount of offer 4.
    CountdownTimerManager::sharedManager()->setSpeedFactor(1.0f);
    InAppFrame* frame = buy("promobundle1");
    EXPECT_EQ(frame->getText(), text("INAPP_TEXT_SUCCESS_BUNDLE"));
    EXPECT_FLOAT_EQ(CountdownTimerManager::sharedManager()->getSpeedFactor(), offer(4)->amount);
    // One purchase takes three offers off sale: 4, 5 and 21.
    EXPECT_FALSE(offer(4)->available);
    EXPECT_FALSE(offer(5)->available);
    EXPECT_FALSE(offer(21)->available);
    EXPECT_EQ(sentNames, (std::vector<std::string>{"Buy IAP any first time", "Buy IAP any"}));

    // A candy pack bought too: the restore must give neither it nor the bundle again.
    buy("sweets1");
    const int candies = profile->getInt(ProfileValueSugar);
    // Put back to 1 after the purchase; otherwise the factor would already equal the offer's
    // amount and a second grant would go unnoticed. The restore must still report success although
    // it gives nothing.
    CountdownTimerManager::sharedManager()->setSpeedFactor(1.0f);
    InAppFrame* restoreFrame = openFrame();
    IOSWrapper::restorePurchases(restoreFrame);
    host::dispatch::drainMain();
    EXPECT_EQ(restoreFrame->getState(), InAppFrameSuccess);
    EXPECT_EQ(restoreFrame->getIconName(), "inapp_restore_icon.png");
    EXPECT_EQ(restoreFrame->getText(), text("INAPP_TEXT_SUCCESS_RESTORE"));
    EXPECT_FLOAT_EQ(CountdownTimerManager::sharedManager()->getSpeedFactor(), 1.0f);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candies);
}

TEST_F(PlatformStoreTest, ARestoreOnAFreshProfileGivesBackTheTruck)
{
    loadProducts();
    buy("truck");
    offer(4)->available = true; // a new installation: the offer is for sale again
    // With the factor back at 1, the final check can pass only if the restore itself grants the
    // truck, not because of the earlier purchase.
    CountdownTimerManager::sharedManager()->setSpeedFactor(1.0f);
    IOSWrapper::restorePurchases(openFrame());
    host::dispatch::drainMain();
    EXPECT_FLOAT_EQ(CountdownTimerManager::sharedManager()->getSpeedFactor(), offer(4)->amount);
    EXPECT_FALSE(offer(4)->available);
}

TEST_F(PlatformStoreTest, ACancelShowsTheStoresTextAndNoAnswerTimesOut)
{
    loadProducts();
    // Changed after the products are loaded, so only the purchase is affected. A cancel must leave
    // the frame without an icon and send no analytics.
    settings->set("store.outcome", "cancel");
    InAppFrame* cancelled = buy("sweets2");
    EXPECT_EQ(cancelled->getState(), InAppFrameError);
    EXPECT_EQ(cancelled->getText(), "The payment was cancelled.");
    EXPECT_EQ(cancelled->getIconName(), "");
    EXPECT_TRUE(sentNames.empty());

    // A product the list does not hold: nothing answers, the frame gives up after 30 s.
    InAppFrame* waiting = openFrame();
    IOSWrapper::buyProduct("org.example.demo.unknown", waiting);
    host::dispatch::drainMain();
    // The two steps stand on either side of the limit, 29 s and then 31 s, so the test does not
    // depend on what happens at exactly 30 s.
    seconds(29);
    EXPECT_EQ(waiting->getState(), InAppFrameConnecting);
    seconds(2);
    EXPECT_EQ(waiting->getState(), InAppFrameError);
    EXPECT_EQ(waiting->getText(), text("INAPP_RESTORE_FAILED"));

    // An answer after 25 s cancels the time-out.
    InAppFrame* late = openFrame();
    seconds(25);
    late->setState(InAppFrameSuccess, "inapp_icon1.png", "ok");
    // 25 s and 10 s make 35 s, past the limit, so a timer still running would have turned the
    // state into an error.
    seconds(10);
    EXPECT_EQ(late->getState(), InAppFrameSuccess);
}

TEST_F(PlatformStoreTest, EveryStateIsDrawnAndOnlyMessageStatesCloseOnATap)
{
    const int states[] = {InAppFrameConnecting, InAppFrameError, InAppFrameSuccess, InAppFrameSocialReward,
                          InAppFrameRateGame};
    for (int state : states) {
        InAppFrame* frame = openFrame(state);
        // A frame opened directly in the success state has no icon or message yet, so both are
        // supplied before it is drawn.
        if (state == InAppFrameSuccess)
            frame->setState(state, "inapp_icon1.png", "Your candies have been added.");
        frames(10);
        const std::vector<uint8_t> pixels = s_gl->readPixels();
        det::test::writePng("inapp_frame_state_" + std::to_string(state) + ".png", kWidth, kHeight, pixels);
        // The frame's middle is paper, not the dimmed screen around it.
        const det::test::Rgba middle = s_gl->pixelAt(kWidth / 2, kHeight / 2 - 100);
        const det::test::Rgba outside = s_gl->pixelAt(20, 20);
        EXPECT_FALSE(det::test::near(middle, outside, 10)) << state;
        if (state == InAppFrameRateGame) {
            EXPECT_EQ(frame->getButtons()->getTouchPriority(), InAppFrame::kButtonsTouchPriority);
        }
        // The range relies on the order of the enum: a state inserted between these two would be
        // expected to have a tap label and to close on a tap.
        EXPECT_EQ(frame->getTapLabel() != nullptr, state >= InAppFrameError && state <= InAppFrameSocialReward);
        frame->onBack(); // the back key never closes it
        frames(5);
        EXPECT_EQ(frame->getParent(), screen) << state;
        // A tap that closes the frame removes it from its parent, which may hold the last
        // reference. The extra reference keeps getParent callable until the release below.
        frame->retain();
        tap(kWidth / 2.0f, kHeight / 2.0f);
        frames(5);
        const bool closes = state >= InAppFrameError && state <= InAppFrameSocialReward;
        EXPECT_EQ(frame->getParent() == nullptr, closes) << state;
        // States that ignore the tap are removed by hand, so that the next state is not drawn and
        // tapped with this frame still on the screen.
        if (!closes)
            screen->removeChild(frame, true);
        frame->release();
    }
}

TEST_F(PlatformStoreTest, AFrameThatClosesBeforeTheAnswerIsNotTouchedByIt)
{
    loadProducts();
    // Opened in the error state because that one closes on a tap; a connecting frame would stay.
    // The queue is not drained until the frame is gone, so the closing comes before the answer.
    InAppFrame* frame = openFrame(InAppFrameError);
    IOSWrapper::buyProduct("org.example.demo.sweets1", frame);
    tap(kWidth / 2.0f, kHeight / 2.0f);
    frames(5);
    // Closing must withdraw the frame from the wrapper, leaving the answer nothing to update. The
    // test does not read the frame again, as it may be freed.
    EXPECT_EQ(IOSWrapper::getPendingFrame(), nullptr);
    const int before = profile->getInt(ProfileValueSugar);
    host::dispatch::drainMain(); // the answer still grants
    EXPECT_EQ(profile->getInt(ProfileValueSugar), before + static_cast<int>(offer(1)->amount));
}

TEST_F(PlatformStoreTest, APurchaseDuringAMinigameIsKeptInThePendingFile)
{
    loadProducts();
    PlaceholderMinigame* minigame = PlaceholderMinigame::create(1, nullptr, false);
    ASSERT_NE(minigame, nullptr);
    // The minigame is never shown; its existence is what makes the purchase count as made during
    // one. The reference keeps it alive until the release at the end.
    minigame->retain();
    buy("sweets3");
    ASSERT_EQ(profile->getPendingPurchases().size(), 1u);
    // The pending entry holds the offer's number, 3 for "sweets3", not the store's text
    // identifier.
    EXPECT_EQ(profile->getPendingPurchases()[0].productId, 3);
    EXPECT_NE(det::test::readFile(pendingPurchasesPath()), "");
    minigame->release();
}

TEST_F(PlatformStoreTest, PurchasesNoRequestWaitsForAreGrantedOnceWhenAProfileIsCurrent)
{
    // Left unfinished by an earlier run: one the offers sell, one they do not.
    data.write("store_transactions.txt", "pending t7 org.example.demo.sweets1\npending t8 org.example.demo.gone\n");
    // Leaves no profile current, so the fixture's profile must not be used from here on; the test
    // creates its own below.
    ProfileManager::getInstance()->resetProfilesForTests();
    Store::useFiles(det::test::sourceDir() + "/content/host/store_catalogue.txt",
                    data.path() + "/store_transactions.txt");
    // Removed before being added, so the delegate is registered once, after the store has been
    // pointed at the prepared file.
    Store::standard().removeObserver(IOSMultiDelegate::sharedInstance());
    Store::standard().addObserver(IOSMultiDelegate::sharedInstance());
    host::dispatch::drainMain();
    // A second pass checks that the transactions survive repeated delivery without a profile, not
    // just the first attempt.
    host::dispatch::drainMain();
    EXPECT_EQ(Store::standard().unfinished().size(), 2u); // no profile yet: both wait

    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->newProfile(0);
    profiles->switchProfile(0);
    PlayerProfile* current = profiles->getCurrentProfile();
    const int before = current->getInt(ProfileValueSugar);
    host::dispatch::drainMain();
    EXPECT_EQ(current->getInt(ProfileValueSugar), before + static_cast<int>(offer(1)->amount));
    // t7 is granted and finished. t8 stays because no offer matches its product, and the further
    // drain must neither grant t7 again nor add anything for t8.
    ASSERT_EQ(Store::standard().unfinished().size(), 1u);
    EXPECT_EQ(Store::standard().unfinished()[0].id, "t8");
    host::dispatch::drainMain();
    EXPECT_EQ(current->getInt(ProfileValueSugar), before + static_cast<int>(offer(1)->amount));
}

TEST_F(PlatformStoreTest, TheRewardedVideoFollowsTheGermanRuleAndGrantsItsCandies)
{
    settings->set("video.app_key", "0000beef");
    settings->set("video.available", "1");
    settings->set("video.reward", "7");
    IOSWrapper::initRewardedVideo();
    host::dispatch::drainMain();
    ASSERT_TRUE(IOSWrapper::isRewardedVideoAvailable());
    EXPECT_EQ(IOSWrapper::getAdvertisingUserId(),
              IOSWrapper::advertisingUserIdFor(host::defaults::UserDefaults::standard().stringForKey("AdvertisingIdentifier")));

    Settings::getInstance()->setGermanUser(true);
    // With 11 videos watched the German rule refuses and not even the open event is posted; with
    // 10, below, the video still plays.
    profile->watchedAdsToday = 11;
    IOSWrapper::showRewardedVideo();
    frames(5);
    EXPECT_TRUE(postedEvents.empty());

    profile->watchedAdsToday = 10;
    const int before = profile->getInt(ProfileValueSugar);
    IOSWrapper::showRewardedVideo();
    // Checked before any frame has run: the open event is posted within the call, while the
    // overlay is looked for after two frames.
    EXPECT_EQ(postedEvents, std::vector<int>{kEventAdOpen});
    frames(2);
    EXPECT_NE(director->getRunningScene()->findChildByTag(RewardedVideoOverlay::kTag), nullptr);
    // The cast drops any fraction, so the extra second makes sure the clock passes the overlay's
    // end.
    seconds(static_cast<int>(RewardedVideoOverlay::kSeconds) + 1);
    EXPECT_EQ(director->getRunningScene()->findChildByTag(RewardedVideoOverlay::kTag), nullptr);
    EXPECT_EQ(postedEvents.back(), kEventAdClosed);
    EXPECT_EQ(IOSWrapper::getVideoCandies(), 7);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), before + 7);
    EXPECT_EQ(profile->watchedAdsToday, 11);

    // Availability under the German rule is capped at ten videos a day.
    IOSMultiDelegate::sharedInstance()->rewardedVideoAvailabilityChanged(true);
    EXPECT_FALSE(IOSWrapper::isRewardedVideoAvailable());
}

TEST_F(PlatformStoreTest, ThePlayerAnswersTheDrawnPaymentSheet)
{
    loadProducts();
    // The purchase now waits for a choice on the sheet, so buy(), which only drains the queue,
    // would return with the frame still connecting.
    settings->set("store.outcome", "prompt");
    const int before = profile->getInt(ProfileValueSugar);
    InAppFrame* frame = openFrame();
    IOSWrapper::buyProduct("org.example.demo.sweets1", frame);
    frames(2);
    ASSERT_NE(director->getRunningScene()->findChildByTag(StorePaymentPrompt::kTag), nullptr);
    tap(kWidth * 0.5f, kHeight * 0.8f); // beside the buttons: swallowed, nothing chosen
    host::dispatch::drainMain();
    EXPECT_EQ(frame->getState(), InAppFrameConnecting);
    // The taps are fractions of the screen size that must land on the drawn buttons, so a change
    // to the sheet's layout means changing them too. The frame and drain that follow let the
    // choice reach the store and its answer reach the frame.
    tap(kWidth * 0.3f, kHeight * 0.4f); // Pay
    frames(1);
    host::dispatch::drainMain();
    EXPECT_EQ(director->getRunningScene()->findChildByTag(StorePaymentPrompt::kTag), nullptr);
    EXPECT_EQ(frame->getState(), InAppFrameSuccess);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), before + static_cast<int>(offer(1)->amount));

    InAppFrame* second = openFrame();
    IOSWrapper::buyProduct("org.example.demo.sweets1", second);
    frames(2);
    tap(kWidth * 0.5f, kHeight * 0.4f); // Cancel
    frames(1);
    host::dispatch::drainMain();
    EXPECT_EQ(second->getState(), InAppFrameError);
    EXPECT_EQ(second->getText(), "The payment was cancelled.");
}

TEST_F(PlatformStoreTest, TheRateFramesButtonsPostponeOrRateAndOpenTheReviewPage)
{
    std::vector<std::string> opened;
    // The observer refers to the local list, and TearDown does not remove it, so the last line of
    // this test must do so before the list goes out of scope. Refused links are left out of the
    // list.
    host::links::setLinkObserver([&](const std::string& url, bool accepted) {
        if (accepted)
            opened.push_back(url);
    });
    settings->set("links.rate_game", "https://store.example.invalid/review");
    InAppFrame* later = openFrame(InAppFrameRateGame);
    later->onRateClose(nullptr);
    // Postponing asks again in one day and leaves rateDone false; rating sets it. Both report the
    // closed frame to the screen, but only rating opens a page.
    EXPECT_EQ(profile->nextRateDayIn, 1);
    EXPECT_FALSE(profile->rateDone);
    EXPECT_EQ(screen->closedReports.back(), later);
    EXPECT_TRUE(opened.empty());

    InAppFrame* rate = openFrame(InAppFrameRateGame);
    rate->onRate(nullptr);
    EXPECT_TRUE(profile->rateDone);
    EXPECT_EQ(screen->closedReports.back(), rate);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.invalid/review"});

    // The other game's scheme becomes its store page; other schemes are refused.
    settings->set("links.crosspromo1_store", "https://store.example.invalid/app/tinkerloom");
    IOSWrapper::openCrossPromoGame1();
    EXPECT_EQ(opened.back(), "https://store.example.invalid/app/tinkerloom");
    EXPECT_FALSE(IOSWrapper::openLink("file:///etc/passwd"));
    // Two entries are the review page and the store page; the refused file link added none.
    EXPECT_EQ(opened.size(), 2u);
    host::links::setLinkObserver(nullptr);
}
