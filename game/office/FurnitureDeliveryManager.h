// Office items ordered and not yet delivered, each with the time its order started.
// Least form: the orders the save keeps; the countdowns that deliver them come with the office.
#pragma once
#include <cstdint>
#include <vector>

class SingleFurnitureItemDescription;

class FurnitureDeliveryManager {
public:
    struct Order {
        SingleFurnitureItemDescription* item;
        int64_t orderTime;  // seconds since 1970
    };

    static FurnitureDeliveryManager* sharedManager();
    // Empties the orders and destroys the singleton.
    static void purge();

    // Orders an item (null is ignored); an item already ordered keeps its first order.
    void addOrder(SingleFurnitureItemDescription* item, int64_t orderTime);
    const std::vector<Order>& getOrders() const { return orders; }
    bool isOrdered(const SingleFurnitureItemDescription* item) const;
    // The order's start in seconds since 1970; -1 when the item is not ordered.
    int64_t getOrderTime(const SingleFurnitureItemDescription* item) const;

private:
    FurnitureDeliveryManager() = default;

    std::vector<Order> orders;
};
