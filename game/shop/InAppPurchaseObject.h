// One offer of the shop's in-app page: a candy pack, a coin pack paid in candy, the social reward,
// the truck or the subscription, restore. The row id is the offer's kind (InAppOfferKind).
#pragma once
#include "game/shop/IBuyableObject.h"
#include <string>

using InAppOfferKind = int;

class InAppPurchaseObject : public IBuyableObject {
public:
    InAppPurchaseObject() = default;
    virtual ~InAppPurchaseObject() = default;

    int getBuyableKind() const override { return kBuyableInAppOffer; }
    // Offers are priced by the store; this value is never read.
    int getPrice() const override { return 123; }
    std::string getDescription() const override { return descriptionKey; }
    std::string getName() const override { return nameKey; }
    engine::CCNode* createIcon() override;
    bool isInUse() const override { return available; }
    bool reservedFlag() const override { return false; }
    bool equip(bool) override { return false; }
    bool unequip() override { return false; }
    bool isDecoration() const override { return false; }
    bool affectsOfficeView() const override { return false; }
    bool isRepeatable() const override { return true; }
    bool hasQuantityLimit() const override { return false; }
    bool isInAppOffer() const override { return true; }
    int getSortOrder() const override { return order; }
    int getSubgroupId() const override { return subgroupId; }
    void setSubgroupId(int value) override { subgroupId = value; }

    void setPriceKnown(bool value) { priceKnown = value; }
    // Kinds 17 to 23 are sold by the promotion popup only.
    bool isPromoOffer() const { return kind >= 17 && kind <= 23; }
    // Coin packs 1 to 6, bought with candy.
    bool isCoinPack() const { return coinPackNumber() > 0; }
    // 1 to 6 for kinds 6, 7, 8, 12, 14, 15; 0 for any other kind.
    int coinPackNumber() const;
    // The shop button's caption: loading, the social texts, a coin pack's candy cost, restore, bought or the
    // store price.
    engine::CCNode* createCaption();

    InAppOfferKind kind = -1;
    std::string descriptionKey;
    float amount = -1.0f;   // candy of a candy pack, money of a coin pack
    float cost = -1.0f;     // candy price of a coin pack
    std::string nameKey;
    std::string extraText;
    std::string productId;  // the store product identifier
    std::string iconFrame;
    int subgroupId = -1;
    int order = 0;
    std::string caption = "NONE";
    bool available = true;
    std::string priceText;
    float storePrice = -1.0f;
    bool priceKnown = false;
};
