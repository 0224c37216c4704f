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
