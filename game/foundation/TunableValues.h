// The game's single numbers from the worksheet "var_data" (first data row only), and the daily bonus rewards.
// Process-wide, set once while the definitions load; every value keeps its start value when the worksheet is missing.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class WorkbookSheet;

class TunableValues {
public:
    // Reads "var_data" from the definitions workbook.
    static void load();
    static void load(const WorkbookSheet& varData);
    // Start values again (tests).
    static void reset();

    static int roomEnterCost() { return s_values.roomEnterCost; }
    static int furnitureSearchCost() { return s_values.furnitureSearchCost; }
    static int searchedFurnitureCost() { return s_values.searchedFurnitureCost; }
    static int specialRoomEnterCost() { return s_values.specialRoomEnterCost; }
    static int questionsStart() { return s_values.questionsStart; }
    static int questionsPerPhoto() { return s_values.questionsPerPhoto; }
    static int citySearchCost() { return s_values.citySearchCost; }
    static float cityCandyChance() { return s_values.cityCandyChance; }
    static int candyPerNewspaper() { return s_values.candyPerNewspaper; }
    static int slotsStarCap() { return s_values.slotsStarCap; }
    static int slotsChipPrice() { return s_values.slotsChipPrice; }
    static int toolLimitBase() { return s_values.toolLimitBase; }
    static int secondsPerCandy() { return s_values.secondsPerCandy; }
    static float skillPriceFactor() { return s_values.skillPriceFactor; }
    static float cashInFactor() { return s_values.cashInFactor; }
    static int boughtMoves() { return s_values.boughtMoves; }
    static int movesCandyFactor() { return s_values.movesCandyFactor; }
    static int boughtSearchTime() { return s_values.boughtSearchTime; }
    static int searchTimeCandyPrice() { return s_values.searchTimeCandyPrice; }
    static int64_t officeCandyInterval() { return s_values.officeCandyInterval; }
    static int feverCoinMoney() { return s_values.feverCoinMoney; }
    static float spawnBoost() { return s_values.spawnBoost; }
    static float deliverAllFactor() { return s_values.deliverAllFactor; }
    static int officeEventPeriod() { return s_values.officeEventPeriod; }
    static int officeEventDelay() { return s_values.officeEventDelay; }

private:
    struct Values {
        int roomEnterCost = 0;
        int furnitureSearchCost = 0;
        int searchedFurnitureCost = 0;
        int specialRoomEnterCost = 0;
        int questionsStart = 0;
        int questionsPerPhoto = 0;
        int citySearchCost = 0;
        float cityCandyChance = 0.0f;
        int candyPerNewspaper = 1;
        int slotsStarCap = 0;
        int slotsChipPrice = 0;
        int toolLimitBase = 0;
        int secondsPerCandy = 0;
        float skillPriceFactor = 0.0f;
        float cashInFactor = 0.0f;
        int boughtMoves = 0;
        int movesCandyFactor = 1;
        int boughtSearchTime = 0;
        int searchTimeCandyPrice = 1;
        int64_t officeCandyInterval = 0;
        int feverCoinMoney = 1;
        float spawnBoost = 0.0f;
        float deliverAllFactor = 0.0f;
        int officeEventPeriod = 0;
        int officeEventDelay = 0;
    };
    static Values s_values;
};

// The most units of one tool the player may hold: the workbook's limit plus the current profile's bonuses.
int getMaxToolQuantity();
// The profile side of that limit ("ToolsCountChange" plus the tool-limit bonus; 0 without a current profile).
// The profile manager installs it; until then the limit is the workbook's.
void setToolQuantityBonusSource(std::function<int()> source);

// One row of "daily_bonus": row n is the reward of day n.
struct DailyBonusReward {
    int kind = 0;   // column 2 minus 1: 0 money, 1 candy
    int amount = 0; // column 1
    int extra = -1;
};

// Reads every row of "daily_bonus" after the header (no end test), replacing the list.
void loadDailyBonusRewards();
void loadDailyBonusRewards(const WorkbookSheet& dailyBonus);
std::vector<DailyBonusReward> getDailyBonusRewards();
