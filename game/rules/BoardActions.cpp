#include "game/rules/BoardActions.h"

#include "game/ui/MinigameScene.h"

// The board operations (collecting, changing, shuffling, pinning, the street's task line) are the board's;
// until it is built each execute only does what the action itself owns: it checks that the board runs and
// forgets the picks, so the same ability can pick anew.

namespace {

bool boardRunning()
{
    return MinigameScene::currentOfType(MinigameTypeBoard) != nullptr;
}

bool boardCaseRunning()
{
    MinigameScene* scene = MinigameScene::currentOfType(MinigameTypeBoard);
    return scene && scene->isCaseMinigame();
}

} // namespace

bool CollectAllAction::canExecute()
{
    return boardRunning() && (interactive || hasValue());
}

void CollectAllAction::execute()
{
    picks.clear();
    if (interactive)
        value = kUnsetInt;
}

bool ChangePuzzlesOfTypeAction::canExecute()
{
    return boardRunning() && (interactive || (first != kUnsetInt && second != kUnsetInt));
}

void ChangePuzzlesOfTypeAction::execute()
{
    cancelTargets();
}

void ChangePuzzlesOfTypeAction::cancelTargets()
{
    picks.clear();
    if (interactive)
        first = second = kUnsetInt;
}

bool SetNextSpawnAction::canExecute()
{
    return boardRunning();
}

void SetNextSpawnAction::execute()
{
    picks.clear();
    if (interactive)
        value = 0;
}

void CollectColumnAction::execute()
{
    picks.clear();
}

void CollectRowAction::execute()
{
    picks.clear();
}

void CollectSquareAction::execute()
{
    picks.clear();
}

bool ShuffleBoardAction::canExecute()
{
    return boardRunning();
}

void ShuffleBoardAction::execute() {}

void PinAction::execute()
{
    picks.clear();
}

void SwitchAction::execute()
{
    picks.clear();
}

bool AllowConnection::canExecute()
{
    // One kind alone names no pair to join.
    bool onlyOne = (first == kUnsetInt) != (second == kUnsetInt);
    return boardRunning() && !onlyOne;
}

void CollectLoopAction::execute() {}

bool DecreaseNextPuzzleCountAction::canExecute()
{
    return boardRunning();
}

void DecreaseNextPuzzleCountAction::execute() {}

bool NextMoveFreeAction::canExecute()
{
    return boardCaseRunning();
}

void CollectRowAndColumnAction::setNumericParam(float value)
{
    TwoIntParamAction::setNumericParam(value);
    interactive = true;
    pickCount = 1;
    targetKind = 1;
}

void CollectRowAndColumnAction::execute()
{
    picks.clear();
}

bool PushBackTaskAction::canExecute()
{
    return boardRunning();
}

void PushBackTaskAction::execute() {}

void SetFutureTasksVisibleAction::execute() {}

bool DestroyAllPuzzlesOfGivenLevel::canExecute()
{
    return boardRunning();
}

void DestroyAllPuzzlesOfGivenLevel::execute() {}

void AllowConnectionPassiveAction::execute() {}

bool RandomChangePuzzlesOfLevelAction::canExecute()
{
    return boardRunning();
}

void RandomChangePuzzlesOfLevelAction::execute() {}

void DestroyPuzzleAction::setNumericParam(float value)
{
    if (pieceLevel == kUnsetInt)
        pieceLevel = toInt(value);
}

bool DestroyPuzzleAction::canExecute()
{
    return boardRunning();
}

void DestroyPuzzleAction::execute()
{
    picks.clear();
}

void ActivateBonusTask::execute() {}

void ShorterSpecialChainAction::execute() {}

bool TeaseBonusTaskAction::canExecute()
{
    return boardRunning();
}

void TeaseBonusTaskAction::execute() {}

bool CollectPuzzlesOfTwoTypes::canExecute()
{
    return boardRunning();
}

void CollectPuzzlesOfTwoTypes::execute()
{
    picks.clear();
    if (interactive)
        first = second = kUnsetInt;
}
