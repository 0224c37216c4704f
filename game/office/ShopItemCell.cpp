/*
 * Draws one row for a buyable item and carries out what a tap on it means. A row is built in one
 * of two ways: for the delivery list it shows a countdown and answers through onPurchase, while
 * for the shop it shows price, ownership or delivery state and answers through onTouch. The item
 * holds the lasting state; the row registers with it, and the buy methods change the item, the
 * profile and then the visible controls. The sprite pointers double as state, since a present
 * checkBox, truckIcon, countdown or delivered label tells later calls what has already been drawn.
 */
#include "game/office/ShopItemCell.h"

#include <algorithm>

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/office/BoostDeliveryPopup.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/OfficePieceIcon.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/shop/IBuyableObject.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "game/foundation/TunableValues.h"
#include "engine/core/CCActionEase.h"
#include "engine/render/CCShaderCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/InAppFrame.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/rules/Ability.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
const CCColorRGB8 kRed{176, 42, 64};
const CCColorRGB8 kCounterGrey{95, 85, 71};
const CCColorRGB8 kWarningRed{176, 43, 65};
// These tags mark the icon and the quantity label among the row's children.
constexpr int kIconTag = 123;
constexpr int kQuantityTag = 124;
constexpr float kIconSide = 100.0f;
constexpr int kTapSound = 63;

} // namespace

ShopItemCell* ShopItemCell::create(OfficeScene* owner, OfficePopup* popup, IBuyableObject* item, bool timersMode)
{
    // The item is used without checks throughout the row, destructor included, so a null one is
    // refused before anything is built.
    if (!item)
        return nullptr;
    auto* cell = new ShopItemCell(owner, popup, item, timersMode);
    return finishCreate(cell, cell->init());
}

ShopItemCell::~ShopItemCell()
{
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    // The manager is asked first whether it still owns the timer; otherwise the pointer may be
    // stale and must not be followed. Leaving this row registered would let the timer call a
    // destroyed listener.
    if (timer && timers->owns(timer))
        timer->removeListener(this);
    // Pairs with addCell in both init methods, so the item must outlive its rows.
    item->removeCell(this, markSeen);
}

bool ShopItemCell::init()
{
    if (!CCNode::init())
        return false;
    item->addCell(this);
    DetSprite* background = DetSprite::createFromFrameName("shop_slot.png");
    const CCSize2D size = background ? background->getContentSize() : CCSize2D(440, 130);
    setContentSize(size);
    if (background) {
        background->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        addChild(background, -3);
    }
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    if (piece && CCSpriteFrameCache::instance()->getFrame(piece->image))
        if (DetSprite* icon = DetSprite::createFromFrameName(piece->image)) {
            const CCSize2D iconSize = icon->getContentSize();
            // The icon is shrunk to fit a 100 by 100 box but never enlarged: a 200 by 50 picture
            // takes min(0.5, 2, 1) = 0.5, and a 40 by 40 one stays at 1. The size check above
            // keeps the divisions valid.
            if (iconSize.width > 0 && iconSize.height > 0)
                icon->setScale(std::min({kIconSide / iconSize.width, kIconSide / iconSize.height, 1.0f}));
            icon->setPosition(CCPoint2D(75, size.height / 2));
            addChild(icon, -2);
        }
    if (DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createWithDimensions(
            item->getName().c_str(), getTypewriterCondensedFontName(), CCSize2D(243, 0), CCLabelTTF::kAlignLeft, 21)) {
        name->setColor(kBrown);
        name->setAnchorPoint(CCPoint2D(0, 1));
        // With the top left anchor, a row 440 wide starts the name at 220 - 24.4 - 25, about x =
        // 170.6, and longer names grow downwards from there.
        name->setPosition(CCPoint2D(size.width / 2 - size.width / 18 - 25, size.height - 15));
        addChild(name, 1);
    }
    ICountdownTimerDataSource* source = timersMode ? item->getDeliveryTimerSource() : nullptr;
    if (source) {
        timer = CountdownTimerManager::sharedManager()->getReloadedTimer(source);
        // The delivery manager is shared and may already listen to this timer from an earlier row;
        // removing it before adding keeps it registered once.
        timer->removeListener(FurnitureDeliveryManager::sharedManager());
        timer->addListener(FurnitureDeliveryManager::sharedManager());
        timer->addListener(this);
        countdown = GraphicalCountdownTimer::create(timer, kRed, 29);
        if (countdown) {
            countdown->setPosition(CCPoint2D(size.width * 0.7f, size.height / 3.7f));
            addChild(countdown, 1);
            countdown->start();
        }
        // A delivery that has already run out shows its finished state straight away, without
        // depending on a later timer call.
        if (timer->getRemaining() <= 0)
            refreshDelivery();
    }
    return true;
}

// Replaces the countdown with the delivered label. The label is also the flag: once it exists
// further calls do nothing, and if it could not be created a later call tries again.
void ShopItemCell::refreshDelivery()
{
    if (delivered)
        return;
    if (countdown)
        countdown->setVisible(false);
    delivered = DetLocalizedLabelTTF::createCentered("DELIVER_H2", getRegularFontName(), 24);
    if (!delivered)
        return;
    static_cast<DetLocalizedLabelTTF*>(delivered)->setColor(kRed);
    delivered->setPosition(CCPoint2D(getContentSize().width * 0.7f, getContentSize().height / 3.7f));
    addChild(delivered, 1);
}

// The tap handler of the delivery list, as onTouch is that of the shop: each returns at once for
// the other's mode. It offers a boost only while the delivery still runs.
void ShopItemCell::onPurchase(const CCPoint2D&)
{
    if (!timersMode || !owner || delivered)
        return;
    ICountdownTimerDataSource* source = item->getDeliveryTimerSource();
    if (!source || !source->isActive())
        return;
    if (BoostDeliveryPopup* boost = BoostDeliveryPopup::create(owner, item)) {
        AudioManager::getInstance()->playEffect(kTapSound);
        owner->showPopup(boost);
    }
}

void ShopItemCell::uncheck(bool flag)
{
    // A false flag means leave the box as it is, not tick it.
    if (!flag || !checkBox)
        return;
    if (CCSpriteFrame* empty = CCSpriteFrameCache::instance()->getFrame("checkbox_no.png"))
        checkBox->setDisplayFrame(empty);
}

// ---- the shop's row ----

ShopItemCell* ShopItemCell::createForShop(OfficeScene* owner, OfficePopup* screen, IBuyableObject* item, bool markSeen)
{
    if (!item)
        return nullptr;
    auto* cell = new ShopItemCell(owner, screen, item, false);
    // Must be set before initForShop, which reads it at its end; the destructor passes it on to
    // the item as well.
    cell->markSeen = markSeen;
    return finishCreate(cell, cell->initForShop());
}

namespace {

PlayerProfile* profileNowCurrent()
{
    return ProfileManager::getInstance()->getCurrentProfile();
}

CCLabelTTF* plainLabel(const std::string& text, const char* font, float size, const CCColorRGB8& colour)
{
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), font, size);
    if (label)
        label->setColor(colour);
    return label;
}

} // namespace

// Lays out the row from the item's state at this moment. The picture, button and texts come first,
// then one of four states (repeatable, owned, on its way, for sale), and last the level lock,
// which hides what those may have shown.
bool ShopItemCell::initForShop()
{
    if (!CCNode::init())
        return false;
    item->addCell(this);
    isPaint = dynamic_cast<OfficePaint*>(item) != nullptr;
    background = DetSprite::createFromFrameName(isPaint ? "shop_slot_03.png" : "shop_slot.png");
    const CCSize2D size = background ? background->getContentSize() : CCSize2D(440, 130);
    const float w = size.width, h = size.height;
    const CCPoint2D c(w / 2, h / 2);
    setContentSize(size);
    // onTouch converts points on the assumption that the row's position is its centre, so the two
    // must change together.
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    if (background) {
        background->setPosition(c);
        addChild(background, -3);
    }
    // An offset from the centre, not from the edge. At a width of 440 it puts a normal icon at x =
    // 75 and a paint icon at 220 - 140.8 = 79.2.
    const float iconX = isPaint ? -0.32f * w : -w / 2 + 75;
    icon = item->createIcon();
    if (icon) {
        if (!isPaint)
            fitOfficePieceIcon(icon, 0.9f * h);
        // The resting scale is remembered so that the purchase pulse can return to it.
        iconScale = icon->getScale();
        icon->setPosition(CCPoint2D(c.x + iconX, c.y));
        addChild(icon, -2, kIconTag);
    }
    buyButton = DetSprite::createFromFrameName("shop_button.png");
    if (buyButton) {
        const CCSize2D bs = buyButton->getContentSize();
        // A paint row has its button flush with the right edge, centred in height. In a normal 440
        // by 130 row the button's middle is at about (289, 25.6).
        buyButton->setPosition(isPaint ? CCPoint2D(c.x + w / 2 - bs.width / 2, c.y)
                                       : CCPoint2D(c.x - w / 2 + 289, c.y - h / 3.3f));
        addChild(buyButton, -1);
    }
    if (!isPaint) {
        DetLocalizedLabelTTF* description = DetLocalizedLabelTTF::createWithDimensions(
            item->getDescription().c_str(), getTypewriterFontName(), CCSize2D(243, 0), CCLabelTTF::kAlignLeft, 16);
        const CCPoint2D at(c.x - w / 18 - 25, c.y + h / 4.1f);
        if (description) {
            description->setColor(kBrown);
            description->setAnchorPoint(CCPoint2D(0, 1));
            description->setPosition(at);
            addChild(description, 1);
        }
        if (DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createWithDimensions(
                item->getName().c_str(), getTypewriterCondensedFontName(), CCSize2D(0, 0), CCLabelTTF::kAlignLeft, 20)) {
            name->setColor(kBrown);
            name->setAnchorPoint(CCPoint2D(0, 1));
            // The name stands on top of the description: its anchor is its top, so adding its own
            // height leaves a gap of h / 80 between them, about 1.6 in a row 130 high.
            name->setPosition(CCPoint2D(at.x, at.y + name->getContentSize().height + h / 80));
            addChild(name, 1);
        }
    }
    PlayerProfile* profile = profileNowCurrent();
    // Repeatable items are sorted out first because they never reach the ownership and delivery
    // branches; onTouch tests them in the same order.
    if (item->isRepeatable()) {
        if (item->isInAppOffer()) {
            // The unchecked cast relies on isInAppOffer being true only for this type.
            auto* offer = static_cast<InAppPurchaseObject*>(item);
            if (icon) {
                icon->setPosition(CCPoint2D(c.x - w / 2 + 75, c.y));
                // Undoes the fitting above, and iconScale has to follow so that it still names the
                // scale on screen.
                icon->setScale(1.0f);
                iconScale = 1.0f;
            }
            if (offer->kind == 11 && offer->priceKnown)
                if (DetSprite* badge = DetSprite::createFromFrameName("best_deal_badge.png")) {
                    const CCSize2D bs = badge->getContentSize();
                    const CCPoint2D ip = icon ? icon->getPosition() : c;
                    badge->setPosition(CCPoint2D(ip.x + 0.35f * bs.width, ip.y - 0.22f * bs.height));
                    addChild(badge, 12);
                }
            if (auto* sprite = dynamic_cast<CCSprite*>(icon)) {
                // An offer that isInUse reports as false is greyed and half transparent.
                // Otherwise, while its price is unknown, the icon becomes a loading picture
                // turning once every two seconds.
                if (!offer->isInUse()) {
                    sprite->setShaderProgram(CCShaderCache::instance()->getProgram(kShaderGrey));
                    sprite->setOpacity(128);
                } else if (!offer->priceKnown) {
                    if (CCSpriteFrame* loading = CCSpriteFrameCache::instance()->getFrame("inapp_loading_icon.png"))
                        sprite->setDisplayFrame(loading);
                    sprite->startAction(CCRepeatForever::create(CCRotateBy::create(2.0f, 360.0f)));
                }
            }
            if (CCNode* caption = offer->createCaption()) {
                // Stored as the price label so that hideBuyControls hides the caption along with
                // the button.
                priceLabel = caption;
                caption->setPosition(buyButton ? buyButton->getPosition() : c);
                addChild(caption, 1);
            }
        } else {
            addPriceControls();
        }
        if (item->hasQuantityLimit()) {
            DetSprite* counter = DetSprite::createFromFrameName("th_counter_bg_03.png");
            if (counter) {
                counter->setAnchorPoint(CCPoint2D(0, 0));
                counter->setPosition(CCPoint2D(0, h / 40));
                addChild(counter, 1);
                char text[32];
                std::snprintf(text, sizeof(text), "%i/%i", item->getQuantity(), getMaxToolQuantity());
                if (CCLabelTTF* quantity = plainLabel(text, getRegularFontName(), 20, kCounterGrey)) {
                    const CCSize2D cs = counter->getContentSize();
                    // The label is a child of the row, not of the plate, so the plate's own offset
                    // of h / 40 is added to reach its middle.
                    quantity->setPosition(CCPoint2D(cs.width / 2, cs.height / 2 + h / 40));
                    addChild(quantity, 2, kQuantityTag);
                    quantityLabel = quantity;
                    quantityScale = quantity->getScale();
                }
            }
            // With a full stock the button is hidden from the start, and onTouch then ignores the
            // row unless something else in it is active.
            if (item->getQuantity() >= getMaxToolQuantity())
                hideBuyControls();
        }
    } else if (item->isOwned()) {
        // Hidden before refreshOwnedState, which then draws either the checkbox or the delivery
        // truck.
        hideBuyControls();
        refreshOwnedState();
    } else if (item->isDeliveryRunning()) {
        if ((truckIcon = DetSprite::createFromFrameName("shop_truck_icon.png"))) {
            const CCPoint2D bp = buyButton ? buyButton->getPosition() : c;
            truckIcon->setPosition(CCPoint2D(bp.x + (buyButton ? buyButton->getContentSize().width : 0) / 3.2f, bp.y));
            addChild(truckIcon, 1);
        }
        showCountdown();
    } else {
        addPriceControls();
    }
    // Runs after the branches above because it hides the controls they added. A required level
    // equal to the player's passes; 12 against 11 is locked. Without a profile no lock is shown.
    if (profile && item->getRequiredLevel() > profile->level) {
        hideBuyControls();
        // The hidden button still gives the place for the text.
        const CCPoint2D bp = buyButton ? buyButton->getPosition() : c;
        CCLabelTTF* number = plainLabel(std::to_string(item->getRequiredLevel()), getRegularFontName(), 16, kWarningRed);
        if (number) {
            number->setAnchorPoint(CCPoint2D(1, 0.5f));
            number->setPosition(CCPoint2D(bp.x + 40, bp.y));
            addChild(number, 1);
            if (DetLocalizedLabelTTF* need = DetLocalizedLabelTTF::createCentered("STORE_NEED", getRegularFontName(), 16)) {
                need->setColor(kWarningRed);
                need->setAnchorPoint(CCPoint2D(1, 0.5f));
                // Both texts are anchored at their right end, so the pair is laid out backwards: a
                // number 18 wide ends at bp.x + 40, and the words end at bp.x + 22, where it
                // begins.
                need->setPosition(CCPoint2D(bp.x + 40 - number->getContentSize().width, bp.y));
                addChild(need, 1);
            }
        }
    }
    // Tested before the item is marked as seen below; the other way round the marker would never
    // appear in a shop that marks its rows.
    if (!item->isSeen())
        if ((newMarker = NewItemMarker::create(isPaint))) {
            const CCSize2D ms = newMarker->getContentSize();
            const CCPoint2D ip = icon ? icon->getPosition() : c;
            const CCSize2D is = icon ? icon->getContentSize() : CCSize2D(0, 0);
            if (isPaint)
                newMarker->setPosition(CCPoint2D(ip.x + is.width / 2 - ms.width / 2 + 11,
                                                 ip.y - is.height / 2 + ms.height / 2 - 5));
            else
                newMarker->setPosition(CCPoint2D(156 - ms.width / 2, ip.y - ms.height / 2 + h / 24.5f));
            addChild(newMarker, 3);
        }
    if (markSeen)
        item->setSeen(true);
    return true;
}

void ShopItemCell::addPriceControls()
{
    // Any currency other than money is drawn as candy, matching how the buy methods charge it.
    const bool money = item->getCurrency() == kCurrencyMoney;
    CCLabelTTF* price = plainLabel(std::to_string(item->getPrice()), getRegularFontName(), 29, kBrown);
    currencyIcon = DetSprite::createFromFrameName(money ? "money_icon.png" : "candy_ico_medium.png");
    if (!price || !currencyIcon || !buyButton)
        return;
    const float gap = getContentSize().width / 50;
    // Price and icon are centred on the button as one block. In a row 440 wide the gap is 8.8;
    // with a price 40 wide and an icon 30 wide the total is 78.8, which puts their middles at
    // -19.4 and +24.4 from the button's.
    const float total = price->getContentSize().width + gap + currencyIcon->getContentSize().width;
    const CCPoint2D bp = buyButton->getPosition();
    price->setPosition(CCPoint2D(bp.x - total / 2 + price->getContentSize().width / 2, bp.y));
    currencyIcon->setPosition(CCPoint2D(bp.x + total / 2 - currencyIcon->getContentSize().width / 2, bp.y));
    addChild(price, 1);
    addChild(currencyIcon, 1);
    priceLabel = price;
}

void ShopItemCell::hideBuyControls()
{
    // The casts give the list a single element type, which the loop over braces needs. The nodes
    // are hidden and not removed, because the button's position still anchors other parts.
    for (CCNode* node : {static_cast<CCNode*>(buyButton), static_cast<CCNode*>(currencyIcon), priceLabel})
        if (node)
            node->setVisible(false);
}

void ShopItemCell::showCountdown()
{
    // One countdown per row: a second call must not add this row as a listener again.
    if (countdown)
        return;
    ICountdownTimerDataSource* source = item->getDeliveryTimerSource();
    if (!source)
        return;
    timer = CountdownTimerManager::sharedManager()->getReloadedTimer(source);
    timer->removeListener(FurnitureDeliveryManager::sharedManager());
    timer->addListener(FurnitureDeliveryManager::sharedManager());
    timer->addListener(this);
    countdown = GraphicalCountdownTimer::create(timer, kRed, 29);
    if (!countdown)
        return;
    const CCPoint2D tp = truckIcon ? truckIcon->getPosition() : CCPoint2D(getContentSize().width * 0.7f, 30);
    const float tw = truckIcon ? truckIcon->getContentSize().width : 0;
    // The countdown's right edge touches the truck's left edge: a truck 40 wide at x = 360 and a
    // countdown 100 wide give 360 - 20 - 50 = 290.
    countdown->setPosition(CCPoint2D(tp.x - tw / 2 - countdown->getContentSize().width / 2,
                                     tp.y - getContentSize().width / 150 + 2));
    addChild(countdown, 1);
    countdown->start();
}

// Brings the row to its state after purchase, and may be called repeatedly. A running delivery
// gets truck and countdown; otherwise those are cleared away for the checkbox. Once the checkbox
// exists there is nothing left to change, so later calls stop at once.
void ShopItemCell::refreshOwnedState()
{
    if (timersMode || checkBox)
        return;
    if (priceLabel)
        priceLabel->setVisible(false);
    if (currencyIcon)
        currencyIcon->setVisible(false);
    const CCSize2D size = getContentSize();
    if (!item->isDeliveryRunning()) {
        if (countdown) {
            countdown->removeFromParent(true);
            // Removal can destroy the node, so the pointer is cleared; other methods take a
            // non-null one as a live countdown.
            countdown = nullptr;
        }
        if (truckIcon) {
            truckIcon->removeFromParent(true);
            truckIcon = nullptr;
        }
        if (buyButton)
            buyButton->setVisible(false);
        checkBox = DetSprite::createFromFrameName(item->isInUse() ? "checkbox_yes.png" : "checkbox_no.png");
        if (checkBox) {
            checkBox->setPosition(CCPoint2D(size.width / 2 + 0.4f * size.width, checkBox->getContentSize().height / 2));
            addChild(checkBox, -1);
        }
        return;
    }
    // A truck means the delivery is already drawn. Since initForShop places one itself, reopening
    // the shop during a delivery does not schedule the notification again.
    if (truckIcon)
        return;
    if ((truckIcon = DetSprite::createFromFrameName("shop_truck_icon.png"))) {
        const CCPoint2D bp = buyButton ? buyButton->getPosition() : CCPoint2D(size.width * 0.7f, 30);
        truckIcon->setPosition(CCPoint2D(bp.x + (buyButton ? buyButton->getContentSize().width : 0) / 3.2f, bp.y));
        addChild(truckIcon, 1);
    }
    showCountdown();
    ICountdownTimerDataSource* source = item->getDeliveryTimerSource();
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    // A notification is planned only for a furniture piece that is delivered, is no decoration and
    // takes at least one unit of scaled time, and only if the player's setting allows it. The
    // piece's id identifies it.
    if (source && piece && ICountdownTimerDataSource::scaledDuration(source) >= 1 && item->needsDelivery() &&
        !item->isDecoration() && IOSWrapper::getUserDefaultBool("NOTIFICATION_TYPE_ORDER")) {
        StringDatabase* strings = StringDatabase::getInstance();
        IOSWrapper::addNotification(piece->id, ICountdownTimerDataSource::scaledDuration(source),
                                    strings->getText("NOTIFY_DELIVERY_TEXT"), strings->getText("NOTIFY_DELIVERY_BUTTON"));
    }
}

void ShopItemCell::equipFromCell(bool flag)
{
    // A refused change leaves both the checkbox and the saved profile untouched.
    if (!item->equip(flag))
        return;
    if (flag && checkBox)
        if (CCSpriteFrame* yes = CCSpriteFrameCache::instance()->getFrame("checkbox_yes.png"))
            checkBox->setDisplayFrame(yes);
    saveProfile();
}

void ShopItemCell::saveProfile()
{
    ProfileManager::getInstance()->saveCurrentProfile(false);
}

void ShopItemCell::redrawInOffice()
{
    if (!item->affectsOfficeView())
        return;
    // The cast gives null for a missing owner or another scene, and then nothing is redrawn.
    if (auto* office = dynamic_cast<Office*>(owner))
        office->placeItem(item, true);
}

// Tests a point in the row's own coordinates, edges included. A button 150 by 50 centred at (289,
// 26) covers x from 214 to 364 and y from 1 to 51. Visibility is not considered, so callers that
// care check it themselves.
bool ShopItemCell::inButton(const CCPoint2D& local) const
{
    if (!buyButton)
        return false;
    const CCSize2D bs = buyButton->getContentSize();
    const CCPoint2D bp = buyButton->getPosition();
    return std::abs(local.x - bp.x) <= bs.width / 2 && std::abs(local.y - bp.y) <= bs.height / 2;
}

void ShopItemCell::lackOfFunds()
{
    AudioManager::getInstance()->playEffect(kTapSound);
    // Outside the shop screen only the sound is played.
    if (auto* shop = dynamic_cast<ShopScreen*>(popup))
        shop->showPage(6);
}

bool ShopItemCell::onTouch(const CCPoint2D& point)
{
    if (timersMode)
        return false;
    // A row with no visible button, checkbox, delivered label or running delivery has nothing to
    // offer, so the tap is reported as not handled.
    if (!(buyButton && buyButton->isVisible()) && !checkBox && !delivered && !item->isDeliveryRunning())
        return false;
    // The table cell's point, relative to this row's corner.
    const CCSize2D size = getContentSize();
    // The position is the row's centre, so half the size is added back. For a 440 by 130 row at
    // (220, 195), a touch at (300, 170) becomes (300, 40).
    const CCPoint2D local(point.x - getPosition().x + size.width / 2, point.y - getPosition().y + size.height / 2);
    // A purchase may reload the list or close the shop: this row stays alive until it returns.
    retain();
    // From here on each way out must call release, or the row leaks. Offers are handled apart, so
    // tapping one does not mark it as seen.
    if (item->isInAppOffer()) {
        if (inButton(local) && static_cast<InAppPurchaseObject*>(item)->priceKnown)
            buyOffer();
        release();
        return true;
    }
    item->setSeen(true);
    if (item->isRepeatable()) {
        if (inButton(local) && buyButton->isVisible())
            buyTool(local);
    } else if (item->isDeliveryRunning() || delivered) {
        if (delivered && popup) {
            popup->close();
            AudioManager::getInstance()->playEffect(kTapSound);
        } else if (inButton(local) && owner) {
            AudioManager::getInstance()->playEffect(kTapSound);
            if (BoostDeliveryPopup* boost = BoostDeliveryPopup::create(owner, item))
                owner->showPopup(boost);
        }
    } else if (item->isOwned()) {
        if (item->isInUse()) {
            // Unequipping saves here, while the equipping branch leaves the saving to
            // equipFromCell.
            if (item->unequip()) {
                AudioManager::getInstance()->playEffect(kTapSound);
                if (checkBox)
                    uncheck(true);
                saveProfile();
                redrawInOffice();
            }
        } else {
            AudioManager::getInstance()->playEffect(kTapSound);
            equipFromCell(true);
            redrawInOffice();
        }
    } else if (inButton(local) && buyButton->isVisible()) {
        buyOnce();
    }
    release();
    return true;
}

// Buys a repeatable item. Funds and stock limit are both checked before anything is changed, so a
// refused purchase costs nothing.
void ShopItemCell::buyTool(const CCPoint2D&)
{
    PlayerProfile* profile = profileNowCurrent();
    if (!profile)
        return;
    // The item is normalised to candy before its price is read, so price and charged balance
    // belong to the same currency.
    if (item->getCurrency() != kCurrencyMoney)
        item->setCurrencyValue(kCurrencyCandy);
    const bool money = item->getCurrency() == kCurrencyMoney;
    const int key = money ? ProfileValueMoney : ProfileValueSugar;
    const int price = item->getPrice();
    if (profile->getInt(key) < price) {
        lackOfFunds();
        return;
    }
    const int limit = getMaxToolQuantity();
    if (item->hasQuantityLimit() && item->getQuantity() >= limit)
        return;
    profile->setInt(key, profile->getInt(key) - price);
    TopBar::bumpCounter(true, money ? TopBarMoney : TopBarCandy, true);
    // Items without a limit have no counter to update, so they are saved and done here.
    if (!item->hasQuantityLimit()) {
        item->setQuantity(item->getQuantity() + item->getQuantityPerPurchase());
        saveProfile();
        return;
    }
    // The stock is capped: 8 owned plus 5 per purchase with a limit of 10 gives 10.
    item->setQuantity(std::min(item->getQuantity() + item->getQuantityPerPurchase(), limit));
    if (auto* tool = dynamic_cast<Ability*>(item))
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyTool(new AnalyticsEvent, tool->getAnalyticsName(),
                                                                  money ? price : 0, money ? 0 : price, profile->level));
    // The label is kept as a plain node, so the cast also covers the case where none was made.
    if (auto* label = dynamic_cast<CCLabelTTF*>(quantityLabel)) {
        char text[32];
        std::snprintf(text, sizeof(text), "%i/%i", item->getQuantity(), limit);
        label->setString(text);
    }
    if (item->getQuantity() >= limit)
        hideBuyControls();
    saveProfile();
    auto pulse = [](CCNode* node, float scale) {
        if (!node)
            return;
        // A quick second purchase can arrive in the middle of a pulse. Stopping it and restoring
        // the resting scale keeps the node from growing with each tap: a scale of 0.8 swells to
        // 1.12 and returns to 0.8 in 0.2 seconds.
        node->stopAllActions();
        node->setScale(scale);
        node->startAction(CCSequence::create(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.4f * scale)),
                                           CCEaseSineOut::create(CCScaleTo::create(0.1f, scale)), nullptr));
    };
    pulse(icon, iconScale);
    pulse(quantityLabel, quantityScale);
}

// Buys an item that is owned once. The item's state changes first, because refreshOwnedState reads
// it to choose between checkbox and truck; payment and saving follow, and paint is then put on
// directly.
void ShopItemCell::buyOnce()
{
    PlayerProfile* profile = profileNowCurrent();
    if (!profile)
        return;
    if (item->getCurrency() != kCurrencyMoney)
        item->setCurrencyValue(kCurrencyCandy);
    const bool money = item->getCurrency() == kCurrencyMoney;
    const int key = money ? ProfileValueMoney : ProfileValueSugar;
    // Read once, before the item changes state, so the check, the charge and the analytics all use
    // the same number.
    const int price = item->getPrice();
    if (profile->getInt(key) < price) {
        lackOfFunds();
        return;
    }
    auto* office = dynamic_cast<Office*>(owner);
    // An instant item is owned at once; any other starts its delivery, and the office, when it is
    // the owner, gets a ticker for it.
    if (item->isInstant()) {
        item->setOwned(true);
    } else {
        item->startDelivery();
        if (office)
            office->addDeliveryTicker(item);
    }
    if (newMarker) {
        newMarker->removeFromParent(true);
        // Cleared because the removal may have destroyed the marker.
        newMarker = nullptr;
    }
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    if (item->needsDelivery() && piece) {
        MinigameEventBus::post(new MinigameEventFurnitureBought(new SpecialEventData<int>(piece->id, -1, piece->id)));
        // Buying piece 45 is a tutorial step, so it moves the tutorial on when the office is the
        // owner.
        if (piece->id == 45 && office)
            office->advanceTutorial();
        // A purchase can open the next piece of the same slot. The comparison covers a lookup that
        // returns the bought piece itself, and decoration slots are left out.
        if (piece->slot && !piece->slot->decoration)
            if (SingleFurnitureItemDescription* next = piece->slot->itemAt(piece->chainPosition))
                if (next != piece)
                    profile->unlockFurniture(next);
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyFurniture(
            new AnalyticsEvent, piece->analyticsName(), money ? price : 0, money ? 0 : price, profile->level));
    }
    refreshOwnedState();
    if (item->isOfficeItem()) {
        if (item->isDecoration())
            MinigameEventBus::post(new AchievementEventBuyDecoration(nullptr));
        else
            MinigameEventBus::post(new AchievementEventBuyFurniture(nullptr));
    }
    profile->setInt(key, profile->getInt(key) - price);
    TopBar::bumpCounter(true, money ? TopBarMoney : TopBarCandy, true);
    // Saved after both the item and the balance have changed, so one save holds the goods and the
    // payment together.
    saveProfile();
    if (auto* paint = dynamic_cast<OfficePaint*>(item)) {
        // Paint needs no separate tap to be applied. A successful equip saves once more, since the
        // save above came before it.
        equipFromCell(true);
        redrawInOffice();
        IOSWrapper::logAnalyticsEvent(
            AnalyticsEvent::makeBuyPaint(new AnalyticsEvent, paint->getColorText(), price, profile->level));
    }
}

// Handles a tap on an offer by its kind: a one-time reward, a trade of candy for money, a restore
// of earlier purchases, or a purchase through the platform's store. The first two finish here,
// while the store calls are handed the frame that was opened for them.
void ShopItemCell::buyOffer()
{
    auto* offer = static_cast<InAppPurchaseObject*>(item);
    PlayerProfile* profile = profileNowCurrent();
    if (!profile)
        return;
    // The lambda holds this and offer without owning them, which is enough because it is only
    // called before buyOffer returns.
    auto startStorePurchase = [this, offer](bool restore) {
        if (!owner)
            return;
        InAppFrame* frame = InAppFrame::create(owner, 0, "");
        if (!frame)
            return;
        // The frame is attached above the popup's content before it is opened and handed to the
        // store call.
        if (popup)
            popup->addChild(frame, 100);
        frame->open(0.0f);
        if (restore)
            IOSWrapper::restorePurchases(frame);
        else
            IOSWrapper::buyProduct(offer->productId.c_str(), frame);
    };
    const int kind = offer->kind;
    if (kind == 0) {
        // The reward is given once per availability: the flag is cleared further down, and a later
        // tap stops here.
        if (!offer->available)
            return;
        if (Case* bonus = Case::getCase(79)) {
            bonus->unlocked = true;
            MinigameEventBus::post(new EventBonusCaseUnlocked(new EventData<int>(79)));
        }
        if (SingleFurnitureItemDescription* poster = ProfileManager::getInstance()->getOfficeItem(99)) {
            MinigameEventBus::post(new EventPosterUnlocked(new EventData<int>(99)));
            profile->unlockFurniture(poster);
        }
        profile->setInt(ProfileValueSugar, static_cast<int>(profile->getInt(ProfileValueSugar) + offer->amount));
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyIapLike(new AnalyticsEvent, profile->level));
        TopBar::bumpCounter(true, TopBarCandy, true);
        offer->available = false;
        // No save is made from here while a minigame scene is current.
        if (!MinigameScene::current())
            saveProfile();
        if (owner)
            if (InAppFrame* frame = InAppFrame::create(owner, 3, ""))
                if (popup)
                    popup->addChild(frame, 100);
        IOSWrapper::openSocialPage();
        // Refreshing comes last because it may rebuild the list that holds this row; onTouch's
        // retain keeps the row alive meanwhile.
        if (auto* shop = dynamic_cast<ShopScreen*>(popup))
            shop->refresh();
        return;
    }
    // Trades candy for money inside the profile, without the store. With 500 candy, a cost of 120
    // and an amount of 1000, the player ends with 380 candy and 1000 more money.
    if (offer->isCoinPack()) {
        const int cost = static_cast<int>(offer->cost);
        const int amount = static_cast<int>(offer->amount);
        if (profile->getInt(ProfileValueSugar) < cost) {
            // Too little candy changes no balance; the shop's list is only scrolled to position 0.
            if (auto* shop = dynamic_cast<ShopScreen*>(popup))
                shop->scrollListTo(0, 0.3f);
            return;
        }
        profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) - cost);
        TopBar::bumpCounter(true, TopBarCandy, true);
        profile->setInt(ProfileValueMoney, profile->getInt(ProfileValueMoney) + amount);
        TopBar::bumpCounter(true, TopBarMoney, true);
        if (profile->getInt(ProfileValueEverBoughtCoins) == 0) {
            // The flag lives in the profile, so the first-time event is sent once for each
            // profile, in addition to the two general events below.
            profile->setInt(ProfileValueEverBoughtCoins, 1);
            IOSWrapper::logAnalyticsEvent(
                AnalyticsEvent::makeBuyCoinsFirstTime(new AnalyticsEvent, offer->nameKey, profile->level));
        }
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyCoinsAny(new AnalyticsEvent, offer->nameKey, profile->level));
        IOSWrapper::logAnalyticsEvent(
            AnalyticsEvent::makeBuyCoins(new AnalyticsEvent, offer->coinPackNumber(), profile->level));
        // The candy is paid: the trade is kept at once, or quitting now would lose the money.
        if (!MinigameScene::current())
            saveProfile();
        return;
    }
    // Restoring uses the same frame as buying but names no product.
    if (kind == 13) {
        startStorePurchase(true);
        return;
    }
    if ((kind == 4 || kind == 5) && !offer->available)
        return;
    // These offers start no purchase from this row, so they must be turned away before the store
    // call below.
    if (kind == 9 || offer->isPromoOffer())
        return;
    startStorePurchase(false);
}
