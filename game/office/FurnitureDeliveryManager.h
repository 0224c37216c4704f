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

private:
    FurnitureDeliveryManager() = default;

    std::vector<Order> orders;
};
