/*
 * Fills in-memory tables from the sheets of one definitions workbook and answers lookups on them
 * for the rest of the run. A single shared instance loads once, guarded by a flag, then hands out
 * raw pointers that callers borrow and must not free. Loaders run in a fixed sequence because
 * office and wardrobe pieces link to categories read before them. Achievements, action conditions,
 * newspaper spawns and articles go to their own managers instead of tables here. Lookups report a
 * miss as null, or -1 for level numbers, and the test reset frees the records so that another load
 * can start from empty tables.
 */
#include "game/foundation/ProfileManager.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/LayeredLayout.h"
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
#include "game/rules/ActionCondition.h"
#include "game/rules/ActionList.h"
#include "game/rules/ActionManager.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopCategory.h"
#include "game/shop/ShopSubgroup.h"
#include "game/shop/SlotsRewardDefinition.h"

#include <cctype>
#include <iterator>
#include <tinyxml2.h>

using Lookup = WorkbookSheet::TableLookup;

namespace {

// Lookup that leaves the map untouched, where operator[] would insert an empty entry for a missing
// key. Returning nullptr means it works only with maps whose values are pointers.
template <class Map>
typename Map::mapped_type findIn(const Map& map, int key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second;
}

// Position n counts from 0 in the map's own iteration order, not in sheet row order. Unless the
// map has random-access iterators, std::advance walks n steps, so visiting a whole table through
// this costs quadratic time.
template <class Map>
typename Map::mapped_type nthIn(const Map& map, int n)
{
    if (n < 0 || n >= static_cast<int>(map.size()))
        return nullptr;
    auto it = map.begin();
    std::advance(it, n);
    return it->second;
}

// Inserts under the key unless it is taken (the first row of a key wins); the loser is freed.
template <class Map, class Record>
bool insertFirst(Map& map, int key, Record* record)
{
    // emplace never overwrites: with two rows of id 5, the second call gets false and the first
    // record stays reachable.
    if (map.emplace(key, record).second)
        return true;
    // After a false result the caller's pointer is dangling, so callers finish filling the record
    // before the call and do not touch it afterwards.
    delete record;
    return false;
}

// Keeps the low eight bits instead of clamping: 255 stays 255, 256 becomes 0, 300 becomes 44 and
// -1 becomes 255.
uint8_t toByte(int value)
{
    return static_cast<uint8_t>(value & 0xff);
}

} // namespace

// The instance is built on the first call, and the language makes that initialisation happen once
// even with several threads. It is never deleted, so its tables stay valid until the process ends.
ProfileManager* ProfileManager::getInstance()
{
    static ProfileManager* manager = new ProfileManager();
    return manager;
}

// Normal entry point. The flag is tested here as well as in loadDefinitionsFrom so that a repeated
// call skips reading the profile list and fetching the workbook, not just the table loading.
void ProfileManager::loadDefinitions()
{
    if (definitionsLoaded)
        return;
    readProfileList();
    loadDefinitionsFrom(getDefinitionsWorkbook());
}

// Takes the workbook from the caller, so tables can be filled without going through
// getDefinitionsWorkbook. Once anything has been loaded, a different workbook is ignored until the
// reset clears the flag.
void ProfileManager::loadDefinitionsFrom(const tinyxml2::XMLDocument* workbook)
{
    if (definitionsLoaded)
        return;
    // Set before the loaders run, so a call that comes back here during loading returns at once
    // instead of filling the tables twice.
    definitionsLoaded = true;
    loadAchievements(workbook);
    // Office categories must precede office items, and configurator categories must precede
    // configurator items: each item row looks up its category and is skipped when it is not there
    // yet.
    loadOfficeCategories(workbook);
    loadOfficeItems(workbook);
    loadConfiguratorCategories(workbook);
    loadConfiguratorItems(workbook);
    loadShopCategories(workbook);
    loadShopSubgroups(workbook);
    loadPaints(workbook);
    loadInAppProducts(workbook);
    loadActionConditions(workbook);
    loadNewspaperSpawns(workbook);
    loadLevels(workbook);
    loadSlotsRewards(workbook);
    loadNewspaperArticles(workbook);
    loadDetectiveColors(workbook);
    loadBossDecisions(workbook);
    // Runs after the office items are in, since each slot can only sort the pieces already
    // attached to it.
    sortOfficeChains();
}

void ProfileManager::loadAchievements(const tinyxml2::XMLDocument* workbook)
{
    AchievementManager* manager = AchievementManager::sharedManager();
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "achievements_def");
    for (const WorkbookRow& row : sheet.rows()) {
        manager->addAchievement(new AchievementDefinition(
            row.integer(0), row.text(1), row.text(2), row.integer(3), row.integer(4), row.integer(5),
            row.integer(6), row.integer(7), row.flag(8), row.integer(9), row.text(10), row.flag(11),
            row.integer(12)));
    }
    // Sorted once after the last row, so the sheet may list achievements in any order.
    manager->sortByOrder();
}

// Fills the slots that office items attach to. When an id repeats, the later row is dropped, so
// pieces naming that id join the slot from the first row.
void ProfileManager::loadOfficeCategories(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "office_categories", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        OfficeFurnitureSlot* slot = new OfficeFurnitureSlot();
        slot->id = row.integer(0);
        slot->name = row.text(1);
        slot->multiChoice = row.flag(2);
        slot->zOrder = row.integer(3);
        slot->upgradeChain = row.flag(4);
        // The newspaper pile is never a decoration, whatever the sheet says.
        slot->decoration = slot->id == 3 ? false : row.flag(5);
        slot->candyBonusPerDelivery = row.real(6);
        insertFirst(officeCategories, slot->id, slot);
    }
}

// Turns each row into a furniture piece, attaches it to its slot and indexes it by id. Cells for
// unlocks and bonuses use -1 for "none", and the bonus columns may also be absent altogether.
void ProfileManager::loadOfficeItems(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "office_def");
    for (const WorkbookRow& row : sheet.rows()) {
        int id = row.integer(0);
        int slotId = row.integer(5);
        // Looked up before the piece is allocated, so skipping a row leaves nothing to free.
        OfficeFurnitureSlot* slot = findIn(officeCategories, slotId);
        if (!slot) {
            // A piece must belong to a place; without one nothing could show, sell or free it.
            gameLog("profiles: office item %d names office category %d, which does not exist; item skipped", id,
                    slotId);
            continue;
        }
        SingleFurnitureItemDescription* item = new SingleFurnitureItemDescription();
        item->id = id;
        item->nameKey = row.text(1);
        item->descriptionKey = row.text(2);
        item->image = row.text(3);
        item->slot = slot;
        item->price = row.integer(6);
        // Any currency but money is paid in candy.
        item->setCurrencyValue(row.integer(7) == kCurrencyMoney ? kCurrencyMoney : kCurrencyCandy);
        item->flag8 = row.flag(8);
        item->shopListed = row.flag(9);
        item->startUnlocked = row.flag(10);
        item->secondValue = row.integer(11);
        item->deliverySeconds = row.integer(12);
        item->startOwned = row.flag(13);
        item->chainPosition = row.integer(14);
        item->requiredLevel = row.integer(15);
        item->candyChance = row.real(16);
        item->setSubgroupId(row.integer(17));
        // The four unlock columns hold text, but are first read as a number to detect the -1
        // marker. On -1 the setter is not called, so the piece keeps its default instead of
        // receiving the text "-1".
        if (row.integer(18) != -1)
            item->setFurnitureUnlocks(row.text(18));
        if (row.integer(19) != -1)
            item->setToolUnlocks(row.text(19));
        if (row.integer(20) != -1)
            item->setBodyPartUnlocks(row.text(20));
        if (row.integer(21) != -1)
            item->setPaintUnlocks(row.text(21));

        // A row that ends before the bonus columns has no bonus.
        int actionType = row.hasData(22) ? row.integer(22) : -1;
        if (actionType != -1) {
            // The factory can return null for a type it does not make. The piece is then still
            // kept and listed, just without a bonus, and the log line names the row.
            Action* action = Action::createByTypeId(actionType, false);
            if (action) {
                float first = row.hasData(23) ? row.real(23) : -1.0f;
                // A row may end before the second parameter.
                float second = row.hasData(24) ? row.real(24) : -1.0f;
                // Comparing floats exactly works here because -1 has an exact float
                // representation. It also means that a genuine parameter of -1 cannot be given in
                // the sheet.
                if (first != -1.0f)
                    action->setNumericParam(first);
                if (second != -1.0f)
                    action->setNumericParam(second);
                // The list is created only once an action exists, so a piece without a bonus gets
                // no empty list.
                ActionList* list = new ActionList();
                list->add(action);
                item->addActionList(list);
            } else {
                gameLog("profiles: office item %d names action type %d, which makes no action", id, actionType);
            }
        }
        // The slot owns every piece; a repeated id still joins its slot but the map keeps the first.
        slot->addVariant(item);
        // A plain emplace, not insertFirst, because the slot already holds this piece and deleting
        // the loser would leave the slot with a dangling pointer. With two rows of id 12, both
        // appear in their slots but a lookup of 12 gives the first.
        officeItems.emplace(item->id, item);
    }
}

// Must run before the wardrobe items, which store a pointer to their category and append
// themselves to its list.
void ProfileManager::loadConfiguratorCategories(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "det_configurator_cat", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        CustomizationCategory* category = new CustomizationCategory();
        category->id = row.integer(0);
        category->name = row.text(2);
        category->minX = static_cast<float>(row.integer(3));
        category->maxX = static_cast<float>(row.integer(4));
        category->minY = static_cast<float>(row.integer(5));
        category->maxY = static_cast<float>(row.integer(6));
        category->previewScale = row.real(7);
        category->defaultItemMan = row.integer(8);
        category->defaultItemWoman = row.integer(9);
        category->tabOrder = row.integer(10);
        // The bound fields start as copies of the limits just read, so they must be assigned after
        // those.
        category->boundMinX = category->minX;
        category->boundMaxX = category->maxX;
        category->boundMinY = category->minY;
        category->boundMaxY = category->maxY;
        insertFirst(configuratorCategories, category->id, category);
    }
}

// Each piece ends up in up to three places: the id map, its category's list and, for colour
// variants, a group. The reset deletes pieces through the id map, so the other two only borrow the
// pointers.
void ProfileManager::loadConfiguratorItems(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "det_configurator");
    for (const WorkbookRow& row : sheet.rows()) {
        int id = row.integer(0);
        int categoryId = row.integer(2);
        CustomizationCategory* category = findIn(configuratorCategories, categoryId);
        if (!category) {
            gameLog("profiles: wardrobe item %d names category %d, which does not exist; item skipped", id,
                    categoryId);
            continue;
        }
        // Tested before allocating, unlike the tables that use insertFirst: freeing a duplicate
        // after it had joined the category's list would leave a dangling pointer there.
        if (configuratorItems.count(id))
            continue;  // the first row of an id wins
        CustomizationItem* item = new CustomizationItem();
        item->id = id;
        item->listOrder = row.integer(1);
        item->categoryId = categoryId;
        item->category = category;
        item->price = row.integer(3);
        item->currency = row.integer(4);
        item->name = row.text(5);
        // Needs the name set on the line before, since the layers are derived from it.
        readCustomizationLayers(item->layers, item->name);
        item->unlisted = row.flag(6);
        item->listed = !item->unlisted;
        item->headType = row.integer(7);
        item->sex = row.integer(8);
        item->variantSet = row.integer(9);
        item->noVariants = row.flag(10);
        item->minX = row.realAsInt(11);
        item->maxX = row.realAsInt(12);
        item->minY = row.realAsInt(13);
        item->maxY = row.realAsInt(14);
        item->colorId = row.integer(15);
        item->previewScale = row.real(16);
        // -1 marks a piece outside any colour group and stays unless the block below finds a
        // usable prefix.
        item->groupKey = -1;
        category->items.push_back(item);
        configuratorItems.emplace(id, item);
        item->setViewed(false);
        item->setOwned(0);

        // Colour variants of one piece share the name up to its last "_" (e.g. "hair_01" of "hair_01_brown").
        if (item->colorId >= 0 && !item->noVariants) {
            size_t last = item->name.rfind('_');
            if (last != std::string::npos) {
                std::string prefix = item->name.substr(0, last);
                // The prefix must itself contain an underscore. "hair_01_brown" gives "hair_01"
                // and is grouped, while "hair_brown" gives just "hair" and stays at -1, which
                // keeps every two-part "hair_" name from falling into one group.
                if (prefix.find('_') != std::string::npos) {
                    // The unsigned hash is stored as an int, so large hashes become negative keys.
                    // A negative key other than -1 is therefore a normal group.
                    item->groupKey = static_cast<int>(groupKeyHash(prefix));
                    configuratorGroups[item->groupKey].push_back(item);
                }
            }
        }
    }
}

// Multiplies, then XORs in each byte, starting from 0, with 32-bit unsigned wraparound. "A" gives
// 65 and "AB" gives 65 * 16777619 ^ 66 = 1090545169. Upper-casing makes "hair_01" and "HAIR_01"
// equal, and empty text gives 0. Distinct prefixes can in principle collide and would then share a
// group.
uint32_t ProfileManager::groupKeyHash(const std::string& text)
{
    uint32_t hash = 0;
    for (unsigned char byte : text) {
        hash *= 16777619u;
        hash ^= static_cast<uint32_t>(std::toupper(byte));
    }
    return hash;
}

void ProfileManager::loadShopCategories(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "shop_categories", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        ShopCategory* category = new ShopCategory();
        category->id = row.integer(0);
        category->titleKey = row.text(1);
        category->iconFrame = row.text(2);
        category->order = row.integer(3);
        insertFirst(shopCategories, category->id, category);
    }
}

void ProfileManager::loadShopSubgroups(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "shop_subgroups", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        ShopSubgroup* subgroup = new ShopSubgroup();
        subgroup->id = row.integer(0);
        subgroup->name = row.text(1);
        subgroup->value = row.integer(2);
        insertFirst(shopSubgroups, subgroup->id, subgroup);
    }
}

// Colour channels wrap through toByte, so a cell outside 0 to 255 yields a different shade and not
// an error.
void ProfileManager::loadPaints(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "paints_def", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        OfficePaint* paint = new OfficePaint();
        paint->id = row.integer(0);
        paint->name = row.text(1);
        paint->red = toByte(row.integer(2));
        paint->green = toByte(row.integer(3));
        paint->blue = toByte(row.integer(4));
        paint->price = row.integer(5);
        paint->unlockedAtStart = row.flag(6);
        paint->sortOrder = row.integer(7);
        insertFirst(paints, paint->id, paint);
    }
}

// The table is keyed by kind, so it holds one offer per kind and a later row with the same kind is
// discarded.
void ProfileManager::loadInAppProducts(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "inapps_def", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        InAppPurchaseObject* offer = new InAppPurchaseObject();
        offer->kind = row.integer(0);
        offer->nameKey = row.text(1);
        offer->cost = row.real(2);
        offer->amount = row.real(3);
        offer->extraText = row.text(4);
        offer->descriptionKey = row.text(5);
        offer->productId = row.text(6);
        offer->iconFrame = row.text(7);
        // The cell is inverted: 0 makes the offer available and anything else makes it
        // unavailable.
        offer->available = row.integer(8) == 0;
        offer->setSubgroupId(row.integer(9));
        offer->order = row.integer(10);
        if (row.hasData(11))
            offer->caption = row.text(11);
        // Only an offer the store does not sell knows its price before the product list arrives.
        offer->setPriceKnown(offer->productId.empty() || offer->productId == "-1");
        // Only coin packs are checked; a negative cost or amount on another kind passes through.
        // Testing before insertion lets the rejected offer be deleted here while nothing else
        // refers to it.
        if (offer->isCoinPack() && (offer->cost < 0 || offer->amount < 0)) {
            gameLog("profiles: coin pack %d has cost %g and amount %g; a negative one is refused, offer skipped",
                    offer->kind, offer->cost, offer->amount);
            delete offer;
            continue;
        }
        // Offers never carry the new-item marker.
        offer->setSeen(true);
        offer->setOwned(true);
        insertFirst(inAppProducts, offer->kind, offer);
    }
}

// Builds the linked steps that the action manager follows: each condition names the next by id, so
// rows may refer to conditions that come later in the sheet.
void ProfileManager::loadActionConditions(const tinyxml2::XMLDocument* workbook)
{
    ActionManager* manager = ActionManager::getInstance();
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "action_conditions_def");
    for (const WorkbookRow& row : sheet.rows()) {
        ActionCondition* condition = new ActionCondition();
        condition->id = row.integer(0);
        // Missing cells keep the record's defaults: a row without a kind awaits nothing, one without a
        // next id ends its chain.
        int kind = row.hasData(1) ? row.integer(1) : -1;
        condition->setKind(kind);
        condition->caseId = row.integer(2);
        // For these two kinds column 3 is text and column 4 is not read. For other kinds column 3
        // is a number.
        bool awaitsText = kind == 7 || kind == 14;
        if (awaitsText) {
            condition->text = row.text(3);
        } else {
            int parameter = row.integer(3);
            // A parameter of 0 is stored as -1, so a condition cannot ask for 0 itself, while 5
            // stays 5.
            condition->parameter = parameter == 0 ? -1 : parameter;
            condition->value = row.integer(4);
        }
        condition->actionType = row.integer(5);
        condition->setParameters(row.text(6), row.text(7));
        // An empty parameter reads as 0, which a one-parameter action takes over the real one; the
        // workbook means -1 for "none".
        bool emptyFirst = row.text(6).empty() && condition->actionType != 29;
        if (emptyFirst || row.text(7).empty())
            gameLog("profiles: action condition %d has an empty action parameter cell, read as 0 (write -1 for none)",
                    condition->id);
        condition->nextId = row.hasData(8) ? row.integer(8) : -1;
        condition->resetsEachCase = row.flag(9);
        manager->addCondition(condition);
    }
}

// Columns 1 and 2 are passed in swapped order, so the argument order of configure must be checked
// before either side is changed. Every row is forwarded, repeated ones included.
void ProfileManager::loadNewspaperSpawns(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "newspaper_spawns_def");
    for (const WorkbookRow& row : sheet.rows())
        NewspaperManager::sharedManager()->configure(row.integer(0), row.integer(2), row.integer(1));
}

// A level is its row's position, as column 0 is not read: moving or inserting a row renumbers the
// levels after it. Both vectors grow together, so they have the same length.
void ProfileManager::loadLevels(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "levels", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        levelThresholds.push_back(row.integer(1));
        levelCandyRewards.push_back(row.integer(2));
    }
}

void ProfileManager::loadSlotsRewards(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "slots_rewards_def", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        SlotsRewardDefinition* reward = new SlotsRewardDefinition(row.integer(0), row.integer(1), row.integer(2),
                                                                  row.text(3), row.real(4), row.integer(5));
        insertFirst(slotsRewards, reward->id, reward);
    }
}

void ProfileManager::loadNewspaperArticles(const tinyxml2::XMLDocument* workbook)
{
    NewspaperArticleRegistry* registry = NewspaperArticleRegistry::sharedRegistry();
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "newspaper_articles_def", Lookup::FirstChild);
    for (const WorkbookRow& row : sheet.rows()) {
        // -1 in a text cell means the block is left out.
        auto textOf = [&row](int column) { return row.integer(column) == -1 ? std::string() : row.text(column); };
        NewspaperArticle* article = new NewspaperArticle();
        article->id = row.integer(0);
        article->photoFrame = textOf(1);
        article->headlineKey = textOf(2);
        article->subheadlineKey = textOf(3);
        article->columnTitleKey = textOf(4);
        article->columnTextKey = textOf(5);
        article->sideTitleKey = textOf(6);
        article->sideTextKey = textOf(7);
        registry->addArticle(article);
    }
}

void ProfileManager::loadDetectiveColors(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "det_colors");
    for (const WorkbookRow& row : sheet.rows()) {
        DetectiveColor* color = new DetectiveColor();
        color->id = row.integer(0);
        color->red = toByte(row.integer(1));
        color->green = toByte(row.integer(2));
        color->blue = toByte(row.integer(3));
        insertFirst(detectiveColors, color->id, color);
    }
}

// Kept in a vector in sheet order without an id check, so rows with the same first cell all stay
// and each is reached by its position.
void ProfileManager::loadBossDecisions(const tinyxml2::XMLDocument* workbook)
{
    WorkbookSheet sheet = WorkbookSheet::find(workbook, "boss_decisions");
    for (const WorkbookRow& row : sheet.rows()) {
        bossDecisions.push_back(new BossDecision(row.integer(0), row.text(1), row.text(2), row.text(3),
                                                 row.integer(4), row.text(5)));
    }
}

void ProfileManager::sortOfficeChains()
{
    for (auto& entry : officeCategories)
        entry.second->sortChain();
}

CustomizationItem* ProfileManager::getConfiguratorItem(int id) const
{
    return findIn(configuratorItems, id);
}

CustomizationCategory* ProfileManager::getConfiguratorCategory(int id) const
{
    return findIn(configuratorCategories, id);
}

ShopCategory* ProfileManager::getShopCategory(int id) const
{
    return findIn(shopCategories, id);
}

// Negative ids are treated as "no subgroup" before the search, so a sheet row with a negative id
// would be stored but not returned here.
ShopSubgroup* ProfileManager::getShopSubgroup(int id) const
{
    if (id < 0)
        return nullptr;
    return findIn(shopSubgroups, id);
}

OfficePaint* ProfileManager::getPaint(int id) const
{
    return findIn(paints, id);
}

SlotsRewardDefinition* ProfileManager::getSlotsReward(int id) const
{
    return findIn(slotsRewards, id);
}

// When an id was repeated in the sheet, this gives the piece from the first row; the later ones
// are reachable only through their slots.
SingleFurnitureItemDescription* ProfileManager::getOfficeItem(int id) const
{
    return findIn(officeItems, id);
}

InAppPurchaseObject* ProfileManager::getInAppProduct(int kind) const
{
    return findIn(inAppProducts, kind);
}

OfficeFurnitureSlot* ProfileManager::getOfficeCategory(int id) const
{
    return findIn(officeCategories, id);
}

DetectiveColor* ProfileManager::getDetectiveColor(int id) const
{
    return findIn(detectiveColors, id);
}

// The pointer leads into the group table itself, so it is valid only until the reset clears that
// table.
const std::vector<CustomizationItem*>* ProfileManager::getConfiguratorGroup(int groupKey) const
{
    auto it = configuratorGroups.find(groupKey);
    return it == configuratorGroups.end() ? nullptr : &it->second;
}

// Finds the same piece in another colour by scanning the group in sheet order, so the first row
// wins if two share a colour. Null covers both an unknown group and a colour the group lacks. For
// the "hair_01" group, passing the colour id of "hair_01_brown" returns that item.
CustomizationItem* ProfileManager::findGroupItemByColor(int groupKey, int colorId) const
{
    const std::vector<CustomizationItem*>* group = getConfiguratorGroup(groupKey);
    if (!group)
        return nullptr;
    for (CustomizationItem* item : *group)
        if (item->colorId == colorId)
            return item;
    return nullptr;
}

CustomizationItem* ProfileManager::getConfiguratorItemAt(int n) const
{
    return nthIn(configuratorItems, n);
}

ShopCategory* ProfileManager::getShopCategoryAt(int n) const
{
    return nthIn(shopCategories, n);
}

OfficePaint* ProfileManager::getPaintAt(int n) const
{
    return nthIn(paints, n);
}

SlotsRewardDefinition* ProfileManager::getSlotsRewardAt(int n) const
{
    return nthIn(slotsRewards, n);
}

// The index starts at 0 and is the row position, not the number in the sheet's first column.
BossDecision* ProfileManager::getBossDecision(int index) const
{
    if (index < 0 || index >= static_cast<int>(bossDecisions.size()))
        return nullptr;
    return bossDecisions[static_cast<size_t>(index)];
}

// Levels start at 1 while the vector starts at 0: with three rows, level 1 reads index 0, level 3
// reads index 2, and levels 0 and 4 give -1.
int ProfileManager::getLevelThreshold(int level) const
{
    if (level < 1 || level > static_cast<int>(levelThresholds.size()))
        return -1;
    return levelThresholds[static_cast<size_t>(level - 1)];
}

int ProfileManager::getLevelCandyReward(int level) const
{
    if (level < 1 || level > static_cast<int>(levelCandyRewards.size()))
        return -1;
    return levelCandyRewards[static_cast<size_t>(level - 1)];
}

// Returns a fresh vector of borrowed pointers in map order. The offers' own order field is not
// applied, so a caller that needs it must sort.
std::vector<InAppPurchaseObject*> ProfileManager::listInAppProducts() const
{
    std::vector<InAppPurchaseObject*> offers;
    offers.reserve(inAppProducts.size());
    for (const auto& entry : inAppProducts)
        offers.push_back(entry.second);
    return offers;
}

// Scans the whole table, as it is keyed by kind and not by store id. If several offers share a
// store id, the first in map order is returned; this includes the "-1" placeholder when it is
// passed in.
InAppPurchaseObject* ProfileManager::findInAppProductByStoreId(const std::string& storeId) const
{
    for (const auto& entry : inAppProducts)
        if (entry.second->productId == storeId)
            return entry.second;
    return nullptr;
}

// Returns the tables to their state before loading. Every pointer obtained from a lookup is
// dangling afterwards, so tests must fetch records again after the next load.
void ProfileManager::resetDefinitionsForTests()
{
    for (auto& entry : officeCategories)
        delete entry.second;  // frees the slot's pieces too
    officeCategories.clear();
    // Cleared without deleting, because the pieces went with their slots above; deleting here
    // would free them twice.
    officeItems.clear();
    for (auto& entry : configuratorItems)
        delete entry.second;
    configuratorItems.clear();
    configuratorGroups.clear();
    for (auto& entry : configuratorCategories)
        delete entry.second;
    configuratorCategories.clear();
    for (auto& entry : shopCategories)
        delete entry.second;
    shopCategories.clear();
    for (auto& entry : shopSubgroups)
        delete entry.second;
    shopSubgroups.clear();
    for (auto& entry : paints)
        delete entry.second;
    paints.clear();
    for (auto& entry : inAppProducts)
        delete entry.second;
    inAppProducts.clear();
    // Without this a second load would append to the old rows: three levels would become six, with
    // 4 to 6 repeating 1 to 3.
    levelThresholds.clear();
    levelCandyRewards.clear();
    for (auto& entry : slotsRewards)
        delete entry.second;
    slotsRewards.clear();
    for (auto& entry : detectiveColors)
        delete entry.second;
    detectiveColors.clear();
    for (BossDecision* decision : bossDecisions)
        delete decision;
    bossDecisions.clear();
    AchievementManager::sharedManager()->clearForTests();
    ActionManager::getInstance()->clearForTests();
    NewspaperArticleRegistry::sharedRegistry()->clearForTests();
    achievementQueue.clear();
    // Reopens the guard, so the next load call fills the tables again instead of returning early.
    definitionsLoaded = false;
}
