// Case 3's line-up tutorial played through the real program from a new profile (tutorial on): each tap note
// closes with 63 then 69, the questions and cards the steps open lead to the accusation, "SuspectsSuccess" and
// the save; a run stopped at a step shows its window, hand and note at z 29 to 31 over what the step names.
#include "GameEndToEndFixture.h"

namespace {

std::vector<std::string> tutorialLines(const std::string& trace)
{
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tutorial step ", 0) == 0 || line.rfind("event 63 ", 0) == 0 ||
            line.rfind("event 69 ", 0) == 0 || line == "dialogue SuspectsSuccess")
            lines.push_back(line);
    return lines;
}

// Shown steps, each tap note followed by its closing.
std::vector<std::string> shownAndClosed(std::initializer_list<int> steps, std::initializer_list<int> tapNotes)
{
    std::vector<std::string> lines;
    for (int step : steps) {
        lines.push_back("tutorial step " + std::to_string(step));
        if (std::find(tapNotes.begin(), tapNotes.end(), step) != tapNotes.end()) {
            lines.push_back("event 63 kEventTutorialPopupClosed payload=data");
            lines.push_back("event 69 kEventTutorialNoteClosed payload=int=" + std::to_string(step));
        }
    }
    return lines;
}

Box boxIn(const std::string& line)
{
    std::smatch m;
    static const std::regex box(R"(box=\(([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\))");
    if (!std::regex_search(line, m, box))
        return Box{};
    return Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
}

// The box of the first dumped line that matches, false when none does.
bool boxOf(const std::string& dump, const std::string& pattern, Box& box)
{
    std::smatch m;
    if (!std::regex_search(dump, m, std::regex(pattern + R"([^\n]*)")))
        return false;
    box = boxIn(m.str());
    return box.w > 0 && box.h > 0;
}

// The dimmed rectangles of the screen's window layer: its direct children of the dimming opacity.
std::vector<Box> dimmedRects(const std::string& dump)
{
    std::vector<Box> rects;
    std::istringstream in(dump);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("    LayerWithWindows tag=7999 z=29 ", 0) == 0) {
            inside = true;
            continue;
        }
        if (inside && line.rfind("      ", 0) != 0)
            break;
        if (inside && line.rfind("      CCLayerColor ", 0) == 0 && contains(line, "opacity=125"))
            rects.push_back(boxIn(line));
    }
    return rects;
}

bool dimmedAt(const std::vector<Box>& rects, double x, double y)
{
    return std::any_of(rects.begin(), rects.end(),
                       [&](const Box& r) { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; });
}

bool overlaps(const Box& a, const Box& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class SuspectTutorialEndToEnd : public GameEndToEnd {
protected:
    // A new profile whose current case 3 holds question tokens, as its board would have left them.
    void newProfileWithQuestionTokens()
    {
        std::filesystem::remove_all(data(""));
        const Outcome r = run("--headless --fixed-step --seed 3 --frames 5 --start-case 3 --step 1");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(editSave({{R"(<Resource ID="8" Quantity="0"/>)", R"(<Resource ID="8" Quantity="20"/>)"}}));
    }
};

struct Window {
    const char* size;
    const char* script;
};

const Window kWindows[] = {{"1024x768", "case3_suspects_tutorial.txt"},
                           {"1136x640", "case3_suspects_tutorial_1136.txt"}};

} // namespace

TEST_F(SuspectTutorialEndToEnd, TheLineUpTutorialIsPlayedToItsJudgementAndSavedInBothWindows)
{
    tutorial = true;
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.size);
        newProfileWithQuestionTokens();
        const Outcome r = run(std::string("--headless --fixed-step --seed 3 --window ") + window.size +
                              " --frames 960 --start-case 3 --step 1 --input '" + det::test::sourceDir() +
                              "/tests/app_game/" + window.script + "' --trace t.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        // Each telling note closes by its tap and the step pointing at its target follows; the pointing steps
        // end by a question bought, cards turned or the accusation.
        std::vector<std::string> expected =
            shownAndClosed({201, 208, 202, 209, 203, 210, 204, 211, 205, 212, 206, 213, 207},
                           {201, 202, 203, 204, 205, 206});
        expected.push_back("dialogue SuspectsSuccess");
        EXPECT_EQ(tutorialLines(trace), expected) << trace;
        EXPECT_TRUE(inOrder(trace, {"suspects: line-up 164 165 166* 167 168 169 170", "tutorial step 208",
                                    "payload=text=Q_MAN condition=1,1", "tutorial step 209",
                                    "event 64 kEventPhotoFlipped", "event 64 kEventPhotoFlipped",
                                    "event 64 kEventPhotoFlipped", "tutorial step 203", "tutorial step 210",
                                    "payload=text=Q_HEIGHT_SHORT condition=2,0", "tutorial step 211",
                                    "event 64 kEventPhotoFlipped", "tutorial step 205", "tutorial step 212",
                                    "payload=text=Q_HAIR_WHITE condition=7,0", "tutorial step 213",
                                    "event 64 kEventPhotoFlipped", "tutorial step 207",
                                    "suspects: accused the culprit", "dialogue SuspectsSuccess", "end step 8",
                                    "minigame leaves for -333 mode 2 style 3"}))
            << trace;
        // Only the cards the steps opened were turned.
        EXPECT_EQ(linesStarting(trace, "event 64 ").size(), 5u) << trace;
        EXPECT_NE(trace.find("event 10 kEventRequestSave", trace.find("dialogue SuspectsSuccess")), std::string::npos);

        const std::string save = saveText();
        EXPECT_TRUE(contains(save, "<Tutorial Skip=\"0\" FirstEntry=\"1\">")) << save;
        // The gates the cards settle and the accusation are done; the other steps stay shown.
        for (int step : {202, 204, 206, 207})
            EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"2\"/>"))
                << step;
        for (int step : {201, 203, 205, 208, 209, 210, 211, 212, 213})
            EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"1\"/>"))
                << step;
        // The candy's chapter belongs to later line-ups.
        for (int step : {214, 215, 216, 217})
            EXPECT_FALSE(contains(save, "<TutorialProgress ID=\"" + std::to_string(step) + "\"")) << step;
        // Three questions paid: 2, 3 and 4 of the 20 tokens.
        EXPECT_TRUE(contains(save, R"(<Resource ID="8" Quantity="11"/>)")) << save;
    }
}

// Stopped at 208 (iPad) the first question's row is the one bright place, the hand under it and the note clear of
// it; at 1136x640 stopped at 210 after the list's scroll, "Short" has come into view under its window.
TEST_F(SuspectTutorialEndToEnd, AStepStoppedMidChapterShowsItsWindowHandAndNoteOverItsRow)
{
    tutorial = true;
    struct Stop {
        const char* size;
        int frames;
        int taps;  // the script's first lines played
        const char* row;
        int step;
    };
    const Stop stops[] = {{"1024x768", 168, 2, "Man", 208}, {"1136x640", 400, 8, "Short", 210}};
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.size);
        newProfileWithQuestionTokens();
        const std::string full =
            det::test::readFile(det::test::sourceDir() + "/tests/app_game/" +
                                (std::string(stop.size) == "1024x768" ? kWindows[0].script : kWindows[1].script));
        std::istringstream in(full);
        std::string taps;
        int played = 0;
        for (std::string line; played < stop.taps && std::getline(in, line);)
            if (!line.empty() && line[0] != '#') {
                taps += line + "\n";
                ++played;
            }
        const Outcome r = run(std::string("--headless --fixed-step --seed 3 --window ") + stop.size +
                              " --frames " + std::to_string(stop.frames) + " --start-case 3 --step 1 --input '" +
                              script(taps) + "' --trace t.txt --dump-nodes n.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        EXPECT_TRUE(contains(trace, "tutorial step " + std::to_string(stop.step) + "\n")) << trace;
        EXPECT_FALSE(contains(trace, "kEventSuspectQuestionBought payload=text=Q_" +
                                         std::string(stop.step == 208 ? "MAN" : "HEIGHT_SHORT")));
        const std::string dump = file("n.txt");
        Box layer{}, hand{}, note{}, row{};
        ASSERT_TRUE(boxOf(dump, "\n    LayerWithWindows tag=7999 z=29 ", layer)) << dump;
        ASSERT_TRUE(boxOf(dump, "\n    TutorialArrow tag=8000 z=30 ", hand)) << dump;
        ASSERT_TRUE(boxOf(dump, "\n    TutorialNote tag=80001 z=31 ", note)) << dump;
        ASSERT_TRUE(boxOf(dump, std::string("DetLocalizedLabelTTF tag=123 [^\\n]*text=\"") + stop.row + "\"", row))
            << dump;
        const std::vector<Box> dimmed = dimmedRects(dump);
        ASSERT_FALSE(dimmed.empty()) << dump;
        const double rowX = row.x + row.w / 2, rowY = row.y + row.h / 2;
        EXPECT_FALSE(dimmedAt(dimmed, rowX, rowY)) << "the row lies in the window";
        EXPECT_TRUE(dimmedAt(dimmed, rowX, rowY + 60)) << "the row above is dimmed";
        EXPECT_TRUE(dimmedAt(dimmed, 900, 300)) << "the cards are dimmed";
        // The hand comes up from under the row; the note stands clear of it.
        EXPECT_LT(hand.y, row.y);
        EXPECT_GT(hand.y + hand.h, row.y);
        EXPECT_FALSE(overlaps(note, Box{16, row.y - 18, 400, 60})) << "the note covers the row";
    }
}
