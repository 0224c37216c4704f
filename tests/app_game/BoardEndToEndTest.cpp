// The board end to end: the street's enemies, bonus tasks, truck and fever on recorded chain scripts, and the
// board tools picked from the tab bar.
#include "GameEndToEndFixture.h"

namespace {

class BoardEndToEnd : public GameEndToEnd {
protected:
    // A profile made by a short run of case 11, then the chains of kinds 1-5 opened, so that chains earn their
    // rewards (the scripts were recorded on this profile).
    bool chainsOpenProfile()
    {
        const Outcome r = run("--headless --fixed-step --frames 5 --start-case 11 --step 0");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (r.exitCode != 0 ||
            !editSave({{R"(<Unlock ID="17" Unlocked="1"/>)",
                          R"(<Unlock ID="17" Unlocked="1"/><Unlock ID="1" Unlocked="1"/><Unlock ID="2" Unlocked="1"/>)"
                          R"(<Unlock ID="3" Unlocked="1"/><Unlock ID="4" Unlocked="1"/><Unlock ID="5" Unlocked="1"/>)"}}))
            return false;
        tinyxml2::XMLDocument save;
        if (!readSave(data("profilesave0.rvk"), save))
            return false;
        const tinyxml2::XMLElement* chains = save.RootElement()->FirstChildElement("UnlockedChains");
        int open = 0;
        for (const tinyxml2::XMLElement* e = chains ? chains->FirstChildElement("Unlock") : nullptr; e;
             e = e->NextSiblingElement("Unlock"))
            open += e->IntAttribute("ID") <= 5 && e->IntAttribute("Unlocked") == 1 ? 1 : 0;
        return open == 5;
    }
    Outcome play(const std::string& scriptName, int caseId, int seed, int frames)
    {
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + scriptName;
        return run("--headless --fixed-step --seed " + std::to_string(seed) + " --start-case " + std::to_string(caseId) +
                   " --step 0 --frames " + std::to_string(frames) + " --input '" + input +
                   "' --trace t.txt --dump-nodes n.txt");
    }
    // Case 2 solved, so that the tab bar's cover opens on its board.
    bool caseTwoSolvedProfile()
    {
        const Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.exitCode == 0 && editSave({{R"((<Case ID="2" [^>]*?)Solved="0")", "$1Solved=\"1\""}});
    }
    static size_t count(const std::string& trace, const std::string& prefix) { return linesStarting(trace, prefix).size(); }
};

} // namespace

TEST_F(BoardEndToEnd, CaseElevensPoliceAndThievesComeIntoPlayAndTheirCaughtPiecesCompleteTheirTasks)
{
    ASSERT_TRUE(chainsOpenProfile());
    const Outcome r = play("case11_enemies.txt", 11, 1, 1560);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The four enemy characters stand within reach at the start: each brings its piece (50), the two thieves
    // are announced (60).
    EXPECT_EQ(count(trace, "event 50 kEventSpawningAnEnemyPuzzle"), 4u) << trace;
    EXPECT_EQ(count(trace, "event 60 kEventActivateThief"), 2u) << trace;
    // Police (11), thief (12, deactivated with 61) and the second police (18) caught, each completing its task.
    EXPECT_TRUE(inOrder(trace, {"event 60 ", "event 60 ", "end step 1",
                                "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=11", "sound effect 145 ",
                                "event 8 kEventTaskCompleted",
                                "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=12",
                                "event 61 kEventDeactivateThief", "sound effect 145 ", "event 8 kEventTaskCompleted",
                                "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=18", "sound effect 145 ",
                                "event 8 kEventTaskCompleted"}))
        << trace;
    EXPECT_EQ(count(trace, "event 61 "), 1u) << "the second thief is still at large";
}

TEST_F(BoardEndToEnd, CaseSeventyEightsPaparazzoIsCaughtAndTheBomberThrowsBombsThatBlowUp)
{
    ASSERT_TRUE(chainsOpenProfile());
    const Outcome r = play("case78_enemies.txt", 78, 1, 1150);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Both enemies come into play at the start; the paparazzo's piece (kind 20), caught in a chain of its partner
    // kind, completes his task with his done sound.
    EXPECT_EQ(count(trace, "event 50 kEventSpawningAnEnemyPuzzle"), 2u) << trace;
    EXPECT_TRUE(inOrder(trace, {"event 50 ", "event 50 ", "end step 1", "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=20",
                                "sound effect 145 ", "event 8 kEventTaskCompleted"}))
        << trace;
    // The bomber's bombs land, tick and blow up on later moves.
    EXPECT_TRUE(inOrder(trace, {"end step 1", "sound effect 153 snd_153.aac", "sound effect 152 snd_152.aac",
                                "sound effect 153 snd_153.aac", "sound effect 152 snd_152.aac"}))
        << trace;
    EXPECT_EQ(count(trace, "event 44 "), 1u) << "the bomber is still at large";
}

TEST_F(BoardEndToEnd, ANewspaperCaseWithItsTaskDoneAndMovesLeftStartsTheFeverOnce)
{
    ASSERT_TRUE(chainsOpenProfile());
    const Outcome r = play("case60_fever.txt", 60, 2, 350);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 8 kEventTaskCompleted", "fever starts", "sound effect 88 snd_088.aac",
                                "sound music 97 snd_097.mp3"}))
        << trace;
    EXPECT_EQ(count(trace, "fever starts"), 1u) << trace;
    // The task's passer-by plays done with the sound of its look.
    EXPECT_TRUE(std::regex_search(trace, std::regex("event 8 kEventTaskCompleted[^\n]*\nsound effect 13[678] "))) << trace;
    EXPECT_FALSE(contains(trace, "sound effect 139 ")) << "a newspaper case gets no candy truck";
    // The banner's bouncing letters, one label each.
    const std::string nodes = file("n.txt");
    std::string letters;
    const std::regex letter(R"re(CCLabelTTF tag=\d+ [^\n]* text="([A-Z!])"\n)re");
    for (auto it = std::sregex_iterator(nodes.begin(), nodes.end(), letter); it != std::sregex_iterator(); ++it)
        letters += (*it)[1].str();
    EXPECT_NE(letters.find("MONEYTIME"), std::string::npos) << nodes;
}

TEST_F(BoardEndToEnd, ThePinToolCollectsTheTriangleOfItsThreePinsAndCostsOne)
{
    ASSERT_TRUE(caseTwoSolvedProfile());
    ASSERT_TRUE(editSave({{R"((<Ability ID="108" [^/]*?)Quantity="0")", "$1Quantity=\"3\""},
                          {R"((<Ability ID="108" [^/]*?)Visible="0")", "$1Visible=\"1\""}}));
    const Outcome r = play("case2_pin_tool.txt", 2, 1, 450);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Each of the first two pins sounds; the third activates the tool, and half a second later the area goes.
    EXPECT_TRUE(inOrder(trace, {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 1 kEventPuzzleSelected",
                                "sound effect 151 ", "event 1 kEventPuzzleSelected", "sound effect 151 ",
                                "event 1 kEventPuzzleSelected", "event 6 kEventAbilityActivated",
                                "event 82 kAchievementToolUsedOfType payload=int=108", "event 29 kEventAbilityUsed",
                                "sound effect 151 ", "event 2 kEventPuzzlesCollected", "event 56 kEventChainCollected"}))
        << trace;
    EXPECT_EQ(count(trace, "event 2 kEventPuzzlesCollected"), 1u) << trace;
    const std::string nodes = file("n.txt");
    EXPECT_EQ(count(nodes, "      Puzzle tag="), 36u) << "refilled: " << nodes;
    const size_t row = nodes.find("text=\"Triangle pin\"");
    ASSERT_NE(row, std::string::npos) << nodes;
    EXPECT_EQ(nodes.substr(nodes.find("text=\"Left: ", row) + 12, 1), "2") << nodes;
}

TEST_F(BoardEndToEnd, OnePieceHeldStillShowsItsChainRewardAndLiftingTheFingerCancels)
{
    ASSERT_TRUE(chainsOpenProfile());
    const std::string fresh = det::test::readFile(data("profilesave0.rvk"));
    // Case 11's start dialogue skipped, then a finger on the bottom-left piece (kind 5) held still.
    const std::string held = "85 tap 881 264\n160 down 0 482 84\n";
    Outcome r = run("--headless --fixed-step --seed 1 --start-case 11 --step 0 --frames 240 --input '" + script(held) +
                    "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(count(file("n.txt"), "    ChainRewardPopup "), 1u) << file("n.txt");

    dir.write("data/profilesave0.rvk", fresh);
    r = run("--headless --fixed-step --seed 1 --start-case 11 --step 0 --frames 270 --input '" + script(held + "250 up 0\n") +
            "' --trace t.txt --dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(inOrder(file("t.txt"), {"event 58 kEventPuzzleChained", "event 57 kEventCollectCancelled"})) << file("t.txt");
    EXPECT_FALSE(contains(file("n.txt"), "ChainRewardPopup ")) << file("n.txt");
}

TEST_F(BoardEndToEnd, TheChainSkillWaitsForTheNextChainAndIsSpentByIt)
{
    ASSERT_TRUE(caseTwoSolvedProfile());
    ASSERT_TRUE(editSave({{R"re(<SingleSkill ID="(50|51)" Unlocked="1" Bought="0"/>)re",
                           R"(<SingleSkill ID="$1" Unlocked="1" Bought="1"/>)"}}));
    const Outcome r = play("case2_chain_skill.txt", 2, 1, 330);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Picked, it waits; the chain drawn next is collected as any chain, and only then is the skill spent.
    EXPECT_TRUE(inOrder(trace, {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 58 kEventPuzzleChained",
                                "event 56 kEventChainCollected", "event 2 kEventPuzzlesCollected",
                                "event 6 kEventAbilityActivated", "event 29 kEventAbilityUsed"}))
        << trace;
    const std::string nodes = file("n.txt");
    const size_t row = nodes.find("text=\"Short cut\"");
    ASSERT_NE(row, std::string::npos) << nodes;
    EXPECT_EQ(nodes.substr(nodes.find("text=\"Left: ", row) + 12, 1), "0") << "one use per board: " << nodes;
    EXPECT_EQ(count(nodes, "      Puzzle tag="), 36u) << nodes;
}

TEST_F(BoardEndToEnd, ToolsOnTheFirstToolsPageWorkFromTheTabBarAndCostOneEach)
{
    // The start dialogue's Skip, the tools page, then the tool's row (and for a picking tool, the piece at
    // column 2, row 2).
    struct Row {
        int ability;
        const char* taps;
        bool picks;
    };
    const std::vector<Row> rows = {
        {101, "180 tap 200 390\n", false},                // every piece of kind 3
        {104, "180 tap 200 180\n210 tap 679 280\n", true}, // the picked piece's column
    };
    ASSERT_TRUE(caseTwoSolvedProfile());
    ASSERT_TRUE(editSave({{R"re((<Ability ID="(101|104)" [^/]*?)Quantity="0")re", "$1Quantity=\"3\""}}));
    const std::string fresh = det::test::readFile(data("profilesave0.rvk"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ability);
        dir.write("data/profilesave0.rvk", fresh);
        const Outcome r = run("--headless --fixed-step --seed 1 --start-case 2 --step 0 --frames 330 --input '" +
                              script(std::string("85 tap 881 264\n150 tap 396 468\n") + row.taps) +
                              "' --trace t.txt --dump-nodes n.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const std::string trace = file("t.txt");
        const std::string used = "event 82 kAchievementToolUsedOfType payload=int=" + std::to_string(row.ability);
        if (row.picks)
            EXPECT_TRUE(inOrder(trace, {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting",
                                        "event 1 kEventPuzzleSelected", "event 6 kEventAbilityActivated", used.c_str(),
                                        "event 2 kEventPuzzlesCollected", "event 29 kEventAbilityUsed"}))
                << trace;
        else
            EXPECT_TRUE(inOrder(trace, {"event 5 kEventAbilitySelected", "event 6 kEventAbilityActivated", used.c_str(),
                                        "event 2 kEventPuzzlesCollected", "event 29 kEventAbilityUsed"}))
                << trace;
        EXPECT_EQ(contains(trace, "event 7 kEventAbilityWaiting"), row.picks) << trace;
        const std::string nodes = file("n.txt");
        EXPECT_EQ(count(nodes, "      Puzzle tag="), 36u) << nodes;
        // The tools page's row (ability 104 also stands on the first page).
        const size_t at = nodes.rfind(abilityNameLabel(row.ability));
        ASSERT_NE(at, std::string::npos) << nodes;
        EXPECT_EQ(nodes.substr(nodes.find("text=\"Left: ", at) + 12, 1), "2") << nodes;
    }
}

TEST_F(BoardEndToEnd, TheLoopSkillIsPaidInEvidenceAndTakesAClosedChain)
{
    ASSERT_TRUE(chainsOpenProfile());
    // The skill bought, and five of resource 7 gathered in the current case.
    ASSERT_TRUE(editSave({{R"(<SingleSkill ID="50" Unlocked="1" Bought="0"/>)", R"(<SingleSkill ID="50" Unlocked="1" Bought="1"/>)"},
                          {R"(<Resource ID="7" Quantity="0"/>)", R"(<Resource ID="7" Quantity="5"/>)"}}));
    const Outcome r = play("case11_loop_skill.txt", 11, 1, 330);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Not a pick: it is spent (and its evidence paid) at once, then the next chain may close into a loop.
    EXPECT_TRUE(inOrder(trace, {"event 5 kEventAbilitySelected", "event 6 kEventAbilityActivated", "event 29 kEventAbilityUsed",
                                "event 28 kEventResourceChanged payload=int=7", "event 58 kEventPuzzleChained",
                                "event 58 kEventPuzzleChained", "event 58 kEventPuzzleChained", "event 58 kEventPuzzleChained",
                                "event 58 kEventPuzzleChained", "event 56 kEventChainCollected",
                                "event 2 kEventPuzzlesCollected"}))
        << trace;
    EXPECT_FALSE(contains(trace, "event 57 ")) << trace;
    EXPECT_EQ(count(file("n.txt"), "      Puzzle tag="), 36u);
}
