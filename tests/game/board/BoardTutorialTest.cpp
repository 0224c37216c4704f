// The board's tutorial hooks on case 2's fixed layout: selectable pieces, the chain a step accepts, the finger,
// the fixed shuffle, and play after the tutorial lets go.
#include "BoardFixture.h"

using namespace board_test;

namespace {

// Collects the ids of board events in the order they arrive. It subscribes in its constructor, so
// only what is sent after it is made gets logged; the tests therefore make it after the tutorial
// step is applied and just before the drag.
class TutorialLog : public MinigameEventListener {
public:
    TutorialLog() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        // Chained events are subscribed to but left out of the ids, so the expected lists hold
        // only how a drag ended: a note, a cancel or a collected chain.
        if (event->getId() != kEventPuzzleChained)
            ids.push_back(event->getId());
        return false;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : {kEventPuzzleChained, kEventChainCollected, kEventCollectCancelled, kEventBoingTutorialNote})
            MinigameEventBus::subscribe(this, id);
    }
    std::vector<int> ids;
};

using Cells = std::vector<std::pair<int, int>>;

// Lists the cells whose pieces are in the normal chain state. It goes column by column and bottom
// row first, so the result comes out sorted by column, then row, and an expected list must be in
// that order too.
Cells normalCells(PrototypeBoard* board)
{
    Cells cells;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            if (board->pieceAtCell(c, r)->getChainState() == kPuzzleNormal)
                cells.push_back({c, r});
    return cells;
}

} // namespace

TEST_F(BoardTest, StepHundredCollectsOnlyTheSevenChainAndKeepsItsRestrictionAfterACancel)
{
    makeBoard(2);
    board->applyTutorialStep(100);
    EXPECT_TRUE(board->isTutorialMode());
    const Cells selectable{{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 0}, {5, 1}, {5, 2}};
    Cells sorted = selectable;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(normalCells(board), sorted);

    TutorialLog log;
    // Six of the seven selectable cells, with (5,0) missing. The release must send the note before
    // the cancel, spend no move and leave the pieces where they were.
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {5, 1}});
    EXPECT_EQ(log.ids, (std::vector<int>{kEventBoingTutorialNote, kEventCollectCancelled}));
    EXPECT_EQ(link.spentMoves, 0);
    EXPECT_EQ(kindAt(1, 0), 3) << "nothing collected";
    EXPECT_EQ(normalCells(board), sorted) << "the release re-applies the step";

    // The same log goes on listening, so the ids of the refused drag have to go before the next
    // comparison.
    log.ids.clear();
    // The same path with (5,0) added makes seven. Now the chain is collected, one move is spent
    // and seven pieces are in flight.
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {5, 1}, {5, 0}});
    EXPECT_EQ(log.ids, (std::vector<int>{kEventChainCollected}));
    EXPECT_EQ(link.spentMoves, 1);
    EXPECT_EQ(board->getPiecesInFlight(), 7);
}

TEST_F(BoardTest, StepsAcceptTheirChainLengths)
{
    makeBoard(2);
    // Kind 5 at the top right: (3,5), (4,5), (5,5), (5,4).
    board->applyTutorialStep(105);
    // With a minimum of 4, the three cells of the first drag are refused and the same path with
    // (5,4) added is accepted.
    board->setTutorialMinChain(4);
    TutorialLog log;
    dragCells({{3, 5}, {4, 5}, {5, 5}});
    EXPECT_EQ(log.ids, (std::vector<int>{kEventBoingTutorialNote, kEventCollectCancelled})) << "below the minimum";
    log.ids.clear();
    dragCells({{3, 5}, {4, 5}, {5, 5}, {5, 4}});
    EXPECT_EQ(log.ids, (std::vector<int>{kEventChainCollected}));
}

TEST_F(BoardTest, StepHundredThirtyFourTakesAnyChainOfKindEight)
{
    makeBoard(2);
    // The kinds are set before the step is applied, so the step finds these three diagonal pieces
    // when it picks what stays selectable. Nothing else on the layout may be kind 8, or the list
    // below would be longer.
    setKind(0, 0, 8);
    setKind(1, 1, 8);
    setKind(2, 2, 8);
    board->applyTutorialStep(134);
    EXPECT_EQ(normalCells(board), (Cells{{0, 0}, {1, 1}, {2, 2}}));
    TutorialLog log;
    dragCells({{0, 0}, {1, 1}, {2, 2}});
    EXPECT_EQ(log.ids, (std::vector<int>{kEventChainCollected})) << "no fixed length";
}

TEST_F(BoardTest, UnknownStepOnlyStoresItAndShowsTheDimmer)
{
    makeBoard(2);
    // Step 103 is remembered and the dimmer comes up, but tutorial mode stays off and all 6 x 6 =
    // 36 pieces remain selectable.
    board->applyTutorialStep(103);
    EXPECT_FALSE(board->isTutorialMode());
    EXPECT_EQ(board->getTutorialStep(), 103);
    EXPECT_TRUE(board->getDimmer()->isVisible());
    EXPECT_EQ(normalCells(board).size(), 36u);
}

TEST_F(BoardTest, TheFingerGoesAtTheFirstTakenTouch)
{
    makeBoard(2);
    board->applyTutorialStep(100);
    board->showTutorialFinger();
    engine::CCNode* finger = board->findChildByTag(PrototypeBoard::kFingerTag);
    ASSERT_NE(finger, nullptr);
    // The finger starts on the first cell of step 100's chain.
    EXPECT_FLOAT_EQ(finger->getPosition().x, centreOf(1, 0).x);
    EXPECT_FALSE(board->isFingerRemoved());
    frames(10);
    EXPECT_NE(finger->getPosition().x, centreOf(1, 0).x) << "it walks the path";
    // The touch alone takes the finger away; the check comes before the release.
    touchCells({{1, 0}});
    EXPECT_EQ(board->findChildByTag(PrototypeBoard::kFingerTag), nullptr);
    EXPECT_TRUE(board->isFingerRemoved());
    // Ends the open touch, so the next step does not begin in the middle of a chain.
    touchEnd(0, centreOf(1, 0).x, centreOf(1, 0).y);

    // A new step can show a finger again although the last one was removed by a touch.
    board->applyTutorialStep(101);
    board->showTutorialFinger();
    EXPECT_NE(board->findChildByTag(PrototypeBoard::kFingerTag), nullptr);
    board->applyTutorialStep(103);
    // Step 101's finger is taken off first, so a null lookup afterwards can only mean that step
    // 103 made none of its own.
    board->removeTutorialFinger();
    board->showTutorialFinger();
    EXPECT_EQ(board->findChildByTag(PrototypeBoard::kFingerTag), nullptr) << "a step without a path shows none";
}

TEST_F(BoardTest, StepHundredTenFixesTheShuffle)
{
    makeBoard(2);
    // Step 109 has no shuffle table, so a cell's target is the cell itself; step 110 sends (0,0)
    // to (0,3) instead.
    board->setTutorialShuffle(109);
    EXPECT_FALSE(board->usesTutorialShuffle());
    EXPECT_EQ(board->tutorialShuffleTarget(0, 0), (std::pair<int, int>{0, 0})) << "no table: the piece stays";
    board->setTutorialShuffle(110);
    EXPECT_TRUE(board->usesTutorialShuffle());
    EXPECT_EQ(board->tutorialShuffleTarget(0, 0), (std::pair<int, int>{0, 3}));
    EXPECT_EQ(board->tutorialShuffleTarget(1, 0), (std::pair<int, int>{2, 2}));
    EXPECT_EQ(board->tutorialShuffleTarget(5, 5), (std::pair<int, int>{4, 4}));
}

TEST_F(BoardTest, LeavingTutorialModeLetsEveryChainThroughAgain)
{
    makeBoard(2);
    board->applyTutorialStep(100);
    board->leaveTutorialMode();
    EXPECT_FALSE(board->isTutorialMode());
    EXPECT_EQ(normalCells(board).size(), 36u);
    TutorialLog log;
    // These three cells lie outside step 100's selectable set and are fewer than its seven, so
    // this drag passes only if both limits are gone.
    dragCells({{3, 5}, {4, 5}, {5, 5}});
    EXPECT_EQ(log.ids, (std::vector<int>{kEventChainCollected})) << "later chains no longer fail";
}

TEST_F(BoardTest, WildcardsAloneStayLitUntilTheDimmingIsCleared)
{
    makeBoard(2);
    // Kind 6 is the wildcard. Put at (2,2), it is the one piece left normal by the dimming, and
    // clearing the dimming brings back all 36.
    setKind(2, 2, 6);
    board->dimAllButWildcards(139);
    EXPECT_EQ(normalCells(board), (Cells{{2, 2}}));
    EXPECT_TRUE(board->getDimmer()->isVisible());
    board->clearDimming();
    EXPECT_EQ(normalCells(board).size(), 36u);
    EXPECT_FALSE(board->getDimmer()->isVisible());
}
