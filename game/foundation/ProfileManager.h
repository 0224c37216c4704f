// The profile manager: owner of the current player profile and the list of profiles, and of the
// definition tables of the player's world (achievements, office, wardrobe, shop, in-app offers, action
// conditions, newspapers, levels, slot rewards, colours and boss decisions) with their finders. It creates,
// deletes and switches profiles, saves the current one when the case flow reaches certain events and imports
// the cloud copy. One instance, made on first use, never destroyed. Main thread only.
#pragma once
#include "game/foundation/MinigameEventListener.h"

#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

class AchievementDefinition;
class BossDecision;
class PlayerProfile;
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

class ProfileManager : public MinigameEventListener {
public:
    // What the profile operations report.
    static constexpr int kProfileCreatedOrDeleted = 128;
    static constexpr int kProfileNotLoaded = 129;
    static constexpr int kProfileSwitched = 130;
    // The current index after a reload that failed.
    static constexpr int kNoProfileIndex = INT_MIN;

    static ProfileManager* getInstance();

    // ---- profiles ----
    // The current profile, or null before one is loaded and after a failed reload.
    PlayerProfile* getCurrentProfile() const { return currentProfile; }
    int getCurrentIndex() const { return currentIndex; }
    // Index -> name, ascending.
    const std::map<int, std::string>& getProfileList() const { return profileList; }
    // "profilelist.rvk" in the documents folder.
    static std::string profileListPath();
    // Empties the list, then reads the file (a missing or unreadable file leaves it empty).
    void readProfileList();
    // Replaces the file, crash-safe (the old list stays whole when the write fails); false when not written.
    bool writeProfileList() const;
    // Whether the save file of that index can be opened.
    bool profileExists(int index) const;
    // Writes a new game's save for the index and lists it ("Profile <index>" unless listed already): 128, or
    // 129 when the save could not be written (then the list is left as it was).
    int newProfile(int index);
    // Unlists the index, deletes its save and "i.sv"; the current profile goes when it is that index.
    int deleteProfile(int index);
    // Resets the world to the definitions' state and reads the index's save: 130, or 129 (no current profile).
    int switchProfile(int index);
    // A new profile read from the index's save, or null.
    PlayerProfile* loadProfileFile(int index) const;
    // Reads the current index again into a new profile object; on failure none is current.
    void reloadCurrentProfile();
    // Writes the current profile (clearing its current case first when asked); false when nothing was
    // written (no current profile, or the write failed and the previous save is kept).
    bool saveCurrentProfile(bool clearCurrentCase);
    // Saves the current profile and deletes "i.sv" only when the save succeeded; false when it did not.
    bool saveCurrentProfileThenRemovePendingPurchases();
    // The current profile's pending purchases ("i.sv").
    void savePendingPurchases();
    void loadPendingPurchases();
    void applyPendingPurchases();
    void removePendingPurchases();
    // Replaces the current profile's state with a save text from the cloud copy (creating and switching to a
    // profile when none is current) and saves it; 1 when read, 0 when the text is no save this build reads
    // (then nothing changes).
    int importSaveText(const std::string& text);

    // ---- achievements ----
    // The oldest achievement waiting for its popup (removed), or null.
    AchievementDefinition* popQueuedAchievement();
    size_t countQueuedAchievements() const { return achievementQueue.size(); }
    void checkAchievement(AchievementDefinition* definition);

    // ---- resets used when profiles change ----
    void resetSlotsRewardProbabilities();
    void resetOfficeCategories();
    void resetPaints();
    void resetInAppActiveFlags();

    // ---- events: 23, 24, 25, 26, 112, 113 (never consumed) ----
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

    // Makes this manager the source of the current profile for the profile, case and audio code, and the
    // saver of the purchase grants (done at creation; tests that replaced them call it again).
    void connectProfileHooks();
    // Tests: no current profile, an empty list and queue, index 0.
    void resetProfilesForTests();

    // Reads the profile list, then the worksheets of the player's world from the definitions workbook, once
    // per process.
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
    ProfileManager();
    // Every case, newspaper, delivery, countdown, slot reward and tutorial back to the definitions' state,
    // then the current profile dropped and the timer, office categories and paints reset.
    void resetWorldForProfile();
    void makeCurrent(PlayerProfile* profile, int index);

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
    PlayerProfile* currentProfile = nullptr;
    std::map<int, std::string> profileList;
    std::deque<AchievementDefinition*> achievementQueue;
    int currentIndex = 0;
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

// The save file of the profile manager's current index, unscrambled (the cloud copy's text); empty when the
// file cannot be opened.
std::string readCurrentSaveText();
