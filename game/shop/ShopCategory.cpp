/*
 * Collects a shop page's objects from the current profile, picked by the category id, and answers
 * two questions about them. Both hasNewItems() and countAffordable() build a fresh list through
 * getItems() on each call. Without a current profile the list is empty and the count is 0.
 */
#include "game/shop/ShopCategory.h"

#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/shop/InAppPurchaseObject.h"
#include "platform/IOSWrapper.h"

std::vector<IBuyableObject*> ShopCategory::getItems() const
{
    std::vector<IBuyableObject*> items;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile)
        return items;
    switch (id) {
    case kBuyablePaint:
        for (OfficePaint* paint : profile->getUnlockedPaints())
            items.push_back(paint);
        break;
    case kBuyableFurniture:
    case kBuyableDecoration:
        for (SingleFurnitureItemDescription* piece : profile->listOfficeItems(id == kBuyableDecoration))
            items.push_back(piece);
        break;
    case kBuyableTool:
        for (Ability* tool : profile->listVisibleTools())
            items.push_back(tool);
        break;
    case kBuyableInAppOffer:
        for (InAppPurchaseObject* offer : profile->listInAppOffers())
            if (offer->kind != 9)
                items.push_back(offer);
        // The store is asked on each listing that finds an offer, so hasNewItems() on this page
        // triggers the request too.
        if (!items.empty())
            IOSWrapper::requestProducts();
        break;
    default:
        break;
    }
    return items;
}

bool ShopCategory::hasNewItems()
{
    hasNew = false;
    for (IBuyableObject* item : getItems())
        if (!item->isSeen()) {
            hasNew = true;
            break;
        }
    return hasNew;
}

int ShopCategory::countAffordable() const
{
    if (id != kBuyablePaint && id != kBuyableFurniture && id != kBuyableDecoration)
        return 0;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile)
        return 0;
    const int money = profile->getInt(ProfileValueMoney);
    const int candy = profile->getInt(ProfileValueSugar);
    int count = 0;
    for (IBuyableObject* item : getItems()) {
        // A piece whose delivery countdown is running is already on its way and is not counted.
        // Paints skip this test.
        if (id != kBuyablePaint) {
            ICountdownTimerDataSource* source = item->getDeliveryTimerSource();
            if (source && source->isActive())
                continue;
        }
        if (item->isOwned())
            continue;
        const int currency = item->getCurrency();
        const bool payable = (currency == kCurrencyMoney && money >= item->getPrice()) ||
                             (currency == kCurrencyCandy && candy >= item->getPrice());
        // Each item is checked against the full balance and nothing is subtracted: with 100 money,
        // two pieces costing 80 count as 2. An object in another currency is never payable here.
        if (payable && item->getRequiredLevel() <= profile->level)
            count++;
    }
    return count;
}
