// The newspaper screens on a headless director over the demo content (window 1024 x 768): the case page of the
// top newspaper, the shortage popup, the article and the delivered popup of the pile, the countdown display and
// the scheduler-driven play time.
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/caseflow/NewspaperScreen.h"
#include "game/caseflow/ResourceShortagePopup.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/office/GlobalTimer.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/ItemDeliveredPopup.h"
#include "game/office/NewspaperArticle.h"
#include "game/office/NewspaperArticlePopup.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/office/Office.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/RVKLabelTTF.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using screen_test::TestScreen;

namespace {

// Records the ids of the two case start events in the order they are posted. It subscribes on
// construction, so a test creates it right before the step it watches and earlier events stay out.
class Posts : public MinigameEventListener {
public:
    // Inside the constructor the virtual call reaches this class's own registerEvents, which is
    // the one wanted.
    Posts() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        ids.push_back(event->getId());
        return false;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : {kEventStartCase, kEventCaseStarted})
            MinigameEventBus::subscribe(this, id);
    }
    std::vector<int> ids;
};

class NewspaperPages : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The lambda captures the fixture, so TearDown has to clear the clock before the fixture
        // goes.
        setProfileClock([this] { return now; });
        news = NewspaperManager::sharedManager();
        news->reset();
        CountdownTimerManager::purge();
    }
    void TearDown() override
    {
        news->reset();
        CountdownTimerManager::purge();
        // The registry and the play timer are shared objects; an article left as the next one, or
        // a timer still counting, would reach into the tests that follow.
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
        GlobalTimer::sharedTimer()->reset();
        setProfileClock(nullptr);
        ScreenTest::TearDown();
    }
    // Frames until `seconds` of scene time have passed.
    void run(float seconds) { frames(static_cast<int>(seconds * 30) + 2); }
    void tapNode(CCNode* node)
    {
        // A node's position is given in its parent's space, so the parent converts it. The node
        // must therefore be attached to a parent, and its position must lie within its touch area.
        const CCPoint2D at = node->getParent()->localToWorld(node->getPosition());
        tap(at.x, at.y);
    }
    template <class Screen>
    Screen* runningAs()
    {
        // Gives null when another kind of screen is running, so callers assert on the result
        // first.
        return dynamic_cast<Screen*>(OfficeScene::getRunning());
    }

    NewspaperManager* news = nullptr;
};

std::string labelText(CCNode* node)
{
    // The cast also turns a null node into null, so a missing node and a node that is no label
    // both read as an empty text.
    auto* label = dynamic_cast<CCLabelTTF*>(node);
    return label ? label->getString() : "";
}

} // namespace

TEST_F(NewspaperPages, ThePageSlidesUpWithTheTopCaseAndItsArticleStartsTheCaseOnce)
{
    news->setTierUnlocked(1, true);
    // Fixes the top case, which would otherwise be drawn at random from 60, 61 and 62.
    news->topNewspaperCaseId = 61;
    TestScreen* screen = show(TestScreen::create());
    NewspaperScreen* page = NewspaperScreen::create(screen);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCase(), Case::getCase(61));
    EXPECT_NE(page->getPicture(), nullptr) << "a city case shows the city";
    screen->showPopup(page);
    page->open();
    page->open();
    EXPECT_EQ(countSound(NewspaperScreen::kOpenSound), 1) << "opening again while it moves is ignored";
    // Adds up to 9 + 2 = 11 frames, enough for the page to finish its slide.
    run(0.3f);
    EXPECT_FALSE(page->isOpening());
    // The page comes to rest slightly low, 6% of its height below zero.
    EXPECT_NEAR(page->getPage()->getPositionY(), -0.06f * page->getContentSize().height, 0.01f);
    EXPECT_EQ(page->getDimmer()->getOpacity(), 125);

    // Only the article patch starts the case; a tap elsewhere on the sheet must leave it alone.
    tap(20, 740);  // on the sheet, far from the article
    EXPECT_FALSE(page->hasStartedCase());
    Posts posts;
    tapNode(page->getTextPatch());
    EXPECT_TRUE(page->hasStartedCase());
    EXPECT_EQ(countSound(NewspaperScreen::kStartSound), 1);
    // The first unlock made a pile of 3, and starting the case takes one from it. The place that
    // becomes free is filled through the queue and not at once.
    EXPECT_EQ(news->stackSize, 2);
    EXPECT_EQ(news->previouslyDoneNewspaperCaseId, 61);
    EXPECT_EQ(news->getAwaitingNewspapers().size(), 1u) << "a taken newspaper queues one";
    EXPECT_EQ(posts.ids, (std::vector<int>{kEventStartCase, kEventCaseStarted}));
    // The patch is still there to be tapped while the scene change is pending, so the page itself
    // has to refuse a second start.
    tapNode(page->getTextPatch());
    EXPECT_EQ(news->stackSize, 2) << "the case starts once";
    // The transition is the running scene only after the next frame.
    frame();
    EXPECT_NE(dynamic_cast<DetectiveTransition*>(director->getRunningScene()), nullptr);
}

TEST_F(NewspaperPages, TheCloseButtonSlidesThePageAwayAndABoardCaseHasNoPicture)
{
    news->setTierUnlocked(1, true);
    // Case 60 is the one without a city picture, against case 61 above.
    news->topNewspaperCaseId = 60;
    TestScreen* screen = show(TestScreen::create());
    NewspaperScreen* page = NewspaperScreen::create(screen);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPicture(), nullptr);
    screen->showPopup(page);
    page->open();
    run(0.3f);
    page->close();
    // A second close during the slide is ignored: one sound here and, after the slide, one report
    // to the screen.
    page->close();
    EXPECT_EQ(countSound(NewspaperScreen::kCloseSound), 1);
    run(0.3f);
    EXPECT_EQ(screen->closedReports, (std::vector<OfficePopup*>{page}));
    EXPECT_EQ(news->stackSize, 3) << "nothing taken";

    // An empty pile has no top case, so create returns null and callers must check for it.
    news->reset();
    EXPECT_EQ(NewspaperScreen::create(screen), nullptr) << "no newspaper, no page";
}

TEST_F(NewspaperPages, TheShortagePopupSizesPricesAndPaysForTheCase)
{
    Case* tenth = Case::getCase(10);
    ASSERT_NE(tenth, nullptr);
    // A precondition of the numbers below: with no newspapers in the profile, a price of 1 leaves
    // exactly one missing.
    ASSERT_EQ(tenth->newspaperPrice, 1);
    profile->newspapers = 0;
    profile->setInt(ProfileValueSugar, 4);
    TestScreen* screen = show(TestScreen::create());

    // The popup shows up to two offers, and its height follows them. Solving needs a newspaper on
    // the pile, and buying is offered for case 10 but not for case 4: both give 420, neither gives
    // 180.
    const struct {
        int caseId;
        int pile;
        float height;
        bool solve;
        bool buyRow;
    } sizes[] = {{10, 0, 270, false, true}, {10, 1, 420, true, true}, {4, 1, 330, true, false}, {4, 0, 180, false, false}};
    for (const auto& s : sizes) {
        // Set directly, without unlocking a tier: the solve button depends on the pile.
        news->stackSize = s.pile;
        ResourceShortagePopup* popup = ResourceShortagePopup::create(screen, Case::getCase(s.caseId));
        ASSERT_NE(popup, nullptr);
        // The frame keeps to the grid of its pieces.
        EXPECT_NEAR(popup->getFrame()->getContentSize().width, 450, 16);
        EXPECT_NEAR(popup->getFrame()->getContentSize().height, s.height, 15) << s.caseId << " " << s.pile;
        EXPECT_EQ(popup->getSolveButton() != nullptr, s.solve);
        // The row always has its four nodes and is hidden when buying is not offered, so index 0
        // below exists in every round.
        ASSERT_EQ(popup->getBuyRow().size(), 4u);
        EXPECT_EQ(popup->getBuyRow()[0]->isVisible(), s.buyRow);
        EXPECT_EQ(popup->getBuyButton()->isEnabled(), s.buyRow);
    }

    news->stackSize = 0;
    // Reads the colour of the price, which relies on the label being the first child of the tagged
    // pair inside the button's normal image.
    auto priceColour = [](ResourceShortagePopup* popup) {
        CCNode* pair = popup->getBuyButton()->getNormalImage()->findChildByTag(ResourceShortagePopup::kContentTag);
        return dynamic_cast<CCLabelTTF*>(static_cast<CCNode*>(pair->getChildren()->objectAtIndex(0)))->getColor();
    };
    ResourceShortagePopup* popup = ResourceShortagePopup::create(screen, tenth);
    // One missing newspaper costs five candies here, so 4 candies fall one short and the price
    // turns red.
    EXPECT_EQ(popup->getPrice(), 5);
    EXPECT_EQ(popup->getMissing(), 1);
    EXPECT_EQ(priceColour(popup), (CCColorRGB8{255, 0, 0})) << "4 candies of 5";
    screen->addChild(popup, screen->popupZ());
    popup->buyNewspapers();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 4) << "too few: the purchase offer, nothing paid";
    EXPECT_FALSE(tenth->unlockedWithCandies);
    // The same scene still runs, so the refused purchase did not start the case.
    EXPECT_EQ(director->getRunningScene(), screen->getParent());

    profile->setInt(ProfileValueSugar, 5);
    profile->newspapers = 0;
    // The earlier popup was made with 4 candies; a new one is built to show the price in its
    // affordable colour.
    popup = ResourceShortagePopup::create(screen, tenth);
    EXPECT_EQ(priceColour(popup), (CCColorRGB8{95, 86, 71}));
    // Static because the observer lambda captures nothing and can only reach storage of that kind.
    // It outlives the test, so it is emptied before use.
    static std::vector<SentAnalyticsRecord> records;
    records.clear();
    IOSWrapper::resetAnalyticsSession();
    IOSWrapper::beginAnalyticsSession();
    IOSWrapper::setAnalyticsObserver([](const SentAnalyticsRecord& record) { records.push_back(record); });
    Posts posts;
    popup->buyNewspapers();
    // The second call must neither pay nor start the case again; the candies, the two events and
    // the single record below all depend on that.
    popup->buyNewspapers();
    IOSWrapper::setAnalyticsObserver(nullptr);
    IOSWrapper::resetAnalyticsSession();
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 0) << "paid once, all candies";
    // The newspaper that was bought goes straight into the case and does not remain in the
    // profile.
    EXPECT_EQ(profile->newspapers, 0);
    EXPECT_TRUE(tenth->unlockedWithCandies);
    EXPECT_EQ(posts.ids, (std::vector<int>{kEventStartCase, kEventCaseStarted}));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, kAnalyticsUnlockMajorCaseWithCandies);
    frame();
    Office* office = runningAs<Office>();
    ASSERT_NE(office, nullptr);
    // The office opens in mode 1 with the unlocked case set.
    EXPECT_EQ(office->getMode(), 1);
    EXPECT_EQ(office->getCase(), tenth);
}

TEST_F(NewspaperPages, SolvingANewspaperOpensTheOfficeOnItsNewspapers)
{
    // One newspaper on the pile is what gives the popup its solve offer.
    news->stackSize = 1;
    TestScreen* screen = show(TestScreen::create());
    ResourceShortagePopup* popup = ResourceShortagePopup::create(screen, Case::getCase(10));
    screen->addChild(popup, screen->popupZ());
    popup->solveNewspaper();
    EXPECT_EQ(countSound(ResourceShortagePopup::kButtonSound), 1);
    frame();
    Office* office = runningAs<Office>();
    ASSERT_NE(office, nullptr);
    // Mode 5 is the office on its newspapers; the purchase path above ends in mode 1 instead.
    EXPECT_EQ(office->getMode(), 5);
}

TEST_F(NewspaperPages, TheArticleBecomesReadableOnceItsButtonShowsAndIsThenClearedAndSaved)
{
    NewspaperArticleRegistry* registry = NewspaperArticleRegistry::sharedRegistry();
    // create takes its content from the registry's next article, so this has to be set first.
    registry->setNextArticle(1);
    ASSERT_NE(registry->getNextArticle(), nullptr);
    TestScreen* screen = show(TestScreen::create());
    NewspaperArticlePopup* popup = NewspaperArticlePopup::create(screen);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSecondColumnText(), nullptr) << "the column fits";
    screen->showPopup(popup);
    popup->show();
    EXPECT_EQ(countSound(NewspaperArticlePopup::kEntranceSound), 1);
    // Half a second is 15 + 2 = 17 frames: the photo and headline are in place by then, but the
    // close button is not.
    run(0.5f);
    EXPECT_EQ(countSound(NewspaperArticlePopup::kFlashSound), 1);
    EXPECT_NE(popup->getPhoto(), nullptr);
    EXPECT_NE(popup->getHeadline(), nullptr);
    popup->close();
    EXPECT_FALSE(popup->isClosing()) << "not before the close button";
    // The article stays the next one until the button shows, so a player who leaves before that
    // does not lose it.
    EXPECT_NE(registry->getNextArticle(), nullptr);
    run(0.7f);
    EXPECT_EQ(countSound(NewspaperArticlePopup::kButtonShownSound), 1);
    EXPECT_TRUE(popup->isClosable());
    EXPECT_EQ(registry->getNextArticle(), nullptr);

    // Puts the article back in memory only. Loading the file then has to clear it again, which
    // shows that the profile was saved after the article had been cleared.
    registry->setNextArticle(1);  // the saved profile has it cleared
    PlayerProfile reread("Reader");
    ASSERT_TRUE(reread.load("profilesave0.rvk"));
    EXPECT_EQ(registry->getNextArticle(), nullptr);

    popup->close();
    // Closing twice still gives a single report to the screen.
    popup->close();
    EXPECT_TRUE(popup->isClosing());
    run(0.3f);
    EXPECT_EQ(screen->closedReports, (std::vector<OfficePopup*>{popup}));
}

TEST_F(NewspaperPages, ALongColumnSpillsIntoASecondOneAndMissingBlocksAreLeftOut)
{
    NewspaperArticleRegistry* registry = NewspaperArticleRegistry::sharedRegistry();
    auto* only = new NewspaperArticle;
    // This article has only a column title and a column text. The headline, side title and photo
    // keep their defaults and must come out as missing blocks.
    only->id = 901;
    only->columnTitleKey = "ARTICLE_1_COLUMN_TITLE";
    only->columnTextKey = "ARTICLE_2_COLUMN_TEXT";
    registry->addArticle(only);
    registry->setNextArticle(901);
    TestScreen* screen = show(TestScreen::create());
    NewspaperArticlePopup* popup = NewspaperArticlePopup::create(screen);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getColumnText(), nullptr);
    ASSERT_NE(popup->getSecondColumnText(), nullptr);
    const std::string first = labelText(popup->getColumnText());
    const std::string second = labelText(popup->getSecondColumnText());
    // The text is split at a space that neither half keeps, so joining them with one space must
    // give the full text back without a lost or doubled word.
    EXPECT_EQ(first + " " + second, StringDatabase::getInstance()->getText("ARTICLE_2_COLUMN_TEXT"));
    EXPECT_GT(popup->getSecondColumnText()->getPositionX(), popup->getColumnText()->getPositionX());
    screen->showPopup(popup);
    popup->show();
    run(1.3f);
    EXPECT_TRUE(popup->getColumnText()->isVisible());
    EXPECT_EQ(popup->getHeadline(), nullptr);
    EXPECT_EQ(popup->getSideTitle(), nullptr);
    EXPECT_EQ(popup->getPhoto(), nullptr);
    // The background node exists even without a photo and is only hidden, unlike the blocks above,
    // which are null.
    EXPECT_FALSE(popup->getPhotoBackground()->isVisible()) << "no photo, no photo background";

    registry->setNextArticle(-1);
    EXPECT_EQ(NewspaperArticlePopup::create(screen), nullptr);
}

TEST_F(NewspaperPages, TheDeliveredPopupOfThePileBooksTheNewspaperWithoutATap)
{
    news->setTierUnlocked(1, true);
    news->stackSize = 1;
    // With a pile of 1 and a cap of 3 two newspapers wait. The second one matters below: booking
    // twice would visibly raise the pile to 3.
    news->fillQueue();
    TestScreen* screen = show(TestScreen::create());
    IBuyableObject* pile = ProfileManager::getInstance()->getOfficeItem(79);
    ASSERT_NE(pile, nullptr);
    ItemDeliveredPopup* popup = ItemDeliveredPopup::create(screen, pile);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isNewspaperPile());
    screen->showPopup(popup);
    // Called directly in place of a running countdown. For the pile the popup books the arrival,
    // hides and reports itself closed in one go.
    popup->onCountdownEnded();
    EXPECT_EQ(news->stackSize, 2);
    EXPECT_EQ(news->getArrivedNewspapers().size(), 1u);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(screen->closedReports, (std::vector<OfficePopup*>{popup}));
    popup->onCountdownEnded();
    EXPECT_EQ(news->stackSize, 2) << "booked once";

    IBuyableObject* desk = nullptr;
    // Takes the first of these ids that the demo content has, as the test needs any item other
    // than the pile.
    for (int id : {1, 2, 3, 4, 5, 6})
        if ((desk = ProfileManager::getInstance()->getOfficeItem(id)))
            break;
    ASSERT_NE(desk, nullptr);
    ItemDeliveredPopup* other = ItemDeliveredPopup::create(screen, desk);
    ASSERT_NE(other, nullptr);
    other->onCountdownEnded();
    EXPECT_FALSE(other->isClosed()) << "furniture waits for a tap";
}

TEST_F(NewspaperPages, ADisplayShowsTheTimeLeftAndDotsWhileNothingWaits)
{
    CCNode* stage = show(TestScreen::create());
    news->setTierUnlocked(1, true);
    // One place is free below the cap of 3, so a single newspaper waits with the full 600 s, shown
    // as 00:10:00.
    news->stackSize = 2;
    news->fillQueue();
    CountdownTimer* timer = CountdownTimerManager::sharedManager()->getReloadedTimer(news->waitingNewspaperAt(0));
    GraphicalCountdownTimer* display = GraphicalCountdownTimer::create(timer, CCColorRGB8{176, 42, 64}, 20);
    stage->addChild(display);
    display->start();
    EXPECT_EQ(labelText(display->getLabel()), "00:10:00");
    EXPECT_TRUE(display->isRunning());
    EXPECT_EQ(timer->getPrimaryDisplay(), static_cast<ICountdownTimerUpdater*>(display));
    // 600 - 61 = 539 s are left, which is 8 minutes and 59 seconds.
    now += 61;
    frames(2);
    EXPECT_EQ(labelText(display->getLabel()), "00:08:59");
    // 661 s have now passed in total, beyond the 600 s of the countdown.
    now += 600;
    frames(2);
    EXPECT_FALSE(display->getLabel()->isVisible()) << "finished: the label hides";

    // This timer has the manager itself as its source and not a single newspaper. After the reset
    // the manager has nothing to count down to, so the label falls back to dots.
    GraphicalCountdownTimer* idle =
        GraphicalCountdownTimer::create(CountdownTimerManager::sharedManager()->getReloadedTimer(news), CCColorRGB8{}, 20);
    news->reset();
    // The idle display was neither started nor added to the stage, so it is refreshed by hand.
    idle->refresh();
    EXPECT_EQ(labelText(idle->getLabel()), "...");
}

TEST_F(NewspaperPages, PlayTimeCountsOnTheDirectorsFramesOnceStarted)
{
    show(TestScreen::create());
    GlobalTimer* timer = GlobalTimer::sharedTimer();
    timer->reset();
    // Frames that pass before startCounting must add nothing.
    frames(30);
    EXPECT_EQ(timer->getTotalTime(), 0.0);
    timer->startCounting();
    // Thirty frames at a thirtieth of a second each make one second of play time.
    frames(30);
    EXPECT_NEAR(timer->getTotalTime(), 1.0, 0.01);
}
