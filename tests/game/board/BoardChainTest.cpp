/*
 * Drives a real board with simulated touches and checks what follows in the grid, in the recorded
 * event ids and in the moves counted by the test link. A test first builds the board with
 * makeBoard or by hand, then changes single cells with setKind where the layout does not offer the
 * needed kinds, then drags or taps through cell centres. Pieces are compared by pointer, because a
 * refill can put a new piece of the same kind into the same cell. The board leaves collected
 * pieces in flight for some frames after the release, so tests that need a settled board run
 * frames first. Event ids and board state are read from the same gesture, which ties the order of
 * notifications to the result.
 */
#include "tests/game/AchievementsPaused.h"
#include "BoardFixture.h"

#include "engine/core/CCLayer.h"
#include "app/NodeDump.h"
#include "engine/core/CCLog.h"

#include <map>
#include <sstream>
#include "game/minigames/board/ChalkLine.h"

using namespace board_test;

namespace {

// Reads one row from column 0 to column 5 and writes 0 for an empty cell, so a gap shows up as a
// mismatch instead of a null access. Row 0 has the smallest y, so row 5 is the far end of the
// grid.
std::vector<int> row(const PrototypeBoard* board, int r)
{
    std::vector<int> kinds;
    for (int c = 0; c < 6; ++c)
        kinds.push_back(board->pieceAtCell(c, r) ? board->pieceAtCell(c, r)->getKind() : 0);
    return kinds;
}

} // namespace

// ---- first fill ----

TEST_F(BoardTest, CaseTwoStartsWithTheFirstLayout)
{
    // Case 2 uses layout 1, which is fixed, so the kinds can be written out here. Many later tests
    // rely on the same cells: (1,0), (2,0), (3,1) and (4,1) are kind 3 and form a connected path.
    makeBoard(2);
    EXPECT_EQ(row(board, 5), (std::vector<int>{5, 3, 3, 5, 5, 5}));
    EXPECT_EQ(row(board, 0), (std::vector<int>{5, 3, 3, 2, 2, 3}));
    EXPECT_TRUE(board->getSpawner()->getQueue().empty()) << "each cell took the very piece made for it";
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            Puzzle* p = board->pieceAtCell(c, r);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->getColumn(), c);
            EXPECT_EQ(p->getRow(), r);
            EXPECT_FLOAT_EQ(p->getPosition().x, PrototypeBoard::cellPosition(c, r).x);
            EXPECT_FLOAT_EQ(p->getPosition().y, PrototypeBoard::cellPosition(c, r).y);
            EXPECT_EQ(p->getParent(), board);
        }
}

TEST_F(BoardTest, LayoutsTwoAndThreeOnlyWhileTheirTutorialStepIsUnseen)
{
    // Cases 3 and 60 have their own layouts while the tutorial steps are unseen. A result of 0
    // means that no fixed layout applies, as for case 4, which is filled at random.
    EXPECT_EQ(PrototypeBoard::layoutForCase(3), 2);
    EXPECT_EQ(PrototypeBoard::layoutForCase(60), 3);
    EXPECT_EQ(PrototypeBoard::layoutForCase(4), 0);
    makeBoard(3);
    EXPECT_EQ(row(board, 5), (std::vector<int>{2, 3, 3, 3, 5, 3}));
    EXPECT_EQ(PrototypeBoard::layoutKinds(3).size(), 36u) << "the trailing ';' adds no kind";

    // Once both steps have status 2, cases 3 and 60 fall back to 0. Case 2 keeps layout 1, so its
    // layout does not hang on these two steps.
    TutorialManager::sharedManager()->setStepStatus(107, 2);
    TutorialManager::sharedManager()->setStepStatus(123, 2);
    EXPECT_EQ(PrototypeBoard::layoutForCase(3), 0);
    EXPECT_EQ(PrototypeBoard::layoutForCase(60), 0);
    EXPECT_EQ(PrototypeBoard::layoutForCase(2), 1);
}

TEST_F(BoardTest, RandomFillDrawsRefillKindsAndTakesTheWaitingEvidences)
{
    // The board is put together by hand because the waiting evidences must be in the case before
    // fillBoard runs, and makeBoard would replace the case with a new one.
    auto c = makeBoardCase(4);
    c->toBeSpawned = {{3, 2}, {1, 1}};
    boardCase = std::move(c);
    board = PrototypeBoard::create(boardCase.get());
    board->setLink(&link);
    scene->addChild(board);
    board->fillBoard();
    for (int col = 0; col < 6; ++col)
        for (int r = 0; r < 6; ++r) {
            ASSERT_NE(board->pieceAtCell(col, r), nullptr);
            EXPECT_LE(board->pieceAtCell(col, r)->getKind(), 6);
        }
    // Each pair is an evidence and its number of copies, so {3, 2} and {1, 1} become 1, 3, 3. The
    // fill moves them from the case to the board, which leaves the case's own list empty.
    EXPECT_EQ(board->getPendingEvidences(), (std::vector<int>{1, 3, 3}));
    EXPECT_TRUE(boardCase->toBeSpawned.empty());
}

TEST_F(BoardTest, FixedLayoutKeepsTheWaitingEvidences)
{
    auto c = makeBoardCase(2);
    c->toBeSpawned = {{3, 2}};
    boardCase = std::move(c);
    board = PrototypeBoard::create(boardCase.get());
    scene->addChild(board);
    board->fillBoard();
    // With a fixed layout the fill takes nothing from the case, so the one entry is still there
    // for a later board.
    EXPECT_TRUE(board->getPendingEvidences().empty());
    EXPECT_EQ(boardCase->toBeSpawned.size(), 1u);
}

// ---- geometry ----

TEST_F(BoardTest, TabletCellsAndTheHalfCellRaisedRows)
{
    makeBoard(2);
    const float cell = 98.0f;
    EXPECT_FLOAT_EQ(PrototypeBoard::cellSize(), cell);
    // With a cell of 98 the centre of column 2 lies at 98 / 2.1 + 196, about 242.7, and that of
    // row 3 at 49 / 1.41 + 294, about 328.8.
    EXPECT_FLOAT_EQ(PrototypeBoard::cellPosition(2, 3).x, cell / 2.1f + 2 * cell);
    EXPECT_FLOAT_EQ(PrototypeBoard::cellPosition(2, 3).y, cell * 0.5f / 1.41f + 3 * cell);
    EXPECT_FLOAT_EQ(board->getContentSize().width, 6 * cell);
    const engine::CCPoint2D centre = centreOf(0, 0);
    EXPECT_EQ(board->pieceAt(centre), board->pieceAtCell(0, 0));
    // 0.4 of a cell is 39.2, below the raised start of row 0, so no piece is found there. The next
    // two points lie left of column 0 and right of column 5, where the lookup must also give null.
    EXPECT_EQ(board->pieceAt(engine::CCPoint2D(centre.x, 0.4f * cell)), nullptr);
    EXPECT_EQ(board->pieceAt(engine::CCPoint2D(-1.0f, centre.y)), nullptr);
    EXPECT_EQ(board->pieceAt(engine::CCPoint2D(6.5f * cell, centre.y)), nullptr);
    // 0.85 x 50 around the centre in the normal state.
    EXPECT_NE(board->pieceAt(engine::CCPoint2D(centre.x + 42.0f, centre.y)), nullptr);
    // The touch radius is 0.85 x 50 = 42.5, so 42 to the side still hits and 43 misses, although
    // both points lie within the same cell.
    EXPECT_EQ(board->pieceAt(engine::CCPoint2D(centre.x + 43.0f, centre.y)), nullptr);
    board->pieceAtCell(0, 0)->setChainState(kPuzzleDimmed);
    EXPECT_EQ(board->pieceAt(engine::CCPoint2D(centre.x + 1.0f, centre.y)), nullptr) << "a dimmed piece cannot be touched";
}

TEST_F(PhoneBoardTest, PhoneCellsAreSmallerAndShifted)
{
    makeBoard(2);
    const float cell = 90.16f;
    EXPECT_FLOAT_EQ(PrototypeBoard::cellSize(), cell);
    // The phone formula takes 0.2 of a cell from x and 0.3 from y. For column 1 that is 42.9 -
    // 18.0 + 90.16, about 115.1.
    EXPECT_FLOAT_EQ(PrototypeBoard::cellPosition(1, 2).x, cell / 2.1f - 0.2f * cell + cell);
    EXPECT_FLOAT_EQ(PrototypeBoard::cellPosition(1, 2).y, cell * 0.5f / 1.41f - 0.3f * cell + 2 * cell);
    ASSERT_NE(board->getDimmer(), nullptr);
    EXPECT_FLOAT_EQ(board->getDimmer()->getContentSize().width, 6.5f * cell);
    // Rows are read from the point's own height.
    EXPECT_EQ(board->pieceAt(centreOf(3, 4)), board->pieceAtCell(3, 4));
    // The old piece is remembered before the drag, since a kind check could not tell it from a new
    // piece of the same kind.
    Puzzle* first = board->pieceAtCell(1, 0);
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    EXPECT_NE(board->pieceAtCell(1, 0), first) << "the column dropped onto the cell";
    EXPECT_EQ(link.spentMoves, 1);
}

// ---- chains ----

TEST_F(BoardTest, AcceptedChainPostsItsEventsAndThePiecesLeave)
{
    // The expected ids include an achievement event, which the manager could otherwise consume.
    // The guard is declared first and therefore outlives the log, so the manager listens again
    // only after recording has ended.
    AchievementsPaused paused;
    makeBoard(2);
    EventLog log;
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    // The four pointers are taken before the drag, because the release empties these cells and the
    // refill puts other pieces there.
    std::vector<Puzzle*> chained;
    for (auto [c, r] : {std::pair{1, 0}, {2, 0}, {3, 1}, {4, 1}})
        chained.push_back(board->pieceAtCell(c, r));
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    // The sink holds a reference to the local vector, so it has to be removed before that vector
    // goes out of scope.
    engine::setLogSink(nullptr);
    // Four joining pieces post 58 one by one, then the accepted release posts 56 and 84. Only the
    // first six ids are compared, so whatever is posted after them does not matter here.
    EXPECT_EQ(std::vector<int>(log.ids.begin(), log.ids.begin() + 6), (std::vector<int>{58, 58, 58, 58, 56, 84}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Engine: Set to LAST_IN_CHAIN: 4, 1, id:3"), 1);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(std::count(chained.begin(), chained.end(), board->pieceAtCell(c, r)), 0) << "collected pieces leave the grid";
    // Collected pieces are already out of the grid but still travelling. The move is spent and the
    // chain and chalk line are empty at once, without waiting for the arrivals; fifteen frames
    // later the count is back at zero.
    EXPECT_EQ(board->getPiecesInFlight(), 4);
    EXPECT_EQ(link.spentMoves, 1);
    EXPECT_TRUE(board->getChain().empty());
    EXPECT_EQ(board->getChalkLine()->pointCount(), 0u);
    frames(15);
    EXPECT_EQ(board->getPiecesInFlight(), 0);
    EXPECT_EQ(kindAt(0, 0), 5) << "the rest stays";
}

// Two pieces are below the minimum of three for kind 3, so the release posts 57 in place of 56. No
// move is spent, and the dimming of the other kinds is taken back on the whole grid.
TEST_F(BoardTest, ShortChainIsCancelledAndChangesNothing)
{
    makeBoard(2);
    EventLog log;
    dragCells({{1, 0}, {2, 0}});
    EXPECT_EQ(log.ids, (std::vector<int>{58, 58, 57}));
    EXPECT_EQ(kindAt(1, 0), 3);
    EXPECT_EQ(kindAt(2, 0), 3);
    EXPECT_EQ(link.spentMoves, 0);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(board->pieceAtCell(c, r)->getChainState(), kPuzzleNormal);
}

TEST_F(BoardTest, BacktrackingOneAndTwoSteps)
{
    makeBoard(2);
    Puzzle* a = board->pieceAtCell(1, 0);
    Puzzle* b = board->pieceAtCell(2, 0);
    Puzzle* c = board->pieceAtCell(3, 1);
    Puzzle* d = board->pieceAtCell(4, 1);
    touchCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    // With four pieces chained, the newest is the last in the chain, the two before it are in the
    // chain, and the first has become an older one. The states depend on the distance from the end
    // and must be worked out again whenever the chain gets shorter.
    EXPECT_EQ(a->getChainState(), kPuzzleOlderInChain);
    EXPECT_EQ(b->getChainState(), kPuzzleInChain);
    EXPECT_EQ(c->getChainState(), kPuzzleInChain);
    EXPECT_EQ(d->getChainState(), kPuzzleLastInChain);

    // The log starts after the chain has been built, so it holds nothing but the backtracking
    // events.
    EventLog log;
    touchMove(0, c->centre().x, c->centre().y);
    EXPECT_EQ(board->getChain(), (std::vector<Puzzle*>{a, b, c}));
    EXPECT_EQ(d->getChainState(), kPuzzleNormal);
    // Dropping a piece posts 58 just as adding one does, so a listener cannot take a 58 to mean
    // that the chain grew.
    EXPECT_EQ(log.ids, (std::vector<int>{58}));
    EXPECT_EQ(board->getChalkLine()->pointCount(), 3u);
    // Only the new second-to-last piece leads further back.
    touchMove(0, a->centre().x, a->centre().y);
    // With a, b, c chained, a move straight to a changes nothing, although a is third from the
    // end. The jump over two pieces further down is made with four in the chain.
    EXPECT_EQ(board->getChain().size(), 3u);
    touchMove(0, b->centre().x, b->centre().y);
    EXPECT_EQ(board->getChain(), (std::vector<Puzzle*>{a, b}));
    touchMove(0, c->centre().x, c->centre().y);
    touchMove(0, d->centre().x, d->centre().y);
    ASSERT_EQ(board->getChain().size(), 4u);

    // Two steps at once from the third-to-last piece.
    log.ids.clear();
    touchMove(0, b->centre().x, b->centre().y);
    EXPECT_EQ(board->getChain(), (std::vector<Puzzle*>{a, b}));
    // Going from d back to b drops d and c, and each of them posts its own 58. The remaining
    // pieces get new states: b is the last and a comes right before it.
    EXPECT_EQ(log.ids, (std::vector<int>{58, 58}));
    EXPECT_EQ(b->getChainState(), kPuzzleLastInChain);
    EXPECT_EQ(a->getChainState(), kPuzzleInChain);
    EXPECT_EQ(board->getChalkLine()->pointCount(), 2u);
    touchEnd(0, b->centre().x, b->centre().y);
}

TEST_F(BoardTest, DiagonalNeighboursJoinPiecesFartherAwayDoNot)
{
    makeBoard(2);
    // From (1,0) to (3,1) the column differs by two, so the second touch adds nothing. Once (2,0)
    // has joined, (3,1) is one column and one row away and is accepted.
    touchCells({{1, 0}, {3, 1}});
    EXPECT_EQ(board->getChain().size(), 1u) << "two columns away";
    touchMove(0, centreOf(2, 0).x, centreOf(2, 0).y);
    touchMove(0, centreOf(3, 1).x, centreOf(3, 1).y);
    EXPECT_EQ(board->getChain().size(), 3u) << "the diagonal neighbour joined";
    // Other kinds are dimmed as soon as the chain starts.
    EXPECT_EQ(board->pieceAtCell(0, 0)->getChainState(), kPuzzleDimmed);
    touchEnd(0, 0, 0);
}

TEST_F(BoardTest, AnEnemyInTheChainDimsTheOtherEnemiesOfItsKind)
{
    makeBoard(2);
    // The layout has basic kinds in these cells, so enemies are placed by hand. The enemy at (5,5)
    // has the same kind as the one touched, yet it is dimmed, whereas equal basic pieces stay open
    // to the chain.
    setKind(1, 0, 11);
    setKind(5, 5, 11);
    setKind(0, 5, 12);
    touchCells({{1, 0}});
    EXPECT_EQ(board->pieceAtCell(5, 5)->getChainState(), kPuzzleDimmed);
    EXPECT_EQ(board->chainNeed(), 3);
    touchEnd(0, 0, 0);
}

TEST_F(BoardTest, EnemyNeedDecidesAloneMinusTheShorterChainBonus)
{
    struct BonusLink : TestLink {
        int getShorterChainBonus(int kind) const override { return kind == 12 ? 2 : 0; }
    } bonus;
    makeBoard(2);
    board->setLink(&bonus);
    setKind(1, 0, 12);
    // The piece's own need of 5 less the link's bonus of 2 for kind 12 gives the 3 expected below.
    board->pieceAtCell(1, 0)->setNeed(5);
    touchCells({{1, 0}});
    EXPECT_EQ(board->chainNeed(), 3);
    touchEnd(0, 0, 0);
}

TEST_F(BoardTest, CancelledTouchWithoutAChainIsCancelledNotCollected)
{
    makeBoard(2);
    EventLog log;
    // With no chain a cancelled touch posts 57 and counts neither a spent nor a free move. The
    // touch arguments are null, so the outcome here has to come from the chain and not from a
    // touch position.
    board->touchCancelled(nullptr, nullptr);
    EXPECT_EQ(log.ids, (std::vector<int>{57}));
    EXPECT_EQ(link.spentMoves, 0);
    EXPECT_EQ(link.freeMoves, 0);
    // A cancelled touch with a chain long enough is released as usual.
    touchCells({{1, 0}, {2, 0}, {3, 1}});
    board->touchCancelled(nullptr, nullptr);
    EXPECT_EQ(log.count(56), 1);
    EXPECT_EQ(link.spentMoves, 1);
}

// ---- rewards ----

class RewardTest : public BoardTest {
protected:
    // Turns rows 0 and 1 into twelve pieces of kind 1 and unlocks that kind's chain, without which
    // a chain earns no reward. Both need the board and profile that the steps before them create.
    void SetUp() override
    {
        BoardTest::SetUp();
        makeBoard(2);
        profile->setChainUnlocked(1, true);
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 2; ++r)
                setKind(c, r, 1);
    }
    // The reward kinds made so far, wherever the refill put them (the case draws no kind above 6).
    std::vector<int> queued()
    {
        // A reward may still wait in the spawner's queue or may already have taken a cell, so both
        // places are searched. Sorting makes the result independent of where each one was found.
        std::vector<int> kinds;
        for (Puzzle* p : board->getSpawner()->getQueue())
            if (p->getKind() > 6)
                kinds.push_back(p->getKind());
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                if (kindAt(c, r) > 6)
                    kinds.push_back(kindAt(c, r));
        std::sort(kinds.begin(), kinds.end());
        return kinds;
    }
};

TEST_F(RewardTest, NineBasicPiecesEarnThreeRewardsWildcardsDoNotCount)
{
    // The path runs along row 0 and turns back through row 1, so each step goes to a neighbour.
    // Nine pieces at three per reward give three pieces of kind 7.
    dragCells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {4, 1}, {3, 1}});
    EXPECT_EQ(queued(), (std::vector<int>{7, 7, 7}));
}

TEST_F(RewardTest, WildcardsAddLengthButNoRewards)
{
    setKind(1, 1, 6);
    setKind(2, 1, 6);
    EXPECT_EQ(board->pieceAtCell(1, 1)->getKind(), 6);
    // 9 basic pieces and 2 wildcards: still three.
    setKind(0, 2, 1);
    dragCells({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}});
    EXPECT_EQ(queued(), (std::vector<int>{7, 7, 7}));
}

TEST_F(RewardTest, NoRewardsWhileEnemyOneIsOnTheStreetOrTheChainIsLocked)
{
    link.activeEnemy = 1;
    dragCells({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(queued().empty());
    // A long frame lets the first collection finish before the second half. That half uses columns
    // 3 to 5, which the first drag left alone, so its pieces are still kind 1.
    frameAfterMicros(1000000);
    link.activeEnemy = 0;
    profile->setChainUnlocked(1, false);
    dragCells({{3, 0}, {4, 0}, {5, 0}});
    EXPECT_TRUE(queued().empty());
}

TEST_F(RewardTest, FeverTurnsLevelOneRewardsIntoCoins)
{
    link.fever = true;
    dragCells({{0, 0}, {1, 0}, {2, 0}});
    // The three pieces still earn one reward, but it is kind 17 instead of the 7 named in the
    // definition.
    EXPECT_EQ(queued(), (std::vector<int>{17}));
}

TEST_F(RewardTest, DiscountLowersPiecesPerRewardOnceNeverBelowThreeOrTheMinimum)
{
    // Four per reward leaves room for a discount. 4 - 2 = 2 and 4 - 5 = -1 both fall under the
    // floor and come out as 3.
    boardCase->findPuzzleDefinition(1)->piecesPerReward = 4;
    for (int amount : {2, 5}) {
        board->armChainDiscount(amount);
        board->setPickMode(kPickFiltered, kFilterAny, 0);
        touchCells({{0, 0}});
        // Arming does not name a kind; the first touched piece settles it. That is why the value
        // is read while the touch is still down.
        EXPECT_EQ(board->getDiscountKind(), 1);
        EXPECT_EQ(board->piecesPerReward(1), 3) << "discount " << amount;
        EXPECT_EQ(board->piecesPerReward(2), 3) << "other kinds keep theirs";
        touchEnd(0, 0, 0);
        board->cancelChainDiscount();
    }
    EXPECT_EQ(board->piecesPerReward(1), 4);
    board->armChainDiscount(2);
    board->setPickMode(kPickFiltered, kFilterAny, 0);
    dragCells({{0, 0}, {1, 0}, {2, 0}});
    // Three pieces would earn nothing at four per reward, so the single 7 shows that the discount
    // took part in the payout.
    EXPECT_EQ(queued(), (std::vector<int>{7}));
    EXPECT_FALSE(board->isDiscountArmed()) << "used up by the rewarded release";
    EXPECT_EQ(board->piecesPerReward(1), 4);
}

TEST_F(RewardTest, ChainPiecesPerRewardNeedsOneUnlockedKind)
{
    touchCells({{0, 0}});
    EXPECT_EQ(board->chainPiecesPerReward(), 3);
    EXPECT_EQ(board->getChalkLine()->getPiecesPerReward(), 3);
    touchEnd(0, 0, 0);
    // A chain made of a wildcard alone names no basic kind whose reward size could be used, so the
    // answer is -1. Kind 40 gives the same result because the fixture defines kinds 1 to 21.
    setKind(0, 0, 6);
    touchCells({{0, 0}});
    EXPECT_EQ(board->chainPiecesPerReward(), -1) << "wildcards only";
    touchEnd(0, 0, 0);
    EXPECT_EQ(board->piecesPerReward(40), -1) << "no definition";
}

// ---- pick modes ----

TEST_F(BoardTest, PickOneAndPickSeveral)
{
    makeBoard(2);
    setKind(0, 0, 7);
    EventLog log;
    // The arguments of setPickMode depend on the mode. Here 2 is the level to allow, so the kind 7
    // piece stays open; for kPickSeveral below, 2 is the number of picks.
    board->setPickMode(kPickOne, 2, 0);
    EXPECT_TRUE(board->getDimmer()->isVisible());
    EXPECT_EQ(board->pieceAtCell(1, 0)->getChainState(), kPuzzleDimmed) << "level 1 is filtered out";
    tap(centreOf(0, 0).x, centreOf(0, 0).y);
    EXPECT_EQ(log.ids, (std::vector<int>{1}));
    EXPECT_EQ(board->getPickMode(), kPickChain);

    board->setPickMode(kPickSeveral, 2, kFilterAny);
    tap(centreOf(1, 0).x, centreOf(1, 0).y);
    EXPECT_EQ(board->getPicksLeft(), 1);
    EXPECT_EQ(board->pieceAtCell(2, 0)->getChainState(), kPuzzleDimmed) << "the picked kind is dimmed";
    EXPECT_EQ(board->pieceAtCell(0, 1)->getChainState(), kPuzzleNormal);
    tap(centreOf(0, 1).x, centreOf(0, 1).y);
    // The log spans both modes: one pick from the first and two from the second. The mode returns
    // to chaining by itself after the last pick.
    EXPECT_EQ(log.count(1), 3);
    EXPECT_EQ(board->getPickMode(), kPickChain);
}

TEST_F(BoardTest, PinsMarkThreePiecesWithinReachAndCloseTheTriangle)
{
    makeBoard(2);
    board->setPickMode(kPickPins, 3, 0);
    tap(centreOf(0, 0).x, centreOf(0, 0).y);
    EXPECT_EQ(board->pieceAtCell(0, 4)->getChainState(), kPuzzleDimmed) << "4 cells away";
    EXPECT_EQ(board->pieceAtCell(2, 2)->getChainState(), kPuzzleNormal);
    tap(centreOf(2, 2).x, centreOf(2, 2).y);
    // (3,4) is only two rows from the second pin but four from the first. Reach is therefore
    // measured from every pin set so far, and a later pin does not reopen a cell.
    EXPECT_EQ(board->pieceAtCell(3, 4)->getChainState(), kPuzzleDimmed) << "dimmed by the first pin, it stays so";
    tap(centreOf(3, 2).x, centreOf(3, 2).y);
    int pins = 0;
    // Pins are children of the board next to the pieces, so they are told apart by their tag. Each
    // comparison adds 1 or 0.
    for (unsigned i = 0; i < board->getChildren()->count(); ++i)
        pins += static_cast<engine::CCNode*>(board->getChildren()->objectAtIndex(i))->getTag() == PrototypeBoard::kPinTag;
    EXPECT_EQ(pins, 3);
    EXPECT_EQ(board->getPinLine()->pointCount(), 3u);
    EXPECT_EQ(board->getPinLine()->getChildren()->count(), 3u) << "first to second, then second to third and first to third";
    EXPECT_EQ(board->getPickMode(), kPickChain);
    EXPECT_FALSE(board->getDimmer()->isVisible());
}

TEST_F(BoardTest, LoopTakesTheEnclosedPieces)
{
    makeBoard(2);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            setKind(c, r, 1);
    board->setPickMode(kPickLoop, 0, 0);
    // The touches go round the edge of a 3 x 3 block and end at (1,2), a neighbour of the start
    // (1,1). That closes the loop, with (2,2) as the one piece inside.
    touchCells({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 3}, {1, 3}, {1, 2}});
    ASSERT_EQ(board->getLoopInterior().size(), 1u);
    EXPECT_EQ(board->getLoopInterior().front(), board->pieceAtCell(2, 2));
    std::vector<Puzzle*> looped;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            looped.push_back(board->pieceAtCell(c, r));
    // The release takes nine pieces, the eight touched and the enclosed one, but costs a single
    // move.
    touchEnd(0, 0, 0);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(std::count(looped.begin(), looped.end(), board->pieceAtCell(c, r)), 0) << c << "," << r;
    EXPECT_EQ(board->getPickMode(), kPickChain);
    EXPECT_EQ(link.spentMoves, 1);
}

TEST_F(BoardTest, ConnectionPickMixesKindsUntilTwoCannotConnect)
{
    makeBoard(2);
    board->setPickMode(kPickUnconnectable, 0, 0);
    // (1,0) is kind 3, (1,1) kind 2: they cannot connect, so only kinds 3 and 2 stay available.
    touchCells({{1, 0}});
    EXPECT_EQ(board->pieceAtCell(0, 0)->getChainState(), kPuzzleNormal) << "one kind so far: everything open";
    touchMove(0, centreOf(1, 1).x, centreOf(1, 1).y);
    EXPECT_EQ(board->getChain().size(), 2u);
    EXPECT_EQ(board->pieceAtCell(0, 0)->getChainState(), kPuzzleDimmed) << "kind 5";
    EXPECT_EQ(board->pieceAtCell(0, 1)->getChainState(), kPuzzleNormal) << "kind 2";
    touchEnd(0, 0, 0);
}

TEST_F(BoardTest, TwoKindPickAndFilteredPick)
{
    makeBoard(2);
    // In this mode both arguments are kinds, so 2 and 3 stay open and the kind 5 piece at (0,0) is
    // dimmed.
    board->setPickMode(kPickTwoKinds, 2, 3);
    EXPECT_EQ(board->pieceAtCell(0, 0)->getChainState(), kPuzzleDimmed);
    EXPECT_EQ(board->pieceAtCell(1, 0)->getChainState(), kPuzzleNormal);
    board->setPickMode(kPickChain, 0, 0);
    setKind(0, 0, 7);
    setKind(5, 5, 6);
    board->setPickMode(kPickFiltered, 1, 0);
    EXPECT_EQ(board->pieceAtCell(0, 0)->getChainState(), kPuzzleDimmed) << "level 2";
    EXPECT_EQ(board->pieceAtCell(5, 5)->getChainState(), kPuzzleNormal) << "wildcards always";
    board->setPickMode(kPickChain, 0, 0);
    EXPECT_EQ(board->pieceAtCell(0, 0)->getChainState(), kPuzzleNormal);
}

TEST_F(BoardTest, BoardIgnoresTouchesWhileNotAllowed)
{
    makeBoard(2);
    board->setTouchAllowed(false);
    EventLog log;
    dragCells({{1, 0}, {2, 0}, {3, 1}});
    EXPECT_TRUE(log.ids.empty());
    EXPECT_EQ(PrototypeBoard::getCurrent(), board);
}

TEST_F(BoardTest, NodeDumpShowsEachPiecesKind)
{
    makeBoard(2);
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    // Fifteen frames are enough for four collected pieces to arrive, as the accepted chain test
    // checks, so the dump shows a settled board.
    frames(15);
    std::ostringstream out;
    app::dumpNodeTree(board, out);
    const std::string dump = out.str();
    size_t pieces = 0;
    std::map<int, int> kinds;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Puzzle ") == std::string::npos)
            continue;
        ++pieces;
        const size_t at = line.find(" kind=");
        ASSERT_NE(at, std::string::npos) << line;
        // The text " kind=" has six characters, so the number starts at at + 6. std::stoi stops at
        // the first character after the digits and throws if there are none.
        ++kinds[std::stoi(line.substr(at + 6))];
    }
    EXPECT_EQ(pieces, 36u) << "layout 1 less the four collected, refilled";
}

TEST_F(BoardTest, PiecesStillLeavingGoWithTheirScene)
{
    makeBoard(2);
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    ASSERT_EQ(board->getPiecesInFlight(), 4);
    // The scene drops everything before the pieces arrive: nothing may keep them (the leak check sees it).
    scene->removeAllChildren(true);
    // The scene has let go of the board, so the pointer must be cleared; TearDown would otherwise
    // call removeFromParent through it.
    board = nullptr;
    frames(2);
}
