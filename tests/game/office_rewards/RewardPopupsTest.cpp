// The office's reward popups over the demo content (daily bonus rows: 50 money, 1 candy, 100 money, 2 candy,
// 5 candy): the calendar's cards by play day and its stamp-then-close taps, the unlock popups of each kind and
// their queue, the evidence backpack by the profile's stock, the advert and end-game popups, and the office's
// idle chain, idle clock, backpack and phone that open them. Pictures of the calendar on days 1 and 5, of the
// three unlock kinds and of a locked backpack are written beside the test binary and checked by their pixels.
#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <cmath>
#include <ctime>
#include <memory>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/EventData.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/Settings.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/ConsecutiveRewardPopup.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/FurnitureItem.h"
#include "game/office/InAppFrame.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/Office.h"
#include "game/office/ResourceBackpack.h"
#include "game/office/UnlockPopup.h"
#include "game/shop/AdsInfoPopup.h"
#include "game/shop/EndGamePopup.h"
#include "game/shop/RewardedAdConfirmationPopup.h"
#include "game/ui/PopupBackgroundNode.h"
#include "host/dispatch/MainQueue.h"
#include "host/settings/PlatformSettings.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/IOSWrapper.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;
using screen_test::TestScreen;

namespace {

constexpr int kGetBonusCandy = 0;

// Kept in a function's static so that the observer, a lambda without captures, can reach it. It
// outlives each test, so SetUp empties it.
std::vector<SentAnalyticsRecord>& analytics()
{
    static std::vector<SentAnalyticsRecord> records;
    return records;
}

// Ids of the events posted on the minigame bus, in order, gathered and emptied in the same way as
// the analytics records.
std::vector<int>& postedEvents()
{
    static std::vector<int> ids;
    return ids;
}

// Counts records by exact name; each comparison adds 0 or 1.
int countAnalytics(const std::string& name)
{
    int n = 0;
    for (const SentAnalyticsRecord& r : analytics())
        n += r.name == name;
    return n;
}

// A node's position in the window.
CCPoint2D worldOf(CCNode* node)
{
    // A position is given in the parent's space, so the parent converts it; a node without a
    // parent is taken to be in window space already.
    return node->getParent() ? node->getParent()->localToWorld(node->getPosition()) : node->getPosition();
}

// The centre of a node's box in the window.
CCPoint2D worldCentreOf(CCNode* node)
{
    // Goes through the node's own space, where the box starts at (0, 0), so the anchor point does
    // not matter.
    const CCSize2D size = node->getContentSize();
    return node->localToWorld(CCPoint2D(size.width / 2, size.height / 2));
}

// Window points count y upwards while the picture's rows run from the top: in a picture 100 high,
// y 10 is row 89. Four bytes make a pixel. The point must lie inside the picture, as the index is
// not checked.
det::test::Rgba pixel(const std::vector<uint8_t>& rgba, int width, int height, const CCPoint2D& glPoint)
{
    const int x = static_cast<int>(glPoint.x);
    const int y = height - 1 - static_cast<int>(glPoint.y);
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return det::test::Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Compares exactly, without a tolerance, which suits points that are copied or drawn again from
// the same seed.
bool same(const CCPoint2D& a, const CCPoint2D& b) { return a.x == b.x && a.y == b.y; }

// Sum of the three colour channels, from 0 for black to 765 for white; the picture tests take
// under 360 as dark and over 600 as light paper.
int brightness(const det::test::Rgba& c) { return c.r + c.g + c.b; }

// Fixture that gives each test its own settings, clock, analytics session and observers. Much of
// what the popups use is shared and outlives a test (reward rows, unlock frame size, solved cases,
// the German rule), so whatever a test may change here has to be put back in TearDown.
class RewardPopups : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        TutorialManager::sharedManager()->skip = true;
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        // Without newspapers and without a next article the office comes to rest with no popup,
        // which the idle tests check before they ask for theirs.
        NewspaperManager::sharedManager()->reset();
        NewspaperArticleRegistry::sharedRegistry()->setNextArticle(-1);
        FurnitureDeliveryManager::purge();
        // The frame size is shared by all unlock popups and grows once a bonus case popup is made,
        // so a test must not inherit it from another.
        UnlockPopup::resetFrameSize();
        settings = std::make_shared<host::settings::MemorySettings>();
        host::settings::PlatformSettings::install(settings);
        IOSMultiDelegate::sharedInstance()->resetForTests();
        host::dispatch::discardMain();
        Settings::create();
        Settings::getInstance()->setGermanUser(false);
        analytics().clear();
        postedEvents().clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::beginAnalyticsSession();
        // Set after the session has begun, so that whatever its start may send is not collected.
        IOSWrapper::setAnalyticsObserver([](const SentAnalyticsRecord& r) { analytics().push_back(r); });
        MinigameEventBus::setPostObserver([](const MinigameEvent& e) { postedEvents().push_back(e.getId()); });
        // The tests mark these two cases solved: 6 for the play days and 10 for the rating
        // request. Cases are shared objects, so their flags are noted here and restored in
        // TearDown.
        for (int id : {6, 10})
            if (Case* c = Case::getCase(id))
                kept.push_back({c, c->solved});
        // Noon in the middle of a year: the local day is the same in every time zone's reading.
        now = 1781524800; // 2026-06-15 12:00 UTC
        setProfileClock([this] { return now; });
    }
    void TearDown() override
    {
        for (auto& [c, solved] : kept)
            c->solved = solved;
        // Both observers come off before the session is reset and the queue discarded, so that
        // clean-up is not recorded.
        MinigameEventBus::setPostObserver(nullptr);
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::setRewardedVideoAvailable(false);
        Settings::getInstance()->setGermanUser(false);
        host::dispatch::discardMain();
        host::settings::PlatformSettings::install(nullptr);
        // Loading without a sheet brings the demo rows back after a test that went through
        // useRewardRows.
        loadDailyBonusRewards();
        UnlockPopup::resetFrameSize();
        // The clock's lambda holds this, so it must be gone before the fixture is.
        setProfileClock(nullptr);
        ScreenTest::TearDown();
    }

    // Case 6 solved, last played on the day before: the next ask is a new play day.
    void lastPlayedYesterday(int playDay)
    {
        // The reset comes first so that the two values set after it stand. With playDay 4 and the
        // last day one back, the next ask reaches day 5.
        Case::getCase(6)->solved = true;
        profile->resetPlayDay();
        profile->currentDay -= 1;
        profile->playDay = playDay;
    }
    Office* showOffice()
    {
        Office* office = Office::create(Office::kModePlain, nullptr, false);
        EXPECT_NE(office, nullptr);
        // Two frames let the office settle, so a test can check at once that no popup is open.
        show(office);
        frames(2);
        return office;
    }
    // A calendar for the play day, shown on a bare screen and opened.
    ConsecutiveRewardPopup* showCalendar(TestScreen* screen, int playDay)
    {
        // The day is set before create because create reads it from the profile, and refuses by
        // returning null when the day or the rows do not fit. The caller has to check for that.
        profile->playDay = playDay;
        ConsecutiveRewardPopup* popup = ConsecutiveRewardPopup::create(screen);
        if (!popup)
            return nullptr;
        screen->showPopup(popup);
        // Ten frames bring the popup past its opening, so that the next tap counts.
        frames(10);
        return popup;
    }
    void writePicture(const std::string& name)
    {
        // A fresh frame is drawn first, so the picture shows the state the test has just reached.
        // The pixels are kept for at and greenIn and replace those of the picture before.
        frame();
        pixels = s_gl->readPixels();
        det::test::writePng(name, kWidth, kHeight, pixels);
    }
    // Reads the last picture, so writePicture must have run first.
    det::test::Rgba at(CCPoint2D p) const { return pixel(pixels, kWidth, kHeight, p); }
    // Stamp-green pixels over a node's box in the last picture.
    int greenIn(CCNode* node) const
    {
        // Turns the box's two opposite corners into window points and walks the pixels between
        // them. This holds for upright nodes that lie wholly inside the window.
        const CCSize2D size = node->getContentSize();
        const CCPoint2D a = node->localToWorld(CCPoint2D(0, 0));
        const CCPoint2D b = node->localToWorld(CCPoint2D(size.width, size.height));
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                const det::test::Rgba c = at(CCPoint2D(x, y));
                // Green has to lead red by more than 30 and blue by more than 10: (60, 120, 90)
                // counts, while a grey (120, 120, 120) or a brown wood tone does not.
                n += c.g > c.r + 30 && c.g > c.b + 10;
            }
        return n;
    }
    void useRewardRows(const std::string& rows)
    {
        // Builds the smallest workbook the loader takes: one sheet with a heading row, then the
        // given rows. The heading is no reward, as four rows after it still count as too few.
        const std::string xml =
            "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
            "<Worksheet ss:Name=\"daily_bonus\"><Table><Row><Cell><Data>day</Data></Cell><Cell><Data>amount</Data>"
            "</Cell><Cell><Data>kind</Data></Cell></Row>" +
            rows + "</Table></Worksheet></Workbook>";
        tinyxml2::XMLDocument document;
        // On a failed parse the ASSERT leaves this helper but not the test, which would go on with
        // the rows loaded before.
        ASSERT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
        loadDailyBonusRewards(WorkbookSheet::find(&document, "daily_bonus"));
    }
    // The profile's capacity of a kind set outright (0: no room).
    void setCapacity(int kind, int capacity)
    {
        // The profile can only add to a maximum, so the difference is added: from 7 to 5 adds -2.
        // A negative reading is taken as 0, so reaching 5 from there adds 5.
        profile->addHigherResourceMax(kind, capacity - std::max(0, profile->getHigherResourceMax(kind)));
    }
    static std::string row(int amount, int kind)
    {
        // The first cell stands for the day and holds mere text, as the order of the rows gives
        // the day. Kind 1 pays money and kind 2 candy.
        return "<Row><Cell><Data>d</Data></Cell><Cell><Data>" + std::to_string(amount) + "</Data></Cell><Cell><Data>" +
               std::to_string(kind) + "</Data></Cell></Row>";
    }
    // Sprites laid beside the cards (the arrows) in the frame.
    static int arrowsOf(ConsecutiveRewardPopup* popup)
    {
        // Arrows are told from the frame's other sprites by their anchor, the middle of the left
        // edge. Another sprite put straight into the frame with that anchor would be counted as
        // well.
        int n = 0;
        for (CCObject* child : *popup->getFrame()->getChildren())
            if (auto* sprite = dynamic_cast<CCSprite*>(child))
                n += sprite->getAnchorPoint().x == 0.0f && sprite->getAnchorPoint().y == 0.5f;
        return n;
    }

    // Held here as well as installed, so that a test can add keys after SetUp.
    std::shared_ptr<host::settings::MemorySettings> settings;
    // The cases that tests may mark solved, each with the flag it had before the test.
    std::vector<std::pair<Case*, bool>> kept;
    // The last picture taken by writePicture, four bytes to a pixel.
    std::vector<uint8_t> pixels;
    // Wall clock in seconds, read by the profile through the lambda set in SetUp.
    int64_t now = 0;
};

} // namespace

// ---- the daily bonus ----

TEST_F(RewardPopups, TheCalendarShowsTheCardsByPlayDay)
{
    struct Case_ {
        int playDay;
        std::vector<int> states;
        int arrows;
    };
    using N = ConsecutiveRewardNode;
    // Five cards have four gaps. On day 3 the first two cards are collected and lose their arrows,
    // which leaves those after cards 3 and 4.
    const Case_ cases[] = {
        {1, {N::kToday, N::kTomorrow, N::kLater, N::kLater, N::kLater}, 4},
        {3, {N::kCollected, N::kCollected, N::kToday, N::kTomorrow, N::kLater}, 2},
        {5, {N::kCollected, N::kCollected, N::kCollected, N::kCollected, N::kToday}, 0},
    };
    for (const Case_& c : cases) {
        TestScreen* screen = show(TestScreen::create());
        ConsecutiveRewardPopup* popup = showCalendar(screen, c.playDay);
        ASSERT_NE(popup, nullptr) << c.playDay;
        for (int i = 0; i < 5; ++i) {
            ConsecutiveRewardNode* card = popup->getCard(i);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->getState(), c.states[i]) << "day " << c.playDay << " card " << i;
            // A stamp belongs to collected cards alone, and a state label to today's and
            // tomorrow's; later cards carry neither.
            EXPECT_EQ(card->getStamp() != nullptr, c.states[i] == N::kCollected);
            EXPECT_EQ(card->getStateLabel() != nullptr, c.states[i] == N::kToday || c.states[i] == N::kTomorrow);
            if (c.states[i] == N::kCollected) {
                EXPECT_EQ(card->getAmountLabel()->getOpacity(), 100);
            }
        }
        // Play days count from 1 and cards from 0, so day 5 is card 4.
        EXPECT_EQ(popup->getTodayCard(), popup->getCard(c.playDay - 1));
        EXPECT_EQ(arrowsOf(popup), c.arrows) << "no arrow after a collected card or after the fifth";
    }
}

TEST_F(RewardPopups, PicturesOfDaysOneAndFiveShowTodayDarkAndTheCollectedCardsStamped)
{
    TestScreen* screen = show(TestScreen::create());
    ConsecutiveRewardPopup* first = showCalendar(screen, 1);
    ASSERT_NE(first, nullptr);
    writePicture("daily_day1.png");
    // Beside the paper card in the middle: today's dark wood, a later day's light paper.
    auto capOf = [](ConsecutiveRewardNode* card) { return card->localToWorld(CCPoint2D(9, 100)); };
    EXPECT_LT(brightness(at(capOf(first->getCard(0)))), 360) << det::test::toString(at(capOf(first->getCard(0))));
    EXPECT_GT(brightness(at(capOf(first->getCard(1)))), 600);
    // Measured now, because the second picture overwrites the pixels. It is the same card that is
    // stamped on day 5, so the two counts compare one place without and with a stamp.
    const int laterGreen = greenIn(first->getCard(2));
    // Closed by reporting to the screen instead of by a tap, as a tap would stamp the card and pay
    // the reward.
    screen->onPopupClosed(first);
    frames(5);

    ConsecutiveRewardPopup* fifth = showCalendar(screen, 5);
    ASSERT_NE(fifth, nullptr);
    writePicture("daily_day5.png");
    EXPECT_LT(brightness(at(capOf(fifth->getCard(4)))), 360);
    EXPECT_GT(brightness(at(capOf(fifth->getCard(0)))), 600);
    // The green stamp lies over the collected cards only.
    EXPECT_EQ(laterGreen, 0);
    // Day 5 has cards 0 to 3 collected, so the third is stamped and the fifth, today's, is not.
    EXPECT_GT(greenIn(fifth->getCard(2)), 200);
    EXPECT_EQ(greenIn(fifth->getCard(4)), 0);
}

TEST_F(RewardPopups, TheFirstTapStampsAndPaysTheNextClosesTapsBetweenAreIgnored)
{
    struct Case_ {
        int playDay;
        int money;
        int candy;
    };
    // One day of each kind: day 1 pays 50 money, day 5 pays 5 candy.
    for (const Case_& c : {Case_{1, 50, 0}, Case_{5, 0, 5}}) {
        analytics().clear();
        sounds.clear();
        TestScreen* screen = show(TestScreen::create());
        // Read in each round, since the second round starts from a profile that the first has
        // already paid.
        const int money = profile->getInt(ProfileValueMoney);
        const int candy = profile->getInt(ProfileValueSugar);
        ConsecutiveRewardPopup* popup = showCalendar(screen, c.playDay);
        ASSERT_NE(popup, nullptr);
        ConsecutiveRewardNode* today = popup->getTodayCard();
        // Copied before the stamp, so the later check does not lean on the card as it was before
        // it was collected.
        const CCPoint2D place = today->getPosition();
        screen_test::EventCounter saves({kEventRequestSave});
        // The first tap only starts the stamp. Money, candy and the save request follow when it
        // lands, which falls between the second and the eighth frame after this.
        tap(100, 100);
        EXPECT_TRUE(popup->isStamped());
        EXPECT_EQ(profile->getInt(ProfileValueMoney), money) << "paid when the stamp lands";
        frames(2);
        tap(100, 100); // during the stamp: claimed and ignored
        EXPECT_EQ(saves.counts[kEventRequestSave], 0);
        frames(6);
        EXPECT_EQ(profile->getInt(ProfileValueMoney), money + c.money);
        EXPECT_EQ(profile->getInt(ProfileValueSugar), candy + c.candy);
        EXPECT_EQ(saves.counts[kEventRequestSave], 1) << "the grant is saved as it is paid, before the close";
        // One record is sent for each candy, so day 5 gives five and the money of day 1 none.
        EXPECT_EQ(countAnalytics("Get bonus candy"), c.candy);
        EXPECT_EQ(countSound(ConsecutiveRewardPopup::kClaimSound), 1);
        ConsecutiveRewardNode* collected = popup->getCard(c.playDay - 1);
        ASSERT_NE(collected, nullptr);
        EXPECT_EQ(collected->getState(), ConsecutiveRewardNode::kCollected);
        EXPECT_TRUE(same(collected->getPosition(), place));
        EXPECT_EQ(popup->getTodayCard(), nullptr);
        EXPECT_FALSE(popup->isClosable()) << "still shaking";
        // The reward is paid but the frame still shakes, so this tap must not reach the screen as
        // a close.
        tap(100, 100);
        EXPECT_TRUE(screen->closedReports.empty());
        frames(20);
        EXPECT_TRUE(popup->isClosable());
        EXPECT_FLOAT_EQ(popup->getFrame()->getPositionX(), kWidth / 2.0f) << "the shake ends where it began";
        // Two taps in a row, yet one close report: the popup must not be closed twice.
        tap(100, 100);
        tap(100, 100);
        ASSERT_EQ(screen->closedReports.size(), 1u);
        EXPECT_EQ(screen->closedReports[0], popup);
        EXPECT_EQ(profile->getInt(ProfileValueMoney), money + c.money) << "paid once";
        frames(5);
    }
}

TEST_F(RewardPopups, AShortListOrADayOutsideOneToFiveMakesNoCalendarAndAnUnknownKindPaysNothing)
{
    TestScreen* screen = show(TestScreen::create());
    // Just below and just above the range of 1 to 5, and a negative day.
    for (int day : {0, 6, -3}) {
        profile->playDay = day;
        EXPECT_EQ(ConsecutiveRewardPopup::create(screen), nullptr) << day;
    }
    // Day 1 has a row here, so the refusal comes from the missing fifth row and not from the day.
    useRewardRows(row(50, 1) + row(1, 2) + row(100, 1) + row(2, 2));
    profile->playDay = 1;
    EXPECT_EQ(ConsecutiveRewardPopup::create(screen), nullptr) << "four rows";

    // The third row has a kind that pays nothing, and play day 3 picks it. The calendar still
    // opens, takes the stamp and becomes closable, but money, candy and analytics stay as they
    // were.
    useRewardRows(row(50, 1) + row(1, 2) + row(30, 7) + row(2, 2) + row(5, 2));
    const int money = profile->getInt(ProfileValueMoney);
    const int candy = profile->getInt(ProfileValueSugar);
    ConsecutiveRewardPopup* popup = showCalendar(screen, 3);
    ASSERT_NE(popup, nullptr);
    tap(100, 100);
    // Covers both the stamp and the shake, which end within 28 frames in the test before.
    frames(30);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), money);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candy);
    EXPECT_EQ(countAnalytics("Get bonus candy"), 0);
    EXPECT_TRUE(popup->isClosable());
}

TEST_F(RewardPopups, TheOfficeOpensTheCalendarOnANewPlayDayOnlyAndSavesTheGrantAtRest)
{
    Office* office = showOffice();
    // The office must be at rest first; otherwise the popup found below might have come from its
    // own start.
    ASSERT_EQ(office->getCurrentPopup(), nullptr);
    lastPlayedYesterday(4);
    office->showNextIdlePopup();
    auto* popup = dynamic_cast<ConsecutiveRewardPopup*>(office->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(office->getOfficeState(), 11);
    EXPECT_EQ(popup->getPlayDay(), 5);
    EXPECT_FALSE(office->isReadyForIdle());
    frames(10);
    // The first tap stamps and pays, the 30 frames let the shake end, and the second tap closes.
    tap(100, 100);
    frames(30);
    tap(100, 100);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_FALSE(office->isSavePending()) << "the idle chain's rest saved it";
    frames(10);

    // Another visit on the same day: nothing.
    office->showNextIdlePopup();
    // The profile's current day has moved on to today, so asking again finds no new play day and
    // leaves the count at 5.
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(profile->playDay, 5);

    // A missed day starts again at day 1.
    profile->currentDay -= 2;
    // The last day now lies two back, where lastPlayedYesterday leaves one, so the count starts
    // over instead of going on from 5.
    office->showNextIdlePopup();
    popup = dynamic_cast<ConsecutiveRewardPopup*>(office->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPlayDay(), 1);
}

TEST_F(RewardPopups, TheIdleClockOpensTheCalendarWhenTheDayTurnsWhileTheOfficeRests)
{
    Office* office = showOffice();
    ASSERT_EQ(office->getCurrentPopup(), nullptr);
    lastPlayedYesterday(2);
    // Nothing asks for a popup here; the office's own clock has to. The delay in seconds is turned
    // into frames and rounded up, with five to spare: 2.5 s would give 75 + 5 = 80.
    frames(static_cast<int>(std::ceil(TunableValues::officeEventDelay() * 30.0)) + 5);
    auto* popup = dynamic_cast<ConsecutiveRewardPopup*>(office->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPlayDay(), 3);
}

// ---- the end-game popup and the rating request ----

TEST_F(RewardPopups, TheEndGamePopupComesOnceWithConfettiAndATapClosesIt)
{
    Office* office = showOffice();
    profile->setInt(ProfileValueShowEndGamePopup, 2);
    // A fixed seed makes the confetti points the same in each run, so the check below that two of
    // them differ cannot fail by chance.
    engine::ccRandomSeed(7);
    office->showNextIdlePopup();
    auto* popup = dynamic_cast<EndGamePopup*>(office->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    // The mark is cleared as the popup opens, not as it closes, so a second pass finds nothing to
    // show.
    EXPECT_EQ(profile->getInt(ProfileValueShowEndGamePopup), 0);
    EXPECT_TRUE(office->isSavePending()) << "the cleared mark is saved at rest";
    EXPECT_EQ(office->getOfficeState(), 13);
    EXPECT_EQ(popup->getBursts(), 0) << "the confetti starts once open";
    frames(10);
    EXPECT_EQ(countSound(EndGamePopup::kOpenedSound), 1);
    // The count is noted instead of fixed, because the moment of the first burst depends on how
    // long the opening takes. The check after it is on the difference.
    const int early = popup->getBursts();
    EXPECT_GE(early, 1);
    const CCPoint2D first = popup->getLastConfettiPoint();
    EXPECT_GE(first.x, 0);
    EXPECT_LT(first.x, kWidth);
    EXPECT_GE(first.y, 0);
    EXPECT_LT(first.y, kHeight);
    frames(30); // one second: two more bursts
    EXPECT_EQ(popup->getBursts(), early + 2);
    EXPECT_FALSE(same(popup->getLastConfettiPoint(), first));

    // A corner is enough, since this popup closes wherever it is tapped.
    tap(5, 5);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    frames(10);
    office->showNextIdlePopup();
    EXPECT_EQ(office->getCurrentPopup(), nullptr) << "once";
}

TEST_F(RewardPopups, ConfettiPointsFollowTheSeed)
{
    TestScreen* screen = show(TestScreen::create());
    std::vector<CCPoint2D> runs[2];
    for (auto& points : runs) {
        // Seeded before create, so that any random numbers drawn while the popup is built fall
        // into the same sequence in both runs.
        engine::ccRandomSeed(11);
        EndGamePopup* popup = EndGamePopup::create(screen);
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 3; ++i) {
            popup->burstConfetti();
            points.push_back(popup->getLastConfettiPoint());
        }
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_TRUE(same(runs[0][i], runs[1][i])) << i;
}

TEST_F(RewardPopups, ADueRatingRequestOpensTheRateFrame)
{
    Office* office = showOffice();
    // Makes the request due: case 10 is solved, the day to ask has passed and the player has not
    // rated yet.
    Case::getCase(10)->solved = true;
    profile->nextRateDayIn = -1;
    profile->setRateDone(false);
    office->showNextIdlePopup();
    auto* frame = dynamic_cast<InAppFrame*>(office->getCurrentPopup());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getState(), InAppFrameRateGame);
    EXPECT_EQ(office->getOfficeState(), 12);
    frames(10);
    // Calls the close button's handler directly. It puts the request off, so the next idle pass
    // opens nothing although case 10 is still solved.
    frame->onRateClose(nullptr);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(office->getOfficeState(), 0);
    frames(10);
    office->showNextIdlePopup();
    EXPECT_EQ(office->getCurrentPopup(), nullptr) << "postponed";
}

// ---- the unlock popups ----

TEST_F(RewardPopups, UnlocksOfEachKindShowInTurnAndCloseOnlyByATapInsideTheFrame)
{
    TestScreen* screen = show(TestScreen::create());
    // The queues are shared by the office scenes. Tool 9999 does not exist and has to be dropped
    // without holding up the poster queued behind it.
    OfficeScene::toolUnlockQueue() = {107, 9999};
    OfficeScene::posterUnlockQueue() = {12};
    OfficeScene::bonusCaseUnlockQueue() = {150};
    const char* names[] = {"unlock_tool.png", "unlock_poster.png", "unlock_case.png"};
    const int kinds[] = {UnlockPopup::kTool, UnlockPopup::kPoster, UnlockPopup::kBonusCase};
    // Asked for once. Each popup's closing tap brings up the next, in the order tool, poster,
    // bonus case.
    ASSERT_TRUE(screen->showNextUnlockPopup());
    for (int i = 0; i < 3; ++i) {
        auto* popup = dynamic_cast<UnlockPopup*>(screen->getCurrentPopup());
        ASSERT_NE(popup, nullptr) << i;
        EXPECT_EQ(popup->getKind(), kinds[i]) << "the tool id naming nothing is skipped";
        frames(10);
        writePicture(names[i]);
        // The frame's paper under its middle, not the dimmed office around it.
        const CCSize2D frameSize = popup->getFrame()->getContentSize();
        EXPECT_GT(brightness(at(popup->getFrame()->localToWorld(CCPoint2D(frameSize.width * 0.8f, 40)))), 600)
            << names[i];
        EXPECT_LT(brightness(at(CCPoint2D(10, 10))), 200);
        // A tap beside the frame is swallowed: it neither closes the popup nor gets through to the
        // screen, whose touch count stays the same.
        const int touches = screen->touchCalls;
        tap(10, 10);
        EXPECT_EQ(screen->getCurrentPopup(), popup) << "outside the frame";
        EXPECT_EQ(screen->touchCalls, touches);
        const CCPoint2D inside = worldCentreOf(popup->getFrame());
        tap(inside.x, inside.y);
        frames(8);
    }
    // Three taps inside the frame have used up all three queues, the unknown tool included.
    EXPECT_EQ(screen->getCurrentPopup(), nullptr);
    EXPECT_EQ(countSound(UnlockPopup::kTapSound), 3);
    EXPECT_TRUE(OfficeScene::toolUnlockQueue().empty());
}

TEST_F(RewardPopups, AfterABonusCasePopupEveryUnlockPopupIsFourHundredHigh)
{
    TestScreen* screen = show(TestScreen::create());
    UnlockPopup* tool = UnlockPopup::create(screen, UnlockPopup::kTool, 107);
    ASSERT_NE(tool, nullptr);
    // The height holds at 350 until a bonus case popup is made. Making one is enough to raise it
    // to 400; it need not be shown.
    EXPECT_EQ(UnlockPopup::frameSize().height, 350);
    const float before = tool->getFrame()->getContentSize().height;
    ASSERT_NE(UnlockPopup::create(screen, UnlockPopup::kBonusCase, 150), nullptr);
    EXPECT_EQ(UnlockPopup::frameSize().height, 400);
    for (int kind : {UnlockPopup::kTool, UnlockPopup::kPoster}) {
        UnlockPopup* later = UnlockPopup::create(screen, kind, kind == UnlockPopup::kTool ? 107 : 12);
        ASSERT_NE(later, nullptr);
        // The shared height rises by 50, so a margin of 40 leaves room for rounding and still
        // tells the two sizes apart.
        EXPECT_GT(later->getFrame()->getContentSize().height, before + 40) << kind;
    }
    // An unknown id for each of the three kinds, then an unknown kind with an id that exists: none
    // makes a popup.
    for (auto [kind, id] : {std::pair{UnlockPopup::kTool, 9999}, {UnlockPopup::kPoster, 9999},
                            {UnlockPopup::kBonusCase, 9999}, {7, 107}})
        EXPECT_EQ(UnlockPopup::create(screen, kind, id), nullptr) << kind << " " << id;
}

TEST_F(RewardPopups, APosterIconLargerThanEightyIsFittedAndTheToolShowsItsNameAndDescription)
{
    TestScreen* screen = show(TestScreen::create());
    UnlockPopup* poster = UnlockPopup::create(screen, UnlockPopup::kPoster, 12);
    ASSERT_NE(poster, nullptr);
    ASSERT_NE(poster->getIcon(), nullptr);
    // The poster is a small picture on a window-sized canvas: what it draws is fitted, not the canvas.
    auto* icon = dynamic_cast<CCSprite*>(poster->getIcon());
    ASSERT_NE(icon, nullptr);
    // The texture rectangle holds what is really drawn. A drawn size of 160 x 120 would be scaled
    // by 0.5 to 80 x 60, while one of 60 x 40 keeps scale 1.
    const CCSize2D drawn = icon->getTextureRect().size;
    const float scale = icon->getScale();
    EXPECT_LE(scale, 1.0f);
    EXPECT_LE(std::max(drawn.width, drawn.height) * scale, 80.01f);
    if (std::max(drawn.width, drawn.height) > 80)
        EXPECT_NEAR(std::max(drawn.width, drawn.height) * scale, 80.0f, 0.01f);
    else
        EXPECT_EQ(scale, 1.0f) << "a small one keeps its size";

    UnlockPopup* tool = UnlockPopup::create(screen, UnlockPopup::kTool, 107);
    ASSERT_NE(tool, nullptr);
    // The labels are found by their keys and not by their text, so the check holds in any
    // language.
    std::vector<std::string> keys;
    for (CCObject* child : *tool->getFrame()->getChildren())
        if (auto* label = dynamic_cast<DetLocalizedLabelTTF*>(child))
            keys.push_back(label->getKey());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ABILITY_107_NAME"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "ABILITY_107_DESC"), keys.end());
}

// ---- the evidence backpack ----

TEST_F(RewardPopups, TheBackpackShowsCountAndCapacityAndLocksKindsWithoutRoom)
{
    struct Slot {
        int kind, max, count;
    };
    struct Case_ {
        std::vector<Slot> slots;
        std::vector<std::string> counters; // by shown order 8, 13, 7, 9, 10; "" locked
        bool note;
    };
    // The second case gives kind 13 no slot, so its capacity stays 0: it is locked, and the
    // upgrade note appears.
    const Case_ cases[] = {
        {{{8, 5, 2}, {13, 3, 0}, {7, 5, 5}, {9, 2, 1}, {10, 4, 4}}, {"2/5", "0/3", "5/5", "1/2", "4/4"}, false},
        {{{8, 5, 2}, {7, 5, 1}, {9, 2, 1}, {10, 4, 4}}, {"2/5", "", "1/5", "1/2", "4/4"}, true},
    };
    for (const Case_& c : cases) {
        // Stock and room are both cleared for each case, as the profile would otherwise carry them
        // over from the case before.
        profile->clearHigherResources();
        for (int kind : ResourceBackpack::kKinds)
            setCapacity(kind, 0);
        for (const Slot& s : c.slots) {
            setCapacity(s.kind, s.max);
            profile->setHigherResource(s.kind, s.count);
        }
        TestScreen* screen = show(TestScreen::create());
        ResourceBackpack* backpack = ResourceBackpack::create(screen);
        ASSERT_NE(backpack, nullptr);
        for (int j = 0; j < 5; ++j) {
            ResourceBackpackItem* item = backpack->getItem(j);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getKind(), ResourceBackpack::kKinds[j]);
            EXPECT_EQ(item->isLocked(), c.counters[j].empty());
            if (c.counters[j].empty()) {
                EXPECT_NE(item->getChain(), nullptr);
                EXPECT_EQ(item->getIcon()->getOpacity(), 150);
            } else {
                ASSERT_NE(item->getCounter(), nullptr);
                EXPECT_EQ(std::string(item->getCounter()->getString()), c.counters[j]);
            }
        }
        EXPECT_EQ(backpack->getUpgradeNote() != nullptr, c.note);
        EXPECT_GT(backpack->getDottedPieces(), 0);
    }
}

TEST_F(RewardPopups, AStockAboveItsCapacityIsShownAsItStands)
{
    profile->clearHigherResources();
    // The stock is filled while there is room for 7, then the room drops to 5. The counter must
    // show 7/5 and not cut the stock to fit.
    setCapacity(7, 7);
    profile->setHigherResource(7, 7);
    setCapacity(7, 5);
    ResourceBackpackItem* item = ResourceBackpackItem::create(7);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getCounter(), nullptr);
    EXPECT_EQ(std::string(item->getCounter()->getString()), "7/5");
    // An unknown kind still makes an item, only without a picture.
    EXPECT_EQ(ResourceBackpackItem::create(99)->getIcon(), nullptr) << "no puzzle definition, no icon";
}

TEST_F(RewardPopups, TheOfficesBackpackClosesOnlyByItsButtonAndItsPictureShowsTheLockedKinds)
{
    profile->clearHigherResources();
    for (int kind : ResourceBackpack::kKinds)
        setCapacity(kind, 0);
    // Only kind 8 gets room, so item 0 is open and the other four are locked.
    setCapacity(8, 5);
    profile->setHigherResource(8, 3);
    Office* office = showOffice();
    FurnitureItem* item = office->getItemOfSlot(Office::kSlotBackpack);
    if (item) {
        office->onFurnitureTouched(item);
    } else {
        // The backpack's slot may be empty in this office, so the popup is then opened directly;
        // the checks are the same either way.
        office->openBackpack();
    }
    auto* backpack = dynamic_cast<ResourceBackpack*>(office->getCurrentPopup());
    ASSERT_NE(backpack, nullptr);
    EXPECT_EQ(office->getOfficeState(), 7);
    frames(10);
    writePicture("backpack_locked.png");
    // The counter's plate under the unlocked kind, the dimmed and chained others.
    ResourceBackpackItem* unlocked = backpack->getItem(0);
    ResourceBackpackItem* locked = backpack->getItem(1);
    // The two centres must differ by more than the tolerance of 20, so that a locked kind looks
    // different and not just counts as locked.
    EXPECT_FALSE(det::test::near(at(worldCentreOf(unlocked)), at(worldCentreOf(locked)), 20));
    // Inside the frame, outside it and on a locked kind: a tap on none of them may close the
    // backpack.
    for (CCPoint2D p : {worldCentreOf(backpack->getFrame()), CCPoint2D(10, 10), worldCentreOf(locked)}) {
        tap(p.x, p.y);
        frames(5);
        EXPECT_EQ(office->getCurrentPopup(), backpack);
    }
    // The back key is ignored as well; the button below is the way out.
    backpack->onBack();
    EXPECT_EQ(office->getCurrentPopup(), backpack);
    auto* button = dynamic_cast<CCMenuItem*>(backpack->getMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(button, nullptr);
    // The button sits inside the menu, so its position is converted before it can be tapped.
    const CCPoint2D b = worldOf(button);
    tap(b.x, b.y);
    frames(10);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_GE(countSound(ResourceBackpack::kCloseSound), 1);
}

// ---- the advert popups and the phone ----

TEST_F(RewardPopups, TheInformationClosesOnAnyTapTheConfirmationOnlyByItsButtons)
{
    TestScreen* screen = show(TestScreen::create());
    AdsInfoPopup* info = AdsInfoPopup::create(screen);
    ASSERT_NE(info, nullptr);
    screen->showPopup(info);
    frames(10);
    tap(3, 3);
    EXPECT_EQ(screen->closedReports.size(), 1u);
    frames(10);

    IOSWrapper::setRewardedVideoAvailable(true);
    RewardedAdConfirmationPopup* confirmation = RewardedAdConfirmationPopup::create(screen);
    ASSERT_NE(confirmation, nullptr);
    screen->showPopup(confirmation);
    frames(10);
    // A tap outside, the back key and a plain close all leave the question open, since the player
    // has to answer it.
    tap(3, 3);
    confirmation->onBack();
    confirmation->close();
    EXPECT_EQ(screen->getCurrentPopup(), confirmation);
    // The first answer counts: the accept after it must neither report a second close nor start
    // the video. The count of 2 includes the information popup closed above.
    confirmation->decline();
    confirmation->accept();
    EXPECT_EQ(screen->closedReports.size(), 2u);
    EXPECT_EQ(std::count(postedEvents().begin(), postedEvents().end(), kEventAdOpen), 0) << "No starts no video";
}

TEST_F(RewardPopups, ThePhoneOffersTheVideoByAvailabilityAndTheGermanRule)
{
    // The settings stand in for the video service and must be in place before it is started. The
    // reward of 4 is the candy checked further down.
    settings->set("video.app_key", "0000beef");
    settings->set("video.available", "1");
    settings->set("video.reward", "4");
    IOSWrapper::initRewardedVideo();
    // Starting the service answers through the main queue, so it is drained before the
    // availability is set by hand.
    host::dispatch::drainMain();
    Office* office = showOffice();
    profile->setInt(ProfileValueEverHeardPhoneRing, 1);

    // With no video to show, the phone explains instead of asking.
    IOSWrapper::setRewardedVideoAvailable(false);
    office->offerPhoneVideo();
    ASSERT_NE(dynamic_cast<AdsInfoPopup*>(office->getCurrentPopup()), nullptr);
    frames(10);
    tap(3, 3);
    frames(10);
    EXPECT_EQ(office->getCurrentPopup(), nullptr);

    IOSWrapper::setRewardedVideoAvailable(true);
    // Under the German rule the player is asked first, and the video starts on accept.
    Settings::getInstance()->setGermanUser(true);
    office->offerPhoneVideo();
    auto* confirmation = dynamic_cast<RewardedAdConfirmationPopup*>(office->getCurrentPopup());
    ASSERT_NE(confirmation, nullptr);
    frames(10);
    confirmation->onBack();
    EXPECT_EQ(office->getCurrentPopup(), confirmation);
    // Taken just before accept, so the difference is the reward alone.
    const int candy = profile->getInt(ProfileValueSugar);
    confirmation->accept();
    EXPECT_EQ(office->getCurrentPopup(), nullptr);
    EXPECT_EQ(std::count(postedEvents().begin(), postedEvents().end(), kEventAdOpen), 1);
    // Waits for the video to end, but for at most 200 frames, so a missing event fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 200 && std::count(postedEvents().begin(), postedEvents().end(), kEventAdClosed) == 0; ++i)
        frame();
    EXPECT_EQ(std::count(postedEvents().begin(), postedEvents().end(), kEventAdClosed), 1);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candy + 4);
    frames(10);

    Settings::getInstance()->setGermanUser(false);
    // Set again so that the offer does not depend on what the first video left behind.
    IOSWrapper::setRewardedVideoAvailable(true);
    office->offerPhoneVideo();
    EXPECT_EQ(office->getCurrentPopup(), nullptr) << "the video at once";
    // The posted ids run on through the test, so 2 is the accepted video plus this one, which
    // opened without a popup.
    EXPECT_EQ(std::count(postedEvents().begin(), postedEvents().end(), kEventAdOpen), 2);
}
