// The board after a collection: the turn phases in order with their delays, the refill of each column by its
// holes, bombs thrown, ticking and exploding, changers, forced enemies and the spawner's events.
#include "BoardFixture.h"

#include <map>
#include <set>

#include "engine/core/CCLog.h"
#include "engine/platform/CCPlatformCommon.h"
#include "game/minigames/board/PuzzleGatheredData.h"
#include "game/rules/Task.h"

using namespace board_test;

namespace {

// The exact lines the board logs on entering a phase. The log is how the tests see the order, so a
// line worded differently would be dropped without notice.
const std::set<std::string> kPhaseNames = {"Throwing evidences", "Waiting for input", "Spawning new puzzles",
                                           "Updating destroyers", "Updating changers", "Throwing bombs", "Cleaning up"};

// A link with bombers on the street.
class StreetLink : public TestLink {
public:
    // Returns a copy of whatever a test has put in the list; the counters beside it record what
    // the board reports back.
    std::vector<BoardBomber> getIdleBombers() override { return bombers; }
    void onCharacterActs(void*) override { ++acts; }
    void addActiveEnemy(int index) override { added.push_back(index); }
    std::vector<BoardBomber> bombers;
    int acts = 0;
    std::vector<int> added;
};

class PhaseTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // The sink holds a pointer to this fixture, so TearDown takes it out before the fixture
        // goes away.
        engine::setLogSink([this](const std::string& line) {
            if (kPhaseNames.count(line))
                phases.push_back(line);
        });
    }
    void TearDown() override
    {
        engine::setLogSink(nullptr);
        BoardTest::TearDown();
    }
    // A board on a director that has drawn its first frame (whose step is zero).
    PrototypeBoard* makeReady(int caseId)
    {
        makeBoard(caseId);
        frame();
        return board;
    }
    PrototypeBoard* makeStreetBoard(int caseId)
    {
        makeReady(caseId);
        // Replaces the link the board was made with, so calls about bombers and enemies from here
        // on reach the recording one.
        board->setLink(&street);
        return board;
    }
    std::vector<Puzzle*> gridPieces() const
    {
        std::vector<Puzzle*> pieces;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                pieces.push_back(board->pieceAtCell(c, r));
        return pieces;
    }
    // Ticks a bomb or changer by hand until it is armed and one tick from firing.
    void armToLastTick(Puzzle* piece)
    {
        // The cap keeps a piece that never arms from looping for ever; the assertion then reports
        // it. A failed assertion leaves only this helper, not the test that called it.
        for (int i = 0; i < 100 && !piece->isArmed(); ++i)
            piece->tick();
        ASSERT_TRUE(piece->isArmed());
        // Stops with one tick left, so that the next tick, given by the board's own phase, is the
        // one that fires.
        while (piece->getTimerLeft() > 1)
            piece->tick();
    }
    // Actions count time from their first step, which takes none: one frame after a start, delays run.
    void startTiming() { frame(); }
    std::vector<std::string> phases;
    StreetLink street;
};

} // namespace

TEST_F(PhaseTest, APaidMoveRunsEveryPhaseAfterTheRefillDelay)
{
    makeReady(2);
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    // The refill happens within the move itself, before any frame; the later phases wait for the
    // delay.
    EXPECT_EQ(phases, (std::vector<std::string>{"Spawning new puzzles"}));
    EXPECT_FALSE(board->isTouchAllowed()) << "touches are off while the board settles";
    startTiming();
    frameAfterMicros(600000);
    EXPECT_EQ(phases.size(), 1u) << "the bombs wait 0.65 s";
    frameAfterMicros(60000);
    // At 0.66 s the delay has passed. With no bomb to throw and nothing ticking, the remaining
    // phases run through in that one frame.
    EXPECT_EQ(phases, (std::vector<std::string>{"Spawning new puzzles", "Throwing bombs", "Updating destroyers",
                                                "Updating changers", "Cleaning up", "Waiting for input"}));
    EXPECT_EQ(board->getPhase(), kPhaseWaitingForInput);
    EXPECT_TRUE(board->isTouchAllowed());
}

TEST_F(PhaseTest, AFreeMoveNeverTicksBombsAndCoinOnlyModeRefillsSooner)
{
    makeReady(2);
    board->enterCoinOnlyMode();
    // The false marks the move as free. The destroyer and changer phases are then missing from the
    // list, and the bombs start by 0.51 s instead of 0.65 s.
    board->collectPieces({board->pieceAtCell(0, 0)}, false);
    startTiming();
    frameAfterMicros(510000);
    EXPECT_EQ(phases, (std::vector<std::string>{"Spawning new puzzles", "Throwing bombs", "Cleaning up", "Waiting for input"}));
}

TEST_F(PhaseTest, EachColumnGetsAsManyNewPiecesAsHolesDroppingFromAbove)
{
    makeReady(2);
    const std::vector<Puzzle*> before = gridPieces();
    // The drag takes (3, 1), so this piece should drop into that cell.
    Puzzle* aboveHole = board->pieceAtCell(3, 2);
    dragCells({{1, 0}, {2, 0}, {3, 1}, {4, 1}});
    int fresh = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            Puzzle* p = board->pieceAtCell(c, r);
            ASSERT_NE(p, nullptr) << c << "," << r;
            EXPECT_EQ(p->getColumn(), c);
            EXPECT_EQ(p->getRow(), r);
            // A pointer missing from the old snapshot is a new piece. Each of columns 1 to 4 loses
            // one piece, so the old ones close up and the new one gets row 5.
            if (std::find(before.begin(), before.end(), p) == before.end()) {
                ++fresh;
                EXPECT_TRUE(c >= 1 && c <= 4 && r == 5) << "a new piece at " << c << "," << r;
                // The grid already gives the piece its final cell, while its drawn position is
                // still above and has to fall.
                EXPECT_GT(p->getPositionY(), PrototypeBoard::cellPosition(c, 5).y) << "it starts above the board";
            }
        }
    EXPECT_EQ(fresh, 4);
    EXPECT_EQ(board->pieceAtCell(3, 1), aboveHole) << "the column fell by one";
    // Long enough for the falls to end, after which the drawn positions must match the grid.
    frames(30);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            EXPECT_FLOAT_EQ(board->pieceAtCell(c, r)->getPositionY(), PrototypeBoard::cellPosition(c, r).y);
            EXPECT_TRUE(board->pieceAtCell(c, r)->isVisible());
        }
}

TEST_F(PhaseTest, ABombAtItsLastTickTakesTheBlockButNotOtherEnemies)
{
    makeReady(2);
    setKind(2, 2, 21);
    setKind(3, 3, 11);
    Puzzle* bomb = board->pieceAtCell(2, 2);
    Puzzle* enemy = board->pieceAtCell(3, 3);
    // Changing the kind by hand does not list the piece here, so it is registered for the
    // destroyer phase to find it.
    board->registerSpecialPiece(bomb);
    armToLastTick(bomb);
    std::vector<Puzzle*> block;
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            if (board->pieceAtCell(c, r) != enemy)
                block.push_back(board->pieceAtCell(c, r));
    // A paid move, as a free one would not tick the bomb. Its cell is in column 5, so its refill
    // leaves the block alone.
    board->collectPieces({board->pieceAtCell(5, 5)}, true);
    startTiming();
    frameAfterMicros(660000);
    EXPECT_EQ(phases.back(), "Updating destroyers") << "a blast holds the phases";
    // The blast first marks its pieces; they leave the grid only when it settles.
    for (Puzzle* p : block)
        EXPECT_TRUE(p->isMarkedForDestruction());
    EXPECT_FALSE(enemy->isMarkedForDestruction());
    frameAfterMicros(400000);
    const std::vector<Puzzle*> now = gridPieces();
    for (Puzzle* p : block)
        EXPECT_EQ(std::count(now.begin(), now.end(), p), 0) << "settled 0.58 s after the blast";
    EXPECT_NE(std::count(now.begin(), now.end(), enemy), 0);
    frameAfterMicros(900000);
    // After the settling the phases start again from the bombs and this time run to the end.
    EXPECT_EQ(std::vector<std::string>(phases.end() - 5, phases.end()),
              (std::vector<std::string>{"Throwing bombs", "Updating destroyers", "Updating changers", "Cleaning up",
                                        "Waiting for input"}));
    frameAfterMicros(1000000);
    EXPECT_EQ(board->getPiecesInFlight(), 0);
}

TEST_F(PhaseTest, TwoBlastsTakeASharedPieceOnce)
{
    makeReady(2);
    setKind(1, 1, 21);
    setKind(3, 1, 21);
    // The two blasts cover columns 0 to 2 and 2 to 4, so they overlap in column 2.
    Puzzle* shared = board->pieceAtCell(2, 1);
    for (Puzzle* bomb : {board->pieceAtCell(1, 1), board->pieceAtCell(3, 1)}) {
        board->registerSpecialPiece(bomb);
        armToLastTick(bomb);
    }
    board->collectPieces({board->pieceAtCell(5, 5)}, true);
    startTiming();
    frameAfterMicros(660000);
    EXPECT_TRUE(shared->isMarkedForDestruction());
    // At the frame rate: the blasts come before the settling.
    frames(90);
    // The count of pieces in flight must come back to zero; counting the shared piece twice would
    // leave it off.
    EXPECT_EQ(board->getPiecesInFlight(), 0) << "every taken piece landed once";
    for (Puzzle* p : gridPieces())
        ASSERT_NE(p, nullptr);
}

TEST_F(PhaseTest, BombersAimAtDifferentCellsAndNeedALevelOnePiece)
{
    makeStreetBoard(2);
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            setKind(c, r, 7);
    // The single level-1 piece among level-2 ones, so there is one possible target for two
    // bombers.
    setKind(4, 4, 1);
    // Only the addresses matter: they stand for the bombers, so that the bomb can be traced to its
    // thrower.
    int a = 0, b = 0;
    street.bombers = {{&a, engine::CCPoint2D(100, 700), 2}, {&b, engine::CCPoint2D(200, 700), 2}};
    board->setPhase(kPhaseThrowingBombs);
    startTiming();
    EXPECT_EQ(street.acts, 1) << "one target cell, one bomb";
    frameAfterMicros(900000);
    frame();
    Puzzle* landed = board->pieceAtCell(4, 4);
    ASSERT_NE(landed, nullptr);
    EXPECT_EQ(landed->getKind(), 21);
    EXPECT_EQ(landed->getNeed(), 3);
    // The first bomber in the list got the only cell; the second threw nothing.
    EXPECT_EQ(landed->getStreetLink(), &a);
    EXPECT_EQ(board->getSpecialPieces(), (std::vector<Puzzle*>{landed}));
}

TEST_F(PhaseTest, AChangerSwapsWithALevelTwoPieceAndLeavesABasicOne)
{
    makeReady(2);
    setKind(0, 0, 20);
    setKind(5, 5, 7);
    Puzzle* changer = board->pieceAtCell(0, 0);
    Puzzle* victim = board->pieceAtCell(5, 5);
    board->registerSpecialPiece(changer);
    // One tick from firing, so the changer phase started below sets off the swap.
    armToLastTick(changer);
    board->setPhase(kPhaseChangers);
    startTiming();
    EXPECT_EQ(board->pieceAtCell(5, 5), changer);
    ASSERT_NE(board->pieceAtCell(0, 0), nullptr);
    EXPECT_GE(board->pieceAtCell(0, 0)->getKind(), 1);
    EXPECT_LE(board->pieceAtCell(0, 0)->getKind(), 5);
    EXPECT_EQ(victim->getParent(), board) << "the victim stays a moment";
    // Keeps the piece alive after the board lets go of it; otherwise asking for its parent
    // afterwards would touch freed memory. The release below balances it.
    victim->retain();
    frameAfterMicros(400000);
    EXPECT_EQ(victim->getParent(), nullptr) << "gone after 0.396 s, uncounted";
    victim->release();
    frameAfterMicros(200000);
    EXPECT_EQ(phases.back(), "Waiting for input");
}

TEST_F(PhaseTest, ForcedEnemiesChangeOnePieceOrDropTheQueuedBomb)
{
    makeStreetBoard(4);
    Task police;
    police.type = 6;
    police.targetCount = 4;
    // The event is handled before post() returns, so the grid can be checked at once and the task
    // can live on the stack.
    MinigameEventBus::post(new MinigameEventForceSpawnAnEnemyPuzzle(new EventData<Task*>(&police)));
    int enemies = 0;
    for (Puzzle* p : gridPieces())
        if (p->getKind() == 11) {
            ++enemies;
            EXPECT_EQ(p->getNeed(), 5);
        }
    EXPECT_EQ(enemies, 1);
    EXPECT_EQ(street.added, (std::vector<int>{1}));

    Task bomber;
    bomber.type = 11;
    // With the shuffling off, the bomb lands at the end of the queue, and the rotation then moves
    // it to the front, where the forced bomber looks for it.
    board->getSpawner()->setShuffleQueue(false);
    board->getSpawner()->spawn(1, 21);
    std::vector<Puzzle*>& queue = board->getSpawner()->getQueue();
    std::rotate(queue.begin(), queue.end() - 1, queue.end());
    const std::vector<Puzzle*> before = gridPieces();
    MinigameEventBus::post(new MinigameEventForceSpawnAnEnemyPuzzle(new EventData<Task*>(&bomber)));
    // Unlike the first enemy, this one changes no piece on the board; it uses up the queued bomb
    // instead.
    EXPECT_EQ(gridPieces(), before);
    EXPECT_TRUE(queue.empty() || queue.front()->getKind() != 21);
    startTiming();
    frameAfterMicros(20000);
    EXPECT_EQ(phases, (std::vector<std::string>{"Throwing bombs", "Cleaning up", "Waiting for input"}))
        << "the bomber throws after 0.01 s";
}

TEST_F(PhaseTest, TooFewPiecesToForceShowTheDevelopersBox)
{
    makeStreetBoard(4);
    // Fills the board with enemies, which leaves no piece that could be turned into a new one.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            setKind(c, r, 12);
    // The list of shown boxes is not part of the fixture, so boxes from earlier tests must go
    // before counting.
    engine::clearShownMessageBoxes();
    Task police;
    police.type = 6;
    board->forceEnemyPiece(&police, 11, 1);
    ASSERT_EQ(engine::shownMessageBoxes().size(), 1u);
    EXPECT_EQ(engine::shownMessageBoxes()[0].message, "Could not force a spawn of a puzzle!");
    EXPECT_EQ(engine::shownMessageBoxes()[0].title, "Oops");
}

TEST_F(PhaseTest, TheCandyTruckHandsPiecesToTheSpawner)
{
    makeReady(4);
    const size_t before = board->getSpawner()->getQueue().size();
    MinigameEventBus::post(new MinigameEventAddPuzzleToPuzzleFactory(new PuzzleGatheredData(15, 2)));
    const auto& queue = board->getSpawner()->getQueue();
    ASSERT_EQ(queue.size(), before + 2);
    // Counts the whole queue, so it also shows that no piece of kind 15 was waiting before.
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(), [](Puzzle* p) { return p->getKind() == 15; }), 2);
}

TEST_F(PhaseTest, PendingEvidencesAreCountedThenTheBombsFollow)
{
    makeReady(4);
    // Removes the definition of one of the two kinds, so that both paths are tested in one turn.
    boardCase->puzzleDefinitions.erase(3);
    board->setPendingEvidences({1, 3});
    board->startTurnPhases();
    startTiming();
    EXPECT_EQ(phases, (std::vector<std::string>{"Throwing evidences"}));
    // The resources rise when the phase starts, not when the flights end.
    EXPECT_EQ(boardCase->getResource(1), 1);
    EXPECT_EQ(boardCase->getResource(3), 1) << "a kind without a definition still counts, without a flight";
    EXPECT_TRUE(board->getPendingEvidences().empty());
    frameAfterMicros(1100000);
    EXPECT_EQ(phases, (std::vector<std::string>{"Throwing evidences", "Throwing bombs", "Cleaning up", "Waiting for input"}));
}

TEST_F(PhaseTest, CoinOnlyModeFreesCoinsAndThenWildcards)
{
    makeReady(2);
    EXPECT_FALSE(board->hasFreePieces());
    setKind(0, 0, 17);
    setKind(1, 1, 6);
    EXPECT_TRUE(board->hasFreePieces());
    board->enterCoinOnlyMode();
    EXPECT_TRUE(board->pieceAtCell(0, 0)->isFree());
    EXPECT_TRUE(board->pieceAtCell(1, 1)->isFree());
    // A piece that is neither kind is dimmed in this mode instead of freed.
    EXPECT_EQ(board->pieceAtCell(2, 2)->getChainState(), kPuzzleDimmed);
    // Takes the freedom from one kind only, here the piece at (1, 1).
    board->clearFreeFlag(6);
    EXPECT_FALSE(board->pieceAtCell(1, 1)->isFree());
}
