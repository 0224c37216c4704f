/*
 * Shows a room's alarm wires as a strip of touchable cells and cuts a wire when a press is held to
 * the end. A touch on a cell starts a progress timer in the running room scene; on completion the
 * cell shows its broken picture and posts an alarm cut event. The panel counts these events down
 * and uses the number to decide whether cutBadWire() may still act. init() registers with the
 * touch dispatcher and the event bus, and removeFromParent() undoes both.
 */
#include "game/minigames/rooms/AlarmRepresentationNode.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/rooms/FurnitureRepresentationNode.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/minigames/rooms/RoomScene.h"

using namespace engine;

namespace {

RoomScene* runningRoomScene()
{
    return dynamic_cast<RoomScene*>(MinigameScene::currentOfType(MinigameTypeRoom));
}

// Each child lets go of its own children first, then the node leaves its parent.
void removeWithChildren(CCNode* node)
{
    // Only the grandchildren go here, so the list being walked does not change; the callers remove
    // the node itself afterwards.
    if (CCArray* children = node->getChildren())
        for (uint32_t i = 0; i < children->count(); ++i)
            if (auto* child = dynamic_cast<CCNode*>(children->objectAtIndex(i)))
                child->removeAllChildren(true);
}

} // namespace

// ---- the cell ----

AlarmRepresentationCell* AlarmRepresentationCell::create(const std::string& backgroundFrame, const AlarmWire& wire,
                                                         bool tail)
{
    auto* cell = new AlarmRepresentationCell();
    if (cell->init(backgroundFrame, wire, tail)) {
        cell->autorelease();
        return cell;
    }
    cell->release();
    return nullptr;
}

AlarmRepresentationCell::~AlarmRepresentationCell()
{
    // A running timer still lists this cell as a listener and would call into freed memory.
    dropTimer();
}

bool AlarmRepresentationCell::init(const std::string& backgroundFrame, const AlarmWire& wire, bool tail)
{
    if (!CCNode::init())
        return false;
    tail_ = tail;
    frameBase_ = wire.frameName;
    cut_ = wire.cut;
    good_ = wire.good;
    CCSprite* background = roomSprite(backgroundFrame);
    background->setAnchorPoint(CCPoint2D(0, 0));
    addChild(background, 1);
    const CCSize2D size = background->getContentSize();
    setContentSize(size);
    if (tail) {
        CCSprite* tailSprite = roomSprite("item_popup_04.png");
        tailSprite->setAnchorPoint(CCPoint2D(0.5f, 0));
        // The tail stands on the cell's top edge and overlaps it by 2 points, which leaves no gap
        // between the two pictures.
        tailSprite->setPosition(CCPoint2D(size.width / 2, size.height - 2));
        addChild(tailSprite, 2);
    }
    CCSprite* wireBackground = roomSprite("searching_screen_wire_bg.png");
    wireBackground->setAnchorPoint(CCPoint2D(0.5f, 0.45f));
    wireBackground->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    background->addChild(wireBackground);
    // A wire that the room already records as cut starts with its broken picture.
    wireSprite_ = roomSprite(frameBase_ + (cut_ ? "_broke" : "") + ".png");
    const CCSize2D wireBackgroundSize = wireBackground->getContentSize();
    wireSprite_->setPosition(CCPoint2D(wireBackgroundSize.width / 2, wireBackgroundSize.height / 2));
    wireBackground->addChild(wireSprite_);
    registerTouch();
    return true;
}

void AlarmRepresentationCell::registerTouch()
{
    // Both init() and onEnter() come here; the flag keeps the cell from being added to the
    // dispatcher twice, and lets it register again after onExit().
    if (registered_)
        return;
    registered_ = true;
    // The last argument makes a claimed touch stop here instead of also reaching delegates behind
    // the cell.
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void AlarmRepresentationCell::onEnter()
{
    CCNode::onEnter();
    registerTouch();
}

void AlarmRepresentationCell::onExit()
{
    unregisterTouch();
    dropTimer();
    CCNode::onExit();
}

void AlarmRepresentationCell::unregisterTouch()
{
    if (!registered_)
        return;
    registered_ = false;
    CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
}

void AlarmRepresentationCell::dropTimer()
{
    if (!timer_)
        return;
    // Others may hold the timer longer than the cell does, so leaving its listeners comes before
    // giving up the reference.
    timer_->removeListener(this);
    timer_->release();
    timer_ = nullptr;
}

void AlarmRepresentationCell::removeFromParent(bool cleanup)
{
    // The dispatcher holds the cell while registered: let go first so that it can be freed.
    unregisterTouch();
    dropTimer();
    CCNode::removeFromParent(cleanup);
}

bool AlarmRepresentationCell::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!getParent() || !touch || !touchEnabled_)
        return false;
    // The bounding box is in the parent's space, so the touch is converted through the parent and
    // not through the cell.
    if (!getBoundingBox().containsPoint(getParent()->worldToLocal(touch->getLocation())))
        return false;
    RoomScene* scene = runningRoomScene();
    if (!scene)
        return true;
    ProgressRadial* timer = ProgressRadial::create(1, 2.0f, 0.0f);
    if (!timer)
        return true;
    timer->addListener(this);
    timer->addListener(scene);
    // If the scene does not take the timer, both listeners are withdrawn again. The touch stays
    // claimed, but no cut will follow from it.
    if (!scene->placeProgressRadial(timer, touch)) {
        timer->removeListener(this);
        timer->removeListener(scene);
        return true;
    }
    // A timer left from an earlier touch is let go only now that the new one is placed. The
    // retain() below is matched by the release() in dropTimer().
    dropTimer();
    timer_ = timer;
    timer_->retain();
    scene->setTimerBelongsToWire(true);
    timer->start();
    return true;
}

void AlarmRepresentationCell::touchEnded(CCTouch* touch, CCEvent* event)
{
    RoomScene* scene = runningRoomScene();
    // Lifting the finger early ends the cell's interest in the timer, so a later completion can no
    // longer cut the wire.
    dropTimer();
    if (!scene)
        return;
    scene->setTimerBelongsToWire(false);
    // The cell claimed this touch, so the scene hears of its end only through this call.
    scene->touchEnded(touch, event);
}

void AlarmRepresentationCell::onProgressCompleted()
{
    // Kept alive while the cut's listeners may remove the panel.
    retain();
    if (RoomScene* scene = runningRoomScene())
        scene->cancelPendingTimer();
    dropTimer();
    cut(false);
    release();
}

void AlarmRepresentationCell::cut(bool byAbility)
{
    // A wire is cut once; a second call must not post another event, or the panels would count it
    // twice.
    if (cut_)
        return;
    if (wireSprite_) {
        // A missing broken frame leaves the whole wire on show, but the cut still counts.
        if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameBase_ + "_broke.png"))
            wireSprite_->setDisplayFrame(frame);
        if (byAbility)
            wireSprite_->setVisible(false);
    }
    // Set before posting, so a listener that looks at the cell during the event already finds it
    // cut.
    cut_ = true;
    MinigameEventBus::post(new MinigameEventAlarmCut(new AlarmCutData(good_, byAbility)));
}

// ---- the panel ----

AlarmRepresentationNode* AlarmRepresentationNode::create(RoomScene* scene, LogicalRoom* room, int tail)
{
    auto* node = new AlarmRepresentationNode();
    if (node->init(scene, room, tail)) {
        node->autorelease();
        return node;
    }
    node->release();
    return nullptr;
}

bool AlarmRepresentationNode::init(RoomScene* scene, LogicalRoom* room, int tail)
{
    if (!CCNode::init() || !room)
        return false;
    scene_ = scene;
    room_ = room;
    const std::vector<AlarmWire>& wires = room->getWires();
    const int count = static_cast<int>(wires.size());
    remaining_ = count;
    float x = 0;
    float height = 0;
    for (int i = 0; i < count; ++i) {
        const bool first = i == 0;
        // The strip has a left end, middles and a right end: four wires use 01, 02, 02, 03, and a
        // single wire uses 01.
        const char* frame = first ? "item_popup_01.png"
                                  : (i == count - 1 && count > 1 ? "item_popup_03.png" : "item_popup_02.png");
        AlarmRepresentationCell* cell = AlarmRepresentationCell::create(frame, wires[static_cast<size_t>(i)],
                                                                        first && tail != 0);
        if (!cell)
            continue;
        cell->setAnchorPoint(CCPoint2D(0, 0));
        cell->setPosition(CCPoint2D(x, 0));
        addChild(cell);
        // Each cell starts where the last one ended, and the final sum is the panel's width.
        x += cell->getContentSize().width;
        height = cell->getContentSize().height;
        // These are plain pointers; the child list keeps the cells alive, so the list must be
        // emptied when they are removed.
        cells_.push_back(cell);
    }
    setContentSize(CCSize2D(x, height));

    CCNode* plate = CCNode::create();
    CCSprite* plateSprite = roomSprite("achievements_button.png");
    plateSprite->setScaleX(0.95f);
    plate->addChild(plateSprite, -2);
    // The content size ignores the sprite's scale, so the 0.95 is applied again by hand.
    const CCSize2D plateSize(plateSprite->getContentSize().width * 0.95f, plateSprite->getContentSize().height);
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("ALARM_INFO", getRegularFontName(), 20)) {
        label->setColor(CCColorRGB8(86, 75, 82));
        label->setPosition(CCPoint2D(-2, 15 - plateSize.height / 2 + label->getContentSize().height / 2));
        plate->addChild(label);
    }
    plate->setContentSize(plateSize);
    plate->setPosition(CCPoint2D(x / 2, 9));
    // The negative order draws the plate behind the cells.
    addChild(plate, -2);
    // Subscribing comes last, so an early failure leaves no subscription behind.
    registerEvents();
    return true;
}

void AlarmRepresentationNode::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventAlarmCut);
}

bool AlarmRepresentationNode::handleEvent(MinigameEvent* event)
{
    // Every cut counts, also one of another panel; the event goes on to the others.
    if (event && event->getId() == kEventAlarmCut)
        --remaining_;
    return false;
}

void AlarmRepresentationNode::setTouchEnabled(bool enabled)
{
    for (AlarmRepresentationCell* cell : cells_)
        cell->setTouchEnabled(enabled);
}

void AlarmRepresentationNode::cutBadWire()
{
    // At least two wires are left for the player: with 3 remaining one may go, with 2 nothing
    // happens. The number is not lowered here, as the cut's own event does that.
    if (remaining_ <= 2)
        return;
    std::vector<AlarmRepresentationCell*> candidates;
    for (AlarmRepresentationCell* cell : cells_)
        if (!cell->isCut() && !cell->isGood())
            candidates.push_back(cell);
    // Needed before the choice below, where an empty list would mean a division by zero.
    if (candidates.empty())
        return;
    candidates[static_cast<size_t>(ccRandom()) % candidates.size()]->cut(true);
}

void AlarmRepresentationNode::removeFromParent(bool cleanup)
{
    // Done first, so no event reaches the panel while it is being taken apart.
    MinigameEventBus::unsubscribeAll(this);
    for (AlarmRepresentationCell* cell : cells_) {
        removeWithChildren(cell);
        // The cell's own version also leaves the touch dispatcher and drops its timer, so it has
        // to run for each cell before the panel goes.
        cell->removeFromParent(cleanup);
    }
    cells_.clear();
    removeWithChildren(this);
    CCNode::removeFromParent(cleanup);
}
