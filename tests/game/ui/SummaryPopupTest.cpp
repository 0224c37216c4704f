// The summary at a newspaper case's end: its figures by outcome, the cash-in cap shared with the office's payout,
// the skip and the close, and the frame's two heights.
#include "tests/game/AchievementsPaused.h"
#include "engine/core/CCDirector.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/ui/PlaceholderMinigame.h"
#include "game/ui/SummaryPopup.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace screen_test;

namespace {

// Sets up a case's state, opens the summary over a live scene and compares the figures on screen
// with what the Case itself computes. The fixture picks a newspaper case and one paying kind of
// evidence, stocks 4 units and builds the scene. A test then creates a popup, opens it, advances
// frames to a chosen moment and reads the texts. The case must be ready before the popup is
// created, since creation already settles the outcome, the multiplier and the cash-in list.
// Recorder counts bus events, which shows what was posted once or not at all.
class Recorder : public MinigameEventListener {
public:
    Recorder()
    {
        // The cast gives both ids the type int, because a braced list in a range-for must have a
        // single element type.
        for (int id : {kEventRewardPopupClosed, static_cast<int>(kAchievementMaxBonusAchieved)})
            MinigameEventBus::subscribe(this, id);
    }
    // Recorders live on a test's stack, so the subscription has to end with them; otherwise the
    // bus would keep a pointer to a dead object.
    ~Recorder() override { MinigameEventBus::unsubscribeAll(this); }
    bool handleEvent(MinigameEvent* event) override
    {
        // A missing id starts at 0, so a test can read the count of an event that did not come and
        // get 0.
        ++counts[event->getId()];
        return false;
    }
    void registerEvents() override {}
    std::map<int, int> counts;
};

class SummaryPopupTest : public ScreenTest {
protected:
    // Leaves a newspaper case whose cash-in comes from 4 units of a single kind of evidence, with
    // the scene built last, once the case and the profile are set.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The handler is static and outlives a test, so one set elsewhere must not act on this
        // scene.
        MinigameScene::leaveHandler() = nullptr;
        for (Case* c : getCasesOfType(MinigameScene::kNewspaperCaseType))
            if (!c->getMinigameSequence().empty()) {
                newspaper = c;
                break;
            }
        ASSERT_NE(newspaper, nullptr);
        // Takes the first level 1 kind with a positive rate. A kind may have no definition, hence
        // the null check, and evidence stays 0 if none fits, which the assertion below catches.
        for (int kind = 1; kind <= 21; ++kind) {
            const PuzzleDefinition* definition = getPuzzleDefinition(kind);
            if (definition && definition->level == 1 && definition->cashInRate > 0) {
                evidence = kind;
                break;
            }
        }
        ASSERT_GT(evidence, 0);
        // Cases are shared objects that keep what an earlier test wrote, so the fields that steer
        // the cash-in are put back here; a cap of -1 means no limit.
        newspaper->failed = false;
        newspaper->hadCashIn = false;
        newspaper->cashInCap = -1;
        for (int kind = 1; kind <= 21; ++kind)
            newspaper->setResource(kind, 0);
        newspaper->setResource(evidence, 4);
        profile->setCashIn(true);
        scene = show(PlaceholderMinigame::create(MinigameTypeCity, newspaper, false));
    }
    // Attaches the popup without opening it, so a test can read the outcome and multiplier first
    // and clear the sound log before the opening sound.
    SummaryPopup* summary(Case* c)
    {
        SummaryPopup* popup = SummaryPopup::create(scene, c);
        scene->addChild(popup, scene->popupZ());
        return popup;
    }
    // The cash-in of the collected evidence before the multiplier.
    int evidenceMoney() const
    {
        // Rounds up to whole money: a rate of 0.3 gives 1.2 and so 2. The small subtraction keeps
        // float noise from adding a unit, so a product of 2.0000001 stays 2 instead of becoming 3.
        return static_cast<int>(std::ceil(4 * getPuzzleDefinition(evidence)->cashInRate - 1e-6));
    }

    Case* newspaper = nullptr;
    int evidence = 0;
    PlaceholderMinigame* scene = nullptr;
};

} // namespace

TEST_F(SummaryPopupTest, TheFiguresFollowTheOutcomeAndTheTotalIsWhatTheRowsShow)
{
    for (bool failed : {true, false}) {
        newspaper->failed = failed;
        // Cleared on each pass so that the second popup starts from the same case state as the
        // first.
        newspaper->hadCashIn = false;
        SummaryPopup* popup = summary(newspaper);
        EXPECT_EQ(popup->isSuccess(), !failed);
        // Emptied before opening, so the count of 1 further down covers this pass alone.
        sounds.clear();
        popup->open();
        frames(100);
        ASSERT_TRUE(popup->isFinished()) << failed;
        EXPECT_FALSE(popup->isBusy());
        // A failed case earns no reward, so its total equals the evidence money.
        const int reward = failed ? 0 : newspaper->baseReward;
        EXPECT_EQ(popup->figureText(SummaryPopup::kRewardRow), std::to_string(reward)) << failed;
        if (failed) {
            EXPECT_FLOAT_EQ(popup->getMultiplier(), 1.0f);
            EXPECT_EQ(popup->multiplierText(), "");
            EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), std::to_string(evidenceMoney()))
                << "a failure still cashes in the evidence";
        }
        const int bonus = std::stoi(popup->figureText(SummaryPopup::kBonusRow));
        // Asks the case for the amount with the popup's own multiplier, so the test fails if the
        // popup and the payout start to round differently.
        EXPECT_EQ(static_cast<unsigned>(bonus), newspaper->cashInFor({1}, popup->getMultiplier()))
            << "the office pays what the summary shows";
        EXPECT_EQ(popup->figureText(SummaryPopup::kTotalRow), std::to_string(reward + bonus));
        EXPECT_EQ(countSound(failed ? SummaryPopup::kFailureSound : SummaryPopup::kSuccessSound), 1);
        popup->removeFromParent(true);
    }
}

TEST_F(SummaryPopupTest, TheEvidenceFliesIntoTheBonusRowAndTheMultiplierArrivesLast)
{
    SummaryPopup* popup = summary(newspaper);
    ASSERT_TRUE(popup->isSuccess());
    // With a multiplier of 1 the plain and the multiplied bonus would be equal, and the
    // checkpoints below could not tell the two arrivals apart.
    ASSERT_GT(popup->getMultiplier(), 1.0f);
    popup->open();
    // The waits add up: the checks fall 40, 58, 70 and 110 frames after opening, so a change to
    // the timing of one step can break the later ones.
    frames(40);  // the bonus row has appeared; the item is still on its way
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), "0");
    EXPECT_EQ(popup->figureText(SummaryPopup::kTotalRow), "") << "the total waits for the flight";
    frames(18);  // the item has arrived, the multiplier not yet
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), std::to_string(evidenceMoney()));
    frames(12);
    const std::string bonus = std::to_string(newspaper->cashInFor({1}, popup->getMultiplier()));
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), bonus) << "the multiplied figure, as the office pays it";
    EXPECT_FALSE(popup->getFrame()->findChildByTag(123)->isVisible()) << "the multiplier went into the row";
    // One burst belongs to the evidence landing and one to the multiplier landing.
    EXPECT_GE(popup->getParticleBursts(), 2) << "money flies off the bonus icon at each arrival";
    frames(40);
    EXPECT_TRUE(popup->isFinished());
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), bonus);
}

TEST_F(SummaryPopupTest, AStoryCasesStarsRaiseTheMultiplierWhichShowsWholeButMultipliesInFull)
{
    Case* story = Case::getCase(6);
    ASSERT_NE(story, nullptr);
    ASSERT_NE(story->caseTypeId, MinigameScene::kNewspaperCaseType);
    story->lastGameBoughtBack = true;  // a success
    story->starCount = 2;
    story->hadCashIn = false;
    story->cashInCap = -1;
    for (int kind = 1; kind <= 21; ++kind)
        story->setResource(kind, 0);
    // Forty units make the multiplier's fraction visible after rounding. At a rate of 0.1 they are
    // worth 4, which gives 10 at a multiplier of 2.5 but 8 at 2; four units could round to the
    // same figure.
    story->setResource(evidence, 40);
    SummaryPopup* popup = summary(story);
    ASSERT_TRUE(popup->isSuccess());
    const float multiplier = popup->getMultiplier();
    ASSERT_NE(multiplier, std::floor(multiplier)) << "the workbook's base multiplier is not whole";
    popup->open();
    frames(150);
    ASSERT_TRUE(popup->isFinished());
    // The cast drops the fraction, so a multiplier of 2.5 is written as x2.
    EXPECT_EQ(popup->multiplierText(), "x" + std::to_string(static_cast<int>(multiplier)));
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), std::to_string(story->cashInFor({1}, multiplier)));
    // Guards the line above: if both multipliers gave the same money, that check would pass even
    // with the fraction lost.
    EXPECT_NE(story->cashInFor({1}, multiplier), story->cashInFor({1}, std::floor(multiplier)));
}

TEST_F(SummaryPopupTest, TheBonusPercentIsAddedToTheRewardOnlyWhenThePlayerHasOne)
{
    newspaper->bonusPercent = 20;
    struct Row {
        int playerPercent;
        bool raised;
    };
    // The case's 20 percent is set in both rows. Alone it leaves the base reward as it is; it
    // counts once the player has a percent too.
    for (const Row& row : {Row{0, false}, Row{10, true}}) {
        profile->setBonusCaseReward(row.playerPercent);
        SummaryPopup* popup = summary(newspaper);
        popup->open();
        frames(14);  // the reward row has landed, the percent not yet
        EXPECT_EQ(popup->figureText(SummaryPopup::kRewardRow), std::to_string(newspaper->baseReward));
        frames(150);
        ASSERT_TRUE(popup->isFinished());
        // Both percents, as the office pays the reward; without the player's own the base reward stays.
        const int reward = row.raised ? newspaper->getRewardMoney() : newspaper->baseReward;
        EXPECT_EQ(popup->figureText(SummaryPopup::kRewardRow), std::to_string(reward)) << row.playerPercent;
        const int bonus = std::stoi(popup->figureText(SummaryPopup::kBonusRow));
        EXPECT_EQ(popup->figureText(SummaryPopup::kTotalRow), std::to_string(reward + bonus));
        popup->removeFromParent(true);
    }
    // SetUp does not reset this field and the case is shared, so the percent would leak into later
    // tests.
    newspaper->bonusPercent = 0;
    profile->setBonusCaseReward(0);
}

TEST_F(SummaryPopupTest, AReplayIsGreyAndSilentWithTheSameFigures)
{
    AchievementsPaused paused;
    newspaper->cashInCap = 1;
    Recorder events;
    // Built directly because summary() does not pass the replay flag, the last argument here.
    SummaryPopup* popup = SummaryPopup::create(scene, newspaper, {1}, true);
    scene->addChild(popup, scene->popupZ());
    sounds.clear();
    popup->open();
    frames(30);  // the opening pop, the stamp and the pause after the total are all that take time
    ASSERT_TRUE(popup->isFinished());
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), "1");
    EXPECT_TRUE(popup->isStampShown());
    // A replay skips the figure and outcome sounds but still reports that the cap was reached.
    EXPECT_EQ(events.counts[kAchievementMaxBonusAchieved], 1);
    EXPECT_EQ(countSound(SummaryPopup::kFigureSound), 0);
    EXPECT_EQ(countSound(SummaryPopup::kSuccessSound), 0);
    EXPECT_EQ(countSound(SummaryPopup::kOpenSound), 1);
    EXPECT_EQ(popup->getParticleBursts(), 1) << "only the stamp's";
    EXPECT_FLOAT_EQ(popup->getFrame()->getPositionX(), engine::CCDirector::instance()->getWinSize().width / 2)
        << "the stamp's shake ends where it began";
}

TEST_F(SummaryPopupTest, OnlyAWholeNumberAboveTheCapIsCut)
{
    // Dividing the wanted total by this sum gives the multiplier, so the totals hold whatever the
    // evidence is worth: for a sum of 2, a total of 51 needs 25.5.
    const double sum = evidenceMoney();
    newspaper->cashInCap = 50;
    struct Row {
        double total;
        unsigned shown;
        bool capped;
    };
    // The fraction goes before the comparison with the cap of 50: 50.9 becomes 50 and is not cut,
    // 51.0 is above and is cut to 50, and 49.5 becomes 49.
    for (const Row& row : {Row{50.9, 50, false}, Row{51.0, 50, true}, Row{49.5, 49, false}}) {
        // Starts as the opposite of the expected answer, so a call that leaves the flag unwritten
        // fails.
        bool capped = !row.capped;
        EXPECT_EQ(newspaper->cashInFor({1}, row.total / sum, &capped), row.shown) << row.total;
        EXPECT_EQ(capped, row.capped) << row.total;
    }
    newspaper->cashInCap = -1;
    bool capped = true;
    EXPECT_EQ(newspaper->cashInFor({1}, 1000.0 / sum, &capped), 1000u);
    EXPECT_FALSE(capped) << "-1 never caps";
}

TEST_F(SummaryPopupTest, ATapShowsTheEndWithTheSameFiguresAndNoSecondMaxEventAndTheNextTapCloses)
{
    AchievementsPaused paused;
    newspaper->cashInCap = 1;
    Recorder events;
    SummaryPopup* popup = summary(newspaper);
    popup->open();
    frames(40);
    EXPECT_FALSE(popup->isMaxReached()) << "the evidence is still on its way";
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), "0");
    frames(20);
    ASSERT_TRUE(popup->isMaxReached());
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), "1");
    EXPECT_EQ(events.counts[kAchievementMaxBonusAchieved], 1);
    // The cap is reached while the later steps are still to come, so the tap below really has
    // something to skip.
    EXPECT_TRUE(popup->isBusy());
    tap(512, 384);
    EXPECT_TRUE(popup->isInstant());
    EXPECT_TRUE(popup->isFinished());
    EXPECT_EQ(popup->figureText(SummaryPopup::kBonusRow), "1");
    EXPECT_TRUE(popup->isStampShown());
    EXPECT_EQ(events.counts[kAchievementMaxBonusAchieved], 1) << "the skip keeps the figures, not the event";
    tap(5, 5);  // outside the frame: nothing
    // The same wait is long enough for the real close below, so a count of 0 here shows that the
    // outside tap was ignored.
    frames(6);
    EXPECT_EQ(events.counts[kEventRewardPopupClosed], 0);
    tap(512, 384);
    tap(512, 384);  // a second tap while it closes
    frames(6);
    // Two taps arrive before the close has run, yet the closing event is posted once.
    EXPECT_EQ(events.counts[kEventRewardPopupClosed], 1);
}

TEST_F(SummaryPopupTest, CasesThreeAndOneHundredFiftyCashInNothingAndMarkItHad)
{
    for (int id : {3, 150}) {
        Case* c = Case::getCase(id);
        ASSERT_NE(c, nullptr) << id;
        c->hadCashIn = false;
        // The case holds evidence worth money, so an empty cash-in list must come from the case's
        // id and not from an empty stock.
        c->setResource(evidence, 4);
        SummaryPopup* popup = summary(c);
        // The popup is not opened in this test: creating it is enough to mark the case.
        EXPECT_TRUE(c->hadCashIn) << id;
        EXPECT_TRUE(popup->getCashInList().empty()) << id;
        popup->removeFromParent(true);
    }
}

TEST_F(SummaryPopupTest, AProfileThatKeepsEvidenceGetsTheTallFrameWithItsPanel)
{
    SummaryPopup* shortFrame = summary(newspaper);
    EXPECT_FALSE(shortFrame->canStoreEvidence());
    EXPECT_EQ(shortFrame->getSavedPanel(), nullptr);
    const float shortHeight = shortFrame->getFrame()->getContentSize().height;
    int kept = 0;
    for (int id = 1; id <= 21 && !kept; ++id)
        if (profile->getHigherResourceMax(id) >= 0)
            kept = id;
    ASSERT_GT(kept, 0);
    // Aims for a maximum of 3 by adding the difference: a current 0 adds 3, a current 1 adds 2.
    // The 2 units set next then fit below it.
    profile->addHigherResourceMax(kept, 3 - std::max(0, profile->getHigherResourceMax(kept)));
    newspaper->setResource(kept, 2);
    // A second popup is needed because the frame's height is chosen at creation; the first one
    // keeps the short frame.
    SummaryPopup* tall = summary(newspaper);
    EXPECT_TRUE(tall->canStoreEvidence());
    EXPECT_NE(tall->getSavedPanel(), nullptr);
    // The tall frame is 109 higher than the short one, the difference of the two heights.
    EXPECT_FLOAT_EQ(tall->getFrame()->getContentSize().height - shortHeight, 270.0f - 161.0f);
    EXPECT_EQ(tall->getSavedList(), std::vector<int>{kept});
}
