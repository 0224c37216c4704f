// The board tools and skills each selected from the tab bar in a seeded run: the pick, what it does to the board,
// what it costs, and that the tools' spent stock is saved.
#include "GameEndToEndFixture.h"

namespace {

enum class Profile {
    CaseTwo,    // case 2 solved (the tab bar's cover opens), tools 103, 106, 160, 212, 223 at 3, skills bought
    CaseFour,   // case 4 started, case 2 solved, skills bought
    CaseEleven, // case 11 started, the chains of kinds 1-5 open, skill 217 bought
};

struct BoardRun {
    const char* name;
    int ability;
    Profile profile;
    int caseId;
    int frames;
    const char* script;
    std::vector<std::string> trace;  // in this order
    std::vector<std::string> absent; // nowhere in the trace
    std::vector<std::string> nodes;  // in the node dump at the end
    const char* balloons;            // the street's task counts, left to right (null: not looked at)
    const char* left;                // the ability's row: "Left: N"
};

const char* const kSkillsBought = R"re(<SingleSkill ID="(44|50|51|52|53)" Unlocked="[01]" Bought="0"/>)re";
const char* const kBought = R"(<SingleSkill ID="$1" Unlocked="1" Bought="1"/>)";
const char* const kCaseTwo = R"((<Case ID="2" [^>]*?)Solved="0")";

std::string used(int ability) { return "event 82 kAchievementToolUsedOfType payload=int=" + std::to_string(ability); }

// A piece of the dump at column c, row r of the board (cells of 98 points from (433.667, 34.7518)).
std::string pieceAt(const char* box, int kind) { return std::string("box=(") + box + ",98,98) visible=1 opacity=255 kind=" + std::to_string(kind); }

const std::vector<BoardRun>& runs()
{
    static const std::vector<BoardRun> table = {
        {"NextKind", 103, Profile::CaseTwo, 2, 330, "case2_next_kind_tool.txt",
         {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 1 kEventPuzzleSelected",
          "event 6 kEventAbilityActivated", used(103), "event 29 kEventAbilityUsed", "event 56 kEventChainCollected",
          "event 2 kEventPuzzlesCollected"},
         {},
         // Column 1's three new pieces (rows 2, 4, 5; row 3 is the chain's reward) are of the picked kind.
         {pieceAt("531.667,230.752", 5), pieceAt("531.667,426.752", 5), pieceAt("531.667,524.752", 5)},
         nullptr, "2"},
        {"Square", 106, Profile::CaseTwo, 2, 330, "case2_square_tool.txt",
         {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 1 kEventPuzzleSelected",
          "event 6 kEventAbilityActivated", used(106), "event 2 kEventPuzzlesCollected", "event 29 kEventAbilityUsed"},
         {},
         {},
         // The nine pieces around (2, 2): five 2s, two 3s, two 5s off the tasks' 20 3s, 10 2s and 15 5s.
         "18 5 13", "2"},
        {"RowAndColumn", 160, Profile::CaseTwo, 2, 330, "case2_row_column_tool.txt",
         {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 1 kEventPuzzleSelected",
          "event 6 kEventAbilityActivated", used(160), "event 2 kEventPuzzlesCollected", "event 29 kEventAbilityUsed"},
         {},
         {},
         // Row 2 and column 2: eleven pieces, four 3s, three 2s, four 5s.
         "16 7 11", "2"},
        {"Destroy", 212, Profile::CaseTwo, 2, 330, "case2_destroy_tool.txt",
         {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 1 kEventPuzzleSelected",
          "event 6 kEventAbilityActivated", used(212), "sound effect 107 ", "event 29 kEventAbilityUsed"},
         {"event 2 kEventPuzzlesCollected"},
         // The 5 above it has fallen into its cell.
         {pieceAt("629.667,230.752", 5)},
         // Nothing gathered.
         "20 10 15", "2"},
        {"TwoKinds", 223, Profile::CaseTwo, 2, 330, "case2_two_kinds_tool.txt",
         {"event 5 kEventAbilitySelected", "event 6 kEventAbilityActivated", used(223), "event 2 kEventPuzzlesCollected",
          "event 28 kEventResourceChanged payload=int=2", "event 28 kEventResourceChanged payload=int=5",
          "event 8 kEventTaskCompleted", "event 29 kEventAbilityUsed"},
         {"event 7 kEventAbilityWaiting", "event 28 kEventResourceChanged payload=int=3"},
         {},
         // Every 2 and 5: the 2s' task is done and gone, two 5s are still wanted.
         "20 2", "2"},
        {"JoinTwoKinds", 110, Profile::CaseTwo, 2, 330, "case2_join_skill.txt",
         {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 58 kEventPuzzleChained",
          "event 58 kEventPuzzleChained", "event 58 kEventPuzzleChained", "event 58 kEventPuzzleChained",
          "event 56 kEventChainCollected", "event 6 kEventAbilityActivated", "event 29 kEventAbilityUsed",
          "event 2 kEventPuzzlesCollected", "event 28 kEventResourceChanged payload=int=2",
          "event 28 kEventResourceChanged payload=int=5"},
         {"event 57 kEventCollectCancelled"},
         {},
         // Two 2s and two 5s in one chain; two uses a board.
         "20 8 13", "1"},
        {"FreeMove", 140, Profile::CaseFour, 4, 300, "case4_free_move_skill.txt",
         {"event 5 kEventAbilitySelected", "event 7 kEventAbilityWaiting", "event 56 kEventChainCollected",
          "event 2 kEventPuzzlesCollected", "event 6 kEventAbilityActivated", "event 29 kEventAbilityUsed"},
         {},
         // Without the skill the same chain leaves 11 (case4_move.txt).
         {"box=(427,568,34,28) visible=1 opacity=255 text=\"12\""},
         nullptr, "0"},
        {"ShorterEnemyChains", 217, Profile::CaseEleven, 11, 400, "case11_shorter_chain_skill.txt",
         {"event 5 kEventAbilitySelected", "event 6 kEventAbilityActivated", "event 29 kEventAbilityUsed",
          "event 58 kEventPuzzleChained", "event 56 kEventChainCollected",
          "event 44 kEventStreetEnemyPuzzleWasCollected payload=int=11", "event 8 kEventTaskCompleted"},
         {"event 7 kEventAbilityWaiting", "event 57 kEventCollectCancelled"},
         {},
         nullptr, "0"},
    };
    return table;
}

class BoardToolsEndToEnd : public GameEndToEnd {
protected:
    bool makeProfile(Profile profile)
    {
        if (profile == Profile::CaseTwo) {
            const Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
            EXPECT_EQ(r.exitCode, 0) << r.output;
            return r.exitCode == 0 &&
                   editSave({{kCaseTwo, "$1Solved=\"1\""},
                             {R"re((<Ability ID="(103|106|160|212|223)" [^/]*?)Quantity="0")re", "$1Quantity=\"3\""},
                             {kSkillsBought, kBought}});
        }
        const int caseId = profile == Profile::CaseFour ? 4 : 11;
        const Outcome r = run("--headless --fixed-step --frames 5 --start-case " + std::to_string(caseId) + " --step 0");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (r.exitCode != 0)
            return false;
        if (profile == Profile::CaseFour)
            return editSave({{kCaseTwo, "$1Solved=\"1\""}, {kSkillsBought, kBought}});
        return editSave({{R"(<Unlock ID="17" Unlocked="1"/>)",
                          R"(<Unlock ID="17" Unlocked="1"/><Unlock ID="1" Unlocked="1"/><Unlock ID="2" Unlocked="1"/>)"
                          R"(<Unlock ID="3" Unlocked="1"/><Unlock ID="4" Unlocked="1"/><Unlock ID="5" Unlocked="1"/>)"},
                         {R"(<SingleSkill ID="53" Unlocked="[01]" Bought="0"/>)", R"(<SingleSkill ID="53" Unlocked="1" Bought="1"/>)"}});
    }
    Outcome play(const BoardRun& row)
    {
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + row.script;
        return run("--headless --fixed-step --seed 1 --start-case " + std::to_string(row.caseId) + " --step 0 --frames " +
                   std::to_string(row.frames) + " --input '" + input + "' --trace t.txt --dump-nodes n.txt");
    }
    // Each mark after the end of the one before.
    static bool inSequence(const std::string& text, const std::vector<std::string>& marks)
    {
        size_t at = 0;
        for (const std::string& mark : marks) {
            at = text.find(mark, at);
            if (at == std::string::npos) {
                ADD_FAILURE() << "missing in order: " << mark;
                return false;
            }
            at += mark.size();
        }
        return true;
    }
    static std::string balloons(const std::string& nodes)
    {
        static const std::regex count(R"re(StreetEnemyBalloon [^\n]*\n\s*CCLabelTTF [^\n]*text="(\d+)")re");
        std::string out;
        for (auto it = std::sregex_iterator(nodes.begin(), nodes.end(), count); it != std::sregex_iterator(); ++it)
            out += (out.empty() ? "" : " ") + (*it)[1].str();
        return out;
    }
    static std::string left(const std::string& nodes, int ability)
    {
        const size_t row = nodes.find(abilityNameLabel(ability));
        const size_t at = row == std::string::npos ? row : nodes.find("text=\"Left: ", row);
        return at == std::string::npos ? "" : nodes.substr(at + 12, 1);
    }
};

// Named by its row in test lists.
void PrintTo(const BoardRun& row, std::ostream* out) { *out << row.name; }

class BoardAbilityFromTheTabBar : public BoardToolsEndToEnd, public ::testing::WithParamInterface<BoardRun> {};

} // namespace

TEST_P(BoardAbilityFromTheTabBar, PicksActsAndCostsItsUse)
{
    const BoardRun& row = GetParam();
    ASSERT_TRUE(makeProfile(row.profile));
    const Outcome r = play(row);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inSequence(trace, row.trace)) << trace;
    for (const std::string& line : row.absent)
        EXPECT_FALSE(contains(trace, line)) << line << "\n" << trace;
    const std::string nodes = file("n.txt");
    for (const std::string& part : row.nodes)
        EXPECT_TRUE(contains(nodes, part)) << part << "\n" << nodes;
    if (row.balloons) {
        EXPECT_EQ(balloons(nodes), row.balloons) << nodes;
    }
    EXPECT_EQ(left(nodes, row.ability), row.left) << nodes;
    // Refilled.
    EXPECT_EQ(linesStarting(nodes, "      Puzzle tag=").size(), 36u) << nodes;
}

INSTANTIATE_TEST_SUITE_P(Runs, BoardAbilityFromTheTabBar, ::testing::ValuesIn(runs()),
                         [](const ::testing::TestParamInfo<BoardRun>& info) { return std::string(info.param.name); });

TEST_F(BoardToolsEndToEnd, FiveToolsUsedOnOneBoardAreSavedOneDownWhenTheBoardIsGivenUp)
{
    ASSERT_TRUE(makeProfile(Profile::CaseTwo));
    const BoardRun row{"", 0, Profile::CaseTwo, 2, 800, "case2_tools_saved.txt", {}, {}, {}, nullptr, ""};
    const Outcome r = play(row);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inSequence(trace, {used(103), used(106), used(160), used(212), used(223), "event 23 kEventBackToOffice",
                                   "event 10 kEventRequestSave"}))
        << trace;
    const std::string saved = saveText();
    for (int ability : {103, 106, 160, 212, 223}) {
        EXPECT_TRUE(std::regex_search(saved, std::regex("<Ability ID=\"" + std::to_string(ability) + "\" [^/]*Quantity=\"2\"")))
            << ability << "\n" << saved;
    }
}
