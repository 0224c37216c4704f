#include "game/office/FurnitureDeliveryManager.h"

namespace {
FurnitureDeliveryManager*& instanceSlot()
{
    static FurnitureDeliveryManager* instance = nullptr;
    return instance;
}
} // namespace

FurnitureDeliveryManager* FurnitureDeliveryManager::sharedManager()
{
    if (!instanceSlot())
        instanceSlot() = new FurnitureDeliveryManager();
    return instanceSlot();
}

void FurnitureDeliveryManager::purge()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}

void FurnitureDeliveryManager::addOrder(SingleFurnitureItemDescription* item, int64_t orderTime)
{
    if (!item)
        return;
    for (const Order& order : orders)
        if (order.item == item)
            return;
    orders.push_back({item, orderTime});
}

bool FurnitureDeliveryManager::isOrdered(const SingleFurnitureItemDescription* item) const
{
    return getOrderTime(item) != -1;
}

int64_t FurnitureDeliveryManager::getOrderTime(const SingleFurnitureItemDescription* item) const
{
    for (const Order& order : orders)
        if (order.item == item)
            return order.orderTime;
    return -1;
}
