// A whole case played end to end through the real program: case 6 from the main menu's Continue, through the
// office, the case drawer, its four minigames and the office's case file to its finish, and the save it leaves.
#include "GameEndToEndFixture.h"

namespace {

class WholeCaseEndToEnd : public GameEndToEnd {
protected:
    // A player who has solved chapter 1 up to case 6 (3, 4, 5 and 150 with two stars, case 2 without), has case 6
    // unlocked and two newspapers; the tutorial is skipped by the runs' flag. It has played today already, so
    // the office at rest after the case opens no daily bonus.
    bool saveBeforeCaseSix()
    {
        const Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (r.exitCode != 0)
            return false;
        const std::string flags = R"( Unlocked="\d" Finished="\d" StarCount="\d" Solved="\d")";
        return editSave(playedToday(
            {{R"x(<Case ID="(3|4|5|150)")x" + flags, R"(<Case ID="$1" Unlocked="1" Finished="1" StarCount="2" Solved="1")"},
             {R"(<Case ID="2")" + flags, R"(<Case ID="2" Unlocked="1" Finished="1" StarCount="0" Solved="1")"},
             {R"(<Case ID="6" Unlocked="\d")", R"(<Case ID="6" Unlocked="1")"},
             {R"(NewspapersCount="\d+")", R"(NewspapersCount="2")"}}));
    }

    std::string input(const char* name) { return det::test::sourceDir() + "/tests/app_game/" + name; }
};

const tinyxml2::XMLElement* caseOf(const tinyxml2::XMLDocument& save, int id)
{
    const tinyxml2::XMLElement* root = save.RootElement();
    const tinyxml2::XMLElement* cases = root ? root->FirstChildElement("Cases") : nullptr;
    for (const tinyxml2::XMLElement* c = cases ? cases->FirstChildElement("Case") : nullptr; c;
         c = c->NextSiblingElement("Case"))
        if (c->IntAttribute("ID", -1) == id)
            return c;
    return nullptr;
}

} // namespace

// The board's two tasks are met with tool 104 and the skill that turns one kind of piece into another (kind 1's
// collection then takes long chains), its leftover moves played out and the offer of more declined; the city, the
// line-up and the room are solved with their solve abilities; the file's reward is cashed in, and the office at
// rest then shows the level-up popup and the first promotion (both closed).
TEST_F(WholeCaseEndToEnd, CaseSixIsPlayedFromTheOfficeThroughItsFourMinigamesToItsFinishAndSaved)
{
    ASSERT_TRUE(saveBeforeCaseSix());
    const std::string before = saveText();
    ASSERT_TRUE(contains(before, R"(<Case ID="150" Unlocked="1" Finished="1" StarCount="2" Solved="1")")) << before;
    ASSERT_TRUE(contains(before, R"(<Case ID="6" Unlocked="1" Finished="0" StarCount="0" Solved="0")")) << before;
    const Outcome r = run("--headless --fixed-step --seed 6 --frames 6000 --input '" + input("case6_whole.txt") + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene Office", "office touch 15", "scene CasesSelectorScreen",
                                "event 25 kEventStartCase", "event 54 kEventCaseStarted", "dialogue CaseStart",
                                "event 49 kEventDialogSectionFinished payload=text=CaseStart", "sound effect 27 ",
                                "event 26 kEventNextMinigame", "event 55 kEventMinigameLoaded payload=int=0",
                                "scene PrototypeBoardScene", "analytics Buy tool Tool name=104",
                                "minigame leaves for 1 ", "event 26 kEventNextMinigame", "scene CityScene",
                                "dialogue CitySuccess", "minigame leaves for 2 ", "event 26 kEventNextMinigame",
                                "scene SuspectCaseScene", "suspects: accused the culprit", "dialogue SuspectsSuccess",
                                "minigame leaves for 3 ", "event 26 kEventNextMinigame", "scene RoomScene",
                                "final solution right item 50", "dialogue SearchSuccess",
                                "minigame leaves for -333 mode 2 style 3", "event 26 kEventNextMinigame",
                                "dialogue CaseSuccess", "scene Office", "event 40 kEventCaseSuccess payload=int=6",
                                "event 100 kAchievementGatherMoney payload=int=285", "event 75 kAchievementCaseSolved",
                                "case file result solved", "event 100 kAchievementGatherMoney payload=int=335",
                                "case file closed 6",
                                "stars fly 2", "event 72 kAchievementCaseFinished payload=int=6", "level up closed",
                                "finish case",
                                "event 24 kEventFinishCase", "event 10 kEventRequestSave", "promo 1", "promo closed"}))
        << trace;
    EXPECT_FALSE(contains(trace, "event 41 ")) << "no minigame failed";
    EXPECT_EQ(linesStarting(trace, "event 24 ").size(), 1u) << trace;

    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* six = caseOf(save, 6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->IntAttribute("Solved"), 1);
    EXPECT_EQ(six->IntAttribute("Finished"), 1);
    EXPECT_EQ(six->IntAttribute("StarCount"), 2);
    EXPECT_EQ(six->IntAttribute("HadCashIn"), 1);
    EXPECT_EQ(six->IntAttribute("TimesFailed"), 0);
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->IntAttribute("NewspapersCount", -1), 0);
    EXPECT_EQ(profile->IntAttribute("SolvedCases", -1), 1);
    EXPECT_EQ(profile->IntAttribute("LastSeenPromo", -1), 1);
    // The reward and the cash-in (capped at 50) are kept.
    EXPECT_EQ(profile->IntAttribute("Money", -1), 335);
    EXPECT_EQ(save.RootElement()->FirstChildElement("CurrentCase"), nullptr) << saveText();
}
