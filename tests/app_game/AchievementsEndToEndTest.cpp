// The level-up popup and the achievements screen in the running game: a case's end that raises the level, and an
// office purchase that earns an achievement whose reward is claimed on the screen.
#include "tests/app_game/GameEndToEndFixture.h"

namespace {

// A short run of case 92 to its end in the office: it solves the case for 2 stars; at frame 930 it taps the
// level-up popup's close button.
const char* const kCaseScript = "/tests/app_game/case92_result.txt";

// Its own suite name: the shared fixture lives in an unnamed namespace of its header, one type per file.
class GameEndToEndAchievements : public GameEndToEnd {};

TEST_F(GameEndToEndAchievements, ACaseThatRaisesTheLevelShowsTheLevelUpPopupBeforeTheFinish)
{
    // A profile a star short of level 3: case 6 solved with 3 stars, level 2.
    ASSERT_EQ(run("--headless --fixed-step --frames 5 --start-case 92 --step 0").exitCode, 0);
    ASSERT_TRUE(editSave({{R"((<Case ID="6" [^>]*?)Solved="0")", "$1Solved=\"1\""},
                          {R"((<Case ID="6" [^>]*?)StarCount="\d+")", "$1StarCount=\"3\""},
                          {R"((<Profile [^>]*?) Level="\d+")", "$1 Level=\"2\""},
                          {R"(Sugar="\d+")", "Sugar=\"0\""}}));
    const std::string edited = saveText();
    const std::string script = det::test::sourceDir() + kCaseScript;

    // The page once it is laid out, before its close button is tapped.
    const Outcome shown = run("--headless --fixed-step --seed 1 --frames 925 --start-case 92 --step 0 --input '" +
                              script + "' --trace t.txt --screenshot level_up.png");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    EXPECT_TRUE(inOrder(file("t.txt"), {"case file closed 92", "stars fly 2", "level up 3 reward 2\n"}));
    const Screenshot shot = screenshot("level_up.png");
    ASSERT_EQ(shot.width, 1024);
    // The red close button at the page's top right, the LEVEL letters in dark ink, the page's paper below them.
    EXPECT_GT(shot.count(880, 905, 165, 190, det::test::Rgba{200, 60, 55, 255}, 60), 100);
    EXPECT_GT(shot.count(415, 665, 336, 408, det::test::Rgba{40, 34, 30, 255}, 40), 2500);
    EXPECT_GT(shot.count(500, 900, 600, 700, det::test::Rgba{246, 238, 218, 255}, 30), 10000);

    // Closed with its button: the candy was credited at creation, the analytics name the level before, then the
    // case finishes and saves.
    std::string text = edited;
    scrambleSaveText(text);
    dir.write("data/profilesave0.rvk", text);
    const Outcome closed = run("--headless --fixed-step --seed 1 --frames 1000 --start-case 92 --step 0 --input '" +
                               script + "' --trace t.txt");
    ASSERT_EQ(closed.exitCode, 0) << closed.output;
    const std::string trace = file("t.txt");
    const size_t from = trace.find("case file closed 92");
    ASSERT_NE(from, std::string::npos) << trace;
    std::vector<std::string> end;
    for (const std::string& line : linesStarting(trace.substr(from), ""))
        for (const char* prefix : {"stars fly", "level up", "analytics Reach", "finish case", "event 24 ", "event 10 "})
            if (line.rfind(prefix, 0) == 0)
                end.push_back(line.substr(0, line.find(" CashBalance")));
    EXPECT_EQ(end, (std::vector<std::string>{"stars fly 2", "level up 3 reward 2",
                                             "analytics Reach new level any Candies received=2",
                                             "analytics Reach user level 2", "level up closed", "finish case",
                                             "event 24 kEventFinishCase payload=none",
                                             "event 10 kEventRequestSave payload=save-document"}))
        << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save));
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->IntAttribute("Level"), 3);
    EXPECT_TRUE(contains(saveText(), "Sugar=\"2\"")) << saveText();
}

TEST_F(GameEndToEndAchievements, AnAchievementEarnedInTheCaseIsAnnouncedAndItsRewardClaimedOnTheScreen)
{
    ASSERT_EQ(run("--headless --fixed-step --frames 5 --start-case 92 --step 0").exitCode, 0);
    ASSERT_TRUE(editSave({{R"(Money="\d+")", "Money=\"900\""}, {R"(Sugar="\d+")", "Sugar=\"0\""}}));
    const std::string script = det::test::sourceDir() + "/tests/app_game/achievements.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 1260 --start-case 92 --step 0 --input '" + script +
                          "' --trace t.txt --screenshot claimed.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 100 kAchievementGatherMoney payload=int=1050",
                                "analytics Achievement gained Achievement ID=5, Candies earned=3",
                                "event 113 kEventQueueAchievementPopup", "achievement notice 5", "level up closed",
                                "office touch 14", "scene AchievementsScreen", "achievement 5 reward 3",
                                "sound effect 15 "}))
        << trace;
    EXPECT_EQ(linesStarting(trace, "analytics Achievement gained").size(), 1u) << trace;
    EXPECT_EQ(linesStarting(trace, "achievement notice").size(), 1u) << trace;
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, R"(<Achievement ID="5" CurrentProgress="1000" RewardTaken="1"/>)")) << save;
    // The level's 2 candies and the achievement's 3.
    EXPECT_TRUE(contains(save, "Sugar=\"5\"")) << save;
    // The claimed card keeps no badge: no gold where it was.
    const Screenshot shot = screenshot("claimed.png");
    ASSERT_EQ(shot.width, 1024);
    EXPECT_LT(shot.count(25, 115, 185, 275, det::test::Rgba{230, 168, 40, 255}, 40), 50);
    EXPECT_GT(shot.count(525, 615, 185, 275, det::test::Rgba{230, 168, 40, 255}, 40), 500);
}

} // namespace
