// What abilities, the scene and the tutorial do to the board: collecting kinds, lines, squares and pinned areas,
// changing, re-rolling and destroying pieces, shuffling, swapping, joining kinds, and the checks they ask first.
// Collections go through collectPieces with the move unpaid; removals without events settle the board directly.
#include "game/minigames/board/PrototypeBoard.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCRandom.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/ChalkLine.h"
#include "game/minigames/board/PrototypeBoardLink.h"
#include "game/minigames/board/Puzzle.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/TabbedGUI.h"

using namespace engine;

namespace {

constexpr int kTouchPauseTag = 1111;
constexpr int kRespawnSound = 143;
constexpr int kShuffleSound = 144;
constexpr int kDestroySound = 107;
constexpr float kPinDelay = 0.5f;

// A whole number in [0, 5): rand() / 2^31 x 5, so the last column and row are never drawn.
int drawLine() { return static_cast<int>(static_cast<double>(ccRandom()) / 2147483648.0 * 5.0); }

// Gives null when no board scene is current, so callers test the result before using it.
MinigameScene* boardScene() { return MinigameScene::currentOfType(MinigameTypeBoard); }

// The game's one seeded generator as a standard random source, so the shuffle's draws replay.
struct SharedRandom {
    using result_type = unsigned int;
    // The standard distributions take these bounds on trust, so they must match the range that
    // ccRandom really returns.
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return RAND_MAX; }
    result_type operator()() { return static_cast<result_type>(ccRandom()); }
};

} // namespace

bool PrototypeBoard::isOnBoard(const Puzzle* piece) const
{
    if (!piece)
        return false;
    // The piece's own cell is read before the grid is compared, so the pointer must still be
    // alive. Callers that keep a piece over time have to retain it. A piece in the staging rows 6
    // to 11 does not count as on the board.
    const int c = piece->getColumn(), r = piece->getRow();
    return c >= 0 && c < kColumns && r >= 0 && r < kRows && grid_[c][r] == piece;
}

void PrototypeBoard::disableTouchFor(float seconds)
{
    // Only the latest pause runs, even if it is shorter. A pause of 2 seconds followed one second
    // later by a pause of 0.5 gives touches back after 1.5 seconds in total.
    stopActionByTag(kTouchPauseTag);
    touchAllowed_ = false;
    CCAction* pause = startAction(CCSequence::createFromPair(
        CCDelayTime::create(seconds), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::enableTouch))));
    pause->setTag(kTouchPauseTag);
}

// ---- collecting ----

void PrototypeBoard::collectAllOfKind(int kind)
{
    // The pieces are gathered first and collected afterwards, because collecting changes the grid
    // that the walk reads.
    std::vector<Puzzle*> taken;
    forEachPiece([&](Puzzle* p) {
        if (p->getKind() == kind)
            taken.push_back(p);
    });
    collectPieces(taken, false);
    // The event is posted even when no piece of the kind was found.
    MinigameEventBus::post(new MinigameEventCollectChain());
}

void PrototypeBoard::collectTwoKinds(int a, int b)
{
    std::vector<Puzzle*> taken;
    // One test covers both kinds, so a piece is listed once even if a and b are equal. Unlike
    // collectAllOfKind, no chain event is posted from here.
    forEachPiece([&](Puzzle* p) {
        if (p->getKind() == a || p->getKind() == b)
            taken.push_back(p);
    });
    collectPieces(taken, false);
}

void PrototypeBoard::collectColumn(int column)
{
    if (column == -1)
        column = drawLine();
    // Only -1 asks for a random column; another value outside the board collects nothing.
    if (column < 0 || column >= kColumns)
        return;
    std::vector<Puzzle*> taken;
    // Stops below the staging rows, so pieces waiting above the board are left alone. Enemies stay
    // where they are.
    for (int row = 0; row < kRows; ++row)
        if (Puzzle* p = grid_[column][row]; p && p->isNonEnemy())
            taken.push_back(p);
    collectPieces(taken, false);
}

void PrototypeBoard::collectRow(int row)
{
    if (row == -1)
        row = drawLine();
    if (row < 0 || row >= kRows)
        return;
    std::vector<Puzzle*> taken;
    for (int column = 0; column < kColumns; ++column)
        if (Puzzle* p = grid_[column][row]; p && p->isNonEnemy())
            taken.push_back(p);
    collectPieces(taken, false);
}

void PrototypeBoard::collectColumnAndRow(int row, int column)
{
    if (row == -1)
        row = drawLine();
    if (column == -1)
        column = drawLine();
    // Each line is checked separately, so an index outside the board drops that line while the
    // other is still collected.
    std::vector<Puzzle*> taken;
    if (row >= 0 && row < kRows)
        for (int c = 0; c < kColumns; ++c)
            if (Puzzle* p = grid_[c][row]; p && p->isNonEnemy())
                taken.push_back(p);
    if (column >= 0 && column < kColumns)
        for (int r = 0; r < kRows; ++r)
            if (Puzzle* p = grid_[column][r]; p && p->isNonEnemy() && r != row)
                taken.push_back(p);
    collectPieces(taken, false);
}

void PrototypeBoard::collectSquare(Puzzle* piece, int radius)
{
    int centreColumn = 0, centreRow = 0;
    // A picked piece that has left the board meanwhile is treated like null, and the centre is
    // drawn instead.
    if (piece && isOnBoard(piece)) {
        centreColumn = piece->getColumn();
        centreRow = piece->getRow();
    } else {
        // A centre among the occupied cells of rows and columns 0-4 (same odds as redrawing until one is
        // occupied, without looping for ever when a short refill leaves them empty).
        std::vector<std::pair<int, int>> occupied;
        for (int row = 0; row < kRows - 1; ++row)
            for (int column = 0; column < kColumns - 1; ++column)
                if (grid_[column][row])
                    occupied.emplace_back(column, row);
        // Must come before the draw, since size() - 1 on an empty list would wrap to a huge upper
        // bound.
        if (occupied.empty())
            return;
        SharedRandom random;
        std::uniform_int_distribution<size_t> pick(0, occupied.size() - 1);
        const auto& cell = occupied[pick(random)];
        centreColumn = cell.first;
        centreRow = cell.second;
    }
    std::vector<Puzzle*> taken;
    // The square is clipped at the edges: radius 1 covers nine cells in the middle of the board
    // but only four around cell (0, 0). The centre piece is taken too, unless it is an enemy.
    for (int column = std::max(0, centreColumn - radius); column <= std::min(kColumns - 1, centreColumn + radius); ++column)
        for (int row = std::max(0, centreRow - radius); row <= std::min(kRows - 1, centreRow + radius); ++row)
            if (Puzzle* p = grid_[column][row]; p && p->isNonEnemy())
                taken.push_back(p);
    collectPieces(taken, false);
}

// ---- removing without collection ----

void PrototypeBoard::removeQuietly(const std::vector<Puzzle*>& pieces, bool first)
{
    // The queue is filled before anything leaves, so the refill has a piece for each gap: eight
    // removals with five queued spawn three more. The sizes are cast to int so that a longer queue
    // gives a negative number instead of wrapping.
    const int missing = static_cast<int>(pieces.size()) - static_cast<int>(spawner_->getQueue().size());
    if (missing > 0)
        spawner_->spawn(missing);
    for (Puzzle* piece : pieces)
        removePiece(piece, true, 0, first, true);
    // Settling waits until all pieces are gone, so the columns fall and refill once.
    settleBoard();
}

void PrototypeBoard::destroyAllOfLevel(int level)
{
    // The global definitions name the levels; a case loaded alone answers with its own.
    auto levelDefinition = [this](int kind) {
        PuzzleDefinition* d = getPuzzleDefinition(kind);
        return d || !currentCase_ ? d : currentCase_->findPuzzleDefinition(kind);
    };
    std::vector<int> kinds;
    // The level is turned into a list of kinds first, so pieces are matched by kind and not by
    // asking each one for its level.
    for (int kind = 1; kind <= 21; ++kind)
        if (PuzzleDefinition* d = levelDefinition(kind); d && d->level == level)
            kinds.push_back(kind);
    std::vector<Puzzle*> gathered;
    forEachPiece([&](Puzzle* p) {
        if (std::find(kinds.begin(), kinds.end(), p->getKind()) != kinds.end())
            gathered.push_back(p);
    });
    // With nothing to destroy, the scene is not told to finish the ability from here.
    if (gathered.empty())
        return;
    removeQuietly(gathered, false);
    if (MinigameScene* scene = boardScene()) {
        scene->updateTutorial();
        scene->finishAbilityAfter(0.5f);
    }
}

void PrototypeBoard::destroyPiece(Puzzle* piece)
{
    // A null piece or one that has already left is ignored, before the sound plays.
    if (!isOnBoard(piece))
        return;
    AudioManager::getInstance()->playEffect(kDestroySound);
    removeQuietly({piece}, true);
}

void PrototypeBoard::destroyFirstOfKind(int kind, bool settle)
{
    Puzzle* found = nullptr;
    // The walk cannot stop early, so the test on found keeps the first match: the lowest column,
    // and within it the lowest row.
    forEachPiece([&](Puzzle* p) {
        if (!found && p->getKind() == kind)
            found = p;
    });
    if (!found)
        return;
    // One removal needs one queued piece, so this spawns a piece only when the queue is empty.
    const int missing = 1 - static_cast<int>(spawner_->getQueue().size());
    if (missing > 0)
        spawner_->spawn(missing);
    removePiece(found, true, 0, true, true);
    // Without settling, the gap stays open until something else settles the board, which lets the
    // caller combine several removals.
    if (settle)
        settleBoard();
}

// ---- changing ----

void PrototypeBoard::changeKind(int from, int to)
{
    forEachPiece([&](Puzzle* p) {
        if (p->getKind() == from) {
            // The kind changes before the registration, so that registerSpecialPiece sees the new
            // kind.
            p->changeKind(to);
            registerSpecialPiece(p);
        }
    });
}

void PrototypeBoard::respawnLevel(int level, float seconds)
{
    // The ability's end is scheduled first and does not depend on whether a piece of the level is
    // found.
    if (MinigameScene* scene = boardScene())
        scene->finishAbilityAfter(seconds);
    const std::vector<int> wanted = link()->getWantedKinds();
    forEachPiece([&](Puzzle* p) {
        if (p->getLevel() != level)
            return;
        const int kind = spawner_->nextRefillKind(wanted);
        // The new kind is drawn at once but appears later: the top row changes immediately and row
        // 0 after 0.25 seconds, so the change runs down the board.
        p->changeKindAfter(kind, static_cast<float>(kRows - 1 - p->getRow()) * 0.05f);
    });
    AudioManager::getInstance()->playEffect(kRespawnSound);
}

void PrototypeBoard::allowConnection(int a, int b)
{
    if (!currentCase_)
        return;
    auto join = [this](int kind, int other) {
        // The case's definition is edited in place, so the joining holds for all pieces that use
        // it and outlasts the current chain. The search keeps repeated calls from adding the same
        // kind again.
        if (PuzzleDefinition* d = currentCase_->findPuzzleDefinition(kind))
            if (std::find(d->connectableKinds.begin(), d->connectableKinds.end(), other) == d->connectableKinds.end())
                d->connectableKinds.push_back(other);
    };
    // Each definition lists only its own partners, so the pair is entered in both directions.
    join(a, b);
    join(b, a);
}

// ---- shuffle ----

void PrototypeBoard::shuffle()
{
    // A call during the one-second animation is ignored, as it would give moving pieces new
    // targets.
    if (shuffling_)
        return;
    std::vector<int> order(kColumns * kRows);
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    SharedRandom random;
    // Swaps each entry, from the last down, with one at or below it, which makes all orders
    // equally likely for even draws. An entry may be swapped with itself, so a piece can keep its
    // cell.
    for (size_t i = order.size() - 1; i > 0; --i) {
        std::uniform_int_distribution<size_t> pick(0, i);
        std::swap(order[i], order[pick(random)]);
    }
    if (MinigameScene* scene = boardScene())
        scene->updateTutorial();
    shuffling_ = true;
    // The new layout is built apart, because writing into the grid directly would overwrite pieces
    // not yet visited. The staging rows are copied unchanged, since the whole grid is replaced at
    // the end.
    std::array<std::array<Puzzle*, kGridRows>, kColumns> moved{};
    for (int column = 0; column < kColumns; ++column)
        for (int row = kRows; row < kGridRows; ++row)
            moved[column][row] = grid_[column][row];
    const float cell = cellSize();
    const CCPoint2D gathering(3.0f * cell, 3.25f * cell);
    // Counts rings from the border inwards: 0 for the outer cells, 1 for the next ring and 2 for
    // the four cells in the middle. Cell (1, 4) is in ring 1 and cell (2, 3) in ring 2.
    auto ring = [](int column, int row) {
        if (column == 0 || column == 5 || row == 0 || row == 5)
            return 0;
        if (column == 1 || column == 4 || row == 1 || row == 4)
            return 1;
        return 2;
    };
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            Puzzle* p = grid_[column][row];
            if (!p)
                continue;
            // Cells are numbered column by column, so entry 15 means column 2, row 3. Multiplying
            // and dividing by kColumns works because the board is square; with unequal sides it
            // would have to be kRows.
            const int entry = order[static_cast<size_t>(column * kColumns + row)];
            const int newColumn = entry / kColumns, newRow = entry % kColumns;
            moved[newColumn][newRow] = p;
            // The piece's own cell must agree with the grid, or isOnBoard would no longer
            // recognise it.
            p->setCell(newColumn, newRow);
            // A drop still running would pull the piece towards its old cell.
            p->stopActionByTag(kDropActionTag);
            CCFiniteTimeAction* in = nullptr;
            // Outer pieces leave first and inner ones wait, yet all of them gather at 0.297
            // seconds: 0.117 + 0.18 and 0.207 + 0.09 give the same sum.
            switch (ring(column, row)) {
            case 0: in = CCEaseSineInOut::create(CCMoveTo::create(0.297f, gathering)); break;
            case 1:
                in = CCSequence::createFromPair(CCDelayTime::create(0.117f), CCEaseIn::create(CCMoveTo::create(0.18f, gathering), 2.0f));
                break;
            default:
                in = CCSequence::createFromPair(CCDelayTime::create(0.207f), CCEaseIn::create(CCMoveTo::create(0.09f, gathering), 2.0f));
                break;
            }
            const int newRing = ring(newColumn, newRow);
            // The way out depends on the new ring. The longest path ends at 0.297 + 0.567 = 0.864
            // seconds, before endShuffle runs at 1.0, so these times must be kept in step.
            const float out = newRing == 0 ? 0.567f : newRing == 1 ? 0.414f : 0.234f;
            p->startAction(CCSequence::createFromPair(in, CCEaseOut::create(CCMoveTo::create(out, cellPosition(newColumn, newRow)), 2.0f)));
        }
    }
    grid_ = moved;
    AudioManager::getInstance()->playEffect(kShuffleSound);
    startAction(CCSequence::createFromPair(CCDelayTime::create(1.0f),
                                           CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::endShuffle))));
}

void PrototypeBoard::endShuffle()
{
    // The flag drops before the tab bar and tutorial are refreshed, so whatever they ask sees the
    // shuffle as finished.
    shuffling_ = false;
    if (MinigameScene* scene = boardScene()) {
        if (TabbedGUI* bar = scene->getTabBar())
            bar->refresh(false, true);
        scene->updateTutorial();
    }
}

// ---- loop, pins, swap ----

void PrototypeBoard::startLoopPick()
{
    setPickMode(kPickLoop, 0, 0);
    // Runs after the mode is set, so it overrides any chain state that setPickMode leaves on the
    // pieces.
    forEachPiece([](Puzzle* p) { p->setChainState(kPuzzleNormal); });
}

void PrototypeBoard::pinPieces(Puzzle* a, Puzzle* b, Puzzle* c)
{
    // Gives back the references of an earlier set that has not been collected yet.
    for (Puzzle* p : pinned_)
        if (p)
            p->release();
    pinned_.clear();
    for (Puzzle* p : {a, b, c}) {
        // A pinned piece may leave the board during the delay, and the reference keeps it readable
        // for isOnBoard. Null pins are stored too, which makes pinnedArea return nothing.
        if (p)
            p->retain();
        pinned_.push_back(p);
    }
    startAction(CCSequence::createFromPair(CCDelayTime::create(kPinDelay),
                                           CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoard::collectPinned))));
}

std::vector<Puzzle*> PrototypeBoard::pinnedArea() const
{
    std::vector<Puzzle*> taken;
    // All three pins must still be in place; if one has left, nothing is collected.
    if (pinned_.size() != 3 || std::any_of(pinned_.begin(), pinned_.end(), [this](Puzzle* p) { return !isOnBoard(p); }))
        return taken;
    const int c0 = pinned_[0]->getColumn(), c1 = pinned_[1]->getColumn(), c2 = pinned_[2]->getColumn();
    const int r0 = pinned_[0]->getRow(), r1 = pinned_[1]->getRow(), r2 = pinned_[2]->getRow();
    // Twice the signed area of the triangle in whole cells, so the test against zero is exact.
    // Cells (0,0), (2,0) and (0,2) give -4, a triangle; (0,0), (1,1) and (3,3) give 0, a line.
    if (r2 * (c0 - c1) + r0 * (c1 - c2) + r1 * (c2 - c0) != 0) {
        CCPoint2D p0 = pinned_[0]->referencePoint(), p1 = pinned_[1]->referencePoint(), p2 = pinned_[2]->referencePoint();
        auto cross = [](const CCPoint2D& o, const CCPoint2D& u, const CCPoint2D& v) {
            return (u.x - o.x) * (v.y - u.y) - (u.y - o.y) * (v.x - u.x);
        };
        // Swapping two corners reverses a clockwise triangle, so one sign test serves for all
        // three edges.
        if (cross(p0, p1, p2) <= 0.0f)
            std::swap(p0, p2);
        // Counter-clockwise: a point is inside or on an edge when it lies left of or on all three.
        auto side = [](const CCPoint2D& u, const CCPoint2D& v, const CCPoint2D& q) {
            return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
        };
        forEachPiece([&](Puzzle* p) {
            const CCPoint2D q = p->referencePoint();
            // The small tolerance keeps pieces on an edge, including the pins themselves, from
            // being lost to rounding.
            if (p->isNonEnemy() && side(p0, p1, q) >= -0.01f && side(p1, p2, q) >= -0.01f && side(p2, p0, q) >= -0.01f)
                taken.push_back(p);
        });
        return taken;
    }
    const int minColumn = std::min({c0, c1, c2}), maxColumn = std::max({c0, c1, c2});
    const int minRow = std::min({r0, r1, r2}), maxRow = std::max({r0, r1, r2});
    const int columnSpan = maxColumn - minColumn, rowSpan = maxRow - minRow;
    std::vector<std::pair<int, int>> cells;
    // On a slanted line the column moves one step with each row. Pins at (1,4), (2,3) and (4,1)
    // fall to the right and give (1,4), (2,3), (3,2) and (4,1). The row of the rightmost pin tells
    // whether the line rises or falls.
    if (rowSpan != 0 && columnSpan != 0) {
        const Puzzle* right = *std::max_element(pinned_.begin(), pinned_.end(),
                                                [](const Puzzle* x, const Puzzle* y) { return x->getColumn() < y->getColumn(); });
        const bool rising = right->getRow() == maxRow;
        for (int i = 0; i <= rowSpan; ++i)
            cells.emplace_back(minColumn + i, rising ? minRow + i : maxRow - i);
    } else if (rowSpan != 0) {
        for (int i = 0; i <= rowSpan; ++i)
            cells.emplace_back(minColumn, minRow + i);
    } else {
        // Also covers three pins on the same piece, where the span is 0 and a single cell results.
        for (int i = 0; i <= columnSpan; ++i)
            cells.emplace_back(minColumn + i, minRow);
    }
    for (const auto& [column, row] : cells)
        if (column >= 0 && column < kColumns && row >= 0 && row < kRows)
            if (Puzzle* p = grid_[column][row]; p && p->isNonEnemy())
                taken.push_back(p);
    return taken;
}

void PrototypeBoard::collectPinned()
{
    // The area has to be worked out while the pins are still held, since the list is emptied
    // below. The pieces found stay alive through the grid's own references.
    const std::vector<Puzzle*> taken = pinnedArea();
    clearPins();
    for (Puzzle* p : pinned_)
        if (p)
            p->release();
    pinned_.clear();
    collectPieces(taken, false);
    MinigameEventBus::post(new MinigameEventCollectChain());
}

void PrototypeBoard::clearPins()
{
    // The pins share one tag, so removal repeats until none is found.
    while (findChildByTag(kPinTag))
        removeChildByTag(kPinTag, true);
    if (pinLine_)
        pinLine_->clear();
}

void PrototypeBoard::swapPieces(Puzzle* a, Puzzle* b)
{
    if (!isOnBoard(a) || !isOnBoard(b) || a == b)
        return;
    // Both cells are read before anything is written, as setCell on the first piece would lose its
    // old place.
    const int ac = a->getColumn(), ar = a->getRow(), bc = b->getColumn(), br = b->getRow();
    grid_[ac][ar] = b;
    grid_[bc][br] = a;
    a->setCell(bc, br);
    b->setCell(ac, ar);
    for (Puzzle* p : {a, b}) {
        reorderChild(p, p->getZOrder() + 1);
        // The glide takes over the drop's tag after ending any running drop, so a later shuffle or
        // swap can stop it in turn. The raised z order is settled when the move ends.
        p->stopActionByTag(kDropActionTag);
        CCAction* move = p->startAction(CCSequence::createFromPair(
            CCEaseOut::create(CCMoveTo::create(0.6f, cellPosition(p->getColumn(), p->getRow())), 2.0f),
            CCCallFunc::create(p, static_cast<CCCallFuncCallback>(&Puzzle::settleZ))));
        move->setTag(kDropActionTag);
    }
}

// ---- checks ----

bool PrototypeBoard::selectsLevel(const Puzzle* piece, int filter) const
{
    if (filter == kFilterAny)
        return true;
    if (filter == kFilterLevelOneOrTwo)
        return piece->getLevel() == 1 || piece->getLevel() == 2;
    return piece->getLevel() == filter;
}

bool PrototypeBoard::hasPuzzleOfType(int kind) const
{
    bool found = false;
    forEachPiece([&](Puzzle* p) { found = found || p->getKind() == kind; });
    return found;
}

bool PrototypeBoard::hasPuzzleOfLevel(int filter) const
{
    // With kFilterAny this asks only whether the board holds any piece at all.
    bool found = false;
    forEachPiece([&](Puzzle* p) { found = found || selectsLevel(p, filter); });
    return found;
}

int PrototypeBoard::countKindsOfLevel(int filter) const
{
    std::vector<int> kinds;
    forEachPiece([&](Puzzle* p) {
        // A kind counts once however many pieces show it: kinds 1, 1, 2 and 5 give 3 under
        // kFilterAny. Kinds outside 1 to 21 are left out.
        if (p->getKind() >= 1 && p->getKind() <= 21 && selectsLevel(p, filter) &&
            std::find(kinds.begin(), kinds.end(), p->getKind()) == kinds.end())
            kinds.push_back(p->getKind());
    });
    return static_cast<int>(kinds.size());
}

bool PrototypeBoard::boardHasKinds(int a, int b) const
{
    // With neither kind chosen, the board must offer at least two different kinds of level 1 or 2.
    // One chosen kind without the other fails, and two equal kinds pass with a single piece.
    if (a == kUnsetInt && b == kUnsetInt)
        return countKindsOfLevel(kFilterLevelOneOrTwo) > 1;
    if (a == kUnsetInt || b == kUnsetInt)
        return false;
    return hasPuzzleOfType(a) && hasPuzzleOfType(b);
}

std::vector<Puzzle*> PrototypeBoard::spawnKind(int kind, int count)
{
    // The spawner takes the count first and the kind second, the reverse of this method.
    return spawner_->spawn(count, kind);
}
