// The room search's tools and alarm through the real program: case 66's window tool taken from the tab bar and
// used for one paid move; room 7 opens its wire panel on entry, the good wire disarms it and fades the lasers, a
// wrong one drains the 30 s penalty in whole seconds at 20 a second. The runs stop at chosen frames, so the node
// dump and the screenshot show the pick, the panel and the result plate while they are up.
#include <regex>

#include "tests/app_game/GameEndToEndFixture.h"

namespace {

class RoomToolsEndToEnd : public GameEndToEnd {
protected:
    Outcome runScript(const char* script, int frames, const std::string& extra = "")
    {
        const std::string input = det::test::sourceDir() + "/tests/app_game/" + script;
        return run("--headless --fixed-step --seed 1 --frames " + std::to_string(frames) +
                   " --start-case 66 --step 0 --input '" + input + "' --trace t.txt --dump-nodes n.txt " + extra);
    }
    // The trace's lines from room 7's entry on that tell the cut.
    std::vector<std::string> cutLines()
    {
        std::vector<std::string> lines;
        const std::string trace = file("t.txt");
        const size_t from = trace.find("event 30 kEventRoomEntered payload=pointer=(nil) condition=7,1");
        for (const std::string& line : linesStarting(from == std::string::npos ? "" : trace.substr(from), ""))
            for (const char* prefix : {"event 65 ", "sound effect 156 ", "sound effect 148 ", "sound effect 147 ",
                                       "alarm cut "})
                if (line.rfind(prefix, 0) == 0)
                    lines.push_back(line);
        return lines;
    }
    // The clock values that event 34 reported after the cut.
    std::vector<int> drained()
    {
        std::vector<int> left;
        const std::string trace = file("t.txt");
        const size_t from = trace.find("alarm cut ");
        const std::regex passed("event 34 kEventRoomsTimePassed payload=pointer=\\(nil\\) condition=-1,(\\d+)");
        for (const std::string& line : linesStarting(from == std::string::npos ? "" : trace.substr(from), "event 34 "))
            if (std::smatch m; std::regex_search(line, m, passed))
                left.push_back(std::stoi(m[1]));
        return left;
    }
    int countIn(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
};

} // namespace

TEST_F(RoomToolsEndToEnd, RoomSevensGoodWireDisarmsTheAlarmAndFadesTheLasers)
{
    // Just after the cut: 156 and 148 played, the plate says so and the lasers are fading out.
    Outcome r = runScript("case66_alarm_good.txt", 932, "--screenshot cut.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(cutLines(), (std::vector<std::string>{"event 65 kEventAlarmCut payload=data",
                                                   "sound effect 156 snd_156.aac", "alarm cut good",
                                                   "sound effect 148 snd_148.aac"}))
        << file("t.txt");
    std::string nodes = file("n.txt");
    EXPECT_TRUE(contains(nodes, "text=\"Alarm disarmed!\"")) << nodes;
    EXPECT_EQ(countIn(nodes, " tag=200 "), 0) << "no beam left standing";
    EXPECT_GT(countIn(nodes, " tag=201 "), 0) << "the beams fade rather than vanish";
    // The wires show their colours; the red one cut (a gap where it was held), the others whole.
    const Screenshot shot = screenshot("cut.png");
    const auto wire = [&shot](int x, int yUp) { return shot.at(x, shot.height - 1 - yUp); };
    EXPECT_GT(wire(631, 295).r, wire(631, 295).b + 80) << det::test::toString(wire(631, 295));
    EXPECT_FALSE(wire(631, 268).r > wire(631, 268).b + 80) << "the cut: " << det::test::toString(wire(631, 268));
    EXPECT_GT(wire(723, 268).b, wire(723, 268).r + 80) << det::test::toString(wire(723, 268));
    EXPECT_GT(wire(811, 268).g, wire(811, 268).r + 50) << det::test::toString(wire(811, 268));
    EXPECT_GT(wire(903, 268).g, wire(903, 268).b + 100) << det::test::toString(wire(903, 268));

    // Later: the plate, the panel and the beams are gone and the clock kept its time.
    r = runScript("case66_alarm_good.txt", 1000);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nodes = file("n.txt");
    EXPECT_FALSE(contains(nodes, "text=\"Alarm disarmed!\"")) << nodes;
    EXPECT_FALSE(contains(nodes, "AlarmRepresentationNode")) << nodes;
    EXPECT_EQ(countIn(nodes, " tag=200 ") + countIn(nodes, " tag=201 "), 0) << nodes;
    EXPECT_TRUE(drained().empty()) << file("t.txt");
}

TEST_F(RoomToolsEndToEnd, RoomSevensWrongWireDrainsThirtySecondsInWholeUnitsAtTwentyASecond)
{
    Outcome r = runScript("case66_alarm_bad.txt", 940);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(cutLines(), (std::vector<std::string>{"event 65 kEventAlarmCut payload=data",
                                                   "sound effect 156 snd_156.aac", "alarm cut bad",
                                                   "sound effect 147 snd_147.aac"}))
        << file("t.txt");
    EXPECT_TRUE(contains(file("n.txt"), "text=\"Wrong wire!\"")) << file("n.txt");
    EXPECT_TRUE(drained().empty()) << "the plate first, then the drain";

    // Half a second of the drain (15 frames at 30 a second) takes 10 seconds.
    r = runScript("case66_alarm_bad.txt", 1000);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t before = drained().size();
    r = runScript("case66_alarm_bad.txt", 1015);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const size_t after = drained().size();
    EXPECT_GT(before, 0u);
    EXPECT_NEAR(static_cast<double>(after - before), 10.0, 1.0);

    // The whole drain: one second at a time from the 100 left down to 70, and no more.
    r = runScript("case66_alarm_bad.txt", 1100);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<int> expected;
    for (int left = 99; left >= 70; --left)
        expected.push_back(left);
    EXPECT_EQ(drained(), expected) << file("t.txt");
    EXPECT_FALSE(contains(file("n.txt"), "AlarmRepresentationNode")) << "the panel closed after the drain";
}

TEST_F(RoomToolsEndToEnd, TheWindowToolFromTheTabBarFramesRoomSixAndPaysOneMoveThroughTheWindow)
{
    // While the tool waits for its room: room 6 alone is framed and shows the tool's price.
    Outcome r = runScript("case66_window_tool.txt", 625, "--screenshot pick.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string nodes = file("n.txt");
    EXPECT_TRUE(contains(nodes, "CCNode tag=20006 z=8 ")) << nodes;
    EXPECT_EQ(countIn(nodes, "CCNode tag=200"), 1) << nodes;
    EXPECT_TRUE(contains(nodes, "text=\"00:06\"")) << nodes;
    const Screenshot shot = screenshot("pick.png");
    // Room 6's left edge (x 816 in the window), halfway up the room.
    const det::test::Rgba edge = shot.at(817, shot.height - 1 - 274);
    EXPECT_GT(edge.r, edge.b + 100) << det::test::toString(edge);

    r = runScript("case66_window_tool.txt", 900);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"event 30 kEventRoomEntered payload=pointer=(nil) condition=3,1",
                                "analytics Buy tool Tool name=173", "event 7 kEventAbilityWaiting",
                                "sound effect 62 ", "event 6 kEventAbilityActivated",
                                "event 82 kAchievementToolUsedOfType payload=int=173",
                                "event 34 kEventRoomsTimePassed payload=pointer=(nil) condition=-1,104",
                                "event 30 kEventRoomEntered payload=pointer=(nil) condition=6,1"}))
        << trace;
    // Room 3's ten seconds, then the window's six.
    EXPECT_TRUE(contains(trace, "event 34 kEventRoomsTimePassed payload=pointer=(nil) condition=-1,110")) << trace;
    EXPECT_FALSE(contains(file("n.txt"), "CCNode tag=20006")) << "the frame goes with the move";
}
