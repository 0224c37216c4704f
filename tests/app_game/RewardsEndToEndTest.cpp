// The office's reward popups through the real program, on saves the tests write (case 6 solved, no tutorial,
// local time in UTC): the daily bonus on a new play day, the end-game popup, the backpack on slot 4 and the
// rating request.
#include "GameEndToEndFixture.h"

namespace {

// Each test builds a save with makeSave, plays a recorded input script over it with play, then
// judges the run by its trace, its node dump or the save it leaves. The two runs share the same
// data, so makeSave must come first and its result must be asserted before playing.
class RewardsEndToEnd : public GameEndToEnd {
protected:
    // Given to both runs so that the program's local day agrees with the one gmtime_r computes
    // here.
    static constexpr const char* kUtc = "TZ=UTC";

    // A new game's save with case 6 solved, then edited further.
    bool makeSave(std::initializer_list<std::pair<std::string, std::string>> edits)
    {
        const Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'",
                              kUtc);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        // EXPECT_EQ only records the failure, and ASSERT_EQ can't be used in a function returning
        // bool, so a failed run is turned away here before the save is edited.
        if (r.exitCode != 0)
            return false;
        // [^>]*? keeps the match inside case 6's own tag, and $1 puts back everything matched
        // before Solved.
        if (!editSave({{R"((<Case ID="6" [^>]*?)Solved="0")", "$1Solved=\"1\""}}))
            return false;
        return editSave(edits);
    }
    // Day of the year and year of yesterday (or today) in UTC, as the save keeps them.
    static std::pair<int, int> yesterday(int daysBack = 1)
    {
        // UTC has no clock changes, so 86400 seconds is exactly one day back, also across a new
        // year: from 1 January 2025 it gives {365, 2024}, as tm_yday counts from 0 and 2024 is a
        // leap year.
        const std::time_t then = std::time(nullptr) - 86400 * daysBack;
        std::tm t{};
        gmtime_r(&then, &t);
        return {t.tm_yday, t.tm_year + 1900};
    }
    Outcome play(const std::string& scriptName, int frames, const std::string& extra = "")
    {
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + scriptName;
        return run("--headless --fixed-step --seed 3 --frames " + std::to_string(frames) + " --input '" + input +
                       "' --trace t.txt " + extra,
                   kUtc);
    }
    // Edits that keep the play day where it is today.
    static std::pair<std::string, std::string> today(bool year)
    {
        const auto [day, y] = yesterday(0);
        return year ? std::make_pair(std::string(R"(CurrYear="-?\d+")"), "CurrYear=\"" + std::to_string(y) + "\"")
                    : std::make_pair(std::string(R"(CurrDay="-?\d+")"), "CurrDay=\"" + std::to_string(day) + "\"");
    }
    static int attribute(const std::string& save, const std::string& name)
    {
        std::smatch m;
        // The leading space stops a name from matching the end of a longer one, as "Day" would in
        // "PlayDay". The first match in the whole save counts, and -999 means there is none.
        if (!std::regex_search(save, m, std::regex(" " + name + "=\"(-?\\d+)\"")))
            return -999;
        return std::stoi(m[1]);
    }
};

} // namespace

TEST_F(RewardsEndToEnd, ANewDayAfterDayFourOpensTheCalendarOnDayFiveAndTwoTapsPayAndCloseIt)
{
    const auto [day, year] = yesterday();
    ASSERT_TRUE(makeSave({{R"(PlayDay="\d+")", "PlayDay=\"4\""},
                          {R"(CurrDay="-?\d+")", "CurrDay=\"" + std::to_string(day) + "\""},
                          {R"(CurrYear="-?\d+")", "CurrYear=\"" + std::to_string(year) + "\""}}));
    // Read before the run, as the bonus is checked as a difference: five candy on top of whatever
    // a new game gives.
    const int candy = attribute(saveText(), "Sugar");
    ASSERT_NE(candy, -999) << saveText();
    const Outcome r = play("daily.txt", 520);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The calendar opens as the office comes in; the second tap closes it and the office at rest saves.
    EXPECT_TRUE(inOrder(trace, {"scene DetectiveTransition", "sound effect 114 ", "sound effect 81 ",
                                "event 10 kEventRequestSave"}))
        << trace;
    EXPECT_EQ(linesStarting(trace, "analytics Get bonus candy").size(), 5u) << trace;
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save));
    const tinyxml2::XMLElement* profile = save.RootElement() ? save.RootElement()->FirstChildElement("Profile") : nullptr;
    ASSERT_NE(profile, nullptr) << saveText();
    EXPECT_EQ(profile->IntAttribute("PlayDay"), 5);
    EXPECT_EQ(profile->IntAttribute("Sugar"), candy + 5);
    // Only yesterday's number is ruled out, so the check also holds if midnight passes during the
    // run.
    EXPECT_NE(profile->IntAttribute("CurrDay"), day) << "today is kept";
}

TEST_F(RewardsEndToEnd, AFinishedStoryShowsTheEndGamePopupOnceAndATapClosesIt)
{
    ASSERT_TRUE(makeSave({{R"(ShowEndGamePopup="\d+")", "ShowEndGamePopup=\"1\""}, today(false), today(true)}));
    // Proves the edit took hold, so the 0 expected at the end is a change made by the run.
    ASSERT_EQ(attribute(saveText(), "ShowEndGamePopup"), 1);
    const Outcome r = play("end_game.txt", 470, "--dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene Office", "sound effect 26 "})) << trace;
    const std::string nodes = file("n.txt");
    EXPECT_FALSE(contains(nodes, "EndGamePopup")) << nodes;
    EXPECT_EQ(attribute(saveText(), "ShowEndGamePopup"), 0) << saveText();
}

TEST_F(RewardsEndToEnd, SlotFourOpensTheBackpackWhichATapOnItsMiddleLeavesOpen)
{
    // Today's date keeps the daily calendar from opening over the office, where it would meet the
    // script's taps.
    ASSERT_TRUE(makeSave({today(false), today(true)}));
    const Outcome r = play("backpack.txt", 420, "--dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"scene Office", "office touch 4", "sound effect 63 ", "sound effect 114 "})) << trace;
    const std::string nodes = file("n.txt");
    EXPECT_TRUE(contains(nodes, "ResourceBackpack")) << nodes;
    EXPECT_TRUE(contains(nodes, "ResourceBackpackItem")) << nodes;
}

TEST_F(RewardsEndToEnd, CaseTenSolvedAndNeverRatedOpensTheRateFrameAtRest)
{
    ASSERT_TRUE(makeSave({{R"((<Case ID="10" [^>]*?)Solved="0")", "$1Solved=\"1\""}, today(false), today(true)}));
    // Makes sure case 10 really is solved in the save before the rate frame is expected from it.
    ASSERT_TRUE(std::regex_search(saveText(), std::regex(R"(<Case ID="10" [^>]*?Solved="1")"))) << saveText();
    const Outcome r = play("rate_frame.txt", 360, "--dump-nodes n.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string nodes = file("n.txt");
    EXPECT_TRUE(contains(nodes, "InAppFrame")) << nodes;
    EXPECT_FALSE(contains(nodes, "ConsecutiveRewardPopup")) << "same day: no calendar";
}
