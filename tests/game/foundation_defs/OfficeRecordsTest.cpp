// The office and shop records the profile manager fills: slot choice and upgrade chains, buyable flags.
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/shop/InAppPurchaseObject.h"

#include <gtest/gtest.h>

namespace {

// A slot that owns three pieces A, B, C with chain positions 1, 2, 3.
struct Chain {
    // The pieces keep the address of this member, so a Chain must stay where it was built: in a
    // copy, the pieces would still point to the slot of the first one.
    OfficeFurnitureSlot slot;
    SingleFurnitureItemDescription* a;
    SingleFurnitureItemDescription* b;
    SingleFurnitureItemDescription* c;

    // The default is a single-choice upgrade chain, which is what a desk is. The flags are set
    // before the pieces are added, so the slot has its final kind from the first variant on.
    explicit Chain(bool upgradeChain = true, bool multiChoice = false)
    {
        slot.upgradeChain = upgradeChain;
        slot.multiChoice = multiChoice;
        a = add(1);
        b = add(2);
        c = add(3);
    }
    // Links both ways, the piece to its slot and the slot to its piece, since the tests drive the
    // choice from either side: through select on the slot and equip on the piece. The id equals
    // the chain position, so both run from 1 to 3.
    SingleFurnitureItemDescription* add(int position)
    {
        auto* item = new SingleFurnitureItemDescription();
        item->id = position;
        item->chainPosition = position;
        item->slot = &slot;
        slot.addVariant(item);
        return item;
    }
    void unlock(bool ua, bool ub, bool uc)
    {
        a->unlocked = ua;
        b->unlocked = ub;
        c->unlocked = uc;
    }
};

} // namespace

TEST(OfficeFurnitureSlot, NextUnlockedVariantFollowsTheCurrentPieceAmongUnlockedOnes)
{
    struct Case {
        bool ua, ub, uc;
        // Both numbers index the pieces array built in the loop, whose entry 0 is null; 0 can
        // therefore mean nothing chosen as well as no result.
        int current;   // 0 none, 1 A, 2 B, 3 C
        int expected;  // 0 null
    };
    const Case cases[] = {
        {true, true, true, 2, 3},    // B current gives C
        {true, true, true, 3, 3},    // the last unlocked gives itself
        {true, true, true, 0, 1},    // nothing current gives the first unlocked
        {false, false, true, 1, 1},  // a current piece that is not unlocked is never passed
        {false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        // A new chain for each row, because a choice made for one row would otherwise still be
        // current in the next.
        Chain chain;
        chain.unlock(c.ua, c.ub, c.uc);
        SingleFurnitureItemDescription* pieces[] = {nullptr, chain.a, chain.b, chain.c};
        if (c.current)
            chain.slot.select(pieces[c.current]);
        EXPECT_EQ(pieces[c.expected], chain.slot.nextUnlockedVariant())
            << "current " << c.current << ", unlocked " << c.ua << c.ub << c.uc;
    }
    // The same three unlocked pieces, but without the upgradeChain flag there is no next piece to
    // offer.
    Chain plain(false);
    plain.unlock(true, true, true);
    EXPECT_EQ(nullptr, plain.slot.nextUnlockedVariant()) << "a slot that is no upgrade chain";

    // A is chosen first and B last, so the search goes on from B at position 2 and finds C at
    // position 3.
    Chain multi(true, true);
    multi.unlock(true, true, true);
    multi.slot.select(multi.a);
    multi.slot.select(multi.b);
    EXPECT_EQ(multi.c, multi.slot.nextUnlockedVariant()) << "a multi-choice slot follows its last choice";
}

TEST(OfficeFurnitureSlot, SelectingReplacesTheCurrentPieceOrAddsItOnce)
{
    Chain single;
    single.slot.select(single.a);
    single.slot.select(single.b);
    // In a single-choice slot choosing B drops A, and the pieces' own isInUse follows the slot's
    // choice.
    EXPECT_EQ(single.b, single.slot.currentItem());
    EXPECT_EQ(std::vector<SingleFurnitureItemDescription*>{single.b}, single.slot.chosenItems());
    EXPECT_TRUE(single.b->isInUse());
    EXPECT_FALSE(single.a->isInUse());

    // Choosing A a second time neither lists it twice nor takes it out again, so A, A, C leaves A
    // and C. With several pieces possible, currentItem gives null and chosenItems has to be asked
    // instead.
    Chain multi(false, true);
    multi.slot.select(multi.a);
    multi.slot.select(multi.a);
    multi.slot.select(multi.c);
    EXPECT_EQ(nullptr, multi.slot.currentItem());
    EXPECT_EQ((std::vector<SingleFurnitureItemDescription*>{multi.a, multi.c}), multi.slot.chosenItems());
    multi.slot.deselect(multi.a);
    EXPECT_FALSE(multi.slot.isSelected(multi.a));
    multi.slot.clearChoice();
    EXPECT_FALSE(multi.slot.hasChoice());

    // Valid indexes run from 0 to 2 for three pieces; one step outside on either side gives null.
    EXPECT_EQ(nullptr, single.slot.itemAt(-1));
    EXPECT_EQ(nullptr, single.slot.itemAt(3));
    EXPECT_EQ(single.c, single.slot.itemAt(2));
}

TEST(OfficeFurnitureSlot, OnlyDecorationsLeaveUseAndTheNewspaperPileIsNeverOwned)
{
    // A slot that is no decoration refuses to be emptied: unequip returns false and changes
    // nothing. A piece leaves use there when another one is equipped in its place.
    Chain furniture;
    furniture.a->equip(true);
    EXPECT_FALSE(furniture.a->unequip());
    EXPECT_TRUE(furniture.a->isInUse());
    furniture.b->equip(true);
    EXPECT_TRUE(furniture.b->isInUse());
    EXPECT_FALSE(furniture.a->isInUse());

    // On a multi-choice decoration slot two pieces are in use at once, and taking one off leaves
    // the other alone.
    Chain shelf(false, true);
    shelf.slot.decoration = true;
    shelf.a->equip(true);
    shelf.b->equip(true);
    EXPECT_EQ(kBuyableDecoration, shelf.a->getBuyableKind());
    EXPECT_TRUE(shelf.a->unequip());
    EXPECT_FALSE(shelf.a->isInUse());
    EXPECT_TRUE(shelf.b->isInUse());

    Chain pile;
    // The slot id 3 marks the newspaper pile. Setting a piece of it owned has no effect, while the
    // same call on a piece of the furniture chain below does stick.
    pile.slot.id = 3;
    pile.a->setOwned(true);
    EXPECT_FALSE(pile.a->isOwned());
    furniture.a->setOwned(true);
    EXPECT_TRUE(furniture.a->isOwned());
}

TEST(OfficeFurnitureSlot, SortChainOrdersOnlySingleChoiceUpgradeChains)
{
    // Swapping the positions of A and C gives A 3, B 2, C 1, so sorting must turn the list into C,
    // B, A.
    Chain chain;
    chain.a->chainPosition = 3;
    chain.c->chainPosition = 1;
    chain.slot.sortChain();
    EXPECT_EQ(chain.c, chain.slot.itemAt(0));
    EXPECT_EQ(chain.a, chain.slot.itemAt(2));

    // The same swap on a multi-choice slot leaves the pieces in the order they were added, even
    // with the upgradeChain flag set.
    Chain multi(true, true);
    multi.a->chainPosition = 3;
    multi.c->chainPosition = 1;
    multi.slot.sortChain();
    EXPECT_EQ(multi.a, multi.slot.itemAt(0));
}

TEST(BuyableObjects, SeenFlagsAndPieces)
{
    OfficePaint paint;
    EXPECT_FALSE(paint.isSeen());
    EXPECT_FALSE(paint.isOwned());
    EXPECT_EQ(kCurrencyMoney, paint.getCurrency());
    paint.setSeen(true);
    paint.setOwned(true);
    paint.reset();
    EXPECT_FALSE(paint.isSeen());
    EXPECT_FALSE(paint.isOwned());
    // Green is never set and shows as 0, so the text also proves that a new paint starts with
    // clear colour values.
    paint.red = 255;
    paint.blue = 16;
    EXPECT_EQ("255, 0, 16", paint.getColorText());

    // Removing the last shop row marks the object seen only when asked to.
    auto* row = reinterpret_cast<ShopItemCell*>(&paint);
    // No row is built: the pointer is the paint's own address under another type. That works only
    // while the paint stores and compares it without following it.
    paint.addCell(row);
    EXPECT_EQ(row, paint.firstCell());
    paint.removeCell(row, false);
    EXPECT_FALSE(paint.isSeen());
    EXPECT_EQ(nullptr, paint.firstCell());
    paint.addCell(row);
    paint.removeCell(row, true);
    EXPECT_TRUE(paint.isSeen());

    // The part up to the first '_' is cut off and later underscores stay; a key without one is
    // used whole.
    SingleFurnitureItemDescription item;
    item.nameKey = "OFFICE_DESK_02";
    EXPECT_EQ("DESK_02", item.analyticsName());
    item.nameKey = "DESK";
    EXPECT_EQ("DESK", item.analyticsName());
    item.unlocked = true;
    item.delivered = true;
    item.setSeen(true);
    item.resetProgress();
    EXPECT_FALSE(item.unlocked || item.delivered || item.isSeen());

    // Kinds 16 and 24 fall outside the promo offers and 17 inside. The caption NONE is the default
    // that a short worksheet row leaves in place.
    InAppPurchaseObject offer;
    offer.kind = 16;
    EXPECT_FALSE(offer.isPromoOffer());
    offer.kind = 17;
    EXPECT_TRUE(offer.isPromoOffer());
    offer.kind = 24;
    EXPECT_FALSE(offer.isPromoOffer());
    EXPECT_EQ("NONE", offer.caption);
}
