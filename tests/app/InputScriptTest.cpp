// The input script: gestures expand to finger steps on free fingers, frames stay ordered,
// and every malformed line is refused with its number.
#include "app/InputScript.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/TestFiles.h"

namespace {

using Kind = app::ScriptStep::Kind;

// Parses a script that must be accepted and returns it. The text also goes to writeFuzzSeed under
// a name made from its hash, so equal texts share a name and different scripts normally do not
// collide. A failed parse is recorded without stopping the test, because ASSERT cannot be used in
// a function that returns a value.
app::InputScript parseOk(const std::string& text) {
    app::InputScript s;
    std::string error;
    EXPECT_TRUE(s.parse(text, error)) << error;
    det::test::writeFuzzSeed("fuzz_input_script", "valid-" + std::to_string(std::hash<std::string>()(text)), text);
    return s;
}

TEST(InputScript, TapHoldAndDragExpandIntoFingerSteps) {
    app::InputScript s = parseOk(
        "# comment line\n"
        "\n"
        "0 tap 10 20   # trailing comment\n"
        "5 drag 0 0 30 60 3\n"
        "5 hold 7.5 8.25 2\n");
    const auto& st = s.steps();
    // The tap and the hold give a down and an up each; the drag gives a down, three moves and an
    // up.
    ASSERT_EQ(st.size(), 2u + 5u + 2u);
    // tap: down at 0, up at 1, same place, finger 0
    EXPECT_EQ(st[0].kind, Kind::Down);
    EXPECT_EQ(st[0].frame, 0);
    EXPECT_EQ(st[1].kind, Kind::Up);
    EXPECT_EQ(st[1].frame, 1);
    EXPECT_FLOAT_EQ(st[1].x, 10);
    EXPECT_FLOAT_EQ(st[1].y, 20);
    EXPECT_EQ(st[0].line, 3);
    // Frame 5: drag down (finger 0, free again), hold down (finger 1: the drag holds finger 0).
    EXPECT_EQ(st[2].frame, 5);
    EXPECT_EQ(st[2].kind, Kind::Down);
    EXPECT_EQ(st[2].finger, 0);
    EXPECT_EQ(st[3].frame, 5);
    EXPECT_EQ(st[3].kind, Kind::Down);
    EXPECT_EQ(st[3].finger, 1);
    EXPECT_FLOAT_EQ(st[3].x, 7.5f);
    // Drag moves in equal steps, one a frame, and lifts on the last step's frame.
    const float expectX[] = {10, 20, 30};
    int moves = 0;
    for (const auto& step : st)
        if (step.kind == Kind::Move) {
            EXPECT_EQ(step.frame, 6 + moves);
            EXPECT_FLOAT_EQ(step.x, expectX[moves]);
            EXPECT_FLOAT_EQ(step.y, expectX[moves] * 2);
            ++moves;
        }
    EXPECT_EQ(moves, 3);
    // The hold lifts at frame 5 + 2 = 7, so the drag's lift at 5 + 3 = 8 comes last. It shares
    // that frame with the last move and must follow it, or the finger would move after it was up.
    EXPECT_EQ(st.back().kind, Kind::Up);
    EXPECT_EQ(st.back().frame, 8);
    EXPECT_EQ(st.back().finger, 0);
    EXPECT_EQ(s.lastFrame(), 8);
    // Sorted by frame, script order kept within a frame.
    for (size_t i = 1; i < st.size(); ++i) EXPECT_LE(st[i - 1].frame, st[i].frame);
}

TEST(InputScript, ExplicitFingersKeysTextAndWindowEvents) {
    // The strings pass through two layers of escapes: \\\" in the source is \" in the script and a
    // plain quote in the result. Four window events share frame 6 and must keep their written
    // order.
    app::InputScript s = parseOk(
        "0 down 3 1 2\n"
        "1 move 3 4 5\n"
        "2 up 3\n"
        "2 down 4 0 0\n"
        "3 cancel 4 9 9\n"
        "4 key back\n"
        "4 key escape\n"
        "4 key menu\n"
        "4 key backspace\n"
        "4 key return\n"
        "5 text \"say \\\"hi\\\" # not a comment\\n\"\n"
        "5 text żółw\n"
        "6 focus-lost\n6 focus-gained\n6 minimize\n6 restore\n"
        "7 screenshot shot.png\n"
        "8 quit\n"
        "9 resize 800 400\n");
    const auto& st = s.steps();
    // Each of these lines gives exactly one step, so st[i] belongs to the script's line i + 1.
    ASSERT_EQ(st.size(), 19u);
    EXPECT_EQ(st[2].kind, Kind::Up);
    EXPECT_FLOAT_EQ(st[2].x, 4);  // where the finger last was
    EXPECT_FLOAT_EQ(st[2].y, 5);
    EXPECT_EQ(st[4].kind, Kind::Cancel);
    EXPECT_FLOAT_EQ(st[4].x, 9);
    // back and escape give the same kind. return has no kind of its own and arrives as a text step
    // holding a newline.
    const Kind keys[] = {Kind::BackKey, Kind::BackKey, Kind::MenuKey, Kind::Backspace, Kind::Text};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(st[5 + i].kind, keys[i]) << i;
    EXPECT_EQ(st[9].text, "\n");
    // A # inside quotes is kept as text, while outside quotes it starts a comment.
    EXPECT_EQ(st[10].text, "say \"hi\" # not a comment\n");
    // A single word needs no quotes, and its UTF-8 bytes come through unchanged.
    EXPECT_EQ(st[11].text, "żółw");
    EXPECT_EQ(st[12].kind, Kind::FocusLost);
    EXPECT_EQ(st[13].kind, Kind::FocusGained);
    EXPECT_EQ(st[14].kind, Kind::Minimize);
    EXPECT_EQ(st[15].kind, Kind::Restore);
    EXPECT_EQ(st[16].kind, Kind::Screenshot);
    EXPECT_EQ(st[16].text, "shot.png");
    EXPECT_EQ(st[17].kind, Kind::Quit);
    EXPECT_EQ(st[18].kind, Kind::Resize);
    EXPECT_FLOAT_EQ(st[18].x, 800);
    EXPECT_FLOAT_EQ(st[18].y, 400);
}

TEST(InputScript, GesturesAvoidFingersHeldByEarlierLinesAndRunOutAtTen) {
    std::string text = "0 down 0 1 1\n";
    for (int i = 0; i < 9; ++i) text += "1 hold 5 5 10\n";
    app::InputScript s = parseOk(text);
    int highest = -1;
    for (const auto& st : s.steps()) highest = std::max(highest, st.finger);
    EXPECT_EQ(highest, 9);
    app::InputScript full;
    std::string error;
    EXPECT_FALSE(full.parse(text + "2 tap 1 1\n", error));
    EXPECT_EQ(error, "line 11: no free finger");
    // After the holds end, fingers are free again.
    parseOk(text + "12 tap 1 1\n");
}

TEST(InputScript, AScriptCannotAskForMoreStepsThanMemoryHolds) {
    // A long hold is two steps; a drag is one step a frame, so drags are bounded, and so is
    // the whole script.
    parseOk("0 hold 1 1 1000000000\n0 drag 1 1 2 2 10000\n");
    std::string text;
    // A drag of 10000 frames makes 10002 steps: 99 of them give 990198 and the hundredth passes
    // 1000000. Starting them 10001 frames apart lets each one lift before the next begins, so the
    // script does not run out of fingers first.
    for (int i = 0; i < 101; ++i) text += std::to_string(i * 10001) + " drag 1 1 2 2 10000\n";
    app::InputScript s;
    std::string error;
    EXPECT_FALSE(s.parse(text, error));
    EXPECT_EQ(error, "line 100: more than 1000000 steps");
    // A refused script keeps nothing, not even the 99 drags that fitted.
    EXPECT_TRUE(s.steps().empty());
}

// takeFrame(n) returns the steps up to and including frame n that have not been taken yet, so a
// caller that skips frames still gets every step, in order.
TEST(InputScript, TakeFrameHandsOutEachFrameOnce) {
    app::InputScript s = parseOk("0 tap 1 1\n3 key back\n3 key menu\n");
    EXPECT_EQ(s.takeFrame(0).size(), 1u);
    EXPECT_EQ(s.takeFrame(0).size(), 0u);
    EXPECT_EQ(s.takeFrame(2).size(), 1u);  // the tap's up at frame 1, late but not lost
    EXPECT_EQ(s.takeFrame(3).size(), 2u);
    EXPECT_TRUE(s.takeFrame(100).empty());
}

TEST(InputScript, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Several rows sit just past a limit: finger 10, 10001 drag frames. A frame number may repeat
    // but not go back. "quit now" is refused as an unknown command because quit takes no argument.
    // In the last row the hold has taken finger 0 until frame 5, so an explicit down on it at
    // frame 2 clashes.
    const Case cases[] = {
        {"tap 1 2", "line 1: bad frame number 'tap'"},
        {"-1 tap 1 2", "line 1: bad frame number '-1'"},
        {"5", "line 1: expected '<frame> <command> ...'"},
        {"5 tap 1 2\n4 tap 1 2", "line 2: frame 4 comes before frame 5"},
        {"0 tap 1", "line 1: expected 'tap X Y'"},
        {"0 tap 1 nan", "line 1: bad coordinate 'nan'"},
        {"0 tap 1 2e9", "line 1: bad coordinate '2e9'"},
        {"0 hold 1 2 0", "line 1: bad frame count '0' (1 to 1099511627776)"},
        {"0 drag 1 2 3 4 10001", "line 1: bad frame count '10001' (1 to 10000)"},
        {"0 drag 1 2 3 4", "line 1: expected 'drag X1 Y1 X2 Y2 FRAMES'"},
        {"0 down 10 1 1", "line 1: bad finger '10' (0 to 9)"},
        {"0 down 1 1 1\n1 down 1 2 2", "line 2: finger 1 is already down"},
        {"0 move 2 1 1", "line 1: finger 2 is not down"},
        {"0 down 2 1 1\n1 up 2\n2 up 2", "line 3: finger 2 is not down"},
        {"0 down 2 1 1\n1 up 2 5", "line 2: give both X and Y, or neither"},
        {"0 key shift", "line 1: unknown key 'shift'"},
        {"0 text \"open", "line 1: unclosed quote"},
        {"0 text \"a\\q\"", "line 1: unknown escape \\q"},
        {"0 text \"\"", "line 1: empty text"},
        {"0 text a b", "line 1: expected 'text \"TEXT\"'"},
        {"0 quit now", "line 1: unknown command 'quit'"},
        {"0 jump", "line 1: unknown command 'jump'"},
        {"0 resize 800", "line 1: expected 'resize WIDTH HEIGHT'"},
        {"0 resize 0 600", "line 1: bad window size '0' (1 to 16384)"},
        {"0 resize 800 60000", "line 1: bad window size '60000' (1 to 16384)"},
        {"0 hold 1 1 5\n2 down 0 3 3", "line 2: finger 0 is already down"},
    };
    for (const Case& c : cases) {
        app::InputScript s;
        std::string error;
        EXPECT_FALSE(s.parse(c.text, error)) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made here
        // too.
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_TRUE(s.steps().empty());
    }
}

TEST(InputScript, LoadNamesTheFileInErrors) {
    det::test::TempDir dir;
    // If the carriage return stayed on the line, the key name would be "back\r" and be refused.
    // The tap gives two steps and the key one, three in all.
    const std::string good = dir.write("good.txt", "0 tap 1 1\r\n2 key back\r\n");
    const std::string bad = dir.write("bad.txt", "0 tap 1 1\nx tap 1 1\n");
    app::InputScript s;
    std::string error;
    EXPECT_TRUE(s.load(good, error)) << error;  // CRLF line ends are fine
    EXPECT_EQ(s.steps().size(), 3u);
    // The same object is loaded again after a success, so a failure must be reported whatever it
    // held before.
    EXPECT_FALSE(s.load(bad, error));
    EXPECT_EQ(error, bad + ": line 2: bad frame number 'x'");
    EXPECT_FALSE(s.load(dir.path() + "/missing.txt", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
