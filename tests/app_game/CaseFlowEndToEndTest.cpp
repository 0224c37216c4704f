// End-to-end runs of a case's flow: Continue with a case left in each of its saved states, and case 6's room
// search, whose evidence only a tool opens.
#include "GameEndToEndFixture.h"

namespace {

std::string scriptPath(const char* name)
{
    return det::test::sourceDir() + "/tests/app_game/" + name;
}

// The trace's part from the first line that starts with the mark (empty when none).
std::string from(const std::string& trace, const std::string& mark)
{
    const size_t at = trace.find(mark);
    return at == std::string::npos ? std::string() : trace.substr(at);
}

class CaseFlowEndToEnd : public GameEndToEnd {};

class ContinueFromSave : public GameEndToEnd {
protected:
    // A new game with the case then set up from the command line: its save keeps the case as the current one,
    // not yet started.
    std::string runningCaseSave(int caseId)
    {
        Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        r = run("--headless --fixed-step --frames 5 --seed 1 --start-case " + std::to_string(caseId) + " --step 0");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        const std::string text = det::test::readFile(data("profilesave0.rvk"));
        EXPECT_TRUE(contains(saveText(), "Started=\"0\" ID=\"" + std::to_string(caseId) + "\"")) << saveText();
        return text;
    }
};

} // namespace

// Continue on the main menu, then the offer's Continue: where the case goes on is read from its saved state.
TEST_F(ContinueFromSave, EachSavedStateOfTheCaseGoesOnWhereItStopped)
{
    const std::string base = runningCaseSave(6);
    ASSERT_FALSE(base.empty());
    const std::string steps = "<Minigame MinigameID=\"0\" Completed=\"1\"/><Minigame MinigameID=\"1\" Completed=\"1\"/>"
                              "<Minigame MinigameID=\"2\" Completed=\"1\"/><Minigame MinigameID=\"3\" Completed=\"1\"/>";
    struct Row {
        const char* state;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* transition;
        const char* scene;
    };
    const std::string started = "Started=\"1\" ID=\"6\"";
    const std::vector<Row> rows = {
        {"not started", {}, "transition to -1 mode 1 style 1", "scene Office"},
        {"nothing entered",
         {{"Started=\"0\" ID=\"6\"", started}, {"PuzzlesEntered=\"1\"", "PuzzlesEntered=\"0\""}},
         "transition to -1 mode 1 style 2", "scene Office"},
        {"at its first step", {{"Started=\"0\" ID=\"6\"", started}}, "transition to 0 mode 0 style 2",
         "scene PrototypeBoardScene"},
        {"at its second step",
         {{"Started=\"0\" ID=\"6\">", started + "><Minigame MinigameID=\"0\" Completed=\"1\"/>"}},
         "transition to 1 mode 0 style 5", "scene CityScene"},
        {"every step played", {{"Started=\"0\" ID=\"6\">", started + ">" + steps}}, "transition to -333 mode 2 style 3",
         "scene Office"},
        {"failed", {{"Failed=\"0\"", "Failed=\"1\""}, {"Started=\"0\" ID=\"6\"", started}},
         "transition to -333 mode 2 style 4", "scene Office"},
    };
    const std::string input = scriptPath("continue_not_started.txt");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        dir.write("data/profilesave0.rvk", base);
        bool edited = true;
        for (const auto& [pattern, replacement] : row.edits)
            edited = edited && editSave({{pattern, replacement}});
        ASSERT_TRUE(edited);
        const Outcome r = run("--headless --fixed-step --seed 1 --frames 480 --input '" + input + "' --trace t.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = from(file("t.txt"), "scene MainMenu");
        EXPECT_TRUE(inOrder(trace, {row.transition, "scene DetectiveTransition", row.scene})) << trace;
        EXPECT_EQ(linesStarting(trace, "transition to ").size(), 1u) << trace;
        EXPECT_FALSE(contains(trace, "event 118 ")) << "the case is not given up";
    }
}

// The cases that teach the game may not be given up while unsolved: the offer then has no such button.
TEST_F(ContinueFromSave, AnUnsolvedTutorialCaseOffersNoGivingUp)
{
    struct Row {
        int caseId;
        bool solved;
        bool canGiveUp;
    };
    for (const Row& row : {Row{3, false, false}, Row{150, false, false}, Row{3, true, true}, Row{6, false, true}}) {
        SCOPED_TRACE(std::to_string(row.caseId) + (row.solved ? " solved" : " unsolved"));
        dir.write("data/profilesave0.rvk", runningCaseSave(row.caseId));
        if (row.solved) {
            ASSERT_TRUE(editSave({{"(<Case ID=\"" + std::to_string(row.caseId) + "\" [^>]*?)Solved=\"0\"", "$1Solved=\"1\""}}));
        }
        const Outcome r = run("--headless --fixed-step --seed 1 --frames 230 --input '" + script("180 tap 512 300\n") +
                              "' --dump-nodes n.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string nodes = file("n.txt");
        EXPECT_TRUE(contains(nodes, "ContinueMinigamePopup")) << nodes;
        EXPECT_EQ(contains(nodes, "text=\"Give up\""), row.canGiveUp) << nodes;
    }
}

// The room step of case 6 hides its evidence behind a lock: only a tool opens the cupboard.
TEST_F(CaseFlowEndToEnd, CaseSixsRoomSearchOpensTheLockedCupboardWithAToolAndNamesTheEvidence)
{
    const Outcome r = run("--headless --fixed-step --seed 6 --frames 1480 --start-case 6 --step 3 --input '" +
                          scriptPath("case6_room.txt") + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene RoomScene", "event 30 kEventRoomEntered payload=pointer=(nil) condition=3,1",
                                "analytics Buy tool Tool name=229", "event 6 kEventAbilityActivated",
                                "event 32 kEventRoomsFurnitureSearched payload=pointer=(nil) condition=9,-1",
                                "event 33 kEventRoomsItemSearched payload=pointer=(nil) condition=50,-1",
                                "final solution right item 50", "event 87 kAchievementRoomsSolved", "dialogue SearchSuccess",
                                "end step 8", "minigame leaves for -333 mode 2 style 3", "event 26 kEventNextMinigame",
                                "event 10 kEventRequestSave", "scene DetectiveTransition"}))
        << trace;
    EXPECT_FALSE(contains(trace, "SearchFail")) << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* current = save.RootElement()->FirstChildElement("CurrentCase");
    ASSERT_NE(current, nullptr);
    const tinyxml2::XMLElement* info = current->FirstChildElement("CaseInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->IntAttribute("ID"), 6);
    EXPECT_EQ(info->IntAttribute("Failed"), 0);
}
