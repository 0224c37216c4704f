/*
 * Copies tuning numbers and daily rewards out of worksheets into process-wide storage, which the
 * rest of the game then reads without touching the workbook. The overloads without arguments look
 * the sheet up and pass it to the ones that do the reading. The tool limit is the exception to
 * plain storage: it is added up at each call from a loaded base and an installed callback.
 */
#include "game/foundation/TunableValues.h"

#include "game/foundation/DefinitionsWorkbook.h"

#include <cstdlib>

TunableValues::Values TunableValues::s_values;

namespace {

// A function-local static is built on its first use, so a source can be installed whatever the
// order in which other globals are initialised.
std::function<int()>& toolBonusSource()
{
    static std::function<int()> source;
    return source;
}

std::vector<DailyBonusReward>& dailyBonusList()
{
    static std::vector<DailyBonusReward> list;
    return list;
}

} // namespace

void TunableValues::load()
{
    load(WorkbookSheet::find("var_data", WorkbookSheet::TableLookup::FirstChild));
}

void TunableValues::load(const WorkbookSheet& varData)
{
    WorkbookRow row = varData.firstRow();
    // Without a data row nothing is assigned and the values already held stay as they are.
    if (!row.element())
        return;
    Values& v = s_values;
    v.roomEnterCost = row.integer(0);
    v.furnitureSearchCost = row.integer(1);
    v.searchedFurnitureCost = row.integer(2);
    v.specialRoomEnterCost = row.integer(3);
    // The arguments are column indexes, not a running count: 4 to 6, and further down 26 and 27,
    // are not read.
    v.questionsStart = row.integer(7);
    v.questionsPerPhoto = row.integer(8);
    v.citySearchCost = row.integer(9);
    v.cityCandyChance = row.real(10);
    v.candyPerNewspaper = row.integer(11);
    v.slotsStarCap = row.integer(12);
    v.slotsChipPrice = row.integer(13);
    v.toolLimitBase = row.integer(14);
    v.secondsPerCandy = row.integer(15);
    v.skillPriceFactor = row.real(16);
    v.cashInFactor = row.real(17);
    v.boughtMoves = row.integer(18);
    v.movesCandyFactor = row.integer(19);
    v.boughtSearchTime = row.integer(20);
    v.searchTimeCandyPrice = row.integer(21);
    const char* interval = row.rawText(22);
    // Parsed as 64 bits, unlike the integer cells; an absent cell or text that does not start with
    // a number gives 0.
    v.officeCandyInterval = interval ? std::strtoll(interval, nullptr, 10) : 0;
    v.feverCoinMoney = row.integer(23);
    v.spawnBoost = row.real(24);
    v.deliverAllFactor = row.real(25);
    v.officeEventPeriod = row.integer(28);
    v.officeEventDelay = row.integer(29);
}

void TunableValues::reset()
{
    s_values = Values();
}

int getMaxToolQuantity()
{
    const std::function<int()>& source = toolBonusSource();
    return TunableValues::toolLimitBase() + (source ? source() : 0);
}

void setToolQuantityBonusSource(std::function<int()> source)
{
    toolBonusSource() = std::move(source);
}

void loadDailyBonusRewards()
{
    loadDailyBonusRewards(WorkbookSheet::find("daily_bonus"));
}

void loadDailyBonusRewards(const WorkbookSheet& dailyBonus)
{
    std::vector<DailyBonusReward>& list = dailyBonusList();
    list.clear();
    dailyBonus.forEachRow(
        [&](const WorkbookRow& row) {
            DailyBonusReward reward;
            // The sheet counts kinds from 1, so a cell of 2 becomes kind 1, candy.
            reward.kind = row.integer(2) - 1;
            reward.amount = row.integer(1);
            list.push_back(reward);
        },
        WorkbookSheet::RowEnd::None);
}

std::vector<DailyBonusReward> getDailyBonusRewards()
{
    return dailyBonusList();
}
