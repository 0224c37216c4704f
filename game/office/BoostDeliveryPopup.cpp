/*
 * Sells the rest of a delivery wait for candy. Opening the popup takes the item's countdown timer
 * and listens to it: ticks update the shown price, and the end replaces the price with a finished
 * text. A tap on the button pays, finishes the timer, saves the profile and closes through the
 * owner, while the close button leaves the timer running. Both ways out go through detach, which
 * must run before the popup dies because the timer holds it as a listener. From then on the timer
 * pointer is null, and the tick and buy methods do nothing.
 */
#include "game/office/BoostDeliveryPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/OfficePieceIcon.h"
#include "game/office/Office.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/DetSprite.h"
#include "game/ui/LayerWithWindows.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
const CCColorRGB8 kRed{176, 42, 64};
constexpr float kIconSide = 69.0f;
constexpr int kTutorialDimmerTag = 7999;
constexpr int kTutorialDimmerZ = 29;

// The item's picture fitted on the truck.
void addItemIcon(CCNode* frame, CCSprite* truck, IBuyableObject* item)
{
    CCNode* icon = nullptr;
    if (auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item)) {
        if (CCSpriteFrameCache::instance()->getFrame(piece->image))
            icon = DetSprite::createFromFrameName(piece->image);
    }
    if (!icon || !truck)
        return;
    if (!dynamic_cast<OfficePaint*>(item))
        fitOfficePieceIcon(icon, kIconSide);
    const CCSize2D truckSize = truck->getContentSize();
    // Shifts the icon a seventh of the truck's width left and a tenth of its height up: on a truck
    // of 140 by 80 that is 20 left and 8 up.
    icon->setPosition(
        CCPoint2D(truck->getPositionX() + truckSize.width / -7, truck->getPositionY() + truckSize.height / 10));
    frame->addChild(icon, 2);
}

} // namespace

// The result is used as a divisor, so a setting of 0 or less is replaced by 1, which prices a wait
// at one candy per second.
int BoostDeliveryPopup::secondsPerCandy()
{
    const int seconds = TunableValues::secondsPerCandy();
    if (seconds > 0)
        return seconds;
    gameLog("secondsPerBoostCandy is %i; a candy buys 1 s", seconds);
    return 1;
}

// Rounds up, so a started candy is paid in full. With 60 s per candy and 120.5 s left, the
// fraction makes it 3; with whole set, the time is first cut to 120 and the price is 2.
int BoostDeliveryPopup::priceFor(double remaining, bool whole)
{
    const double r = whole ? static_cast<double>(static_cast<int64_t>(static_cast<float>(remaining)))
                           : static_cast<double>(static_cast<float>(remaining));
    return static_cast<int>(std::ceil(static_cast<float>(r / secondsPerCandy())));
}

BoostDeliveryPopup* BoostDeliveryPopup::create(OfficeScene* owner, IBuyableObject* item)
{
    // init uses the timer source without checking it again, so an item lacking one gets no popup.
    if (!item || !item->getDeliveryTimerSource())
        return nullptr;
    auto* popup = new BoostDeliveryPopup(owner, item);
    return finishCreate(popup, popup->init());
}

BoostDeliveryPopup::~BoostDeliveryPopup() { detach(); }

void BoostDeliveryPopup::detach()
{
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    // The manager is asked first, so a timer it no longer owns is not touched. A second call does
    // nothing, because the pointer is cleared below.
    if (timer && timers->owns(timer))
        timer->removeListener(this);
    timer = nullptr;
}

bool BoostDeliveryPopup::init()
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("DELIVER_H1", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 430, 400);
    if (!frame_)
        return false;
    const CCSize2D size = frame_->getContentSize();
    const CCPoint2D centre(size.width / 2, size.height / 2);

    DetSprite* truck = DetSprite::createFromFrameName("shop_truck_big_icon.png");
    float truckBottom = centre.y + 40;
    if (truck) {
        truck->setPosition(CCPoint2D(centre.x, centre.y + 40));
        frame_->addChild(truck, 1);
        truckBottom -= truck->getContentSize().height / 2;
    }
    addItemIcon(frame_, truck, item);

    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    timer = timers->getReloadedTimer(item->getDeliveryTimerSource());
    // Removing before adding keeps the delivery manager from being listed twice if it already
    // listens to this timer.
    timer->removeListener(FurnitureDeliveryManager::sharedManager());
    timer->addListener(FurnitureDeliveryManager::sharedManager());
    timer->addListener(this);
    // The opening price drops the fraction of a second; otherwise 120.5 s would open at 3 candies
    // and fall to 2 almost at once.
    price = priceFor(timer->getRemaining(), true);

    const float rowY = truckBottom - 25;
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("DELIVER_TIME", getRegularFontName(), 20)) {
        label->setColor(kBrown);
        label->setAnchorPoint(CCPoint2D(0, 0.5f));
        countdown = GraphicalCountdownTimer::create(timer, kRed, 20);
        const float countdownWidth = countdown && countdown->getLabel() ? countdown->getLabel()->getContentSize().width : 0;
        // The label and the countdown are centred as one row: widths of 100 and 60 make 170, so
        // the label starts 85 left of the centre and the countdown ends 85 right of it.
        const float rowWidth = label->getContentSize().width + 10 + countdownWidth;
        label->setPosition(CCPoint2D(centre.x - rowWidth / 2, rowY));
        frame_->addChild(label, 1);
        timeLabel = label;
        if (countdown) {
            countdown->setPosition(
                CCPoint2D(label->getPositionX() + label->getContentSize().width + 10 + countdownWidth / 2, rowY));
            frame_->addChild(countdown, 1);
            countdown->start();
        }
    }

    button = DetSprite::createFromFrameName("shop_button.png");
    if (button) {
        button->setPosition(CCPoint2D(centre.x, rowY - 30 - button->getContentSize().height / 2));
        frame_->addChild(button, 1);
        priceLabel = RVKLabelTTF::createCentered("0", getRegularFontName(), 22);
        if (priceLabel) {
            priceLabel->setColor(kBrown);
            button->addChild(priceLabel, 1);
        }
        candyIcon = DetSprite::createFromFrameName("candy_ico_medium.png");
        if (candyIcon)
            button->addChild(candyIcon, 1);
        showPrice();
    }

    CCMenuItemSprite* closeItem =
        CCMenuItemSprite::create(DetSprite::createFromFrameName("x_button_01.png"),
                                 DetSprite::createFromFrameName("x_button_02.png"),
                                 DetSprite::createFromFrameName("x_button_01.png"), this,
                                 cc_menu_selector(BoostDeliveryPopup::onCloseButton));
    closeMenu = CCMenu::create();
    if (closeMenu) {
        closeMenu->setPosition(CCPoint2D(0, 0));
        // A lower number is served first, so the close button gets a touch before the popup's own
        // layer.
        closeMenu->setTouchPriority(kTouchPriority - 1);
        frame_->addChild(closeMenu, 3);
        if (closeItem) {
            closeItem->setPosition(CCPoint2D(size.width - 10, size.height - 26));
            closeMenu->addChild(closeItem);
        }
    }
    // A delivery already over shows its finished state at once. The call stands here because it
    // hides the labels and uses the button made above.
    if (timer->getRemaining() <= 0)
        onCountdownFinished(item->getDeliveryTimerSource());
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void BoostDeliveryPopup::showPrice()
{
    if (!button || !priceLabel)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", price);
    priceLabel->setString(text);
    // The price and the candy side by side, centred on the button.
    const CCSize2D buttonSize = button->getContentSize();
    const float labelWidth = priceLabel->getContentSize().width;
    const float iconWidth = candyIcon ? candyIcon->getContentSize().width : 0;
    const float left = (buttonSize.width - labelWidth - 4 - iconWidth) / 2;
    priceLabel->setPosition(CCPoint2D(left + labelWidth / 2, buttonSize.height / 2));
    if (candyIcon)
        candyIcon->setPosition(CCPoint2D(left + labelWidth + 4 + iconWidth / 2, buttonSize.height / 2));
}

void BoostDeliveryPopup::onCountdownTick()
{
    if (!timer)
        return;
    const int next = priceFor(timer->getRemaining(), false);
    // The label is rewritten only when the price changes: at 60 s per candy it stays 2 from 120 s
    // down to just above 60 s.
    if (next == price)
        return;
    price = next;
    showPrice();
}

void BoostDeliveryPopup::onCountdownFinished(ICountdownTimerDataSource*)
{
    // Reached from init as well as from the timer; the flag keeps the finished text from being
    // added twice.
    if (finished)
        return;
    finished = true;
    for (CCNode* node : {static_cast<CCNode*>(countdown), timeLabel, static_cast<CCNode*>(priceLabel),
                         static_cast<CCNode*>(candyIcon)})
        if (node)
            node->setVisible(false);
    if (!button)
        return;
    if (DetLocalizedLabelTTF* done = DetLocalizedLabelTTF::createCentered("DELIVER_H2", getRegularFontName(), 24)) {
        done->setColor(kRed);
        done->setPosition(button->getPosition());
        frame_->addChild(done, 2);
    }
}

void BoostDeliveryPopup::touchEnded(CCTouch* touch, CCEvent*)
{
    if (!button || !button->isVisible() || !frame_)
        return;
    if (!button->getBoundingBox().containsPoint(frame_->touchToLocal(touch)))
        return;
    buy();
}

void BoostDeliveryPopup::buy()
{
    // The paid flag stops a second tap from charging again.
    if (paid || !timer)
        return;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // Too little candy, or no profile, leads to the owner's purchase request; paid stays false, so
    // the player can tap again later.
    if (!profile || profile->getInt(ProfileValueSugar) < price) {
        if (owner_)
            owner_->requestPurchase(false);
        return;
    }
    paid = true;
    // Keeps the charged amount for the analytics event, whatever happens to price while the timer
    // finishes.
    const int spent = price;
    profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) - spent);
    TopBar::bumpCounter(true, TopBarCandy, true);
    // Has to precede detach, which clears the timer pointer.
    timer->finishNow();
    detach();
    ProfileManager::getInstance()->saveCurrentProfile(false);
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    const bool tutorialItem = item->needsDelivery() && piece && piece->id == kTutorialItem;
    if (tutorialItem && dynamic_cast<Office*>(owner_)) {
        for (int tag : {kTutorialDimmerTag, 80001, 8000})
            while (CCNode* node = owner_->findChildByTag(tag))
                node->removeFromParent(true);
        if (LayerWithWindows* dimmer = LayerWithWindows::createWithWindow(CCRect2D())) {
            dimmer->setTag(kTutorialDimmerTag);
            owner_->addChild(dimmer, kTutorialDimmerZ);
        }
    }
    // Kept alive through the owner's close, which may release it.
    retain();
    if (owner_)
        owner_->onPopupClosed(this);
    IOSWrapper::logAnalyticsEvent(
        AnalyticsEvent::makeDeliverNow(new AnalyticsEvent, item->getName(), 0, spent, profile->level));
    if (item->needsDelivery() && !item->isDecoration())
        if (piece)
            IOSWrapper::cancelNotification(piece->id);
    release();
}

void BoostDeliveryPopup::onCloseButton(CCObject*)
{
    AudioManager::getInstance()->playEffect(kCloseSound);
    close();
}

void BoostDeliveryPopup::onOpened(CCNode*)
{
    advanceOfficeTutorialForDelivery(item, owner_);
}

// Detaches first so that ticks no longer reach a popup on its way out; the rest is left to the
// owner, and without one nothing else happens.
void BoostDeliveryPopup::close()
{
    detach();
    if (owner_)
        owner_->showPopup(this);
}

// Affects only the close menu; the buy button takes its touches through the layer and keeps
// working.
void BoostDeliveryPopup::setCloseEnabled(bool on)
{
    if (closeMenu)
        closeMenu->setEnabled(on);
}

CCRect2D BoostDeliveryPopup::getButtonRect()
{
    if (!button || !frame_)
        return CCRect2D();
    CCRect2D box = button->getBoundingBox();
    box.origin = frame_->localToWorld(box.origin);
    return box;
}
