// Actions of the room search: examining furniture and items, opening doors, windows, safes and passages,
// alarms, intuition, time and the small rewards found in rooms. They act only while the room search runs;
// the scene operations they call arrive with the room search. One header for the family.
#pragma once
#include "game/rules/PickingAction.h"

class EnableAutoRoomSearchAction : public Action {
public:
    void execute() override {}
};

class ExamineAndSearchAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

class ExamineAllItemsAction : public PickingAction<Action, 1> {
public:
    bool canExecute() override;
    void execute() override;
};

class ExamineAllFurnitureAction : public Action {
public:
    bool canExecute() override;
    void execute() override {}
};

class ExamineItemAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

class ExamineFurnitureAction : public PickingAction<Action, 1> {
public:
    bool canExecute() override;
    void execute() override;
};

class ExamineRoomAction : public Action {
public:
    void execute() override {}
};

class DisableAlarmAction : public Action {
public:
    bool canExecute() override;
    void execute() override {}
};

// Opens one locked door: the scene hands over the current room and the room picked behind the door.
class OpenLockedDoorAction : public PickingAction<IntParamAction, 2> {
public:
    bool canExecute() override;
    void execute() override;
};

class AutoSpotAlarmsAction : public Action {
public:
    void execute() override {}
};

class HigherIntuitionCapAction : public IntParamAction {
public:
    void execute() override {}
};

class QuickSearchAction : public IntParamAction {
public:
    void execute() override {}
};

class CheckIfRoomAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

class RunRoomAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

class BuyMoreTimeAction : public IntParamAction {
public:
    void execute() override {}
};

// What the item and room actions ask of the running room search; the room search scene answers. The cell is
// the item cell the action was queued for.
class RoomSearchOperations {
public:
    virtual void collectSweets(engine::CCObject* cell, int amount) = 0;
    virtual void collectCash(engine::CCObject* cell, int amount) = 0;
    virtual void collectToken(engine::CCObject* cell, int amount) = 0;
    virtual void collectTool(engine::CCObject* cell, int toolId) = 0;
    virtual void changeItemToItem(engine::CCObject* cell, int itemId, bool keepHidden, bool mark) = 0;
    virtual void checkRoom() = 0;
    virtual void detectLoot(bool candy) = 0;
    virtual void solveWithItem(engine::CCObject* cell) = 0;

protected:
    ~RoomSearchOperations() = default;
};

// The rewards of a room item cell: one amount (or tool id), the first given kept.
class RoomSceneCollectSweetsAction : public PickingAction<IntParamAction, 1> {
public:
    RoomSceneCollectSweetsAction() : PickingAction(Mode::Once) {}
    void execute() override;
};

class RoomSceneCollectTokenAction : public PickingAction<IntParamAction, 1> {
public:
    RoomSceneCollectTokenAction() : PickingAction(Mode::Once) {}
    void execute() override;
};

// An item id (0 reads as -1), then two flags: the second call sets the first flag, every later one the second.
class RoomSceneChangeItemToItemAction : public PickingAction<Action, 1> {
public:
    void setNumericParam(float value) override;
    void execute() override;
    int getItemId() const { return itemId; }
    bool getFirstFlag() const { return firstFlag; }
    bool getSecondFlag() const { return secondFlag; }

private:
    int itemId = kUnsetInt;
    bool firstFlag = false;
    bool secondFlag = false;
    int calls = 0;
};

class RoomSceneCollectCashAction : public PickingAction<IntParamAction, 1> {
public:
    RoomSceneCollectCashAction() : PickingAction(Mode::Once) {}
    void execute() override;
};

class RoomSceneCollectToolAction : public PickingAction<IntParamAction, 1> {
public:
    RoomSceneCollectToolAction() : PickingAction(Mode::Once) {}
    void execute() override;
};

class UnlockWindowAction : public IntParamAction {
public:
    bool canExecute() override;
    void execute() override {}
};

class UnlockSafeAction : public IntParamAction {
public:
    UnlockSafeAction() : IntParamAction(Mode::Overwrite, -1) {}
    bool canExecute() override;
    void execute() override {}
};

// Two values (every call after the first sets the second); a picked object is not used.
class UnlockSecretPassageAction : public TwoIntParamAction {
public:
    UnlockSecretPassageAction() : TwoIntParamAction(Rules{true, false, false, kUnsetInt}) {}
    bool canExecute() override;
    void execute() override {}
};

// A room id and a flag.
class KindleRoomAction : public TwoIntParamAction {
public:
    KindleRoomAction() : TwoIntParamAction(Rules{false, false, false, 0}) {}
    bool getFlag() const { return second != 0; }
    void execute() override {}
};

class DetectLootAction : public BoolParamAction {
public:
    bool canExecute() override;
    void execute() override;
};

class CutBadWireAction : public Action {
public:
    bool canExecute() override;
    void execute() override {}
};

class ShowAllAlarmsAction : public Action {
public:
    bool canExecute() override;
    void execute() override {}
};

class IncreaseIntuitionCapAction : public IntParamAction {
public:
    IncreaseIntuitionCapAction() : IntParamAction(Mode::Once) {}
    bool canExecute() override;
    void execute() override {}
};

// No effect of its own: a room item cell with this action plays its particles.
class SpawnParticlesIfCaseLockedAction : public Action {
public:
    void execute() override {}
};

// Opens a locked door or a safe, whichever the player picks.
class OpenLockedDoorsAndObjectsAction : public PickingAction<IntParamAction, 2> {
public:
    bool canExecute() override;
    void execute() override;
};
