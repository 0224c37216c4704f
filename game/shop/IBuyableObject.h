// Everything the shop sells: one vocabulary for price, currency, ownership, new-item marking,
// equipping, quantities, list order and real-time delivery.
// The objects are definitions that live for the whole run; the interface is never used to delete them.
#pragma once
#include <string>
#include <vector>

class ShopItemCell;
class ICountdownTimerDataSource;
namespace engine { class CCNode; }

// What a price is paid in.
enum BuyableCurrency { kCurrencyMoney = 1, kCurrencyCandy = 2 };

// The answer of getBuyableKind, also the id of the shop category that lists the object.
enum BuyableKind {
    kBuyableNone = -1,
    kBuyablePaint = 0,
    kBuyableFurniture = 1,
    kBuyableDecoration = 2,
    kBuyableTool = 3,
    kBuyableInAppOffer = 4,
};

class IBuyableObject {
public:
    IBuyableObject() = default;

    virtual int getBuyableKind() const { return kBuyableNone; }
    virtual int getPrice() const = 0;
    virtual std::string getDescription() const { return "EMPTY DESCRIPTION"; }
    virtual std::string getName() const { return "EMPTY NAME"; }
    // A new autoreleased node for the shop row.
    virtual engine::CCNode* createIcon() = 0;
    virtual bool isInUse() const = 0;
    virtual bool reservedFlag() const = 0;
    virtual void setOwned(bool value) { owned = value; }
    virtual bool equip(bool flag) = 0;
    virtual bool unequip() = 0;
    virtual bool isDecoration() const = 0;
    virtual bool affectsOfficeView() const = 0;
    virtual bool isRepeatable() const = 0;
    virtual bool hasQuantityLimit() const = 0;
    virtual int getQuantity() const { return 0; }
    virtual void setQuantity(int) {}
    virtual int getQuantityPerPurchase() const { return 1; }
    virtual bool isInAppOffer() const { return false; }
    virtual int getSortOrder() const { return 0; }
    virtual int getSubgroupId() const { return -1; }
    virtual void setSubgroupId(int) {}
    virtual void setPending(bool) {}
    virtual void clearPending(bool) {}
    virtual void completePending(bool) {}
    virtual bool needsDelivery() const { return false; }
    virtual bool isInstant() const { return true; }
    virtual ICountdownTimerDataSource* getDeliveryTimerSource() { return nullptr; }
    virtual void startDelivery() {}
    virtual bool isOfficeItem() const { return false; }
    virtual void reservedHook() {}
    virtual int getRequiredLevel() const { return 0; }

    // Rows register themselves when built and leave when destroyed.
    void addCell(ShopItemCell* cell);
    // Erases the row (searching from the end); with markSeen, the object is seen once no row shows it.
    void removeCell(ShopItemCell* cell, bool markSeen);
    // False for an instant object; else whether its delivery countdown is active.
    bool isDeliveryRunning();
    ShopItemCell* firstCell() const { return cells.empty() ? nullptr : cells.front(); }

    // Setting true on an object already seen changes nothing; false always clears it.
    void setSeen(bool value);
    bool isSeen() const { return seen; }
    bool isOwned() const { return owned; }
    int getCurrency() const { return currency; }
    void setCurrencyValue(int value) { currency = value; }

protected:
    // The objects are never deleted through this interface; the destructor is virtual so that the
    // owners of each kind may delete through their own base without a warning.
    virtual ~IBuyableObject() = default;

    std::vector<ShopItemCell*> cells;
    bool seen = false;
    bool owned = false;
    int currency = kCurrencyMoney;
};
