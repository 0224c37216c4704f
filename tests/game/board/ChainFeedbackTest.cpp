// While a chain is drawn: the bubble counting its rewards (or its enemy's remaining need), the hold popup after a
// second's still finger, and the tool glows' breathing.
#include "BoardFixture.h"

#include "engine/core/CCActionManager.h"
#include "game/shop/NextPuzzlePopup.h"
#include "game/ui/Counter.h"
#include "game/ui/MinigameScene.h"

using namespace board_test;

namespace {

// Unlocks the chains of kinds 1 to 21 in the profile, so that no result depends on which chains a
// fresh profile has open.
class ChainFeedbackTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        for (int kind = 1; kind <= 21; ++kind)
            profile->setChainUnlocked(kind, true);
    }
    // Builds the board, runs one frame and then overwrites every kind. Each row holds a single
    // kind, so a drag along a row is a chain of one kind.
    void ready()
    {
        makeBoard(2);
        frame();
        // Row 0 of kind 1, row 1 of kind 2, the rest kind 3.
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                setKind(c, r, r == 0 ? 1 : r == 1 ? 2 : 3);
    }
    // Reads through the tooltip without a check, so a test must first know that the tooltip
    // exists.
    int shownCount() const { return board->getRewardTooltip()->getCounter()->value; }
    bool pulsing() const { return board->getRewardTooltip()->findActionByTag(NextPuzzlePopup::kPulseTag) != nullptr; }
};

TEST_F(ChainFeedbackTest, RewardTooltipCountsEarnedRewardsAndPulsesOnChange)
{
    ready();
    // A single basic piece gives no bubble. The second piece brings it up with count 0 and no
    // pulse, and the third completes a reward, so the count goes from 0 to 1 and the bubble
    // pulses.
    touchCells({{0, 0}});
    EXPECT_EQ(board->getRewardTooltip(), nullptr);
    touchMove(0, centreOf(1, 0).x, centreOf(1, 0).y);
    ASSERT_NE(board->getRewardTooltip(), nullptr);
    EXPECT_FALSE(board->isEnemyTooltip());
    EXPECT_EQ(board->getTooltipKind(), 7);
    EXPECT_EQ(shownCount(), 0);
    EXPECT_FALSE(pulsing());
    touchMove(0, centreOf(2, 0).x, centreOf(2, 0).y);
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(pulsing());
    touchEnd(0, centreOf(2, 0).x, centreOf(2, 0).y);
    EXPECT_EQ(board->getRewardTooltip(), nullptr);
}

TEST_F(ChainFeedbackTest, NoPiecesPerRewardCountsNoReward)
{
    ready();
    // Zero pieces per reward must not be used as a divisor. Three pieces that would otherwise earn
    // one reward count as 0, and the bubble still shows.
    boardCase->findPuzzleDefinition(1)->piecesPerReward = 0;
    touchCells({{0, 0}, {1, 0}, {2, 0}});
    ASSERT_NE(board->getRewardTooltip(), nullptr);
    EXPECT_EQ(shownCount(), 0);
}

TEST_F(ChainFeedbackTest, TooltipKindFollowsFeverAndActiveEnemies)
{
    struct Row {
        bool fever;
        int enemy;
        int kind;
        bool countVisible;
    };
    // All rows draw the same kind 3 chain, so only the link's state decides the bubble: fever
    // gives kind 17 with a count, enemy 1 gives kind 11 and enemy 3 gives kind 18, both with the
    // count hidden.
    for (const Row& row : std::vector<Row>{{true, 0, 17, true}, {false, 1, 11, false}, {false, 3, 18, false}}) {
        ready();
        link.fever = row.fever;
        link.activeEnemy = row.enemy;
        touchCells({{0, 2}, {1, 2}});
        ASSERT_NE(board->getRewardTooltip(), nullptr);
        EXPECT_EQ(board->getTooltipKind(), row.kind);
        EXPECT_EQ(board->getRewardTooltip()->getCounter()->isVisible(), row.countVisible);
        // Each round ends its touch, lets a second pass and takes its board off the scene, because
        // the next ready() builds another one. The link is shared by the rounds and has to be put
        // back as well.
        touchEnd(0, centreOf(1, 2).x, centreOf(1, 2).y);
        frameAfterMicros(1000000);
        board->removeFromParent(true);
        board = nullptr;
        link.fever = false;
        link.activeEnemy = 0;
    }
}

TEST_F(ChainFeedbackTest, EnemyChainShowsWhatTheEnemyStillNeeds)
{
    ready();
    setKind(0, 3, 12);
    board->pieceAtCell(0, 3)->setNeed(5);
    // An enemy shows its bubble from the first piece on. It needs 5 and one piece is in the chain,
    // so the count reads 5 - 1 = 4.
    touchCells({{0, 3}});
    ASSERT_NE(board->getRewardTooltip(), nullptr);
    EXPECT_TRUE(board->isEnemyTooltip());
    EXPECT_EQ(board->getTooltipKind(), 4);
    EXPECT_EQ(shownCount(), 4);
    EXPECT_TRUE(board->getRewardTooltip()->hasSidePicture());
}

TEST_F(ChainFeedbackTest, MixedKindsShowNoTooltipNorHoldPopup)
{
    ready();
    // The chain now joins kind 1 to kind 2. The wait of 1.2 seconds is longer than the one second
    // after which a still finger brings up the hold popup, so its absence comes from the mixed
    // kinds.
    setKind(1, 0, 2);
    touchCells({{0, 0}, {1, 0}});
    EXPECT_EQ(board->getRewardTooltip(), nullptr);
    frame();
    frameAfterMicros(1200000);
    EXPECT_EQ(board->getHoldPopup(), nullptr);
}

TEST_F(ChainFeedbackTest, ToolGlowsBreatheBetweenFullAndHundred)
{
    makeBoard(2);  // no frame yet, so no pulse has run
    // The steps add up. Opacity falls from 255 to 100 in 0.55 s and rises again in the next 0.55
    // s: at 0.825 s it is halfway up, 177.5. At 1.325 s a full cycle of 1.1 s is over and 0.225 s
    // of the next fall has passed, which gives about 191.6.
    board->glowPulse(0.0f);
    EXPECT_FLOAT_EQ(board->getGlowOpacity(), 255.0f);
    board->glowPulse(0.55f);
    EXPECT_NEAR(board->getGlowOpacity(), 100.0f, 0.01f);
    board->glowPulse(0.275f);
    EXPECT_NEAR(board->getGlowOpacity(), 177.5f, 0.01f);
    board->glowPulse(0.5f);
    EXPECT_NEAR(board->getGlowOpacity(), 255.0f - 0.225f / 0.55f * 155.0f, 0.01f);
}

} // namespace
