// The client name and teaser of a case file, read from the case's dialogue script.
#include "tests/game/foundation_cases/CaseFixture.h"

#include "game/caseflow/DialogScript.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseTexts.h"
#include "tests/support/TestFiles.h"

using namespace cases_test;

namespace {

std::string script(const std::string& client)
{
    // From the seventh column on, texts come in pairs per language, the default and then the
    // female one. The client rows leave the second of each pair empty to exercise the fallback.
    return "key|kind|voice|speaker|-|-|EN|EN_F|DE|DE_F|PL|PL_F|ZH|ZH_F\n"
           "FileClientName|txt|0|12|-|-|" + client + "||[DE] " + client + "||[PL] " + client + "||[ZH] " + client + "|\n"
           "FileCaseTeaser|txt|0|12|-|-|He did it.|She did it.|[DE] He|[DE] She|[PL] He|[PL] She|[ZH] He|[ZH] She\n"
           "FileCaseTeaser|txt|0|12|-|-|second line|x|x|x|x|x|x|x\n"
           "CaseStart|dlg|0|12|-|-|Hello|Hello|x|x|x|x|x|x\n"
           "FileCaseIntro|txt|0|12|-|-|||||||||\n";
}

class CaseTextsTest : public CaseTest {
protected:
    void SetUp() override
    {
        CaseTest::SetUp();
        // Files exist for cases 3 and 4 only; case 5 below names a file that is never written.
        bundle.write("Dialogues/case_003.csv", script("Mr Green"));
        bundle.write("Dialogues/case_004.csv", script("Mrs Black"));
        setGameResourceResolver([this](const std::string& name) { return bundle.path() + "/" + name; });
        // The string table and the cached file texts outlive a test, so both are emptied before
        // new scripts are read.
        StringDatabase::destroyForTests();
        clearCaseFileTexts();
        SheetSpec cases{"case_def", {{"id"}}};
        for (int id : {3, 4, 5}) {
            CaseRowSpec s;
            s.id = id;
            s.textFile = "Dialogues/case_00" + std::to_string(id) + ".csv";
            cases.rows.push_back(caseRow(s));
        }
        load({caseTypeSheet(), cases});
    }
    void TearDown() override
    {
        StringDatabase::destroyForTests();
        clearCaseFileTexts();
        // The resolver captures this fixture and its folder, so it must be gone before they are
        // destroyed.
        setGameResourceResolver(nullptr);
        CaseTest::TearDown();
    }

    det::test::TempDir bundle;
};

} // namespace

TEST_F(CaseTextsTest, ClientNameAndTeaserByGender)
{
    Case* three = Case::getCase(3);
    EXPECT_EQ(three->getClientName(), "Mr Green");
    // The script has two teaser rows, and only the first one is shown.
    EXPECT_EQ(three->getTeaserText(), "He did it.") << "no profile: the default text";
    useProfile(2);
    EXPECT_EQ(three->getTeaserText(), "She did it.");
    EXPECT_EQ(three->getClientName(), "Mr Green") << "no female text: the default";
    EXPECT_EQ(Case::getCase(5)->getClientName(), "NO_CLIENT_NAME_DEFINED") << "missing file";
    // Case 3 was asked first, so its file is the one held; asking case 5 for its name did not
    // displace it.
    EXPECT_EQ(StringDatabase::getInstance()->getCaseScriptFile(), "Dialogues/case_003.csv")
        << "with no script held, the string table takes the case's file";
}

TEST_F(CaseTextsTest, ReadingAnotherCaseKeepsTheScriptInUse)
{
    StringDatabase* strings = StringDatabase::getInstance();
    strings->loadCaseTexts("Dialogues/case_003.csv");
    // This pointer leads into the table's own storage, so reloading the table could leave it
    // dangling. The address comparison below checks that the entry was not replaced.
    const std::vector<DialogLine>* dialogue = strings->findCaseText("CaseStart");
    ASSERT_NE(dialogue, nullptr);

    // The case selector asks every case for its client: the dialogue on screen must stay readable.
    EXPECT_EQ(Case::getCase(4)->getClientName(), "Mrs Black");
    EXPECT_EQ(Case::getCase(4)->getTeaserText(), "He did it.");
    EXPECT_EQ(strings->getCaseScriptFile(), "Dialogues/case_003.csv");
    EXPECT_EQ(strings->findCaseText("CaseStart"), dialogue);
    EXPECT_EQ((*dialogue)[0].texts[0].maleText, "Hello");
    // An entry with empty text and an entry that is not in the file both read as an empty string,
    // so a caller cannot tell them apart.
    EXPECT_EQ(readCaseFileText("Dialogues/case_004.csv", "FileCaseIntro", false), "");
    EXPECT_EQ(readCaseFileText("Dialogues/case_004.csv", "NoSuchEntry", true), "");
}
