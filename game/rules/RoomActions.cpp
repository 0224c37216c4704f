#include "game/rules/RoomActions.h"

#include "game/ui/MinigameScene.h"

// The scene operations (examining, opening passages, safes, alarms, rewards) are the room search's; until it
// is built each execute forgets its picks and the checks stop at whether the room search runs.

namespace {

bool roomRunning()
{
    return MinigameScene::currentOfType(MinigameTypeRoom) != nullptr;
}

RoomSearchOperations* roomSearch()
{
    return dynamic_cast<RoomSearchOperations*>(MinigameScene::currentOfType(MinigameTypeRoom));
}

} // namespace

void ExamineAndSearchAction::execute()
{
    picks.clear();
}

bool ExamineAllItemsAction::canExecute()
{
    return roomRunning();
}

void ExamineAllItemsAction::execute()
{
    picks.clear();
}

bool ExamineAllFurnitureAction::canExecute()
{
    return roomRunning();
}

void ExamineItemAction::execute()
{
    picks.clear();
}

bool ExamineFurnitureAction::canExecute()
{
    return roomRunning();
}

void ExamineFurnitureAction::execute()
{
    picks.clear();
}

bool DisableAlarmAction::canExecute()
{
    return roomRunning();
}

bool OpenLockedDoorAction::canExecute()
{
    return roomRunning();
}

void OpenLockedDoorAction::execute()
{
    picks.clear();
}

bool CheckIfRoomAction::canExecute()
{
    MinigameScene* scene = MinigameScene::currentOfType(MinigameTypeRoom);
    return scene && scene->isCaseMinigame();
}

void CheckIfRoomAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->checkRoom();
    finished = true;
}

void RunRoomAction::execute()
{
    picks.clear();
    finished = true;
}

void RoomSceneCollectSweetsAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->collectSweets(picks.at(0), value);
    picks.clear();
}

void RoomSceneCollectTokenAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->collectToken(picks.at(0), value);
    picks.clear();
}

void RoomSceneChangeItemToItemAction::setNumericParam(float value)
{
    ++calls;
    if (calls == 1) {
        itemId = toInt(value);
        if (itemId == 0)
            itemId = -1;
    } else if (calls == 2) {
        firstFlag = value != 0.0f;
    } else {
        secondFlag = value != 0.0f;
    }
}

void RoomSceneChangeItemToItemAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->changeItemToItem(picks.at(0), itemId == kUnsetInt ? -1 : itemId, firstFlag, secondFlag);
    picks.clear();
}

void RoomSceneCollectCashAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->collectCash(picks.at(0), value);
    picks.clear();
}

void RoomSceneCollectToolAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->collectTool(picks.at(0), value);
    picks.clear();
}

bool UnlockWindowAction::canExecute()
{
    return roomRunning();
}

bool UnlockSafeAction::canExecute()
{
    return roomRunning();
}

bool UnlockSecretPassageAction::canExecute()
{
    return roomRunning();
}

bool DetectLootAction::canExecute()
{
    return roomRunning();
}

void DetectLootAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->detectLoot(flag);
}

bool CutBadWireAction::canExecute()
{
    return roomRunning();
}

bool ShowAllAlarmsAction::canExecute()
{
    return roomRunning();
}

bool IncreaseIntuitionCapAction::canExecute()
{
    return roomRunning();
}

bool OpenLockedDoorsAndObjectsAction::canExecute()
{
    return roomRunning();
}

void OpenLockedDoorsAndObjectsAction::execute()
{
    picks.clear();
}
