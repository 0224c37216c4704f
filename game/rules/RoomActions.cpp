/*
 * Turns abilities used during a room search into calls on the running scene, which does the real
 * work behind RoomSearchOperations. For an ability with picking, canExecute tells whether it has a
 * use now, beginPicking puts the scene into a pick mode, and then either execute or cancelTargets
 * ends that mode. Both of these endings have to restore what beginPicking changed, or the scene
 * would stay in the pick mode. The scene is looked up afresh in each method and not stored, so an
 * action that outlives the room search finds null and leaves the scene alone.
 */
#include "game/rules/RoomActions.h"

#include "game/ui/MinigameScene.h"

namespace {

// The cast is made at run time and gives null both when no room scene is running and when the
// scene does not implement the interface. Callers must test the result. The interface's destructor
// is protected, so the scene cannot be deleted through this pointer.
RoomSearchOperations* roomSearch()
{
    return dynamic_cast<RoomSearchOperations*>(MinigameScene::currentOfType(MinigameTypeRoom));
}

} // namespace

void ExamineAndSearchAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->examinePickedFurniture(picks.at(0), 13);
    // Outside the scene test on purpose of order: the pick is used first, then let go even when no
    // room search is running, so that it cannot linger into the next use.
    picks.clear();
}

bool ExamineAllItemsAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    // Needs something to look through and something left to find. With 3 searched pieces of
    // furniture but 0 unfound items the answer is no, and an alarmed room refuses in any case.
    return room && room->countSearchedFurniture() > 0 && room->countUnfoundItems() > 0 && !room->isCurrentRoomAlarmed();
}

// Marks the furniture that can be picked and changes the passage mode for the duration of the
// pick. Both execute and cancelTargets set the passage mode back with kind 0.
void ExamineAllItemsAction::beginPicking()
{
    if (RoomSearchOperations* room = roomSearch()) {
        room->markFurnitureForItems();
        room->setPassagePickMode(-1, 0, false);
    }
}

void ExamineAllItemsAction::execute()
{
    if (RoomSearchOperations* room = roomSearch()) {
        // The pick is examined before the selection is cleared and the open furniture refreshed,
        // so the refresh comes after the effects of the examination.
        room->examinePickedFurniture(picks.at(0), 14);
        room->clearAbilitySelection();
        room->refreshOpenFurniture();
        room->setPassagePickMode(0, 0, false);
    }
    picks.clear();
}

// The same clean-up as in execute, without the examination. A change to what beginPicking sets up
// has to be matched in both places.
void ExamineAllItemsAction::cancelTargets()
{
    picks.clear();
    if (RoomSearchOperations* room = roomSearch()) {
        room->clearAbilitySelection();
        room->refreshOpenFurniture();
        room->setPassagePickMode(0, 0, false);
    }
}

bool ExamineAllFurnitureAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    // Counts unsearched furniture, where ExamineAllItemsAction counts searched furniture, so a
    // room in which nothing has been searched yet suits this action and not that one.
    return room && room->countUnsearchedFurniture() > 0 && !room->isCurrentRoomAlarmed();
}

void ExamineAllFurnitureAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->examineAllFurniture();
}

void ExamineItemAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->examinePickedItem(picks.at(0));
    picks.clear();
}

bool ExamineFurnitureAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && !room->isCurrentRoomAlarmed();
}

void ExamineFurnitureAction::execute()
{
    // This action has no beginPicking of its own, so there is no pick mode to end here.
    if (RoomSearchOperations* room = roomSearch())
        room->examinePickedFurniture(picks.at(0), 18);
    picks.clear();
}

void ExamineRoomAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->examineRoom();
}

bool DisableAlarmAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->isCurrentAlarmOn();
}

void DisableAlarmAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->disableAlarm();
}

bool OpenLockedDoorAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    // Kind 1 is also the kind that beginPicking passes on, so the check and the picking concern
    // the same passages.
    return room && room->countLockedPassages(1) > 0;
}

void OpenLockedDoorAction::beginPicking()
{
    if (RoomSearchOperations* room = roomSearch())
        room->setPassagePickMode(1, value, true);
}

void OpenLockedDoorAction::execute()
{
    if (RoomSearchOperations* room = roomSearch()) {
        // Both slots are needed, the current room and the room behind the door. With a single pick
        // no door is opened, but the pick mode still ends.
        if (picks.full())
            room->openPickedPassage(picks.at(0), picks.at(1));
        // The last argument is true here and in cancelTargets because beginPicking passed true;
        // the calls have to agree on whether touches are switched.
        room->setPassagePickMode(0, 0, true);
    }
    picks.clear();
}

void OpenLockedDoorAction::cancelTargets()
{
    // Cleared before the scene is looked up, so the picks are forgotten even if the room search
    // has ended.
    picks.clear();
    if (RoomSearchOperations* room = roomSearch())
        room->setPassagePickMode(0, 0, true);
}

void AutoSpotAlarmsAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->setAutoSpotAlarms(true);
}

void HigherIntuitionCapAction::execute()
{
    // A value that was never given goes on as 0, so the unset marker does not reach the scene as
    // an amount.
    if (RoomSearchOperations* room = roomSearch())
        room->raiseIntuition(hasValue() ? value : 0);
}

void QuickSearchAction::beginPicking()
{
    if (RoomSearchOperations* room = roomSearch()) {
        room->highlightPassages();
        room->showQuickSearchTargets();
        // The discount is set before the markers are refreshed, so that the refresh works with the
        // new discount. The other two methods keep the same order when they reset it to 0.
        room->setMoveDiscount(hasValue() ? value : 0);
        room->refreshRoomMarkers();
    }
}

// Runs once the move is made: the discount ends here, so later moves cost the normal amount again.
void QuickSearchAction::execute()
{
    if (RoomSearchOperations* room = roomSearch()) {
        room->setMoveDiscount(0);
        room->refreshRoomMarkers();
    }
}

// Ends the waiting without a move, taking back the passage highlights as well as the discount.
void QuickSearchAction::cancelTargets()
{
    if (RoomSearchOperations* room = roomSearch()) {
        room->unhighlightPassages();
        room->setMoveDiscount(0);
        room->refreshRoomMarkers();
    }
}

void BuyMoreTimeAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->changeTime(hasValue() ? value : 0, true, 0.2f);
}

bool CheckIfRoomAction::canExecute()
{
    MinigameScene* scene = MinigameScene::currentOfType(MinigameTypeRoom);
    // Asks the scene itself and not the operations interface, because whether the minigame belongs
    // to a case is a question for any minigame scene.
    return scene && scene->isCaseMinigame();
}

void CheckIfRoomAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->checkRoom();
    // Set whether or not a room search was there to check.
    finished = true;
}

void RunRoomAction::execute()
{
    if (RoomSearchOperations* room = roomSearch()) {
        // The markers are refreshed after the run, so they reflect the room the player has ended
        // up in.
        room->runToPickedRoom(picks.at(0));
        room->refreshRoomMarkers();
    }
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
    // Counted before the tests, so the first call sees 1. Calls with 5, 0 and 1 give item 5, a
    // false first flag and a true second flag; a fourth call with 0 turns the second flag off
    // again.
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
    // An id that was never given becomes -1, just as a given 0 does in the setter, so the scene
    // has one value to handle for both.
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
    RoomSearchOperations* room = roomSearch();
    return room && room->countLockedPassages(2) > 0;
}

void UnlockWindowAction::beginPicking()
{
    // Kind 2 matches the count in canExecute; the action's value goes along as the cost.
    if (RoomSearchOperations* room = roomSearch())
        room->setPassagePickMode(2, value, true);
}

void UnlockWindowAction::execute()
{
    // The move through the window is the whole effect; it stays a window.
    if (RoomSearchOperations* room = roomSearch())
        room->setPassagePickMode(0, 0, true);
}

void UnlockWindowAction::cancelTargets()
{
    if (RoomSearchOperations* room = roomSearch())
        room->setPassagePickMode(0, 0, true);
}

bool UnlockSafeAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->canUnlockSafe();
}

// The passage mode is changed first and the safe mode is then switched on with the action's value
// as the cost. Both have to be reset afterwards.
void UnlockSafeAction::beginPicking()
{
    if (RoomSearchOperations* room = roomSearch()) {
        room->setPassagePickMode(-1, 0, false);
        room->setSafePickMode(1, value);
    }
}

void UnlockSafeAction::execute()
{
    if (RoomSearchOperations* room = roomSearch()) {
        // Only a completed use resets this mark; cancelTargets restores just the two pick modes.
        room->setPassagePickUsed(false);
        room->setPassagePickMode(0, 0, false);
        room->setSafePickMode(0, -1);
    }
}

void UnlockSafeAction::cancelTargets()
{
    if (RoomSearchOperations* room = roomSearch()) {
        room->setPassagePickMode(0, 0, false);
        room->setSafePickMode(0, -1);
    }
}

bool UnlockSecretPassageAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->hasClosedSecretPassage() && !room->isCurrentRoomAlarmed();
}

void UnlockSecretPassageAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->openSecretPassage(first, second);
}

void KindleRoomAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->setRoomOnFire(first, second);
}

bool DetectLootAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->hasUndetectedLoot();
}

void DetectLootAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->detectLoot(flag);
}

bool CutBadWireAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->canCutBadWire();
}

void CutBadWireAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->cutBadWire();
}

bool ShowAllAlarmsAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->hasHiddenAlarms();
}

void ShowAllAlarmsAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->showAllAlarms();
}

bool IncreaseIntuitionCapAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    return room && room->canIncreaseIntuitionCap();
}

void IncreaseIntuitionCapAction::execute()
{
    if (RoomSearchOperations* room = roomSearch())
        room->increaseIntuitionCap(hasValue() ? value : 0);
}

bool OpenLockedDoorsAndObjectsAction::canExecute()
{
    RoomSearchOperations* room = roomSearch();
    if (!room)
        return false;
    // The alarm blocks only the furniture half. One locked door is enough even in an alarmed room,
    // while two locked pieces of furniture and no locked door count only when the room is not
    // alarmed.
    return room->countLockedPassages(1) > 0 || (room->countLockedFurniture() > 0 && !room->isCurrentRoomAlarmed());
}

void OpenLockedDoorsAndObjectsAction::beginPicking()
{
    // Both pick modes are on at once with the same cost, since the player may choose either kind
    // of target.
    if (RoomSearchOperations* room = roomSearch()) {
        room->setPassagePickMode(1, value, false);
        room->setSafePickMode(1, value);
    }
}

void OpenLockedDoorsAndObjectsAction::execute()
{
    if (RoomSearchOperations* room = roomSearch()) {
        // Only two picks open a passage. With fewer, this just ends both modes, which must happen
        // whichever target was chosen.
        if (picks.full())
            room->openPickedPassage(picks.at(0), picks.at(1));
        room->setPassagePickMode(0, 0, false);
        room->setSafePickMode(0, -1);
    }
    picks.clear();
}

// Ends both modes because beginPicking started both; resetting one alone would leave the other
// waiting for a pick.
void OpenLockedDoorsAndObjectsAction::cancelTargets()
{
    picks.clear();
    if (RoomSearchOperations* room = roomSearch()) {
        room->setPassagePickMode(0, 0, false);
        room->setSafePickMode(0, -1);
    }
}
