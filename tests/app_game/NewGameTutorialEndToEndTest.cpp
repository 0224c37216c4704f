// End-to-end runs of the tutorial: a new game through its first board and office steps.
#include "GameEndToEndFixture.h"

namespace {

class NewGameTutorialEndToEnd : public GameEndToEnd {
protected:
    NewGameTutorialEndToEnd() { tutorial = true; }
};

// Trace lines that tell the tutorial's course: steps shown, notes closed and the dialogues.
std::vector<std::string> tutorialCourse(const std::string& trace)
{
    return linesStarting(trace, {"tutorial shows ", "event 63 ", "event 69 ", "dialogue "});
}

} // namespace

TEST_F(NewGameTutorialEndToEnd, ANewGamePlaysTheTutorialThroughTheMirrorAndItsFirstBoardToTheOffice)
{
    const std::string input = det::test::sourceDir() + "/tests/app_game/new_game_tutorial.txt";
    const Outcome r = run("--headless --fixed-step --seed 2 --frames 3150 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene IntroScene", "dialogue GameStart", "tutorial shows 1\n", "office touch 8",
                                "profile created", "tutorial shows 2\n", "scene CustomizationScreen",
                                "tutorial shows 5\n", "mirror left", "event 25 kEventStartCase",
                                "event 54 kEventCaseStarted", "dialogue CaseStart", "scene PrototypeBoardScene",
                                "tutorial shows 100\n", "dialogue PuzzleSuccess", "dialogue CaseSuccess",
                                "scene Office", "event 40 kEventCaseSuccess payload=int=2",
                                "tutorial shows 10\n"}))
        << trace;
    // The board's steps in order; 103's note brings 104 before its own close is announced, and only the two
    // tap notes post 69. Case 2's moves are unlimited until its last task is done: 105 ends unseen with that
    // task, and the board is left before another turn could settle 106.
    const std::vector<std::string> course = tutorialCourse(trace.substr(trace.find("scene PrototypeBoardScene")));
    EXPECT_EQ(course, (std::vector<std::string>{"tutorial shows 100", "tutorial shows 101",
                                                "tutorial shows 102", "tutorial shows 103",
                                                "event 63 kEventTutorialPopupClosed payload=data", "tutorial shows 104",
                                                "event 69 kEventTutorialNoteClosed payload=int=103",
                                                "event 63 kEventTutorialPopupClosed payload=data",
                                                "event 69 kEventTutorialNoteClosed payload=int=104",
                                                "dialogue PuzzleSuccess", "dialogue CaseSuccess", "tutorial shows 10"}))
        << trace;

    const std::string save = saveText();
    EXPECT_TRUE(contains(save, "<Tutorial Skip=\"0\" FirstEntry=\"0\">")) << save;
    for (int step : {1, 2, 3, 4, 5, 100, 101, 102, 104, 105})
        EXPECT_EQ(savedTutorialStatus(save, step), 2) << "step " << step << "\n" << save;
    // A tap note's close leaves its step shown.
    EXPECT_EQ(savedTutorialStatus(save, 103), 1) << save;
    EXPECT_EQ(savedTutorialStatus(save, 6), -1) << save;
    EXPECT_EQ(linesStarting(trace, "event 69 ").size(), 2u) << trace;
    tinyxml2::XMLDocument document;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), document));
    bool solved = false;
    const tinyxml2::XMLElement* cases = document.RootElement()->FirstChildElement("Cases");
    ASSERT_NE(cases, nullptr);
    for (const tinyxml2::XMLElement* c = cases->FirstChildElement("Case"); c; c = c->NextSiblingElement("Case"))
        if (c->IntAttribute("ID") == 2)
            solved = c->BoolAttribute("Solved");
    EXPECT_TRUE(solved) << save;
}
