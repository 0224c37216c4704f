// The profile manager: owner of the definition tables of the player's world (achievements, office,
// wardrobe, shop, in-app offers, action conditions, newspapers, levels, slot rewards, colours and
// boss decisions) and of their finders. One instance, made on first use, never destroyed.
// Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

class BossDecision;
class CustomizationCategory;
class CustomizationItem;
class InAppPurchaseObject;
class OfficeFurnitureSlot;
class OfficePaint;
class ShopCategory;
class SingleFurnitureItemDescription;
class SlotsRewardDefinition;
struct DetectiveColor;
struct ShopSubgroup;

class ProfileManager {
public:
    static ProfileManager* getInstance();

    // Reads the worksheets of the player's world from the definitions workbook, once per process.
    void loadDefinitions();
    // The same from a given document (null reads nothing); also runs only once.
    void loadDefinitionsFrom(const tinyxml2::XMLDocument* workbook);
    bool areDefinitionsLoaded() const { return definitionsLoaded; }

    // Finders: null for an id that is not there.
    CustomizationItem* getConfiguratorItem(int id) const;
    CustomizationCategory* getConfiguratorCategory(int id) const;
    ShopCategory* getShopCategory(int id) const;
    ShopSubgroup* getShopSubgroup(int id) const;
    OfficePaint* getPaint(int id) const;
    SlotsRewardDefinition* getSlotsReward(int id) const;
    SingleFurnitureItemDescription* getOfficeItem(int id) const;
    InAppPurchaseObject* getInAppProduct(int kind) const;
    OfficeFurnitureSlot* getOfficeCategory(int id) const;
    DetectiveColor* getDetectiveColor(int id) const;
    // The items of a colour group, null when the key has none.
    const std::vector<CustomizationItem*>* getConfiguratorGroup(int groupKey) const;
    // The first item of the group with that colour id, null when none.
    CustomizationItem* findGroupItemByColor(int groupKey, int colorId) const;

    // By position in id order (from 0); null outside the table.
    CustomizationItem* getConfiguratorItemAt(int n) const;
    ShopCategory* getShopCategoryAt(int n) const;
    OfficePaint* getPaintAt(int n) const;
    SlotsRewardDefinition* getSlotsRewardAt(int n) const;
    // By position in row order; null outside the list.
    BossDecision* getBossDecision(int index) const;

    int countConfiguratorItems() const { return static_cast<int>(configuratorItems.size()); }
    int countConfiguratorCategories() const { return static_cast<int>(configuratorCategories.size()); }
    int countShopCategories() const { return static_cast<int>(shopCategories.size()); }
    int countPaints() const { return static_cast<int>(paints.size()); }
    int countSlotsRewards() const { return static_cast<int>(slotsRewards.size()); }
    int countBossDecisions() const { return static_cast<int>(bossDecisions.size()); }
    int countLevels() const { return static_cast<int>(levelThresholds.size()); }

    const std::map<int, OfficeFurnitureSlot*>& getOfficeCategories() const { return officeCategories; }
    const std::map<int, SingleFurnitureItemDescription*>& getOfficeItems() const { return officeItems; }
    const std::map<int, CustomizationItem*>& getConfiguratorItems() const { return configuratorItems; }
    const std::map<int, CustomizationCategory*>& getConfiguratorCategories() const { return configuratorCategories; }
    const std::map<int, OfficePaint*>& getPaints() const { return paints; }

    // Stars needed for a level (levels start at 1); -1 outside the table.
    int getLevelThreshold(int level) const;
    // Candy given on reaching a level; -1 outside the table.
    int getLevelCandyReward(int level) const;

    // Every offer in kind order.
    std::vector<InAppPurchaseObject*> listInAppProducts() const;
    // The first offer (in kind order) with that store product identifier, null when none.
    InAppPurchaseObject* findInAppProductByStoreId(const std::string& storeId) const;

    // Tests: frees every table (and the records the rules, achievement and article registries hold)
    // so that definitions can be loaded again.
    void resetDefinitionsForTests();

    // The 32-bit hash behind colour groups: h = h * 16777619, then h ^= the byte in upper case.
    static uint32_t groupKeyHash(const std::string& text);

private:
    ProfileManager() = default;

    void loadAchievements(const tinyxml2::XMLDocument* workbook);
    void loadOfficeCategories(const tinyxml2::XMLDocument* workbook);
    void loadOfficeItems(const tinyxml2::XMLDocument* workbook);
    void loadConfiguratorCategories(const tinyxml2::XMLDocument* workbook);
    void loadConfiguratorItems(const tinyxml2::XMLDocument* workbook);
    void loadShopCategories(const tinyxml2::XMLDocument* workbook);
    void loadShopSubgroups(const tinyxml2::XMLDocument* workbook);
    void loadPaints(const tinyxml2::XMLDocument* workbook);
    void loadInAppProducts(const tinyxml2::XMLDocument* workbook);
    void loadActionConditions(const tinyxml2::XMLDocument* workbook);
    void loadNewspaperSpawns(const tinyxml2::XMLDocument* workbook);
    void loadLevels(const tinyxml2::XMLDocument* workbook);
    void loadSlotsRewards(const tinyxml2::XMLDocument* workbook);
    void loadNewspaperArticles(const tinyxml2::XMLDocument* workbook);
    void loadDetectiveColors(const tinyxml2::XMLDocument* workbook);
    void loadBossDecisions(const tinyxml2::XMLDocument* workbook);
    void sortOfficeChains();

    bool definitionsLoaded = false;
    std::map<int, OfficeFurnitureSlot*> officeCategories;
    std::map<int, SingleFurnitureItemDescription*> officeItems;  // owned by their slots
    std::map<int, CustomizationCategory*> configuratorCategories;
    std::map<int, CustomizationItem*> configuratorItems;
    std::map<int, std::vector<CustomizationItem*>> configuratorGroups;
    std::map<int, ShopCategory*> shopCategories;
    std::map<int, ShopSubgroup*> shopSubgroups;
    std::map<int, OfficePaint*> paints;
    std::map<int, InAppPurchaseObject*> inAppProducts;
    std::vector<int> levelThresholds;
    std::vector<int> levelCandyRewards;
    std::map<int, SlotsRewardDefinition*> slotsRewards;
    std::map<int, DetectiveColor*> detectiveColors;
    std::vector<BossDecision*> bossDecisions;
};
