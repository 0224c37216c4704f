// The challenges summary at the end of a minigame: ticks in turn, rewards flown and paid once, replacements
// sliding in, and a tap that closes it only when all that is over.
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/Task.h"
#include "game/rules/TaskManager.h"
#include "game/ui/ChallengesSummaryPopup.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/PlaceholderMinigame.h"
#include "game/ui/PopupBackgroundNode.h"
#include "platform/IOSWrapper.h"

using namespace screen_test;
using engine::CCPoint2D;

namespace {

// At file scope because keepRecord and observe are free functions that cannot reach the fixture.
// SetUp empties both lists, so nothing is carried over from the test before.
std::vector<SentAnalyticsRecord> sentRecords;
std::vector<int> posted;

void keepRecord(const SentAnalyticsRecord& record)
{
    sentRecords.push_back(record);
}

void observe(const MinigameEvent& event)
{
    posted.push_back(event.getId());
}

class ChallengesSummaryPopupTest : public ScreenTest {
protected:
    // The lists are emptied and a new analytics session begun before the observers are set, so a
    // test sees only what happens after that. Two of the three tasks start as done; tests that
    // need another mix change the flags after start().
    void SetUp() override
    {
        ScreenTest::SetUp();
        sentRecords.clear();
        posted.clear();
        IOSWrapper::resetAnalyticsSession();
        IOSWrapper::beginAnalyticsSession();
        IOSWrapper::setAnalyticsObserver(keepRecord);
        MinigameEventBus::setPostObserver(observe);
        MinigameScene::leaveHandler() = nullptr;
        TaskManager::getInstance()->addChallengeLevel(1);  // the board's first challenges to pick from
        for (Task* task : {&money, &candy, &open}) {
            task->kind = kTaskKindChallenge;
            task->level = -1;
            task->textKey = "MM_RESUME";
            task->targetCount = 1;
            task->active = true;
        }
        money.rewardCurrency = 1;
        money.rewardAmount = 5;
        candy.rewardCurrency = 2;
        candy.rewardAmount = 3;
        open.rewardCurrency = 1;
        open.rewardAmount = 40;
        money.done = candy.done = true;
    }
    // The bus observer goes first, so events posted by the rest of the teardown are not recorded.
    // The base class comes last, the reverse of SetUp.
    void TearDown() override
    {
        MinigameEventBus::setPostObserver(nullptr);
        TaskManager::getInstance()->removeChallengeLevel(1);
        IOSWrapper::setAnalyticsObserver(nullptr);
        IOSWrapper::resetAnalyticsSession();
        ScreenTest::TearDown();
    }
    MinigameScene* start()
    {
        Case* c = Case::getCase(6);
        // The summary needs a current case: create returns null without one.
        profile->setCurrentCase(c);
        MinigameScene* scene = show(PlaceholderMinigame::create(MinigameTypeBoard, c, false));
        const_cast<std::vector<Task*>&>(scene->getTasks()).assign({&money, &open, &candy});
        return scene;
    }
    // Counts since SetUp, so a test that starts two scenes sees the events of both together.
    int count(int id) const { return static_cast<int>(std::count(posted.begin(), posted.end(), id)); }
    void tapInside(ChallengesSummaryPopup* popup)
    {
        const engine::CCRect2D box = popup->getFrame()->getBoundingBox();
        tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    }

    // Members rather than locals, because the scene holds plain pointers to them until it is torn
    // down.
    Task money, candy, open;
};

} // namespace

TEST_F(ChallengesSummaryPopupTest, RewardFlightsFollowTheAmountAndCurrency)
{
    struct Row {
        int currency, amount, icons;
    };
    // Money flies one icon for every ten, with at least one and at most ten: 5 gives 1, 99 gives
    // 9, and 250 would give 25 but is held at 10. Candy flies one icon each up to the same limit,
    // so 3 gives 3 and 30 gives 10. Other currencies fly nothing.
    for (const Row& row : {Row{1, 5, 1}, Row{1, 99, 9}, Row{1, 250, 10}, Row{2, 3, 3}, Row{2, 30, 10},
                           Row{0, 100, 0}, Row{3, 7, 0}})
        EXPECT_EQ(ChallengesSummaryPopup::flightIcons(row.currency, row.amount), row.icons)
            << row.currency << " " << row.amount;
}

TEST_F(ChallengesSummaryPopupTest, TwoOfThreeDoneTickInTurnPayOnceAndCloseOnlyAfterTheReplacementsHaveArrived)
{
    MinigameScene* scene = start();
    // Both balances are read before the summary exists, so the payments show up as differences
    // whatever the profile started with.
    const int moneyBefore = profile->getInt(ProfileValueMoney);
    const int candyBefore = profile->getInt(ProfileValueSugar);
    scene->endStep(3);
    auto* popup = dynamic_cast<ChallengesSummaryPopup*>(scene->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(scene->isChallengeSummaryShown());
    EXPECT_EQ(scene->getCurrentEndStep(), 3);
    // These events and the change of the active flags belong to the making of the popup, before
    // any tick is shown.
    EXPECT_EQ(count(kAchievementChallangeFinished), 2);
    EXPECT_EQ(count(kAchievementAllChallangeInMinigame), 0) << "one is still open";
    EXPECT_FALSE(money.active);
    EXPECT_TRUE(open.active);
    ASSERT_EQ(popup->getLines().size(), 3u);
    ASSERT_EQ(popup->getDoneLines().size(), 2u);
    EXPECT_EQ(popup->getDoneLines()[0]->getTask(), &money);
    EXPECT_EQ(popup->getDoneLines()[1]->getTask(), &candy);
    for (ChallengeDescriptionNode* line : popup->getLines())
        EXPECT_FLOAT_EQ(line->getContentSize().width, popup->getLineWidth());
    // The frame is made of whole edge pieces (16 wide in the demo sheets), so its width rounds down by less than one.
    EXPECT_LE(popup->getFrame()->getContentSize().width, popup->getLineWidth() + 100.0f);
    EXPECT_GT(popup->getFrame()->getContentSize().width, popup->getLineWidth() + 100.0f - 16.0f);
    // The number of replacements depends on the demo's challenges, so it is remembered and used as
    // a limit below.
    const size_t incoming = popup->getReplacements().size();
    ASSERT_GE(incoming, 1u) << "the demo offers board challenges";

    // The open animation (0.2 s), then the first tick 0.5 s later and the second 0.4 s after it.
    frames(3);
    // Drops whatever played while opening, so the tick sounds are counted from zero.
    sounds.clear();
    frames(23);
    EXPECT_EQ(popup->getTickCount(), 1);
    EXPECT_EQ(countSound(ChallengesSummaryPopup::kTickSound), 1);
    EXPECT_TRUE(popup->getDoneLines()[0]->isTicked());
    EXPECT_FALSE(popup->getLines()[1]->isTicked()) << "the open line keeps its reward";
    // One line has ticked and the other has not, so this tap comes while the sequence is still
    // running and must be ignored.
    tapInside(popup);
    EXPECT_FALSE(popup->isClosed()) << "no closing before the replacements";
    frames(12);
    EXPECT_EQ(popup->getTickCount(), 2);
    EXPECT_EQ(countSound(ChallengesSummaryPopup::kTickSound), 2);
    frames(60);
    // A reward is pending until its flight has landed, so 0 means that both rewards are in the
    // profile and the balances can be compared.
    EXPECT_EQ(popup->getPendingPayments(), 0);
    EXPECT_EQ(profile->getInt(ProfileValueMoney), moneyBefore + 5);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candyBefore + 3);
    int candyRecords = 0;
    for (const SentAnalyticsRecord& record : sentRecords)
        candyRecords += record.name == "Get bonus candy";
    // The candy reward is recorded in single steps: 3 candies make three records, not one record
    // of 3.
    EXPECT_EQ(candyRecords, 3) << "one record per candy";
    ASSERT_TRUE(popup->isClosingAllowed());
    // At most two replacements are checked because only two lines were done, and fewer if the demo
    // offers fewer. Replacement j belongs to done line j: the height comes from that line, while x
    // is compared with the open line, which stayed in the column.
    for (size_t j = 0; j < std::min<size_t>(2, incoming); ++j) {
        ChallengeDescriptionNode* in = popup->getReplacements()[j];
        EXPECT_TRUE(in->getTask()->active);
        EXPECT_NEAR(in->getPositionY(), popup->getDoneLines()[j]->getPositionY(), 0.5f);
        EXPECT_NEAR(in->getPositionX(), popup->getLines()[1]->getPositionX(), 0.5f) << "in the done line's place";
        EXPECT_FALSE(popup->getDoneLines()[j]->isVisible());
    }

    tap(2, 2);  // outside the frame
    EXPECT_FALSE(popup->isClosed());
    // Closing takes the popup out of the scene, which could free it; the extra reference keeps it
    // readable until the release at the end.
    popup->retain();
    sounds.clear();
    tapInside(popup);
    // The second tap arrives while the popup is already closing and must add neither a sound nor
    // another closed event.
    tapInside(popup);
    EXPECT_TRUE(popup->isClosed());
    EXPECT_EQ(countSound(ChallengesSummaryPopup::kTapSound), 1) << "one answer";
    frames(10);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(count(kEventRewardPopupClosed), 1);
    EXPECT_NE(scene->getCurrentEndStep(), 3) << "the end steps go on";
    EXPECT_EQ(profile->getInt(ProfileValueMoney), moneyBefore + 5) << "paid once";
    popup->release();
}

TEST_F(ChallengesSummaryPopupTest, AllDoneCountsTheMinigameAndNoneDoneMakesNoPopup)
{
    MinigameScene* scene = start();
    // With nothing done there is nothing to tick or pay, so create gives null and step 3 passes
    // straight on without waiting for a tap.
    money.done = candy.done = false;
    EXPECT_EQ(ChallengesSummaryPopup::create(scene, false), nullptr);
    scene->endStep(3);
    EXPECT_FALSE(scene->isChallengeSummaryShown());
    EXPECT_NE(scene->getCurrentEndStep(), 3) << "the judgement follows at once";

    // A second scene, because the first has already moved past step 3. The first half had no done
    // challenge, so it adds nothing to the counts below.
    MinigameScene* again = start();
    money.done = candy.done = open.done = true;
    open.finished = false;  // done from the start, as a "do not use" challenge is
    ASSERT_NE(ChallengesSummaryPopup::create(again, false), nullptr);
    EXPECT_TRUE(money.finished && candy.finished && open.finished)
        << "every done challenge is finished, so none comes back as its own replacement";
    EXPECT_EQ(count(kAchievementChallangeFinished), 3);
    // The event for the whole minigame comes once and in addition to the three single ones.
    ASSERT_EQ(count(kAchievementAllChallangeInMinigame), 1);

    profile->setCurrentCase(nullptr);
    EXPECT_EQ(ChallengesSummaryPopup::create(again, false), nullptr) << "no current case";
}

TEST_F(ChallengesSummaryPopupTest, LeavingForTheOfficeTheTapGoesBackToTheOffice)
{
    MinigameScene* scene = start();
    ASSERT_TRUE(scene->showChallengesSummary(true));
    auto* popup = dynamic_cast<ChallengesSummaryPopup*>(scene->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    // Long enough for ticks, flights and replacements to finish; a tap before that would be
    // refused.
    frames(120);
    ASSERT_TRUE(popup->isClosingAllowed());
    tapInside(popup);
    // The summary was opened with true, so the same tap that otherwise lets the end steps go on
    // posts the return to the office and sets the scene's departure.
    EXPECT_EQ(count(kEventBackToOffice), 1);
    EXPECT_EQ(scene->getDeparture().destination, -333);
    EXPECT_EQ(scene->getDeparture().style, 4);
}
