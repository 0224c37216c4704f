// End-to-end runs of the board tutorials: a new game's first board at 1136x640, and case 3's board from a save in
// which case 2 was started and is solved.
#include "GameEndToEndFixture.h"

namespace {

class BoardTutorialEndToEnd : public GameEndToEnd {
protected:
    BoardTutorialEndToEnd() { tutorial = true; }

    // Case 2 started once (its start unlocks the chains of kinds 2, 3 and 5) and then marked solved.
    bool saveWithCaseTwoSolved()
    {
        const Outcome r = run("--headless --fixed-step --seed 2 --frames 100 --start-case 2 --step 0");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.exitCode == 0 && editSave({{R"((<Case ID="2" [^>]*?)Solved="0")", "$1Solved=\"1\""}});
    }
};

// The steps shown, the notes closed (69), the chains collected (56) and the tools used (82), in trace order.
std::vector<std::string> tutorialCourse(const std::string& trace)
{
    return linesStarting(trace, {"tutorial shows ", "event 69 ", "event 56 ", "event 70 ", "event 82 "});
}

} // namespace

// The 1024x768 run is NewGameTutorialEndToEnd's; the same course at the other window shape.
TEST_F(BoardTutorialEndToEnd, ANewGamesFirstBoardAt1136x640)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/new_game_tutorial_1136.txt";
    const Outcome r =
        run("--headless --fixed-step --seed 2 --window 1136x640 --frames 3150 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"dialogue GameStart", "tutorial shows 1\n", "profile created", "tutorial shows 5\n",
                                "event 54 kEventCaseStarted", "scene PrototypeBoardScene", "dialogue PuzzleSuccess",
                                "dialogue CaseSuccess", "scene Office", "tutorial shows 10\n"}))
        << trace;
    const size_t board = trace.find("scene PrototypeBoardScene");
    ASSERT_NE(board, std::string::npos) << trace;
    const std::string chain = "event 56 kEventChainCollected payload=none";
    // 105 ends unseen with the last task (moves are unlimited until then) and 106 is not reached on this board.
    const std::vector<std::string> expected{
        "tutorial shows 100", chain, "tutorial shows 101", chain, "tutorial shows 102", chain, "tutorial shows 103",
        "tutorial shows 104", "event 69 kEventTutorialNoteClosed payload=int=103",
        "event 69 kEventTutorialNoteClosed payload=int=104", chain};
    EXPECT_EQ(tutorialCourse(trace.substr(board, trace.find("dialogue PuzzleSuccess") - board)), expected) << trace;
    EXPECT_EQ(linesStarting(trace, "event 69 ").size(), 2u) << trace;
    const std::string save = saveText();
    for (int step : {1, 2, 3, 4, 5, 100, 101, 102, 104, 105})
        EXPECT_EQ(savedTutorialStatus(save, step), 2) << "step " << step << "\n" << save;
    EXPECT_EQ(savedTutorialStatus(save, 103), 1) << save;
    EXPECT_TRUE(std::regex_search(save, std::regex(R"(<Case ID="2" [^>]*Solved="1")"))) << save;
}

// Plays case 3's board from a save with case 2 solved and checks the tutorial's course in the trace.
class CaseThreeBoardTutorial : public BoardTutorialEndToEnd {
protected:
    void play(const std::string& script, const std::string& window)
    {
        ASSERT_TRUE(saveWithCaseTwoSolved());
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + script;
        const Outcome r = run("--headless --fixed-step --seed 2 --frames 2900 " + window +
                              " --start-case 3 --step 0 --input '" + input + "' --trace t.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        const size_t board = trace.find("scene PrototypeBoardScene");
        ASSERT_NE(board, std::string::npos) << trace;
        const std::string chain = "event 56 kEventChainCollected payload=none";
        // Ability 20 is owned from the start, so its step leads; the swipe that ends it lets 107 follow with the
        // board untouched. Each chain step waits for its chain (108 the ten footprints, 117 and 132 one kind-8
        // piece each, 114 twenty footprints, 118 two kind-8 pieces) and each tap note posts one 69. Step 121
        // waits for tool 153, the case's gift: its refill is 114's board, and 122 shows until the tool's end.
        const std::vector<std::string> script{
            "tutorial shows 126", "tutorial shows 107", "event 70 kEventChainRewardPopupRemoved payload=none",
            "tutorial shows 108", chain, "tutorial shows 116", "event 69 kEventTutorialNoteClosed payload=int=116",
            "tutorial shows 117", chain, "tutorial shows 132", chain, "tutorial shows 120",
            "event 69 kEventTutorialNoteClosed payload=int=120", "tutorial shows 121",
            "event 82 kAchievementToolUsedOfType payload=int=153", "tutorial shows 122", "tutorial shows 114", chain,
            "tutorial shows 118", chain, "tutorial shows 133", "event 69 kEventTutorialNoteClosed payload=int=133"};
        const std::vector<std::string> course = tutorialCourse(trace.substr(board));
        ASSERT_GE(course.size(), script.size()) << trace;
        EXPECT_EQ(std::vector<std::string>(course.begin(), course.begin() + static_cast<long>(script.size())), script)
            << trace;
        // Then free play: the wildcard's note, the tasks left, and the board is won. Step 134 waits for one move
        // left with the fifth task open, which unlimited moves give only at the last task's end: it never shows.
        EXPECT_TRUE(inOrder(trace.substr(board), {"event 69 kEventTutorialNoteClosed payload=int=133", "tutorial shows 139",
                                                  "event 69 kEventTutorialNoteClosed payload=int=139",
                                                  "dialogue PuzzleSuccess", "scene DetectiveTransition"}))
            << trace;
        EXPECT_EQ(linesStarting(trace, "tutorial shows 134").size(), 0u) << trace;
        EXPECT_EQ(linesStarting(trace, "event 69 ").size(), 4u) << trace;

        // The board's end saved the steps (2 finished by the script, 1 shown) and the tool's spent stock.
        const std::string save = saveText();
        for (int step : {107, 108, 114, 117, 118, 132, 139})
            EXPECT_EQ(savedTutorialStatus(save, step), 2) << "step " << step << "\n" << save;
        for (int step : {116, 120, 121, 122, 126, 133})
            EXPECT_EQ(savedTutorialStatus(save, step), 1) << "step " << step << "\n" << save;
        EXPECT_TRUE(contains(save, R"(<Ability ID="153" Visible="1" Purchased="0" Quantity="0")")) << save;
    }
};

TEST_F(CaseThreeBoardTutorial, ShowsItsStepsInTheDriversOrder)
{
    play("case3_board_tutorial.txt", "");
}

TEST_F(CaseThreeBoardTutorial, ShowsItsStepsInTheDriversOrderAt1136x640)
{
    play("case3_board_tutorial_1136.txt", "--window 1136x640");
}
