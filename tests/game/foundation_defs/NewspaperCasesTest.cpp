// The newspaper manager's case lists, built from the cases of case type 2 when the spawn row is read.
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/NewspaperManager.h"
#include "tests/game/foundation/WorkbookFixture.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

using foundation_test::SheetSpec;
using foundation_test::workbookXml;

// Follows the cases from workbook text through the case definitions and the profile manager into
// the newspaper manager, with two spawn rows so that building the lists twice would show.
TEST(NewspaperCases, ListedByTierOnceHoweverManySpawnRowsThereAre)
{
    // Case types by row: 0, 8, 2 (newspaper); case column 4 is the case type's row, column 5 the tier.
    std::string xml = workbookXml({
        {"case_type_def", {{"id", "key", "listed"}, {"0", "CAT_0", "0"}, {"8", "CAT_8", "1"}, {"2", "CAT_2", "0"}}},
        {"case_def", {{"id", "number", "title", "article", "type", "tier"},
                      {"5", "1", "CASE_5_TITLE", "A", "0", "-1"},
                      {"60", "0", "CASE_60_TITLE", "A", "2", "1"},
                      {"61", "0", "CASE_61_TITLE", "A", "2", "1"},
                      {"63", "0", "CASE_63_TITLE", "A", "2", "2"}}},
        {"newspaper_spawns_def", {{"max", "interval", "spare"}, {"5", "600", "0"}, {"4", "300", "1"}}},
    });
    // Clears what earlier tests may have loaded, since these stores are shared by the whole
    // process.
    resetGameDefinitions();
    ProfileManager::getInstance()->resetDefinitionsForTests();
    setDefinitionsWorkbookText(xml);
    // The case definitions must be loaded before the profile manager's, because reading a spawn
    // row builds the newspaper lists from the cases known by then.
    loadGameDefinitions();
    ProfileManager::getInstance()->loadDefinitions();

    NewspaperManager* newspapers = NewspaperManager::sharedManager();
    // Case 5 has type cell 0 and stays out; the other three appear once although two spawn rows
    // were read.
    EXPECT_EQ((std::vector<int>{60, 61, 63}), newspapers->getNewspaperCaseIds());
    ASSERT_NE(nullptr, newspapers->getCasesOfTier(1));
    EXPECT_EQ((std::vector<int>{60, 61}), *newspapers->getCasesOfTier(1));
    EXPECT_EQ((std::vector<int>{63}), *newspapers->getCasesOfTier(2));
    // Only case 5 has tier -1 and it is no newspaper case, so the tier has no list at all rather
    // than an empty one.
    EXPECT_EQ(nullptr, newspapers->getCasesOfTier(-1));
    // The later spawn row, 4 and 300, replaces the earlier 5 and 600.
    EXPECT_EQ(4, newspapers->getMaxNewspapers());
    EXPECT_EQ(300, newspapers->getSpawnInterval());

    // There is no fixture here, so the test itself puts the shared stores and the workbook text
    // back for the tests after it.
    ProfileManager::getInstance()->resetDefinitionsForTests();
    resetGameDefinitions();
    resetDefinitionsWorkbook();
}
