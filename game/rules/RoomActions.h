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
    void beginPicking() override;
    void cancelTargets() override;
};

class ExamineAllFurnitureAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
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
    void execute() override;
};

class DisableAlarmAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

// Opens one locked door: the scene hands over the current room and the room picked behind the door.
class OpenLockedDoorAction : public PickingAction<IntParamAction, 2> {
public:
    bool canExecute() override;
    void execute() override;
    void beginPicking() override;
    void cancelTargets() override;
};

class AutoSpotAlarmsAction : public Action {
public:
    void execute() override;
};

class HigherIntuitionCapAction : public IntParamAction {
public:
    void execute() override;
};

// Cheaper moves while it waits: the scene uses the ability when the player moves.
class QuickSearchAction : public IntParamAction {
public:
    void execute() override;
    void beginPicking() override;
    void cancelTargets() override;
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
    void execute() override;
};

// What the item and room actions ask of the running room search; the room search scene answers. A picked
// object is what the scene handed over (a room, furniture or item pick, or an item cell).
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

    // examining
    virtual void examinePickedFurniture(engine::CCObject* pick, int mode) = 0;   // 13 search, 14 items, 18 look
    virtual void examinePickedItem(engine::CCObject* pick) = 0;
    virtual void examineAllFurniture() = 0;
    virtual void examineRoom() = 0;
    virtual void markFurnitureForItems() = 0;
    virtual void refreshOpenFurniture() = 0;
    virtual void clearAbilitySelection() = 0;
    virtual int countUnsearchedFurniture() const = 0;
    virtual int countSearchedFurniture() const = 0;
    virtual int countUnfoundItems() const = 0;
    // The current room's alarm is armed or it holds the bomb.
    virtual bool isCurrentRoomAlarmed() const = 0;
    virtual bool isCurrentAlarmOn() const = 0;

    // passages, safes, fire and moving
    virtual int countLockedPassages(int kind) const = 0;
    virtual void setPassagePickMode(int kind, int cost, bool switchTouches) = 0;
    virtual void openPickedPassage(engine::CCObject* first, engine::CCObject* second) = 0;
    virtual void setSafePickMode(int mode, int cost) = 0;
    virtual bool canUnlockSafe() const = 0;
    virtual int countLockedFurniture() const = 0;
    virtual void setPassagePickUsed(bool used) = 0;
    virtual bool hasClosedSecretPassage() const = 0;
    virtual void openSecretPassage(int pictureHere, int pictureThere) = 0;
    virtual void setRoomOnFire(int roomId, int value) = 0;
    virtual void highlightPassages() = 0;
    virtual void showQuickSearchTargets() = 0;
    virtual void unhighlightPassages() = 0;
    virtual void setMoveDiscount(int discount) = 0;
    virtual void refreshRoomMarkers() = 0;
    virtual void runToPickedRoom(engine::CCObject* pick) = 0;
    virtual void changeTime(int delta, bool refresh, float duration) = 0;

    // intuition and loot
    virtual void raiseIntuition(int amount) = 0;
    virtual void increaseIntuitionCap(int amount) = 0;
    virtual bool canIncreaseIntuitionCap() const = 0;
    virtual bool hasUndetectedLoot() const = 0;
    virtual void refreshLootMarkers() = 0;

    // alarms
    virtual void disableAlarm() = 0;
    virtual void setAutoSpotAlarms(bool flag) = 0;
    virtual bool canCutBadWire() const = 0;
    virtual void cutBadWire() = 0;
    virtual bool hasHiddenAlarms() const = 0;
    virtual void showAllAlarms() = 0;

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
    void execute() override;
    void beginPicking() override;
    void cancelTargets() override;
};

class UnlockSafeAction : public IntParamAction {
public:
    UnlockSafeAction() : IntParamAction(Mode::Overwrite, -1) {}
    bool canExecute() override;
    void execute() override;
    void beginPicking() override;
    void cancelTargets() override;
};

// Two values (every call after the first sets the second); a picked object is not used.
class UnlockSecretPassageAction : public TwoIntParamAction {
public:
    UnlockSecretPassageAction() : TwoIntParamAction(Rules{true, false, false, kUnsetInt}) {}
    bool canExecute() override;
    void execute() override;
};

// A room id and a flag.
class KindleRoomAction : public TwoIntParamAction {
public:
    KindleRoomAction() : TwoIntParamAction(Rules{false, false, false, 0}) {}
    bool getFlag() const { return second != 0; }
    void execute() override;
};

class DetectLootAction : public BoolParamAction {
public:
    bool canExecute() override;
    void execute() override;
};

class CutBadWireAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

class ShowAllAlarmsAction : public Action {
public:
    bool canExecute() override;
    void execute() override;
};

class IncreaseIntuitionCapAction : public IntParamAction {
public:
    IncreaseIntuitionCapAction() : IntParamAction(Mode::Once) {}
    bool canExecute() override;
    void execute() override;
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
    void beginPicking() override;
    void cancelTargets() override;
};
