// The shop's buyable objects over the demo content: the interface's seen and row bookkeeping, offer captions,
// categories' new-item and affordable counts, and paints on the walls.
#include <gtest/gtest.h>

#include "engine/core/CCArray.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopCategory.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

// Checks the buyable objects without a shop screen, some as bare objects built in the test and
// some as the profile manager's loaded records. Bare objects show how flags, rows and captions
// follow from their own fields; the manager's records show how categories count and how paints
// move through the profile. Balances and deliveries decide what is affordable, so tests set the
// balances themselves and the fixture purges the delivery and countdown managers before and after
// each test.
class ShopObjects : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
    }
    void TearDown() override
    {
        FurnitureDeliveryManager::purge();
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    ProfileManager* manager() { return ProfileManager::getInstance(); }
    ShopCategory* category(int id) { return manager()->getShopCategory(id); }
    InAppPurchaseObject* offer(int kind) { return manager()->getInAppProduct(kind); }
    // Gives an empty string for a null caption or one that is not a localized label, such as a
    // plain price, so a wrong kind of caption fails the comparison instead of crashing.
    static std::string captionKey(CCNode* caption)
    {
        auto* label = dynamic_cast<DetLocalizedLabelTTF*>(caption);
        return label ? label->getKey() : std::string();
    }
};

TEST_F(ShopObjects, SeenAndRowsBookkeeping)
{
    OfficePaint paint;
    EXPECT_FALSE(paint.isSeen());
    EXPECT_FALSE(paint.isOwned());
    EXPECT_EQ(kCurrencyMoney, paint.getCurrency());
    EXPECT_EQ(nullptr, paint.firstCell());
    EXPECT_FALSE(paint.isDeliveryRunning());

    // Set twice on purpose: seen is a flag, not a count, so a single false clears it.
    paint.setSeen(true);
    paint.setSeen(true);
    EXPECT_TRUE(paint.isSeen());
    paint.setSeen(false);
    EXPECT_FALSE(paint.isSeen());

    // Bare addresses, not cells. The test holds only as long as addCell and removeCell store and
    // compare the pointers without looking behind them.
    auto* a = reinterpret_cast<ShopItemCell*>(0x10);
    auto* b = reinterpret_cast<ShopItemCell*>(0x20);
    paint.addCell(a);
    paint.addCell(b);
    EXPECT_EQ(a, paint.firstCell());
    // Passing true asks for the object to be marked seen, but this waits until the last row has
    // gone. With a removed, b still shows it; b then leaves with false, so the mark is not made.
    // Only the last round, one row removed with true, sets it.
    paint.removeCell(a, true);
    EXPECT_FALSE(paint.isSeen()) << "a row still shows it";
    paint.removeCell(b, false);
    EXPECT_FALSE(paint.isSeen());
    paint.addCell(b);
    paint.removeCell(b, true);
    EXPECT_TRUE(paint.isSeen());
}

TEST_F(ShopObjects, OfferCaptionsAndKinds)
{
    // The caption follows the offer's state: a loading text until the price is known, then the
    // store's own price text, and the bought text once the offer is no longer available, which
    // outranks a known price.
    InAppPurchaseObject truck;
    truck.kind = 4;
    truck.priceText = "$1.99";
    EXPECT_EQ("L_LOADING", captionKey(truck.createCaption()));
    truck.setPriceKnown(true);
    auto* price = dynamic_cast<CCLabelTTF*>(truck.createCaption());
    ASSERT_NE(price, nullptr);
    EXPECT_STREQ("$1.99", price->getString());
    truck.available = false;
    EXPECT_EQ("BUTTON_BOUGHT", captionKey(truck.createCaption()));

    InAppPurchaseObject coins;
    coins.kind = 7;
    // A coin pack's caption is a node with two children, the number first. The float cost is
    // printed without decimals, and the trailing space keeps the number off its neighbour.
    coins.cost = 20.0f;
    coins.setPriceKnown(true);
    CCNode* pair = coins.createCaption();
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(2u, pair->getChildren()->count());
    auto* number = dynamic_cast<CCLabelTTF*>(pair->getChildren()->objectAtIndex(0));
    ASSERT_NE(number, nullptr);
    EXPECT_STREQ("20 ", number->getString());
    EXPECT_EQ(2, coins.coinPackNumber());

    InAppPurchaseObject social;
    social.kind = 0;
    social.setPriceKnown(true);
    EXPECT_EQ("FB_LIKE", captionKey(social.createCaption()));
    social.available = false;
    EXPECT_EQ("FB_LIKED", captionKey(social.createCaption()));

    // Promotional kinds run from 17 to 23 inclusive; 16 and 24 are the nearest kinds outside.
    for (auto [kind, promo] : {std::pair{16, false}, {17, true}, {23, true}, {24, false}}) {
        InAppPurchaseObject o;
        o.kind = kind;
        EXPECT_EQ(promo, o.isPromoOffer()) << kind;
    }
}

TEST_F(ShopObjects, StoreOffersWaitForThePriceOthersKnowIt)
{
    ASSERT_NE(offer(1), nullptr);
    ASSERT_NE(offer(6), nullptr);
    // No product list is loaded in this test, so an offer sold by the store has no price yet,
    // while the others do not wait for one.
    EXPECT_FALSE(offer(1)->priceKnown) << "sold by the store";
    EXPECT_TRUE(offer(6)->priceKnown) << "a coin pack has no store id";
    EXPECT_TRUE(offer(0)->priceKnown);
}

TEST_F(ShopObjects, CategoriesCountOnlyWhatThePlayerCanBuyNow)
{
    for (int id = 0; id < manager()->countShopCategories(); ++id)
        ASSERT_NE(category(id), nullptr) << id;
    // Both balances are made large so that a count of 0 can only come from the category, not from
    // a lack of funds.
    profile->setInt(ProfileValueMoney, 1000000);
    profile->setInt(ProfileValueSugar, 1000000);
    EXPECT_EQ(0, category(3)->countAffordable()) << "tools never count";
    EXPECT_EQ(0, category(4)->countAffordable()) << "offers never count";

    std::vector<IBuyableObject*> furniture = category(1)->getItems();
    ASSERT_FALSE(furniture.empty());
    profile->setInt(ProfileValueMoney, 0);
    profile->setInt(ProfileValueSugar, 0);
    EXPECT_EQ(0, category(1)->countAffordable());

    // The cheapest piece in money, priced exactly at the balance, counts; on its way it does not.
    SingleFurnitureItemDescription* cheapest = nullptr;
    // Looks for a piece that could be bought now: not owned, priced in money and within the
    // player's level. The cast relies on category 1 holding furniture only.
    for (IBuyableObject* o : furniture) {
        auto* piece = static_cast<SingleFurnitureItemDescription*>(o);
        if (!piece->isOwned() && piece->getCurrency() == kCurrencyMoney && piece->getRequiredLevel() <= profile->level &&
            (!cheapest || piece->getPrice() < cheapest->getPrice()))
            cheapest = piece;
    }
    ASSERT_NE(cheapest, nullptr);
    // A balance equal to the price must be enough. Several pieces may share the lowest price, so
    // the count is only known to be at least 1, and the delivery is checked as a drop of one from
    // it.
    profile->setInt(ProfileValueMoney, cheapest->getPrice());
    const int affordable = category(1)->countAffordable();
    EXPECT_GE(affordable, 1);
    cheapest->startDelivery();
    EXPECT_EQ(affordable - 1, category(1)->countAffordable());
}

TEST_F(ShopObjects, NewItemsComeBackWhenOneIsUnseen)
{
    ShopCategory* furniture = category(1);
    std::vector<IBuyableObject*> items = furniture->getItems();
    ASSERT_FALSE(items.empty());
    // With every item seen the category has nothing new; one unseen item, here the last, is enough
    // to turn that round.
    for (IBuyableObject* o : items)
        o->setSeen(true);
    EXPECT_FALSE(furniture->hasNewItems());
    items.back()->setSeen(false);
    EXPECT_TRUE(furniture->hasNewItems());
    EXPECT_TRUE(furniture->hasNew);
}

TEST_F(ShopObjects, PaintGoesOnTheWallsAndWaitsAsPending)
{
    OfficePaint* first = manager()->getPaint(0);
    OfficePaint* second = manager()->getPaint(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    profile->setWallsPaint(first);
    EXPECT_TRUE(first->isInUse());
    // equip answers true even with the flag off, so its result alone does not tell whether the
    // walls changed.
    EXPECT_TRUE(second->equip(false));
    EXPECT_TRUE(first->isInUse()) << "without the flag nothing changes";
    EXPECT_TRUE(second->equip(true));
    EXPECT_TRUE(second->isInUse());
    EXPECT_FALSE(first->isInUse());
    // A paint cannot be taken off, only replaced by another, so unequip refuses.
    EXPECT_FALSE(second->unequip());

    // The pending paint is held in the profile, apart from the one on the walls. Completing it
    // moves it onto the walls and empties the pending place.
    first->setPending(true);
    EXPECT_EQ(first, profile->getPendingPaint());
    first->completePending(true);
    EXPECT_EQ(first, profile->getWallsPaint());
    EXPECT_EQ(nullptr, profile->getPendingPaint());

    // The icon is a plain node around one sprite tinted with the paint's colour. The node takes
    // the sprite's width, so a row can lay it out without knowing its child.
    CCNode* icon = second->createIcon();
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->getChildren(), nullptr);
    ASSERT_EQ(1u, icon->getChildren()->count());
    auto* tin = dynamic_cast<CCSprite*>(icon->getChildren()->objectAtIndex(0));
    ASSERT_NE(tin, nullptr);
    EXPECT_EQ(second->red, tin->getColor().r);
    EXPECT_EQ(second->blue, tin->getColor().b);
    EXPECT_EQ(tin->getContentSize().width, icon->getContentSize().width);
}

} // namespace
