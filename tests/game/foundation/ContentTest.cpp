// The committed demo content loads through the real loaders.
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TunableValues.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// The resolver, the workbook, the tunable values and the string database are shared by the whole
// process. Clearing them around each test makes it load the committed content afresh and leaves
// nothing behind for other suites.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string content = det::test::sourceDir() + "/content/";
        // The folder is captured by value because the resolver is called long after SetUp has
        // returned. Names are appended directly, hence the slash at the end of the folder.
        setGameResourceResolver([content](const std::string& name) { return content + name; });
        resetDefinitionsWorkbook();
        StringDatabase::destroyForTests();
    }
    void TearDown() override
    {
        resetDefinitionsWorkbook();
        TunableValues::reset();
        StringDatabase::destroyForTests();
        setGameResourceResolver(nullptr);
    }
};

} // namespace

TEST_F(ContentTest, WorkbookHoldsEveryWorksheetAndTheTunableValues)
{
    for (const char* name :
         {"case_type_def", "case_def", "puzzle_def", "puzzle", "map", "npc_def", "suspects", "furniture_def",
          "items_def", "clues", "abilities", "skills_table", "news_case_resources", "var_data", "daily_bonus", "tasks",
          "sounds_definitions", "tutorial", "achievements_def", "office_categories", "office_def",
          "det_configurator_cat", "det_configurator", "shop_categories", "shop_subgroups", "paints_def",
          "inapps_def", "action_conditions_def", "newspaper_spawns_def", "levels", "slots_rewards_def",
          "newspaper_articles_def", "det_colors", "boss_decisions"}) {
        // The FirstChild lookup can accept an element of another name as the table, so finding the
        // sheet is not enough and the element's name is checked as well.
        WorkbookSheet sheet = WorkbookSheet::find(name, WorkbookSheet::TableLookup::FirstChild);
        EXPECT_TRUE(sheet.exists()) << name;
        EXPECT_STREQ(sheet.table() ? sheet.table()->Name() : "", "Table") << name << ": the Table must come first";
    }
    TunableValues::load();
    EXPECT_EQ(TunableValues::toolLimitBase(), 3);
    EXPECT_FLOAT_EQ(TunableValues::cityCandyChance(), 0.1f);
    EXPECT_EQ(TunableValues::officeCandyInterval(), 600);
    EXPECT_EQ(TunableValues::officeEventDelay(), 5);
    loadDailyBonusRewards();
    EXPECT_GE(getDailyBonusRewards().size(), 5u);
    EXPECT_EQ(getDailyBonusRewards()[1].kind, 1); // day 2 pays candy
}

TEST_F(ContentTest, StringTableHasEveryKeyInFourLanguages)
{
    const std::string bytes = det::test::readFile(det::test::sourceDir() + "/content/stringdb.csv");
    det::test::writeFuzzSeed("fuzz_stringdb", "content", bytes);
    det::test::writeFuzzSeed("fuzz_workbook", "content",
                             det::test::readFile(det::test::sourceDir() + "/content/configs.xml"));
    std::map<std::string, std::string> texts[kLanguageCount];
    // The same bytes are parsed once for each language, each time into a map of its own, without
    // going through the singleton.
    for (int language = 0; language < kLanguageCount; ++language)
        StringDatabase::parseTable(bytes, language, texts[language]);
    // With no keys in language 0 the loop below would check nothing and still pass.
    ASSERT_FALSE(texts[0].empty());
    for (const auto& [key, english] : texts[0]) {
        for (int language = 1; language < kLanguageCount; ++language) {
            // The key must be known to exist before it is indexed, since operator[] on a map would
            // insert an empty text for a missing one.
            ASSERT_TRUE(texts[language].count(key)) << key << " lacks language " << language;
            EXPECT_FALSE(texts[language][key].empty()) << key;
        }
    }
    EXPECT_EQ(StringDatabase::getInstance()->getText("MM_CONTINUE"), "Continue");
}
