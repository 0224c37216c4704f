// Office items ordered and not yet delivered, each with the time its order started. Each ordered item is the
// data source of its own delivery countdown and reads its start here. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "game/office/CountdownTimerManager.h"

class SingleFurnitureItemDescription;
class IBuyableObject;
class OfficeScene;

class FurnitureDeliveryManager final : public ICountdownTimerListener {
public:
    struct Order {
        SingleFurnitureItemDescription* item;
        int64_t orderTime;  // seconds since 1970
    };

    static FurnitureDeliveryManager* sharedManager();
    // Empties the orders and destroys the singleton.
    static void purge();

    // Appends an order (null is ignored); ordering through the item keeps it from standing twice.
    void addOrder(SingleFurnitureItemDescription* item, int64_t orderTime);
    // Every order of the item gets the time.
    void setOrderTime(SingleFurnitureItemDescription* item, int64_t orderTime);
    const std::vector<Order>& getOrders() const { return orders; }
    int getOrderCount() const { return static_cast<int>(orders.size()); }
    // Null past the end.
    SingleFurnitureItemDescription* getOrderedItem(int index) const;
    bool hasOrder(const SingleFurnitureItemDescription* item) const;
    bool isOrdered(const SingleFurnitureItemDescription* item) const { return hasOrder(item); }
    // The first order's start in seconds since 1970; -1 when the item is not ordered.
    int64_t getOrderTime(const SingleFurnitureItemDescription* item) const;
    // The delivery is complete: every order of the item goes and the item becomes owned.
    void removeOrder(SingleFurnitureItemDescription* item);

    void onCountdownFinished(ICountdownTimerDataSource*) override {}

private:
    FurnitureDeliveryManager() = default;

    std::vector<Order> orders;
};

// Office item 45 carries the office tutorial through its delivery: its popups move the script on.
void advanceOfficeTutorialForDelivery(IBuyableObject* item, OfficeScene* owner);
