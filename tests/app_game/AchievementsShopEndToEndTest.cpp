// An office purchase that earns an achievement: its notice, its claim on the achievements screen, and the office's
// one pointer at the board while the reward waits.
#include "tests/app_game/GameEndToEndFixture.h"

#include <regex>

namespace {

// The boxes of the dumped nodes whose lines start (after their indent) with the text.
std::vector<Box> boxesOf(const std::string& dump, const std::string& start)
{
    std::vector<Box> boxes;
    const std::regex line("\\n *" + start + R"([^\n]*box=\(([-0-9.]+),([-0-9.]+),([-0-9.]+),([-0-9.]+)\))");
    for (std::sregex_iterator it(dump.begin(), dump.end(), line), end; it != end; ++it)
        boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return boxes;
}

class AchievementsShopEndToEnd : public GameEndToEnd {
protected:
    // A profile in the office with case 2 finished (the shop button shows), 300 money and 30 candies, that has
    // played today (no daily bonus). Its timers run a hundred times slower: deliveries count in wall-clock
    // time, and item 57's would otherwise land at a frame that depends on the machine's speed.
    void SetUp() override
    {
        const Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const auto [day, year] = localToday();
        ASSERT_TRUE(editSave({{R"((<Case ID="[26]" [^>]*?)Unlocked="0")", "$1Unlocked=\"1\""},
                              {R"(CurrDay="-?\d+")", "CurrDay=\"" + std::to_string(day) + "\""},
                              {R"(CurrYear="-?\d+")", "CurrYear=\"" + std::to_string(year) + "\""},
                              {R"((<Case ID="[26]" [^>]*?)Finished="0")", "$1Finished=\"1\""},
                              {R"((<Case ID="[26]" [^>]*?)Solved="0")", "$1Solved=\"1\""},
                              {R"(Money="\d+")", "Money=\"300\""},
                              {R"(Sugar="\d+")", "Sugar=\"30\""},
                              {R"(TimersSettingModifier="[^"]*")", "TimersSettingModifier=\"100\""}}));
    }
    Outcome play(const char* scriptName, int frames, const std::string& extra = "")
    {
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + scriptName;
        return run("--headless --fixed-step --seed 1 --frames " + std::to_string(frames) + " --input '" + input +
                   "' --trace t.txt" + extra);
    }
};

TEST_F(AchievementsShopEndToEnd, ItemFiftySevenEarnsAchievementOneWhoseRewardTheBoardsScreenPaysOnce)
{
    const Outcome r = play("achievements_shop.txt", 760);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 38 kEventFurnitureBought payload=int=57",
                                "event 105 kAchievementBuyFurniture payload=none",
                                "analytics Achievement gained Achievement ID=1, Candies earned=2",
                                "event 113 kEventQueueAchievementPopup", "achievement notice 1", "office touch 14",
                                "scene AchievementsScreen", "event 101 kAchievementGatherSweets payload=int=32",
                                "achievement 1 reward 2", "sound effect 15 "}))
        << trace;
    EXPECT_EQ(linesStarting(trace, "analytics Achievement gained").size(), 1u) << trace;
    EXPECT_EQ(linesStarting(trace, "achievement notice").size(), 1u) << trace;
    EXPECT_EQ(linesStarting(trace, "achievement 1 reward").size(), 1u) << trace;
    // The office was built before the gain: nothing to point at on this visit.
    EXPECT_EQ(linesStarting(trace, "pointer hand").size(), 0u) << trace;
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, R"(<Achievement ID="1" CurrentProgress="1" RewardTaken="1"/>)")) << save;
    EXPECT_TRUE(contains(save, "Money=\"250\" Sugar=\"32\"")) << save;
}

TEST_F(AchievementsShopEndToEnd, AnUnclaimedRewardIsPointedAtOnTheNextOfficeVisitOnlyOnce)
{
    // The hand while it shows, after the first way back; then the whole script again from the same save.
    const std::string before = det::test::readFile(data("profilesave0.rvk"));
    const Outcome shown = play("achievements_pointer.txt", 790, " --dump-nodes n.txt");
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    const std::vector<Box> hands = boxesOf(file("n.txt"), "CCSprite tag=20140326 ");
    ASSERT_EQ(hands.size(), 1u) << file("n.txt");
    // It hangs from the board's middle, where the board's tap lands.
    EXPECT_LT(hands[0].x, 60);
    EXPECT_GT(hands[0].x + hands[0].w, 60);
    EXPECT_LT(hands[0].y, 318);
    EXPECT_GT(hands[0].y + hands[0].h, 300);

    dir.write("data/profilesave0.rvk", before);
    const Outcome r = play("achievements_pointer.txt", 1000, " --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"achievement notice 1", "office touch 14", "scene AchievementsScreen",
                                "achievements screen left", "pointer hand 14", "office touch 14",
                                "achievements screen left"}))
        << trace;
    EXPECT_EQ(linesStarting(trace, "pointer hand").size(), 1u) << trace;
    EXPECT_EQ(linesStarting(trace, "achievement 1 reward").size(), 0u) << trace;
    EXPECT_TRUE(boxesOf(file("n.txt"), "CCSprite tag=20140326 ").empty()) << "the reward still waits: no second hand";
}

} // namespace
