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

    OfficeScene* owner;
    OfficePopup* popup;
    IBuyableObject* item;
    bool timersMode;
    CountdownTimer* timer = nullptr;
    GraphicalCountdownTimer* countdown = nullptr;
    engine::CCNode* delivered = nullptr;
    engine::CCSprite* checkBox = nullptr;
};
