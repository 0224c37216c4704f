// The room search's obstacles and tools: locked doors, windows and secret passages, safes, fire and quick search,
// the operations the actions call, and the case-5 tutorial's walk and its support operations.
#include <algorithm>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTMXTiledMap.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/rooms/ClockWidget.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/IntuitionBar.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomPick.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/rules/Ability.h"
#include "game/ui/LayerWithWindows.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

constexpr int kTutorialCase = 5;
constexpr int kTutorialRoom = 4;
constexpr int kStepNotShown = 0;
constexpr int kStepShown = 1;
constexpr int kStepDone = 2;
constexpr int kHandTag = 4018;
constexpr int kTutorialDimTag = 7999;
constexpr int kTutorialDimZ = 29;
// The frame round a room the picked tool opens, and round a room a quick search makes cheaper.
const CCColorRGB8 kPassageMarkColour(255, 186, 32);
const CCColorRGB8 kQuickTargetColour(164, 223, 44);
constexpr float kMarkEdge = 4.0f;
constexpr unsigned char kMarkOpacity = 230;
constexpr unsigned char kMarkDimOpacity = 90;
constexpr int kRoomRunAbility = 156;

TutorialManager* tutorial()
{
    return TutorialManager::sharedManager();
}

// Steps move from not shown through shown to done, and the checks below compare against these
// three values.
int status(int step)
{
    return tutorial()->stepStatus(step);
}

// Gives null for a null object as well as for one of another class, so callers test the result
// once.
RoomPick* asPick(CCObject* object)
{
    return dynamic_cast<RoomPick*>(object);
}

void removeAllTagged(CCNode* parent, int tag)
{
    // The lookup yields one child at a time, so it repeats until no child with the tag is left. A
    // null parent ends the loop at once.
    while (CCNode* child = parent ? parent->findChildByTag(tag) : nullptr)
        child->removeFromParent(true);
}

} // namespace

// ---- examining through an ability ----

void RoomScene::examinePickedFurniture(CCObject* object, int mode)
{
    // A pick may carry a room or an item instead of a piece; such a pick is ignored here. Modes 13
    // and 14 choose the two special examinations and other values fall to the plain one.
    RoomPick* pick = asPick(object);
    RoomFurniture* furniture = pick ? pick->getFurniture() : nullptr;
    if (!furniture)
        return;
    if (mode == 13)
        examineAndSearch(furniture);
    else if (mode == 14)
        examineAllItems(furniture);
    else
        examineFurniture(furniture);
}

void RoomScene::examinePickedItem(CCObject* object)
{
    RoomPick* pick = asPick(object);
    if (pick && pick->getItem())
        examineItem(pick->getItem());
}

void RoomScene::markFurnitureForItems()
{
    if (roomView_)
        roomView_->markEmptyFurniture(14);
}

bool RoomScene::isCurrentRoomAlarmed() const
{
    // A bomb room counts as alarmed here even when its alarm is off, whereas isCurrentAlarmOn
    // looks at the alarm alone.
    return currentRoom_ && (currentRoom_->alarmArmed || currentRoom_->bombRoom);
}

bool RoomScene::isCurrentAlarmOn() const
{
    return currentRoom_ && currentRoom_->alarmArmed;
}

// ---- passages ----

int RoomScene::countLockedPassages(int kind) const
{
    return currentRoom_ ? currentRoom_->countPassages(kind) : 0;
}

void RoomScene::setPassagePickMode(int kind, int cost, bool switchTouches)
{
    // Old frames go first, whichever way the mode changes. Going straight from one passage kind to
    // another would otherwise leave the first kind's rooms framed beside the new ones.
    removeRoomMarks(kPassageMarkTagBase);
    if (kind != 0) {
        // The pieces' prices step back while the map shows where the tool leads.
        passagesHighlighted_ = true;
        if (roomView_)
            roomView_->hideCostLabels();
        markRoomsBehind(kind, kPassageMarkTagBase, kPassageMarkColour);
        if (switchTouches && roomView_)
            roomView_->setFurnitureTouchEnabled(false);
        // The kind and cost are stored after the frames are drawn but before the markers are
        // refreshed, so the refresh runs with the new pick already in place.
        passagePickKind_ = kind;
        passagePickCost_ = cost;
    } else {
        passagesHighlighted_ = false;
        if (roomView_) {
            roomView_->showCostLabels();
            // A locked piece keeps its price hidden unless a safe is being picked.
            roomView_->showUnlockCosts(safePickMode_);
        }
        // With switchTouches false the caller keeps charge of the furniture touches, and neither
        // branch changes them.
        if (switchTouches && roomView_)
            roomView_->setFurnitureTouchEnabled(true);
        passagePickKind_ = 0;
        passagePickCost_ = 0;
    }
    refreshRoomMarkers();
}

void RoomScene::openPickedPassage(CCObject* first, CCObject* second)
{
    RoomPick* a = asPick(first);
    RoomPick* b = asPick(second);
    if (a && b)
        openPassage(a->getRoom(), b->getRoom());
}

void RoomScene::openPassage(LogicalRoom* a, LogicalRoom* b)
{
    if (!a || !b || a == b)
        return;
    // Both rooms keep their own record of the passage, so it has to be opened from both ends;
    // opening one side would leave the way back closed.
    a->openPassageTo(b->getId());
    b->openPassageTo(a->getId());
    refreshRoomMarkers();
}

bool RoomScene::hasClosedSecretPassage() const
{
    // A picture of -1 means that this room's secret passage has not been opened yet;
    // openSecretPassage replaces it with a piece's id.
    return currentRoom_ && currentRoom_->secretPassagePicture == -1 && currentRoom_->countPassages(RoomPassageSecret) > 0;
}

void RoomScene::openSecretPassage(int pictureHere, int pictureThere)
{
    // Refuses a second opening, since the picture already recorded tells the view which piece
    // stands aside.
    if (!currentRoom_ || currentRoom_->secretPassagePicture != -1)
        return;
    LogicalRoom* other = nullptr;
    for (int id : currentRoom_->getNeighbourIds())
        if (currentRoom_->getPassageKind(id) == RoomPassageSecret) {
            // An id that names no room opens nothing.
            other = findRoom(id);
            // The search ends at the first secret neighbour, even when its id names no room, so a
            // second secret passage is not tried.
            break;
        }
    if (!other) {
        gameLog("rooms: room %d has no secret passage to a room; nothing opens", currentRoom_->getId());
        return;
    }
    currentRoom_->openPassageTo(other->getId());
    other->openPassageTo(currentRoom_->getId());
    // The two ends may hide the passage behind different pieces, so both rooms get their own id.
    // When a room is shown later, the view's rebuild compares this id with its furniture and sets
    // the piece aside without the slide.
    currentRoom_->secretPassagePicture = pictureHere;
    other->secretPassagePicture = pictureThere;
    // Just the piece in the room on view is moved now; the far room's piece is handled by its next
    // rebuild.
    if (roomView_)
        roomView_->slideSecretFurniture(pictureHere);
    refreshRoomMarkers();
    if (TabbedGUI* bar = getTabBar())
        bar->refresh(false, true);
}

void RoomScene::highlightPassages()
{
    // Unlike setPassagePickMode, this leaves the pick kind and cost alone and draws no frames. It
    // needs unhighlightPassages afterwards to bring back the prices and the furniture touches.
    passagesHighlighted_ = true;
    if (roomView_) {
        roomView_->hideCostLabels();
        roomView_->setFurnitureTouchEnabled(false);
    }
}

void RoomScene::removeRoomMarks(int tagBase)
{
    if (!map_)
        return;
    // Goes over the whole room list rather than the current room's neighbours, so frames drawn
    // while the player stood in another room are found too.
    for (LogicalRoom* room : rooms_)
        removeAllTagged(map_, tagBase + room->getId());
}

void RoomScene::markRoomsBehind(int kind, int tagBase, const CCColorRGB8& colour)
{
    if (!currentRoom_ || !map_)
        return;
    // The tag is the base plus the room id, so two tag bases can frame the same room
    // independently, and removeRoomMarks can clear one set without the other.
    for (int id : currentRoom_->getNeighbourIds()) {
        LogicalRoom* room = findRoom(id);
        // A neighbour listed twice is framed once.
        if (!room || currentRoom_->getPassageKind(id) != kind || map_->findChildByTag(tagBase + id))
            continue;
        // The rectangle is used directly as position and size because the frame becomes a child of
        // the map, in whose coordinates the room lies.
        const CCRect2D rect = room->getRect();
        CCNode* mark = CCNode::create();
        mark->setPosition(rect.origin);
        mark->setContentSize(rect.size);
        const float w = rect.size.width;
        const float h = rect.size.height;
        // The side bars stop short of the top and bottom bars, so the translucent bars never
        // overlap in the corners. A room of 100 by 60 gets horizontal bars of 100 by 4 at heights
        // 0 and 56, and side bars of 4 by 52 starting at height 4.
        const CCRect2D edges[] = {CCRect2D(0, 0, w, kMarkEdge), CCRect2D(0, h - kMarkEdge, w, kMarkEdge),
                                  CCRect2D(0, kMarkEdge, kMarkEdge, h - 2 * kMarkEdge),
                                  CCRect2D(w - kMarkEdge, kMarkEdge, kMarkEdge, h - 2 * kMarkEdge)};
        for (const CCRect2D& edge : edges) {
            CCLayerColor* bar =
                CCLayerColor::create(CCColorRGBA8(colour.r, colour.g, colour.b, kMarkOpacity), edge.size.width,
                                     edge.size.height);
            if (!bar)
                continue;
            bar->setPosition(edge.origin);
            // Breathes, so it reads as "pick me" rather than as a wall.
            bar->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
                CCSequence::create(CCFadeTo::create(0.5f, kMarkDimOpacity), CCFadeTo::create(0.5f, kMarkOpacity),
                                   nullptr))));
            mark->addChild(bar);
        }
        // Above the overlays (6) and the time plates (5, 7), under the player marker.
        map_->addChild(mark, 8, tagBase + id);
    }
}

void RoomScene::showQuickSearchTargets()
{
    // Clears the frames of an earlier room first; the neighbours reached by open passages differ
    // from room to room.
    removeRoomMarks(kQuickTargetTagBase);
    // The cheaper moves lead through open passages; the open panel would hide the map's prices.
    if (roomView_)
        roomView_->closeItemsPanel();
    markRoomsBehind(RoomPassageOpen, kQuickTargetTagBase, kQuickTargetColour);
}

void RoomScene::unhighlightPassages()
{
    passagesHighlighted_ = false;
    // Clears both sets of frames, so one call ends either a passage pick or a quick search
    // display. The safe pick mode is kept and decides again whether locked pieces show a price.
    removeRoomMarks(kPassageMarkTagBase);
    removeRoomMarks(kQuickTargetTagBase);
    if (roomView_) {
        roomView_->showCostLabels();
        roomView_->showUnlockCosts(safePickMode_);
        roomView_->setFurnitureTouchEnabled(true);
    }
}

void RoomScene::runToPickedRoom(CCObject* object)
{
    RoomPick* pick = asPick(object);
    if (pick && pick->getRoom())
        onRoomPicked(pick->getRoom(), false);
}

void RoomScene::finishPassagePick()
{
    // Does nothing unless an ability is waiting for a passage. The ability with id 156 is left
    // selected, so opening a piece does not end it.
    if (!selectedAbility || getPickMode() != kPickPassage || selectedAbility->getId() == kRoomRunAbility)
        return;
    passagePickUsed_ = true;
    // Kept in a local because the selection is cleared below, after the activation has been
    // posted. The event must name the ability while it is still the selected one.
    Ability* ability = selectedAbility;
    MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
    onAbilitySelected(nullptr);
}

// ---- safes ----

void RoomScene::setSafePickMode(int mode, int cost)
{
    safePickMode_ = mode;
    // A cost of -1 marks that no safe is being picked, which keeps it apart from a pick that costs
    // 0.
    safePickCost_ = mode != 0 ? cost : -1;
    if (roomView_)
        roomView_->showUnlockCosts(mode);
}

int RoomScene::countLockedFurniture() const
{
    int count = 0;
    if (currentRoom_)
        for (const RoomFurniture* furniture : currentRoom_->getFurniture())
            if (furniture->isLocked())
                ++count;
    return count;
}

bool RoomScene::canUnlockSafe() const
{
    // With no locked piece left the answer is still yes if a passage pick was used, as long as the
    // room has no armed alarm and no bomb. With neither a locked piece nor a used pick it is no,
    // whatever the alarm says.
    if (countLockedFurniture() == 0 && !passagePickUsed_)
        return false;
    return !isCurrentRoomAlarmed();
}

// ---- fire ----

void RoomScene::setRoomOnFire(int roomId, int value)
{
    // Works for any room by id, not just the current one, so the markers on the map are refreshed
    // rather than the room view.
    LogicalRoom* room = findRoom(roomId);
    if (!room) {
        gameLog("rooms: no room %d to set on fire", roomId);
        return;
    }
    room->onFire = value;
    refreshRoomMarkers();
}

// ---- the case-5 tutorial ----

void RoomScene::updateTutorial()
{
    // Walks the steps in order and stops at the first one that trigger accepts, so one call shows
    // at most one new step. When trigger refuses a step, the walk goes on to the next candidate.
    // Callers can repeat the call freely, since steps already shown are passed over. Outside the
    // tutorial case it goes straight to the unlock popup.
    Case* caseRecord = getCase();
    const bool tutorialCase = caseRecord->id == kTutorialCase && !caseRecord->finished;
    if (tutorialCase) {
        // Until the search is ready the tutorial case does nothing at all, not even the unlock
        // popup.
        if (!searchReady_)
            return;
        TutorialManager* manager = tutorial();
        for (int step : {401, 402, 403, 404})
            if (status(step) == kStepNotShown && manager->trigger(step))
                return;
        // 404 is shown on entering the first room, whose entry was held back: tell it now. The walk goes on
        // to the next room at once, or the player would stand in that room with nothing to follow.
        if (status(404) == kStepShown) {
            // Marked done before the entry is posted, so a later pass skips this block and the
            // entry is not told twice from here.
            manager->setStepStatus(404, kStepDone);
            for (int tag : {80001, 7999, 8000, kHandTag})
                removeAllTagged(this, tag);
            postRoomEntered();
        }
        for (int step : {405, 413, 414, 415})
            if (status(step) == kStepNotShown && manager->trigger(step))
                return;
        // Here the room is looked up by its id, and step 406 waits until the player has entered it
        // at least once.
        LogicalRoom* room4 = findRoom(kTutorialRoom);
        if (status(406) == kStepNotShown && room4 && room4->getEntryCount() > 0 && manager->trigger(406))
            return;
        if (status(417) == kStepNotShown && manager->trigger(417))
            return;
        // The steps from here on answer what the player did in room 4, so they wait for a first
        // search there.
        if (!tutorialFurnitureInRoom4_)
            return;
        // Piece 4 leads to step 408; another piece leads to 407 instead. Since 408 then stays not
        // shown, the next search comes back to this choice, until piece 4 has been searched.
        if (status(408) == kStepNotShown && manager->trigger(tutorialFurniture4_ ? 408 : 407))
            return;
        if (status(408) == kStepNotShown || !tutorialItemAfter408_)
            return;
        // The same pattern for items: item 50 leads to 409, another one to 412, and the choice
        // stays open while 409 is not shown.
        if (status(409) == kStepNotShown && manager->trigger(tutorialItem50_ ? 409 : 412))
            return;
        // Requires exactly the shown state. Once 409 is done, neither 416 nor 411 is triggered and
        // the unlock popup is not reached by this path.
        if (status(409) != kStepShown)
            return;
        for (int step : {416, 411})
            if (status(step) == kStepNotShown && manager->trigger(step))
                return;
    }
    showNextUnlockPopup();
}

void RoomScene::onTutorialFurnitureSearched(RoomFurniture* furniture)
{
    if (!furniture || getCase()->id != kTutorialCase || !currentRoom_ || currentRoom_->getId() != kTutorialRoom)
        return;
    // Recorded even when step 406 has not been shown yet, so the walk knows of the search although
    // no update is scheduled for it.
    tutorialFurnitureInRoom4_ = true;
    if (status(406) == kStepNotShown)
        return;
    if (furniture->getId() == 4) {
        tutorialFurniture4_ = true;
        // The next step comes 0.9 seconds later rather than within the search itself. The flag is
        // already set, so the delayed pass picks 408.
        afterDelay(0.9f, static_cast<CCCallFuncCallback>(&RoomScene::updateTutorial));
        return;
    }
    tutorialFurniture4_ = false;
    // Piece 14 clears the flag like other wrong pieces but schedules no update, so searching it
    // brings up no step by itself.
    if (furniture->getId() != 14)
        afterDelay(0.9f, static_cast<CCCallFuncCallback>(&RoomScene::updateTutorial));
}

void RoomScene::onTutorialItemFound(RoomItem* item)
{
    // Finds made before step 408 was shown do not count towards the walk.
    if (!item || getCase()->id != kTutorialCase || !currentRoom_ || currentRoom_->getId() != kTutorialRoom ||
        status(408) == kStepNotShown)
        return;
    tutorialItemAfter408_ = true;
    if (item->getId() == 50) {
        // The right item moves the walk on as well: nothing else would call it again.
        tutorialItem50_ = true;
        // Called at once, not delayed: the walk can now choose 409 because the item flag was set
        // first.
        updateTutorial();
    } else if (status(416) == kStepNotShown) {
        // A wrong item withdraws an earlier right one just while step 416 has not been shown;
        // afterwards it changes nothing and starts no update.
        tutorialItem50_ = false;
        updateTutorial();
    }
}

bool RoomScene::tutorialStepsWaitOnEntry() const
{
    // Step 415 is left out on purpose of the check's result: the answer turns false once 405, 413
    // and 414 have been shown.
    return status(405) == kStepNotShown || status(413) == kStepNotShown || status(414) == kStepNotShown;
}

void RoomScene::afterTutorialRoomEntry()
{
    // The entry is told before the tutorial goes on, so a new step appears after the listeners
    // have heard of the room.
    postRoomEntered();
    // Room 4's steps come on entering a room after the three walking steps.
    if (status(415) == kStepNotShown || status(406) == kStepNotShown)
        updateTutorial();
}

CCRect2D RoomScene::getClockHighlightRect() const
{
    if (!clock_)
        return CCRect2D();
    // The margin is taken from the width in both directions. A clock of 100 by 80 at (10, 20)
    // gives a width of 110 and an offset of 5.5, so the result is 110 by 91 at (4.5, 14.5).
    const CCRect2D box = clock_->getBoundingBox();
    const float width = 1.1f * box.size.width;
    return CCRect2D(box.origin.x - 0.05f * width, box.origin.y - 0.05f * width, width, box.size.height + 0.1f * width);
}

CCRect2D RoomScene::getRoomRect(int index) const
{
    // The index is a position in the room list counted from 1, not a room id; the touch methods
    // below count the same way. A bad index is logged and gives an empty rectangle.
    if (index < 1 || index > static_cast<int>(rooms_.size()) || !map_) {
        gameLog("rooms: the tutorial names room %d of %zu", index, rooms_.size());
        return CCRect2D();
    }
    const CCRect2D rect = rooms_[static_cast<size_t>(index - 1)]->getRect();
    // Both corners, so that a scaled map gives the room's size on screen too.
    const CCPoint2D low = map_->localToWorld(rect.origin);
    const CCPoint2D high = map_->localToWorld(CCPoint2D(rect.getMaxX(), rect.getMaxY()));
    return CCRect2D(low.x, low.y, high.x - low.x, high.y - low.y);
}

CCRect2D RoomScene::getIntuitionHighlightRect() const
{
    if (!intuitionBar_ || !intuitionBar_->getParent())
        return CCRect2D();
    const CCRect2D box = intuitionBar_->getBoundingBox();
    // The bar's box is in its parent's coordinates, so its origin is converted through the parent.
    const CCPoint2D origin = intuitionBar_->getParent()->localToWorld(box.origin);
    const float w = box.size.width;
    const float h = box.size.height;
    // The window is much wider than the bar but shares its centre. A bar of 20 by 100 at (50, 30)
    // gives x = 50 + 10 - 40 - 5 = 15 and a width of 90, so both centres lie at 60; vertically it
    // runs from 20 to 150.
    return CCRect2D(origin.x + w / 2 - 2 * w - 5, origin.y - 10, 4 * w + 10, 1.1f * h + 20);
}

void RoomScene::disableAllRoomTouches()
{
    for (LogicalRoom* room : rooms_)
        room->touchEnabled = false;
}

void RoomScene::enableRoomTouch(int index)
{
    if (index >= 1 && index <= static_cast<int>(rooms_.size()))
        rooms_[static_cast<size_t>(index - 1)]->touchEnabled = true;
    else
        gameLog("rooms: the tutorial names room %d of %zu", index, rooms_.size());
}

void RoomScene::disableRoomTouch(int index)
{
    if (index >= 1 && index <= static_cast<int>(rooms_.size()))
        rooms_[static_cast<size_t>(index - 1)]->touchEnabled = false;
    else
        gameLog("rooms: the tutorial names room %d of %zu", index, rooms_.size());
}

void RoomScene::highlightRoomView()
{
    if (!roomView_)
        return;
    // Both corners are converted, so a scaled view still gives the right size on screen.
    const CCSize2D size = roomView_->getContentSize();
    // The walls are centred on the view's origin line.
    const CCPoint2D low = roomView_->localToWorld(CCPoint2D(0, -size.height / 2));
    const CCPoint2D high = roomView_->localToWorld(CCPoint2D(size.width, size.height / 2));
    showTutorialWindow(CCRect2D(low.x, low.y, high.x - low.x, high.y - low.y));
}

void RoomScene::highlightRoomViewPart(int part)
{
    if (!roomView_)
        return;
    // Pieces are counted from 0, unlike the tutorial's rooms, which are counted from 1.
    if (part < 0 || part >= roomView_->countFurniture()) {
        gameLog("rooms: the tutorial names piece %d of %d", part, roomView_->countFurniture());
        return;
    }
    showTutorialWindow(getFurnitureRect(part));
}

void RoomScene::showTutorialWindow(const CCRect2D& window)
{
    // The former window is removed first, so two dimming layers never stack up under this tag.
    removeAllTagged(this, kTutorialDimTag);
    if (LayerWithWindows* layer = LayerWithWindows::createWithWindow(window))
        addChild(layer, kTutorialDimZ, kTutorialDimTag);
}

// A piece's rectangle in the room view, on screen.
CCRect2D RoomScene::furnitureRectOnScreen(int index) const
{
    if (!roomView_)
        return CCRect2D();
    // The view returns the rectangle in its own coordinates; the two corners are then carried to
    // the screen so that scaling is included.
    const CCRect2D rect = roomView_->getFurnitureRect(index);
    const CCPoint2D low = roomView_->localToWorld(rect.origin);
    const CCPoint2D high = roomView_->localToWorld(CCPoint2D(rect.getMaxX(), rect.getMaxY()));
    return CCRect2D(low.x, low.y, high.x - low.x, high.y - low.y);
}

CCRect2D RoomScene::getFurnitureRect(int index) const
{
    if (!roomView_)
        return CCRect2D();
    const CCRect2D rect = furnitureRectOnScreen(index);
    // Grows the rectangle by a tenth about its centre: a piece of 100 by 50 becomes 110 by 55,
    // starting 5 further left and 2.5 lower.
    const float width = rect.size.width * 1.1f;
    const float height = rect.size.height * 1.1f;
    return CCRect2D(rect.getMidX() - width / 2, rect.getMidY() - height / 2, width, height);
}

CCRect2D RoomScene::getItemRect(int index) const
{
    return roomView_ ? roomView_->getItemCellRect(index) : CCRect2D();
}

void RoomScene::showTutorialPointers(int step)
{
    // Steps 408 and 417 place hands themselves, one for each target; other steps use the pieces
    // passed to prepareTutorialStep.
    if (!roomView_ || (step != 408 && step != 417))
        return;
    std::vector<CCRect2D> targets;
    if (step == 408) {
        // Closes the rooms on the map, so the player cannot walk off while a piece has to be
        // searched.
        disableAllRoomTouches();
        for (int i = 0; i < roomView_->countFurniture(); ++i)
            targets.push_back(furnitureRectOnScreen(i));
    } else {
        for (int i = 0; i < roomView_->countPanelItems(); ++i)
            targets.push_back(roomView_->getItemCellRect(i));
    }
    for (const CCRect2D& rect : targets) {
        CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png");
        if (!hand)
            continue;
        // Anchored at the middle of its top edge, which keeps that point on the target while the
        // pulse scales the hand.
        hand->setAnchorPoint(CCPoint2D(0.5f, 1));
        hand->setScale(0.7f);
        hand->setPosition(worldToLocal(CCPoint2D(rect.getMidX(), rect.getMidY())));
        addChild(hand, 10, kHandTag);
        // Shrinks for 0.2 seconds, grows for 0.2 and rests for 0.2. The random start delay below
        // covers that same 0.6 seconds: a random value of 0 gives a delay of 0.3.
        CCActionInterval* pulse = static_cast<CCActionInterval*>(CCSequence::create(
            CCEaseSineOut::create(CCScaleTo::create(0.2f, 0.7f * 0.9f)),
            CCEaseSineIn::create(CCScaleTo::create(0.2f, 0.7f)), CCDelayTime::create(0.2f), nullptr));
        // Each hand starts at its own point of the pulse.
        const float phase = (ccRandomMinus1To1() + 1.0f) / 2.0f * 0.6f;
        hand->startAction(CCSequence::createFromPair(CCDelayTime::create(phase), CCRepeatForever::create(pulse)));
    }
}

void RoomScene::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    // Sets up one step: it fills the caller's pieces with window, arrow or hand and switches the
    // touches the step needs. Steps without a case of their own just lose the GUI touches.
    const auto roomHand = [this, &pieces](int index) { pieces.windowAndHand(getRoomRect(index), 1); };
    const auto mark = [this](int unmarked, int marked) {
        // Closes the room of the previous walking step before opening the next, so the player is
        // led along one room at a time.
        disableRoomTouch(unmarked);
        enableRoomTouch(marked);
    };
    // The GUI's highlighted entry, with the hand moved right by its height.
    const auto guiHand = [this, &pieces](bool window) {
        const CCRect2D entry = getGuiHighlightRect();
        if (window)
            pieces.windowAndHand(entry, 2);
        else
            pieces.hand(entry, 2);
        // The pointer may be absent, so the shift is applied after it was created and only when
        // there is one.
        if (pieces.pointer)
            pieces.pointer->setPositionX(pieces.pointer->getPositionX() + pieces.pointer->getContentSize().height);
    };
    // Steps 410 and 416 point at the GUI and turn its touches on in their own cases.
    if (stepId != 410 && stepId != 416)
        setGuiTouchEnabled(false);
    switch (stepId) {
    case 401:
        // Input stays off until step 403 turns it on again, when the player has to tap a room for
        // the first time.
        disableInput();
        TopBar::disableMenu();
        TopBar::setCounterVisible(TopBarPauseButton, false);
        tutorialFlag_ = false;
        break;
    case 402:
        pieces.windowAndArrow(getClockHighlightRect(), 1);
        break;
    case 403:
        enableInput();
        roomHand(8);
        break;
    case 404:
        pieces.windowAndArrow(getIntuitionHighlightRect(), 2);
        break;
    case 405:
        // Starts the chain of single open rooms: 7 here, then 6, 8 and 4 in steps 413, 414 and
        // 415. The later steps close just the room before them, so they depend on this full reset.
        disableAllRoomTouches();
        enableRoomTouch(7);
        roomHand(7);
        break;
    case 406: {
        tutorialFlag_ = true;
        // Every piece of the room, with the hand on the first.
        const int count = roomView_ ? roomView_->countFurniture() : 0;
        // Builds the smallest rectangle round the pieces. The first piece sets the bounds, because
        // the starting zeros would otherwise pull the left and bottom edges to the screen's
        // corner. Pieces spanning 10 to 60 and 50 to 120 give 10 to 120.
        float left = 0, bottom = 0, right = 0, top = 0;
        for (int i = 0; i < count; ++i) {
            const CCRect2D rect = getFurnitureRect(i);
            left = i == 0 ? rect.origin.x : std::min(left, rect.origin.x);
            bottom = i == 0 ? rect.origin.y : std::min(bottom, rect.origin.y);
            right = i == 0 ? rect.getMaxX() : std::max(right, rect.getMaxX());
            top = i == 0 ? rect.getMaxY() : std::max(top, rect.getMaxY());
        }
        pieces.window(CCRect2D(left, bottom, right - left, top - bottom));
        // An empty room has no piece to point at, so it gets no hand.
        if (count > 0)
            pieces.hand(getFurnitureRect(0), 1);
        break;
    }
    case 408:
        showTutorialPointers(408);
        break;
    case 410:
        setGuiTouchEnabled(true);
        guiHand(true);
        break;
    case 411: {
        tutorialFlag_ = false;
        // The first cell of the open panel; without a panel the rectangle is empty. It is enlarged
        // by a tenth about its centre, as getFurnitureRect does for pieces.
        const CCRect2D item = getItemRect(0);
        const float width = 1.1f * item.size.width;
        const float height = 1.1f * item.size.height;
        pieces.windowAndHand(CCRect2D(item.getMidX() - width / 2, item.getMidY() - height / 2, width, height), 1);
        break;
    }
    case 413:
        enableInput();
        // The input is on again before the room's touch is switched, as a single room must answer
        // the tap.
        mark(7, 6);
        roomHand(6);
        break;
    case 414:
        enableInput();
        mark(6, 8);
        roomHand(8);
        break;
    case 415:
        mark(8, 4);
        roomHand(4);
        break;
    case 416:
        tutorialFlag_ = false;
        // Overrides the rule above the switch for this step: the player has to use the GUI, so the
        // hand is shown without a dimming window.
        setGuiTouchEnabled(true);
        guiHand(false);
        break;
    case 417:
        showTutorialPointers(417);
        break;
    default:
        break;
    }
}
