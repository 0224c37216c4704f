// The state of one player: a small map of typed values (name, money, candies, switches and counters), the
// level and its progress, the unlocks (office items, paints, detective body parts, chains, challenges, case
// categories), the case being played, the thief and police contacts, the slot machine, the higher-type
// resources and the counters of daily rewards, the rate prompt and adverts. The profile points at definition
// records and cases but owns none of them; for several kinds it sets the records' own owned, seen and unlocked
// flags. Written to and read from its save document ("DetectiveSave"); purchases made during a minigame wait in
// "i.sv". Main thread only; the profile manager owns the current profile.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ActionList;
class Case;
class CustomizationItem;
class InAppPurchaseObject;
class OfficePaint;
class SingleFurnitureItemDescription;
class SlotsRewardDefinition;
class Ability;

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

// Keys of the profile's value map.
enum ProfileValueId {
    ProfileValueName = 0,
    ProfileValueSound = 4,
    ProfileValueMusic = 5,
    ProfileValueMoney = 7,
    ProfileValueSugar = 8,
    ProfileValueLastCaseCategoryID = 9,
    ProfileValueCheatedStarsCount = 10,
    ProfileValueSexID = 11,
    ProfileValueVentilationState = 12,
    ProfileValueFanState = 13,
    ProfileValueShowEndGamePopup = 14,
    ProfileValueEverPostedDetective = 15,
    ProfileValueEverPostedOffice = 16,
    ProfileValueEverBoughtCoins = 17,
    ProfileValueEverBoughtIAPs = 18,
    ProfileValueEverHeardPhoneRing = 19,
    ProfileValueSecretPassageState = 20
};

// What reading a save document gave.
enum class SaveReadResult {
    Read,         // the document was read into the profile
    NoVersion,    // a "DetectiveSave" without "Version": nothing read
    TooNew,       // a version above the one this build writes: nothing read
    Unreadable,   // not XML, or no "DetectiveSave" root: nothing read
};

// One purchase made while a minigame ran and not yet kept in a saved profile.
struct PendingPurchase {
    int productId = 0;
    std::string token;     // unique per purchase; a re-read of "i.sv" recognises what it already holds
    bool granted = false;  // already given to this profile object
};

class PlayerProfile {
public:
    static constexpr int kSaveVersion = 60;

    explicit PlayerProfile(const std::string& name);
    ~PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    // Every value back to a new game's, named `name`; see the value table.
    void reset(const std::string& name);
    // A new profile read from the save file of that name (under the documents folder), or null when the file
    // is missing or cannot be read; an unreadable or too new file is moved aside first so nothing overwrites it.
    static PlayerProfile* loadFromFile(const std::string& fileName);

    // ---- values ----
    // Money (7) and candies (8) post their gather achievement first when a profile is current.
    void setInt(int key, int value);
    int getInt(int key) const;                 // 0 for an absent key
    void setBool(int key, bool value);
    bool getBool(int key) const;               // false for an absent key
    void setString(int key, const std::string& text);  // cut to 2047 bytes
    void setText(int key, const std::string& text) { setString(key, text); }
    std::string getString(int key) const;      // empty for an absent key
    bool hasValue(int key) const { return values.count(key) != 0; }

    // ---- money, candies, level ----
    void addSweets(int amount, bool quiet);
    void postGatherAchievement(int key, int value) const;
    // One level per call when the total stars reach the next threshold; never past the last level.
    bool updateLevel();
    void onCaseSolved();
    int getBonusCaseReward() const { return bonusCaseReward; }
    void setBonusCaseReward(int percent) { bonusCaseReward = percent; }
    void addBonusProbability(int rewardId, float amount);
    float getBonusProbability(int rewardId) const;
    const std::map<int, float>& getBonusProbabilities() const { return bonusProbabilities; }

    // ---- office ----
    void addUnlockedItem(SingleFurnitureItemDescription* item);
    void unlockFurniture(SingleFurnitureItemDescription* item);
    void unlockPaint(OfficePaint* paint);
    std::vector<OfficePaint*> getUnlockedPaints() const { return unlockedPaints; }
    const std::vector<SingleFurnitureItemDescription*>& getUnlockedItems() const { return unlockedItems; }
    std::vector<SingleFurnitureItemDescription*> listOfficeItems(bool multiChoice) const;
    void clearDeliveredFlags();
    void reapplyDeliveredItems();
    OfficePaint* getWallsPaint() const { return wallsPaint; }
    void setWallsPaint(OfficePaint* paint) { wallsPaint = paint; }
    // The paint on its way; null without one.
    OfficePaint* getPendingPaint() const { return pendingPaint; }
    void setPendingPaint(OfficePaint* paint) { pendingPaint = paint; }
    // Achievements' progress and claims back to 0; unlocked items, paints and offers rebuilt from the tables.
    void resetOfficeAndAchievements();

    // ---- detective body ----
    void resetActiveBodyParts(int gender);
    // The body-part slot of a part's category; -1 for null or an unknown category.
    static int bodySlotIndex(const CustomizationItem* part);
    CustomizationItem* getActiveBodyPart(int index) const;   // throws std::out_of_range outside the list
    CustomizationItem* getPreviewBodyPart(int index) const;  // null outside the list
    void setActiveBodyPart(int index, CustomizationItem* part);
    void setPreviewBodyPart(CustomizationItem* part);
    void beginBodyPreview() { previewBodyParts = activeBodyParts; }
    void applyBodyPreview() { activeBodyParts = previewBodyParts; }
    void unlockBodyPart(CustomizationItem* part);
    int countAffordableBodyParts() const;
    void logCosmeticChanges() const;
    const std::vector<CustomizationItem*>& getUnlockedBodyParts() const { return unlockedBodyParts; }
    const std::vector<CustomizationItem*>& getActiveBodyParts() const { return activeBodyParts; }

    // ---- chains, challenges, case categories ----
    void setChainUnlocked(int chainId, bool unlocked) { unlockedChains[chainId] = unlocked; }
    bool isChainUnlocked(int chainId) const;
    const std::map<int, bool>& getUnlockedChains() const { return unlockedChains; }
    // Stores the flag of a challenge level and adds its challenges to the task manager's pool or removes them.
    void setChallengeUnlocked(int levelId, bool unlocked);
    const std::map<int, bool>& getUnlockedChallenges() const { return unlockedChallenges; }
    // Category 3 is never marked.
    void addRecentlyUnlockedCaseCategory(int category);
    bool isCaseCategoryRecentlyUnlocked(int category) const;
    void removeRecentlyUnlockedCaseCategory(int category);
    const std::vector<int>& getRecentlyUnlockedCaseCategories() const { return recentlyUnlockedCaseCategories; }
    int countPlayableCases() const;
    bool hasPlayableCase() const;

    // ---- the case being played ----
    Case* getCurrentCase() const { return currentCase; }
    void setCurrentCase(Case* c) { currentCase = c; }

    // ---- higher-type resources (piece kinds 1 to 21 of level 2) stored between cases ----
    // Only ids with a maximum entry are kept; a new entry is capped at the maximum.
    void setHigherResource(int id, int quantity);
    int getHigherResource(int id) const;       // -1 when absent
    int getHigherResourceMax(int id) const;    // -1 when absent
    void addHigherResourceMax(int id, int amount);
    void copyHigherResourcesFromCase(Case* source);
    void clearHigherResources();
    const std::map<int, int>& getHigherResources() const { return higherResources; }
    const std::map<int, int>& getHigherResourceMaxima() const { return higherResourceMaxima; }

    // ---- slot machine ----
    // The front of the forced prizes, -1 when none; the machine pops what it has played.
    int getQueuedSlotsReward() const { return slotsRewardsQueue.empty() ? -1 : slotsRewardsQueue.front(); }
    void popQueuedSlotsReward()
    {
        if (!slotsRewardsQueue.empty())
            slotsRewardsQueue.pop_front();
    }
    void queueSlotsReward(int rewardId) { slotsRewardsQueue.push_back(rewardId); }
    const std::deque<int>& getSlotsRewardsQueue() const { return slotsRewardsQueue; }
    void addModifiedSlotsReward(SlotsRewardDefinition* reward);
    const std::vector<SlotsRewardDefinition*>& getModifiedSlotsRewards() const { return modifiedSlotsRewards; }

    // ---- effect lists ----
    void addActionList(ActionList* list);
    void removeActionList(ActionList* list);
    void startCaseActionLists(bool atCaseStart);
    const std::vector<ActionList*>& getActionLists() const { return actionLists; }

    // ---- thief and police contacts ----
    void setThiefEnabled(bool on);
    void setPoliceEnabled(bool on);
    bool isThiefEnabled() const { return thiefEnabled; }
    bool isPoliceEnabled() const { return policeEnabled; }
    bool isThiefAvailableForCase(int caseId) const;
    bool isPoliceAvailableForCase(int caseId) const;
    const std::vector<int>& getThiefCases() const { return thiefCases; }
    const std::vector<int>& getPoliceCases() const { return policeCases; }

    // ---- shop lists ----
    std::vector<Ability*> listVisibleTools() const;
    std::vector<InAppPurchaseObject*> listInAppOffers() const;
    const std::vector<int>& getOfferIds() const { return offerIds; }

    // ---- calendar, prompts, adverts ----
    bool updatePlayDay();
    void resetPlayDay();
    void setRateDone(bool done) { rateDone = done; }
    void postponeRatePrompt();
    bool isRatePromptPostponed() const;
    void countWatchedAd();

    // ---- save file ----
    // Builds the document, lets every save listener add its part and writes it scrambled, crash-safe, to
    // the documents folder, followed by a comment with a checksum of the document; false when nothing could
    // be written (the previous file stays).
    bool save(const std::string& fileName);
    // Resets, then reads the file; false when it is missing, unreadable, damaged (its checksum does not
    // match) or too new; such files are moved aside.
    bool load(const std::string& fileName);
    // Reads a document text into the profile without a reset: 1 when read or without "Version",
    // 0 when its version is too new (or the text is not a save document).
    int parse(const std::string& text);
    SaveReadResult parseDocument(const std::string& text);
    // The unscrambled document, as save() would write it.
    std::string buildSaveText();

    // ---- pending purchases ("i.sv") ----
    void addPendingPurchase(int productId);
    bool writePendingPurchases() const;
    // Appends what the file holds and this profile does not hold yet.
    void readPendingPurchases();
    // Grants each pending purchase this profile object has not granted yet, in list order.
    void applyPendingPurchases();
    void clearPendingPurchases() { pendingPurchases.clear(); }
    const std::vector<PendingPurchase>& getPendingPurchases() const { return pendingPurchases; }
    // Reads an "InAppSave" document into the list (entries already held are skipped).
    void parsePendingPurchases(const std::string& text);
    std::string buildPendingPurchasesText() const;

    // ---- plain fields the screens read and change ----
    std::vector<std::string> socialFriends;
    std::vector<std::string> socialInvites;
    bool noName = false;
    int level = 1;
    int solvedCases = 0;
    int newspapers = 0;
    float levelProgress = 0.0f;
    bool resetActive = false;
    int storyFailed = 0;
    int toolsCountChange = 0;
    // Raised by tool-limit auras while a case runs; not saved, back to 0 when a case starts.
    int toolLimitBonus = 0;
    int policeBuybackChange = 0;
    int thiefBuybackChange = 0;
    int playDay = 0;
    int currentDay = 0;
    int currentYear = 0;
    int updatePopup = 0;
    int watchedAdsToday = 0;
    int adDay = 0;
    bool rateDone = false;
    int nextRateDayIn = -1;
    int64_t checkTime = 0;
    bool challengesActive = false;
    bool slotMachine = true;
    bool cashIn = false;
    bool buyingMoreMovesEnabled = true;
    bool coppaMet = false;
    // The open shop screen; null while none is open.
    class ShopScreen* shopScreen = nullptr;
    bool seenPointerAchievements = false;
    bool seenPointerSavedEvidence = false;
    bool seenPointerPoster = false;
    bool hasBoughtPromo = false;
    int lastSeenPromo = 0;
    bool hadSecondPromo = false;
    float redoDiscount = 0.0f;
    int newspapersMaxCount = 0;
    bool skipTransitions = false;
    bool rotateNewspapers = false;
    bool chineseCheck = false;

    bool isCashInEnabled() const { return cashIn; }
    void setCashIn(bool on) { cashIn = on; }

private:
    struct Value {
        enum Kind { Int, Bool, Text } kind = Int;
        int number = 0;
        bool flag = false;
        std::string text;
    };

    void resetHigherResourceTables();
    void writeProfileElement(tinyxml2::XMLDocument& document, tinyxml2::XMLElement* root);
    void writeOwnElements(tinyxml2::XMLDocument& document, tinyxml2::XMLElement* root);
    void writeClosingElements(tinyxml2::XMLDocument& document, tinyxml2::XMLElement* root);
    void readProfileElement(const tinyxml2::XMLElement* element);
    void readOwnElements(const tinyxml2::XMLElement* root);
    void readCurrentCase(const tinyxml2::XMLElement* root);
    void readContacts(const tinyxml2::XMLElement* root);
    void readCases(const tinyxml2::XMLElement* root);
    void finishLoad(tinyxml2::XMLDocument& document, tinyxml2::XMLElement* root);
    void grantPendingPurchase(int productId);

    std::map<int, Value> values;
    std::vector<SingleFurnitureItemDescription*> unlockedItems;
    std::vector<OfficePaint*> unlockedPaints;
    OfficePaint* wallsPaint = nullptr;
    OfficePaint* pendingPaint = nullptr;
    std::vector<CustomizationItem*> unlockedBodyParts;
    std::vector<CustomizationItem*> activeBodyParts;
    std::vector<CustomizationItem*> previewBodyParts;
    Case* currentCase = nullptr;
    std::map<int, bool> unlockedChains;
    std::map<int, bool> unlockedChallenges;
    std::vector<ActionList*> actionLists;
    std::vector<int> offerIds;
    bool thiefEnabled = true;
    bool policeEnabled = true;
    std::vector<int> policeCases;
    std::vector<int> thiefCases;
    std::vector<PendingPurchase> pendingPurchases;
    int bonusCaseReward = 0;
    std::map<int, float> bonusProbabilities;
    std::deque<int> slotsRewardsQueue;
    std::vector<SlotsRewardDefinition*> modifiedSlotsRewards;
    std::map<int, int> higherResources;
    std::map<int, int> higherResourceMaxima;
    std::vector<int> recentlyUnlockedCaseCategories;
};

// The current profile as the profile manager reports it (null when none is loaded). The profile manager
// installs the provider; until then, and after an empty provider is installed, there is no current profile.
PlayerProfile* currentPlayerProfile();
void setCurrentProfileProvider(std::function<PlayerProfile*()> provider);

// Seconds since 1970 as the profile's calendar, prompts and purchase tokens see them; tests step it
// explicitly. An empty function restores the wall clock.
void setProfileClock(std::function<int64_t()> clock);
int64_t profileNow();

// Skills that could be bought now: not bought, open, level reached, star cost covered by the free stars.
int countAffordableSkills();

// The one-byte scramble of the save and "i.sv" files; both directions are the same operation.
void scrambleSaveText(std::string& text);
void unscrambleSaveText(std::string& text);
// Save file name of a profile index ("profilesave<index>.rvk") and its full path in the documents folder.
std::string profileSaveFileName(int index);
std::string profileSavePath(const std::string& fileName);
// The unscrambled content of a save file; empty when it cannot be opened.
std::string readSaveText(const std::string& fileName);

// a + b, held at the ends of the int range.
int addSaturated(int a, int b);

// Purchase grants: the store completion and the pending purchases use them. Each saves the current profile
// afterwards, except while a minigame scene runs.
void grantTimersModifierPurchase(float factor);
void grantNewspaperPurchase(int amount);
void grantSweetsPurchase(int amount);
// How the grants save the current profile (the profile manager installs it; tests may replace it).
void setCurrentProfileSaver(std::function<void()> saver);
void saveCurrentProfileIfAllowed();

// "i.sv" in the documents folder.
std::string pendingPurchasesPath();
// Empties the current profile's pending list and deletes "i.sv".
void removePendingPurchases();
