// Every loader of the definitions workbook survives a missing, empty, broken or header-only workbook and
// leaves its registries empty.
#include "game/foundation/AudioManager.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "support/TestFiles.h"
#include "WorkbookFixture.h"

#include <gtest/gtest.h>

using namespace foundation_test;

namespace {

// Worksheet names for the header-only case. A loader whose sheet is not listed here meets an
// absent sheet there, not one without data rows, so a new sheet needs its name added.
const char* const kWorksheets[] = {
    "case_type_def", "case_def", "puzzle_def", "puzzle", "map", "npc_def", "suspects", "furniture_def", "items_def",
    "clues", "abilities", "skills_table", "news_case_resources", "var_data", "daily_bonus", "tasks",
    "sounds_definitions", "tutorial", "achievements_def", "office_categories", "office_def", "det_configurator_cat",
    "det_configurator", "shop_categories", "shop_subgroups", "paints_def", "inapps_def", "action_conditions_def",
    "newspaper_spawns_def", "levels", "slots_rewards_def", "newspaper_articles_def", "det_colors", "boss_decisions"};

// Gives each listed worksheet one row of column names and no data rows.
std::string headerOnlyWorkbook()
{
    std::vector<SheetSpec> sheets;
    for (const char* name : kWorksheets)
        sheets.push_back({name, {{"id", "a", "b"}}});
    return workbookXml(sheets);
}

} // namespace

TEST(EmptyWorkbook, EveryLoaderLeavesEmptyRegistries)
{
    det::test::TempDir dir;
    // The flag present separates a missing file from a file of zero bytes; when it is false, bytes
    // is not used.
    struct Case {
        const char* label;
        std::string bytes;
        bool present;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", true},
        {"garbage", "\x01\x02 not xml <<<", true},
        {"root only", "<Workbook/>", true},
        {"header-only worksheets", headerOnlyWorkbook(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = dir.path() + "/configs.xml";
        // The cases share one path, so the file of the case before is removed first. The missing
        // case then has no file wherever it stands in the list.
        std::remove(path.c_str());
        if (c.present)
            dir.write("configs.xml", c.bytes);
        // Whatever name is asked for, the answer is this case's file.
        setGameResourceResolver([&](const std::string&) { return path; });
        // Workbook, definitions and tunables outlive a pass of the loop, so they are reset before
        // each load; otherwise a case could pass on what an earlier one left.
        resetDefinitionsWorkbook();
        resetGameDefinitions();
        TunableValues::reset();

        loadGameDefinitions();
        EXPECT_TRUE(getCaseTypes().empty());
        EXPECT_TRUE(getCaseRegistry().empty());
        EXPECT_TRUE(getPuzzleDefinitions().empty());
        // Without a row to read, this tunable has the value 1, not 0.
        EXPECT_EQ(TunableValues::candyPerNewspaper(), 1);
        AudioManager::getInstance()->loadSoundTableFrom(getDefinitionsWorkbook());
        ProfileManager::getInstance()->loadDefinitionsFrom(getDefinitionsWorkbook());
        releaseDefinitionsWorkbook();
        // After release the loaders see no document at all.
        AudioManager::getInstance()->loadSoundTableFrom(getDefinitionsWorkbook());
        ProfileManager::getInstance()->loadDefinitionsFrom(getDefinitionsWorkbook());
    }
    resetGameDefinitions();
    resetDefinitionsWorkbook();
    // The resolver refers to a path that lives for one pass of the loop, so it is dropped here
    // before a later test can resolve a name through it.
    setGameResourceResolver(nullptr);
}
