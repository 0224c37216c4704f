/*
 * Carries out the board and street actions by looking up the running board, board scene or street
 * at the moment of each call and passing the work on to it. The flow is: canExecute answers from
 * the current state, picking fills the picks or the kinds, and execute looks everything up again,
 * because the board may have changed in between. Many actions then block touches for their
 * duration. Kinds that came from picks are wiped after use, while kinds given as parameters stay
 * for the next run.
 */
#include "game/rules/BoardActions.h"

#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/ui/MinigameScene.h"

namespace {

PrototypeBoard* board() { return PrototypeBoard::getCurrent(); }

// The cast yields null both when no board minigame runs and when the running one is not a
// PrototypeBoardScene, so one null test covers both.
PrototypeBoardScene* boardScene() { return dynamic_cast<PrototypeBoardScene*>(MinigameScene::currentOfType(MinigameTypeBoard)); }

StreetVisualNode* street()
{
    PrototypeBoardScene* scene = boardScene();
    return scene ? scene->getStreet() : nullptr;
}

// The picked piece of a slot while it still sits on the running board; a phase or refill may have taken it.
Puzzle* pickedPiece(const PickedTargets& picks, int slot)
{
    // A pick that is not a Puzzle comes out as null whatever the board answers, so callers test
    // only the result.
    auto* piece = dynamic_cast<Puzzle*>(picks.at(slot));
    PrototypeBoard* b = board();
    return b && b->isOnBoard(piece) ? piece : nullptr;
}

// Returns kUnsetInt for null or anything that is not a piece, which the setPickedTarget methods
// take as "nothing picked".
int kindOf(engine::CCObject* object)
{
    auto* piece = dynamic_cast<Puzzle*>(object);
    return piece ? piece->getKind() : kUnsetInt;
}

// Fills the first unset of two kinds.
void fillFirstUnset(int& first, int& second, int kind)
{
    // Picks of kinds 3, 5 and 7 leave first = 3 and second = 5; the third is dropped. Two picks of
    // the same kind fill both fields.
    if (kind == kUnsetInt)
        return;
    if (first == kUnsetInt)
        first = kind;
    else if (second == kUnsetInt)
        second = kind;
}

} // namespace

// ---- type 1 ----

void CollectAllAction::setPickedTarget(engine::CCObject* object)
{
    // A later pick replaces an earlier one, but a target without a kind leaves the value as it
    // was.
    const int kind = kindOf(object);
    if (kind != kUnsetInt)
        value = kind;
}

bool CollectAllAction::canExecute()
{
    PrototypeBoard* b = board();
    if (!b)
        return false;
    // The kind is not known before the pick, so an interactive action asks for a piece of the
    // level instead.
    if (interactive)
        return b->hasPuzzleOfLevel(pieceLevel);
    return hasValue() && b->hasPuzzleOfType(value);
}

void CollectAllAction::execute()
{
    PrototypeBoard* b = board();
    if (b && hasValue()) {
        b->collectAllOfKind(value);
        b->disableTouchFor(duration);
    }
    // Runs even without a board, so that no pick is carried into the next use. A value given as a
    // parameter survives; a picked one does not.
    picks.clear();
    if (interactive)
        value = kUnsetInt;
}

// ---- types 2 and 38 ----

void ChangePuzzlesOfTypeAction::setPickedTarget(engine::CCObject* object) { fillFirstUnset(first, second, kindOf(object)); }

bool ChangePuzzlesOfTypeAction::canExecute()
{
    PrototypeBoard* b = board();
    if (!b)
        return false;
    // Two kinds must be picked, so a level with a single kind on the board is not enough.
    if (interactive)
        return b->countKindsOfLevel(pieceLevel) > 1;
    return first != kUnsetInt && second != kUnsetInt && b->hasPuzzleOfType(first) && b->hasPuzzleOfType(second);
}

void ChangePuzzlesOfTypeAction::execute()
{
    PrototypeBoard* b = board();
    if (b && first != kUnsetInt && second != kUnsetInt) {
        b->changeKind(first, second);
        b->disableTouchFor(duration);
    }
    // Serves as the clean-up after a run as well as the reaction to a cancelled pick; preset kinds
    // stay.
    cancelTargets();
}

void ChangePuzzlesOfTypeAction::cancelTargets()
{
    picks.clear();
    if (interactive)
        first = second = kUnsetInt;
}

// ---- type 3 ----

void SetNextSpawnAction::setPickedTarget(engine::CCObject* object)
{
    const int kind = kindOf(object);
    if (kind != kUnsetInt)
        value = kind;
}

bool SetNextSpawnAction::canExecute()
{
    PrototypeBoard* b = board();
    // Only the weighted mode qualifies, so the action is refused while the spawner is still in the
    // kSpawnFixedOnce mode that execute sets.
    return b && b->getSpawner() && b->getSpawner()->getMode() == kSpawnWeighted;
}

void SetNextSpawnAction::execute()
{
    PrototypeBoard* b = board();
    if (b && hasValue() && b->getSpawner()) {
        b->getSpawner()->setMode(kSpawnFixedOnce, value);
        b->disableTouchFor(duration);
    }
    picks.clear();
    // Back to unset, not 0: a kind of 0 would count as set on the next use.
    if (interactive)
        value = kUnsetInt;
}

// ---- types 4, 5, 6, 60: lines and squares, random without a pick ----

void CollectColumnAction::execute()
{
    if (PrototypeBoard* b = board()) {
        Puzzle* piece = pickedPiece(picks, 0);
        // -1 asks for a random column. A pick that has left the board in the meantime also ends up
        // here as null and gives a random column.
        b->collectColumn(piece ? piece->getColumn() : -1);
        b->disableTouchFor(duration);
    }
    picks.clear();
}

void CollectRowAction::execute()
{
    if (PrototypeBoard* b = board()) {
        Puzzle* piece = pickedPiece(picks, 0);
        b->collectRow(piece ? piece->getRow() : -1);
        b->disableTouchFor(duration);
    }
    picks.clear();
}

void CollectSquareAction::execute()
{
    if (PrototypeBoard* b = board()) {
        // A null piece is passed on as it is and stands for the random choice.
        b->collectSquare(pickedPiece(picks, 0), 1);
        b->disableTouchFor(duration);
    }
    picks.clear();
}

void CollectRowAndColumnAction::setNumericParam(float value)
{
    // The base stores the parameter first; the assignments below come after it so that they have
    // the last word on the picking rules.
    TwoIntParamAction::setNumericParam(value);
    interactive = true;
    pickCount = 1;
    targetKind = 1;
}

void CollectRowAndColumnAction::execute()
{
    if (PrototypeBoard* b = board()) {
        Puzzle* piece = pickedPiece(picks, 0);
        // A flag of 1 drops the picked line in favour of a random one. For a piece in row 2,
        // column 4 with first = 1 and second = 0, the call gets (-1, 4). The arguments go row
        // first, although the method's name puts the column first.
        const int row = piece && first != 1 ? piece->getRow() : -1;
        const int column = piece && second != 1 ? piece->getColumn() : -1;
        b->collectColumnAndRow(row, column);
        b->disableTouchFor(duration);
    }
    picks.clear();
}

// ---- type 7 ----

bool ShuffleBoardAction::canExecute()
{
    PrototypeBoard* b = board();
    return b && !b->isShuffling() && b->getPickMode() != kPickLoop;
}

void ShuffleBoardAction::execute()
{
    // The shuffle test is repeated here because a shuffle may have begun since canExecute was
    // asked.
    if (PrototypeBoard* b = board(); b && !b->isShuffling()) {
        b->shuffle();
        b->disableTouchFor(duration);
    }
}

// ---- types 8 and 9 ----

void PinAction::execute()
{
    PrototypeBoard* b = board();
    Puzzle* first = pickedPiece(picks, 0);
    Puzzle* second = pickedPiece(picks, 1);
    Puzzle* third = pickedPiece(picks, 2);
    if (b && first && second && third) {
        b->pinPieces(first, second, third);
        b->disableTouchFor(duration);
    } else if (b) {
        // Without three pieces still on the board, running the action releases the existing pins,
        // and touches are not blocked. One lost pick out of three is enough to end up here.
        b->clearPins();
    }
    picks.clear();
}

void SwitchAction::execute()
{
    PrototypeBoard* b = board();
    Puzzle* first = pickedPiece(picks, 0);
    Puzzle* second = pickedPiece(picks, 1);
    // Both pieces must still be on the board; otherwise nothing is swapped and the remaining pick
    // is dropped too.
    if (b && first && second) {
        b->swapPieces(first, second);
        b->disableTouchFor(duration);
    }
    picks.clear();
}

// ---- types 10, 11, 99 ----

void AllowConnection::setPickedTarget(engine::CCObject* object) { fillFirstUnset(first, second, kindOf(object)); }

bool AllowConnection::canExecute()
{
    PrototypeBoard* b = board();
    // The kinds are passed even while unset, so boardHasKinds also receives kUnsetInt before the
    // player has picked.
    return b && b->boardHasKinds(first, second);
}

void CollectLoopAction::execute()
{
    if (PrototypeBoard* b = board())
        b->startLoopPick();
}

void AllowConnectionPassiveAction::execute()
{
    if (PrototypeBoard* b = board(); b && first != kUnsetInt && second != kUnsetInt)
        b->allowConnection(first, second);
}

// ---- types 39 and 40 ----

bool DecreaseNextPuzzleCountAction::canExecute() { return board() != nullptr; }

// The discount is armed as soon as picking begins, not in execute, and uses the second parameter
// only. Both ways out, cancelTargets and execute, take it back.
void DecreaseNextPuzzleCountAction::beginPicking()
{
    if (PrototypeBoard* b = board(); b && second != kUnsetInt)
        b->armChainDiscount(second);
}

void DecreaseNextPuzzleCountAction::cancelTargets()
{
    if (PrototypeBoard* b = board())
        b->cancelChainDiscount();
}

void DecreaseNextPuzzleCountAction::execute()
{
    PrototypeBoard* b = board();
    if (!b)
        return;
    // The discount belongs to the pick that has just ended, so it is taken back before the board
    // returns to the chain mode.
    b->cancelChainDiscount();
    b->setPickMode(kPickChain, 0, 0);
    if (MinigameScene* scene = MinigameScene::currentOfType(MinigameTypeBoard))
        scene->finishAbilityAfter(1.0f);
}

bool NextMoveFreeAction::canExecute()
{
    MinigameScene* scene = boardScene();
    return scene && scene->isCaseMinigame();
}

// ---- the street: types 87, 94, 116, 117, 122 ----

bool PushBackTaskAction::canExecute()
{
    PrototypeBoardScene* scene = boardScene();
    // Pushing back needs a second open task to move behind, and at least one that has started: two
    // open tasks with none started are refused. The street is tested first, so the counts are not
    // asked for without one.
    return scene && scene->getStreet() && scene->countOpenTasks(false) >= 2 && scene->countStartedOpenTasks() >= 1 &&
           !scene->isStreetBusy();
}

void PushBackTaskAction::execute()
{
    // Only the street's presence is tested again; the task counts and the busy state rest on
    // canExecute.
    if (StreetVisualNode* s = street())
        s->pushBackFirstTask();
}

void SetFutureTasksVisibleAction::execute()
{
    if (PrototypeBoardScene* scene = boardScene())
        scene->setFutureTasksVisible(flag);
}

void ActivateBonusTask::execute()
{
    // An unset value leaves the street's bonus window untouched.
    if (StreetVisualNode* s = street(); s && hasValue())
        s->setBonusWindow(value);
}

void ShorterSpecialChainAction::execute()
{
    if (PrototypeBoardScene* scene = boardScene(); scene && first != kUnsetInt && second != kUnsetInt)
        scene->setShorterChainBonus(first, second);
}

bool TeaseBonusTaskAction::canExecute()
{
    StreetVisualNode* s = street();
    return s && s->hasTeasableBonus();
}

void TeaseBonusTaskAction::execute()
{
    if (StreetVisualNode* s = street())
        s->teaseBonusTasks();
}

// ---- types 96, 101, 112: removing and re-rolling ----

bool DestroyAllPuzzlesOfGivenLevel::canExecute()
{
    PrototypeBoard* b = board();
    return b && hasValue() && b->hasPuzzleOfLevel(value);
}

void DestroyAllPuzzlesOfGivenLevel::execute()
{
    // Unlike the re-roll of a level below, this does not block touches.
    if (PrototypeBoard* b = board(); b && hasValue())
        b->destroyAllOfLevel(value);
}

bool RandomChangePuzzlesOfLevelAction::canExecute()
{
    PrototypeBoard* b = board();
    return b && hasValue() && b->hasPuzzleOfLevel(value);
}

void RandomChangePuzzlesOfLevelAction::execute()
{
    if (PrototypeBoard* b = board(); b && hasValue()) {
        b->respawnLevel(value, 0.5f);
        b->disableTouchFor(duration);
    }
}

void DestroyPuzzleAction::setNumericParam(float value)
{
    // The first parameter wins: 2 followed by 5 leaves the level at 2.
    if (pieceLevel == kUnsetInt)
        pieceLevel = toInt(value);
}

bool DestroyPuzzleAction::canExecute()
{
    PrototypeBoard* b = board();
    return b && b->hasPuzzleOfLevel(pieceLevel);
}

void DestroyPuzzleAction::execute()
{
    PrototypeBoard* b = board();
    if (Puzzle* piece = pickedPiece(picks, 0); b && piece) {
        b->destroyPiece(piece);
        b->disableTouchFor(duration);
    }
    picks.clear();
}

// ---- type 123 ----

void CollectPuzzlesOfTwoTypes::setPickedTarget(engine::CCObject* object)
{
    int kind = kindOf(object);
    // kUnsetInt is tested first so that "no kind" is never turned into kind 0; other negative
    // kinds become 0.
    if (kind != kUnsetInt && kind < 0)
        kind = 0;
    fillFirstUnset(first, second, kind);
}

bool CollectPuzzlesOfTwoTypes::canExecute()
{
    PrototypeBoard* b = board();
    if (!b)
        return false;
    // Before its picks an interactive one has no kinds yet to look for.
    if (interactive && first == kUnsetInt && second == kUnsetInt)
        return true;
    // One of the two kinds on the board is enough, whereas ChangePuzzlesOfTypeAction requires
    // both.
    return (first != kUnsetInt && b->hasPuzzleOfType(first)) || (second != kUnsetInt && b->hasPuzzleOfType(second));
}

void CollectPuzzlesOfTwoTypes::execute()
{
    // Runs with a single kind as well; the other then goes over as kUnsetInt.
    if (PrototypeBoard* b = board(); b && (first != kUnsetInt || second != kUnsetInt))
        b->collectTwoKinds(first, second);
    picks.clear();
    if (interactive)
        first = second = kUnsetInt;
}
