// The office's part of the tutorial: every time the office comes to rest it looks at the office steps in a
// fixed order and shows at most one.
#include <cstdint>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "game/caseflow/CaseStart.h"
#include "game/foundation/Case.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialNote.h"
#include "game/office/BoostDeliveryPopup.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/ItemDeliveredPopup.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

constexpr int kHighlightActionTag = 107;
constexpr int kTimedItem = 45;
constexpr int kCaseDrawerSlot = 15;

TutorialManager* tutorial()
{
    return TutorialManager::sharedManager();
}

int status(int step)
{
    return tutorial()->stepStatus(step);
}

bool caseSolved(int id)
{
    Case* c = Case::getCase(id);
    return c && c->solved;
}

bool itemChosen(int itemId)
{
    SingleFurnitureItemDescription* item = ProfileManager::getInstance()->getOfficeItem(itemId);
    if (!item || !item->slot)
        return false;
    for (SingleFurnitureItemDescription* chosen : item->slot->chosenItems())
        if (chosen == item)
            return true;
    return false;
}

} // namespace

void Office::advanceTutorial()
{
    TutorialManager* manager = tutorial();
    if (manager->firstEntry) {
        if (manager->skip)
            return;
        manager->firstEntry = false;
        showDefaultDialogue("GameStart", 1);
        return;
    }
    // The step chosen last is shown when the script ends without stopping.
    int last = 0;
    const auto finish = [&]() {
        if (last)
            manager->trigger(last);
    };
    if (status(1) != 2)
        last = 1;
    if (status(1) == 2 && status(5) == 1) {
        manager->setStepStatus(5, 2);
        if (!caseSolved(2))
            startFirstCase();
        return;
    }
    if (!caseSolved(2))
        return finish();
    if (status(10) == 0) {
        if (!dialogFrame)
            manager->trigger(10);
        return;
    }
    if (status(11) == 0) {
        manager->setStepStatus(10, 2);
        manager->trigger(11);
        return;
    }
    if (status(12) == 0) {
        manager->setStepStatus(11, 2);
        manager->trigger(12);
        return;
    }
    if (status(12) != 2)
        return;
    if (status(13) == 0) {
        manager->trigger(13);
        return;
    }
    if (status(13) == 1) {
        manager->setStepStatus(13, 2);
        manager->trigger(14);
        return;
    }
    if (status(14) == 1) {
        manager->setStepStatus(14, 2);
        return;
    }
    if (status(47) != 2) {
        if (!itemChosen(57))
            return;
        manager->setStepStatus(47, 0);
        manager->trigger(47);
        return;
    }
    if (TopBar::getShownLevel() <= 1)
        return;
    for (int step : {22, 25, 26, 27})
        if (status(step) == 0 && manager->trigger(step))
            return;
    if (status(48) == 0) {
        // Looked up, not made: a lookup must not start a countdown for an item never ordered.
        SingleFurnitureItemDescription* truck = ProfileManager::getInstance()->getOfficeItem(kTimedItem);
        CountdownTimer* countdown = truck ? CountdownTimerManager::sharedManager()->findTimer(truck) : nullptr;
        if (!countdown || countdown->getRemaining() <= 0) {
            manager->setStepStatus(27, 2);
            manager->setStepStatus(30, 2);
        }
        if (countdown && countdown->getRemaining() <= 0) {
            if (officeState == 5 || officeState == 2) {
                if (manager->currentStep != 48)
                    return;
            } else if (currentPopup && manager->trigger(31)) {
                return;
            }
        }
    }
    if (status(27) == 1) {
        manager->setStepStatus(27, 2);
        if (manager->trigger(29))
            return;
    }
    if (status(30) == 0) {
        SingleFurnitureItemDescription* truck = ProfileManager::getInstance()->getOfficeItem(kTimedItem);
        if (!currentPopup) {
            if (BoostDeliveryPopup* boost = truck ? BoostDeliveryPopup::create(this, truck) : nullptr) {
                showPopup(boost);
                officeState = 6;
            }
            return;
        }
        if (manager->trigger(30))
            return;
    }
    if (status(31) == 0) {
        if (dynamic_cast<ItemDeliveredPopup*>(currentPopup))
            manager->trigger(31);
        return;
    }
    // Step 31 closes in stages: its note, then two more rests before the next step.
    switch (status(31)) {
    case 1:
        manager->setStepStatus(31, 2);
        removeChildByTag(TutorialManager::kWindowsTag, true);
        removeChildByTag(TutorialManager::kPointerTag, true);
        return;
    case 2:
        manager->setStepStatus(31, 3);
        return;
    case 3:
        manager->setStepStatus(31, 4);
        manager->trigger(39);
        return;
    default:
        break;
    }
    if (status(39) == 0)
        last = 39;
    else if (status(40) == 0)
        last = 40;
    else if (status(41) == 0)
        last = 41;
    else if (status(42) == 0) {
        for (int step : {39, 40, 41})
            manager->setStepStatus(step, 2);
        manager->trigger(42);
        ProfileManager::getInstance()->saveCurrentProfile(false);
        return;
    }
    if (last)
        return finish();
    if (status(42) == 1) {
        if (!caseSolved(3)) {
            if (dialogFrame || currentPopup)
                return;
            manager->setStepStatus(42, 2);
            manager->trigger(48);
            return;
        }
        manager->setStepStatus(42, 2);
        manager->setStepStatus(45, 2);
    }
    if (status(48) != 2 && status(19) == 0 && !dialogFrame) {
        if (currentPopup)
            return;
        manager->setStepStatus(48, 0);
        scheduleTutorialHighlight(48, 0.0f);
        return;
    }
    if (status(19) == 0) {
        if (dialogFrame)
            return;
        manager->trigger(19);
        return;
    }
    // The newspaper steps (32 and on) wait for level 3; they are not scripted yet.
}

void Office::prepareTutorialStep(int stepId, TutorialPieces&)
{
    // Rows whose highlight the office places itself, after a delay.
    switch (stepId) {
    case 13: case 19: case 47:
        scheduleTutorialHighlight(stepId, 0.0f);
        break;
    case 27:
        scheduleTutorialHighlight(stepId, 0.002f);
        break;
    case 32: case 48:
        scheduleTutorialHighlight(stepId, 10.5f);
        break;
    case 33:
        scheduleTutorialHighlight(stepId, 0.5f);
        break;
    default:
        break;
    }
}

void Office::startFirstCase()
{
    Case* first = Case::getCase(2);
    if (!first)
        return;
    beginCaseRun(first);
    ProfileManager::getInstance()->saveCurrentProfile(false);
    if (Office* office = Office::create(1, first, false))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(office));
}

void Office::scheduleTutorialHighlight(int step, float delay)
{
    // The step rides in the callback's pointer itself: a highlight cancelled or outlived by the office leaves
    // nothing allocated behind.
    void* data = reinterpret_cast<void*>(static_cast<intptr_t>(step));
    CCAction* later = CCSequence::createFromPair(
        CCDelayTime::create(delay),
        CCCallFuncND::create(this, static_cast<CCCallFuncNDCallback>(&Office::onTutorialHighlightDue), data));
    later->setTag(kHighlightActionTag);
    startAction(later);
}

void Office::cancelTutorialHighlights()
{
    while (findActionByTag(kHighlightActionTag))
        stopActionByTag(kHighlightActionTag);
}

void Office::onTutorialHighlightDue(CCNode*, void* data)
{
    placeTutorialHighlight(static_cast<int>(reinterpret_cast<intptr_t>(data)));
}

void Office::placeTutorialHighlight(int step)
{
    removeChildByTag(TutorialManager::kWindowsTag, true);
    if (step == 19 || step == 47) {
        // Only the case drawer answers while the step shows.
        tutorial()->setStepStatus(step, 1);
        disableFurnitureTouches();
        disableButtons();
        setFurnitureTouchEnabled(kCaseDrawerSlot, true);
        TopBar::disableMenu();
        CCRect2D rect = getFurnitureRect(kCaseDrawerSlot);
        rect.origin.x -= 15;
        rect.origin.y -= 15;
        rect.size.width += 25;
        rect.size.height += 25;
        TutorialPieces pieces;
        pieces.windowAndHand(rect, 1);
        TutorialPieces::removeAllWithTag(this, TutorialManager::kPointerTag);
        if (pieces.windows)
            addChild(pieces.windows, TutorialManager::kWindowsZ, TutorialManager::kWindowsTag);
        if (pieces.pointer)
            addChild(pieces.pointer, TutorialManager::kPointerZ, TutorialManager::kPointerTag);
        if (const TutorialStep* row = tutorial()->findStep(step))
            if (row->hasNote && !findChildByTag(TutorialManager::kNoteTag))
                if (TutorialNote* note = TutorialNote::create(const_cast<TutorialStep*>(row))) {
                    TutorialNote::popIn(note);
                    addChild(note, TutorialManager::kNoteZ, TutorialManager::kNoteTag);
                }
        return;
    }
    if (step == 48) {
        showDefaultDialogue("Office3", 3);
        tutorial()->setStepStatus(48, 2);
        tutorial()->currentStep = 48;
    }
}
