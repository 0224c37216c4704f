/*
 * Builds a popup with a scrolling table of running deliveries and lets the player finish them all
 * at once for candies. TimersPopup makes the frame, the close button and a TimersList; the list
 * filters and sorts its items, works out where the special rows go, and creates rows as the table
 * asks for cells. Touches travel from the table through cellTouched to the row, found by its tag.
 * The deliver-all row reads the list's own item vector each frame and asks for a rebuild when its
 * price reaches 0. Closing goes through TimersPopup::close.
 */
#include "game/office/TimersPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/extensions/CCTableViewCell.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/BoostDeliveryPopup.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/ShopItemCell.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/shop/IBuyableObject.h"
#include "game/ui/DetSprite.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;
using namespace engine::extension;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
const CCColorRGB8 kRed{176, 42, 64};
constexpr int kButtonSound = 63;

// Remaining time of the item's delivery; a null item or one without a delivery timer counts as 0.
double remainingOf(IBuyableObject* item)
{
    ICountdownTimerDataSource* source = item ? item->getDeliveryTimerSource() : nullptr;
    return source ? CountdownTimerManager::sharedManager()->getTimer(source)->getRemaining() : 0.0;
}

// The label and the candy side by side, centred on the button.
void centreOnButton(CCSprite* button, CCNode* label, CCNode* icon)
{
    if (!button || !label)
        return;
    const CCSize2D size = button->getContentSize();
    const float labelWidth = label->getContentSize().width;
    const float iconWidth = icon ? icon->getContentSize().width : 0;
    // The label, a gap of 4 and the icon are centred as one block. On a button 100 wide, a label
    // of 30 and an icon of 20 start at 23, which puts their centres at 38 and 67.
    const float left = (size.width - labelWidth - 4 - iconWidth) / 2;
    label->setPosition(CCPoint2D(left + labelWidth / 2, size.height / 2));
    if (icon)
        icon->setPosition(CCPoint2D(left + labelWidth + 4 + iconWidth / 2, size.height / 2));
}

// The two texts of a row: the description under the name, both left aligned.
void addRowTexts(CCNode* row, const CCSize2D& size, const char* nameKey, float nameSize, const char* textKey,
                 float textSize)
{
    DetLocalizedLabelTTF* text = DetLocalizedLabelTTF::createWithDimensions(
        textKey, getTypewriterFontName(), CCSize2D(243, 0), CCLabelTTF::kAlignLeft, textSize);
    // Measured from the row's centre, since the background sits on the row's origin. For a 440 by
    // 130 row this is about (-49, 32), the top left corner of the description.
    const CCPoint2D textAt(size.width / -18 - 25, size.height / 4.1f);
    if (text) {
        text->setColor(kBrown);
        text->setAnchorPoint(CCPoint2D(0, 1));
        text->setPosition(textAt);
        row->addChild(text, 1);
    }
    if (DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createCentered(nameKey, getTypewriterCondensedFontName(),
                                                                          nameSize)) {
        name->setColor(kBrown);
        name->setAnchorPoint(CCPoint2D(0, 1));
        // The name also hangs from its top left corner, so its own height is added to bring its
        // bottom just above the description's top, by an eightieth of the row's height.
        name->setPosition(CCPoint2D(textAt.x, textAt.y + name->getContentSize().height + size.height / 80));
        row->addChild(name, 1);
    }
}

// The point must be in the coordinates of the node's parent, as the bounding box is. A hidden node
// is never hit, which is what keeps the candy row's button dead until the candy is ready.
bool inBox(CCNode* node, const CCPoint2D& point)
{
    return node && node->isVisible() && node->getBoundingBox().containsPoint(point);
}

} // namespace

// ---- the button ----

TimerButton* TimerButton::create()
{
    auto* button = new TimerButton();
    return finishCreate(button, button->init());
}

bool TimerButton::init()
{
    if (!SimpleButton::init())
        return false;
    icon = DetSprite::createFromFrameName("office_timer_icon.png");
    if (!icon)
        return false;
    addChild(icon);
    // The button takes the icon's size, so without the icon there is nothing to size it by and
    // init fails.
    setContentSize(icon->getContentSize());
    return true;
}

void TimerButton::setEnabled(bool on)
{
    enabled = on;
    if (icon)
        icon->setOpacity(on ? 255 : 125);
}

// ---- the popup ----

TimersPopup* TimersPopup::create(OfficeScene* owner, const std::vector<IBuyableObject*>& items, bool withCandies)
{
    auto* popup = new TimersPopup(owner);
    // The layer has to be initialised before build() adds children and sets up touches; build() is
    // skipped if that fails.
    return finishCreate(popup, popup->CCLayer::init() && popup->build(items, withCandies));
}

bool TimersPopup::build(const std::vector<IBuyableObject*>& items, bool withCandies)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Centred in the part of the window below the top bar, so the frame does not sit behind it.
    buildFrame("DELIVER_H_TIMERS", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 477,
               590);
    if (!frame_)
        return false;
    const CCSize2D inner = frame_->getInnerSize();
    const CCPoint2D innerCentre = frame_->getInnerCentre();
    listSize = CCSize2D(inner.width, inner.height - 4);
    // Turns the centre of the frame's inner area into the list's lower left corner, in the frame's
    // coordinates, because the list places its table by that corner.
    listOrigin = CCPoint2D(innerCentre.x - listSize.width / 2, innerCentre.y - listSize.height / 2);

    CCMenu* menu = CCMenu::create();
    CCMenuItemSprite* closeItem = CCMenuItemSprite::create(DetSprite::createFromFrameName("x_button_01.png"),
                                                           DetSprite::createFromFrameName("x_button_02.png"), this,
                                                           cc_menu_selector(TimersPopup::onCloseButton));
    if (menu) {
        // With the menu at the frame's origin, the close item's position below can be given
        // directly in frame coordinates: 5 in from the right edge and 12 above the top.
        menu->setPosition(CCPoint2D(0, 0));
        menu->setTouchPriority(kCloseTouchPriority);
        frame_->addChild(menu, 3);
        if (closeItem) {
            const CCSize2D size = frame_->getContentSize();
            closeItem->setPosition(CCPoint2D(size.width - 5, size.height + 12));
            menu->addChild(closeItem);
        }
    }
    list = TimersList::create(owner_, this, listOrigin, items, withCandies, listSize.width, listSize.height);
    if (list) {
        frame_->addChild(list, 1);
        // Lower priorities get a touch first: the list at -7005, then the close button at -6999,
        // then the popup at -6998, whose touchBegan accepts whatever reaches it. Putting the popup
        // ahead of the others would leave them without touches.
        list->setTouchPriority(kListTouchPriority);
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    // Has to come after the list is created, because the override passes the switch on to the
    // list.
    setTouchEnabled(true);
    return true;
}

// The list handles touches by its own registration, so switching the popup alone would leave the
// rows responding.
void TimersPopup::setTouchEnabled(bool on)
{
    StandardOfficePopup::setTouchEnabled(on);
    if (list)
        list->setTouchEnabled(on);
}

void TimersPopup::onCloseButton(CCObject*)
{
    AudioManager::getInstance()->playEffect(kCloseSound);
    close();
}

void TimersPopup::close()
{
    // The close button, the deliver-all row and the candy row can all end up here; the flag makes
    // sure the owner is told a single time.
    if (closing)
        return;
    closing = true;
    if (owner_)
        owner_->onPopupClosed(this);
}

// ---- the list ----

TimersList* TimersList::create(OfficeScene* owner, TimersPopup* popup, const CCPoint2D& origin,
                               const std::vector<IBuyableObject*>& items, bool withCandies, float width, float height)
{
    auto* list = new TimersList();
    // The fields are set before build(), which reads the items, the candy flag, the size and the
    // origin.
    list->ownerScene = owner;
    list->popup = popup;
    list->origin = origin;
    list->items = items;
    list->withCandies = withCandies;
    list->width = width;
    list->height = height;
    if (!list->DetectiveTableNode::init()) {
        // The list has not been autoreleased yet at this point, so a failed init must delete it by
        // hand.
        delete list;
        return nullptr;
    }
    list->autorelease();
    list->build();
    return list;
}

// Prices are summed first and the factor is applied once to the total, then the result is cut to a
// whole number. Prices 3 and 4 with a factor of 0.5 give 3.5, so 3 candies. A small sum can
// therefore come to 0, which callers take as "no deliver-all row".
int TimersList::deliverAllPrice(const std::vector<IBuyableObject*>& items)
{
    float sum = 0.0f;
    for (IBuyableObject* item : items)
        sum += static_cast<float>(BoostDeliveryPopup::priceFor(remainingOf(item), false));
    return static_cast<int>(sum * TunableValues::deliverAllFactor());
}

// Settles the item order and both special rows before the table is created, since the table's
// callbacks answer from these fields. It can run again on the same list: it recomputes the flags
// and drops items that have finished since.
void TimersList::build()
{
    // Items whose delivery has gone (delivered meanwhile) have no row.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](IBuyableObject* item) { return !item || !item->getDeliveryTimerSource(); }),
                items.end());
    // A deliver-all row needs at least two items and a price other than 0. The filter above must
    // run first, so that finished items are not counted.
    hasBoostAllRow = items.size() >= 2 && deliverAllPrice(items) != 0;
    // Soonest delivery first; items with equal times keep the order they had.
    std::stable_sort(items.begin(), items.end(), [](IBuyableObject* a, IBuyableObject* b) {
        return static_cast<float>(remainingOf(a)) < static_cast<float>(remainingOf(b));
    });
    hasCandiesRow = false;
    candiesRowIndex = -1;
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    if (withCandies && candies->isActive()) {
        const double candy = CountdownTimerManager::sharedManager()->getTimer(candies)->getRemaining();
        // The candy row goes before the first item that takes longer than the candy, or last if
        // there is none. With items at 60, 300 and 900 and the candy at 400 the index is 2; a
        // deliver-all row at the top shifts it to 3.
        candiesRowIndex = static_cast<int>(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            if (candy < remainingOf(items[i])) {
                candiesRowIndex = static_cast<int>(i);
                break;
            }
        hasCandiesRow = true;
        if (hasBoostAllRow)
            ++candiesRowIndex;
    }
    buildTable(CCSize2D(width, height));
    if (table_) {
        table_->setPosition(origin);
        table_->setTouchPriority(getTouchPriority());
    }
}

// Removing the table releases its cells and the rows in them, so this must not be called from code
// running inside a row; rows use rebuildNextFrame() instead.
void TimersList::rebuild()
{
    // Cleared before building, so that a new deliver-all row that asks for another rebuild during
    // build() is not forgotten.
    rebuildPending = false;
    if (table_) {
        table_->removeFromParent(true);
        table_ = nullptr;
    }
    build();
}

void TimersList::update(float dt)
{
    // The base class gets its update first, as the rebuild may replace the table it works with.
    DetectiveTableNode::update(dt);
    if (rebuildPending)
        rebuild();
}

CCSize2D TimersList::cellSize(CCModTableView*) { return CCSize2D(width, kRowHeight); }

uint32_t TimersList::numberOfCells(CCModTableView*)
{
    return static_cast<uint32_t>(items.size() + (hasCandiesRow ? 1 : 0) + (hasBoostAllRow ? 1 : 0));
}

CCTableViewCell* TimersList::cellAtIndex(CCModTableView* table, uint32_t index)
{
    // Scrolled-out cells are reused when the table has one to give; otherwise a new cell is made.
    auto* cell = dynamic_cast<DetectiveTableCell*>(table ? table->dequeueCell() : nullptr);
    if (!cell) {
        cell = new DetectiveTableCell(width, kRowHeight);
        cell->autorelease();
    }
    // A reused cell still holds the row of its former index. It has to go, or two rows would
    // overlap and findChildByTag could return the old one.
    cell->removeAllChildren();
    CCNode* row = nullptr;
    const int i = static_cast<int>(index);
    if (hasCandiesRow && i == candiesRowIndex) {
        row = CandiesDeliveryCell::create(popup);
        if (row)
            row->setTag(kCandyRowTag);
    } else if (i == 0 && hasBoostAllRow) {
        row = BoostAllDeliveriesCell::create(popup, &items, this);
        if (row)
            row->setTag(kDeliverAllRowTag);
    } else {
        // Turns the table index into an item index by taking off the special rows above it. With
        // the deliver-all row at 0 and the candy row at 3, table index 4 becomes 3 and then 2, the
        // third item; table index 2 loses only the deliver-all row and becomes 1.
        int itemIndex = i;
        if (hasCandiesRow && candiesRowIndex < i)
            --itemIndex;
        if (hasBoostAllRow)
            --itemIndex;
        if (itemIndex >= 0 && itemIndex < static_cast<int>(items.size())) {
            ShopItemCell* shopRow = ShopItemCell::create(ownerScene, popup, items[static_cast<size_t>(itemIndex)], true);
            if (shopRow) {
                // The shop's row is laid out from its corner; the list centres rows on their origin.
                shopRow->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
                row = shopRow;
                row->setTag(kItemRowTag);
            }
        }
    }
    // A row that could not be created, such as the candy row once the candy is no longer active,
    // leaves an empty cell, so the table still gets a cell for the index.
    if (row) {
        row->setPosition(CCPoint2D(width / 2, row->getContentSize().height / 2));
        cell->addChild(row);
    }
    return cell;
}

CCNode* TimersList::rowAt(uint32_t index) const
{
    if (!table_)
        return nullptr;
    CCTableViewCell* cell = table_->findCell(index);
    if (!cell)
        return nullptr;
    // A cell holds at most one row, under one of the three tags given in cellAtIndex, so the order
    // of the search does not matter.
    for (int tag : {kItemRowTag, kCandyRowTag, kDeliverAllRowTag})
        if (CCNode* row = cell->findChildByTag(tag))
            return row;
    return nullptr;
}

void TimersList::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point)
{
    if (!cell)
        return;
    // Shop rows get the point in the cell's coordinates, unlike the other two kinds below.
    if (auto* row = dynamic_cast<ShopItemCell*>(cell->findChildByTag(kItemRowTag))) {
        row->onPurchase(point);
        return;
    }
    // The rows take the point relative to their own origin.
    if (CCNode* row = cell->findChildByTag(kCandyRowTag)) {
        // The static_cast relies on cellAtIndex giving this tag to candy rows alone; a new kind of
        // row needs a tag of its own.
        static_cast<CandiesDeliveryCell*>(row)->onTouch(point - row->getPosition());
        return;
    }
    if (CCNode* row = cell->findChildByTag(kDeliverAllRowTag))
        static_cast<BoostAllDeliveriesCell*>(row)->onTouch(point - row->getPosition());
}

// ---- the deliver-all row ----

BoostAllDeliveriesCell* BoostAllDeliveriesCell::create(TimersPopup* popup, std::vector<IBuyableObject*>* items,
                                                       TimersList* list)
{
    auto* row = new BoostAllDeliveriesCell(popup, items, list);
    return finishCreate(row, row->init());
}

bool BoostAllDeliveriesCell::init()
{
    if (!CCNode::init())
        return false;
    background = DetSprite::createFromFrameName("shop_slot.png");
    // Without the background picture the row takes a fixed size, so that the positions below still
    // work out.
    const CCSize2D size = background ? background->getContentSize() : CCSize2D(440, 130);
    setContentSize(size);
    if (background)
        addChild(background, -3);
    if (DetSprite* truck = DetSprite::createFromFrameName("inapp_icon8_truck.png")) {
        truck->setPosition(CCPoint2D(-0.3f * size.width, 0));
        addChild(truck, -2);
    }
    addRowTexts(this, size, "DELIVER_ALL_NAME", 21, "DELIVER_ALL_DESC", 17);
    button = DetSprite::createFromFrameName("shop_button.png");
    if (button) {
        button->setPosition(CCPoint2D(-size.width / 2 + 289, size.height / -3.3f));
        addChild(button, 1);
        // The "100" is a placeholder; updatePrice() replaces it before init returns.
        priceLabel = RVKLabelTTF::createCentered("100", getRegularFontName(), 29);
        if (priceLabel) {
            priceLabel->setColor(kBrown);
            button->addChild(priceLabel, 1);
        }
        candyIcon = DetSprite::createFromFrameName("candy_ico_small.png");
        if (candyIcon)
            button->addChild(candyIcon, 1);
    }
    // Must be set before updatePrice(), which does nothing while it is false. The frame update is
    // also scheduled first, so that a price of 0 found straight away can stop it again.
    updating = true;
    scheduleFrameUpdate();
    updatePrice();
    return true;
}

void BoostAllDeliveriesCell::update(float) { updatePrice(); }

void BoostAllDeliveriesCell::updatePrice()
{
    if (!updating)
        return;
    // The pointer leads to the list's own vector, so the price follows the items the list holds
    // now, with their remaining times at this moment.
    price = TimersList::deliverAllPrice(*items);
    // Stops its own updates so the rebuild is asked for once. The row is still alive here; the
    // list replaces it in its own update, and build() then leaves the deliver-all row out if the
    // price is still 0.
    if (price == 0) {
        updating = false;
        unscheduleFrameUpdate();
        list->rebuildNextFrame();
        return;
    }
    if (!priceLabel)
        return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", price);
    priceLabel->setString(text);
    // The text's width changes with the number of digits, so label and candy are centred again
    // each time.
    centreOnButton(button, priceLabel, candyIcon);
}

void BoostAllDeliveriesCell::onTouch(const CCPoint2D& point)
{
    // Once updating is false the row has either been paid for or is waiting to be replaced, so a
    // second tap cannot charge again.
    if (!inBox(button, point) || !updating)
        return;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // Too few candies, or no profile, leads to the scene's purchase request instead. Nothing is
    // spent and the row stays live, so the player can tap again afterwards.
    if (!profile || profile->getInt(ProfileValueSugar) < price) {
        AudioManager::getInstance()->playEffect(kButtonSound);
        if (popup && popup->getParent())
            if (auto* scene = dynamic_cast<OfficeScene*>(popup->getParent()))
                scene->requestPurchase(false);
        return;
    }
    // Stopped before the timers are finished, so the falling price cannot ask for a rebuild while
    // the popup is on its way out.
    updating = false;
    unscheduleFrameUpdate();
    // The price from the last update is what gets charged, which is the number the button shows.
    const int spent = price;
    profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) - spent);
    TopBar::bumpCounter(true, TopBarCandy, true);
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    // A copy: finishing a delivery may change the list.
    const std::vector<IBuyableObject*> delivering = *items;
    for (IBuyableObject* item : delivering) {
        // The timer source is asked for again per item, because a delivery can end between
        // building the list and this tap.
        if (ICountdownTimerDataSource* source = item->getDeliveryTimerSource())
            timers->getTimer(source)->finishNow();
        IOSWrapper::logAnalyticsEvent(
            AnalyticsEvent::makeDeliverNow(new AnalyticsEvent, item->getName(), 1, spent, profile->level));
        // Each item's own "delivered" notification would come after the fact.
        auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
        if (piece && item->needsDelivery() && !item->isDecoration())
            IOSWrapper::cancelNotification(piece->id);
    }
    // Saved after the loop, so the payment and the finished deliveries are in the profile
    // together.
    ProfileManager::getInstance()->saveCurrentProfile(false);
    if (popup)
        popup->close();
}

// ---- the candy row ----

CandiesDeliveryCell* CandiesDeliveryCell::create(TimersPopup* popup)
{
    auto* row = new CandiesDeliveryCell(popup);
    return finishCreate(row, row->init());
}

CandiesDeliveryCell::~CandiesDeliveryCell()
{
    // The timer keeps a pointer to this row as its listener and can outlive it, as rows are freed
    // when their cell is reused or the table is rebuilt. Without this the timer would call a
    // deleted row.
    CountdownTimerManager::sharedManager()->removeListenerEverywhere(this);
}

bool CandiesDeliveryCell::init()
{
    if (!CCNode::init())
        return false;
    DetSprite* background = DetSprite::createFromFrameName("shop_slot.png");
    const CCSize2D size = background ? background->getContentSize() : CCSize2D(440, 130);
    setContentSize(size);
    if (background)
        addChild(background, -3);
    if (DetSprite* candy = DetSprite::createFromFrameName("candy_ico.png")) {
        candy->setPosition(CCPoint2D(75 - size.width / 2, 0));
        addChild(candy, -2);
    }
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    // Failing here is what makes create() give no row; it comes before any timer is fetched for
    // the candy.
    if (!candies->isActive())
        return false;
    addRowTexts(this, size, "CANDY_DELIVERY_H", 20, "CANDY_DELIVERY_T", 16);
    button = DetSprite::createFromFrameName("shop_button.png");
    if (button) {
        button->setPosition(CCPoint2D(size.width / 5, size.height / -3.3f));
        // Hidden until the countdown ends. Visibility also serves as the "candy is ready" state
        // that onCountdownFinished and onTouch go by.
        button->setVisible(false);
        addChild(button, 1);
    }
    CountdownTimer* timer = CountdownTimerManager::sharedManager()->getReloadedTimer(candies);
    timer->addListener(this);
    countdown = GraphicalCountdownTimer::create(timer, kRed, 29);
    if (countdown) {
        // Half the countdown's width is added so that its left edge stays put whatever its width:
        // about 15 left of the row's centre for a row 440 wide.
        countdown->setPosition(
            CCPoint2D(countdown->getContentSize().width / 2 - size.width / 30, size.height / -3.7f));
        addChild(countdown, 1);
        countdown->start();
    }
    // A countdown already at 0 when the row is built, for instance after scrolling back to it,
    // shows the button at once through the same path as a live finish.
    if (timer->getRemaining() <= 0)
        onCountdownFinished(candies);
    return true;
}

void CandiesDeliveryCell::onCountdownFinished(ICountdownTimerDataSource*)
{
    // A visible button means this has already run, so a second call does not add the label twice.
    if (!button || button->isVisible())
        return;
    button->setVisible(true);
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("DELIVER_H2", getRegularFontName(), 24)) {
        label->setColor(kRed);
        label->setPosition(CCPoint2D(button->getContentSize().width / 2, button->getContentSize().height / 2));
        button->addChild(label, 1);
    }
}

void CandiesDeliveryCell::onTouch(const CCPoint2D& point)
{
    // The tap only closes the popup; no candy is handed out here.
    if (inBox(button, point) && popup)
        popup->close();
}
