// Actions on the puzzle board: its pieces, spawner, chain rules, tasks and street. They reach the board only
// while its minigame scene runs and do nothing otherwise. Picked pieces are held by reference and acted on only
// while still on the board. One header for the family: the classes are small and read together.
#pragma once
#include "game/rules/PickingAction.h"

// Collects every piece of one kind (the picked piece's kind when interactive).
class CollectAllAction : public PickingAction<IntParamAction, 1> {
public:
    void setPickedTarget(engine::CCObject* object) override;
    bool canExecute() override;
    void execute() override;
};

// Changes every piece of one kind into another (types 2 and 38, which differ in the level picked).
class ChangePuzzlesOfTypeAction : public PickingAction<TwoIntParamAction, 2> {
public:
    void setPickedTarget(engine::CCObject* object) override;
    bool canExecute() override;
    void execute() override;
    void cancelTargets() override;
};

class SetNextSpawnAction : public PickingAction<IntParamAction, 1> {
public:
    void setPickedTarget(engine::CCObject* object) override;
    bool canExecute() override;
    void execute() override;
};

class CollectColumnAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

class CollectRowAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

class CollectSquareAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

class ShuffleBoardAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

class PinAction : public PickingAction<Action, 3> {
public:
    void execute() override;
};

class SwitchAction : public PickingAction<Action, 2> {
public:
    void execute() override;
};

// Lets one chain join two kinds; with no kinds given the player picks them.
class AllowConnection : public PickingAction<TwoIntParamAction, 2> {
public:
    void setPickedTarget(engine::CCObject* object) override;
    bool canExecute() override;
    void execute() override {}
};

class CollectLoopAction : public Action {
public:
    void execute() override;
};

class DecreaseNextPuzzleCountAction : public TwoIntParamAction {
public:
    void beginPicking() override;
    void cancelTargets() override;
    bool canExecute() override;
    void execute() override;
};

// Its effect is the board scene's: the next move is not counted while the ability is selected.
class NextMoveFreeAction : public IntParamAction {
public:
    bool canExecute() override;
    void execute() override {}
};

// Any parameter makes it interactive; its two flags turn the picked row or column into a random one.
class CollectRowAndColumnAction : public PickingAction<TwoIntParamAction, 1> {
public:
    CollectRowAndColumnAction() : PickingAction(Rules{true, false, false, kUnsetInt}) {}
    void setNumericParam(float value) override;
    void execute() override;
};

class PushBackTaskAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

class SetFutureTasksVisibleAction : public BoolParamAction {
public:
    void execute() override;
};

class DestroyAllPuzzlesOfGivenLevel : public IntParamAction {
public:
    DestroyAllPuzzlesOfGivenLevel() : IntParamAction(Mode::Overwrite, kUnsetInt, true) {}
    bool canExecute() override;
    void execute() override;
};

class AllowConnectionPassiveAction : public TwoIntParamAction {
public:
    void execute() override;
};

class RandomChangePuzzlesOfLevelAction : public IntParamAction {
public:
    RandomChangePuzzlesOfLevelAction() : IntParamAction(Mode::Once) {}
    bool canExecute() override;
    void execute() override;
};

// Its one parameter is the level of the piece the player may destroy.
class DestroyPuzzleAction : public PickingAction<Action, 1> {
public:
    void setNumericParam(float value) override;
    bool canExecute() override;
    void execute() override;
};

class ActivateBonusTask : public IntParamAction {
public:
    ActivateBonusTask() : IntParamAction(Mode::Once) {}
    void execute() override;
};

class ShorterSpecialChainAction : public TwoIntParamAction {
public:
    void execute() override;
};

class TeaseBonusTaskAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

class CollectPuzzlesOfTwoTypes : public PickingAction<TwoIntParamAction, 2> {
public:
    void setPickedTarget(engine::CCObject* object) override;
    CollectPuzzlesOfTwoTypes() : PickingAction(Rules{false, true, true, kUnsetInt}) {}
    bool canExecute() override;
    void execute() override;
};
