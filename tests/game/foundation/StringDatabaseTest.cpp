/*
 * Exercises the text table, the choice of language, the held case script and two string helpers
 * against files written to a temporary folder. The database and the settings are process-wide
 * singletons, so the fixture points the resource and document paths at its own folders first and
 * then destroys both objects, which makes the next getInstance build from this test's files. That
 * call also picks the language, from the settings if they hold one and otherwise from the device,
 * so a test prepares both before it. Later changes go through setLanguage, which marks the
 * language as chosen, or through reloadForSettings, which yields to such a choice.
 */
#include "game/caseflow/DialogScript.h"
#include "game/foundation/DeviceLanguage.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/Settings.h"
#include "game/foundation/StringDatabase.h"
#include "game/foundation/TextHelpers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The language columns stand in the order of the language numbers, 0 to 3. Each row after the
// header has its own purpose: a repeated key, inner and outer quotes, missing languages, a quoted
// key and a carriage return before the newline.
const char* kTable = "KEY|EN|DE|PL|ZH\n"
                     "HELLO|Hello|Hallo|Cześć|你好\n"
                     "QUOTED|a \"\"word\"\" here|\"de\"|pl|zh\n"
                     "HELLO|Second|Zweite|Druga|第二\n"
                     "SHORT|only english\n"
                     "\"KEY_Q\"|q|q|q|q\n"
                     "CR|en|de|pl|zh\r\n"; // the final newline leaves an empty last row

class StringDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        content.write("stringdb.csv", kTable);
        det::test::writeFuzzSeed("fuzz_stringdb", "four_languages", kTable);
        // The lambda keeps a pointer to this fixture, so TearDown has to remove it before the
        // object goes away.
        setGameResourceResolver([this](const std::string& name) { return content.path() + "/" + name; });
        setGameDocumentsPath(documents.path());
        StringDatabase::destroyForTests();
        Settings::destroyForTests();
    }
    void TearDown() override
    {
        StringDatabase::destroyForTests();
        Settings::destroyForTests();
        setGameResourceResolver(nullptr);
        setGameDocumentsPath("");
        // The device and gender sources are global too. A lambda left here would answer in the
        // next test, and one of them refers to a loop variable that no longer exists by then.
        setDeviceLanguageSource(nullptr);
        setFemaleDetectiveQuery(nullptr);
    }
    det::test::TempDir content;
    det::test::TempDir documents;
};

} // namespace

TEST_F(StringDatabaseTest, LoadsTheCurrentLanguageFirstRowWinsQuotesRemoved)
{
    StringDatabase* db = StringDatabase::getInstance();
    EXPECT_EQ(db->getLanguage(), kLanguageEnglish); // no settings object: English
    EXPECT_EQ(db->getText("HELLO"), "Hello");
    // Every quote character is dropped; a doubled quote does not turn into a single one as in
    // ordinary CSV.
    EXPECT_EQ(db->getText("QUOTED"), "a word here");
    EXPECT_EQ(db->getText("KEY_Q"), "q");
    EXPECT_EQ(db->getText("SHORT"), "only english");
    EXPECT_EQ(db->getText("CR"), "en");
    EXPECT_EQ(db->getText("MISSING"), "");
    EXPECT_FALSE(db->hasText("KEY")); // the header is not a row

    Settings::create();
    // setLanguage replaces the loaded texts and also writes the number into the settings, which
    // must exist for the check below.
    db->setLanguage(kLanguageGerman, false);
    EXPECT_EQ(db->getText("HELLO"), "Hallo");
    EXPECT_EQ(db->getText("QUOTED"), "de");
    EXPECT_EQ(db->getText("SHORT"), ""); // the row has no German text
    EXPECT_EQ(Settings::getInstance()->getLanguage(), kLanguageGerman);
    db->setLanguage(kLanguageChinese, false);
    EXPECT_EQ(db->getText("HELLO"), "你好");
    // Rows are cut at the newline alone, so the carriage return stays with the last column.
    // English, in the second column, came out as plain "en" from the same row.
    EXPECT_EQ(db->getText("CR"), "zh\r"); // nothing is trimmed
    // Chinese is number 3, the last one, so the next language wraps around to the first.
    EXPECT_EQ(db->nextLanguage(), kLanguageEnglish);
}

TEST_F(StringDatabaseTest, FirstStartChoosesTheLanguageFromTheDevice)
{
    struct Case {
        int device;
        // The device codes 2 and 0 have no language of their own here and end up as language 0.
        int language;
    } cases[] = {{kDeviceLanguageChinese, 3}, {kDeviceLanguageGerman, 1}, {kDeviceLanguagePolish, 2}, {2, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        StringDatabase::destroyForTests();
        Settings::destroyForTests();
        // The round before saved its choice in this file. Left in place, it would win over the
        // device and the round would not be a first start.
        std::remove(Settings::filePath().c_str());
        Settings::create();
        Settings::getInstance()->load();
        // Installed before getInstance, because the device is asked while the database is being
        // created.
        setDeviceLanguageSource([&] { return c.device; });
        EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), c.language);
        // The choice is saved, and wins over the device on the next start.
        Settings::destroyForTests();
        Settings::create();
        // A true result shows that a settings file exists again, written by the database when it
        // chose.
        ASSERT_TRUE(Settings::getInstance()->load());
        EXPECT_EQ(Settings::getInstance()->getLanguage(), c.language);
    }
    StringDatabase::destroyForTests();
    setDeviceLanguageSource([] { return kDeviceLanguageEnglish; });
    EXPECT_EQ(StringDatabase::getInstance()->getLanguage(), 0);
}

TEST_F(StringDatabaseTest, ChoosingTheSameLanguageStillBlocksReloadForSettings)
{
    Settings::create();
    Settings::getInstance()->setLanguage(kLanguagePolish);
    StringDatabase* db = StringDatabase::getInstance();
    EXPECT_EQ(db->getText("HELLO"), "Cześć");

    Settings::getInstance()->setLanguage(kLanguageGerman);
    db->reloadForSettings(); // nothing chosen yet: the settings decide
    EXPECT_EQ(db->getText("HELLO"), "Hallo");

    // The texts are already German, so only the chosen flag changes. That flag is what makes the
    // next reloadForSettings ignore English in the settings.
    db->setLanguage(kLanguageGerman, true); // the current one: marks it chosen only
    EXPECT_TRUE(db->isLanguageChosen());
    Settings::getInstance()->setLanguage(kLanguageEnglish);
    db->reloadForSettings();
    EXPECT_EQ(db->getText("HELLO"), "Hallo");

    db->setLanguage(7, false); // no such language: kept
    EXPECT_EQ(db->getLanguage(), kLanguageGerman);
}

TEST_F(StringDatabaseTest, MissingOrOddTablesNeverCrash)
{
    // The tables cover no bytes, blank rows, separators alone, a lone header and a row wider than
    // its header. The languages run from one below the first to one past the last, and the loop
    // passes by reaching its end.
    for (const char* bytes : {"", "\n", "KEY|EN\n\n\n", "|||||\n|||||", "no header only\n", "K\nA|b|c|d|e"}) {
        SCOPED_TRACE(bytes);
        std::map<std::string, std::string> texts;
        for (int language = -1; language <= kLanguageCount; ++language)
            StringDatabase::parseTable(bytes, language, texts);
    }
    // With the file gone the database is still created, holding no texts, and a lookup gives the
    // same empty string as an unknown key.
    std::remove((content.path() + "/stringdb.csv").c_str());
    StringDatabase* db = StringDatabase::getInstance();
    EXPECT_EQ(db->size(), 0u);
    EXPECT_EQ(db->getText("HELLO"), "");
}

TEST_F(StringDatabaseTest, CaseScriptIsHeldUntilAnotherFileIsAsked)
{
    // Six fixed columns come first, then a default and a female text for each language. The row
    // has 10 cells, so (10 - 6) / 2 = 2 texts.
    content.write("Dialogues/case_006.csv", "key|kind|voice|speaker|x|y|EN|ENf|DE|DEf\n"
                                            "CaseStart|dlg|1|12|||Hi|Hi, madam|Hallo|\n");
    StringDatabase* db = StringDatabase::getInstance();
    EXPECT_EQ(db->findCaseText("CaseStart"), nullptr); // no script yet
    db->loadCaseTexts("Dialogues/case_006.csv");
    const std::vector<DialogLine>* lines = db->findCaseText("CaseStart");
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ((*lines)[0].texts.size(), 2u);
    EXPECT_EQ(getGenderText((*lines)[0].texts[0]), "Hi");
    // The gender is asked at each getGenderText call and not at loading, so the line already held
    // changes its wording without a reload.
    setFemaleDetectiveQuery([] { return true; });
    EXPECT_EQ(getGenderText((*lines)[0].texts[0]), "Hi, madam");
    EXPECT_EQ(getGenderText((*lines)[0].texts[1]), "Hallo"); // empty female text falls back
    setFemaleDetectiveQuery(nullptr); // asks the profile manager: no current profile, the default text
    EXPECT_EQ(getGenderText((*lines)[0].texts[0]), "Hi");

    // The same name keeps the held script even when the file changed.
    content.write("Dialogues/case_006.csv", "h\nOther|txt|0|0|||x|\n");
    db->loadCaseTexts("Dialogues/case_006.csv");
    EXPECT_NE(db->findCaseText("CaseStart"), nullptr);
    // A new name drops the held script even though this file does not exist, so texts of the
    // previous case cannot linger.
    db->loadCaseTexts("Dialogues/missing.csv");
    EXPECT_EQ(db->findCaseText("CaseStart"), nullptr);
}

TEST(TextHelpers, SplitAndRemove)
{
    // A text with n separators gives n + 1 parts and empty ones are kept, so even an empty text
    // gives one part.
    EXPECT_EQ(splitString("a|b|", '|'), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(splitString("", '|'), (std::vector<std::string>{""}));
    EXPECT_EQ(splitString("||", '|'), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(removeCharacter("\"\"a\"b\"\"", '"'), "ab");
}
