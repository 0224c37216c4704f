// The board end to end past its enemies: case 11's bonus tasks open on the street and the candy truck comes once
// every task is done and the hard evidence is in, and delivers candy.
#include "GameEndToEndFixture.h"

namespace {

class BoardBonusEndToEnd : public GameEndToEnd {
protected:
    // A profile made by a short run of case 11, then edited: the chains of kinds 1-5 open (chains earn their
    // rewards), case 5 solved (the detective's evidence cloud shows) and 20 candies to buy more moves with. The
    // script was recorded on this profile.
    bool bonusProfile()
    {
        const Outcome r = run("--headless --fixed-step --frames 5 --start-case 11 --step 0");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (r.exitCode != 0)
            return false;
        if (!editSave({{R"(<Unlock ID="17" Unlocked="1"/>)",
                        R"(<Unlock ID="17" Unlocked="1"/><Unlock ID="1" Unlocked="1"/><Unlock ID="2" Unlocked="1"/>)"
                        R"(<Unlock ID="3" Unlocked="1"/><Unlock ID="4" Unlocked="1"/><Unlock ID="5" Unlocked="1"/>)"},
                       {R"(Sugar="0")", R"(Sugar="20")"},
                       {R"((<Case ID="5" [^>]*?)Solved="0")", "$1Solved=\"1\""}}))
            return false;
        const std::string save = saveText();
        return contains(save, R"(<Unlock ID="5" Unlocked="1"/>)") && contains(save, R"(Sugar="20")") &&
               std::regex_search(save, std::regex(R"(<Case ID="5" [^>]*Solved="1")"));
    }
    static size_t count(const std::string& trace, const std::string& prefix) { return linesStarting(trace, prefix).size(); }
};

} // namespace

TEST_F(BoardBonusEndToEnd, CaseElevensBonusTasksOpenAndTheCandyTruckDeliversOnceEveryTaskAndTheEvidenceAreIn)
{
    ASSERT_TRUE(bonusProfile());
    const std::string input = det::test::sourceDir() + "/tests/app_game/case11_bonus_truck.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --start-case 11 --step 0 --frames 2900 --input '" + input +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");

    // All four enemies caught, the two thieves deactivated.
    EXPECT_TRUE(inOrder(trace, {"event 44 kEventStreetEnemyPuzzleWasCollected payload=int=12", "event 61 ",
                                "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=18",
                                "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=19", "event 61 ",
                                "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=11"}))
        << trace;
    EXPECT_EQ(count(trace, "event 44 "), 4u) << trace;
    // Walking on, each bonus task opens with its sound as the detective comes to it, and is lost (43) when he
    // reaches its step unfinished.
    EXPECT_TRUE(inOrder(trace, {"sound effect 94 ", "event 132 kEventBonusTaskBecameVisible", "sound effect 94 ",
                                "event 132 kEventBonusTaskBecameVisible", "event 43 kEventStreetEnemyLeftTheNode",
                                "event 43 kEventStreetEnemyLeftTheNode"}))
        << trace;
    EXPECT_EQ(count(trace, "event 132 "), 2u) << trace;
    // The two passers-by play done with the sounds of their looks.
    const std::regex done("event 8 kEventTaskCompleted[^\n]*\nsound effect 13[678] ");
    EXPECT_EQ(std::distance(std::sregex_iterator(trace.begin(), trace.end(), done), std::sregex_iterator()), 2) << trace;

    // Every task done but the hard evidence missing: more moves are offered and bought, twice; the evidence
    // cloud's counter sounds. The third piece of kind 13 brings the truck, which delivers a candy on the last move
    // and drives off when the moves are out.
    EXPECT_TRUE(inOrder(trace, {"event 132 ", "moves exhausted", "sound effect 112 ", "moves exhausted", "bonus time starts",
                                "sound effect 139 ", "sound effect 142 ", "sound effect 141 ",
                                "event 123 kEventAddPuzzleToPuzzleFactory", "moves exhausted", "sound stop 142 ",
                                "sound effect 140 ", "street plays good", "dialogue PuzzleSuccess",
                                "analytics Get bonus candy Case ID=11, Bonus source=candy truck", "scene Office"}))
        << trace;
    EXPECT_EQ(count(trace, "event 123 "), 1u) << trace;
    EXPECT_EQ(count(trace, "bonus time starts"), 1u) << trace;
    EXPECT_EQ(count(trace, "sound effect 140 "), 1u) << trace;
    // 20 candies less 5 and 10 for the moves, plus the truck's candy taken from the board.
    EXPECT_TRUE(contains(saveText(), R"(Sugar="6")")) << saveText();
}
