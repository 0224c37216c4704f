// The dialogue frame on the demo world: case 6's "CaseStart" (three speakers, a monologue and a telephone line),
// portraits and voices, bubble heights, taps and "D_SKIP", single contact lines, relocalising, a frame without
// a section, a "txt" line and a missing portrait frame; the typewriter label's characters and its spill label.
// Pictures of the lines are written to screenshots/ in the test's working folder.
#include "tests/game/caseflow/CaseflowFixture.h"

#include "engine/core/CCArray.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/DialogFrame.h"
#include "game/caseflow/DialogScript.h"
#include "game/caseflow/GameCharacter.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEvents.h"

#include <filesystem>

using namespace caseflow_test;

namespace {

class DialogFrameTest : public CaseflowTest {
protected:
    void SetUp() override
    {
        CaseflowTest::SetUp();
        PlayerProfile* profile = makeProfile();
        ASSERT_NE(profile, nullptr);
        profile->setString(ProfileValueName, "Detective");
        profile->setInt(ProfileValueSexID, 1);
        scene = stage();
    }

    // Puts an 882 x 268 frame in the middle of the screen, so its edges lie 441 and 134 from (512,
    // 384). onScreen() and the pixel checks count on that placing. Gives null, with nothing added
    // to the scene, when the frame cannot be created.
    DialogFrame* addFrame()
    {
        DialogFrame* frame = DialogFrame::create(1, 882, 268);
        if (frame) {
            frame->setPosition(engine::CCPoint2D(kScreenWidth / 2, kScreenHeight / 2));
            scene->addChild(frame, 10);
        }
        return frame;
    }

    // The texts of case 6 have to be loaded before the lookup, because findCaseText() takes a
    // section name but no case. The result is a pointer that the caller does not free.
    static const std::vector<DialogLine>* caseStart()
    {
        Case* c = Case::getCase(6);
        StringDatabase::getInstance()->loadCaseTexts(c->textFile);
        return StringDatabase::getInstance()->findCaseText("CaseStart");
    }

    // Draws a frame and keeps it as a picture beside the test.
    det::test::Rgba screenshot(const std::string& name, int x = -1, int y = -1)
    {
        // Runs a frame first, so that the picture and the returned pixel show the state the test
        // has just set up.
        frame();
        std::filesystem::create_directories("screenshots");
        det::test::writePng("screenshots/" + name, kScreenWidth, kScreenHeight, flipped());
        // The default x of -1 means that just the picture is wanted, and the colour returned is
        // then an empty one. Otherwise y counts upwards from the bottom row, as in the scene.
        return x < 0 ? det::test::Rgba{} : view.presentedAt(x, y);
    }

    // The presented frame, top row first.
    std::vector<uint8_t> flipped() const
    {
        // 1024 x 768 pixels of four bytes, 3145728 in all.
        std::vector<uint8_t> out(static_cast<size_t>(kScreenWidth) * kScreenHeight * 4);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                // presentedAt() counts rows from the bottom and the picture from the top, so row 0
                // of the output reads y = 767.
                const det::test::Rgba c = view.presentedAt(x, kScreenHeight - 1 - y);
                // The byte offset of a pixel: x = 1 in row 1 gives (1024 + 1) * 4 = 4100.
                const size_t i = (static_cast<size_t>(y) * kScreenWidth + x) * 4;
                // Alpha is written as 255 whatever was drawn, so the picture is opaque.
                out[i] = c.r, out[i + 1] = c.g, out[i + 2] = c.b, out[i + 3] = 255;
            }
        return out;
    }

    // A point of the frame in screen coordinates.
    static engine::CCPoint2D onScreen(float x, float y) { return {kScreenWidth / 2 + x, kScreenHeight / 2 + y}; }

    // Set by SetUp() from stage(). The tests add their frames and labels to it and do not free it.
    engine::CCScene* scene = nullptr;
};

// The bubble's fill colour. The checks allow a difference of 6 from it, and sample points chosen
// to fall inside the bubble.
const det::test::Rgba kBubble{250, 248, 240, 255};

// The male text of a line, which is what the sex 1 set in SetUp() leads to. Language 0 is the
// first text pair of the script line.
std::string lineText(const DialogLine& line, int language = 0)
{
    return line.texts[static_cast<size_t>(language)].maleText;
}

} // namespace

TEST_F(DialogFrameTest, CaseSixStartPlacesThreeSpeakersAndShowsEachKindOfLine)
{
    const std::vector<DialogLine>* lines = caseStart();
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->size(), 4u);
    DialogFrame* dialog = addFrame();
    ASSERT_NE(dialog, nullptr);
    // The first line is shown inside this call, so the sounds counted below have been played
    // although no frame has run yet.
    dialog->setDialogue(lines, false);

    // The detective left, the client (12) right, the police contact (10) without a portrait.
    EXPECT_EQ(dialog->getSpeakers(), (std::vector<int>{0, 12, 10}));
    // These must stop the test on failure, because the portraits are dereferenced right below.
    ASSERT_NE(dialog->getLeftPortrait(), nullptr);
    ASSERT_NE(dialog->getRightPortrait(), nullptr);
    EXPECT_TRUE(dialog->getLeftPortrait()->isDetective());
    EXPECT_EQ(dialog->portraitOf(12), dialog->getRightPortrait());
    EXPECT_EQ(dialog->portraitOf(10), nullptr);
    const float portraitWidth = dialog->getLeftPortrait()->getContentSize().width;
    // The two portraits mirror each other: the left one's centre lies half a portrait in from
    // -centreWidth / 1.65, the right one's half a portrait in from +centreWidth / 1.65.
    EXPECT_FLOAT_EQ(dialog->getLeftPortrait()->getPositionX(), portraitWidth / 2 - dialog->getCentreWidth() / 1.65f);
    EXPECT_FLOAT_EQ(dialog->getRightPortrait()->getPositionX(), dialog->getCentreWidth() / 1.65f - portraitWidth / 2);
    EXPECT_FLOAT_EQ(dialog->getLeftPortrait()->getPositionY(), dialog->getCentreHeight() / 4.2f);

    // Line 1, "dlg" by the detective: bubble on the left, the detective's voice on the first pulse.
    EXPECT_EQ(dialog->getLineIndex(), 0);
    EXPECT_TRUE(dialog->isBubbleOnLeft());
    EXPECT_FLOAT_EQ(dialog->getBubbleWidth(), 500.0f);
    EXPECT_FLOAT_EQ(dialog->getBubbleHeight(), 90.0f);
    EXPECT_TRUE(dialog->getTail()->isVisible());
    EXPECT_FALSE(dialog->getTelephone()->isVisible());
    // Sound 25 goes with the pulse of a speaking portrait and 42 is the voice that comes with it.
    // Both are counted from the start of the test, so later checks compare running totals.
    EXPECT_EQ(soundCount("effect 25"), 1);
    EXPECT_EQ(soundCount("effect 42"), 1);
    frames(3);
    EXPECT_FALSE(dialog->getTextLabel()->isFinished());
    // advance() does one of two things per call: while a line is still typing it shows the rest
    // and stays on it, otherwise it goes to the next line. It returns true when there is no next
    // line.
    EXPECT_FALSE(dialog->advance()); // completes the line
    EXPECT_EQ(dialog->getLineIndex(), 0);
    EXPECT_EQ(std::string(dialog->getTextLabel()->getString()), lineText((*lines)[0]));
    // The y sampled is 384 + 134 - 20 - 45 = 453: the frame's top edge is at 518, and 65 below it
    // lies inside the 90 high bubble.
    EXPECT_TRUE(det::test::near(screenshot("case6_start_1_dlg.png", 512, 384 + 134 - 20 - 45), kBubble, 6));

    // Line 2, "dlg" by the client: bubble on the right; its first pulse speaks too.
    EXPECT_FALSE(dialog->advance());
    EXPECT_FALSE(dialog->isBubbleOnLeft());
    EXPECT_TRUE(dialog->getTail()->isFlipX());
    EXPECT_EQ(soundCount("effect 42"), 2);
    // Completes the line, so that the picture holds the whole text.
    dialog->advance();
    screenshot("case6_start_2_dlg.png");

    // Line 3, "mlg" by the detective: only the speaker's portrait, a wide bubble, and a silent pulse.
    EXPECT_FALSE(dialog->advance());
    EXPECT_TRUE(dialog->getLeftPortrait()->isVisible());
    EXPECT_FALSE(dialog->getRightPortrait()->isVisible());
    EXPECT_FLOAT_EQ(dialog->getBubbleWidth(), 670.0f);
    EXPECT_TRUE(dialog->isBubbleOnLeft());
    EXPECT_EQ(soundCount("effect 25"), 3);
    EXPECT_EQ(soundCount("effect 42"), 2);
    dialog->advance();
    // The wide bubble reaches x = -250 + 670 from the frame's centre.
    EXPECT_TRUE(det::test::near(screenshot("case6_start_3_mlg.png", 512 + 380, 384 + 134 - 20 - 30), kBubble, 6));

    // Line 4, "tel" by a third speaker without a portrait: both portraits, bubble right, telephone, no pulse.
    EXPECT_FALSE(dialog->advance());
    EXPECT_TRUE(dialog->getRightPortrait()->isVisible());
    EXPECT_FALSE(dialog->isBubbleOnLeft());
    EXPECT_TRUE(dialog->getTelephone()->isVisible());
    EXPECT_FALSE(dialog->getTail()->isVisible());
    EXPECT_EQ(soundCount("effect 25"), 3);
    dialog->advance();
    screenshot("case6_start_4_tel.png");

    // The fourth line is complete and no fifth follows, so this tap reports the end of the
    // dialogue.
    EXPECT_TRUE(dialog->advance());
}

TEST_F(DialogFrameTest, BubbleHeightsFollowTheLineCount)
{
    // The width the text may fill in a 500 wide bubble: 6 off each side, then nine tenths of the
    // rest, (500 - 12) * 0.9 = 439.2. The line counts below depend on it.
    const float width = (500.0f - 2 * 6.0f) * 0.9f;
    const std::string word = "Detective ";
    std::string three, many;
    // Nine words make 90 characters, meant to wrap into two to four lines; the forty words below
    // make 400 characters, enough for the tallest bubble.
    for (int i = 0; i < 9; ++i)
        three += word;
    for (int i = 0; i < 40; ++i)
        many += word;
    struct Row {
        std::string text;
        float height;
    };
    // The empty text is the odd case: it gets the middle height of 150, not the 90 of a single
    // line.
    const Row rows[] = {{"One short line.", 90.0f}, {"", 150.0f}, {three, 150.0f}, {many, 225.0f}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(DialogFrame::bubbleHeightFor(DialogFrame::countTextLines(row.text, width)), row.height)
            << row.text;
    // Pins the counts behind the heights. The nine words are checked as a range because the exact
    // number depends on the font's metrics.
    EXPECT_EQ(DialogFrame::countTextLines("One short line.", width), 1);
    EXPECT_GE(DialogFrame::countTextLines(three, width), 2);
    EXPECT_LE(DialogFrame::countTextLines(three, width), 4);
    // Checks both edges of each step: exactly 1 line gives 90, 5 or more give 225, and the others,
    // 0 included, give 150.
    for (int lines : {0, 1, 2, 4, 5, 9})
        EXPECT_FLOAT_EQ(DialogFrame::bubbleHeightFor(lines), lines == 1 ? 90.0f : lines >= 5 ? 225.0f : 150.0f);
}

TEST_F(DialogFrameTest, DSkipCompletesTheLineAndPostsTheSkipEvent)
{
    // Created before the tap so that it is subscribed when the event is posted. It returns false
    // from its handler and so does not consume the event.
    EventRecorder events({kEventDialogueSkipped});
    DialogFrame* dialog = addFrame();
    dialog->setDialogue(caseStart(), false);
    frames(2);
    // The line must still be typing here, or finding it finished after the tap would prove
    // nothing.
    ASSERT_FALSE(dialog->getTextLabel()->isFinished());
    engine::CCNode* item = static_cast<engine::CCNode*>(dialog->getSkipMenu()->getChildren()->objectAtIndex(0));
    // The item's position is relative to the frame's centre, while tap() needs screen coordinates.
    const engine::CCPoint2D at = onScreen(item->getPositionX(), item->getPositionY());
    // The button has to lie inside the frame, left of x = 512 + 441 = 953 and above y = 384 - 134
    // = 250.
    EXPECT_LT(at.x, kScreenWidth / 2 + 441.0f);
    EXPECT_GT(at.y, kScreenHeight / 2 - 134.0f);
    tap(at.x, at.y);
    EXPECT_EQ(events.count(kEventDialogueSkipped), 1);
    EXPECT_TRUE(dialog->getTextLabel()->isFinished());
    // The button completed the line but did not move on to the next one.
    EXPECT_EQ(dialog->getLineIndex(), 0);
}

TEST_F(DialogFrameTest, VoicesPlayOnEachPortraitsFirstPulseAndTheFirstVoiceFlagGivesSound42)
{
    // Speaker 10 with voice 1, speaker 12 with voice 2, then 10 again.
    const DialogScript script = DialogScript::fromText("header\n"
                                                       "S|dlg|1|10|-|-|first|\n"
                                                       "S|dlg|2|12|-|-|second|\n"
                                                       "S|dlg|1|10|-|-|third|\n"
                                                       "end");
    DialogFrame* dialog = addFrame();
    // The frame is given a pointer into the script, so the script is a local that lives until the
    // test ends. The flag true makes the first voice sound 42.
    dialog->setDialogue(script.findSection("S"), true);
    // No detective: the first speaker stands left, the second right.
    EXPECT_EQ(dialog->portraitOf(10), dialog->getLeftPortrait());
    EXPECT_EQ(dialog->portraitOf(12), dialog->getRightPortrait());
    EXPECT_EQ(soundCount("effect 42"), 1); // the first voice flag
    EXPECT_EQ(soundCount("effect 43"), 0);
    dialog->advance();
    dialog->advance();
    EXPECT_EQ(soundCount("effect 45"), 1);
    EXPECT_EQ(soundCount("stop 42"), 1); // the last voice is stopped first
    dialog->advance();
    dialog->advance();
    EXPECT_EQ(soundCount("effect 43"), 0); // speaker 10 spoke already
    // One pulse for each of the three lines, though just two of them came with a voice.
    EXPECT_EQ(soundCount("effect 25"), 3);
    // The third line belongs to speaker 10 again, so the bubble is back on the left side.
    EXPECT_TRUE(dialog->isBubbleOnLeft());
}

TEST_F(DialogFrameTest, AFemaleDetectiveSpeaksWithSound44)
{
    // Has to happen before setDialogue(), which plays the first line's voice at once.
    ProfileManager::getInstance()->getCurrentProfile()->setInt(ProfileValueSexID, 2);
    DialogFrame* dialog = addFrame();
    dialog->setDialogue(caseStart(), false);
    EXPECT_EQ(soundCount("effect 44"), 1);
    EXPECT_EQ(soundCount("effect 42"), 0);
}

TEST_F(DialogFrameTest, ATxtLineCostsOneTapAndShowsNothing)
{
    const DialogScript script = DialogScript::fromText("header\n"
                                                       "S|txt|0|0|-|-|plain|\n"
                                                       "S|dlg|0|0|-|-|spoken|\n"
                                                       "end");
    DialogFrame* dialog = addFrame();
    dialog->setDialogue(script.findSection("S"), false);
    EXPECT_EQ(dialog->getLineIndex(), 0);
    // The "txt" line is the current one, index 0, yet no label was made for it.
    EXPECT_EQ(dialog->getTextLabel(), nullptr);
    // With no text to complete, a single tap leaves the "txt" line. The spoken line after it needs
    // the usual two: one to complete it, one to end the dialogue.
    EXPECT_FALSE(dialog->advance());
    ASSERT_NE(dialog->getTextLabel(), nullptr);
    EXPECT_EQ(dialog->getTextLabel()->getFullText(), "spoken");
    dialog->advance();
    EXPECT_TRUE(dialog->advance());
}

TEST_F(DialogFrameTest, AFrameWithoutASectionIsOverOnTheFirstTap)
{
    DialogFrame* dialog = addFrame();
    dialog->setDialogue(StringDatabase::getInstance()->findCaseText("NoSuchSection"), false);
    EXPECT_EQ(dialog->getLeftPortrait(), nullptr);
    EXPECT_EQ(dialog->getTextLabel(), nullptr);
    // Relocalising with no line on show must pass without a label to rewrite.
    dialog->relocalize();
    EXPECT_TRUE(dialog->advance());
}

TEST_F(DialogFrameTest, AContactsSingleLineAndRelocalising)
{
    const std::string text = StringDatabase::getInstance()->getText("D_SKIP") + " the police line.";
    DialogFrame* police = addFrame();
    police->showSingleLine(DialogFrame::kContactPolice, text);
    // A contact's line brings in both portraits: the police contact, character 10, on the right
    // and the detective on the left. In case 6's dialogue the same character has no portrait.
    ASSERT_NE(police->getRightPortrait(), nullptr);
    EXPECT_EQ(police->getRightPortrait()->getTag(), 2);
    EXPECT_EQ(police->getRightPortrait()->getCharacterId(), 10);
    EXPECT_TRUE(police->getLeftPortrait()->isDetective());
    EXPECT_FALSE(police->isBubbleOnLeft());
    EXPECT_FALSE(police->getTelephone()->isVisible());
    // Completes the typing. The whole text is then in the label when it is compared after
    // relocalize().
    EXPECT_FALSE(police->advance());
    screenshot("contact_police_line.png");
    // A single line has no script line to read again: it keeps its text.
    police->relocalize();
    EXPECT_EQ(std::string(police->getTextLabel()->getString()), text);
    // A single line is the whole dialogue, so the tap after completion ends it.
    EXPECT_TRUE(police->advance());
    // Takes the frame out of the scene, so the next one stands there alone.
    police->removeFromParent(true);

    DialogFrame* wide = addFrame();
    wide->showSingleLine(DialogFrame::kContactDetectiveWide, "Thinking aloud.");
    // The wide detective line behaves like a monologue: no second portrait, the bubble on the left
    // and 670 wide instead of 500.
    EXPECT_EQ(wide->getRightPortrait(), nullptr);
    EXPECT_TRUE(wide->isBubbleOnLeft());
    EXPECT_FLOAT_EQ(wide->getBubbleWidth(), 670.0f);
    wide->removeFromParent(true);

    // A script line is shown whole in the new language.
    DialogFrame* dialog = addFrame();
    const std::vector<DialogLine>* lines = caseStart();
    dialog->setDialogue(lines, false);
    // The language changes while the line is still typing. The script line holds the texts of all
    // its languages, so the same pointer serves for the comparison below.
    StringDatabase::getInstance()->setLanguage(kLanguageGerman, false);
    dialog->relocalize();
    // Relocalising does not type the line again; it appears complete at once.
    EXPECT_TRUE(dialog->getTextLabel()->isFinished());
    EXPECT_EQ(std::string(dialog->getTextLabel()->getString()), lineText((*lines)[0], kLanguageGerman));
}

TEST_F(DialogFrameTest, WithoutThePortraitFrameAContactLineIsShownWithoutItsPortrait)
{
    // Takes away the sheet that holds ramka_01.png, so portraits can no longer be made. The next
    // line confirms it before the dialogue is tried.
    engine::CCSpriteFrameCache::instance()->removeFramesFromFile("ipad/gfx_gui.plist");
    EXPECT_EQ(GameCharacter::create("ramka_01.png"), nullptr);
    DialogFrame* dialog = addFrame();
    dialog->setDialogue(caseStart(), false);
    EXPECT_EQ(dialog->getRightPortrait(), nullptr);
    dialog->advance();
    // Read after the first line is complete, so that a pulse from the client's line would show up
    // as a difference.
    const int pulses = soundCount("effect 25");
    EXPECT_FALSE(dialog->advance()); // the client's line
    EXPECT_FALSE(dialog->isBubbleOnLeft());
    // The pulse belongs to a portrait; without one the line has its bubble and text but no sound
    // 25.
    EXPECT_EQ(soundCount("effect 25"), pulses);
    ASSERT_NE(dialog->getTextLabel(), nullptr);
    EXPECT_FALSE(dialog->getTextLabel()->getFullText().empty());
}

TEST_F(DialogFrameTest, TheTypewriterNeverSplitsACharacterAndTypesAtMostOnePerFrame)
{
    // Mixes characters of one, two and three UTF-8 bytes: plain letters and spaces, Polish
    // letters, and two Chinese signs. There are 20 characters but many more bytes.
    const std::string text = "Zażółć gęślą jaźń 侦探";
    WaitForItLabel* label = WaitForItLabel::create(text, getTypewriterFontName(), engine::CCSize2D(0, 0),
                                                   engine::CCLabelTTF::kAlignLeft, engine::CCLabelTTF::kAlignTop, 20);
    ASSERT_NE(label, nullptr);
    scene->addChild(label);
    EXPECT_EQ(std::string(label->getString()), "");
    // At 0.01 s a character, several would be due in one frame, so this speed brings out the limit
    // of one character per frame.
    label->startTyping(0.01f);
    size_t shown = 0;
    int steps = 0;
    // The limit of 100 steps ends the loop if the label never finishes; the step count at the end
    // then fails.
    while (!label->isFinished() && steps < 100) {
        frame();
        ++steps;
        const std::string now = label->getString();
        // What is on show must be the beginning of the full text.
        ASSERT_EQ(text.compare(0, now.size(), now), 0);
        if (now.size() < text.size()) {
            // The first byte not yet shown must start a character. UTF-8 continuation bytes have
            // the form 10xxxxxx, so a cut inside the two-byte "ż" (C5 BC) would find BC, and BC &
            // C0 = 80.
            ASSERT_NE(static_cast<unsigned char>(text[now.size()]) & 0xC0, 0x80) << now;
        }
        // One character per frame at most.
        EXPECT_LE(now.size() - shown, 3u);
        // Kept for the next round's difference. The limit there is 3 bytes, the size of one
        // Chinese character, the longest in this text.
        shown = now.size();
    }
    EXPECT_EQ(std::string(label->getString()), text);
    EXPECT_EQ(steps, 22); // 20 characters, the display one step behind, then finished
}

TEST_F(DialogFrameTest, AWordThatWrapsIsTypedOnItsNewLineBySpillLabel)
{
    const std::string text = "aa bb wrappingword cc";
    // The 90 wide box makes the long word move to a second line; height 0 leaves the number of
    // lines open.
    WaitForItLabel* label = WaitForItLabel::create(text, getTypewriterFontName(), engine::CCSize2D(90, 0),
                                                   engine::CCLabelTTF::kAlignLeft, engine::CCLabelTTF::kAlignTop, 20);
    ASSERT_NE(label, nullptr);
    label->setPosition(engine::CCPoint2D(100, 500));
    scene->addChild(label);
    label->startTyping(0.01f);
    std::string longest;
    for (int i = 0; i < 60 && !label->isFinished(); ++i) {
        frame();
        engine::CCLabelTTF* spill = label->getSpillLabel();
        // Passes over frames without a spill label and those where it holds a word other than the
        // long one.
        if (!spill || spill->getString()[0] != 'w')
            continue;
        // The word types on its new line while the label holds none of it; the spill sits below the first line.
        const std::string part = spill->getString();
        // The spill text grows from the front of the word and includes the space after it.
        EXPECT_EQ(std::string("wrappingword ").compare(0, part.size(), part), 0) << part;
        EXPECT_EQ(std::string(label->getString()), "aa bb");
        EXPECT_LT(spill->getPositionY(), 500.0f - label->getContentSize().height);
        // The part grows from frame to frame, so the last value stored is also the longest.
        longest = part;
    }
    // The spill label got as far as the whole word and its space before the word went over to the
    // main label.
    EXPECT_EQ(longest, "wrappingword ");
    EXPECT_TRUE(label->isFinished());
    EXPECT_EQ(label->getSpillLabel(), nullptr);
    EXPECT_EQ(std::string(label->getString()), text);
    // The scene holds just the typewriter label, so the spill label left no child behind.
    EXPECT_EQ(scene->childCount(), 1u);
}

TEST_F(DialogFrameTest, TheSkipLabelStandsOutFromTheFrameBehindIt)
{
    DialogFrame* dialog = addFrame();
    dialog->setDialogue(caseStart(), false);
    // The label is what the menu item draws; the item itself gives the position and size used
    // below.
    auto* item = static_cast<engine::CCMenuItemLabel*>(dialog->getSkipMenu()->getChildren()->objectAtIndex(0));
    auto* label = dynamic_cast<engine::CCRGBAProtocol*>(item->getLabel());
    ASSERT_NE(label, nullptr);
    const engine::CCColorRGB8 tone = label->getColor();
    const det::test::Rgba text{tone.r, tone.g, tone.b, 255};
    // What the label covers, drawn without it: every pixel keeps 4.5:1 against the label's colour.
    item->getLabel()->setVisible(false);
    // Draws the frame with the label hidden, so the pixels read below are the pure background.
    screenshot("skip_background.png");
    const engine::CCSize2D size = item->getContentSize();
    // The item's position is its centre, so half its size is taken off to get the lower left
    // corner.
    const engine::CCPoint2D corner = onScreen(item->getPositionX() - size.width / 2, item->getPositionY() - size.height / 2);
    // Starts at 21, the highest contrast ratio there is (black on white), so the first pixel can
    // already lower it.
    double worst = 21.0;
    for (int y = static_cast<int>(corner.y); y < static_cast<int>(corner.y + size.height); ++y)
        for (int x = static_cast<int>(corner.x); x < static_cast<int>(corner.x + size.width); ++x)
            worst = std::min(worst, det::test::contrastRatio(view.presentedAt(x, y), text));
    // 4.5:1 is the WCAG AA minimum for text of normal size. It is asked of the worst pixel, not of
    // an average.
    EXPECT_GE(worst, 4.5) << det::test::toString(text);
}
