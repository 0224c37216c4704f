// The office's newspapers over the demo content (tier 1 holds three cases, one newspaper every 600 s) on the
// test's wall clock: an arriving newspaper is booked without a tap or waits while a popup is open, queued ones
// stay within the maximum, the pile and mode 5 open the page, and an idle office shows the next article or,
// with nothing to show, signs the game service's player in.
#include <gtest/gtest.h>

#include "engine/render/CCSpriteFrameCache.h"
#include "game/frontend/TutorialManager.h"
#include "game/caseflow/NewspaperScreen.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/FurnitureItem.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/NewspaperArticlePopup.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "host/dispatch/MainQueue.h"
#include "host/gamecenter/GameCenterService.h"
#include "host/settings/PlatformSettings.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

constexpr int kPileDropSound = 82;

// Fixture for an office whose newspapers, timers and next article live in shared objects: SetUp
// and TearDown both empty them, so a test starts from what it sets itself through papers and
// setNextArticle.
class OfficeNewspapers : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The office plays here without its tutorial script; tests of the script turn it back on.
        TutorialManager::sharedManager()->skip = true;
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        // The clock reads now at each call, so a test lets time pass by adding to it. The lambda
        // holds this, so TearDown has to take it off before the fixture goes.
        setProfileClock([this] { return now; });
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
        news = NewspaperManager::sharedManager();
        news->reset();
        // With no next article an idle office has none to open by itself; the tests that want one
        // set article 1.
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
    }
    void TearDown() override
    {
        news->reset();
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
        setProfileClock(nullptr);
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    // Tier 1 open with `pile` newspapers lying in the office; the rest of the cap is queued by the office.
    void papers(int pile)
    {
        // The cap of tier 1 is three, so papers(2) leaves one newspaper to wait for and papers(0)
        // three.
        news->setTierUnlocked(1, true);
        news->stackSize = pile;
    }
    Office* showOffice(int mode = Office::kModePlain, bool returnFlag = false)
    {
        Office* office = Office::create(mode, nullptr, returnFlag);
        // A gtest ASSERT cannot stand in a function that returns a value, so a failed create is
        // reported here without ending the test.
        EXPECT_NE(office, nullptr);
        show(office);
        frame();
        return office;
    }
    // Screens step at 30 frames a second, and two spare frames cover rounding: run(0.5f) plays 15
    // + 2 = 17.
    void run(float seconds) { frames(static_cast<int>(seconds * 30) + 2); }

    NewspaperManager* news = nullptr;
};

} // namespace

TEST_F(OfficeNewspapers, AnArrivingNewspaperIsBookedWithoutATap)
{
    papers(2);
    Office* office = showOffice();
    ASSERT_EQ(news->getAwaitingNewspapers().size(), 1u);
    ASSERT_EQ(office->getCountdownTickers().size(), 1u);
    EXPECT_FALSE(office->getCountdownTickers()[0]->isVisible());
    // The whole wait passes at once. The pile's count goes up within two frames, while the drop
    // itself is still playing: isPlacingItem holds until it ends.
    now += 600;
    frames(2);
    EXPECT_EQ(news->stackSize, 3);
    EXPECT_TRUE(news->getAwaitingNewspapers().empty());
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_TRUE(office->isPlacingItem());
    run(0.5f);
    EXPECT_EQ(countSound(kPileDropSound), 1) << "the newspaper drops onto the pile";
    EXPECT_FALSE(office->isPlacingItem());
    EXPECT_EQ(office->getOfficeState(), 0);
}

TEST_F(OfficeNewspapers, ANewspaperThatArrivesUnderAPopupWaitsForItsClose)
{
    papers(2);
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(1);
    Office* office = showOffice();
    auto* article = dynamic_cast<NewspaperArticlePopup*>(office->getCurrentPopup());
    ASSERT_NE(article, nullptr) << "the idle office shows the next article";
    EXPECT_EQ(office->getOfficeState(), 8);
    now += 600;
    // Long enough for the article to become closable too. The newspaper has arrived by then but
    // stays in the delivered queue, so the pile still counts 2.
    run(1.3f);
    EXPECT_EQ(news->stackSize, 2);
    EXPECT_EQ(office->getDeliveredQueue().size(), 1u);
    ASSERT_TRUE(article->isClosable());
    EXPECT_EQ(NewspaperArticleRegistry::sharedRegistry()->getNextArticle(), nullptr);
    article->close();
    run(0.3f);
    EXPECT_TRUE(office->getDeliveredQueue().empty());
    EXPECT_EQ(news->stackSize, 3) << "announced once the article has gone";
    EXPECT_EQ(countSound(kPileDropSound), 1);
}

TEST_F(OfficeNewspapers, NewspapersQueuedWhileBusyStayWithinTheMaximum)
{
    papers(0);
    // This maximum lies below the three cases of tier 1 alone, so it decides how many newspapers
    // are awaited.
    news->setMaxNewspapers(2);
    news->setTierUnlocked(2, true);
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(1);
    Office* office = showOffice();
    ASSERT_EQ(news->getAwaitingNewspapers().size(), 2u);
    // Two waits of 600 s end both countdowns, and the open article keeps the office from booking
    // either.
    now += 1200;
    frames(2);
    EXPECT_EQ(office->getDeliveredQueue().size(), 2u) << "pile 0 + 2 queued = the maximum";
    // Pile 1 + 2 queued already make 3 against a maximum of 2, so one more finished countdown must
    // leave the queue as it is.
    news->stackSize = 1;
    office->countdownFinished(news->waitingNewspaperAt(0));
    EXPECT_EQ(office->getDeliveredQueue().size(), 2u) << "a third would pass it";
}

TEST_F(OfficeNewspapers, ThePileOpensThePageOfTheTopNewspaper)
{
    papers(1);
    Office* office = showOffice();
    FurnitureItem* pile = office->getNewspaperPile();
    ASSERT_NE(pile, nullptr);
    // The tap goes to the middle of the pile's own touch rectangle, so the test does not depend on
    // where the office lays it.
    const CCRect2D rect = pile->getTouchRect();
    tap(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    auto* page = dynamic_cast<NewspaperScreen*>(office->getCurrentPopup());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(office->getOfficeState(), 1);
    EXPECT_EQ(countSound(NewspaperScreen::kOpenSound), 1);
    run(0.3f);
    page->close();
    run(0.3f);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(office->getOfficeState(), 0);
    EXPECT_EQ(countSound(NewspaperScreen::kCloseSound), 1);
}

TEST_F(OfficeNewspapers, ModeFiveOpensThePageOnceTheDrawerHasClosedAndOnlyWithNewspapers)
{
    papers(1);
    Office* office = showOffice(Office::kModeNewspapers, true);
    ASSERT_NE(office->getCaseDrawer(), nullptr);
    run(0.7f);
    EXPECT_NE(dynamic_cast<NewspaperScreen*>(office->getCurrentPopup()), nullptr);

    news->reset();
    // An article stands ready, which an idle plain office would show; that no popup opens tells
    // that this mode puts nothing in the page's place.
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(1);
    office = showOffice(Office::kModeNewspapers, true);
    run(0.7f);
    EXPECT_EQ(office->getCurrentPopup(), nullptr) << "no newspaper: no page, and no idle popup either";
}

TEST_F(OfficeNewspapers, AnIdlePassWithNothingToShowSignsTheGameServicePlayerIn)
{
    auto settings = std::make_shared<host::settings::MemorySettings>();
    settings->set("gamecenter.player", "Ada");
    host::settings::PlatformSettings::install(settings);
    host::dispatch::discardMain();
    host::gamecenter::GameCenterService::shared().resetForTests();
    IOSMultiDelegate::sharedInstance()->resetForTests();

    Office* office = showOffice();
    office->showNextIdlePopup();
    // The sign-in is answered through the main queue; several passes leave room for jobs that post
    // further jobs.
    for (int i = 0; i < 8; ++i)
        host::dispatch::drainMain();
    EXPECT_TRUE(IOSWrapper::isGameCenterLoggedIn());

    // This class's TearDown leaves these shared objects alone, so the sign-in is undone here. The
    // test uses EXPECT throughout, so a failed check still reaches these lines.
    IOSMultiDelegate::sharedInstance()->resetForTests();
    host::gamecenter::GameCenterService::shared().resetForTests();
    host::dispatch::discardMain();
    host::settings::PlatformSettings::install(nullptr);
}
