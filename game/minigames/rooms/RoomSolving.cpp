// The room search's abilities and its end: picking targets for an ability, naming the evidence with the solve
// ability, the verdict card, the achievements of a solved search and the judgement that leads to the case flow.
#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/IntuitionBar.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomItemCell.h"
#include "game/minigames/rooms/RoomPick.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"
#include "game/rules/FlowActions.h"
#include "game/rules/Task.h"
#include "game/ui/FinalSolutionPopup.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

constexpr int kTutorialCase = 5;
constexpr int kBombCase = 47;
constexpr int kBombItem = 214;
constexpr int kRoomMinigame = 3;
constexpr int kStepShown = 1;
constexpr int kStepDone = 2;

// The case-5 tutorial's steps: 1 shown, 2 done.
bool stepShown(int step)
{
    // Only the shown state counts; a step already done gives false, so the tutorial branches below
    // don't run twice for it.
    return TutorialManager::sharedManager()->stepStatus(step) == kStepShown;
}

void markStepDone(int step)
{
    TutorialManager::sharedManager()->setStepStatus(step, kStepDone);
}

} // namespace

// ---- abilities ----

void RoomScene::onAbilitySelected(Ability* ability)
{
    // A null ability ends picking: the view's highlights, the counters' mode, the selection and
    // the ActionManager's picking action are all reset together, so none of them outlives the
    // others.
    if (!ability) {
        if (roomView_) {
            roomView_->setItemSelection(false);
            roomView_->markEmptyFurniture(0);
        }
        picking = 0;
        selectedAbility = nullptr;
        pickTargetKind = 0;
        ActionManager::getInstance()->setPickingAction(nullptr);
        return;
    }
    selectedAbility = ability;
    ability->beginPicking();
    // An ability without targets stays selected but never enters picking mode, so handOverPick
    // ignores taps while it is active.
    if (!ability->isInteractive())
        return;
    picking = 1;
    picksRemaining = ability->getPickCount();
    // The first action decides for the whole ability which furniture is marked and what kind of
    // target is wanted. Without one, the kind stays 0.
    Action* first = ability->getAction(0);
    ActionManager::getInstance()->setPickingAction(first);
    if (roomView_ && first)
        roomView_->markEmptyFurniture(first->getTypeId());
    pickTargetKind = first ? first->getTargetKind() : 0;
    if (pickTargetKind != kPickItemCell)
        return;
    if (roomView_)
        roomView_->setItemSelection(true);
    if (getCase()->id == kTutorialCase) {
        removeChildByTag(8000, true);
        if (stepShown(410)) {
            markStepDone(410);
            updateTutorial();
        }
    }
}

// Passes each pick on at once and finishes after the last. With two picks, the first leaves 1 and
// returns; the second leaves 0, reports the ability as activated and ends the selection. Outside
// picking mode the tap has no effect.
void RoomScene::handOverPick(CCObject* target)
{
    if (picking != 1 || !selectedAbility || !target)
        return;
    Ability* ability = selectedAbility;
    ability->passPickedTargets({target});
    if (--picksRemaining > 0)
        return;
    MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
    onAbilitySelected(nullptr);
}

void RoomScene::pickRoomForAbility(LogicalRoom* room)
{
    if (room)
        handOverPick(RoomPick::create(room, nullptr, nullptr));
}

void RoomScene::onFurniturePicked(RoomFurniture* furniture)
{
    // Remembered even when no ability is picking, and a null piece clears the memory without
    // handing anything over.
    pickedFurniture_ = furniture;
    if (furniture)
        handOverPick(RoomPick::create(currentRoom_, furniture, nullptr));
}

void RoomScene::onItemPicked(RoomItem* item)
{
    pickedItem_ = item;
    if (item)
        handOverPick(RoomPick::create(currentRoom_, nullptr, item));
}

void RoomScene::onItemCellPicked(RoomItemCell* cell)
{
    pickedItem_ = cell ? cell->getItem() : nullptr;
    // The cell itself is handed over, not a RoomPick, because solveWithItem casts its target to a
    // cell and needs its place on screen.
    if (cell)
        handOverPick(cell);
}

// ---- solving ----

void RoomScene::solveWithItem(CCObject* target)
{
    auto* cell = dynamic_cast<RoomItemCell*>(target);
    RoomItem* item = cell ? cell->getItem() : nullptr;
    if (!item)
        return;
    Case* caseRecord = getCase();
    if (caseRecord->id == kBombCase && item->getId() == kBombItem) {
        // This item arms the bomb instead of naming the evidence: the search goes on.
        onAbilitySelected(nullptr);
        armBomb(cell);
        return;
    }
    TopBar::disableMenu();
    // The verdict compares intuition values, not item ids, so any item with the case's value
    // counts as right.
    const bool right = item->getIntuition() == caseRecord->intuitionValue;
    if (caseRecord->id == kTutorialCase) {
        // While this step is showing, a wrong choice brings no verdict card: the interface is
        // refreshed, the selection dropped and the search continues. Once the step is done, the
        // tutorial case follows the ordinary path below.
        if (stepShown(416)) {
            markStepDone(416);
            if (right) {
                for (int step : {412, 410, 411})
                    markStepDone(step);
                removeOverlays();
                markSolved();
                showFinalSolution(cell);
            } else {
                refreshGui();
            }
            onAbilitySelected(nullptr);
            return;
        }
        removeOverlays();
    }
    // Must come before the card, which reads solved_ to choose its verdict.
    if (right)
        markSolved();
    showFinalSolution(cell);
}

void RoomScene::markSolved()
{
    solved_ = true;
    // Only the first task is marked, while evaluateEnd asks for all of them, so any further task
    // must be completed elsewhere.
    if (!getTasks().empty())
        getTasks().front()->setDone(true);
}

void RoomScene::showFinalSolution(RoomItemCell* cell)
{
    if (!cell || !cell->getItem())
        return;
    if (roomView_)
        roomView_->setItemSelection(false);
    writeGameTrace(std::string("final solution ") + (solved_ ? "right" : "wrong") + " item " +
                   std::to_string(cell->getItem()->getId()));
    CCSprite* picture = roomSprite(cell->getItem()->getImageName());
    const CCSize2D size = cell->getContentSize();
    // A quarter of the cell's height above its lower edge: 20 for a cell 80 high. The point goes
    // through world coordinates into those of the scene, because the popup becomes the scene's
    // child.
    CCPoint2D at = cell->localToWorld(CCPoint2D(size.width / 2, size.height / 2 - size.height / 4));
    at = worldToLocal(at);
    FinalSolutionPopup* popup =
        FinalSolutionPopup::create(this, picture, solved_, at, false, nullptr, CCPoint2D(0, 0));
    if (!popup) {
        // Without the card the verdict is taken as read, as its tap would.
        onSolved();
        return;
    }
    currentPopup = popup;
    addChild(popup, kTopBarZ + 1);
    // The scene stops taking touches before the card appears, so a tap on the verdict can't also
    // reach the map.
    setTouchEnabled(false);
    popup->reveal();
    if (TabbedGUI* bar = getTabBar())
        bar->closeCover(true, true);
}

void RoomScene::onSolved()
{
    // Shared with endSearchWithoutSolution, so whichever comes first queues the end and the other
    // does nothing. A wrong verdict passes through here too and is recorded as not completed.
    if (endQueued_)
        return;
    endQueued_ = true;
    Case* caseRecord = getCase();
    if (solved_) {
        MinigameEventBus::post(new AchievementEventRoomsSolved());
        // Rewards a right answer given while the bar still showed less than the case's value, that
        // is, without having been led there by the bar.
        if (intuitionBar_ && intuitionBar_->getShownValue() < caseRecord->intuitionValue)
            MinigameEventBus::post(new AchievementEventRoomsSolvedZeroIntuition());
        const int timeLeft = getTimeLeft();
        // With value23 at 300 and 120 left, the event carries 180. No event is sent when no time
        // remains.
        if (timeLeft > 0)
            MinigameEventBus::post(new AchievementEventRoomsSolvedWithTime(new EventData<int>(caseRecord->value23 - timeLeft)));
    }
    ActionManager::getInstance()->enqueue(new EndMinigameAction());
    caseRecord->setMinigameCompleted(kRoomMinigame, solved_);
}

// Ends the search without a verdict: no achievements, and no completion is recorded, unlike in
// onSolved.
void RoomScene::endSearchWithoutSolution()
{
    if (endQueued_)
        return;
    endQueued_ = true;
    ActionManager::getInstance()->enqueue(new EndMinigameAction());
}

// ---- judgement ----

void RoomScene::evaluateEnd()
{
    Case* caseRecord = getCase();
    // With no tasks at all this stays true, and the search counts as a success.
    bool allDone = true;
    for (const Task* task : getTasks())
        allDone = allDone && task->done;
    if (!allDone) {
        // This case goes straight to its failure step and skips the buyback offered in the others.
        if (caseRecord->id == kBombCase) {
            caseRecord->setFailed(true);
            failurePath = true;
            failureStands = true;
            endStep(7);
            return;
        }
        endOrOfferBuyback();
        caseRecord->setFailed(true);
        return;
    }
    if (isNewspaperCase()) {
        caseRecord->setMinigameCompleted(kRoomMinigame, true);
        caseRecord->setFailed(false);
        endStep(8);
        return;
    }
    showDialogSection("SearchSuccess", 2);
}

void RoomScene::onSuccess()
{
    getCase()->setFailed(false);
    showDialogSection("SearchSuccess", 2);
}

void RoomScene::onFail()
{
    if (isNewspaperCase()) {
        getCase()->setFailed(true);
        endStep(8);
        return;
    }
    showDialogSection("SearchFail", 2);
}

void RoomScene::leaveToOffice()
{
    if (!isNewspaperCase())
        return;
    Case* caseRecord = getCase();
    // Reads the failed flag that evaluateEnd or onFail has set, so it must run after the
    // judgement: 4 is passed for a failed case and 3 otherwise.
    leaveFor(kNoFurtherStepDestination, caseRecord, 4, caseRecord->failed ? 4 : 3, false);
}

// Gives a passage to the selected ability, which must not be null here. Only the two door-opening
// action types receive targets.
void RoomScene::handOverPassage(LogicalRoom* room)
{
    Ability* ability = selectedAbility;
    constexpr int kOpenDoor = 21;
    constexpr int kOpenDoorsAndObjects = 129;
    constexpr int kQuickSearch = 49;
    for (int i = 0; i < ability->getActionCount(); ++i) {
        Action* action = ability->getAction(i);
        if (!action || (action->getTypeId() != kOpenDoor && action->getTypeId() != kOpenDoorsAndObjects))
            continue;
        // Two targets in a fixed order: first the room beyond the passage, then the room the
        // player stands in.
        action->setPickedTarget(RoomPick::create(room, nullptr, nullptr));
        action->setPickedTarget(RoomPick::create(currentRoom_, nullptr, nullptr));
    }
    Action* first = ability->getAction(0);
    if (first && first->getTypeId() == kQuickSearch && pendingCost_ == 0)
        // A free move needed no quick search: the ability is not spent.
        MinigameEventBus::post(new MinigameEventAbilityCancelled(new EventData<Ability*>(ability)));
    else
        MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
    onAbilitySelected(nullptr);
}
