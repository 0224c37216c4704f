/*
 * Runs the room search: it builds the map board, clock and room view from the case's tiled map,
 * then turns touches into timed steps between rooms. A touched room is checked for passage and
 * cost, a radial timer runs while the finger holds, and its completion changes the room first and
 * charges the clock second. currentRoom_, previousRoom_ and passagePickKind_ decide both what a
 * touch may do and what the map labels show. Input is closed around entries, searches and popups
 * and given back by delayed callbacks or the popup's closing. Layout, furniture, room view and
 * clock must be built in that order.
 */
#include "game/minigames/rooms/RoomScene.h"

#include <algorithm>
#include <climits>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDictionary.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTMXObjectGroup.h"
#include "engine/render/CCTMXTiledMap.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/EventData.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/RoomDefinitions.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/rooms/AlarmRepresentationNode.h"
#include "game/minigames/rooms/ClockWidget.h"
#include "game/minigames/rooms/EmergencyExitPopup.h"
#include "game/minigames/rooms/IntuitionBar.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/NotepadRoomRepresentation.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomOverlay.h"
#include "game/minigames/rooms/RoomRepresentationNode.h"
#include "game/minigames/rooms/SearchTimeControl.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

constexpr int kEnterRoomSound = 62;
// An overlay's tag on the map is this base plus the room id, so room 3 has tag 40003. Ids have to
// be unique within a map for the tag to name one overlay.
constexpr int kOverlayTagBase = 40000;
constexpr int kBombCase = 47;
constexpr int kTutorialCaseId = 5;
// Seconds between an entry, a search or a find and the event that reports it. Input is closed for
// this time. The report queues rely on one shared delay, because their callbacks carry no id of
// their own.
constexpr float kEntryDelay = 0.9f;
const CCColorRGB8 kLabelGrey(73, 71, 71);
const CCColorRGB8 kLabelRed(176, 43, 65);

CCSize2D winSize()
{
    return CCDirector::instance()->getWinSize();
}

void setShown(CCNode* node, bool shown)
{
    if (node)
        node->setVisible(shown);
}

} // namespace

RoomScene::RoomScene(Case* caseRecord, bool) : MinigameScene(MinigameTypeRoom, caseRecord) {}

// The scene owns the logical rooms. startRoom_ and pendingRoom_ are plain pointers to entries of
// rooms_, so a room must not be deleted or taken out of the list while the search runs.
RoomScene::~RoomScene()
{
    for (LogicalRoom* room : rooms_)
        delete room;
}

// Returns an autoreleased scene, so a caller that keeps it has to retain it. A null case, or a
// case whose map, start room or clock cannot be had, gives null.
RoomScene* RoomScene::create(Case* caseRecord, bool fill)
{
    if (!caseRecord)
        return nullptr;
    auto* scene = new RoomScene(caseRecord, fill);
    if (scene->initWithCase()) {
        scene->autorelease();
        return scene;
    }
    // The scheduler and the action manager hold the scene too: let go of it everywhere, and of the cell.
    scene->cleanup();
    if (currentSlot() == scene)
        currentSlot() = nullptr;
    scene->release();
    return nullptr;
}

bool RoomScene::initWithCase()
{
    Case* caseRecord = getCase();
    map_ = CCTMXTiledMap::create(resolveGameResource(caseRecord->roomMapFile));
    if (!map_) {
        gameLog("rooms: the map '%s' of case %d does not load; no room search", caseRecord->roomMapFile.c_str(),
                caseRecord->id);
        return false;
    }
    const CCSize2D win = winSize();
    board_ = CCNode::create();
    notepad_ = NotepadRoomRepresentation::create(win.height - 8);
    board_->setContentSize(notepad_->getContentSize());
    board_->setAnchorPoint(CCPoint2D(1, 0));
    board_->setPosition(CCPoint2D(win.width, 0));
    addChild(board_, 1);
    const CCSize2D boardSize = board_->getContentSize();

    const CCSize2D strip = CCSprite::createFromFrameName("searching_screen_top.png")->getContentSize();
    const float measuringWidth = 2 * strip.width;

    map_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    board_->addChild(map_, 1);
    // Centres the map in the height left under the top strip, raised by 14. With a board 700 high
    // and a strip 100 high the centre is at (700 - 100) * 0.5 + 14 = 314.
    map_->setPosition(CCPoint2D(notepad_->getContentSize().width * 0.5f, (boardSize.height - strip.height) * 0.5f + 14));
    playerMarker_ = CCSprite::createFromFrameName("searching_screen_player.png");
    map_->addChild(playerMarker_, 16);

    // These three calls depend on each other: furniture is placed by looking rooms up by id, and
    // the target room is found by reading the items that placing has created.
    loadLayout();
    placeFurniture();
    markTargetRoom();
    // Loot counts only where an item carries it: detect-loot is not spent on a search without any.
    refreshLootMarkers();
    if (!startRoom_) {
        // The search needs a room to stand in.
        gameLog("rooms: the map '%s' has no start room; no room search", caseRecord->roomMapFile.c_str());
        return false;
    }

    roomView_ = RoomRepresentationNode::create(startRoom_, this, board_, measuringWidth);
    roomView_->setAnchorPoint(CCPoint2D(0.5f, 0));
    // The view stands on its bottom edge, so it grows upwards from here: a strip 219 high puts
    // that edge 100 below the board's top. The depth of -1 keeps the view behind the notepad and
    // the map.
    roomView_->setPosition(CCPoint2D(boardSize.width * 0.5f, boardSize.height - strip.height / 2.19f));
    board_->addChild(roomView_, -1);

    notepad_->setAnchorPoint(CCPoint2D(1, 0));
    notepad_->setPosition(CCPoint2D(boardSize.width - 4, 4));
    board_->addChild(notepad_, 0);

    // Clear of the tab bar, which covers the board's left edge.
    const CCPoint2D alarmPlace(boardSize.width * 0.5f, boardSize.height * 0.5f);
    alarmAnimation_ = SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/alarm.sam"), 0, nullptr);
    if (alarmAnimation_) {
        alarmAnimation_->playSection("01", true);
        alarmAnimation_->setPosition(alarmPlace);
        alarmAnimation_->setVisible(false);
        board_->addChild(alarmAnimation_, 10);
    }
    if (caseRecord->id == kBombCase) {
        bombAnimation_ = SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/bomb.sam"), 0, nullptr);
        if (bombAnimation_) {
            bombAnimation_->playSection("bomb", true);
            bombAnimation_->setPosition(alarmPlace);
            bombAnimation_->setVisible(false);
            board_->addChild(bombAnimation_, 10);
        }
    }

    // Comes after the room view and the animations, because entering a room sets the alarm picture
    // and may open a panel, and before the intuition bar, which reads currentRoom_. The view was
    // already created with this room, so showRoom is not needed.
    setCurrentRoom(startRoom_);

    intuitionBar_ = IntuitionBar::create(caseRecord, 407, caseRecord->intuitionValue);
    if (intuitionBar_) {
        intuitionBar_->setPosition(CCPoint2D(8, 8));
        board_->addChild(intuitionBar_, 1);
        intuitionBar_->setValue(currentRoom_->getIntuition(), true);
        intuitionBar_->raiseCap(intuitionBonus_);
    }

    clock_ = ClockWidget::create(caseRecord->value23);
    if (!clock_) {
        gameLog("rooms: the clock cannot be built (frames missing); no room search");
        return false;
    }
    clock_->setAnchorPoint(CCPoint2D(0.5f, 1));
    clock_->setPosition(CCPoint2D(win.width - boardSize.width * 0.5f, win.height - 4));
    addChild(clock_, 4);
    // The markers ask the clock what a step can pay, so they follow it.
    refreshRoomMarkers();

    endStep(1);
    roomView_->rebuild();

    CCSprite* normal = CCSprite::createFromFrameName("searching_screen_exit.png");
    CCSprite* pressed = CCSprite::createFromFrameName("searching_screen_exit.png");
    pressed->setScale(0.8f);
    // Scaled to 0.8, the picture is shifted by a tenth of its size to stay centred: one 100 wide
    // then covers 10 to 90 instead of 0 to 80.
    pressed->setPosition(CCPoint2D(pressed->getContentSize().width * 0.1f, pressed->getContentSize().height * 0.1f));
    CCMenuItemSprite* exitItem =
        CCMenuItemSprite::create(normal, pressed, this, static_cast<CCMenuCallback>(&RoomScene::onExitButton));
    exitMenu_ = CCMenu::create(exitItem, nullptr);
    exitMenu_->setPosition(CCPoint2D(clock_->getPositionX(), clock_->getPositionY() - clock_->getContentSize().height -
                                                                   normal->getContentSize().height * 0.6f));
    // The way out starts hidden and is shown by showExitButton. disableInput and enableInput touch
    // the menu only while it is visible, so they cannot make a hidden button react.
    exitMenu_->setVisible(false);
    exitMenu_->setEnabled(false);
    addChild(exitMenu_, 5);

    // Done after the last early return, so no event or touch is asked for by a scene whose clock
    // or room view is still lacking.
    registerEvents();
    setTouchEnabled(true);
    return true;
}

// Turns the objects of the map's room group into logical rooms. A map without the group leaves
// rooms_ empty and startRoom_ unset, which initWithCase then answers with a failure.
void RoomScene::loadLayout()
{
    CCTMXObjectGroup* group = map_ ? map_->findObjectGroup("LogicalRooms") : nullptr;
    if (!group || !group->objects())
        return;
    CCArray* objects = group->objects();
    for (uint32_t i = 0; i < objects->count(); ++i) {
        const LogicalRoomObject read = readLogicalRoom(dynamic_cast<CCDictionary*>(objects->objectAtIndex(i)),
                                                       getCase()->roomSetId);
        if (!read.room)
            continue;
        rooms_.push_back(read.room);
        createRoomMarkers(read.room);
        // If several rooms are flagged as the start, the first in the map's object order wins.
        if (read.startLocation && !startRoom_)
            startRoom_ = read.room;
    }
    if (CCTMXLayer* background = map_->findLayer("Background"))
        background->setVisible(false);
}

// Builds what the map shows for one room. The depths matter: plates at 5, the overlay at 6 and
// texts at 7, so the overlay tints the plates but never hides the writing, and the player marker
// at 16 stays above them. The map holds the nodes as children; the room gets pointers to them for
// later updates, and those for the name stay null when the label is empty or "-1".
void RoomScene::createRoomMarkers(LogicalRoom* room)
{
    const CCRect2D rect = room->getRect();
    RoomOverlay* overlay = RoomOverlay::create(rect.size.width, rect.size.height);
    overlay->setPosition(rect.origin);
    map_->addChild(overlay, 6, kOverlayTagBase + room->getId());

    CCSprite* timeBackground = CCSprite::createFromFrameName("searching_screen_bg_time_01.png");
    timeBackground->setPosition(CCPoint2D(rect.getMidX(), rect.getMidY()));
    map_->addChild(timeBackground, 5);

    SearchTimeControl* timeLabel = SearchTimeControl::create(-1, SearchTimeControl::Plain);
    timeLabel->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    timeLabel->setPosition(timeBackground->getPosition());
    map_->addChild(timeLabel, 7);

    CCSprite* labelBackground = nullptr;
    DetLocalizedLabelTTF* nameLabel = nullptr;
    const std::string label = room->getLabel();
    if (!label.empty() && label != "-1") {
        // The name plate sits right under the step time's plate, clear of its label.
        labelBackground = CCSprite::createFromFrameName("searching_screen_bg_time_01.png");
        const CCSize2D plate = labelBackground->getContentSize();
        labelBackground->setPosition(
            CCPoint2D(timeBackground->getPositionX(), timeBackground->getPositionY() - plate.height));
        map_->addChild(labelBackground, 5);
        nameLabel = DetLocalizedLabelTTF::createCentered(label.c_str(), getRegularFontName(), 16);
        if (nameLabel) {
            nameLabel->setColor(CCColorRGB8(133, 129, 123));
            nameLabel->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            nameLabel->setPosition(labelBackground->getPosition());
            map_->addChild(nameLabel, 7);
            // Stretches the plate so the name fills 65 percent of it: a name 130 wide on a plate
            // 100 wide gives 130 / 65 = 2, a plate 200 wide. The check keeps a plate without width
            // from dividing by zero.
            if (plate.width > 0)
                labelBackground->setScaleX(nameLabel->getContentSize().width / (plate.width * 0.65f));
        }
    }
    room->setMarkers(timeBackground, labelBackground, nameLabel, timeLabel, overlay);
}

// Fills the rooms from the placement table of the case's room set. A placement in an unknown room
// is passed over, and undefined furniture or items are logged and skipped, so one bad entry does
// not stop the rest.
void RoomScene::placeFurniture()
{
    Case* caseRecord = getCase();
    const std::vector<FurniturePlacement>* placements = getFurniturePlacements(caseRecord->roomSetId);
    if (!placements)
        return;
    for (const FurniturePlacement& placement : *placements) {
        LogicalRoom* room = findRoom(placement.roomId);
        if (!room)
            continue;
        RoomFurniture* furniture = RoomFurniture::createById(placement.furnitureId);
        if (!furniture) {
            gameLog("rooms: clue set %d places furniture %d, which is not defined; skipped", placement.roomSetId,
                    placement.furnitureId);
            continue;
        }
        // A value of -1 means "take it from the holder": furniture takes the room's intuition and
        // an item takes its furniture's. With a room at 120 and -1 for both, the item ends up at
        // 120 as well, so the furniture's value must be set before its items are read.
        furniture->setIntuition(placement.furnitureLocation == -1 ? room->getIntuition() : placement.furnitureLocation);
        // The list holds pairs of item id and intuition. The bound drops a last id without a
        // partner, so five numbers make two items.
        for (size_t i = 0; i + 1 < placement.items.size(); i += 2) {
            const int itemId = placement.items[i];
            const int intuition = placement.items[i + 1];
            RoomItem* item = nullptr;
            if (caseRecord->getRoomRewardRemaining(room->getId(), furniture->getId(), itemId) <= 0) {
                item = RoomItem::createById(itemId);
            } else {
                // Loot collected in an earlier play is not offered again.
                caseRecord->consumeRoomReward(room->getId(), furniture->getId(), itemId);
                // An item with id -1 stands in the collected loot's place. Being marked found, it
                // adds nothing to cheapestStepCost. It still receives the placement's intuition
                // below, so markTargetRoom can match it like a normal item.
                item = RoomItem::createById(-1);
                if (item) {
                    item->setEmpty(true);
                    item->setFound(true);
                }
            }
            if (!item) {
                gameLog("rooms: clue set %d places item %d, which is not defined; skipped", placement.roomSetId, itemId);
                continue;
            }
            item->setIntuition(intuition == -1 ? furniture->getIntuition() : intuition);
            furniture->addItem(item);
        }
        room->addFurniture(furniture);
    }
}

// Flags the first room holding an item whose intuition equals the case's value, and stops there,
// so at most one room is marked. A room's or furniture's own value counts only where an item has
// inherited it. Without a match no room is marked.
void RoomScene::markTargetRoom()
{
    const int target = getCase()->intuitionValue;
    for (LogicalRoom* room : rooms_)
        for (const RoomFurniture* furniture : room->getFurniture())
            for (const RoomItem* item : furniture->getItems())
                if (item->getIntuition() == target) {
                    room->targetRoom = true;
                    return;
                }
}

LogicalRoom* RoomScene::findRoom(int id) const
{
    for (LogicalRoom* room : rooms_)
        if (room->getId() == id)
            return room;
    return nullptr;
}

void RoomScene::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    showDialogSection("SearchStart", 1);
    // A newspaper case goes on at once, without waiting for the player to close the dialog.
    if (getCase()->caseTypeId == kNewspaperCaseType)
        onDialogClosed();
}

void RoomScene::onDialogClosed()
{
    // The base gives the top bar's menu and the final ability back.
    MinigameScene::onDialogClosed();
    if (getCase()->caseTypeId == kNewspaperCaseType)
        flyResourcesToGui();
    else
        beginSearch();
}

void RoomScene::registerForTouches()
{
    // A lower priority number is asked first, and the last argument swallows: a touch claimed by
    // touchBegan does not go on to delegates behind this one. The return values of touchBegan and
    // onRoomTouched therefore decide who else sees the finger.
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, -5, true);
}

void RoomScene::registerEvents()
{
    MinigameScene::registerEvents();
    for (MinigameEventId id : {kEventQueueMoreMovesPopup, kEventAbilityActivated, kEventAbilityWaiting, kEventAlarmCut,
                               kEventRoomUnderAlarmTouched})
        MinigameEventBus::subscribe(this, id);
}

bool RoomScene::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventQueueMoreMovesPopup:
        // The offer is made once per search, since showBuyMoreTimePopup sets the flag before
        // anything else.
        if (!moreTimeOffered_)
            showBuyMoreTimePopup();
        return false;
    case kEventAbilityActivated:
        if (auto* payload = event->payloadAs<EventData<Ability*>>())
            if (Ability* ability = payload->getValue())
                if (ability->use())
                    afterAbilityUsed(ability);
        return false;
    case kEventAbilityWaiting:
        if (auto* payload = event->payloadAs<EventData<Ability*>>())
            onAbilitySelected(payload->getValue());
        return false;
    case kEventAlarmCut:
        // A wire removed by an ability is no cut of the player's.
        if (auto* payload = event->payloadAs<AlarmCutData>())
            if (!payload->byAbility)
                cutAlarmWire(payload->good);
        return false;
    case kEventRoomUnderAlarmTouched:
        toggleAlarmPanel();
        return false;
    default:
        return MinigameScene::handleEvent(event);
    }
}

bool RoomScene::touchBegan(CCTouch* touch, CCEvent*)
{
    // With a dialogue open the touch is claimed but starts nothing, which keeps it from what lies
    // behind.
    if (hasDialogueOpen())
        return true;
    if (!inputEnabled_ || !map_ || !touch)
        return false;
    // The alarm picture lies over the map, so it is tested before the rooms. Its bounding box is
    // in its parent's coordinates, hence the conversion through the parent. Once the alarm is no
    // longer armed, a touch here falls through to the room below.
    if (alarmAnimation_ && alarmAnimation_->isVisible() && alarmAnimation_->getParent() && currentRoom_ &&
        currentRoom_->alarmArmed &&
        alarmAnimation_->getBoundingBox().containsPoint(alarmAnimation_->getParent()->worldToLocal(touch->getLocation()))) {
        toggleAlarmPanel();
        return true;
    }
    const CCPoint2D point = map_->worldToLocal(touch->getLocation());
    for (LogicalRoom* room : rooms_)
        if (room->touchEnabled && room->getRect().containsPoint(point))
            return onRoomTouched(room->getId(), touch);
    return false;
}

void RoomScene::touchEnded(CCTouch* touch, CCEvent*)
{
    // Only the finger that holds the step lets it go; another one lifting leaves it running.
    if (touch && pendingTouch_ && touch != pendingTouch_)
        return;
    // Letting go early costs nothing, because the room change and the charge both happen only in
    // onMoveTimerDone. If the timer was placed without a touch, pendingTouch_ is null and any
    // lifted finger cancels it.
    cancelPendingTimer();
}

// The price of an open passage, which depends on whether the target was visited before. The
// discount cannot push it below zero: a cost of 3 with a discount of 5 gives 0, and such a step is
// taken without a timer. Both the label and the move ask here, so they agree.
int RoomScene::openPassageCost(const LogicalRoom* room) const
{
    const int cost = room->isVisited() ? TunableValues::specialRoomEnterCost() : TunableValues::roomEnterCost();
    return std::max(0, cost - moveDiscount_);
}

bool RoomScene::onRoomTouched(int roomId, CCTouch* touch)
{
    LogicalRoom* room = findRoom(roomId);
    if (!room || !currentRoom_)
        return false;
    if (room == currentRoom_) {
        if (roomView_)
            roomView_->closeOpenFurniture();
        showIntuition(currentRoom_->getIntuition());
        return true;
    }
    // Checked before the neighbour test, so an ability can pick a room that has no passage from
    // here.
    if (getPickMode() == kPickRoom) {
        pickRoomForAbility(room);
        return true;
    }
    if (!currentRoom_->isNeighbour(roomId))
        return false;
    // An armed alarm leaves only the way back to the room the player came from, and a burning room
    // cannot be entered. The touch is still claimed. updateRoomTimeLabel applies the same rules to
    // the labels, so a change here belongs there too.
    if ((currentRoom_->alarmArmed && room != previousRoom_) || room->onFire)
        return true;
    const int kind = currentRoom_->getPassageKind(roomId);
    // While a passage pick is active, only neighbours behind that kind of passage react; open ones
    // are refused until the pick ends.
    if (kind != passagePickKind_)
        return false;
    if (kind == RoomPassageSecret)
        return true;
    // While a step runs, a further touch neither starts a second one nor changes what the first will pay.
    if (pendingTimer_)
        return true;
    const int cost = kind == RoomPassageOpen ? openPassageCost(room) : passagePickCost_;
    // Having exactly the cost is enough: 5 seconds left pay for a step of 5. With less, the player
    // is pointed to the popup for more time.
    if (getTimeLeft() < cost) {
        MinigameEventBus::post(new MinigameEventShowMoreMovesPopup());
        return true;
    }
    // The timer's completion call has no arguments, so target and price are stored now. The price
    // charged is the one checked here, even if the discount or the pick changes during the hold.
    pendingRoom_ = room;
    pendingCost_ = cost;
    if (cost <= 0) {
        // Nothing to hold for: a free step is taken at once.
        onMoveTimerDone();
        return true;
    }
    ProgressRadial* timer = ProgressRadial::create(cost, 2.0f, 0.0f);
    if (!timer)
        return true;
    timer->addListener(this);
    if (placeProgressRadial(timer, touch))
        timer->start();
    return true;
}

// Shows the timer above the finger, or in mid-screen without a touch, and makes it the pending
// one. It answers false when another timer is already pending, and the caller must then not start
// the new one.
bool RoomScene::placeProgressRadial(ProgressRadial* timer, CCTouch* touch)
{
    if (!timer || pendingTimer_)
        return false;
    const CCSize2D win = winSize();
    const CCPoint2D at = touch ? touch->getLocation() : CCPoint2D(win.width / 2, win.height / 2);
    const float height = timer->getContentSize().height;
    float y = at.y + 0.2f * height + (isPhoneLayout() ? 30.0f : 0.0f);
    // Keeps the whole timer on screen, as its anchor is at the bottom. In a window 640 high, a
    // timer 100 high for a touch at 600 would stand at 620 and is lowered to 540.
    y = std::min(y, win.height - height);
    timer->setAnchorPoint(CCPoint2D(0.5f, 0));
    timer->setPosition(CCPoint2D(at.x, y));
    addChild(timer, 100);
    pendingTimer_ = timer;
    pendingTouch_ = touch;
    return true;
}

void RoomScene::cancelPendingTimer()
{
    if (!pendingTimer_)
        return;
    ProgressRadial* timer = pendingTimer_;
    // The members are cleared before the timer is stopped, so if stopping leads back here, the
    // second call finds nothing pending and returns.
    pendingTimer_ = nullptr;
    pendingTouch_ = nullptr;
    timer->stop();
    timer->removeFromParent(true);
}

void RoomScene::onMoveTimerDone()
{
    // A timer started for an alarm wire ends here too. It uses up the flag and leaves the room,
    // the clock and the discount alone.
    if (timerBelongsToWire_) {
        timerBelongsToWire_ = false;
        return;
    }
    // The discount serves one step. It can be cleared before charging because pendingCost_ already
    // includes it.
    moveDiscount_ = 0;
    // The room changes before the time is taken, so the refresh in changeTime prices the
    // neighbours of the new room and not those of the old one.
    onRoomPicked(pendingRoom_, false);
    changeTime(-pendingCost_, true, 0.2f);
    cancelPendingTimer();
}

void RoomScene::onRoomPicked(LogicalRoom* room, bool soundOnly)
{
    if (!room)
        return;
    AudioManager::getInstance()->playEffect(kEnterRoomSound);
    if (soundOnly)
        return;
    // Has to come before setCurrentRoom, while currentRoom_ is still the room on the near side of
    // the passage.
    if (getPickMode() == kPickPassage && selectedAbility)
        handOverPassage(room);
    removeRoomMarks(kPassageMarkTagBase);
    removeRoomMarks(kQuickTargetTagBase);
    setCurrentRoom(room);
    pickedFurniture_ = nullptr;
    pickedItem_ = nullptr;
    if (roomView_)
        roomView_->showRoom(room);
    showIntuition(room->bombRoom ? getCase()->intuitionValue : room->getIntuition());
    if (room->alarmArmed && roomView_)
        roomView_->setFurnitureTouchEnabled(false);
    // Input stays closed until the delayed callback chosen below has run. Normally that is
    // postRoomEntered, which reports the entry and opens input again; the unfinished tutorial case
    // puts its own steps in that place.
    disableInput();
    auto next = static_cast<CCCallFuncCallback>(&RoomScene::postRoomEntered);
    if (getCase()->id == kTutorialCaseId && !getCase()->finished) {
        removeOverlays();
        if (tutorialStepsWaitOnEntry())
            next = static_cast<CCCallFuncCallback>(&RoomScene::updateTutorial);
        else
            next = static_cast<CCCallFuncCallback>(&RoomScene::afterTutorialRoomEntry);
    }
    afterDelay(kEntryDelay, next);
}

// Moves the player logically: the old room is left before the new one is entered, and the old one
// is kept as previousRoom_, the only exit from an armed room. The room view is not touched here,
// so onRoomPicked has to update it. A null room changes nothing.
void RoomScene::setCurrentRoom(LogicalRoom* room)
{
    if (!room)
        return;
    if (currentRoom_)
        currentRoom_->exit();
    // A panel belongs to the room it was opened in.
    if (alarmPanel_)
        alarmPanel_->removeFromParent(true);
    alarmPanel_ = nullptr;
    alarmPanelOpen_ = false;
    previousRoom_ = currentRoom_;
    currentRoom_ = room;
    room->enter();
    if (alarmAnimation_) {
        alarmAnimation_->setVisible(room->hasAlarm());
        if (room->disarmed)
            playAlarmSection("good", false);
        else
            playAlarmSection("01", true);
    }
    if (bombAnimation_ && !room->bombRoom)
        bombAnimation_->setVisible(false);
    if (room->alarmArmed)
        toggleAlarmPanel();
    else if (room->bombRoom)
        showBombPanel();
    const CCRect2D rect = room->getRect();
    if (playerMarker_)
        playerMarker_->setPosition(CCPoint2D(rect.getMidX(), rect.getMidY()));
    selectMarker_ = nullptr;
}

void RoomScene::postRoomEntered()
{
    if (currentRoom_)
        MinigameEventBus::post(new MinigameEventRoomEntered(
            new MinigameEventRoomEntered::Payload(nullptr, currentRoom_->getId(), currentRoom_->getEntryCount())));
    enableInputUnlessBlocked();
}

void RoomScene::enableInputUnlessBlocked()
{
    // A popup may have opened during the entry delay. Input then stays closed, and the popup's own
    // closing gives it back.
    if (!blockingPopupOpen_)
        enableInput();
}

int RoomScene::getTimeLeft() const
{
    // Reads as 0 until the clock exists, which would make every step with a cost look too dear;
    // initWithCase refreshes the markers after building it for that reason.
    return clock_ ? clock_->getSeconds() : 0;
}

// Changes the clock by a signed number of seconds; spending is negative. Only a loss posts the
// time event, with the time left after the change. Without refresh, the exit check and the label
// colours are left for a later call.
void RoomScene::changeTime(int delta, bool refresh, float duration)
{
    if (clock_)
        clock_->changeBy(delta, duration);
    if (delta < 0)
        MinigameEventBus::post(
            new MinigameEventTimePassed(new MinigameEventTimePassed::Payload(nullptr, -1, getTimeLeft())));
    if (!refresh)
        return;
    const int timeLeft = getTimeLeft();
    // The way out appears once the offer has been made, time has been bought and the rest pays for
    // nothing: with 1 second left and a cheapest step of 2 it shows. When cheapestStepCost answers
    // -1 the comparison cannot be true, so only a clock at 0 counts.
    if (!penaltyEndsSearch_ && (timeLeft == 0 || timeLeft < cheapestStepCost()) && moreTimeOffered_ && timeBought_)
        showExitButton();
    refreshRoomMarkers();
    if (roomView_)
        roomView_->refreshCostColours(timeLeft);
}

// The lowest price of going on from the current room: searching a closed piece, looking at an
// unfound item in a searched one, or taking an open passage. With a search at 3 and an open
// neighbour at 1 the answer is 1. Locked doors and windows do not count. It gives -1 when there is
// no room or nothing left to pay for.
int RoomScene::cheapestStepCost() const
{
    if (!currentRoom_)
        return -1;
    int cheapest = INT_MAX;
    for (const RoomFurniture* furniture : currentRoom_->getFurniture()) {
        if (!furniture->isSearched()) {
            cheapest = std::min(cheapest, TunableValues::furnitureSearchCost());
            continue;
        }
        for (const RoomItem* item : furniture->getItems())
            if (!item->isFound())
                cheapest = std::min(cheapest, TunableValues::searchedFurnitureCost());
    }
    for (int id : currentRoom_->getNeighbourIds()) {
        const LogicalRoom* neighbour = findRoom(id);
        if (neighbour && currentRoom_->getPassageKind(id) == RoomPassageOpen)
            cheapest = std::min(cheapest, neighbour->isVisited() ? TunableValues::specialRoomEnterCost()
                                                                 : TunableValues::roomEnterCost());
    }
    return cheapest == INT_MAX ? -1 : cheapest;
}

void RoomScene::refreshRoomMarkers()
{
    for (LogicalRoom* room : rooms_) {
        RoomOverlay* overlay = room->getOverlay();
        bool reachable = true;
        // The player's own room carries no price and counts as reachable. For the others, one call
        // sets the label and also answers whether the room can be entered.
        if (room == currentRoom_) {
            setShown(room->getTimeBackground(), false);
            setShown(room->getTimeLabel(), false);
        } else {
            reachable = updateRoomTimeLabel(room);
        }
        if (!overlay)
            continue;
        overlay->setReachable(reachable);
        overlay->setAlarmArmed(room->alarmArmed);
        overlay->setAlarmShown(room->alarmShown);
        overlay->setOnFire(room->onFire == 1);
        overlay->refreshState();
    }
}

// Sets a room's price label and answers whether the player could step there now. Fire is tested
// first, so a burning room shows its state even when it is no neighbour. A room without a label
// counts as unreachable.
bool RoomScene::updateRoomTimeLabel(LogicalRoom* room)
{
    SearchTimeControl* label = room->getTimeLabel();
    CCSprite* background = room->getTimeBackground();
    if (!label)
        return false;
    auto show = [&](bool labelShown, bool backgroundShown) {
        setShown(label, labelShown);
        setShown(background, backgroundShown);
    };
    // Shows the value and answers whether the clock can pay it; an unaffordable value turns red.
    auto affordable = [&](int value) {
        // The same limit as in onRoomTouched: a price equal to the time left is still payable, so
        // a grey label never stands on a step the touch would refuse for lack of time.
        const bool canPay = getTimeLeft() >= value;
        label->setLabelColour(canPay ? kLabelGrey : kLabelRed);
        return canPay;
    };
    if (room->onFire) {
        label->setState(SearchTimeControl::Fire);
        label->setSeconds(-1);
        show(true, true);
        return false;
    }
    if (!currentRoom_ || !currentRoom_->isNeighbour(room->getId()) ||
        (currentRoom_->alarmArmed && room != previousRoom_)) {
        show(false, false);
        return false;
    }
    switch (currentRoom_->getPassageKind(room->getId())) {
    case RoomPassageOpen: {
        const int value = openPassageCost(room);
        label->setState(SearchTimeControl::Plain);
        label->setSeconds(value);
        if (passagePickKind_ != 0) {
            show(false, false);
            return false;
        }
        show(true, true);
        return affordable(value);
    }
    case RoomPassageLockedDoor:
        label->setState(SearchTimeControl::Locked);
        // A locked door shows its state even outside a pick, but without plate or price. Only
        // while a locked door is being picked does it get the pick's cost and can be reachable.
        if (passagePickKind_ != RoomPassageLockedDoor) {
            label->setSeconds(-1);
            show(true, false);
            return false;
        }
        label->setSeconds(passagePickCost_);
        show(true, true);
        return affordable(passagePickCost_);
    case RoomPassageWindow:
        if (passagePickKind_ != RoomPassageWindow) {
            show(false, false);
            return false;
        }
        // The label and the move use one cost: the one the pick charges.
        label->setState(SearchTimeControl::Plain);
        label->setSeconds(passagePickCost_);
        show(true, true);
        return affordable(passagePickCost_);
    // Secret passages end up here: no label is shown, so the map does not give them away.
    default:
        show(false, false);
        return false;
    }
}

void RoomScene::showBuyMoreTimePopup()
{
    moreTimeOffered_ = true;
    if (hasDialogueOpen()) {
        // The offer is used up without a popup; the way out must still be there.
        showExitButton();
        return;
    }
    BuyMoreMovesPopup* popup = BuyMoreMovesPopup::create(this, 1);
    if (!popup) {
        // Without a popup nobody would report its closing, so the closing step is run directly; it
        // shows the way out and gives input back.
        onBuyMoreMovesClosed();
        return;
    }
    openBlockingPopup(popup);
}

// Opens a popup above the top bar and closes the scene's input. The flag is what holds back
// enableInputUnlessBlocked, so each way a popup can end with the search going on has to clear it.
void RoomScene::openBlockingPopup(StandardOfficePopup* popup)
{
    currentPopup = popup;
    addChild(popup, kTopBarZ + 1);
    setTouchEnabled(false);
    disableInput();
    blockingPopupOpen_ = true;
    popup->open(0.0f);
}

// The popup reports a purchase here before it closes, as onBuyMoreMovesClosed reads timeBought_ to
// decide on the way out. The flag also lets changeTime show the exit later, when the bought time
// has run low.
void RoomScene::onExtraMovesBought(CCNode*, int amount)
{
    if (clock_)
        clock_->changeBy(amount, 0.2f);
    timeBought_ = true;
    refreshRoomMarkers();
    if (roomView_)
        roomView_->refreshCostColours(getTimeLeft());
}

void RoomScene::onBuyMoreMovesClosed()
{
    if (!timeBought_)
        showExitButton();
    setTouchEnabled(true);
    blockingPopupOpen_ = false;
    enableInput();
}

void RoomScene::showExitButton()
{
    if (!exitMenu_)
        return;
    exitMenu_->setVisible(true);
    exitMenu_->setEnabled(true);
}

bool RoomScene::isExitButtonShown() const
{
    return exitMenu_ && exitMenu_->isVisible();
}

void RoomScene::onExitButton(CCObject*)
{
    // An exit popup on top of another blocking one would replace currentPopup and share its flag,
    // so the button does nothing meanwhile.
    if (blockingPopupOpen_)
        return;
    if (EmergencyExitPopup* popup = EmergencyExitPopup::create(this))
        openBlockingPopup(popup);
}

void RoomScene::onExitPopupAnswered(bool leaving)
{
    // Leaving keeps the scene still while the search ends.
    if (leaving) {
        // blockingPopupOpen_ stays set on this path, so an entry report still waiting does not
        // open input again.
        setTouchEnabled(false);
        disableInput();
        return;
    }
    blockingPopupOpen_ = false;
    enableInput();
}

// Closes the top bar, the furniture, the alarm panel and the map touches together. Calls are not
// counted: a single enableInput undoes any number of them.
void RoomScene::disableInput()
{
    TopBar::disableMenu();
    if (roomView_)
        roomView_->setFurnitureTouchEnabled(false);
    if (exitMenu_ && exitMenu_->isVisible())
        exitMenu_->setEnabled(false);
    if (alarmPanel_)
        alarmPanel_->setTouchEnabled(false);
    inputEnabled_ = false;
}

void RoomScene::enableInput()
{
    TopBar::enableMenu();
    if (roomView_)
        roomView_->setFurnitureTouchEnabled(true);
    if (exitMenu_ && exitMenu_->isVisible())
        exitMenu_->setEnabled(true);
    if (alarmPanel_)
        alarmPanel_->setTouchEnabled(true);
    inputEnabled_ = true;
}

void RoomScene::onFurnitureSearched(RoomFurniture* furniture)
{
    onTutorialFurnitureSearched(furniture);
    disableInput();
    if (furniture->isWallSafe() && roomView_)
        roomView_->replaceFurnitureNode(furniture);
    // Every report waits the same time, so they leave in the order they came.
    searchedFurnitureIds_.push_back(furniture->getId());
    afterDelay(kEntryDelay, static_cast<CCCallFuncCallback>(&RoomScene::postFurnitureSearched));
}

void RoomScene::onItemFound(RoomItem* item)
{
    onTutorialItemFound(item);
    disableInput();
    // Found items wait in a queue of their own, so a find and a furniture search under way
    // together cannot take each other's id.
    foundItemIds_.push_back(item->getId());
    afterDelay(kEntryDelay, static_cast<CCCallFuncCallback>(&RoomScene::postItemSearched));
}

void RoomScene::postFurnitureSearched()
{
    if (searchedFurnitureIds_.empty())
        return;
    const int id = searchedFurnitureIds_.front();
    // The id leaves the queue before the event is posted, so a listener that causes another search
    // or report finds the queue already up to date.
    searchedFurnitureIds_.pop_front();
    MinigameEventBus::post(new MinigameEventFurnitureSearched(new MinigameEventFurnitureSearched::Payload(nullptr, id)));
    if (!inputEnabled_)
        enableInput();
}

void RoomScene::postItemSearched()
{
    if (foundItemIds_.empty())
        return;
    const int id = foundItemIds_.front();
    foundItemIds_.pop_front();
    MinigameEventBus::post(new MinigameEventRoomItemSearched(new MinigameEventRoomItemSearched::Payload(nullptr, id)));
    if (!inputEnabled_)
        enableInput();
}

void RoomScene::afterDelay(float seconds, CCCallFuncCallback callback)
{
    // The wait is an action of the scene itself: several can run side by side without replacing
    // each other, and cleanup() drops those still waiting.
    startAction(CCSequence::createFromPair(CCDelayTime::create(seconds), CCCallFunc::create(this, callback)));
}
