// The state of one player. This is the part the case model relies on: the typed value map, the case
// being played, the cash-in switch and bonus, the stored higher-type resources and the case categories
// marked new. Main thread only; the profile manager owns the current profile.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

class Case;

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

class PlayerProfile {
public:
    explicit PlayerProfile(const std::string& name);

    void setInt(int key, int value);
    int getInt(int key) const;                 // 0 for an absent key
    void setBool(int key, bool value);
    bool getBool(int key) const;               // false for an absent key
    void setString(int key, const std::string& text);
    void setText(int key, const std::string& text) { setString(key, text); }
    std::string getString(int key) const;      // empty for an absent key

    Case* getCurrentCase() const { return currentCase; }
    void setCurrentCase(Case* c) { currentCase = c; }

    int getBonusCaseReward() const { return bonusCaseReward; }
    void setBonusCaseReward(int percent) { bonusCaseReward = percent; }
    bool isCashInEnabled() const { return cashIn; }
    void setCashIn(bool on) { cashIn = on; }

    // Higher-type resources (piece kinds 1 to 21 of level 2) stored between cases.
    // Only ids with a maximum entry are kept; a new entry is capped at the maximum.
    void setHigherResource(int id, int quantity);
    int getHigherResource(int id) const;       // -1 when absent
    int getHigherResourceMax(int id) const;    // -1 when absent
    void addHigherResourceMax(int id, int amount);
    void clearHigherResources();

    // Case categories marked "new" in the case selector; category 3 is never marked.
    void addRecentlyUnlockedCaseCategory(int category);
    bool isCaseCategoryRecentlyUnlocked(int category) const;
    void removeRecentlyUnlockedCaseCategory(int category);
    const std::vector<int>& getRecentlyUnlockedCaseCategories() const { return recentlyUnlockedCaseCategories; }

private:
    struct Value {
        enum Kind { Int, Bool, Text } kind = Int;
        int number = 0;
        bool flag = false;
        std::string text;
    };
    void resetHigherResourceTables();

    std::map<int, Value> values;
    Case* currentCase = nullptr;
    int bonusCaseReward = 0;
    bool cashIn = false;
    std::map<int, int> higherResources;
    std::map<int, int> higherResourceMaxima;
    std::vector<int> recentlyUnlockedCaseCategories;
};

// The current profile as the profile manager reports it (null when none is loaded). The profile manager
// installs the provider; until then, and after an empty provider is installed, there is no current profile.
PlayerProfile* currentPlayerProfile();
void setCurrentProfileProvider(std::function<PlayerProfile*()> provider);
