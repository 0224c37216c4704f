// The shop's row of one buyable item. Built here in its timers mode, the row of an item on its way in the timers
// list: the item's icon and name and its live delivery countdown, "delivered" once it has ended; a touch on an
// item still on its way opens its boost popup. The row registers with its item while it lives.
#pragma once
#include "engine/core/CCNode.h"
#include "engine/render/CCSprite.h"
#include "game/office/CountdownTimerManager.h"

class GraphicalCountdownTimer;
class IBuyableObject;
class OfficePopup;
class OfficeScene;

class ShopItemCell : public engine::CCNode, public ICountdownTimerListener {
public:
    // Null without an item.
    static ShopItemCell* create(OfficeScene* owner, OfficePopup* popup, IBuyableObject* item, bool timersMode);
    // The shop's row: price, quantity, delivery or check box, and the purchase. Null without an item.
    static ShopItemCell* createForShop(OfficeScene* owner, OfficePopup* screen, IBuyableObject* item, bool markSeen);

    // The shop's touch (point in the table cell's space): the purchase or the toggle; false when not for this row.
    bool onTouch(const engine::CCPoint2D& point);
    // Redraws an owned or delivering item: check box, or truck and countdown.
    void refreshOwnedState();
    // Equips the item; with the flag the check box fills. The profile is saved when equip agrees.
    void equipFromCell(bool flag);
    bool isShopMode() const { return !timersMode; }
    engine::CCSprite* getBuyButton() const { return buyButton; }
    engine::CCSprite* getCheckBox() const { return checkBox; }
    engine::CCNode* getArrivalLabel() const { return delivered; }
    engine::CCNode* getNewMarker() const { return newMarker; }
    engine::CCNode* getTruckIcon() const { return truckIcon; }
    ~ShopItemCell() override;

    // A touch on the row (the point relative to it).
    void onPurchase(const engine::CCPoint2D& point);
    // The item's delivery has changed (completed or finished): the countdown gives way to "delivered".
    void refreshDelivery();
    void onCountdownFinished(ICountdownTimerDataSource*) override { refreshDelivery(); }

    // With the flag, a shown check box goes empty.
    void uncheck(bool flag);

    IBuyableObject* getItem() const { return item; }
    GraphicalCountdownTimer* getCountdown() const { return countdown; }
    bool showsDelivered() const { return delivered != nullptr; }

private:
    ShopItemCell(OfficeScene* owner, OfficePopup* popup, IBuyableObject* item, bool timersMode)
        : owner(owner), popup(popup), item(item), timersMode(timersMode)
    {
    }
    bool init() override;
    bool initForShop();
    void addPriceControls();
    void hideBuyControls();
    void showCountdown();
    bool inButton(const engine::CCPoint2D& local) const;
    void buyTool(const engine::CCPoint2D& local);
    void buyOnce();
    void buyOffer();
    // The shop turns to its in-app page (sound 63).
    void lackOfFunds();
    void saveProfile();
    void redrawInOffice();

    OfficeScene* owner;
    OfficePopup* popup;
    IBuyableObject* item;
    bool timersMode;
    CountdownTimer* timer = nullptr;
    GraphicalCountdownTimer* countdown = nullptr;
    engine::CCNode* delivered = nullptr;
    engine::CCSprite* checkBox = nullptr;
    bool markSeen = false;
    bool isPaint = false;
    engine::CCSprite* background = nullptr;
    engine::CCNode* icon = nullptr;
    float iconScale = 1.0f;
    engine::CCSprite* buyButton = nullptr;
    engine::CCNode* priceLabel = nullptr;
    engine::CCSprite* currencyIcon = nullptr;
    engine::CCNode* quantityLabel = nullptr;
    float quantityScale = 1.0f;
    engine::CCSprite* truckIcon = nullptr;
    engine::CCNode* newMarker = nullptr;
};
