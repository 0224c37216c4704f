/*
 * Keeps a flat list of running deliveries behind a singleton that is created on first use. Orders
 * are matched by item pointer and the items are not owned here, so an item must outlive its
 * orders. A delivery ends in removeOrder, which marks the item owned, drops its entries and
 * refreshes its shop row.
 */
#include "game/office/FurnitureDeliveryManager.h"

#include "game/office/Office.h"
#include "game/office/ShopItemCell.h"
#include "game/office/SingleFurnitureItemDescription.h"

namespace {
// Returns a reference to the pointer, so sharedManager and purge can both replace it.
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
    // The countdowns of the orders still name it as a listener.
    if (instanceSlot())
        CountdownTimerManager::sharedManager()->removeListenerEverywhere(instanceSlot());
    // Deleting null does nothing, so purge may be called without an instance. The next
    // sharedManager call starts with an empty list.
    delete instanceSlot();
    instanceSlot() = nullptr;
}

void FurnitureDeliveryManager::addOrder(SingleFurnitureItemDescription* item, int64_t orderTime)
{
    if (item)
        orders.push_back({item, orderTime});
}

void FurnitureDeliveryManager::setOrderTime(SingleFurnitureItemDescription* item, int64_t orderTime)
{
    for (Order& order : orders)
        if (order.item == item)
            order.orderTime = orderTime;
}

SingleFurnitureItemDescription* FurnitureDeliveryManager::getOrderedItem(int index) const
{
    if (index < 0 || index >= getOrderCount())
        return nullptr;
    return orders[static_cast<size_t>(index)].item;
}

bool FurnitureDeliveryManager::hasOrder(const SingleFurnitureItemDescription* item) const
{
    for (const Order& order : orders)
        if (order.item == item)
            return true;
    return false;
}

int64_t FurnitureDeliveryManager::getOrderTime(const SingleFurnitureItemDescription* item) const
{
    for (const Order& order : orders)
        if (order.item == item)
            return order.orderTime;
    return -1;
}

void FurnitureDeliveryManager::removeOrder(SingleFurnitureItemDescription* item)
{
    if (!item)
        return;
    // Runs backwards because erase shifts the entries behind it: removing index 2 moves only
    // indices already visited.
    for (size_t i = orders.size(); i-- > 0;) {
        if (orders[i].item != item)
            continue;
        // Ownership is set and the order erased before the row refreshes, so the row does not see
        // the old state of this entry.
        item->setOwned(true);
        ShopItemCell* row = item->firstCell();
        orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(i));
        if (row)
            row->refreshDelivery();
    }
}

void advanceOfficeTutorialForDelivery(IBuyableObject* item, OfficeScene* owner)
{
    // The cast gives null for a null item too, so the test on piece must come before item is used.
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(item);
    if (!piece || !item->needsDelivery() || piece->id != 45)
        return;
    if (auto* office = dynamic_cast<Office*>(owner))
        office->advanceTutorial();
}
