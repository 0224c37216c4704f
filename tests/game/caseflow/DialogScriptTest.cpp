/*
 * Feeds small script texts to the dialogue parser and checks what comes out: sections gathered by
 * name, line kinds, voices, speakers and the male and female text of each language. The other half
 * is input that is too short, cut off or absent, which must give missing sections or an empty
 * script.
 */
#include "game/caseflow/DialogScript.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

TEST(DialogScript, ParsesSectionsLinesAndTextPairs)
{
    // The first line is a header. "CaseStart" comes twice with "Other" in between, to show that a
    // section's lines need not be neighbours.
    const std::string file = "key|kind|voice|speaker|a|b|EN|ENf|DE|DEf|PL|PLf|ZH|ZHf\n"
                             "CaseStart|dlg|2|12|x|x|\"Hello\"|\"\"Hi\"\"|Hallo||Cześć||你好|\n"
                             "Other|txt|0|0|x|x|Text|\n"
                             "CaseStart|mlg|x|-3|x|x|Second|\n"
                             "Short|tel\n"
                             "Seven|Tel|1|1|x|x|lost\n"
                             "Last|txt|0|0|x|x|never read";
    // The same bytes are also stored as a seed for the fuzz test.
    det::test::writeFuzzSeed("fuzz_dialog_script", "case", file);
    DialogScript script = DialogScript::fromText(file);
    const std::vector<DialogLine>* start = script.findSection("CaseStart");
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->size(), 2u);
    const DialogLine& first = (*start)[0];
    EXPECT_EQ(first.kind, kDialogLineDialogue);
    EXPECT_EQ(first.voice, 2);
    EXPECT_EQ(first.speaker, 12);
    // Eight text cells make four language pairs.
    ASSERT_EQ(first.texts.size(), 4u);
    EXPECT_EQ(first.texts[0].maleText, "Hello");
    EXPECT_EQ(first.texts[0].femaleText, "Hi");
    EXPECT_TRUE(first.texts[0].hasFemale);
    EXPECT_FALSE(first.texts[1].hasFemale);
    EXPECT_EQ(first.texts[3].maleText, "你好");
    const DialogLine& second = (*start)[1];
    EXPECT_EQ(second.kind, kDialogLineMonologue);
    // The voice cell "x" is no number and reads as 0.
    EXPECT_EQ(second.voice, 0);
    EXPECT_EQ(second.speaker, -3);
    EXPECT_EQ(script.findSection("Short"), nullptr); // fewer than four cells: skipped
    ASSERT_NE(script.findSection("Seven"), nullptr);
    // "Tel" matches no kind because of its capital, and ends up as a telephone line.
    EXPECT_EQ((*script.findSection("Seven"))[0].kind, kDialogLinePhone); // kinds compare exactly
    // Its seventh cell is half a pair, so no text is kept.
    EXPECT_TRUE((*script.findSection("Seven"))[0].texts.empty());
    EXPECT_EQ(script.findSection("Last"), nullptr); // no final newline: the last line is lost
}

TEST(DialogScript, TinyOrMissingFilesGiveEmptyScripts)
{
    for (const char* bytes : {"", "header only\n", "header\nOne|txt|0|0|||a|b", "\n\n"})
        EXPECT_EQ(DialogScript::fromText(bytes).sectionCount(), 0u) << bytes;
    EXPECT_EQ(DialogScript("Dialogues/none.csv").sectionCount(), 0u);
}
