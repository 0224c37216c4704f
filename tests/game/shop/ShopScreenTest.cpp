// The shop screen over the demo content in the office: the grid and its pages, the list's headers and fillers,
// and the purchases of tools, furniture, paints and coin packs through the rows' buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/CCMenuItem.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/extensions/CCTableViewCell.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/frontend/TutorialManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/ShopItemCell.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/shop/InAppConfirmationPopup.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopCategory.h"
#include "game/shop/ShopItemsList.h"
#include "game/shop/ShopScreen.h"
#include "game/shop/ShopSubgroup.h"
#include "engine/render/CCLabelTTF.h"
#include "host/store/Store.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;
using engine::extension::CCTableViewCell;

namespace {

// Opens the real office, puts the shop on it as a popup and presses the rows' buttons, then reads
// the result from the profile, the item and the row. Page 1 is the category grid and the higher
// pages are lists whose table holds two items to a row. Most tests set balances and item state
// first, then call openShop, then rowOf and touchButton, because the rows are built from the state
// they find. Items, cases and offers are records shared by the whole run, so a test sets what it
// depends on and some put it back.
class ShopScreenTest : public screen_test::ScreenTest {
protected:
    // The office sheets are loaded before an office or a row asks for their frames. Both managers
    // are purged here as well as in TearDown, so a delivery left running earlier cannot make a
    // piece look already ordered.
    void SetUp() override
    {
        ScreenTest::SetUp();
        for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
        FurnitureDeliveryManager::purge();
        CountdownTimerManager::purge();
        // The office's tutorial script would take the office on entry.
        TutorialManager::sharedManager()->skip = true;
    }
    void TearDown() override
    {
        FurnitureDeliveryManager::purge();
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    // The office is shown and given a frame before the shop is created on it, and ten more frames
    // let the popup settle. The checks are EXPECT because ASSERT returns without a value and
    // cannot be used in a function that returns one.
    ShopScreen* openShop(int page)
    {
        office = Office::create(Office::kModePlain, nullptr, false);
        EXPECT_NE(office, nullptr);
        show(office);
        frame();
        ShopScreen* shop = ShopScreen::create(office, false, page, true);
        EXPECT_NE(shop, nullptr);
        office->showPopup(shop);
        frames(10);
        return shop;
    }
    // The row showing the item, built by the list's table.
    ShopItemCell* rowOf(ShopScreen* shop, IBuyableObject* item)
    {
        // The grid page has no list, so asking for a row there gives null.
        ShopItemsList* list = shop->getList();
        if (!list)
            return nullptr;
        const std::vector<IBuyableObject*>& entries = list->getEntries();
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e] == item) {
                // Entries fill the table two to a row, left then right: entry 5 is in row 5 / 2 =
                // 2 and, being odd, on the right.
                list->scrollToItem(0, 0);
                const auto row = static_cast<uint32_t>(e / 2);
                // The table only has cells for rows it currently holds; for the others the list is
                // asked to build one. The pointer is good only until the list is redrawn, so look
                // the row up again after a refresh.
                CCTableViewCell* cell = list->getTable()->findCell(row);
                if (!cell)
                    cell = list->cellAtIndex(list->getTable(), row);
                return dynamic_cast<ShopItemCell*>(
                    cell->findChildByTag(e % 2 == 0 ? ShopItemsList::kLeftTag : ShopItemsList::kRightTag));
            }
        return nullptr;
    }
    // A touch on the row's buy button, in the table cell's space.
    static bool touchButton(ShopItemCell* row)
    {
        // onTouch expects a point in the cell's space. The row's position is its centre and the
        // button's is measured from the row's lower left corner, hence the half size taken off. A
        // row at x 200, 380 wide, with its button at 300 gives 200 - 190 + 300 = 310.
        const CCSize2D s = row->getContentSize();
        const CCPoint2D b = row->getBuyButton()->getPosition();
        return row->onTouch(CCPoint2D(row->getPosition().x - s.width / 2 + b.x, row->getPosition().y - s.height / 2 + b.y));
    }
    int money() const { return profile->getInt(ProfileValueMoney); }
    // Candy is kept under the profile's sugar value.
    int candy() const { return profile->getInt(ProfileValueSugar); }
    // Null until openShop or the test itself creates an office.
    Office* office = nullptr;
};

TEST_F(ShopScreenTest, GridPagesBackAndClose)
{
    ShopScreen* shop = openShop(1);
    ASSERT_EQ(1, shop->getPage());
    EXPECT_EQ(static_cast<size_t>(ProfileManager::getInstance()->countShopCategories()), shop->getCategoryButtons().size());
    EXPECT_EQ(shop, profile->shopScreen);
    // The grid is the top of the shop, so it offers no way back; the list pages do.
    EXPECT_FALSE(shop->getBackItem()->isVisible());

    // Going to a list page drops the category buttons and builds a list; going back does the
    // reverse. Pointers to either do not survive a page change.
    shop->showPage(3);
    ShopItemsList* list = shop->getList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(shop->getCategoryButtons().empty());
    EXPECT_TRUE(shop->getBackItem()->isVisible());
    shop->showPage(3);
    EXPECT_EQ(list, shop->getList()) << "the same page twice does nothing";

    shop->onBack();
    EXPECT_EQ(1, shop->getPage());
    EXPECT_EQ(nullptr, shop->getList());
    EXPECT_FALSE(shop->getCategoryButtons().empty());
    // From the grid the back action closes the shop itself, and the frames let it leave the
    // office.
    shop->onBack();
    frames(20);
    EXPECT_NE(office->getCurrentPopup(), shop);
}

TEST_F(ShopScreenTest, AnEmptyCategoryIsGreyAndIgnoresTouches)
{
    ShopCategory empty;
    empty.id = 9;
    ShopCategoryButton* button = ShopCategoryButton::create(&empty);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->enabled);
    // The null touch is deliberate: a disabled button has to answer before it reads the touch.
    EXPECT_FALSE(button->hitTest(nullptr));
}

TEST_F(ShopScreenTest, OffersListUnderHeadersWithFillersAndWithoutPromoOrSocialBeforeCaseSix)
{
    ShopScreen* shop = openShop(6);
    ShopItemsList* list = shop->getList();
    ASSERT_NE(list, nullptr);
    const std::vector<IBuyableObject*>& entries = list->getEntries();
    ASSERT_FALSE(entries.empty());
    // Null entries are the headers and the fillers that keep the two columns aligned, so they are
    // skipped before the cast. Kinds 0 and 9 are held back until case 6 is solved.
    for (IBuyableObject* e : entries)
        if (e) {
            auto* offer = static_cast<InAppPurchaseObject*>(e);
            EXPECT_FALSE(offer->isPromoOffer()) << offer->kind;
            EXPECT_NE(0, offer->kind) << "case 6 is not solved";
            EXPECT_NE(9, offer->kind);
        }
    // A header takes a whole row, so both of its entries are null: row 3 covers entries 6 and 7.
    for (int row : list->getHeaderRows()) {
        EXPECT_EQ(nullptr, entries[static_cast<size_t>(2 * row)]);
        EXPECT_EQ(nullptr, entries[static_cast<size_t>(2 * row + 1)]);
    }
    // Candy packs (subgroup 5) come first; the first header is row 0.
    ASSERT_FALSE(list->getHeaderRows().empty());
    EXPECT_EQ(0, list->getHeaderRows().front());

    Case* six = Case::getCase(6);
    ASSERT_NE(six, nullptr);
    six->solved = true;
    // The same list object is filled again, so its entries are read afresh rather than through the
    // earlier loop's contents.
    shop->refresh();
    bool social = false;
    for (IBuyableObject* e : list->getEntries())
        social = social || (e && static_cast<InAppPurchaseObject*>(e)->kind == 0);
    EXPECT_TRUE(social);
    // The case record is shared, so it is put back to unsolved for the tests that follow.
    six->solved = false;
}

TEST_F(ShopScreenTest, PaintListHasNoHeadersAndShortRows)
{
    // Unlocked first so that the paint page has something to list.
    profile->unlockPaint(ProfileManager::getInstance()->getPaint(1));
    ShopScreen* shop = openShop(2);
    ShopItemsList* list = shop->getList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isPaintList());
    EXPECT_TRUE(list->getHeaderRows().empty());
    EXPECT_EQ(60.0f, list->cellSizeAt(list->getTable(), 0).height);
}

// No demo slot listed under a subgroup has a candy bonus: slot 9 (under subgroup 7) is given one here.
TEST_F(ShopScreenTest, ASubgroupWhoseSlotHasACandyBonusShowsItInATallerHeader)
{
    ProfileManager* manager = ProfileManager::getInstance();
    OfficeFurnitureSlot* slot = manager->getOfficeCategory(9);
    ShopSubgroup* subgroup = manager->getShopSubgroup(7);
    ASSERT_NE(slot, nullptr);
    ASSERT_NE(subgroup, nullptr);
    ASSERT_GE(slot->getVariants().size(), 2u);
    SingleFurnitureItemDescription* first = slot->getVariants()[0];
    SingleFurnitureItemDescription* second = slot->getVariants()[1];
    // The records live for the whole run: put them back as they were.
    struct Restore {
        // The saved values below are read through these pointers by their default initialisers,
        // which run in declaration order, so the pointers must stay first.
        OfficeFurnitureSlot* slot;
        SingleFurnitureItemDescription *first, *second;
        float bonus = slot->candyBonusPerDelivery, firstChance = first->candyChance, secondChance = second->candyChance;
        bool firstUnlocked = first->unlocked, secondUnlocked = second->unlocked;
        // Runs on every way out of the test, including a failed ASSERT, which returns early.
        ~Restore()
        {
            slot->candyBonusPerDelivery = bonus;
            slot->clearChoice();
            first->candyChance = firstChance;
            second->candyChance = secondChance;
            first->unlocked = firstUnlocked;
            second->unlocked = secondUnlocked;
            first->delivered = second->delivered = false;
        }
    } restore{slot, first, second};
    // Quarters and halves are exact in binary, so the percentages come out whole without rounding.
    slot->candyBonusPerDelivery = 0.25f;
    first->candyChance = 0.75f;
    second->candyChance = 0.5f;
    first->unlocked = second->unlocked = true;
    first->delivered = second->delivered = false;
    slot->clearChoice();

    // Nothing delivered: no line; else the base, plus the chosen delivered variant's chance (the base when none
    // is chosen, or the chosen one is not delivered) and the base once per delivered variant.
    struct Row {
        bool firstDelivered, secondDelivered;
        SingleFurnitureItemDescription* chosen;
        const char* line;
    };
    // Your bonus is the chance plus 25 for each delivered variant. One delivered, none chosen: 25
    // + 25 = 50. Both delivered, the second chosen: 50 + 2 x 25 = 100. In the last row the chosen
    // variant has not arrived, so its 75 is not used and the base stands in: 25 + 25 = 50.
    for (const Row& c : {Row{false, false, nullptr, ""},
                         Row{true, false, nullptr, "Base bonus: 25%. Your bonus: 50%."},
                         Row{true, true, second, "Base bonus: 25%. Your bonus: 100%."},
                         Row{false, true, first, "Base bonus: 25%. Your bonus: 50%."}}) {
        first->delivered = c.firstDelivered;
        second->delivered = c.secondDelivered;
        // Cleared for every row, so a choice made in an earlier one cannot carry over.
        slot->clearChoice();
        if (c.chosen)
            slot->select(c.chosen);
        EXPECT_EQ(c.line, ShopItemsList::bonusLine(subgroup)) << c.firstDelivered << c.secondDelivered;
    }

    // On the furniture page the subgroup's header row is taller and carries the line.
    ShopScreen* shop = openShop(3);
    ShopItemsList* list = shop->getList();
    ASSERT_NE(list, nullptr);
    // The last row of the table above is still in force: the second delivered, the first chosen.
    // That is why the header must read 50%.
    int bonusRows = 0;
    for (int row : list->getHeaderRows()) {
        // Cells are built directly, so headers further down are checked without scrolling to them.
        CCTableViewCell* cell = list->cellAtIndex(list->getTable(), static_cast<uint32_t>(row));
        ASSERT_NE(cell, nullptr);
        auto* line = dynamic_cast<CCLabelTTF*>(cell->findChildByTag(ShopItemsList::kBonusLineTag));
        // The height is asked for separately from the cell, so the two must agree: 90 where the
        // line is present and 60 where it is not. A mismatch would make the line overlap the next
        // row.
        const float height = list->cellSizeAt(list->getTable(), static_cast<uint32_t>(row)).height;
        if (line) {
            ++bonusRows;
            EXPECT_EQ(90.0f, height);
            EXPECT_EQ(std::string("Base bonus: 25%. Your bonus: 50%."), line->getString());
        } else {
            EXPECT_EQ(60.0f, height);
        }
    }
    // Exactly one, since only the slot changed here has a bonus.
    EXPECT_EQ(1, bonusRows);
}

// The texts of every label under the node.
void collectTexts(CCNode* node, std::vector<std::string>& out)
{
    // Parents come before their children, and subclasses of the label are caught too.
    if (auto* label = dynamic_cast<CCLabelTTF*>(node))
        out.push_back(label->getString());
    // A node without children may have no array at all. A label's own children are walked as well.
    if (CCArray* children = node->getChildren())
        for (uint32_t i = 0; i < children->count(); ++i)
            collectTexts(static_cast<CCNode*>(children->objectAtIndex(i)), out);
}

TEST_F(ShopScreenTest, TheInAppPageShowsThePricesOnceTheStoresProductListArrives)
{
    // The price may be known from an earlier test, as the offer's record is shared; the reset and
    // the flag below bring back the waiting state before the page is built.
    IOSWrapper::resetStoreForTests();
    InAppPurchaseObject* pack = ProfileManager::getInstance()->getInAppProduct(1);
    ASSERT_NE(pack, nullptr);
    ASSERT_FALSE(pack->productId.empty());
    pack->setPriceKnown(false);
    ShopScreen* shop = openShop(6);
    ShopItemCell* row = rowOf(shop, pack);
    ASSERT_NE(row, nullptr);
    std::vector<std::string> texts;
    collectTexts(row, texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Loading..."), texts.end());

    // A failed answer changes nothing; the list that comes later redraws the page.
    IOSWrapper::onProductsLoaded(false, {});
    EXPECT_FALSE(pack->priceKnown);
    // The product is matched to the offer by its id; the price is the only other value set here.
    host::store::Product product;
    product.id = pack->productId;
    product.price = 1.99;
    IOSWrapper::onProductsLoaded(true, {product});
    frames(2);
    // The redraw may have replaced the cells, so the earlier row pointer is dropped and the row
    // looked up again.
    row = rowOf(shop, pack);
    ASSERT_NE(row, nullptr);
    texts.clear();
    collectTexts(row, texts);
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Loading..."), texts.end());
    // Only the digits are searched for, because the currency sign around them comes from the
    // formatting.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("1.99") != std::string::npos; }));
    IOSWrapper::resetStoreForTests();
}

TEST_F(ShopScreenTest, ToolBoughtToItsLimitThenTouchesDoNothing)
{
    // Looked up with count first, since at throws on a missing key and would hide the clearer
    // failure below.
    Ability* tool = Ability::getRegistry().count(106) ? Ability::getRegistry().at(106) : nullptr;
    ASSERT_NE(tool, nullptr);
    const int limit = getMaxToolQuantity();
    // One short of the limit, so a single purchase reaches it.
    tool->setQuantity(limit - 1);
    profile->setInt(ProfileValueSugar, 100);
    profile->setInt(ProfileValueMoney, 100);
    ShopScreen* shop = openShop(5);
    ShopItemCell* row = rowOf(shop, tool);
    ASSERT_NE(row, nullptr);
    // The tool may be priced in either currency. Both balances start at 100 so the purchase goes
    // through in both cases, and candy must fall only if candy is what it costs.
    const bool candyPriced = tool->getCurrency() == kCurrencyCandy;
    EXPECT_TRUE(touchButton(row));
    EXPECT_EQ(limit, tool->getQuantity());
    EXPECT_EQ(candyPriced ? 100 - tool->getPrice() : 100, candy());
    // The button is hidden but still there, so touchButton can aim at its place again.
    EXPECT_FALSE(row->getBuyButton()->isVisible());
    // The sum covers both currencies, so a second charge in either of them would show.
    const int balance = candy() + money();
    touchButton(row);
    EXPECT_EQ(limit, tool->getQuantity());
    EXPECT_EQ(balance, candy() + money());
}

TEST_F(ShopScreenTest, FurnitureForAllTheMoneyGoesOnItsWay)
{
    SingleFurnitureItemDescription* drawer = ProfileManager::getInstance()->getOfficeItem(57);
    ASSERT_NE(drawer, nullptr);
    // Unlocked, not owned and priced in money: the shared record is forced into the state in which
    // the row offers a buy button for coins.
    profile->unlockFurniture(drawer);
    drawer->setOwned(false);
    drawer->setCurrencyValue(kCurrencyMoney);
    // Exactly the price, so the balance must fall to 0 and not stop one short.
    profile->setInt(ProfileValueMoney, drawer->getPrice());
    // Decorations are listed on page 4 and other furniture on page 3.
    ShopScreen* shop = openShop(drawer->isDecoration() ? 4 : 3);
    ShopItemCell* row = rowOf(shop, drawer);
    ASSERT_NE(row, nullptr);
    touchButton(row);
    EXPECT_EQ(0, money());
    EXPECT_TRUE(drawer->isDeliveryRunning());
    // The row already on screen gains the truck and the countdown; no new lookup is needed after a
    // purchase.
    EXPECT_NE(nullptr, row->getTruckIcon());
    EXPECT_NE(nullptr, row->getCountdown());
    touchButton(row);
    EXPECT_EQ(0, money()) << "not bought twice";
}

TEST_F(ShopScreenTest, AnOfficePieceIconShowsItsDrawnPartFittedAndCentredInTheRow)
{
    // Office pieces are window-sized frames whose picture covers a small part of them.
    SingleFurnitureItemDescription* drawer = ProfileManager::getInstance()->getOfficeItem(57);
    ASSERT_NE(drawer, nullptr);
    profile->unlockFurniture(drawer);
    drawer->setOwned(false);
    ShopItemCell* row = rowOf(openShop(drawer->isDecoration() ? 4 : 3), drawer);
    ASSERT_NE(row, nullptr);
    auto* icon = dynamic_cast<CCSprite*>(row->findChildByTag(123));
    ASSERT_NE(icon, nullptr);
    // The part of the frame that has a picture, in the unscaled icon's own space.
    const CCRect2D drawn = icon->getColorRect();
    ASSERT_GT(drawn.size.width, 0);
    ASSERT_LT(drawn.size.width, icon->getContentSize().width / 2) << "the fixture's frame is a trimmed one";
    const float rowHeight = row->getContentSize().height;
    // The longer side is shrunk to 90% of the row's height but never enlarged. In a row 120 high
    // the limit is 108: a part 200 by 100 is scaled by 0.54, while one of 80 by 60 keeps its size.
    EXPECT_NEAR(std::max(drawn.size.width, drawn.size.height) * icon->getScale(), std::min(0.9f * rowHeight,
                std::max(drawn.size.width, drawn.size.height)), 0.5f);
    // The drawn part's centre sits on the icon's position, 75 points in from the row's left edge.
    const CCPoint2D anchor = icon->getAnchorPointInPoints();
    EXPECT_NEAR(anchor.x, drawn.origin.x + drawn.size.width / 2, 0.5f);
    EXPECT_NEAR(anchor.y, drawn.origin.y + drawn.size.height / 2, 0.5f);
    EXPECT_NEAR(icon->getPositionX(), 75, 0.5f);
}

TEST_F(ShopScreenTest, TooLittleMoneyTurnsToTheInAppPage)
{
    SingleFurnitureItemDescription* drawer = ProfileManager::getInstance()->getOfficeItem(57);
    ASSERT_NE(drawer, nullptr);
    profile->unlockFurniture(drawer);
    drawer->setCurrencyValue(kCurrencyMoney);
    // One coin short of the price, the nearest balance that must be refused.
    profile->setInt(ProfileValueMoney, drawer->getPrice() - 1);
    ShopScreen* shop = openShop(drawer->isDecoration() ? 4 : 3);
    ShopItemCell* row = rowOf(shop, drawer);
    ASSERT_NE(row, nullptr);
    touchButton(row);
    // The refusal swaps the page, so the row belongs to a list that has been left and is not
    // touched again.
    EXPECT_EQ(6, shop->getPage());
    EXPECT_EQ(drawer->getPrice() - 1, money());
    EXPECT_FALSE(drawer->isDeliveryRunning());
}

TEST_F(ShopScreenTest, PaintBoughtGoesOnTheWallsAndTogglesNoMore)
{
    OfficePaint* paint = ProfileManager::getInstance()->getPaint(1);
    ASSERT_NE(paint, nullptr);
    profile->unlockPaint(paint);
    paint->setOwned(false);
    // The 5 left over shows that the price itself was taken, not the whole balance.
    profile->setInt(ProfileValueMoney, paint->getPrice() + 5);
    ShopScreen* shop = openShop(2);
    ShopItemCell* row = rowOf(shop, paint);
    ASSERT_NE(row, nullptr);
    // One touch both buys the paint and puts it on the walls; there is no delivery to wait for.
    touchButton(row);
    EXPECT_TRUE(paint->isOwned());
    EXPECT_EQ(paint, profile->getWallsPaint());
    EXPECT_EQ(5, money());
    // Once owned, the row shows a check box for the paint in use.
    ASSERT_NE(nullptr, row->getCheckBox());
    row->onTouch(row->getPosition());  // owned and in use: paints never unequip
    EXPECT_EQ(paint, profile->getWallsPaint());
}

TEST_F(ShopScreenTest, CoinPackTradesCandyForMoneyOnlyWhenAffordable)
{
    InAppPurchaseObject* pack = ProfileManager::getInstance()->getInAppProduct(6);
    ASSERT_NE(pack, nullptr);
    // One candy short. The cost is a float, so it is cut to a whole number before it is compared
    // with the balance.
    profile->setInt(ProfileValueSugar, static_cast<int>(pack->cost) - 1);
    profile->setInt(ProfileValueMoney, 0);
    ShopScreen* shop = openShop(6);
    ShopItemCell* row = rowOf(shop, pack);
    ASSERT_NE(row, nullptr);
    touchButton(row);
    EXPECT_EQ(0, money());
    EXPECT_EQ(0, profile->getInt(ProfileValueEverBoughtCoins));
    // The same row is used again: the refused purchase left the page and its button as they were.
    profile->setInt(ProfileValueSugar, static_cast<int>(pack->cost));
    touchButton(row);
    EXPECT_EQ(0, candy());
    EXPECT_EQ(static_cast<int>(pack->amount), money());
    // The counter moved from 0 to 1 with the completed trade; the refused one did not count.
    EXPECT_EQ(1, profile->getInt(ProfileValueEverBoughtCoins));
}

TEST_F(ShopScreenTest, OpenShopButtonCountsAndDropsItsBadge)
{
    OpenShopButton* button = OpenShopButton::create();
    ASSERT_NE(button, nullptr);
    // Money alone is enough to make something affordable.
    profile->setInt(ProfileValueMoney, 1000000);
    // The count is not followed live: a change of balance shows only after updateCounter.
    button->updateCounter();
    EXPECT_GT(button->getLastCount(), 0);
    EXPECT_NE(nullptr, button->getImage()->findChildByTag(OpenShopButton::kBadgeTag));
    profile->setInt(ProfileValueMoney, 0);
    profile->setInt(ProfileValueSugar, 0);
    button->updateCounter();
    EXPECT_EQ(0, button->getLastCount());
    // At zero the badge is removed from the image, not left there with a 0.
    EXPECT_EQ(nullptr, button->getImage()->findChildByTag(OpenShopButton::kBadgeTag));
}

} // namespace

namespace {

TEST_F(ShopScreenTest, OfficeShopButtonAfterCaseTwoOpensTheGridAndTouchesComeBack)
{
    Case* second = Case::getCase(2);
    ASSERT_NE(second, nullptr);
    // The case record may be finished already, so it is set first. The button's visibility is
    // checked on a new office for each state.
    second->setFinished(false);
    office = show(Office::create(Office::kModePlain, nullptr, false));
    ASSERT_NE(office->getShopButton(), nullptr);
    EXPECT_FALSE(office->getShopButton()->isVisible());

    second->setFinished(true);
    office = show(Office::create(Office::kModePlain, nullptr, false));
    frames(5);
    OpenShopButton* button = office->getShopButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // Goes through the screen's real touch path, unlike touchButton, so it also shows that nothing
    // lies over the button.
    tap(button->getPositionX(), button->getPositionY());
    frames(10);
    auto* shop = dynamic_cast<ShopScreen*>(office->getCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(1, shop->getPage());
    EXPECT_TRUE(shop->hasBackButton());
    // Opened from the grid, a list page goes back to the grid first, and only the second back
    // closes the shop.
    shop->showPage(5);
    shop->onBack();
    EXPECT_EQ(1, shop->getPage());
    shop->onBack();
    frames(20);
    EXPECT_EQ(nullptr, office->getCurrentPopup());
    // The office must take touches again once the popup has gone; otherwise it would stay on
    // screen but dead.
    EXPECT_TRUE(office->isTouchEnabled());
    second->setFinished(false);
}

} // namespace

namespace {

TEST_F(ShopScreenTest, ConfirmationIgnoresBackAnswersOnceAndOpensTheShopOnlyForAnIdleOwner)
{
    profile->coppaMet = false;
    office = show(Office::create(Office::kModePlain, nullptr, false));
    frames(5);
    // The request opens a question first; the shop follows only from the answer.
    office->requestPurchase(true);
    auto* offer = dynamic_cast<InAppConfirmationPopup*>(office->getCurrentPopup());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(OfficePopupInAppConfirmation, offer->getPopupType());
    offer->onBack();
    frames(10);
    EXPECT_EQ(offer, office->getCurrentPopup()) << "the back action leaves it open";
    // Counts how often sound 63 was played, which serves as the sign that an answer was taken. The
    // difference from before is compared, so earlier sounds do not matter.
    auto taps = [this] { return std::count(sounds.begin(), sounds.end(), 63); };
    const auto before = taps();
    offer->accept();
    // The second answer comes before any frame has run, while the popup still exists, so the popup
    // itself must remember that it has answered.
    offer->accept();
    EXPECT_EQ(before + 1, taps()) << "one answer";
    frames(10);
    // The question gives way to the shop on its in-app page, page 6, and not on the grid.
    auto* shop = dynamic_cast<ShopScreen*>(office->getCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(6, shop->getPage());
}

} // namespace
