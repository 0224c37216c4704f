// The office's candy delivery over the demo content (vases on the shelf hide candies, 0.3 each, and the shelf
// adds 0.5 per delivered vase) on the test's wall clock: how much a hidden candy yields, where a finger finds
// it, the corner button's looks, the hunt from the ready button to the next countdown, and the office at rest
// (the phone, the advert's sound switches).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/DialogFrame.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CandyButtons.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/FurnitureItem.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/shop/ShopScreen.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/TopBar.h"
#include "host/notifications/LocalNotifications.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

// Shelf ids and item ids are separate: 13 is looked up with getOfficeCategory, 30 and 31 with
// getOfficeItem.
constexpr int kShelf = 13;
constexpr int kVase = 30;
constexpr int kVase2 = 31;

// The observer lambda captures nothing, so it reaches the records through this function. The list
// lasts for the whole process, and SetUp empties it before each test.
std::vector<SentAnalyticsRecord>& analytics()
{
    static std::vector<SentAnalyticsRecord> records;
    return records;
}

// A lone vase of a given value on a slot of its own: the count needs no office.
struct LooseVase {
    OfficeFurnitureSlot slot;
    SingleFurnitureItemDescription* piece = new SingleFurnitureItemDescription();
    explicit LooseVase(float value, float perDelivered = -1.0f)
    {
        piece->candyChance = value;
        // The link goes both ways: the piece knows its slot for the bonus, and the slot knows its
        // variants, among which the delivered ones are counted.
        piece->slot = &slot;
        slot.candyBonusPerDelivery = perDelivered;
        slot.addVariant(piece);
    }
    // Puts n further owned and delivered pieces on the same slot. The vase itself is not marked as
    // delivered, so n alone is the factor of the bonus.
    void addDelivered(int n)
    {
        for (int i = 0; i < n; ++i) {
            auto* other = new SingleFurnitureItemDescription();
            other->slot = &slot;
            other->setOwned(true);
            other->delivered = true;
            slot.addVariant(other);
        }
    }
};

class OfficeCandies : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        setProfileClock([this] { return now; });
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
        NewspaperManager::sharedManager()->reset();
        // A pending article would open its popup when the office is entered and stand in the way
        // of the taps.
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
        CandiesInOfficeManager::sharedManager()->reset();
        // The office's tutorial script would take the office on entry.
        TutorialManager::sharedManager()->skip = true;
        analytics().clear();
        // Installed after the list is emptied and before the session begins, so each test sees
        // only its own records.
        IOSWrapper::setAnalyticsObserver([](const SentAnalyticsRecord& r) { analytics().push_back(r); });
        IOSWrapper::beginAnalyticsSession();
        // The vases belong to the shared demo content and the tests overwrite their values, so the
        // originals are kept here for TearDown.
        for (int id : {kVase, kVase2})
            values[id] = item(id)->candyChance;
    }
    void TearDown() override
    {
        for (auto& entry : values) {
            item(entry.first)->candyChance = entry.second;
            item(entry.first)->resetProgress();
        }
        // Takes the vase off the shelf again; the chosen variant is part of the shared content as
        // well.
        if (OfficeFurnitureSlot* shelf = ProfileManager::getInstance()->getOfficeCategory(kShelf))
            shelf->clearChoice();
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::setRewardedVideoAvailable(false);
        CandiesInOfficeManager::sharedManager()->reset();
        FurnitureDeliveryManager::purge();
        setProfileClock(nullptr);
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    SingleFurnitureItemDescription* item(int id) { return ProfileManager::getInstance()->getOfficeItem(id); }
    // The vase stands on the shelf, bought and delivered.
    void placeVase(int id, float value)
    {
        // Sets value, ownership and delivery before choosing the vase for the shelf. Placing both
        // vases gives the hunt two candy buttons, and each delivered one adds to the shelf's
        // bonus; tests that want no bonus clear delivered afterwards.
        SingleFurnitureItemDescription* vase = item(id);
        vase->candyChance = value;
        vase->setOwned(true);
        vase->delivered = true;
        ProfileManager::getInstance()->getOfficeCategory(kShelf)->select(vase);
    }
    void candyDue()
    {
        CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
        candies->enabled = true;
        // Moves the request back by the whole duration and 1000 s more, so the delivery is long
        // over on the test's clock. Call it before showOffice to have the button ready on entry.
        candies->requestTime = now - candies->getDuration() - 1000;
    }
    Office* showOffice()
    {
        Office* office = Office::create(Office::kModePlain, nullptr, false);
        EXPECT_NE(office, nullptr);
        // The office must be the running scene, and have had a frame, before its nodes can be
        // tapped.
        show(office);
        frame();
        return office;
    }
    void tapNode(CCNode* node)
    {
        const CCPoint2D p = node->getParent()->localToWorld(node->getPosition());
        tap(p.x, p.y);
        // The extra frame lets the office act on the tap before the test looks at its state.
        frame();
    }
    void run(float seconds) { frames(static_cast<int>(seconds * 30) + 2); }
    int candies() const { return profile->getInt(ProfileValueSugar); }
    static int countAnalytics(int type)
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const SentAnalyticsRecord& r : analytics())
            n += r.type == type;
        return n;
    }
    static std::string parameter(const SentAnalyticsRecord& r, size_t i)
    {
        return i < r.parameters.size() ? r.parameters[i].second : std::string();
    }

    std::map<int, float> values;
};

class WideCandyTouch : public OfficeCandies {
protected:
    // GoogleTest runs this once before the tests of this class, so they get a 1136 x 640 window
    // and with it the phone's touch rule.
    static void SetUpTestSuite() { openContext(1136, 640); }
};

// A touch at GL point (x, y).
CCTouch* touchAt(float x, float y)
{
    auto* touch = new CCTouch();
    // Handed to the autorelease pool, so callers pass the touch on without releasing it and must
    // not keep it.
    touch->autorelease();
    // Touch points count y from the top of the window and GL points from the bottom, hence the
    // height minus y.
    touch->setTouchPoint(0, x, CCDirector::instance()->getWinSize().height - y);
    return touch;
}

} // namespace

TEST_F(OfficeCandies, TheCountFollowsTheValueTheGuaranteeAndTheShelfsDeliveries)
{
    // Hides the game's Case class within this test only.
    struct Case {
        float value;
        bool guaranteed;
        float perDelivered;
        int delivered;
        float draw;
        int expected;
    };
    // The whole part of the value is certain and the fraction is compared with the draw: 2.5 gives
    // 3 at 0.49 and 2 at 0.51. The guarantee is a minimum and not an extra candy: 0.0 becomes 1,
    // while 2.0 stays 2.
    const Case cases[] = {
        {0.3f, false, -1.0f, 0, 0.29f, 1}, {0.3f, false, -1.0f, 0, 0.31f, 0},
        {0.3f, true, -1.0f, 0, 0.99f, 1},  {0.0f, true, -1.0f, 0, 0.5f, 1},
        {1.0f, false, -1.0f, 0, 0.99f, 1}, {2.0f, false, -1.0f, 0, 0.99f, 2},
        {2.5f, false, -1.0f, 0, 0.49f, 3}, {2.5f, false, -1.0f, 0, 0.51f, 2},
        {0.0f, false, -1.0f, 0, 0.0f, 0},  {2.0f, true, -1.0f, 0, 0.99f, 2},
        // 0.3 + 0.5 x 2 delivered = 1.3: one sure, a second with 0.3.
        {0.3f, false, 0.5f, 2, 0.29f, 2},  {0.3f, false, 0.5f, 2, 0.31f, 1},
    };
    for (const Case& c : cases) {
        LooseVase vase(c.value, c.perDelivered);
        vase.addDelivered(c.delivered);
        FurnitureCandyButton* button = FurnitureCandyButton::create(vase.piece);
        ASSERT_NE(button, nullptr);
        button->setGuaranteed(c.guaranteed);
        // Passing the draw in replaces the random number, so each row has one exact answer.
        EXPECT_EQ(button->candyCount(c.draw), c.expected)
            << c.value << (c.guaranteed ? " sure" : "") << " +" << c.perDelivered << "x" << c.delivered;
    }
}

TEST_F(OfficeCandies, SeededRollsOfThreeTenthsYieldOneCandyInThirtyPercent)
{
    LooseVase vase(0.3f);
    FurnitureCandyButton* button = FurnitureCandyButton::create(vase.piece);
    ASSERT_NE(button, nullptr);
    // A fixed seed repeats the same draws on a platform. Over 10000 rolls the share varies by
    // about 0.005, so the tolerance of 0.02 leaves about four times that.
    std::srand(5);
    int ones = 0;
    for (int i = 0; i < 10000; ++i) {
        // Without an argument the button draws its own random number.
        const int n = button->candyCount();
        // A value below 1 has no certain candy, so more than one can never come out.
        ASSERT_TRUE(n == 0 || n == 1);
        ones += n;
    }
    EXPECT_NEAR(ones / 10000.0, 0.3, 0.02);
    // The guarantee lifts the 70% of empty rolls to one candy, so every roll must now give exactly
    // 1.
    button->setGuaranteed(true);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(button->candyCount(), 1);
}

TEST_F(OfficeCandies, OnATabletTheTouchAreaIsTheSprite)
{
    LooseVase vase(0.3f);
    screen_test::TestScreen* screen = show(screen_test::TestScreen::create(0));
    FurnitureCandyButton* button = FurnitureCandyButton::create(vase.piece);
    ASSERT_NE(button, nullptr);
    screen->addChild(button);
    button->setPosition(CCPoint2D(500, 400));
    const CCSize2D s = button->getContentSize();
    // The position is the middle of the sprite, so the edge lies half a width away: one point
    // inside it hits, two points outside it miss.
    EXPECT_TRUE(button->containsTouch(touchAt(500 + s.width / 2 - 1, 400)));
    EXPECT_FALSE(button->containsTouch(touchAt(500 + s.width / 2 + 2, 400)));
    // A disabled button refuses even a touch at its very middle.
    button->enabled = false;
    EXPECT_FALSE(button->containsTouch(touchAt(500, 400)));
}

TEST_F(WideCandyTouch, OnAPhoneTheTouchAreaIsTwoAndAHalfTimesTheSprite)
{
    LooseVase vase(0.3f);
    screen_test::TestScreen* screen = show(screen_test::TestScreen::create(0));
    FurnitureCandyButton* button = FurnitureCandyButton::create(vase.piece);
    ASSERT_NE(button, nullptr);
    screen->addChild(button);
    button->setPosition(CCPoint2D(500, 300));
    const CCSize2D s = button->getContentSize();
    // Two and a half times the size reaches 1.25 sprite sizes from the middle on each side. The
    // corner point checks both directions at once.
    EXPECT_TRUE(button->containsTouch(touchAt(500 + 1.25f * s.width - 1, 300 + 1.25f * s.height - 1)));
    EXPECT_FALSE(button->containsTouch(touchAt(500 + 1.25f * s.width + 2, 300)));
}

TEST_F(OfficeCandies, TheButtonCountsDownHidesWhileOffAndShowsACandyOnceDue)
{
    Office* office = showOffice();
    CandiesDeliveryButton* button = office->getCandiesButton();
    ASSERT_NE(button, nullptr);
    // SetUp has reset the candy manager, so no delivery is enabled and the corner button stays
    // hidden.
    EXPECT_FALSE(button->isVisible()) << "no delivery runs";
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    candies->enabled = true;
    candies->requestTime = now;
    // The office was built before the delivery was switched on, so the button is told to change
    // over to its countdown.
    button->setReady(false);
    EXPECT_TRUE(button->isVisible());
    ASSERT_NE(button->getCountdown(), nullptr);
    EXPECT_FALSE(button->isReady());
    // The tickers are built again for the same reason: the new countdown has to be followed for
    // its end to reach the button.
    office->buildCountdownTickers();
    // One second past the duration; the frames after it let the button notice.
    now += candies->getDuration() + 1;
    frames(3);
    EXPECT_TRUE(button->isReady()) << "the ended countdown shows the candy";
    EXPECT_EQ(button->getCountdown(), nullptr);
}

TEST_F(OfficeCandies, ACandyThatCameWhileTheOfficeWasAwayIsReadyOnEntry)
{
    placeVase(kVase, 0.3f);
    // Both the vase and the due candy are in place before the office is built, so the ready look
    // comes from entering it and not from a countdown ending in view.
    candyDue();
    Office* office = showOffice();
    ASSERT_NE(office->getCandiesButton(), nullptr);
    EXPECT_TRUE(office->getCandiesButton()->isReady());
    EXPECT_TRUE(office->getCandiesButton()->isVisible());
}

TEST_F(OfficeCandies, AHuntFromTheReadyButtonToTheNextCountdown)
{
    placeVase(kVase, 0.3f);
    candyDue();
    // Case 2 finished: the shop button stands in the office, but not during the hunt.
    Case* second = Case::getCase(2);
    ASSERT_NE(second, nullptr);
    // Cases are shared between tests, so the old state is kept and put back near the end.
    const bool wasFinished = second->finished;
    second->finished = true;
    Office* office = showOffice();
    ASSERT_NE(office->getShopButton(), nullptr);
    EXPECT_TRUE(office->getShopButton()->isVisible());
    const int before = candies();
    tapNode(office->getCandiesButton());
    EXPECT_EQ(office->getOfficeState(), Office::kStateCandySearch);
    ASSERT_EQ(office->getCandyButtons().size(), 1u);
    // The vase's value of 0.3 would leave most taps empty. A hunt has one sure spot, and with a
    // single vase it must be this one, so the tap below always pays.
    EXPECT_TRUE(office->getCandyButtons()[0]->isGuaranteed()) << "the only candy is the sure one";
    EXPECT_FALSE(office->getCandiesButton()->isVisible());
    EXPECT_FALSE(office->getShopButton()->isVisible());
    // Furniture does not answer during the hunt.
    FurnitureItem* drawer = office->getCaseDrawer();
    // The demo office may lack a drawer, in which case this part is skipped.
    if (drawer) {
        const CCRect2D r = drawer->getTouchRect();
        tap(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        frame();
        EXPECT_EQ(office->getOfficeState(), Office::kStateCandySearch);
    }
    tapNode(office->getCandyButtons()[0]);
    EXPECT_EQ(countSound(Office::kCandySound), 1);
    // The candies are credited only after their flight, so the balance is read once that is over.
    run(1.2f);
    EXPECT_EQ(candies(), before + 1);
    EXPECT_EQ(office->getOfficeState(), 0);
    EXPECT_TRUE(office->getCandyButtons().empty());
    // The record of type 4 is sent when a hunt ends and not for each candy found.
    ASSERT_EQ(countAnalytics(4), 1);
    CandiesInOfficeManager* manager = CandiesInOfficeManager::sharedManager();
    // The countdown runs from the end of the hunt and not from the moment the last candy became
    // due.
    EXPECT_EQ(manager->requestTime, now) << "the next delivery starts now";
    EXPECT_TRUE(office->getCandiesButton()->isVisible());
    EXPECT_TRUE(office->getShopButton()->isVisible());
    second->finished = wasFinished;
    EXPECT_FALSE(office->getCandiesButton()->isReady());
    EXPECT_NE(office->getCandiesButton()->getCountdown(), nullptr);
    // Further frames show that the old, expired delivery time does not end the new countdown.
    run(1.0f);
    EXPECT_FALSE(office->getCandiesButton()->isReady()) << "the new countdown does not end at once";
}

TEST_F(OfficeCandies, AManyCandyFindLeavesTheOtherCandiesAndTheHuntEndsOnce)
{
    // 2.0 on the vase and 0.5 for each of the two delivered vases: three candies.
    placeVase(kVase, 2.0f);
    // Worth nothing by itself, but delivered: it raises the shelf's bonus to 2 x 0.5 = 1.0 and
    // gets the same bonus for its own count.
    placeVase(kVase2, 0.0f);
    candyDue();
    Office* office = showOffice();
    const int before = candies();
    tapNode(office->getCandiesButton());
    ASSERT_EQ(office->getCandyButtons().size(), 2u);
    FurnitureCandyButton* rich = office->getCandyButtons()[0];
    FurnitureCandyButton* poor = office->getCandyButtons()[1];
    // Makes sure of the order of the buttons, as the expected counts differ between the two vases.
    ASSERT_EQ(rich->getItem()->id, kVase);
    // The demo's vases share one spot on the shelf.
    poor->setPosition(CCPoint2D(rich->getPositionX() + 200, rich->getPositionY()));
    // The office decides which spot is the sure one, so the test sets it itself. The rich vase has
    // 2.0 + 1.0 = 3.0 and no fraction, so it gives three candies whatever the draw.
    rich->setGuaranteed(false);
    poor->setGuaranteed(true);
    // Starts above zero, so that the reset by the find can be seen.
    poor->bonusChance = 0.4f;
    tapNode(rich);
    // One sound for each candy and not one for the tap.
    EXPECT_EQ(countSound(Office::kCandySound), 3);
    EXPECT_EQ(poor->bonusChance, 0.0f) << "a find resets the others' extra chance";
    run(1.5f);
    EXPECT_EQ(candies(), before + 3);
    ASSERT_EQ(office->getCandyButtons().size(), 1u) << "only the tapped candy leaves";
    EXPECT_EQ(office->getCandyButtons()[0], poor);
    EXPECT_EQ(office->getOfficeState(), Office::kStateCandySearch);
    // A spot is left, so the hunt goes on and its record must not be sent yet.
    EXPECT_EQ(countAnalytics(4), 0);
    tapNode(poor);
    run(1.5f);
    // The poor vase pays 0.0 + 1.0 = 1 candy, which makes 3 + 1 = 4 for the whole hunt.
    EXPECT_EQ(candies(), before + 4);
    ASSERT_EQ(countAnalytics(4), 1) << "the hunt ends once";
    const SentAnalyticsRecord* freeCandies = nullptr;
    for (const SentAnalyticsRecord& r : analytics())
        if (r.type == 4)
            freeCandies = &r;
    bool countReported = false;
    // Searches the values of all parameters, so the check does not depend on the name or place of
    // the count.
    for (const auto& p : freeCandies->parameters)
        countReported = countReported || p.second == "4";
    EXPECT_TRUE(countReported) << "the found count is the number of candies";
}

TEST_F(OfficeCandies, AnEmptyTapRaisesTheOthersChance)
{
    placeVase(kVase, 0.0f);
    placeVase(kVase2, 0.0f);
    // Not delivered: the shelf adds nothing.
    item(kVase)->delivered = item(kVase2)->delivered = false;
    candyDue();
    Office* office = showOffice();
    tapNode(office->getCandiesButton());
    ASSERT_EQ(office->getCandyButtons().size(), 2u);
    FurnitureCandyButton* empty = office->getCandyButtons()[0];
    FurnitureCandyButton* other = office->getCandyButtons()[1];
    // The sure candy is moved to the other spot; a guaranteed tap would pay even at a value of 0.
    empty->setGuaranteed(false);
    other->setGuaranteed(true);
    other->setPosition(CCPoint2D(empty->getPositionX() + 200, empty->getPositionY()));
    tapNode(empty);
    EXPECT_EQ(countSound(Office::kEmptyCandySound), 1);
    // Each empty tap adds 0.05 to the spots that remain, and a find sets that back to 0.
    EXPECT_FLOAT_EQ(other->bonusChance, 0.05f);
    // An empty spot leaves the hunt just like one that paid, so it cannot be tapped again.
    ASSERT_EQ(office->getCandyButtons().size(), 1u);
    EXPECT_EQ(office->getOfficeState(), Office::kStateCandySearch);
}

TEST_F(OfficeCandies, WithoutACandySpotThereIsNoHunt)
{
    // No vase is placed, so the delivery is due but has nowhere to hide a candy.
    candyDue();
    Office* office = showOffice();
    ASSERT_TRUE(office->getCandiesButton()->isReady());
    tapNode(office->getCandiesButton());
    // The tap must not enter the search, as a hunt with no spots would have nothing left to end
    // it.
    EXPECT_EQ(office->getOfficeState(), 0);
    EXPECT_TRUE(office->getCandyButtons().empty());
    EXPECT_TRUE(office->getCandiesButton()->isReady()) << "the candy waits";
}

TEST_F(OfficeCandies, ThePhoneRingsOnlyAfterCaseFourWithAVideoAndTheIdleTime)
{
    Case* four = Case::getCase(4);
    ASSERT_NE(four, nullptr);
    Office* office = showOffice();
    ASSERT_NE(office->getPhone(), nullptr);
    // Only the video and the idle time are given in this first round, so the silence comes from
    // the unfinished case.
    four->finished = false;
    IOSWrapper::setRewardedVideoAvailable(true);
    run(static_cast<float>(TunableValues::officeEventDelay()) + 1.0f);
    EXPECT_EQ(office->getDialogFrame(), nullptr) << "case 4 is not finished";
    four->finished = true;
    IOSWrapper::setRewardedVideoAvailable(false);
    // Asks for the ring directly instead of waiting, so the missing video is the only reason left
    // for silence.
    office->tryRingPhone();
    run(1.5f);
    EXPECT_EQ(office->getDialogFrame(), nullptr) << "no video";
    IOSWrapper::setRewardedVideoAvailable(true);
    // The idle delay has to pass in full, and the rest is time for the ring to lead into the
    // dialogue.
    run(static_cast<float>(TunableValues::officeEventDelay()) + 1.5f);
    EXPECT_NE(office->getDialogFrame(), nullptr) << "the first ring plays \"Phone\"";
    // Stored in the profile, so that later visits follow the turn rule and leave out the dialogue.
    EXPECT_EQ(profile->getInt(ProfileValueEverHeardPhoneRing), 1);
    four->finished = false;
}

TEST_F(OfficeCandies, AnAdvertMutesTheSoundAndItsCandyIsCounted)
{
    Office* office = showOffice();
    (void)office;
    AudioManager* audio = AudioManager::getInstance();
    audio->setSoundOn(true);
    // Sound and music start out different, so the test can tell putting back the old settings from
    // simply switching both on.
    audio->setMusicOn(false);
    MinigameEventBus::post(new EventAdOpen(nullptr));
    EXPECT_FALSE(audio->isSoundOn());
    EXPECT_FALSE(audio->isMusicOn());
    // The event carries the number of candies earned, and each of them is recorded: 2 candies make
    // two records of type 24.
    MinigameEventBus::post(new EventAdClose(new EventData<int>(2)));
    EXPECT_TRUE(audio->isSoundOn());
    EXPECT_FALSE(audio->isMusicOn());
    EXPECT_EQ(countAnalytics(24), 2);
    // An advert that earned nothing adds no record, so the count stays at 2.
    MinigameEventBus::post(new EventAdClose(new EventData<int>(0)));
    EXPECT_EQ(countAnalytics(24), 2);
}

TEST_F(OfficeCandies, AfterTheFirstRingThePhoneRingsOnlyOnVisitsOnItsTurn)
{
    Case* four = Case::getCase(4);
    ASSERT_NE(four, nullptr);
    four->finished = true;
    IOSWrapper::setRewardedVideoAvailable(true);
    // Marks the first ring as already heard, which leaves the turn of the visit as the deciding
    // rule.
    profile->setInt(ProfileValueEverHeardPhoneRing, 1);
    const int period = TunableValues::officeEventPeriod();
    // Half a second beyond the idle delay: long enough for a ring, yet too short for the idle
    // clock to reach the delay again.
    const float wait = static_cast<float>(TunableValues::officeEventDelay()) + 0.5f;
    bool sawOnTurn = false;
    bool sawOffTurn = false;
    // Each round enters a new office. The loop ends early once a visit on its turn and one off its
    // turn have both been checked.
    for (int visit = 0; visit < 5 && !(sawOnTurn && sawOffTurn); ++visit) {
        Office* office = showOffice();
        const int counter = Office::getVisitCounter();
        // With a period of 3 the visits 0, 3 and 6 are on turn. A period of 0 or less leaves only
        // visit 0, which also avoids dividing by zero.
        const bool onTurn = period > 0 ? counter % period == 0 : counter == 0;
        if ((onTurn && sawOnTurn) || (!onTurn && sawOffTurn))
            continue;
        run(wait);
        // A ring starts the idle clock over.
        EXPECT_EQ(office->getIdleClock() < wait - 0.2f, onTurn) << "visit counter " << counter;
        EXPECT_EQ(office->getDialogFrame(), nullptr) << "the \"Phone\" dialogue comes with the first ring only";
        (onTurn ? sawOnTurn : sawOffTurn) = true;
    }
    // Only the visit on turn is required: with a period of 1 every visit is on turn and the other
    // kind never comes.
    EXPECT_TRUE(sawOnTurn);
    four->finished = false;
}

TEST_F(OfficeCandies, APointerHandPulsesOverItsFurnitureUntilFurnitureIsTouched)
{
    Office* office = showOffice();
    office->showPointerHand(4);
    CCNode* hand = office->findChildByTag(Office::kPointerHandTag);
    ASSERT_NE(hand, nullptr);
    // An anchor of 1 in y means that the hand is placed by its top edge.
    EXPECT_FLOAT_EQ(hand->getAnchorPoint().y, 1.0f);
    EXPECT_EQ(hand->getZOrder(), office->getTopBar()->getZOrder());
    const CCRect2D r = office->getFurnitureRect(4);
    EXPECT_FLOAT_EQ(hand->getPositionX(), r.origin.x + r.size.width / 2);
    // A second hand with the same tag: the touch below has to remove all of them, as removing only
    // the first would still leave one to be found.
    office->showPointerHand(4);
    office->onFurnitureTouched(office->getItemOfSlot(4));
    EXPECT_EQ(office->findChildByTag(Office::kPointerHandTag), nullptr) << "every hand goes";
}

TEST_F(OfficeCandies, TheFirstDeliveredPosterIsPointedAtOnceTheOfficeRests)
{
    SingleFurnitureItemDescription* poster = item(99);
    ASSERT_NE(poster, nullptr);
    profile->unlockFurniture(poster);
    // The delivery starts at the current test time, so the jump of the clock below can complete
    // it.
    poster->startDelivery();
    profile->seenPointerPoster = false;
    // Makes the office open the article popup on entry, which keeps the poster's announcement
    // waiting in the queue.
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(1);
    Office* office = showOffice();
    auto* article = office->getCurrentPopup();
    ASSERT_NE(article, nullptr);
    now += poster->deliverySeconds;
    run(1.3f);
    ASSERT_EQ(office->getDeliveredQueue().size(), 1u) << "the poster waits while the article shows";
    // Cleared so that no further article follows when this one closes and the poster gets its
    // turn.
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
    article->close();
    // Long enough for the article to slide away and the waiting announcement to open. The seen
    // flag is set with the announcement, before the hand appears.
    run(0.3f);
    EXPECT_TRUE(profile->seenPointerPoster) << "announced for the first time";
    ASSERT_NE(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(office->findChildByTag(Office::kPointerHandTag), nullptr) << "not while the popup shows";
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The middle of the area below the top bar, where the tap answers the delivered popup and the
    // poster gets placed.
    tap(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2);
    // Gives the placing time to finish; the hand comes only when the office is at rest again.
    run(4.0f);
    EXPECT_FALSE(office->isPlacingItem());
    CCNode* hand = office->findChildByTag(Office::kPointerHandTag);
    ASSERT_NE(hand, nullptr) << "the hand points at the poster at rest";
    // Slot 27 is where the poster hangs, and the hand is centred on it.
    const CCRect2D r = office->getFurnitureRect(27);
    EXPECT_FLOAT_EQ(hand->getPositionX(), r.origin.x + r.size.width / 2);
    // The poster is not among the saved vase values, so TearDown would not reset it.
    poster->resetProgress();
}

TEST_F(OfficeCandies, TheTutorialsCandyHandMakesTheTapFindACandy)
{
    placeVase(kVase, 0.0f);
    placeVase(kVase2, 0.0f);
    // Neither value nor bonus is left, so without the tutorial the tapped spot would be empty.
    item(kVase)->delivered = item(kVase2)->delivered = false;
    candyDue();
    Office* office = showOffice();
    tapNode(office->getCandiesButton());
    ASSERT_EQ(office->getCandyButtons().size(), 2u);
    FurnitureCandyButton* tapped = office->getCandyButtons()[0];
    FurnitureCandyButton* other = office->getCandyButtons()[1];
    tapped->setGuaranteed(false);
    // The sure candy lies elsewhere, so a paid tap can only come from the tutorial's hand.
    other->setGuaranteed(true);
    other->setPosition(CCPoint2D(tapped->getPositionX() + 200, tapped->getPositionY()));
    TutorialManager* tutorial = TutorialManager::sharedManager();
    const int step = tutorial->currentStep;
    // Step 41 together with a child tagged 4018 is the state in which the hand points at a candy.
    // A plain node takes the place of the hand, as the office looks it up by its tag.
    tutorial->currentStep = 41;
    office->addChild(CCNode::create(), 30, 4018);
    tapNode(tapped);
    // The tutorial manager is shared, so its step is put back before the checks.
    tutorial->currentStep = step;
    EXPECT_EQ(countSound(Office::kCandySound), 1) << "a value of 0 still pays one candy";
    EXPECT_EQ(countSound(Office::kEmptyCandySound), 0);
    EXPECT_EQ(office->findChildByTag(4018), nullptr) << "the hand goes";
}
