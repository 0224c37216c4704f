/*
 * Feeds workbooks built in memory to the loaders of the tunable values and of the daily bonus,
 * then reads the results back. The workbook text has to be set before a loader runs, since the
 * loader takes its sheet from that shared workbook. The values are static and outlive a test, so
 * the fixture puts them, the bonus source and the workbook back after each one.
 */
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/TunableValues.h"
#include "support/TestFiles.h"
#include "WorkbookFixture.h"

#include <gtest/gtest.h>

using namespace foundation_test;

namespace {

// The names c0 to c29 mean nothing to the loader: cells are found by their position, and the
// header only takes up the first row.
std::vector<std::string> header30()
{
    std::vector<std::string> header;
    for (int i = 0; i < 30; ++i)
        header.push_back("c" + std::to_string(i));
    return header;
}

class TunableValuesTest : public ::testing::Test {
protected:
    // The test of start values depends on this reset; without it, numbers loaded by an earlier
    // test would still be there.
    void TearDown() override
    {
        TunableValues::reset();
        setToolQuantityBonusSource(nullptr);
        resetDefinitionsWorkbook();
    }
};

} // namespace

TEST_F(TunableValuesTest, ReadsEveryColumnOfTheFirstDataRowOnly)
{
    // The 99s fill the columns at index 4 to 6, 26 and 27, which no check below expects. If the
    // columns moved by one, a 99 or a neighbour's number would show up in a checked value;
    // questionsStart, for example, sits at index 7, right after three of them.
    std::vector<std::string> first = {"10", "11", "6", "4", "99", "99", "99", "2", "1", "3", "0.1", "5", "10", "7",
                                      "3", "60", "1.5", "1.25", "5", "4", "30", "8", "8589934592", "9", "0.2", "0.8",
                                      "99", "99", "-1", "15"};
    // A loader that went on to the next row would leave 77 in the values.
    std::vector<std::string> second(30, "77");
    const std::string xml = workbookXml({{"var_data", {header30(), first, second}}});
    det::test::writeFuzzSeed("fuzz_workbook", "var_data_full", xml);
    setDefinitionsWorkbookText(xml);
    TunableValues::load();

    EXPECT_EQ(TunableValues::roomEnterCost(), 10);
    EXPECT_EQ(TunableValues::furnitureSearchCost(), 11);
    EXPECT_EQ(TunableValues::searchedFurnitureCost(), 6);
    EXPECT_EQ(TunableValues::specialRoomEnterCost(), 4);
    EXPECT_EQ(TunableValues::questionsStart(), 2);
    EXPECT_EQ(TunableValues::questionsPerPhoto(), 1);
    EXPECT_EQ(TunableValues::citySearchCost(), 3);
    EXPECT_FLOAT_EQ(TunableValues::cityCandyChance(), 0.1f);
    EXPECT_EQ(TunableValues::candyPerNewspaper(), 5);
    EXPECT_EQ(TunableValues::slotsStarCap(), 10);
    EXPECT_EQ(TunableValues::slotsChipPrice(), 7);
    EXPECT_EQ(TunableValues::toolLimitBase(), 3);
    EXPECT_EQ(TunableValues::secondsPerCandy(), 60);
    EXPECT_FLOAT_EQ(TunableValues::skillPriceFactor(), 1.5f);
    EXPECT_FLOAT_EQ(TunableValues::cashInFactor(), 1.25f);
    EXPECT_EQ(TunableValues::boughtMoves(), 5);
    EXPECT_EQ(TunableValues::movesCandyFactor(), 4);
    EXPECT_EQ(TunableValues::boughtSearchTime(), 30);
    EXPECT_EQ(TunableValues::searchTimeCandyPrice(), 8);
    // This is 2 to the power of 33, too large for a 32-bit integer, so a narrowing step on the way
    // would change it.
    EXPECT_EQ(TunableValues::officeCandyInterval(), 8589934592LL); // 64-bit
    EXPECT_EQ(TunableValues::feverCoinMoney(), 9);
    EXPECT_FLOAT_EQ(TunableValues::spawnBoost(), 0.2f);
    EXPECT_FLOAT_EQ(TunableValues::deliverAllFactor(), 0.8f);
    EXPECT_EQ(TunableValues::officeEventPeriod(), -1);
    EXPECT_EQ(TunableValues::officeEventDelay(), 15);

    EXPECT_EQ(getMaxToolQuantity(), 3);
    // The limit is the base from the sheet plus the bonus: 3 without a source, 3 + 2 = 5 with this
    // one. The source is asked on each call, so no new load is needed.
    setToolQuantityBonusSource([] { return 2; });
    EXPECT_EQ(getMaxToolQuantity(), 5);
}

TEST_F(TunableValuesTest, MissingWorksheetOrShortRowKeepsStartValues)
{
    setDefinitionsWorkbookText(workbookXml({{"other", {{"h"}, {"1"}}}}));
    TunableValues::load();
    // Without a var_data sheet the load changes nothing. Four of the values checked here start at
    // 1 and the other two at 0.
    EXPECT_EQ(TunableValues::candyPerNewspaper(), 1);
    EXPECT_EQ(TunableValues::movesCandyFactor(), 1);
    EXPECT_EQ(TunableValues::searchTimeCandyPrice(), 1);
    EXPECT_EQ(TunableValues::feverCoinMoney(), 1);
    EXPECT_EQ(TunableValues::roomEnterCost(), 0);
    EXPECT_FLOAT_EQ(TunableValues::cashInFactor(), 0.0f);

    // A short row reads its missing cells as 0; a decimal comma reads 0.0.
    setDefinitionsWorkbookText(workbookXml({{"var_data", {header30(), {"5", "0", "0", "0", "0", "0", "0", "0", "0",
                                                                       "0", "0,5"}}}}));
    // The row has 11 cells. officeEventDelay belongs to index 29, past its end, and reading "0,5"
    // at index 10 stops at the comma.
    TunableValues::load();
    EXPECT_EQ(TunableValues::roomEnterCost(), 5);
    EXPECT_FLOAT_EQ(TunableValues::cityCandyChance(), 0.0f);
    EXPECT_EQ(TunableValues::officeEventDelay(), 0);
}

TEST_F(TunableValuesTest, DailyBonusReadsEveryRowWithoutEndTest)
{
    // Written as raw XML because the third row needs a Cell without Data, and workbookXml gives
    // each cell a Data element.
    setDefinitionsWorkbookText(workbookXmlRaw(
        "<Worksheet ss:Name=\"daily_bonus\"><Table>"
        "<Row><Cell><Data>day</Data></Cell><Cell><Data>amount</Data></Cell><Cell><Data>kind</Data></Cell></Row>"
        "<Row><Cell><Data>1</Data></Cell><Cell><Data>50</Data></Cell><Cell><Data>1</Data></Cell></Row>"
        "<Row><Cell/><Cell><Data>2</Data></Cell><Cell><Data>2</Data></Cell></Row>"
        "<Row><Cell><Data>3</Data></Cell><Cell><Data>100</Data></Cell><Cell><Data>1</Data></Cell></Row>"
        "</Table></Worksheet>"));
    loadDailyBonusRewards();
    std::vector<DailyBonusReward> rewards = getDailyBonusRewards();
    // The row with the empty day still counts, so all three rows after the header become rewards.
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].amount, 50);
    // The kind is stored one lower than in the sheet: 1 becomes 0 here, and 2 becomes 1 in the
    // next reward.
    EXPECT_EQ(rewards[0].kind, 0);
    EXPECT_EQ(rewards[1].amount, 2);
    EXPECT_EQ(rewards[1].kind, 1);
    // The sheet has no column for this field, so it keeps -1.
    EXPECT_EQ(rewards[2].extra, -1);
}
