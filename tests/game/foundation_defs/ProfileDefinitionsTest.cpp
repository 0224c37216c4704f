// The profile manager's worksheets: columns, keys, order, defaults for short rows, and the finders.
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/BossDecision.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/DetectiveColor.h"
#include "game/office/NewspaperArticle.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Action.h"
#include "engine/core/CCLog.h"
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionList.h"
#include "game/rules/ActionManager.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopCategory.h"
#include "game/shop/ShopSubgroup.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "tests/game/foundation/WorkbookFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using foundation_test::SheetSpec;
using foundation_test::workbookXml;
using foundation_test::workbookXmlRaw;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Loads the given worksheets into a fresh profile manager.
class ProfileDefinitions : public ::testing::Test {
protected:
    // The manager is a singleton that accepts one load until it is reset, so each test has to
    // start from a reset one or its own worksheets would be ignored.
    void SetUp() override
    {
        manager = ProfileManager::getInstance();
        manager->resetDefinitionsForTests();
        // Resource names now lead into the test's own folder, so a layout path named in a cell is
        // found only if the test wrote that file. The lambda holds the fixture's address, which is
        // why TearDown must take it away again.
        setGameResourceResolver([this](const std::string& name) { return files.path() + "/" + name; });
    }
    void TearDown() override
    {
        manager->resetDefinitionsForTests();
        setGameResourceResolver(nullptr);
    }
    void load(const std::vector<SheetSpec>& sheets) { loadXml(workbookXml(sheets)); }
    // Every load of this fixture ends here, whether the XML was built from rows or written by
    // hand, so each input also becomes a seed for the fuzzer.
    void loadXml(const std::string& xml)
    {
        // The running test's name keeps the seeds of different tests apart.
        det::test::writeFuzzSeed("fuzz_profile_definitions",
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name(), xml);
        // The document is gone when this method returns, while the tests read the definitions
        // afterwards. The loaders must therefore copy what they need and may not keep pointers
        // into it.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(xml.c_str());
        manager->loadDefinitionsFrom(&document);
    }

    det::test::TempDir files;
    ProfileManager* manager = nullptr;
};

// Gives a table of one row with the texts c0, c1 and so on. The loaders pass over a worksheet's
// first row, so the texts don't matter, but without this row the first data row would be lost.
Rows header(int columns)
{
    std::vector<std::string> row;
    for (int i = 0; i < columns; ++i)
        row.push_back("c" + std::to_string(i));
    return {row};
}

// The column count sets the width of the header alone. Data rows are taken as they are, so a test
// can pass shorter ones to see the defaults.
Rows withHeader(int columns, const Rows& data)
{
    Rows rows = header(columns);
    rows.insert(rows.end(), data.begin(), data.end());
    return rows;
}

// Builds the 18 leading cells, from the id to the subgroup; a full tail adds 7 more to reach the
// 25 columns. Counted from 0, cell 5 is the category, 6 the price and 14 the chain position. The
// tail holds the unlock lists for furniture, tools, body parts and paints, then the action type
// and its two parameters.
std::vector<std::string> officeRow(const std::string& id, const std::string& slot, const std::string& chain,
                                   const std::vector<std::string>& tail)
{
    std::vector<std::string> row = {id, "OFF_" + id, "OFF_" + id + "_DESC", "office_" + id + ".png", "0", slot,
                                    "100", "2", "1", "1", "1", "7", "30", "0", chain, "2", "0.3", "4"};
    row.insert(row.end(), tail.begin(), tail.end());
    return row;
}

} // namespace

TEST_F(ProfileDefinitions, AchievementsKeepEveryColumnAndEndSortedByOrder)
{
    // The last cell is the order: 30, 10 and 20 for ids 1, 2 and 3. Sorted by it the ids come out
    // as 2, 3, 1, which neither the row order nor the id order would give.
    load({{"achievements_def",
           withHeader(13, {{"1", "ACH_1", "ACH_1_D", "2", "105", "3", "6", "5", "1", "2", "org.x.ach.1", "1", "30"},
                           {"2", "ACH_2", "ACH_2_D", "0", "72", "1", "-1", "0", "0", "0", "org.x.ach.2", "0", "10"},
                           {"3", "ACH_3", "ACH_3_D", "1", "75", "5", "0", "0", "0", "0", "org.x.ach.3", "0", "20"}})}});

    AchievementManager* achievements = AchievementManager::sharedManager();
    ASSERT_EQ(3, achievements->countAchievements(true));
    EXPECT_EQ(2, achievements->getAchievementAt(0)->id);
    EXPECT_EQ(3, achievements->getAchievementAt(1)->id);
    EXPECT_EQ(1, achievements->getAchievementAt(2)->id);
    // Valid indexes are 0 to 2, so 3 is one past the end and gives null.
    EXPECT_EQ(nullptr, achievements->getAchievementAt(3));

    // Looked up by id, so the sorting has no influence: id 1 now sits at index 2.
    const AchievementDefinition* a = achievements->findAchievement(1);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ("ACH_1", a->nameKey);
    EXPECT_EQ("ACH_1_D", a->descriptionKey);
    EXPECT_EQ(2, a->tier);
    // Tiers count from 0 and the pictures from 1, so tier 2 shows trophy 03.
    EXPECT_EQ("achiev_trophy_03.png", a->getTrophyImage());
    EXPECT_EQ(105, a->eventType);
    EXPECT_EQ(3, a->target);
    EXPECT_EQ(6, a->eventParameter);
    EXPECT_EQ(5, a->reward);
    EXPECT_TRUE(a->secret);
    EXPECT_EQ(2, a->requiredLevel);
    EXPECT_EQ("org.x.ach.1", a->gameCenterId);
    EXPECT_TRUE(a->recountOnUnlock);
    EXPECT_EQ(30, a->order);
    EXPECT_EQ(0, a->progress);
    EXPECT_FALSE(a->rewardTaken);
    // Only the achievements of unlocked levels count while the level is 0.
    EXPECT_EQ(2, achievements->countAchievements(false));
}

TEST_F(ProfileDefinitions, AchievementProgressAndCompletion)
{
    // With a target of 0, comparing progress with the target alone would call it completed from
    // the start. It must stay open until some progress is added.
    AchievementDefinition zeroTarget(1, "", "", 0, 75, 0, 0, 0, false, 0, "", false, 0);
    EXPECT_FALSE(zeroTarget.isCompleted());
    EXPECT_TRUE(zeroTarget.addProgress(1));
    EXPECT_TRUE(zeroTarget.isCompleted());

    // A finished case adds about 2^30 to an achievement; twice must not wrap to a negative count.
    AchievementDefinition big(2, "", "", 0, 72, 5, 0, 0, false, 0, "", false, 0);
    // The step is 2^30 - 1. Two of them make 2147483646, one below the largest 32-bit int, so it
    // is the third call that would wrap if the sum were not held back.
    EXPECT_TRUE(big.addProgress(1073741823));
    EXPECT_TRUE(big.addProgress(1073741823));
    EXPECT_TRUE(big.addProgress(1073741823));
    EXPECT_GT(big.progress, 0);
    EXPECT_TRUE(big.isCompleted());
    // A tier without a trophy picture, here 7, gives an empty name.
    EXPECT_EQ("", AchievementDefinition(3, "", "", 7, 0, 1, 0, 0, false, 0, "", false, 0).getTrophyImage());
}

TEST_F(ProfileDefinitions, OfficeCategoriesAndItemsFillSlotsSortChainsAndAttachBonuses)
{
    // The category table is the worksheet's first child element, whatever its name.
    std::string categories = R"( <Worksheet ss:Name="office_categories"><Sheet>
   <Row><Cell><Data>id</Data></Cell></Row>
   <Row><Cell><Data>1</Data></Cell><Cell><Data>desk</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>4</Data></Cell><Cell><Data>1</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>-1</Data></Cell></Row>
   <Row><Cell><Data>3</Data></Cell><Cell><Data>pile</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>2</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>1</Data></Cell><Cell><Data>-1</Data></Cell></Row>
   <Row><Cell><Data>13</Data></Cell><Cell><Data>shelf</Data></Cell><Cell><Data>1</Data></Cell><Cell><Data>9</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>1</Data></Cell><Cell><Data>0.5</Data></Cell></Row>
   <Row><Cell><Data>13</Data></Cell><Cell><Data>duplicate</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data></Cell><Cell><Data>0</Data></Cell></Row>
  </Sheet></Worksheet>
)";
    // The desk's pieces come in the order 6, 5, 7 with chain positions 2, 1, 3, so that sorting
    // has something to do. The rows after them cover a repeated id, an unknown category and a row
    // that stops after the price.
    Rows items = withHeader(25, {
        officeRow("6", "1", "2", {"-1", "108;109", "-1", "2", "93", "3", "2"}),
        officeRow("5", "1", "1", {"58;59;", "-1", "602", "-1", "-1", "-1", "-1"}),
        officeRow("7", "1", "3", {"-1", "-1", "-1", "-1", "30", "20"}),  // ends before the second parameter
        officeRow("79", "3", "0", {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}),
        officeRow("30", "13", "0", {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}),
        officeRow("5", "13", "0", {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}),  // repeated id
        officeRow("99", "42", "0", {"-1", "-1", "-1", "-1", "-1", "-1", "-1"}),  // no such category
        {"31", "OFF_31", "OFF_31_DESC", "office_31.png", "0", "13", "80"},      // ends early
    });
    // The category sheet is passed as raw text because its table element is called Sheet, a name
    // chosen to show that the loader does not look at it.
    loadXml(workbookXmlRaw(categories + foundation_test::worksheetXml({"office_def", items})));

    OfficeFurnitureSlot* desk = manager->getOfficeCategory(1);
    OfficeFurnitureSlot* pile = manager->getOfficeCategory(3);
    OfficeFurnitureSlot* shelf = manager->getOfficeCategory(13);
    ASSERT_TRUE(desk && pile && shelf);
    // Four rows were read, but the second row with id 13 adds no category.
    EXPECT_EQ(3u, manager->getOfficeCategories().size());
    EXPECT_EQ("desk", desk->name);
    EXPECT_EQ(4, desk->zOrder);
    EXPECT_TRUE(desk->upgradeChain);
    EXPECT_FLOAT_EQ(-1.0f, desk->candyBonusPerDelivery);
    EXPECT_FALSE(pile->decoration) << "the newspaper pile is never a decoration";
    EXPECT_EQ("shelf", shelf->name) << "the first row of an id wins";
    EXPECT_TRUE(shelf->multiChoice);
    EXPECT_TRUE(shelf->decoration);
    EXPECT_FLOAT_EQ(0.5f, shelf->candyBonusPerDelivery);

    // The desk is a single-choice upgrade chain: its variants end sorted by chain position.
    ASSERT_EQ(3u, desk->getVariants().size());
    EXPECT_EQ(5, desk->itemAt(0)->id);
    EXPECT_EQ(6, desk->itemAt(1)->id);
    EXPECT_EQ(7, desk->itemAt(2)->id);

    // Item 6 comes from a full row of 25 cells, so each field checked here can be traced to a cell
    // of officeRow or of its tail.
    SingleFurnitureItemDescription* item = manager->getOfficeItem(6);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(desk, item->slot);
    EXPECT_EQ("OFF_6", item->getName());
    EXPECT_EQ("OFF_6_DESC", item->getDescription());
    EXPECT_EQ("office_6.png", item->image);
    EXPECT_EQ(100, item->getPrice());
    EXPECT_EQ(2, item->getCurrency());
    EXPECT_TRUE(item->flag8);
    EXPECT_TRUE(item->shopListed);
    EXPECT_TRUE(item->startUnlocked);
    EXPECT_EQ(7, item->getSortOrder());
    EXPECT_EQ(30, item->deliverySeconds);
    EXPECT_FALSE(item->startOwned);
    EXPECT_EQ(2, item->chainPosition);
    EXPECT_EQ(2, item->getRequiredLevel());
    EXPECT_FLOAT_EQ(0.3f, item->candyChance);
    EXPECT_EQ(4, item->getSubgroupId());
    EXPECT_EQ(kBuyableFurniture, item->getBuyableKind());
    // A list cell of -1 means no unlocks and gives an empty list, not a list that holds -1.
    EXPECT_TRUE(item->furnitureUnlocks.empty());
    EXPECT_EQ((std::vector<int>{108, 109}), item->toolUnlocks);
    EXPECT_EQ((std::vector<int>{2}), item->paintUnlocks);
    // Action type 93 with its parameters becomes one list holding one action, marked as a bonus
    // that is given once.
    ASSERT_EQ(1u, item->actionLists.size());
    ASSERT_EQ(1u, item->actionLists[0]->getActions().size());
    EXPECT_EQ(93, item->actionLists[0]->getActions()[0]->getTypeId());
    EXPECT_FALSE(item->actionLists[0]->getActions()[0]->isInteractive());
    EXPECT_TRUE(item->actionLists[0]->holdsOneTimeBonus);
    EXPECT_EQ(0, item->actionLists[0]->startMode);

    // A trailing ';' adds nothing.
    EXPECT_EQ((std::vector<int>{58, 59}), manager->getOfficeItem(5)->furnitureUnlocks);
    EXPECT_EQ((std::vector<int>{602}), manager->getOfficeItem(5)->bodyPartUnlocks);
    EXPECT_TRUE(manager->getOfficeItem(5)->actionLists.empty()) << "action type -1 makes no list";
    // The row of item 7 ends after the first parameter, yet it has an action type, 30, and that is
    // enough for a list.
    ASSERT_EQ(1u, manager->getOfficeItem(7)->actionLists.size());

    // A repeated id joins its slot but the map keeps the first piece.
    EXPECT_EQ(desk, manager->getOfficeItem(5)->slot);
    // The shelf holds 30, 5 and 31 in row order. It is no upgrade chain, so it is not sorted.
    ASSERT_EQ(3u, shelf->getVariants().size());
    EXPECT_EQ(5, shelf->itemAt(1)->id);
    // A short row reads what it has; the rest are defaults and it carries no bonus.
    SingleFurnitureItemDescription* shortRow = manager->getOfficeItem(31);
    ASSERT_NE(nullptr, shortRow);
    EXPECT_EQ(80, shortRow->getPrice());
    EXPECT_TRUE(shortRow->actionLists.empty());
    EXPECT_TRUE(shortRow->furnitureUnlocks.empty());
    EXPECT_EQ(kBuyableDecoration, shelf->itemAt(0)->getBuyableKind());
    // A piece of an unknown category is left out.
    EXPECT_EQ(nullptr, manager->getOfficeItem(99));
    EXPECT_EQ(nullptr, manager->getOfficeItem(12345));
}

TEST_F(ProfileDefinitions, WardrobeItemsJoinCategoriesColourGroupsAndReadTheirLayers)
{
    // Only the layout of item 101 is written. Item 102 names a file that does not exist, which
    // gives the case of a missing layout further down.
    files.write("Customization/wlos_01_brown.xml",
                R"(<items description=""><layer image="hair_brown.png"><item x="3" y="10" rotation="5" depth="2" scaleX="1.5" scaleY="0.5" alpha="200" anchorX="0.5" anchorY="0.5"/></layer><layer image=""><item x="0" y="0" rotation="0" depth="0" scaleX="1" scaleY="1" alpha="255" anchorX="0.5" anchorY="0.5"/></layer></items>)");
    // After the icon come the limits as minimum and maximum of x, then of y, then the preview
    // scale, the default items for man and woman, and the tab order.
    Rows categories = withHeader(11, {{"1", "unused", "mirror_ico_02.png", "-5", "5", "-4", "4", "0.8", "101", "105", "2"},
                                       {"5", "unused", "mirror_ico_06.png", "0", "0", "0", "0", "1", "501", "502", "6"}});
    // Counted from 0, cell 2 is the category, 5 the layout path, 6 the unlisted flag, 10 marks a
    // "none" item such as 501, and 15 is the colour, -1 for 502. Path, cell 10 and colour together
    // decide whether an item gets a colour group.
    Rows items = withHeader(17, {
        {"101", "1", "1", "0", "1", "Customization/wlos_01_brown.xml", "0", "1", "1", "3", "0", "-2", "2", "-3", "3", "1", "0.9"},
        {"102", "2", "1", "20", "2", "Customization/wlos_01_black.xml", "0", "1", "0", "3", "0", "0", "0", "0", "0", "2", "1"},
        {"105", "3", "1", "0", "1", "Customization/wlos_brown.xml", "1", "0", "2", "0", "0", "0", "0", "0", "0", "1", "1"},
        {"501", "1", "5", "0", "1", "Customization/was_01_none.xml", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "1"},
        {"502", "2", "5", "0", "1", "Customization/was_01_x.xml", "0", "0", "0", "0", "0", "0", "0", "0", "0", "-1", "1"},
        {"101", "9", "5", "0", "1", "Customization/dup_01_x.xml", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1"},
        {"900", "9", "7", "0", "1", "Customization/orphan_01_x.xml", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1", "1"},
    });
    // Table sheets of the category worksheet are taken as its first child element.
    load({{"det_configurator_cat", categories}, {"det_configurator", items}});

    CustomizationCategory* hair = manager->getConfiguratorCategory(1);
    ASSERT_NE(nullptr, hair);
    EXPECT_EQ(2, manager->countConfiguratorCategories());
    // The name is taken from the third cell, the icon file; the text in the second cell is not
    // what ends up here.
    EXPECT_EQ("mirror_ico_02.png", hair->name);
    EXPECT_FLOAT_EQ(-5.0f, hair->minX);
    EXPECT_FLOAT_EQ(4.0f, hair->maxY);
    EXPECT_FLOAT_EQ(0.8f, hair->previewScale);
    // Argument 1 picks the man's default and 2 the woman's.
    EXPECT_EQ(101, hair->defaultItemFor(1));
    EXPECT_EQ(105, hair->defaultItemFor(2));
    EXPECT_EQ(2, hair->tabOrder);
    EXPECT_TRUE(hair->needsRecount) << "loading marks the category for a new-items recount";

    CustomizationItem* brown = manager->getConfiguratorItem(101);
    ASSERT_NE(nullptr, brown);
    EXPECT_EQ(hair, brown->category);
    EXPECT_EQ(1, brown->listOrder);
    EXPECT_EQ(1, brown->headType);
    EXPECT_EQ(1, brown->sex);
    EXPECT_EQ(3, brown->variantSet);
    EXPECT_EQ(-2, brown->minX);
    EXPECT_EQ(3, brown->maxY);
    EXPECT_FLOAT_EQ(0.9f, brown->previewScale);
    // A definition that was just loaded carries no progress: the item is neither owned nor viewed
    // yet.
    EXPECT_EQ(0, brown->owned);
    EXPECT_FALSE(brown->viewed);
    EXPECT_TRUE(brown->listed);
    // The cell says unlisted, and listed is its opposite: 1 for item 105 gives unlisted true and
    // listed false.
    EXPECT_TRUE(manager->getConfiguratorItem(105)->unlisted);
    EXPECT_FALSE(manager->getConfiguratorItem(105)->listed);
    EXPECT_EQ("wlos_01_brown", brown->getShortName());

    // Layers of the item's layout: the empty layer is skipped and y is negated.
    ASSERT_EQ(1u, brown->layers.size());
    EXPECT_EQ("hair_brown.png", brown->layers[0].image);
    EXPECT_FLOAT_EQ(3.0f, brown->layers[0].x);
    EXPECT_FLOAT_EQ(-10.0f, brown->layers[0].y);
    EXPECT_EQ(2, brown->layers[0].depth);
    EXPECT_TRUE(manager->getConfiguratorItem(102)->layers.empty()) << "a missing layout gives no layers";

    // "wlos_01_brown" and "wlos_01_black" are colours of "Customization/wlos_01"; "wlos_brown" has no
    // group (its prefix holds no '_'), nor has a "none" item or an item without a colour.
    int key = static_cast<int>(ProfileManager::groupKeyHash("Customization/wlos_01"));
    EXPECT_EQ(key, brown->groupKey);
    EXPECT_EQ(key, manager->getConfiguratorItem(102)->groupKey);
    EXPECT_EQ(-1, manager->getConfiguratorItem(105)->groupKey);
    EXPECT_EQ(-1, manager->getConfiguratorItem(501)->groupKey);
    EXPECT_EQ(-1, manager->getConfiguratorItem(502)->groupKey);
    const std::vector<CustomizationItem*>* group = manager->getConfiguratorGroup(key);
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(2u, group->size());
    EXPECT_EQ(manager->getConfiguratorItem(102), manager->findGroupItemByColor(key, 2));
    // Colours 1 and 2 are in the group, so asking for colour 3 gives null rather than some other
    // member.
    EXPECT_EQ(nullptr, manager->findGroupItemByColor(key, 3));
    EXPECT_EQ(nullptr, manager->getConfiguratorGroup(key + 1));

    // The first row of an id wins; an item of an unknown category is left out.
    EXPECT_EQ(hair, manager->getConfiguratorItem(101)->category);
    EXPECT_EQ(nullptr, manager->getConfiguratorItem(900));
    // The hair category keeps 101, 102 and 105. Of the seven rows five items remain in total,
    // because the repeated 101 and the orphan 900 are dropped.
    EXPECT_EQ(3u, hair->items.size());
    EXPECT_EQ(5, manager->countConfiguratorItems());
    EXPECT_EQ(101, manager->getConfiguratorItemAt(0)->id);
    EXPECT_EQ(502, manager->getConfiguratorItemAt(4)->id);
    // Five items have the indexes 0 to 4, so 5 is already out of range.
    EXPECT_EQ(nullptr, manager->getConfiguratorItemAt(5));
}

TEST_F(ProfileDefinitions, GroupKeyHashMultipliesThenFoldsInTheUpperCaseByte)
{
    // The hash starts at 0, so an empty text gives 0 and the first letter comes out as its own
    // upper-case code: 0 times the factor is still 0, and folding in 'A' gives 'A'.
    EXPECT_EQ(0u, ProfileManager::groupKeyHash(""));
    EXPECT_EQ(static_cast<uint32_t>('A'), ProfileManager::groupKeyHash("a"));
    // Multiplying comes before the xor; the other order would give a different key. The sum is
    // done in uint32_t, where a longer text may overflow and wraps in a defined way.
    uint32_t expected = (static_cast<uint32_t>('A') * 16777619u) ^ static_cast<uint32_t>('_');
    EXPECT_EQ(expected, ProfileManager::groupKeyHash("a_"));
    EXPECT_EQ(ProfileManager::groupKeyHash("HAIR_01"), ProfileManager::groupKeyHash("hair_01"));
}

TEST_F(ProfileDefinitions, ShopTablesPaintsColoursAndSlotRewards)
{
    // Rows are given with the higher id first in these tables, apart from the colours, so that
    // access by index shows the tables' own order and not that of the rows.
    load({{"shop_categories", withHeader(4, {{"1", "SHOP_FURN", "shop_ico_1.png", "1"}, {"0", "SHOP_PAINT", "shop_ico_0.png", "0"}})},
          {"shop_subgroups", withHeader(3, {{"2", "SUB_2", "20"}, {"1", "SUB_1", "10"}})},
          {"paints_def", withHeader(8, {{"2", "PAINT_2", "300", "0", "16", "5", "0", "3"},
                                        {"0", "PAINT_0", "255", "255", "255", "0", "1", "1"}})},
          {"slots_rewards_def", withHeader(6, {{"6", "5", "1", "slot_6.png", "0.5", "101"}, {"1", "0", "0", "slot_1.png", "1", "1"}})},
          {"det_colors", withHeader(4, {{"1", "120", "70", "20"}, {"2", "10", "10", "10"}})}});

    EXPECT_EQ(2, manager->countShopCategories());
    // The row with id 0 came second but is first by index. Its order cell is 0 as well, so id and
    // order agree here.
    EXPECT_EQ(0, manager->getShopCategoryAt(0)->id);
    EXPECT_EQ(1, manager->getShopCategoryAt(1)->id);
    EXPECT_EQ(nullptr, manager->getShopCategoryAt(2));
    EXPECT_EQ(nullptr, manager->getShopCategoryAt(-1));
    EXPECT_EQ("SHOP_FURN", manager->getShopCategory(1)->titleKey);
    EXPECT_EQ("shop_ico_1.png", manager->getShopCategory(1)->iconFrame);
    EXPECT_EQ(1, manager->getShopCategory(1)->order);

    // Subgroups are looked up by id, and both -1 and an id without a row give null.
    EXPECT_EQ("SUB_2", manager->getShopSubgroup(2)->name);
    EXPECT_EQ(20, manager->getShopSubgroup(2)->value);
    EXPECT_EQ(nullptr, manager->getShopSubgroup(-1));
    EXPECT_EQ(nullptr, manager->getShopSubgroup(3));

    OfficePaint* paint = manager->getPaint(2);
    ASSERT_NE(nullptr, paint);
    EXPECT_EQ("PAINT_2", paint->getName());
    // The red cell says 300, which does not fit into a byte: 300 - 256 leaves 44.
    EXPECT_EQ("44, 0, 16", paint->getColorText()) << "each colour is kept in one byte";
    EXPECT_EQ(5, paint->getPrice());
    EXPECT_FALSE(paint->unlockedAtStart);
    EXPECT_EQ(3, paint->getSortOrder());
    EXPECT_EQ(kBuyablePaint, paint->getBuyableKind());
    EXPECT_EQ(0, manager->getPaintAt(0)->id);
    EXPECT_TRUE(manager->getPaintAt(0)->unlockedAtStart);
    EXPECT_EQ(nullptr, manager->getPaintAt(2));

    SlotsRewardDefinition* tool = manager->getSlotsReward(6);
    ASSERT_NE(nullptr, tool);
    EXPECT_EQ(5, tool->kind);
    EXPECT_EQ(1, tool->amount);
    EXPECT_EQ("slot_6.png", tool->getName());
    EXPECT_FLOAT_EQ(0.5f, tool->getProbability());
    EXPECT_EQ(101, tool->toolId);
    // The probability can be changed while the game runs; the value read from the sheet is kept
    // apart, so the reset brings back 0.5.
    tool->setProbability(3.0f);
    tool->resetProbability();
    EXPECT_FLOAT_EQ(0.5f, tool->getProbability());
    EXPECT_EQ(1, manager->getSlotsRewardAt(0)->id);
    EXPECT_EQ(nullptr, manager->getSlotsRewardAt(2));

    ASSERT_NE(nullptr, manager->getDetectiveColor(1));
    EXPECT_EQ(120, manager->getDetectiveColor(1)->red);
    EXPECT_EQ(20, manager->getDetectiveColor(1)->blue);
    EXPECT_EQ(nullptr, manager->getDetectiveColor(3));
}

TEST_F(ProfileDefinitions, InAppOffersByKindWithCaptionOnlyWhenTheTwelfthCellIsThere)
{
    // Row 6 has twelve cells and ends with a caption, the other two have eleven. It also comes
    // first, to show that the list is ordered by kind and not by row.
    load({{"inapps_def",
           withHeader(12, {{"6", "IAP_6", "20", "200", "extra", "IAP_6_D", "org.x.coins1", "inapp_icon6.png", "0", "6", "3", "CAPTION"},
                           {"1", "IAP_1", "-1", "10", "extra", "IAP_1_D", "org.x.sweets1", "inapp_icon1.png", "1", "5", "1"},
                           {"2", "IAP_2", "-1", "25", "", "IAP_2_D", "org.x.sweets1", "inapp_icon2.png", "0", "5", "2"}})}});

    std::vector<InAppPurchaseObject*> offers = manager->listInAppProducts();
    ASSERT_EQ(3u, offers.size());
    EXPECT_EQ(1, offers[0]->kind);
    EXPECT_EQ(2, offers[1]->kind);
    EXPECT_EQ(6, offers[2]->kind);

    InAppPurchaseObject* coins = manager->getInAppProduct(6);
    EXPECT_EQ("IAP_6", coins->getName());
    EXPECT_EQ("IAP_6_D", coins->getDescription());
    EXPECT_FLOAT_EQ(20.0f, coins->cost);
    EXPECT_FLOAT_EQ(200.0f, coins->amount);
    EXPECT_EQ("extra", coins->extraText);
    EXPECT_EQ("inapp_icon6.png", coins->iconFrame);
    // The ninth cell works the other way round: 0 makes the offer available, and the 1 in row 1
    // makes it unavailable.
    EXPECT_TRUE(coins->available);
    EXPECT_EQ(6, coins->getSubgroupId());
    EXPECT_EQ(3, coins->getSortOrder());
    EXPECT_EQ("CAPTION", coins->caption);
    // An offer counts as owned and seen right after loading, unlike a new paint, which starts with
    // both false.
    EXPECT_TRUE(coins->isOwned());
    EXPECT_TRUE(coins->isSeen());
    // The offer has a store id, so its price is not known just from loading the sheet.
    EXPECT_FALSE(coins->priceKnown);

    InAppPurchaseObject* sweets = manager->getInAppProduct(1);
    EXPECT_EQ("NONE", sweets->caption) << "a row of eleven cells keeps the default caption";
    EXPECT_FALSE(sweets->available);
    // Two offers share a store id: the first in kind order is found.
    EXPECT_EQ(sweets, manager->findInAppProductByStoreId("org.x.sweets1"));
    EXPECT_EQ(nullptr, manager->findInAppProductByStoreId("org.x.none"));
    EXPECT_EQ(nullptr, manager->getInAppProduct(9));
}

TEST_F(ProfileDefinitions, ActionConditionsReadTextsParametersAndChainsByKind)
{
    // The cells are id, kind, case, parameter or text, value, action type, two action parameters,
    // next condition and the flag for a reset with each case. The last row has nothing but an id
    // and shows the defaults.
    load({{"action_conditions_def",
           withHeader(10, {{"1", "15", "2", "-1", "-1", "58", "3", "-1", "2", "0"},
                           {"9", "14", "6", "CaseStart", "77", "29", "DemoAfterStart", "-1", "10", "0"},
                           {"21", "0", "66", "2", "2", "31", "1", "-1", "-1", "1"},
                           {"20", "6", "10", "0", "0", "32", "147", "-1", "-1", "0"},
                           {"23", "7", "-1", "Q_HAT_HAT", "5", "30", "5", "2.5", "-1", "0"},
                           {"30"}})}});

    ActionManager* actions = ActionManager::getInstance();
    ASSERT_EQ(6, actions->countConditions());
    ActionCondition* bare = actions->findCondition(30);
    // A missing kind is not the same as kind 0: row 21 has a 0 in that cell and awaits event 30,
    // while this row gets event 0.
    EXPECT_EQ(0, bare->eventId) << "a row without a kind awaits nothing";
    EXPECT_FALSE(bare->counted);
    EXPECT_EQ(-1, bare->nextId);

    ActionCondition* start = actions->findCondition(1);
    ASSERT_NE(nullptr, start);
    // The kind in the sheet is translated into an event id, here 15 into 54, so the two numbers
    // must not be mixed up.
    EXPECT_EQ(54, start->eventId);
    EXPECT_EQ(2, start->caseId);
    EXPECT_EQ(-1, start->parameter);
    EXPECT_EQ(58, start->actionType);
    EXPECT_FLOAT_EQ(3.0f, start->actionParam1);
    EXPECT_FLOAT_EQ(-1.0f, start->actionParam2);
    EXPECT_EQ(2, start->nextId);
    EXPECT_FALSE(start->resetsEachCase);

    ActionCondition* dialog = actions->findCondition(9);
    EXPECT_EQ(49, dialog->eventId);
    EXPECT_EQ("CaseStart", dialog->text);
    // The value cell of this row says 77, which is dropped because kind 14 compares a text.
    EXPECT_EQ(0, dialog->value) << "text kinds take no value";
    EXPECT_EQ("DemoAfterStart", dialog->stringParam) << "action type 29 keeps its first parameter as text";

    ActionCondition* counted = actions->findCondition(21);
    EXPECT_EQ(30, counted->eventId);
    // Kind 0 is a counting condition: it uses the parameter as well as the value, and both are 2
    // in this row.
    EXPECT_TRUE(counted->counted);
    EXPECT_EQ(2, counted->parameter);
    EXPECT_EQ(2, counted->value);
    EXPECT_TRUE(counted->resetsEachCase);

    EXPECT_EQ(-1, actions->findCondition(20)->parameter) << "a parameter of 0 means any";
    EXPECT_EQ("Q_HAT_HAT", actions->findCondition(23)->text);
    EXPECT_FLOAT_EQ(2.5f, actions->findCondition(23)->actionParam2);

    // Conditions are grouped by their case cell and -1 stands for any case. Condition 23 is alone
    // there: the bare condition 30 has no case cell and does not join the group.
    const std::vector<ActionCondition*>* anyCase = actions->getConditionGroup(-1);
    ASSERT_NE(nullptr, anyCase);
    ASSERT_EQ(1u, anyCase->size());
    EXPECT_EQ(23, (*anyCase)[0]->id);
    EXPECT_EQ(nullptr, actions->getConditionGroup(3));
}

TEST_F(ProfileDefinitions, AnEmptyActionParameterCellReadsAsZeroAndIsLogged)
{
    std::vector<std::string> logged;
    // The sink writes into a local vector, so it has to be removed again before the test ends; it
    // is taken away right after the load.
    engine::setLogSink([&logged](const std::string& line) { logged.push_back(line); });
    // Row 40 lacks the first parameter and row 41 the second. Row 42 is complete and row 43 has a
    // text as its parameter, so these two must cause no complaint.
    load({{"action_conditions_def",
           withHeader(10, {{"40", "15", "-1", "-1", "-1", "30", "", "-1", "-1", "0"},
                           {"41", "15", "-1", "-1", "-1", "30", "5", "", "-1", "0"},
                           {"42", "15", "-1", "-1", "-1", "30", "5", "-1", "-1", "0"},
                           {"43", "14", "-1", "Intro", "-1", "29", "Scene", "-1", "-1", "0"}})}});
    engine::setLogSink(nullptr);

    ActionManager* actions = ActionManager::getInstance();
    EXPECT_FLOAT_EQ(0.0f, actions->findCondition(40)->actionParam1);
    // An absent parameter is written as -1, so an empty cell that turns into 0 means something
    // else to the action; hence the log line.
    EXPECT_FLOAT_EQ(0.0f, actions->findCondition(41)->actionParam2) << "kept as read: 0, not absent";
    std::vector<std::string> complaints;
    // Other lines may be logged during the load, so only the complaints of interest are counted.
    for (const std::string& line : logged)
        if (line.find("empty action parameter") != std::string::npos)
            complaints.push_back(line);
    ASSERT_EQ(2u, complaints.size());
    // The space after the number makes the match exact: without it, condition 400 would pass as
    // well.
    EXPECT_NE(std::string::npos, complaints[0].find("condition 40 "));
    EXPECT_NE(std::string::npos, complaints[1].find("condition 41 "));
}

TEST_F(ProfileDefinitions, NewspapersLevelsArticlesAndBossDecisions)
{
    // The level rows hold the level, its threshold and its candy reward. In the articles a cell of
    // -1 means that the part is absent.
    load({{"newspaper_spawns_def", withHeader(3, {{"5", "600", "0"}, {"7", "900", "2"}})},
          {"levels", withHeader(3, {{"1", "0", "0"}, {"2", "2", "2"}, {"3", "4", "3"}})},
          {"newspaper_articles_def",
           withHeader(8, {{"1", "photo.png", "H", "SH", "CT", "CX", "ST", "SX"},
                          {"2", "-1", "HEAD", "-1", "-1", "-1", "-1", "-1"}})},
          {"boss_decisions", withHeader(6, {{"1", "164", "222", "171", "2", "BOSS_Q_1"}, {"2", "a.png", "b.png", "c.png", "3", "BOSS_Q_2"}})}});

    // Each row replaces the previous one's settings.
    NewspaperManager* newspapers = NewspaperManager::sharedManager();
    // Both the default and the current maximum take the value of the last row, as do the two
    // intervals below.
    EXPECT_EQ(7, newspapers->getDefaultMaxNewspapers());
    EXPECT_EQ(7, newspapers->getMaxNewspapers());
    EXPECT_EQ(900, newspapers->getSpawnInterval());
    EXPECT_EQ(900, newspapers->getBaseSpawnInterval());
    EXPECT_EQ(2, newspapers->getSpare());

    EXPECT_EQ(3, manager->countLevels());
    EXPECT_EQ(0, manager->getLevelThreshold(1));
    EXPECT_EQ(4, manager->getLevelThreshold(3));
    EXPECT_EQ(3, manager->getLevelCandyReward(3));
    // Levels count from 1, and any number outside 1 to 3 gives -1. It cannot be 0, because that is
    // the real threshold of level 1.
    EXPECT_EQ(-1, manager->getLevelThreshold(4)) << "one past the last row";
    EXPECT_EQ(-1, manager->getLevelCandyReward(4));
    EXPECT_EQ(-1, manager->getLevelThreshold(0));
    EXPECT_EQ(-1, manager->getLevelCandyReward(-3));

    NewspaperArticleRegistry* articles = NewspaperArticleRegistry::sharedRegistry();
    ASSERT_EQ(2, articles->countArticles());
    NewspaperArticle* full = articles->findArticle(1);
    EXPECT_EQ("photo.png", full->photoFrame);
    EXPECT_EQ("SX", full->sideTextKey);
    NewspaperArticle* partial = articles->findArticle(2);
    // The -1 in the sheet becomes an empty text, so callers can test for a missing part without
    // knowing the marker.
    EXPECT_EQ("", partial->photoFrame);
    EXPECT_EQ("HEAD", partial->headlineKey);
    EXPECT_EQ("", partial->sideTextKey);
    // The next article is set by id. An id without an article does not leave the earlier choice
    // standing: after 7, there is no next article.
    articles->setNextArticle(2);
    EXPECT_EQ(partial, articles->getNextArticle());
    articles->setNextArticle(7);
    EXPECT_EQ(nullptr, articles->getNextArticle());

    ASSERT_EQ(2, manager->countBossDecisions());
    // Decisions are fetched by position from 0, not by id, so 0 is the row with id 1. Its options
    // count from 0 too: 164, 222, 171.
    EXPECT_EQ("222", manager->getBossDecision(0)->getOption(1));
    EXPECT_EQ(2, manager->getBossDecision(0)->correctAnswer);
    EXPECT_EQ("BOSS_Q_2", manager->getBossDecision(1)->questionKey);
    EXPECT_EQ(nullptr, manager->getBossDecision(2));
    EXPECT_EQ(nullptr, manager->getBossDecision(-1));
}

TEST_F(ProfileDefinitions, AnEmptyOrMissingWorkbookLeavesEveryTableEmptyAndLoadsOnce)
{
    // A null document is accepted and still counts as the one load, with each table left empty.
    manager->loadDefinitionsFrom(nullptr);
    EXPECT_TRUE(manager->areDefinitionsLoaded());
    EXPECT_EQ(0, manager->countConfiguratorItems());
    EXPECT_EQ(0, manager->countLevels());
    EXPECT_EQ(-1, manager->getLevelThreshold(1));
    EXPECT_TRUE(manager->listInAppProducts().empty());
    EXPECT_EQ(nullptr, manager->getShopCategoryAt(0));
    EXPECT_EQ(0, AchievementManager::sharedManager()->countAchievements(true));

    // A second load in the same process does nothing.
    load({{"levels", withHeader(3, {{"1", "0", "0"}})}});
    EXPECT_EQ(0, manager->countLevels());
}

TEST_F(ProfileDefinitions, ARowWithoutDataInItsFirstCellEndsTheWorksheet)
{
    std::string sheet = R"( <Worksheet ss:Name="det_colors"><Table>
   <Row><Cell><Data>id</Data></Cell></Row>
   <Row><Cell><Data>1</Data></Cell><Cell><Data>1</Data></Cell><Cell><Data>2</Data></Cell><Cell><Data>3</Data></Cell></Row>
   <Row><Cell></Cell><Cell><Data>9</Data></Cell></Row>
   <Row><Cell><Data>2</Data></Cell><Cell><Data>1</Data></Cell><Cell><Data>2</Data></Cell><Cell><Data>3</Data></Cell></Row>
  </Table></Worksheet>
)";
    // The third row has data in its second cell but none in its first. Reading stops there instead
    // of skipping the row, so the complete row with id 2 after it is never reached.
    loadXml(workbookXmlRaw(sheet));
    EXPECT_NE(nullptr, manager->getDetectiveColor(1));
    EXPECT_EQ(nullptr, manager->getDetectiveColor(2));
}

TEST_F(ProfileDefinitions, CoinPackWithANegativeCostOrAmountIsRefused)
{
    // Rows 6 and 7 differ in what is negative, the cost or the amount. Row 8 is a valid coin pack
    // without a store id, and row 1 is a candy pack whose cost of -1 just means that there is
    // none.
    load({{"inapps_def",
           withHeader(11, {{"6", "IAP_6", "-5", "200", "", "D", "-1", "i.png", "0", "6", "1"},
                           {"7", "IAP_7", "20", "-1", "", "D", "-1", "i.png", "0", "6", "2"},
                           {"8", "IAP_8", "30", "350", "", "D", "", "i.png", "0", "6", "3"},
                           {"1", "IAP_1", "-1", "10", "", "D", "org.x.sweets1", "i.png", "0", "5", "1"}})}});
    // Paying a cost of -5 would add 5 candy instead of taking any, so the whole row is left out
    // and the lookup gives null.
    EXPECT_EQ(nullptr, manager->getInAppProduct(6)) << "would give candy";
    EXPECT_EQ(nullptr, manager->getInAppProduct(7));
    ASSERT_NE(nullptr, manager->getInAppProduct(8));
    // Without a store id there is no store price to wait for, so the price counts as known at
    // once. The candy pack below has an id and starts with it unknown.
    EXPECT_TRUE(manager->getInAppProduct(8)->priceKnown) << "no store id";
    ASSERT_NE(nullptr, manager->getInAppProduct(1)) << "a candy pack has no candy cost";
    EXPECT_FALSE(manager->getInAppProduct(1)->priceKnown);
}
