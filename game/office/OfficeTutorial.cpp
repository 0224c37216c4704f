// The office's part of the tutorial: every time the office comes to rest it looks at the office steps in a
// fixed order and shows at most one.
#include <cstdint>
#include <cstdlib>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "game/caseflow/CaseStart.h"
#include "game/foundation/Case.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "engine/core/CCMenu.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/NewspaperScreen.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CandyButtons.h"
#include "game/office/NewspaperManager.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/LayerWithWindows.h"
#include "game/frontend/TutorialNote.h"
#include "game/office/BoostDeliveryPopup.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/ItemDeliveredPopup.h"
#include "game/office/TimersPopup.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

// Shared by every waiting highlight, so that cancelTutorialHighlights() can find them whatever
// their step.
constexpr int kHighlightActionTag = 107;
constexpr int kTimedItem = 45;
constexpr int kCaseDrawerSlot = 15;
constexpr int kNewspaperSlot = 3;
constexpr int kFurnitureCategory = 1;
// The office's state while the newspaper page is open.
constexpr int kStateNewspaperPage = 1;

// A highlight the office places itself replaces the pointer and window of the step before.
void addTutorialPieces(CCNode* office, const TutorialPieces& pieces)
{
    TutorialPieces::removeAllWithTag(office, TutorialManager::kPointerTag);
    TutorialPieces::removeAllWithTag(office, TutorialManager::kWindowsTag);
    if (pieces.windows)
        office->addChild(pieces.windows, TutorialManager::kWindowsZ, TutorialManager::kWindowsTag);
    if (pieces.pointer)
        office->addChild(pieces.pointer, TutorialManager::kPointerZ, TutorialManager::kPointerTag);
}

TutorialManager* tutorial()
{
    return TutorialManager::sharedManager();
}

int status(int step)
{
    // The script reads 0 as still to show, 1 as showing and 2 as done. Step 31 is the exception
    // and counts on to 4.
    return tutorial()->stepStatus(step);
}

bool caseSolved(int id)
{
    Case* c = Case::getCase(id);
    return c && c->solved;
}

// Step 41's hands stand over the furniture and the step's other pieces.
constexpr int kCandyHandsZ = 32;

CCRect2D grown(const CCRect2D& r, float left, float down, float wider, float higher)
{
    // The first two margins move the origin, the last two are added to the whole size. Margins of
    // 15, 15, 25, 25 therefore leave 15 at the left and below, but 10 at the right and above.
    return CCRect2D(r.origin.x - left, r.origin.y - down, r.size.width + wider, r.size.height + higher);
}

CCRect2D inflated(const CCRect2D& r, float d)
{
    return grown(r, d, d, 2 * d, 2 * d);
}

CCRect2D shopButtonWindow(const CCRect2D& r)
{
    return grown(r, 3, 3, 6, 10);
}

// The node's box centred on its position, in screen coordinates.
CCRect2D centredBox(const CCNode* node)
{
    // The position is converted through the parent, so a node without one gives an empty
    // rectangle, as does null.
    if (!node || !node->getParent())
        return CCRect2D();
    const CCSize2D size = node->getContentSize();
    const float sx = node->getScaleX(), sy = node->getScaleY();
    const CCPoint2D centre = node->getParent()->localToWorld(node->getPosition());
    return CCRect2D(centre.x - size.width * sx / 2, centre.y - size.height * sy / 2, size.width * sx,
                    size.height * sy);
}

// A pointer at the pause button: the arrow a little up, the hand a little down, both right of its centre.
CCNode* pausePointer(bool arrow)
{
    const CCPoint2D at = TopBar::getPauseButtonPosition();
    TutorialArrow* pointer = arrow ? TutorialArrow::create(1) : TutorialArrow::createHand(CCRect2D(at, CCSize2D()), 1);
    if (!pointer)
        return nullptr;
    const CCSize2D size = pointer->getContentSize();
    // For a pointer of 40 by 40 at (450, 300) the arrow goes to (470, 310) and the hand to (470,
    // 290).
    pointer->setPosition(CCPoint2D(at.x + size.width / 2, at.y + (arrow ? size.height / 4 : -size.height / 4)));
    return pointer;
}

// Tools, posters or bonus cases wait for their unlock popups.
bool unlockPopupWaiting()
{
    return !OfficeScene::toolUnlockQueue().empty() || !OfficeScene::posterUnlockQueue().empty() ||
           !OfficeScene::bonusCaseUnlockQueue().empty();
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

// A chain of gates in which the order matters: each block may rely on the steps above it being
// past. A return ends the work for this rest, either because something was shown or because the
// step has to wait for the shop, a popup or a dialogue.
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
    // Skipped, every step reads as done: the script would only run its side effects (the newspapers finished
    // at once while case 4 waits).
    if (manager->skip)
        return;
    // The step chosen last is shown when the script ends without stopping.
    int last = 0;
    // Captures by reference, so it triggers whatever step was chosen by the time it is called; 0
    // triggers nothing.
    const auto finish = [&]() {
        if (last)
            manager->trigger(last);
    };
    if (status(1) != 2)
        last = 1;
    // Step 5 was shown at an earlier rest. It is closed now, and unless case 2 is solved already
    // the first case starts and replaces this scene.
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
        // Step 10 is closed by its successor, a pattern used by many steps: the old one becomes 2
        // just before the new one is triggered.
        manager->setStepStatus(10, 2);
        manager->trigger(11);
        return;
    }
    // The shop's own steps show only over the open shop (a rest between the shop button and the shop leaves
    // them for later).
    const bool shopOpen = dynamic_cast<ShopScreen*>(currentPopup) != nullptr;
    if (status(12) == 0) {
        if (!shopOpen)
            return;
        manager->setStepStatus(11, 2);
        manager->trigger(12);
        return;
    }
    // At status 1 the script waits here. It does not close step 12 itself.
    if (status(12) != 2)
        return;
    if (status(13) == 0) {
        if (shopOpen)
            manager->trigger(13);
        return;
    }
    if (status(13) == 1) {
        if (!shopOpen)
            return;
        // The second rest with the shop open closes step 13 and moves on to step 14, whose window
        // shows the first row.
        manager->setStepStatus(13, 2);
        manager->trigger(14);
        return;
    }
    if (status(14) == 1) {
        manager->setStepStatus(14, 2);
        return;
    }
    if (status(47) != 2) {
        // The drawer's highlight would dim a popup it cannot be closed under: the unlocks go first.
        if (!itemChosen(57) || currentPopup || unlockPopupWaiting())
            return;
        // Put back to 0 because highlightSlotForStep() leaves the step at 1. Until the step reads
        // 2, each rest that gets this far asks for the highlight again.
        manager->setStepStatus(47, 0);
        manager->trigger(47);
        return;
    }
    if (TopBar::getShownLevel() <= 1)
        return;
    for (int step : {22, 25, 26, 27})
        if (status(step) == 0) {
            if ((step == 26 || step == 27) && !shopOpen)
                return;
            // A step that trigger() turns down does not block the loop; the next one in the list
            // is tried.
            if (manager->trigger(step))
                return;
        }
    if (status(48) == 0) {
        // Looked up, not made: a lookup must not start a countdown for an item never ordered.
        SingleFurnitureItemDescription* truck = ProfileManager::getInstance()->getOfficeItem(kTimedItem);
        CountdownTimer* countdown = truck ? CountdownTimerManager::sharedManager()->findTimer(truck) : nullptr;
        // With no countdown, or one that has run out, there is nothing left to speed up. Steps 27
        // and 30 are marked done, which takes the script past the two blocks for ordering and
        // boosting.
        if (!countdown || countdown->getRemaining() <= 0) {
            manager->setStepStatus(27, 2);
            manager->setStepStatus(30, 2);
        }
        // The item has arrived. In states 5 and 2 the script waits unless step 48 was the latest;
        // otherwise an open popup may bring step 31 straight away.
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
        if (!shopOpen)
            return;
        manager->setStepStatus(27, 2);
        if (manager->trigger(29))
            return;
    }
    if (status(30) == 0) {
        SingleFurnitureItemDescription* truck = ProfileManager::getInstance()->getOfficeItem(kTimedItem);
        // Takes two rests: the first opens the boost popup, and a later one finds it open and
        // triggers step 30, which needs the popup's button for its window.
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
        // The note belongs over the delivery popup, so the step waits at 0 until that popup is the
        // current one.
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
        // Status 4 falls to the default branch from now on and lets the script past this switch.
        manager->setStepStatus(31, 4);
        manager->trigger(39);
        return;
    default:
        break;
    }
    // One step per rest, the first in order that still reads 0. When 39, 40 and 41 have all left
    // 0, step 42 closes them together and the profile is saved.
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
        // With case 3 unsolved the script goes on to step 48 once the office is clear. With it
        // solved, steps 42 and 45 are closed without being shown, and the script continues.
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
        // No delay here, unlike the 10.5 seconds in prepareTutorialStep(). The callback sets step
        // 48 to 2, so a later rest gets to step 19.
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
    if (TopBar::getShownLevel() < 3)
        return;
    if (advanceNewspaperTutorial(last))
        finish();
}

// Steps 32 to 35, 43 and 44. True asks the caller to trigger the step put in last; false means
// that this rest is dealt with, whether or not something was shown.
bool Office::advanceNewspaperTutorial(int& last)
{
    TutorialManager* manager = tutorial();
    if (status(32) == 1) {
        // The office is clear but step 32 is unanswered, so its highlight is placed again after a
        // tenth of a second, except during the candy search.
        if (currentPopup == nullptr && !placingItem && !unlockPopupWaiting()) {
            if (officeState != kStateCandySearch)
                scheduleTutorialHighlight(32, 0.1f);
            return false;
        }
        if (dynamic_cast<ShopScreen*>(currentPopup) || placingItem)
            return false;
        if (officeState != kStateNewspaperPage)
            return false;
        // The page is open, so a highlight of step 32 still waiting must not appear over it.
        cancelTutorialHighlights();
        if (!dynamic_cast<NewspaperScreen*>(currentPopup))
            return false;
        last = 33;
        return true;
    }
    if (status(32) == 0) {
        last = 32;
        return true;
    }
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const int held = profile ? profile->newspapers : 0;
    if (held == 0 && status(33) == 0) {
        // When step 32 was the latest, this waits for the page and then goes on to step 33.
        // Otherwise step 32 is set back and shown again.
        if (manager->currentStep == 32) {
            if (dynamic_cast<NewspaperScreen*>(currentPopup)) {
                manager->setStepStatus(32, 2);
                manager->trigger(33);
            }
            return false;
        }
        manager->setStepStatus(32, 0);
        last = 32;
        return true;
    }
    Case* newspaperCase = Case::getCase(4);
    if (held == 0 && !(newspaperCase && newspaperCase->finished)) {
        // Newspapers come at once until the player holds enough for case 4.
        NewspaperManager::sharedManager()->deliverAllNow();
        // Both steps return to 0, so the newspaper lesson runs again from step 32 at the next
        // rest.
        manager->setStepStatus(32, 0);
        manager->setStepStatus(33, 0);
        return false;
    }
    if (status(35) == 0) {
        manager->trigger(35);
        return false;
    }
    if (status(35) == 1)
        return false;
    // Once case 5 is solved or finished, the hints below have ended. An open dialogue just
    // postpones them.
    Case* fifth = Case::getCase(5);
    if ((fifth && (fifth->solved || fifth->finished)) || dialogFrame)
        return false;
    if (status(43) == 0 && manager->trigger(43)) {
        // Step 43's pointer is raised to the top bar's level, or to the default level when there
        // is no bar.
        if (CCNode* hand = findChildByTag(TutorialManager::kPointerTag))
            hand->setZOrder(topBar ? topBar->getZOrder() : kTopBarZ);
        return false;
    }
    if (held > 0) {
        if (status(44) == 0)
            manager->trigger(44);
        return false;
    }
    if (NewspaperManager::sharedManager()->stackSize <= 0)
        return false;
    if (currentPopup) {
        // The hand would stay above a popup, so it is taken away. With the popup gone, a later
        // rest resets step 43 and brings it back.
        removeChildByTag(TutorialManager::kPointerTag, true);
        return false;
    }
    manager->setStepStatus(43, 0);
    last = 43;
    return true;
}

// Locks or unlocks controls for a step and fills in its window and pointer. Steps whose target has
// to scroll or settle first leave the pieces empty and schedule placeTutorialHighlight() instead.
void Office::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    auto* shop = dynamic_cast<ShopScreen*>(currentPopup);
    switch (stepId) {
    case 1:
        openOnlySlot(kSlotMirror);
        pieces.windowAndHand(getFurnitureRect(kSlotMirror), 1);
        break;
    case 10:
        TopBar::disableMenu();
        TopBar::bumpCounter(false, TopBarMoney, true);
        disableFurnitureTouches();
        disableButtons();
        pieces.windowAndArrow(TopBar::getMoneyRect(), 1);
        break;
    case 11:
    case 25:
        // Step 11 follows step 10, which has already shut the menu and the furniture. Step 25
        // comes without such a predecessor and shuts them itself.
        if (stepId == 25) {
            TopBar::disableMenu();
            disableFurnitureTouches();
        }
        setShopButtonEnabled(true);
        pieces.windowAndHand(shopButtonWindow(getShopButtonRect()), 0);
        break;
    case 12:
    case 26:
        setShopButtonEnabled(false);
        if (!shop)
            break;
    {
        // The furniture, where items 57 and 45 are sold, wherever the grid puts its button.
        const int button = shop->categoryButtonIndex(kFurnitureCategory);
        // The whole row is shut first and the one button opened afterwards; the other way round it
        // would be shut too.
        shop->disableCategoryButtons();
        shop->setBackEnabled(false);
        shop->setCloseEnabled(false);
        shop->setCategoryButtonEnabled(button, true);
        pieces.windowAndHand(shop->categoryButtonRect(button), 1);
        break;
    }
    case 13:
        if (shop) {
            // Scrolled before scrolling is locked, so the player can't move the list away from the
            // highlighted row.
            shop->scrollListToTop();
            shop->setListScrollEnabled(false);
        }
        scheduleTutorialHighlight(stepId, 0.0f);
        break;
    case 14:
        if (shop) {
            // The purchase is made: the way out of the shop, shut since step 12, opens again.
            shop->setCloseEnabled(true);
            pieces.windowAndHand(shop->itemRect(0), 1);
        }
        break;
    case 15:
    case 22: {
        openOnlySlot(kSlotSkills);
        CCRect2D rect = getFurnitureRect(kSlotSkills);
        if (stepId == 22)
            rect = inflated(rect, 10);
        pieces.windowAndHand(rect, 1);
        break;
    }
    case 18:
    case 24:
        TopBar::enableMenu();
        pieces.pointer = pausePointer(stepId == 18);
        break;
    case 19:
    case 47:
        scheduleTutorialHighlight(stepId, 0.0f);
        break;
    case 27:
        if (shop) {
            shop->scrollListToTop();
            shop->setListScrollEnabled(false);
            // The scroll takes 0.001 seconds and the highlight comes at 0.002, after the list has
            // stopped.
            shop->scrollListTo(0, 0.001f);
        }
        scheduleTutorialHighlight(stepId, 0.002f);
        break;
    case 29:
        if (shop)
            pieces.windowAndHand(shop->itemRect(shop->rowOfItem(kTimedItem)), 1);
        break;
    case 30:
        // The delivery waits for the shop under the boost to close: its close button opens again.
        if (auto* covered = dynamic_cast<ShopScreen*>(suspendedPopup))
            covered->setCloseEnabled(true);
        if (auto* boost = dynamic_cast<BoostDeliveryPopup*>(currentPopup)) {
            // With its close button shut, the boost popup is left through the highlighted button.
            boost->setCloseEnabled(false);
            pieces.windowAndHand(boost->getButtonRect(), 1);
        }
        break;
    case 31:
        if (auto* delivered = dynamic_cast<ItemDeliveredPopup*>(currentPopup))
            pieces.window(delivered->getFrameRect());
        break;
    case 32:
    case 48:
        // A long pause before the first hint. When advanceTutorial() places these steps itself it
        // uses 0.1 seconds or none.
        scheduleTutorialHighlight(stepId, 10.5f);
        break;
    case 33:
        if (auto* newspaper = dynamic_cast<NewspaperScreen*>(currentPopup))
            if (CCMenu* menu = newspaper->getCloseMenu())
                menu->setEnabled(false);
        scheduleTutorialHighlight(stepId, 0.5f);
        break;
    case 35: {
        openOnlySlot(kSlotDrawer);
        pieces.windowAndHand(grown(getFurnitureRect(kSlotDrawer), 15, 15, 25, 25), 1);
        break;
    }
    case 39:
        disableFurnitureTouches();
        TopBar::disableMenu();
        setShopButtonEnabled(false);
        pieces.windowAndHand(getCandiesButtonRect(), 2);
        break;
    case 41:
        // Opens the shop button and furniture that step 39 had shut.
        setShopButtonEnabled(true);
        enableFurnitureTouches();
        addCandyTutorialHands();
        break;
    default:
        break;
    }
}

CCRect2D Office::getShopButtonRect() const
{
    return centredBox(shopButton);
}

CCRect2D Office::getCandiesButtonRect() const
{
    return centredBox(candiesButton);
}

void Office::openOnlySlot(int slotType)
{
    // Shutting everything comes first, since it would also undo the one slot enabled at the end.
    disableFurnitureTouches();
    disableButtons();
    setFurnitureTouchEnabled(slotType, true);
}

void Office::addCandyTutorialHands()
{
    for (int object : {15, 16, 0, 18}) {
        // Slots without an item get no hand, as there is nothing to point at.
        if (!getItemOfSlot(object))
            continue;
        CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png");
        if (!hand)
            continue;
        const CCRect2D rect = getFurnitureRect(object);
        hand->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        // The hand hangs by its top middle from the item's lower edge: for an item at (100, 60)
        // and 80 wide that is (120, 60).
        hand->setPosition(CCPoint2D(rect.origin.x + rect.size.width / 4, rect.origin.y));
        CCAction* pulse = hand->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
            CCEaseSineOut::create(CCScaleTo::create(0.2f, 0.9f)), CCEaseSineIn::create(CCScaleTo::create(0.2f, 1.0f)),
            CCDelayTime::create(0.2f), nullptr))));
        // Out of step with each other.
        for (int i = 0; i < 3; ++i)
            pulse->step(static_cast<float>(std::rand()) / 2147483648.0f);
        addChild(hand, kCandyHandsZ, TutorialManager::kHandsTag);
    }
}

void Office::onShopClosedInTutorial()
{
    // Highlights still waiting may be aimed at rows of the closed shop, so they go before the
    // script picks the next step.
    cancelTutorialHighlights();
    advanceTutorial();
}

void Office::startFirstCase()
{
    Case* first = Case::getCase(2);
    if (!first)
        return;
    // The run is begun and saved before the scene changes, so the profile is written even if the
    // new office can't be created.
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
    // Several highlights can wait under the same tag, hence the loop until none is found.
    while (findActionByTag(kHighlightActionTag))
        stopActionByTag(kHighlightActionTag);
}

void Office::onTutorialHighlightDue(CCNode*, void* data)
{
    placeTutorialHighlight(static_cast<int>(reinterpret_cast<intptr_t>(data)));
}

void Office::placeTutorialHighlight(int step)
{
    // This runs after a delay, so the options may have been opened meanwhile. They are closed and
    // the old window is removed even for steps that place nothing.
    TopBar::closeOptions();
    removeChildByTag(TutorialManager::kWindowsTag, true);
    switch (step) {
    case 13:
        highlightShopRow(57);
        break;
    case 27:
        highlightShopRow(kTimedItem);
        if (timerButton)
            timerButton->setVisible(true);
        break;
    case 19:
    case 47:
        highlightSlotForStep(step, kCaseDrawerSlot, grown(getFurnitureRect(kCaseDrawerSlot), 15, 15, 25, 25));
        break;
    case 32:
        // Not over the newspaper page itself.
        if (officeState == kStateNewspaperPage)
            break;
        highlightSlotForStep(step, kNewspaperSlot, grown(getFurnitureRect(kNewspaperSlot), 4, 2, 8, 6));
        break;
    case 33:
        // The page may have closed during the delay; then there is nothing to frame.
        if (auto* newspaper = dynamic_cast<NewspaperScreen*>(currentPopup)) {
            const CCRect2D rect = newspaper->getTutorialRect();
            TutorialPieces pieces;
            pieces.windowAndHand(rect, 1);
            // Moved left by its own width from where windowAndHand() put it.
            if (pieces.pointer)
                pieces.pointer->setPositionX(pieces.pointer->getPositionX() -
                                             pieces.pointer->getContentSize().width);
            addTutorialPieces(this, pieces);
        }
        break;
    case 48:
        showDefaultDialogue("Office3", 3);
        // Done as soon as the dialogue is asked for. currentStep is set by hand, because
        // advanceTutorial() tests it for 48 while the delivered item waits.
        tutorial()->setStepStatus(48, 2);
        tutorial()->currentStep = 48;
        break;
    default:
        break;
    }
}

void Office::highlightSlotForStep(int step, int slotType, const CCRect2D& rect)
{
    // Marked as showing before anything is drawn, which is how the script later knows that the
    // step was placed but not answered.
    tutorial()->setStepStatus(step, 1);
    openOnlySlot(slotType);
    TopBar::disableMenu();
    TutorialPieces pieces;
    pieces.windowAndHand(rect, 1);
    addTutorialPieces(this, pieces);
    if (const TutorialStep* row = tutorial()->findStep(step))
        if (row->hasNote && !findChildByTag(TutorialManager::kNoteTag))
            if (TutorialNote* note = TutorialNote::create(const_cast<TutorialStep*>(row))) {
                TutorialNote::popIn(note);
                addChild(note, TutorialManager::kNoteZ, TutorialManager::kNoteTag);
            }
}

void Office::highlightShopRow(int itemId)
{
    auto* shop = dynamic_cast<ShopScreen*>(currentPopup);
    if (!shop)
        return;
    const int row = shop->rowOfItem(itemId);
    // The row is brought into view first, and its rectangle is read afterwards, so that the window
    // matches the scrolled list.
    shop->scrollListTo(row, 0.0f);
    CCRect2D rect = shop->itemRect(row);
    rect.origin.x -= 2;
    rect.origin.y -= 10;
    TutorialPieces pieces;
    pieces.windowAndHand(rect, 1);
    if (pieces.pointer)
        pieces.pointer->setPosition(
            CCPoint2D(rect.origin.x + rect.size.width / 4, rect.origin.y - rect.size.height / 6));
    addTutorialPieces(this, pieces);
}
