// The office's side of the furniture deliveries: the hidden tickers that drive the orders' countdowns, the
// delivered pieces waiting for their package, the van that brings them and the card that drops each piece
// into its place, and the office coming back to rest afterwards.
#include "game/office/Office.h"

#include <algorithm>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/SmoothPath.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/EventData.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CandyButtons.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/FurnitureItem.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/NewspaperManager.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/office/TimersPopup.h"
#include "game/rules/ActionManager.h"
#include "game/rules/Action.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const CCColorRGB8 kOrderTickerColour{255, 255, 0};
const CCColorRGB8 kCandyTickerColour{0, 0, 255};
constexpr float kTickerFontSize = 18.0f;
constexpr int kRayItem = 45;
constexpr int kResetItem = 152;
constexpr int kSaveAction = 55;
constexpr float kFirstPlacementDelay = 0.5f;
constexpr float kPackageArrival = 0.67f;
// The card flies two such legs, 0.7 s in all; its turn in dropPackage is timed to the same sum.
constexpr float kCardLeg = 0.35f;
constexpr float kCardY = 109.0f;
// Has to stay longer than the card's flight of 0.7 s. The next piece overwrites placeTarget, which
// onPackageLanded still reads for the current one; the margin is 0.14 s.
constexpr float kNextPlacementDelay = 0.84f;
constexpr float kPackagesLeaveDelay = 0.21f;
constexpr float kPackagesGone = 0.167f;
constexpr float kDeliveredEventsDelay = 0.897f;
constexpr float kPlacedDelay = 0.1f;
constexpr float kPileDropTime = 0.42f;
constexpr int kPackageZ = 1;
constexpr int kPackageFrontZ = 2;
constexpr int kCardZ = 1;
constexpr int kRayZ = -41;

// Gives null for null and for goods of another kind, such as paint, so callers use it as a test
// too.
SingleFurnitureItemDescription* asFurniture(IBuyableObject* item)
{
    return dynamic_cast<SingleFurnitureItemDescription*>(item);
}

PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }

int profileLevel()
{
    PlayerProfile* p = profile();
    return p ? p->level : 1;
}

} // namespace

// ---- tickers ----

bool Office::hasTickerFor(ICountdownTimerDataSource* source) const
{
    // Tickers are matched by their timer, not by the source. A source without a timer cannot have
    // a ticker, and asking does not create one.
    CountdownTimer* timer = CountdownTimerManager::sharedManager()->findTimer(source);
    if (!timer)
        return false;
    return std::any_of(countdownTickers.begin(), countdownTickers.end(),
                       [timer](GraphicalCountdownTimer* ticker) { return ticker->getTimer() == timer; });
}

// Joins a source to its timer, registers the listeners and adds an invisible ticker whose job is
// to drive the countdown. If the ticker cannot be made, the listeners stay registered all the
// same.
void Office::addTicker(ICountdownTimerDataSource* source, const CCColorRGB8& colour)
{
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    // A timer that exists is taken as it is, so a running countdown goes on; a reloaded one is
    // fetched just when none is found.
    CountdownTimer* timer = timers->findTimer(source) ? timers->getTimer(source) : timers->getReloadedTimer(source);
    // The candies are no delivery, so the delivery manager is not made to listen to their timer.
    if (source != CandiesInOfficeManager::sharedManager()) {
        timer->removeListener(FurnitureDeliveryManager::sharedManager());
        timer->addListener(FurnitureDeliveryManager::sharedManager());
    }
    // Removing first keeps the office registered once when the timer is an old one that already
    // knows it; otherwise it would be told twice.
    timer->removeListener(this);
    timer->addListener(this);
    GraphicalCountdownTimer* ticker = GraphicalCountdownTimer::create(timer, colour, kTickerFontSize);
    if (!ticker)
        return;
    ticker->setVisible(false);
    addChild(ticker);
    // Listed before it starts, because starting can already announce an ended order, and
    // hasTickerFor should find the ticker by then.
    countdownTickers.push_back(ticker);
    ticker->start();
}

void Office::buildDeliveryTickers()
{
    // A copy: an order whose countdown has already ended may be announced while its ticker starts.
    const std::vector<FurnitureDeliveryManager::Order> orders = FurnitureDeliveryManager::sharedManager()->getOrders();
    // Orders that have a ticker are passed over, so calling this again adds the missing ones
    // without doubling the rest.
    for (const FurnitureDeliveryManager::Order& order : orders)
        if (!hasTickerFor(order.item))
            addTicker(order.item, kOrderTickerColour);
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    if (candies->isActive() && !hasTickerFor(candies))
        addTicker(candies, kCandyTickerColour);
}

// The single-order counterpart of buildDeliveryTickers. A null item, one without a timer source,
// or one that already has a ticker changes nothing.
void Office::addDeliveryTicker(IBuyableObject* item)
{
    ICountdownTimerDataSource* source = item ? item->getDeliveryTimerSource() : nullptr;
    if (source && !hasTickerFor(source))
        addTicker(source, kOrderTickerColour);
}

// ---- delivered pieces waiting for the package ----

void Office::queuePlacement(IBuyableObject* item)
{
    // Ids are kept for furniture alone, to be announced after the last landing; the placement
    // queue takes other goods too. Two chairs and a paint give two ids and three queued items.
    if (SingleFurnitureItemDescription* piece = asFurniture(item))
        deliveredIds.push_back(piece->id);
    if (item)
        placementQueue.push_back(item);
    updateTimerButton();
    if (!deliveredQueue.empty()) {
        // The next announcement first; the packages come after the last.
        showNextIdlePopup();
        return;
    }
    // Reached when a null item came in and nothing was waiting before: no package is needed, so
    // the idle popups go on.
    if (placementQueue.empty()) {
        showNextIdlePopup();
        return;
    }
    // From here the office is locked for the whole run of packages. onItemPlaced releases it, so a
    // path that starts a placement has to end there.
    disableButtons();
    placingItem = true;
    setTouchEnabled(false);
    readyForIdle = false;
    startAction(CCSequence::createFromPair(CCDelayTime::create(kFirstPlacementDelay),
                                           CCCallFunc::create(this, cc_callfunc_selector(Office::placeNextQueued))));
}

void Office::placeNextQueued()
{
    if (placementQueue.empty())
        return;
    IBuyableObject* item = placementQueue.front();
    // Taken out before it is placed: dropPackage and onPackageLanded read an empty queue as the
    // sign that the current piece is the last.
    placementQueue.erase(placementQueue.begin());
    placeItem(item, true);
}

// ---- placement ----

void Office::placeItem(IBuyableObject* item, bool animate)
{
    // Shows an item in the office, either at once or by package. The animated way equips the item
    // here and then runs through dropPackage and onPackageLanded to onItemPlaced; the other way
    // changes the picture within this call and leaves equipping to the caller.
    if (!item)
        return;
    placedItem = item;
    if (animate)
        item->equip(true);
    // Cleared first, so that an item without a place cannot end up on the target of the previous
    // one.
    placeTarget = nullptr;
    if (SingleFurnitureItemDescription* piece = asFurniture(item)) {
        if (piece->isDecoration())
            IOSWrapper::logAnalyticsEvent(
                AnalyticsEvent::makeSetDecoration(new AnalyticsEvent, piece->getName(), profileLevel()));
        if (piece->id == kRayItem) {
            OfficeFurnitureSlot* slot = piece->slot;
            // The ray follows the slot: it goes when the slot is empty and comes when it is
            // filled. In an animated placement it is not created here, because it would shine
            // before the piece has landed; onPackageLanded adds it then.
            if (slot && !slot->currentItem() && rayAnimation) {
                rayAnimation->removeFromParent(true);
                rayAnimation = nullptr;
            } else if (slot && slot->currentItem() && !rayAnimation && !animate) {
                rayAnimation =
                    SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/ray.sam"), 0, nullptr);
                if (rayAnimation) {
                    addChild(rayAnimation, kRayZ);
                    rayAnimation->setPosition(
                        CCPoint2D(CCDirector::instance()->getWinSize().width / 2,
                                  CCDirector::instance()->getWinSize().height / 2));
                    rayAnimation->playSection("lataja", true);
                }
            }
        }
        placeTarget = getItemOfSlot(piece->slotType());
    } else if (auto* paint = dynamic_cast<OfficePaint*>(item)) {
        // Large enough for extreme values too: three ints of 11 characters and two separators of 2
        // make 37, plus the terminator.
        char colour[48];
        std::snprintf(colour, sizeof colour, "%i, %i, %i", paint->red, paint->green, paint->blue);
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeSetPaint(new AnalyticsEvent, colour, profileLevel()));
        placeTarget = wall;
    }
    if (!placeTarget) {
        gameLog("Placing an item the office has no place for: %s", item->getName().c_str());
        // The lock taken by queuePlacement has to be released even though nothing is shown.
        if (animate)
            onItemPlaced();
        return;
    }
    if (!animate) {
        // prepareSwap has to come before swapToCurrent, as on the animated routes; false asks for
        // the change without the animated swap.
        placeTarget->prepareSwap();
        placeTarget->swapToCurrent(false);
        stopHighlightWave();
        startHighlightWave();
        updateFloorLight();
        return;
    }
    disableButtons();
    placingItem = true;
    setTouchEnabled(false);
    readyForIdle = false;
    SingleFurnitureItemDescription* piece = asFurniture(item);
    // The newspaper pile comes without van or card: it swaps in by itself, and the office is
    // released after 0.42 s.
    if (piece && piece->slotType() == FurnitureItem::kSlotNewspapers) {
        placeTarget->prepareSwap();
        placeTarget->swapToCurrent(true);
        startAction(CCSequence::createFromPair(CCDelayTime::create(kPileDropTime),
                                               CCCallFunc::create(this, cc_callfunc_selector(Office::onItemPlaced))));
        return;
    }
    // Placing this item also switches resetActive on in the profile, if there is one.
    if (piece && piece->id == kResetItem)
        if (PlayerProfile* p = profile())
            p->resetActive = true;
    // The package is still on screen from the previous piece of the same run, so the next card
    // leaves it without a second arrival.
    if (package && packageFront) {
        dropPackage();
        return;
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    package = SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/package.sam"), 0, nullptr);
    packageFront = SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/package_02.sam"), 0, nullptr);
    // The front part lies at 2 over the package at 1. The card is later added at 1 as well, so it
    // is drawn over the package but behind the front and seems to come out of it.
    for (auto [node, z] : {std::pair{package, kPackageZ}, std::pair{packageFront, kPackageFrontZ}}) {
        if (!node)
            continue;
        addChild(node, z);
        node->setPosition(CCPoint2D(win.width / 2, node->getContentSize().height / 2));
        node->playSection("wjezdza", false);
    }
    AudioManager::getInstance()->playEffect(kPackageSound);
    // The card must not leave before the package has arrived, hence the wait of 0.67 s.
    startAction(CCSequence::createFromPair(CCDelayTime::create(kPackageArrival),
                                           CCCallFunc::create(this, cc_callfunc_selector(Office::dropPackage))));
}

// Sends a card from the package over the middle of the screen to the piece's place. The swap
// itself waits for the landing. What follows is scheduled here: the next piece, or the package's
// departure.
void Office::dropPackage()
{
    FurnitureItem* target = placeTarget;
    if (!target) {
        onItemPlaced();
        return;
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float startX = package ? package->getPositionX() : win.width / 2;
    // prepareSwap does two jobs here: it readies the target for the swap and returns the point
    // where the card has to land.
    const CCPoint2D points[3] = {CCPoint2D(startX, kCardY), CCPoint2D(win.width / 2, win.height / 2),
                                 target->prepareSwap()};
    std::vector<CCPoint2D> first, second;
    computeSmoothPathControlPoints(points, 3, first, second);
    // Builds a new action for every call, since one action object cannot run on two nodes and both
    // the card and its trail fly this path.
    auto path = [&]() -> CCFiniteTimeAction* {
        CCBezierControlPoints a{points[1], first[0], second[0]};
        CCBezierControlPoints b{points[2], first[1], second[1]};
        return CCSequence::createFromPair(CCBezierTo::create(kCardLeg, a), CCBezierTo::create(kCardLeg, b));
    };
    DetSprite* card = DetSprite::createFromFrameName("game_flow_package.png");
    if (card) {
        card->setPosition(points[0]);
        card->setRotation(180.0f);
        addChild(card, kCardZ);
        // The card starts at 180 degrees and makes half a turn during its flight: clockwise to 360
        // for a target on the right, back to 0 for one on the left. Either way it lands upright.
        const float turn = points[2].x > points[0].x ? 180.0f : -180.0f;
        card->startAction(CCSpawn::createFromPair(
            CCSequence::createFromPair(path(),
                                       CCCallFuncN::create(this, cc_callfuncN_selector(Office::onPackageLanded))),
            CCRotateBy::create(2 * kCardLeg, turn)));
    }
    if (CCParticleSystemQuad* trail = CCParticleSystemQuad::create("Particles/tray_particle.plist")) {
        trail->setPosition(points[0]);
        addChild(trail, 0);
        trail->startAction(CCSequence::createFromPair(path(), CCRemoveSelf::create(true)));
    }
    // Without a card there is no landing callback, so the swap is done at once; otherwise the
    // piece would not appear and the office would stay locked.
    if (!card)
        onPackageLanded(nullptr);
    // An empty queue means this was the last card, and the package may go after 0.21 s, while the
    // card is still in the air.
    if (!placementQueue.empty())
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(kNextPlacementDelay),
            CCCallFunc::create(this, cc_callfunc_selector(Office::placeNextQueued))));
    else
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(kPackagesLeaveDelay),
            CCCallFunc::create(this, cc_callfunc_selector(Office::packagesLeave))));
}

// Makes the delivered piece visible in its place and, after the last piece, schedules the end of
// the run. The card may be null, which drops the burst and keeps the rest.
void Office::onPackageLanded(CCNode* card)
{
    FurnitureItem* target = placeTarget;
    if (card)
        if (CCParticleSystemQuad* burst = CCParticleSystemQuad::create("Particles/package_particle.plist")) {
            burst->setAutoRemoveOnFinish(true);
            burst->setPosition(card->getPosition());
            addChild(burst, card->getZOrder());
        }
    if (target) {
        target->swapToCurrent(true);
        updateFloorLight();
        // The window's arrival brings the ray, the part that placeItem left out for an animated
        // placement. An existing ray is kept, so there are not two on top of each other.
        if (target->slotType() == kSlotWindow && !rayAnimation) {
            rayAnimation = SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/ray.sam"), 0, nullptr);
            if (rayAnimation) {
                const CCSize2D win = CCDirector::instance()->getWinSize();
                addChild(rayAnimation, kRayZ);
                rayAnimation->setPosition(CCPoint2D(win.width / 2, win.height / 2));
                rayAnimation->playSection("lataja", true);
            }
        }
    }
    AudioManager::getInstance()->playEffect(kPackageLandedSound);
    // Comes after the burst, which needs the card's position and order.
    if (card)
        card->removeFromParent(true);
    if (target)
        setFurnitureTouchEnabled(target->slotType(), true);
    // The next piece is still queued at this moment, as it is taken out 0.14 s later. Its own
    // landing then reaches this test again, so the closing steps run once.
    if (!placementQueue.empty())
        return;
    // The delivered events go out 0.897 s after the landing and the release follows 0.1 s later,
    // so listeners hear of the pieces while the office is still locked.
    startAction(CCSequence::createFromPair(
        CCSequence::createFromPair(CCDelayTime::create(kDeliveredEventsDelay),
                                   CCCallFunc::create(this, cc_callfunc_selector(Office::postDeliveredIds))),
        CCSequence::createFromPair(CCDelayTime::create(kPlacedDelay),
                                   CCCallFunc::create(this, cc_callfunc_selector(Office::onItemPlaced)))));
}

void Office::postDeliveredIds()
{
    // Copied and cleared before posting: a listener that queues another piece can then neither
    // disturb this loop nor lose its id.
    const std::vector<int> ids = deliveredIds;
    deliveredIds.clear();
    for (int id : ids)
        MinigameEventBus::post(new MinigameEventFurnitureDelivered(new SpecialEventData<int>(id, -1, id)));
}

// The two parts leave together and are removed 0.167 s later. Either can be missing if its
// animation could not be made.
void Office::packagesLeave()
{
    for (SamAnim::SamAnimNode* node : {package, packageFront})
        if (node)
            node->playSection("wyjezdza", false);
    startAction(CCSequence::createFromPair(CCDelayTime::create(kPackagesGone),
                                           CCCallFunc::create(this, cc_callfunc_selector(Office::removePackages))));
}

void Office::removePackages()
{
    for (SamAnim::SamAnimNode* node : {package, packageFront})
        if (node)
            node->removeFromParent(true);
    package = nullptr;
    // Both pointers have to be null afterwards, because placeItem takes two set pointers to mean
    // that a package is standing ready.
    packageFront = nullptr;
}

// The common end of the animated placements: it asks for a save, releases the lock and lets the
// office go on. readyForIdle is set before showNextIdlePopup, so that the office counts as idle
// when the next popup is chosen.
void Office::onItemPlaced()
{
    if (Action* save = Action::createByTypeId(kSaveAction, false))
        ActionManager::getInstance()->enqueue(save);
    refreshBadges();
    placingItem = false;
    stopHighlightWave();
    startHighlightWave();
    touchesOnAtRest();
    readyForIdle = true;
    advanceTutorial();
    showNextIdlePopup();
}

// With tutorial step 35 at status 1 and step 36 at 0, the drawer alone is opened to touches. The
// call goes to the base class on purpose, to switch the scene on without the office's own version
// running.
void Office::touchesOnAtRest()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (tutorial->stepStatus(35) == 1 && tutorial->stepStatus(36) == 0) {
        OfficeScene::setTouchEnabled(true);
        setFurnitureTouchEnabled(kSlotDrawer, true);
    } else {
        setTouchEnabled(true);
    }
}

// ---- the shop and boost popups' stacking ----

namespace {
// Values of officeState, which records the popup that holds the office; 0 stands for none.
// showPopup and restoreSuspendedPopup choose their way by them, so they have to change together
// with currentPopup.
constexpr int kStateShop = 2;
constexpr int kStateBoost = 5;
constexpr int kStateTimers = 6;
} // namespace

// Adds one level of stacking to the base class: a boost popup can cover the shop or the timers
// list, which then waits in suspendedPopup. Showing a boost while one covers another popup closes
// it again and brings back what lay beneath.
void Office::showPopup(OfficePopup* popup)
{
    if (!popup)
        return;
    const int type = popup->getPopupType();
    if (type == OfficePopupBoostDelivery) {
        if (officeState == kStateBoost) {
            restoreSuspendedPopup();
            return;
        }
        if (popup == currentPopup) {
            // A boost opened on its own closes as any popup.
            onPopupClosed(popup);
            return;
        }
        if (officeState == kStateShop || officeState == kStateTimers) {
            // There is one place for a waiting popup, so an occupied one is not overwritten.
            // Touches go off first, or the covered popup would still react below the boost.
            if (currentPopup && !suspendedPopup) {
                currentPopup->setTouchEnabled(false);
                suspendPopup(currentPopup);
                suspendedPopup = currentPopup;
            }
            addChild(popup, popupZ());
            currentPopup = popup;
            officeState = kStateBoost;
            if (auto* standard = dynamic_cast<StandardOfficePopup*>(popup))
                standard->open(0.1f);
            return;
        }
        // A boost with nothing beneath it is shown as an ordinary popup and counts as the timers
        // state; showing the same one again then takes the closing branch above.
        OfficeScene::showPopup(popup);
        officeState = kStateTimers;
        return;
    }
    // The shop opened from a boost replaces the whole stack: the boost and the popup waiting under
    // it are both closed, so closing the shop later does not bring back an old one.
    if (type == OfficePopupShop && officeState == kStateBoost) {
        for (OfficePopup* covered : {currentPopup, suspendedPopup})
            if (covered) {
                covered->setTouchEnabled(false);
                closePopup(covered);
            }
        suspendedPopup = nullptr;
        currentPopup = popup;
        addChild(popup, popupZ());
        officeState = kStateShop;
        if (auto* standard = dynamic_cast<StandardOfficePopup*>(popup))
            standard->open(0.1f);
        return;
    }
    OfficeScene::showPopup(popup);
    // Also when one comes back from under a purchase offer: the office is busy with it again.
    if (type == OfficePopupShop || type == OfficePopupTimers) {
        officeState = type == OfficePopupShop ? kStateShop : kStateTimers;
        readyForIdle = false;
    }
}

// Closes the boost and puts the waiting popup back in its place. If none was waiting, the office
// returns to rest and the idle popups go on.
void Office::restoreSuspendedPopup()
{
    if (OfficePopup* boost = currentPopup) {
        boost->setTouchEnabled(false);
        closePopup(boost);
    }
    currentPopup = suspendedPopup;
    suspendedPopup = nullptr;
    if (!currentPopup) {
        officeState = 0;
        setTouchEnabled(true);
        readyForIdle = true;
        showNextIdlePopup();
        return;
    }
    currentPopup->setVisible(true);
    currentPopup->setTouchEnabled(true);
    // The state has to be read from the returning popup, because kStateBoost has overwritten the
    // earlier value.
    officeState = currentPopup->getPopupType() == OfficePopupShop ? kStateShop : kStateTimers;
    if (auto* standard = dynamic_cast<StandardOfficePopup*>(currentPopup))
        standard->open(0.1f);
}

// ---- the timer button and the timers list ----

namespace {
// The same item id as kRayItem: owning it also makes the timer button visible.
constexpr int kTimersItem = 45;
constexpr int kTimersSound = 99;
constexpr int kTapSound = 63;
} // namespace

void Office::addTimerButton()
{
    timerButton = TimerButton::create();
    if (!timerButton)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCSize2D size = timerButton->getContentSize();
    // Left of the shop's corner.
    timerButton->setPosition(CCPoint2D(win.width - size.width * 1.5f, size.height / 2));
    // True when a side measures 1024 and none measures 2048: 1024 by 768 counts as a tablet, 2048
    // by 1536 and 1136 by 640 do not. The other screens get a button 1.3 times as large, moved 10
    // units to the left.
    const bool tablet = (win.width == 1024 || win.height == 1024) && win.width != 2048 && win.height != 2048;
    if (!tablet) {
        timerButton->setScale(1.3f);
        timerButton->setPositionX(timerButton->getPositionX() - 10);
    }
    addChild(timerButton, 0);
    SingleFurnitureItemDescription* timersItem = ProfileManager::getInstance()->getOfficeItem(kTimersItem);
    // Visibility depends on owning the item, and a missing item hides the button. Whether it is
    // enabled is a separate matter, settled by updateTimerButton.
    timerButton->setVisible(timersItem && timersItem->isOwned());
    updateTimerButton();
}

// Enables the button while an order, an awaited newspaper or the candies' countdown is running,
// and disables it otherwise. It has to be called after a change to one of these, as queuePlacement
// does.
void Office::updateTimerButton()
{
    if (!timerButton)
        return;
    const bool candyCounting = CandiesInOfficeManager::sharedManager()->isActive() && candiesButton &&
                               !candiesButton->isReady();
    const bool waiting = FurnitureDeliveryManager::sharedManager()->getOrderCount() > 0 ||
                         !NewspaperManager::sharedManager()->getAwaitingNewspapers().empty() || candyCounting;
    if (!waiting) {
        timerButton->setEnabled(false);
        return;
    }
    // In tutorial step 35 the button is left as it was, neither enabled nor disabled.
    if (TutorialManager::sharedManager()->currentStep != 35)
        timerButton->setEnabled(true);
}

void Office::disableTimerButton()
{
    if (timerButton)
        timerButton->setEnabled(false);
}

// Returns true when the touch has been used, so the caller can stop looking. touchedItem is
// cleared so that no piece of furniture is left marked as touched.
bool Office::touchTimerButton(CCTouch* touch)
{
    if (!timerButton || !timerButton->isVisible() || !timerButton->containsTouch(touch))
        return false;
    openTimersPopup();
    touchedItem = nullptr;
    return true;
}

// Collects what is being waited for and opens the list over a locked office. If the popup cannot
// be made, touches and readyForIdle are restored, since no closing would follow to do it.
void Office::openTimersPopup()
{
    AudioManager::getInstance()->playEffect(kTapSound);
    AudioManager::getInstance()->playEffect(kTimersSound);
    readyForIdle = false;
    setTouchEnabled(false);
    std::vector<IBuyableObject*> items;
    NewspaperManager* news = NewspaperManager::sharedManager();
    // The pile stands for all awaited newspapers together: three of them still make one entry,
    // placed ahead of the orders.
    if (!news->getAwaitingNewspapers().empty())
        if (SingleFurnitureItemDescription* pile = ProfileManager::getInstance()->getOfficeItem(kNewspaperItem))
            items.push_back(pile);
    for (const FurnitureDeliveryManager::Order& order : FurnitureDeliveryManager::sharedManager()->getOrders())
        items.push_back(order.item);
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    TimersPopup* popup = TimersPopup::create(this, items, candies->isActive() && !(candiesButton && candiesButton->isReady()));
    if (!popup) {
        setTouchEnabled(true);
        readyForIdle = true;
        return;
    }
    // Goes to the base class directly, so the state has to be set here; Office::showPopup would
    // set it itself.
    OfficeScene::showPopup(popup);
    officeState = kStateTimers;
}
