// What abilities do to the board: lines, squares, pins, kinds, shuffles, swaps, removals without events and
// joined kinds; and the board actions that call them, with their checks, picks and touch pauses.
#include "BoardFixture.h"

#include <map>
#include <set>

#include "game/rules/Action.h"
#include "game/rules/BoardActions.h"

using namespace board_test;

namespace {

// Counts the board's collections and their pieces.
class CollectLog : public MinigameEventListener {
public:
    // Subscribing in the constructor means events count from the moment the fixture is built,
    // before a test makes its board.
    CollectLog() { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        if (event->getId() == kEventPuzzlesCollected) {
            ++collections;
            // A payload of another type leaves the cast null: the collection is still counted, but
            // its pieces are not. A test that expects pieces therefore also checks the payload's
            // type.
            if (auto* data = dynamic_cast<EventData<std::vector<Puzzle*>>*>(event->getPayload()))
                pieces += static_cast<int>(data->getValue().size());
        } else if (event->getId() == kEventChainCollected) {
            ++chains;
        }
        return false;
    }
    void registerEvents() override
    {
        MinigameEventBus::subscribe(this, kEventPuzzlesCollected);
        MinigameEventBus::subscribe(this, kEventChainCollected);
    }
    int collections = 0;
    int pieces = 0;
    int chains = 0;
};

class OperationsTest : public BoardTest {
protected:
    // The frame run here comes before any timed action a test starts, so the tests can measure
    // their delays from their own first frame.
    PrototypeBoard* makeReady()
    {
        makeBoard(2);
        frame();
        return board;
    }
    // Takes a snapshot column by column, so the piece of cell (c, r) sits at index c * 6 + r and
    // an empty cell leaves a null. Comparing two snapshots compares places as well as pieces.
    std::vector<Puzzle*> gridPieces() const
    {
        std::vector<Puzzle*> pieces;
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                pieces.push_back(board->pieceAtCell(c, r));
        return pieces;
    }
    // The pieces of before that are no longer on the board.
    std::vector<Puzzle*> gone(const std::vector<Puzzle*>& before) const
    {
        std::vector<Puzzle*> out;
        // Pieces are matched by pointer, so a refill that puts the same kind in the same cell
        // still counts the old piece as gone. A caller with emptied cells strips the nulls first.
        for (Puzzle* p : before)
            if (!board->isOnBoard(p))
                out.push_back(p);
        return out;
    }
    // Old cells of the gone pieces (their cells were set when they were on the board).
    std::set<std::pair<int, int>> goneCells(const std::vector<Puzzle*>& before,
                                            const std::map<Puzzle*, std::pair<int, int>>& cells) const
    {
        std::set<std::pair<int, int>> out;
        // The cells come from the map and not from the pieces, which have left the grid by now.
        // The map must be built from the same snapshot, as at() throws for a piece it lacks.
        for (Puzzle* p : gone(before))
            out.insert(cells.at(p));
        return out;
    }
    // Must be called before the operation under test, while each piece still reports its old cell.
    // It reads every entry, so the list may hold no nulls.
    std::map<Puzzle*, std::pair<int, int>> cellsOf(const std::vector<Puzzle*>& pieces) const
    {
        std::map<Puzzle*, std::pair<int, int>> out;
        for (Puzzle* p : pieces)
            out[p] = {p->getColumn(), p->getRow()};
        return out;
    }
    std::unique_ptr<Action> make(int type, bool interactive, std::initializer_list<float> params = {})
    {
        // The caller owns the action. Parameters are handed over one at a time, so their order in
        // the list decides which is the first and which the second.
        std::unique_ptr<Action> action(Action::createByTypeId(type, interactive));
        for (float v : params)
            action->setNumericParam(v);
        return action;
    }
    // Makes every piece a basic kind by its column, so kinds are known.
    void paintColumns()
    {
        // Columns 0 to 5 become kinds 1, 2, 3, 4, 5, 1. Kind 1 thus has twelve pieces and kinds 2
        // to 5 have six each, numbers that the tests below rely on.
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 6; ++r)
                setKind(c, r, 1 + c % 5);
    }
    // GoogleTest builds a new fixture for each test, so the counters start at zero every time.
    CollectLog log;
};

TEST_F(OperationsTest, PinsCollectTheirLineOrTriangle)
{
    struct Case {
        std::vector<std::pair<int, int>> pins;
        std::set<std::pair<int, int>> taken;
    };
    // The cells with c + r <= 4, that is 5 + 4 + 3 + 2 + 1 = 15, including the slanted edge
    // itself.
    std::set<std::pair<int, int>> triangle;
    for (int c = 0; c <= 4; ++c)
        for (int r = 0; c + r <= 4; ++r)
            triangle.insert({c, r});
    // Three pins in a line take that line, with gaps filled: pins at rows 0, 1 and 3 of column 2
    // also take row 2. Pins that are not in line take the triangle they span.
    const std::vector<Case> cases = {
        {{{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
        {{{2, 0}, {2, 1}, {2, 3}}, {{2, 0}, {2, 1}, {2, 2}, {2, 3}}},
        {{{1, 3}, {2, 2}, {3, 1}}, {{1, 3}, {2, 2}, {3, 1}}},
        {{{0, 0}, {4, 0}, {0, 4}}, triangle},
        {{{0, 4}, {4, 0}, {0, 0}}, triangle},  // clockwise order is turned round
    };
    makeReady();
    for (const Case& c : cases) {
        board->pinPieces(board->pieceAtCell(c.pins[0].first, c.pins[0].second),
                         board->pieceAtCell(c.pins[1].first, c.pins[1].second),
                         board->pieceAtCell(c.pins[2].first, c.pins[2].second));
        // The area can be read straight after pinning, because the pieces stay in place until the
        // delayed collection runs.
        std::set<std::pair<int, int>> taken;
        for (Puzzle* p : board->pinnedArea())
            taken.insert({p->getColumn(), p->getRow()});
        EXPECT_EQ(taken, c.taken) << "first pin " << c.pins[0].first << "," << c.pins[0].second;
        // Drops the collection that pinning has scheduled, so the next case works on the same
        // untouched grid.
        board->stopAllActions();
    }
}

TEST_F(OperationsTest, PinnedAreaIsCollectedAfterHalfASecondWithChainEvent)
{
    makeReady();
    const std::vector<Puzzle*> before = gridPieces();
    board->pinPieces(board->pieceAtCell(1, 1), board->pieceAtCell(2, 2), board->pieceAtCell(3, 3));
    // A new action's first step takes no time, so this frame starts the clock. The next two reach
    // 0.3 s and 0.6 s, one on each side of the half second.
    frame();
    frameAfterMicros(300000);
    EXPECT_EQ(log.collections, 0);
    frameAfterMicros(300000);
    EXPECT_EQ(log.pieces, 3);
    EXPECT_EQ(log.chains, 1);
    EXPECT_EQ(gone(before).size(), 3u);
}

TEST_F(OperationsTest, RandomLinesNeverTakeTheLastColumnOrRow)
{
    makeReady();
    std::set<int> rows, columns;
    // With an even draw, the chance that one given index out of five never comes up in 60 rounds
    // is 0.8 to the power 60, about 1.5 in a million, so the full sets expected below are
    // practically certain.
    for (int i = 0; i < 60; ++i) {
        std::vector<Puzzle*> before = gridPieces();
        auto cells = cellsOf(before);
        // A line of -1 asks the board to draw one itself.
        board->collectRow(-1);
        std::set<int> taken;
        for (const auto& cell : goneCells(before, cells))
            taken.insert(cell.second);
        // All the cells taken share one row, so exactly one line went.
        ASSERT_EQ(taken.size(), 1u);
        rows.insert(*taken.begin());

        // The row's refill has moved pieces and brought new ones, so the column needs a fresh
        // snapshot and fresh cells.
        before = gridPieces();
        cells = cellsOf(before);
        board->collectColumn(-1);
        taken.clear();
        for (const auto& cell : goneCells(before, cells))
            taken.insert(cell.first);
        ASSERT_EQ(taken.size(), 1u);
        columns.insert(*taken.begin());
    }
    EXPECT_EQ(rows, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(columns, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(OperationsTest, LinesAndSquaresTakeTheirCells)
{
    makeReady();
    std::vector<Puzzle*> before = gridPieces();
    // Six cells of the column plus six of the row, less the shared cell (2, 3), make 11, and both
    // lines go out as a single collection.
    board->collectColumnAndRow(2, 3);
    EXPECT_EQ(log.pieces, 11);
    EXPECT_EQ(gone(before).size(), 11u);
    EXPECT_EQ(log.collections, 1);

    before = gridPieces();
    auto cells = cellsOf(before);
    // A reach of 1 covers 3 by 3 cells, but around the corner only the 2 by 2 on the board is
    // left.
    board->collectSquare(board->pieceAtCell(0, 0), 1);
    EXPECT_EQ(goneCells(before, cells), (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));

    // Enemy pieces stay.
    setKind(4, 0, 11);
    before = gridPieces();
    cells = cellsOf(before);
    board->collectRow(0);
    EXPECT_EQ(gone(before).size(), 5u);
    EXPECT_EQ(goneCells(before, cells).count({4, 0}), 0u);
}

TEST_F(OperationsTest, RandomSquareCentreComesFromOccupiedCells)
{
    makeReady();
    const std::vector<Puzzle*> before = gridPieces();
    board->collectSquare(nullptr, 1);
    // Depending on the centre, a reach of 1 takes 4 cells in a corner, 6 at an edge and 9 inside,
    // which gives the bounds below.
    const size_t taken = gone(before).size();
    EXPECT_GE(taken, 4u);
    EXPECT_LE(taken, 9u);
}

TEST_F(OperationsTest, ARandomSquareOnAShortRefillCentresOnTheOneOccupiedCellOrTakesNothing)
{
    makeReady();
    // Rows and columns 0-4 emptied but for (1, 1), as a short refill may leave them.
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (c != 1 || r != 1)
                board->removePiece(board->pieceAtCell(c, r), true, 0, false, false);
    // The one candidate left for the draw: column 5 and row 5 still hold pieces, but a random
    // centre is not taken from them.
    Puzzle* lone = board->pieceAtCell(1, 1);
    ASSERT_NE(lone, nullptr);
    // Drops the nulls of emptied cells, so that gone() compares real pieces only.
    auto standing = [this] {
        std::vector<Puzzle*> pieces = gridPieces();
        pieces.erase(std::remove(pieces.begin(), pieces.end(), nullptr), pieces.end());
        return pieces;
    };
    const std::vector<Puzzle*> before = standing();
    board->collectSquare(nullptr, 1);
    EXPECT_EQ(gone(before), std::vector<Puzzle*>{lone}) << "its neighbours are all empty";
    EXPECT_EQ(log.collections, 1);

    // None left there at all (the collection has refilled them: emptied again): nothing drawn, nothing taken
    // (the draw used to loop for ever).
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            board->removePiece(board->pieceAtCell(c, r), true, 0, false, false);
    const std::vector<Puzzle*> rest = standing();
    board->collectSquare(nullptr, 1);
    EXPECT_TRUE(gone(rest).empty());
    // Still the one collection from before: a draw with no candidate posts no event either.
    EXPECT_EQ(log.collections, 1);
}

TEST_F(OperationsTest, ShuffleKeepsEveryPieceAndIsRefusedWhileRunning)
{
    makeReady();
    const std::vector<Puzzle*> before = gridPieces();
    std::multiset<int> kinds;
    for (Puzzle* p : before)
        kinds.insert(p->getKind());
    // Used here only for its check. The shuffle itself is started on the board, so the action has
    // to learn of it from the board's state.
    auto shuffleAction = make(7, false);
    ASSERT_TRUE(shuffleAction->canExecute());
    board->shuffle();
    EXPECT_TRUE(board->isShuffling());
    EXPECT_FALSE(shuffleAction->canExecute());
    // The grid holds the new order as soon as shuffle() returns; only the movement on screen takes
    // time.
    const std::vector<Puzzle*> after = gridPieces();
    std::multiset<int> kindsAfter;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r) {
            Puzzle* p = board->pieceAtCell(c, r);
            ASSERT_NE(p, nullptr);
            // The piece's own cell must agree with the grid's, since code that starts from a piece
            // reads its column and row.
            EXPECT_EQ(p->getColumn(), c);
            EXPECT_EQ(p->getRow(), r);
            kindsAfter.insert(p->getKind());
        }
    EXPECT_EQ(kinds, kindsAfter);
    // The same pointers before and after: pieces are moved, not replaced. The snapshot order must
    // differ, and 36 separate pieces falling back into their old order by chance can be ruled out.
    EXPECT_EQ(std::set<Puzzle*>(before.begin(), before.end()), std::set<Puzzle*>(after.begin(), after.end()));
    EXPECT_NE(before, after);
    frame();
    // Runs past the end of the shuffle's movement, after which the board accepts a new one.
    frameAfterMicros(1100000);
    frame();
    EXPECT_FALSE(board->isShuffling());
    EXPECT_TRUE(shuffleAction->canExecute());
    // A loop being drawn refuses it too.
    board->startLoopPick();
    EXPECT_FALSE(shuffleAction->canExecute());
}

TEST_F(OperationsTest, DestroyingPostsNoCollectionWhileTwoKindsDo)
{
    makeReady();
    setKind(1, 1, 7);
    setKind(4, 2, 8);
    board->destroyAllOfLevel(2);
    EXPECT_EQ(log.collections, 0);
    EXPECT_EQ(board->hasPuzzleOfLevel(2), false);
    // Destroying skips the collection event but not the refill: no cell is left empty.
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_NE(board->pieceAtCell(c, r), nullptr);

    board->destroyPiece(board->pieceAtCell(0, 0));
    EXPECT_EQ(log.collections, 0);

    paintColumns();
    board->collectTwoKinds(1, 2);
    // Twelve pieces of kind 1 and six of kind 2 go out in one event, not in one event per kind.
    EXPECT_EQ(log.collections, 1);
    EXPECT_EQ(log.pieces, 18);  // columns 0 and 5 hold kind 1
}

TEST_F(OperationsTest, AllowConnectionHoldsOnLaterBoardsOfTheCase)
{
    makeReady();
    setKind(0, 0, 1);
    setKind(0, 1, 2);
    EXPECT_FALSE(board->pieceAtCell(0, 0)->canConnectTo(board->pieceAtCell(0, 1)));
    board->allowConnection(1, 2);
    // The repeat is deliberate: the count below proves that a second call does not add the kind
    // twice.
    board->allowConnection(1, 2);
    EXPECT_TRUE(board->pieceAtCell(0, 0)->canConnectTo(board->pieceAtCell(0, 1)));
    // The join is kept in the case's definition of the kind, not on the board, which is why it
    // outlives the board.
    const auto& joins = boardCase->findPuzzleDefinition(1)->connectableKinds;
    EXPECT_EQ(std::count(joins.begin(), joins.end(), 2), 1);

    // A later board of the same case.
    frameAfterMicros(1000000);
    board->removeFromParent(true);
    // Built by hand from the same case object, since it is the changed definitions in that object
    // that are being tested.
    board = PrototypeBoard::create(boardCase.get());
    board->setLink(&link);
    scene->addChild(board);
    board->fillBoard();
    frame();
    setKind(2, 2, 2);
    setKind(2, 3, 1);
    EXPECT_TRUE(board->pieceAtCell(2, 3)->canConnectTo(board->pieceAtCell(2, 2)));
}

TEST_F(OperationsTest, SwapChangeAndChecks)
{
    makeReady();
    paintColumns();
    Puzzle* a = board->pieceAtCell(0, 0);
    Puzzle* b = board->pieceAtCell(3, 4);
    board->swapPieces(a, b);
    // Both records must change in a swap: which piece the grid holds in a cell, and which cell the
    // piece believes it is in.
    EXPECT_EQ(board->pieceAtCell(3, 4), a);
    EXPECT_EQ(board->pieceAtCell(0, 0), b);
    EXPECT_EQ(a->getColumn(), 3);
    EXPECT_EQ(a->getRow(), 4);

    board->changeKind(2, 3);
    EXPECT_FALSE(board->hasPuzzleOfType(2));
    // Kinds 1 to 5 were painted and 2 has become 3, so 1, 3, 4 and 5 remain. The swap moved pieces
    // without changing the kinds present.
    EXPECT_EQ(board->countKindsOfLevel(kFilterLevelOneOrTwo), 4);
    EXPECT_EQ(board->countKindsOfLevel(2), 0);
    // Two unset kinds ask for nothing and pass, but one unset kind beside a set one fails, even
    // though kind 1 is on the board.
    EXPECT_TRUE(board->boardHasKinds(kUnsetInt, kUnsetInt));
    EXPECT_FALSE(board->boardHasKinds(1, kUnsetInt));
    EXPECT_FALSE(board->boardHasKinds(1, 2));
    EXPECT_TRUE(board->boardHasKinds(1, 3));
}

TEST_F(OperationsTest, TouchPauseEndsAfterItsTimeAndIsReplaced)
{
    makeReady();
    board->disableTouchFor(0.4f);
    EXPECT_FALSE(board->isTouchAllowed());
    frame();
    frameAfterMicros(200000);
    // Starts a new 0.4 s at 0.2 s into the first pause. The next check comes 0.5 s after the first
    // start, when the first pause would have ended, and the last one 0.5 s after the second.
    board->disableTouchFor(0.4f);
    frame();
    frameAfterMicros(300000);
    EXPECT_FALSE(board->isTouchAllowed());
    frameAfterMicros(200000);
    EXPECT_TRUE(board->isTouchAllowed());
}

// ---- the actions ----

TEST_F(OperationsTest, ActionChecksWithoutAndWithABoard)
{
    // No board exists yet. Types 2 and 10 accept these same parameters on the painted board below,
    // so here it is the missing board that refuses them.
    for (int type : {1, 2, 3, 7, 10, 39, 96, 101, 112, 123})
        EXPECT_FALSE(make(type, false, {1, 2})->canExecute()) << "type " << type;
    makeReady();
    paintColumns();
    struct Row {
        int type;
        bool interactive;
        std::vector<float> params;
        bool can;
    };
    // The painted board holds kinds 1 to 5 and nothing of level 2. Type 10 needs both its kinds
    // present, so {1, 9} fails, while type 123 is content with one, so {9, 3} passes.
    const std::vector<Row> rows = {
        {1, false, {}, false},          // no kind
        {1, false, {9}, false},         // kind absent
        {1, false, {2}, true},
        {1, true, {}, true},            // level 1 or 2 pieces present
        {38, true, {}, false},          // no level-2 pieces at all
        {2, true, {}, true},
        {2, false, {1, 9}, false},
        {2, false, {1, 2}, true},
        {3, false, {2}, true},
        {10, false, {}, true},
        {10, false, {1}, false},        // one kind names no pair
        {10, false, {1, 9}, false},
        {10, false, {1, 2}, true},
        {96, false, {2}, false},
        {96, false, {1}, true},
        {101, false, {1}, true},
        {101, false, {2}, false},
        {112, true, {2}, false},
        {112, true, {1}, true},
        {123, false, {9, 8}, false},
        {123, false, {9, 3}, true},
    };
    for (const Row& row : rows) {
        std::unique_ptr<Action> action(Action::createByTypeId(row.type, row.interactive));
        for (float v : row.params)
            action->setNumericParam(v);
        EXPECT_EQ(action->canExecute(), row.can) << "type " << row.type << " with " << row.params.size() << " params";
    }
    // Level-2 pieces all of one kind: nothing to change between.
    setKind(0, 0, 7);
    setKind(1, 0, 7);
    EXPECT_FALSE(make(38, true)->canExecute());
    // A second level-2 kind gives the change something to turn into.
    setKind(2, 0, 8);
    EXPECT_TRUE(make(38, true)->canExecute());
    // The spawner out of its weighted mode refuses a set kind.
    board->getSpawner()->setMode(kSpawnFixed, 3);
    EXPECT_FALSE(make(3, false, {2})->canExecute());
}

TEST_F(OperationsTest, CollectingActionsBlockTouchesButTwoKindsDoesNot)
{
    makeReady();
    paintColumns();
    struct Row {
        int type;
        std::vector<float> params;
        bool blocks;
    };
    for (const Row& row : std::vector<Row>{{1, {2}, true}, {4, {}, true}, {5, {}, true}, {6, {}, true}, {123, {3, 4}, false}}) {
        // Lets the previous row's move settle, then clears its touch pause, so that a pause found
        // afterwards can only come from this row's action.
        frameAfterMicros(3000000);
        board->setTouchAllowed(true);
        board->stopActionByTag(1111);
        const int before = log.collections;
        auto action = make(row.type, false, {});
        for (float v : row.params)
            action->setNumericParam(v);
        action->execute();
        EXPECT_EQ(log.collections, before + 1) << "type " << row.type;
        // The pause is looked up by its action tag, because touches may also be off for the
        // board's own settling.
        EXPECT_EQ(board->findActionByTag(1111) != nullptr, row.blocks) << "type " << row.type;
        // The refill brings kinds of its own; repainting makes sure that the next row's kinds are
        // there.
        paintColumns();
    }
}

TEST_F(OperationsTest, RowAndColumnFlagsDrawTheRowAtRandom)
{
    makeReady();
    auto action = make(60, false, {1, 0});
    // It was created with interactive set to false, so the action itself decides that these flags
    // need a pick.
    ASSERT_TRUE(action->isInteractive());
    // A piece in row 5 tells the two cases apart: a random row is never the last one, so the
    // picked piece's row cannot be mistaken for the drawn one.
    Puzzle* picked = board->pieceAtCell(5, 5);
    action->setPickedTarget(picked);
    const std::vector<Puzzle*> before = gridPieces();
    const auto cells = cellsOf(before);
    action->execute();
    const auto taken = goneCells(before, cells);
    EXPECT_EQ(taken.size(), 11u);
    // All of column 5 (the picked piece's), and a whole row that cannot be row 5.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(taken.count({5, r}), 1u);
    std::set<int> rowsTaken;
    // Column 5 crosses every row, so its cells are left out to find the one row taken.
    for (const auto& [c, r] : taken)
        if (c != 5)
            rowsTaken.insert(r);
    ASSERT_EQ(rowsTaken.size(), 1u);
    EXPECT_LT(*rowsTaken.begin(), 5);
}

TEST_F(OperationsTest, PickedPiecesGoneBeforeExecuteAreLeftAlone)
{
    makeReady();
    paintColumns();
    Puzzle* a = board->pieceAtCell(0, 0);
    Puzzle* b = board->pieceAtCell(1, 0);
    auto swap = make(9, true);
    swap->setPickedTarget(a);
    swap->setPickedTarget(b);
    board->destroyPiece(a);
    // Taken after the destruction, since its refill has already changed the grid. One missing
    // piece cancels the swap, and the other stays where it is.
    const std::vector<Puzzle*> before = gridPieces();
    swap->execute();
    EXPECT_EQ(gridPieces(), before);

    auto destroy = make(112, true, {1});
    Puzzle* c = board->pieceAtCell(3, 3);
    destroy->setPickedTarget(c);
    // Takes the picked piece off the board between the pick and the execution, this time through a
    // collection.
    board->collectColumn(3);
    const std::vector<Puzzle*> now = gridPieces();
    destroy->execute();
    EXPECT_EQ(gridPieces(), now);
}

TEST_F(OperationsTest, InteractiveKindActionsForgetTheirPick)
{
    makeReady();
    paintColumns();
    // The next-spawn kind goes back to unset, so a second use without a pick changes nothing.
    auto spawn = make(3, true);
    // The pick supplies the kind: column 2 is painted kind 3, which the spawner then holds for one
    // spawn.
    spawn->setPickedTarget(board->pieceAtCell(2, 0));
    spawn->execute();
    EXPECT_EQ(board->getSpawner()->getMode(), kSpawnFixedOnce);
    EXPECT_EQ(board->getSpawner()->getFixedKind(), 3);
    // Puts the spawner back by hand. Had the action kept kind 3, the second execute would set the
    // fixed mode again.
    board->getSpawner()->setMode(kSpawnWeighted, 0);
    spawn->execute();
    EXPECT_EQ(board->getSpawner()->getMode(), kSpawnWeighted);

    auto change = make(2, true);
    // The first pick gives the kind to replace and the second its replacement, so here 1 turns
    // into 2.
    change->setPickedTarget(board->pieceAtCell(0, 0));
    change->setPickedTarget(board->pieceAtCell(1, 0));
    change->execute();
    EXPECT_FALSE(board->hasPuzzleOfType(1));
    EXPECT_TRUE(board->hasPuzzleOfType(2));
    EXPECT_EQ(dynamic_cast<TwoIntParamAction*>(change.get())->getFirst(), kUnsetInt);

    auto collect = make(1, true);
    collect->setPickedTarget(board->pieceAtCell(2, 0));
    collect->execute();
    // Column 2 holds the six pieces of kind 3. The two actions before collected nothing, so the
    // totals are this action's alone.
    EXPECT_EQ(log.pieces, 6);
    EXPECT_EQ(log.chains, 1);
    EXPECT_EQ(dynamic_cast<IntParamAction*>(collect.get())->getValue(), kUnsetInt);
}

TEST_F(OperationsTest, DiscountArmsOnPickingAndDropsOnExecute)
{
    makeReady();
    auto discount = make(39, true, {0, 2});
    discount->beginPicking();
    EXPECT_TRUE(board->isDiscountArmed());
    discount->cancelTargets();
    EXPECT_FALSE(board->isDiscountArmed());
    discount->beginPicking();
    // Moves the board out of its usual pick mode, so that the return to kPickChain below is the
    // work of execute().
    board->setPickMode(kPickFiltered, -100, 0);
    discount->execute();
    EXPECT_FALSE(board->isDiscountArmed());
    EXPECT_EQ(board->getPickMode(), kPickChain);
}

TEST_F(OperationsTest, AReRollIntoAnEnemyKindRegistersTheEnemy)
{
    makeReady();
    setKind(2, 3, 7);
    // Only kind 12 keeps a weight, which makes the random re-roll certain. The spawner is given
    // the case after the change, so that it draws by these weights.
    for (int kind = 1; kind <= 21; ++kind)
        boardCase->findPuzzleDefinition(kind)->spawnWeight = kind == 12 ? 100.0f : 0.0f;
    board->getSpawner()->setCase(boardCase.get());
    const size_t before = board->getSpecialPieces().size();
    board->respawnLevel(2, 0.5f);
    frame();
    frameAfterMicros(600000);
    frame();
    Puzzle* rerolled = board->pieceAtCell(2, 3);
    ASSERT_EQ(rerolled->getKind(), 12);
    EXPECT_EQ(board->getSpecialPieces().size(), before + 1);
    // New special pieces go at the end of the list.
    EXPECT_EQ(board->getSpecialPieces().back(), rerolled);
}

TEST_F(OperationsTest, RespawnAndPassiveJoin)
{
    makeReady();
    paintColumns();
    // The one level-2 piece on the painted board, so the check passes because of it and the
    // re-roll concerns this cell.
    setKind(0, 5, 7);
    auto respawn = make(101, false, {2});
    ASSERT_TRUE(respawn->canExecute());
    respawn->execute();
    EXPECT_FALSE(board->isTouchAllowed());
    frame();
    frameAfterMicros(600000);
    frame();
    EXPECT_EQ(board->pieceAtCell(0, 5)->getLevel(), 1);

    auto join = make(99, false, {3, 4});
    join->execute();
    // An earlier test finds the second kind in the first one's list; this finds the first in the
    // second's. A join is thus written on both sides.
    const auto& joins = boardCase->findPuzzleDefinition(4)->connectableKinds;
    EXPECT_EQ(std::count(joins.begin(), joins.end(), 3), 1);
}

} // namespace
