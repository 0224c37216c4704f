// The tutorial's chapters played through the real program from a new profile (tutorial on): each tap note
// closes with 63 then 69, the chapter reaches its judgement and the save keeps the steps' statuses; a run
// stopped at a step shows that step's pieces over the screen at z 29 to 31.
#include "GameEndToEndFixture.h"

namespace {

// The trace's tutorial lines: steps shown, notes closed, and the given judgement.
std::vector<std::string> tutorialLines(const std::string& trace, const std::string& judgement)
{
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("tutorial step ", 0) == 0 || line.rfind("event 63 ", 0) == 0 ||
            line.rfind("event 69 ", 0) == 0 || line == judgement)
            lines.push_back(line);
    return lines;
}

// A tap note's closing in the trace.
std::vector<std::string> closed(int step)
{
    return {"event 63 kEventTutorialPopupClosed payload=data",
            "event 69 kEventTutorialNoteClosed payload=int=" + std::to_string(step)};
}

std::vector<std::string> shown(int step)
{
    return {"tutorial step " + std::to_string(step)};
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The box of the first dumped node whose line matches.
bool boxOf(const std::string& dump, const std::string& pattern, Box& box)
{
    std::smatch m;
    const std::regex line(pattern + R"([^\n]*box=\(([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\))");
    if (!std::regex_search(dump, m, line))
        return false;
    box = Box{std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])};
    return true;
}

struct Window {
    const char* size;
    const char* script;
};

// The shared fixture under a suite name of this file's own.
class TutorialEndToEnd : public GameEndToEnd {};

const Window kRoomWindows[] = {{"1024x768", "case5_room_tutorial.txt"}, {"1136x640", "case5_room_tutorial_1136.txt"}};

} // namespace

TEST_F(TutorialEndToEnd, TheRoomTutorialIsWalkedToItsJudgementAndSavedInBothWindows)
{
    tutorial = true;
    for (const Window& window : kRoomWindows) {
        SCOPED_TRACE(window.size);
        // A new profile each time: the first run finishes the case, and a finished case has no tutorial.
        std::filesystem::remove_all(data(""));
        const Outcome r = run(std::string("--headless --fixed-step --seed 5 --window ") + window.size +
                              " --frames 3200 --start-case 5 --step 1 --input '" + det::test::sourceDir() +
                              "/tests/app_game/" + window.script + "' --trace t.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        // From the first note to room 4 by the plan's rooms, the piece, the item and the solution.
        EXPECT_EQ(tutorialLines(trace, "dialogue SearchSuccess"),
                  joined({shown(401), closed(401), shown(402), closed(402), shown(403), shown(404), closed(404),
                          shown(405), shown(413), shown(414), shown(415), shown(406), shown(417), closed(417),
                          shown(408), shown(409), closed(409), shown(416), {"dialogue SearchSuccess"}}))
            << trace;
        // Rooms 7 and 6 go on to the walk's next step instead of telling their entry.
        EXPECT_TRUE(inOrder(trace, {"event 30 kEventRoomEntered payload=pointer=(nil) condition=8,1",
                                    "event 30 kEventRoomEntered payload=pointer=(nil) condition=8,2",
                                    "event 30 kEventRoomEntered payload=pointer=(nil) condition=4,1",
                                    "event 32 kEventRoomsFurnitureSearched payload=pointer=(nil) condition=4,-1",
                                    "final solution right item 50", "dialogue SearchSuccess"}))
            << trace;
        EXPECT_NE(trace.find("event 10 kEventRequestSave", trace.find("dialogue SearchSuccess")), std::string::npos);
        const std::string save = saveText();
        EXPECT_TRUE(contains(save, "<Tutorial Skip=\"0\" FirstEntry=\"1\">")) << save;
        // Notes that only inform stay shown; the steps the walk ends are done, and so are those the right item
        // makes needless.
        for (int step : {401, 402, 403, 405, 406, 408, 409, 413, 414, 415, 417})
            EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"1\"/>"))
                << step;
        for (int step : {404, 410, 411, 412, 416})
            EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"2\"/>"))
                << step;
        EXPECT_FALSE(contains(save, "<TutorialProgress ID=\"407\"")) << "piece 4 was searched first";
    }
}

TEST_F(TutorialEndToEnd, TheRoomTutorialStoppedAtTheClockStepShowsItsPiecesUnderTheClock)
{
    tutorial = true;
    const std::pair<const char*, const char*> windows[] = {{"1024x768", "100 tap 881 264\n140 tap 290 638\n"},
                                                           {"1136x640", "100 tap 937 200\n140 tap 300 522\n"}};
    for (const auto& [window, taps] : windows) {
        SCOPED_TRACE(window);
        const Outcome r = run(std::string("--headless --fixed-step --seed 5 --window ") + window +
                              " --frames 190 --start-case 5 --step 1 --input '" + script(taps) +
                              "' --trace t.txt --dump-nodes n.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        EXPECT_TRUE(contains(trace, "tutorial step 402\n")) << trace;
        const std::string dump = file("n.txt");
        Box windows{}, arrow{}, note{}, clock{};
        ASSERT_TRUE(boxOf(dump, "\n    LayerWithWindows tag=7999 z=29 ", windows)) << dump;
        ASSERT_TRUE(boxOf(dump, "\n    TutorialArrow tag=8000 z=30 ", arrow)) << dump;
        ASSERT_TRUE(boxOf(dump, "\n    TutorialNote tag=80001 z=31 ", note)) << dump;
        ASSERT_TRUE(boxOf(dump, "\n    ClockWidget ", clock)) << dump;
        // The arrow stands under the clock and points up at it.
        const double middle = arrow.x + arrow.w / 2;
        EXPECT_GT(middle, clock.x);
        EXPECT_LT(middle, clock.x + clock.w);
        EXPECT_LE(arrow.y + arrow.h, clock.y + 1);
        EXPECT_TRUE(contains(dump, "text=\"Tap to continue\""));
    }
}

TEST_F(TutorialEndToEnd, TheCityTutorialIsPlayedToItsJudgementAt1136x640)
{
    tutorial = true;
    const Outcome r = run("--headless --fixed-step --seed 4 --window 1136x640 --frames 1250 --start-case 4 --step 1 "
                          "--input '" + det::test::sourceDir() + "/tests/app_game/case4_city_tutorial_1136.txt' "
                          "--trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_EQ(tutorialLines(trace, "dialogue CitySuccess"),
              joined({shown(301), closed(301), shown(302), shown(303), shown(304), shown(318), shown(305), shown(313),
                      shown(306), shown(314), shown(307), closed(307), shown(308), {"dialogue CitySuccess"}}))
        << trace;
    EXPECT_TRUE(contains(trace, "final solution right block 2,1")) << trace;
    EXPECT_NE(trace.find("event 10 kEventRequestSave", trace.find("dialogue CitySuccess")), std::string::npos);
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"301\" Status=\"2\"/>")) << save;
    EXPECT_TRUE(contains(save, "<TutorialProgress ID=\"308\" Status=\"2\"/>")) << save;
}
