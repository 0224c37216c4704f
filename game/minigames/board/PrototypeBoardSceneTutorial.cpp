// The board scene's tutorial driver: decides, each time play may have moved on, which board step comes
// next. The progress lives in the tutorial's step statuses, so every call continues where the last stopped.
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventId.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/Puzzle.h"
#include "game/rules/Ability.h"
#include "game/rules/Task.h"
#include "game/ui/LayerWithWindows.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/TopBar.h"

#include <map>
#include <utility>
#include <vector>

using namespace engine;

namespace {

constexpr int kWildcardKind = 6;
// Case 3's tutorial tool: it clears the level-1 pieces so that the queued ones fill the board.
constexpr int kTutorialToolId = 153;
// One above the window layer's z, so the hand is drawn over the window.
constexpr int kHandZ = 30;
constexpr int kWindowZ = 29;

TutorialManager* tutorial()
{
    return TutorialManager::sharedManager();
}

// The driver reads three values: 0 for a step not shown yet, 1 for one that is up and waiting to
// be closed, 2 for a finished one.
int status(int step)
{
    return tutorial()->stepStatus(step);
}

// try(s): shows s when it was never shown; true when the caller should stop.
bool tryStep(int step, bool dialogueOpen)
{
    // False here means the step was shown before, so the script may look at what comes after it.
    // With a dialogue open the result is true without a trigger: the status stays 0 and a later
    // call tries again.
    if (status(step) != 0)
        return false;
    if (dialogueOpen)
        return true;
    return tutorial()->trigger(step);
}

// The n-th judged task (from 1), or null when the case has fewer.
Task* judgedTask(const std::vector<Task*>& tasks, size_t n)
{
    // Counts from 1, so n = 3 needs three tasks and gives tasks[2]. n must not be 0, because n - 1
    // would wrap around.
    return tasks.size() >= n ? tasks[n - 1] : nullptr;
}

} // namespace

// Closes the step but does not show the next one. The status 2 set here lets the following
// updateTutorial call move past it, so a step of this kind takes two calls: one to show it, one to
// finish it.
void PrototypeBoardScene::finishTutorialStep(int step)
{
    tutorial()->setStepStatus(step, 2);
    if (board) {
        board->leaveTutorialMode();
        board->removeTutorialFinger();
    }
    removeOverlays();
}

// Does the same clean-up as finishTutorialStep without writing any status. It can therefore run on
// every call once a script has nothing more to show, and it ends with the unlock popup.
void PrototypeBoardScene::leaveTutorial()
{
    if (board) {
        board->leaveTutorialMode();
        board->removeTutorialFinger();
    }
    removeOverlays();
    showNextUnlockPopup();
}

// Takes at most one action per call and then returns, so the order of the checks is the priority:
// bonus time, the ability swipe, the step pairs, the wildcard note, and last the case's own
// script.
void PrototypeBoardScene::updateTutorial()
{
    if (tutorial()->skip || !started)
        return;
    const bool dialogue = hasDialogueOpen();
    // Bonus time shuts out everything below, even when both its steps are finished. Over
    // successive calls 138 is shown, then 137, then 137 is closed and its overlays are removed.
    if (bonusTimeOn) {
        if (dialogue)
            return;
        if (status(138) == 0)
            tutorial()->trigger(138);
        else if (status(137) == 0)
            tutorial()->trigger(137);
        else if (status(137) == 1) {
            tutorial()->setStepStatus(137, 2);
            removeOverlays();
        }
        return;
    }
    // Cases 2 and 150 keep the tab bar covered until solved: no ability to show a swipe on.
    const bool covered = caseRecord && (caseRecord->id == 2 || caseRecord->id == 150) && !caseRecord->solved;
    // When the case is covered or a dialogue is open the pending flag stays as it is, so the
    // question is put again on a later call.
    if (abilityTutorialPending && status(126) == 0 && !covered) {
        if (dialogue)
            return;
        const std::vector<Ability*>& active = getActiveAbilities();
        // Cleared first and set again only if ability 20 is among the active ones. Without it,
        // later calls skip this block and go straight on to the checks below.
        abilityTutorialPending = false;
        for (Ability* ability : active)
            if (ability && ability->getId() == 20)
                abilityTutorialPending = true;
        if (abilityTutorialPending) {
            tutorial()->trigger(126);
            return;
        }
    }
    // Nothing in this driver triggers 129; it only closes it once it is up. The call after that
    // finds 2 and shows 130. Steps 127 and 128 below form the same kind of pair.
    if (status(129) == 1) {
        tutorial()->setStepStatus(129, 2);
        return;
    }
    if (status(129) == 2 && status(130) == 0) {
        tutorial()->trigger(130);
        return;
    }
    if (status(127) == 1) {
        tutorial()->setStepStatus(127, 2);
        return;
    }
    if (status(127) == 2 && status(128) == 0) {
        tutorial()->trigger(128);
        return;
    }
    // Waits until a wildcard really lies on the board. The board is dimmed before the trigger, and
    // the next call that gets this far ends the step and lifts the dimming.
    if (status(139) == 0 && board && boardHoldsKind(kWildcardKind)) {
        board->dimAllButWildcards(139);
        tutorial()->trigger(139);
        return;
    }
    if (status(139) == 1) {
        tutorial()->setStepStatus(139, 2);
        if (board)
            board->clearDimming();
        return;
    }
    // Without a case record the id is 0, which takes the default branch.
    updateBoardScript(caseRecord ? caseRecord->id : 0);
}

void PrototypeBoardScene::updateBoardScript(int caseId)
{
    const bool dialogue = hasDialogueOpen();
    switch (caseId) {
    case 2: {
        // Only step 100 waits for a dialogue to close. From 101 on the script passes false, so an
        // open dialogue does not hold those steps back.
        if (tryStep(100, dialogue))
            return;
        if (status(100) == 1)
            return finishTutorialStep(100);
        if (tryStep(101, false))
            return;
        if (status(101) == 1)
            return finishTutorialStep(101);
        if (tryStep(102, false))
            return;
        if (status(102) == 1)
            return finishTutorialStep(102);
        if (tryStep(103, false))
            return;
        // Step 104 is only closed here, not triggered. While it is 0 the script simply goes on to
        // the rules for the last moves.
        if (status(104) == 1) {
            tutorial()->setStepStatus(104, 2);
            return;
        }
        // As the moves run down, 3 left changes the spawner's mode, 2 left shows step 105, and 1
        // left sets the shortest chain to what the goal still lacks: with 10 wanted and 6 gathered
        // that is 4.
        if (status(105) != 2) {
            // A case without the third task has no goal to wait for: the moves rules still apply.
            Task* goal = judgedTask(judgedTasks, 3);
            // A goal reached early finishes 105 even if it was never shown, so the script does not
            // wait for a step that has lost its purpose.
            if (goal && goal->done) {
                removeOverlays();
                return finishTutorialStep(105);
            }
            if (moves == 1 && goal && board)
                board->setTutorialMinChain(goal->targetCount - goal->currentCount);
            else if (moves == 2 && tryStep(105, false))
                return;
            else if (moves == 3 && board && board->getSpawner())
                board->getSpawner()->setMode(2, 5);
        }
        if (status(105) != 2)
            return;
        // With no move left there is nothing to point out any more, so 106 counts as finished
        // without being shown.
        if (moves < 1)
            tutorial()->setStepStatus(106, 2);
        else
            tryStep(106, false);
        removeOverlays();
        showNextUnlockPopup();
        return;
    }
    case 3: {
        // This script never closes 107 itself: as long as its status is 1, every call stops here
        // and the steps below wait.
        if (tryStep(107, dialogue) || status(107) == 1)
            return;
        // The list is in playing order, not by number. The first step still at 0 is triggered. The
        // five steps excluded from finishing do not hold the script up: with 108 at 2, 116 at 1
        // and 117 at 0, the loop passes 116 and triggers 117.
        for (int step : {108, 116, 117, 132, 120, 121, 122, 114, 118, 133}) {
            const bool finishes = step != 116 && step != 120 && step != 121 && step != 122 && step != 133;
            if (status(step) == 0) {
                tutorial()->trigger(step);
                return;
            }
            if (finishes && status(step) == 1)
                return finishTutorialStep(step);
        }
        if (caseRecord && caseRecord->solved)
            return;
        Task* fifth = judgedTask(judgedTasks, 5);
        // Tested before 134 is closed below, so the step stays up while one move is left and the
        // fifth task is open. It is finished once either of these changes.
        if (fifth && !fifth->done && moves == 1) {
            tutorial()->trigger(134);
            return;
        }
        if (status(134) == 1)
            finishTutorialStep(134);
        return;
    }
    case 60: {
        // Only while the script runs: a replay keeps its pause menu.
        if (status(125) == 0)
            TopBar::disableMenu();
        // Returns even when a dialogue blocks the trigger, so none of the later steps can come
        // before 135.
        if (status(135) == 0) {
            if (!dialogue)
                tutorial()->trigger(135);
            return;
        }
        if (tryStep(123, dialogue))
            return;
        if (status(123) == 0) {
            tutorial()->trigger(123);
            return;
        }
        if (status(124) == 0) {
            tutorial()->trigger(124);
            return;
        }
        if (status(125) != 0)
            return leaveTutorial();
        bool openTask = false;
        // Tasks of type 0 do not count as open here, so they cannot keep the script from reaching
        // 125.
        for (Task* task : judgedTasks)
            if (task && task->type != 0 && !task->done)
                openTask = true;
        // An open task with 4 or more moves left needs no hint yet: the overlays go, and 125 stays
        // 0 so that a later call checks again.
        if (openTask && moves > 3)
            return leaveTutorial();
        if (!openTask && moves >= 1) {
            tutorial()->trigger(125);
            return;
        }
        // Reached with an open task and at most 3 moves left, or with no moves at all. Once 136
        // has been shown, the same situation just leaves the tutorial.
        if (status(136) == 0) {
            tutorial()->trigger(136);
            return;
        }
        return leaveTutorial();
    }
    case 150:
        // The menu is disabled before the dialogue check, so it is already off while the dialogue
        // is open. Once 131 has been shown, every call goes straight to leaveTutorial.
        if (status(131) == 0) {
            TopBar::disableMenu();
            if (dialogue)
                return;
            if (tryStep(131, false))
                return;
        }
        return leaveTutorial();
    default:
        showNextUnlockPopup();
        return;
    }
}

namespace {

// The pieces case 3's steps queue, in order: (count, kind) pairs. Unshuffled, they refill the board exactly as
// the step's note and finger show.
const std::map<int, std::vector<std::pair<int, int>>>& scriptedSpawns()
{
    // Built once, on the first call. Neighbouring pairs may repeat a kind and then form one run:
    // in 108, {2, 2} and {1, 2} queue three pieces of kind 2 in a row, and the whole entry gives
    // 10 pieces. Changing the order changes the layout.
    static const std::map<int, std::vector<std::pair<int, int>>> table = {
        {108, {{1, 2}, {1, 8}, {1, 2}, {2, 5}, {2, 2}, {1, 2}, {1, 5}, {1, 8}}},
        {111, {{3, 3}, {1, 2}, {1, 8}}},
        {112, {{1, 3}, {1, 5}, {3, 2}, {1, 2}, {1, 5}, {1, 2}, {1, 5}, {1, 2}, {2, 3}, {1, 2}, {1, 3}}},
        {113, {{1, 5}, {3, 2}, {2, 2}, {1, 5}, {1, 3}, {1, 2}, {1, 3}, {1, 2}, {1, 2}}},
        {114, {{1, 2}, {1, 8}, {1, 2}, {1, 3}, {1, 8}, {2, 2}, {1, 2}, {1, 5}, {1, 2}, {2, 3}, {1, 2}, {3, 3}, {1, 2},
               {1, 8}, {1, 8}, {1, 5}}},
        {115, {{1, 3}, {1, 2}, {1, 5}, {1, 2}, {2, 8}, {1, 5}, {1, 3}, {1, 2}, {1, 3}}},
        {117, {{2, 3}}},
        {121, {{1, 5}, {1, 3}, {1, 2}, {1, 3}, {2, 2}, {1, 3}, {2, 2}, {3, 3}, {1, 3}, {3, 2}, {1, 5}, {1, 2}, {1, 2},
               {1, 3}, {4, 2}, {2, 2}, {1, 5}, {3, 2}, {1, 3}, {1, 2}, {2, 3}, {2, 2}}},
    };
    return table;
}

} // namespace

void PrototypeBoardScene::queueScriptedPieces(int stepId)
{
    // A missing board or spawner, or a step without an entry in the table, queues nothing.
    BoardSpawner* spawner = board ? board->getSpawner() : nullptr;
    const auto it = scriptedSpawns().find(stepId);
    if (!spawner || it == scriptedSpawns().end())
        return;
    for (const auto& [count, kind] : it->second)
        spawner->spawn(count, kind);
}

// Sets the scene up for one step and fills in its window and pointer. The three switches run in
// turn: a break in one leads on to the next, while a return ends the set-up, so a step that
// returns early gets neither a new spawner mode nor the board's finger.
void PrototypeBoardScene::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    if (stepId < 100 || stepId > 139 || !board)
        return;
    // The steps that point at the street or the move counter are complete here and change no input
    // or spawner setting.
    if (placeStreetHighlight(stepId, pieces))
        return;
    BoardSpawner* spawner = board->getSpawner();
    TabbedGUI* gui = getTabBar();
    // Case 3's steps: input switches, the spawner's shuffle and the scripted pieces.
    switch (stepId) {
    // Blocks the menu, the pause button, the tab bar and the board's input together. Input comes
    // back with step 108, so that step has to follow.
    case 107:
        TopBar::disableMenu();
        TopBar::hidePauseButton();
        setGuiTouchEnabled(false);
        disableInput();
        if (gui) {
            CCRect2D rect = gui->getTopPartRect();
            pieces.windowAndHand(rect, 1);
            if (pieces.pointer)
                pieces.pointer->setPositionY(pieces.pointer->getPositionY() + rect.size.height / 4);
        }
        return;
    case 108: case 111: case 112: case 113: case 114: case 115:
        // Undoes the disableInput of the step before: 107 for 108, and 110 for 111.
        if (stepId == 108 || stepId == 111)
            enableInput();
        // The shuffle goes off before the pieces are queued, otherwise they would not arrive in
        // the scripted order.
        if (spawner)
            spawner->setShuffleQueue(false);
        queueScriptedPieces(stepId);
        break;
    // Leaves the shuffle setting alone, so it relies on 108 having turned it off earlier in the
    // script.
    case 117:
        queueScriptedPieces(stepId);
        break;
    // Ends a scripted stretch. Both steps are needed because in playing order 121 turns the
    // shuffle off, 122 turns it on, 114 turns it off again and 118 turns it back on.
    case 118: case 122:
        if (spawner)
            spawner->setShuffleQueue(true);
        if (stepId == 122)
            setGuiTouchEnabled(false);
        break;
    case 119: case 124: case 133:
        setGuiTouchEnabled(true);
        if (stepId == 124)
            board->setTouchEnabled(true);
        break;
    case 120:
        TopBar::hidePauseButton();
        break;
    case 138:
        showCandyTruckDialogue();
        break;
    case 121:
        if (spawner)
            spawner->setShuffleQueue(false);
        setGuiTouchEnabled(false);
        // After the switch above: the lit tool's row alone takes touches again.
        selectTutorialTool(kTutorialToolId);
        // With the board closed to touches the player can only use the lit tool. The chain steps
        // in the last switch open the board again.
        board->setTouchEnabled(false);
        queueScriptedPieces(stepId);
        pieces.windowAndHand(getGuiToolCellRect(kTutorialToolId), 1);
        return;
    default:
        break;
    }
    switch (stepId) {
    case 100:
        if (spawner)
            spawner->setMode(1, 3);
        break;
    case 105:
        if (spawner)
            spawner->setMode(2, 5);
        break;
    // Input and the tab bar stay off after this step; 111 turns input back on.
    case 110:
        board->setTutorialShuffle(110);
        disableInput();
        setGuiTouchEnabled(false);
        return;
    case 126:
        showTutorialHand();
        return;
    default:
        break;
    }
    switch (stepId) {
    case 100: case 101: case 102: case 105: case 108: case 111: case 112: case 113:
    case 114: case 115: case 117: case 118: case 132: case 134:
        // A step that waits for a chain: the board takes touches again (121 turned them off for its tool).
        board->setTouchEnabled(true);
        board->applyTutorialStep(stepId);
        board->showTutorialFinger();
        break;
    default:
        break;
    }
}

// Does nothing without a tab bar or its bottom part. The category is changed only when needed, and
// the tool is lit after that.
void PrototypeBoardScene::selectTutorialTool(int abilityId)
{
    TabbedGUI* gui = getTabBar();
    TabbedGUIBotPart* bottom = gui ? gui->getBotPart() : nullptr;
    if (!bottom)
        return;
    // Only the tools tab can light a tool: a player who turned back to the skills is shown the tools again.
    if (bottom->getCurrentCategory() != TabCategoryTools)
        bottom->selectCategory(TabCategoryTools, false);
    highlightGuiTool(abilityId);
}

// Shows the swipe over the tab bar's bottom part and then listens for the player's own. Without a
// tab bar it does not subscribe, so onHorizontalSwipe is not called on its account.
void PrototypeBoardScene::showTutorialHand()
{
    TabbedGUI* gui = getTabBar();
    if (!gui)
        return;
    const CCRect2D rect = gui->getBottomPartRect();
    // The window and the hand carry the manager's tags, by which onHorizontalSwipe finds and
    // removes them.
    if (LayerWithWindows* windows = LayerWithWindows::createWithWindow(rect))
        addChild(windows, kWindowZ, TutorialManager::kWindowsTag);
    CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png");
    if (hand) {
        const CCPoint2D centre(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
        // The hand travels from the middle to the right edge: for a part at x = 0 and 320 wide,
        // from 160 to 320.
        const CCPoint2D edge(rect.origin.x + rect.size.width, centre.y);
        hand->setPosition(centre);
        addChild(hand, kHandZ, TutorialManager::kHandsTag);
        // One round slides for 0.5 s, rests for 0.2 s and jumps back in no time. The cast is there
        // because CCRepeatForever takes an interval action.
        auto* once = dynamic_cast<CCActionInterval*>(CCSequence::create(
            CCEaseSineOut::create(CCMoveTo::create(0.5f, edge)), CCDelayTime::create(0.2f), CCMoveTo::create(0.0f, centre), nullptr));
        if (once)
            hand->startAction(CCRepeatForever::create(once));
    }
    MinigameEventBus::subscribe(this, kEventHorizontalSwipe);
}

// Runs when the player swipes: it unlocks the bottom part, takes the demonstration away and gives
// back the menu, the input and the board's touches.
void PrototypeBoardScene::onHorizontalSwipe()
{
    if (TabbedGUI* gui = getTabBar())
        gui->setBottomLocked(false);
    // A removal by tag takes one child at a time, so the loop goes on until no window or hand with
    // that tag is left.
    for (int tag : {TutorialManager::kHandsTag, TutorialManager::kWindowsTag})
        while (findChildByTag(tag))
            removeChildByTag(tag, true);
    TopBar::enableMenu();
    enableInput();
    if (board)
        board->setTouchEnabled(true);
    // Not at once: the swipe's own dispatch is still running.
    startAction(CCSequence::createFromPair(CCDelayTime::create(0.1f),
                                           CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoardScene::stopSwipeListening))));
}

// Called 0.1 s after the swipe. It unsubscribes before the driver runs, so whatever step comes
// next starts without the old subscription.
void PrototypeBoardScene::stopSwipeListening()
{
    MinigameEventBus::unsubscribe(this, kEventHorizontalSwipe);
    // The demonstration can come before a board script whose fixed layout a free chain would spoil (case 3's
    // step 108 then has no chain left to take): the script goes on now, not at the next chain.
    updateTutorial();
}
