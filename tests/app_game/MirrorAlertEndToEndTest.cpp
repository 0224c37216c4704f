// The mirror's name plate end to end: an emptied name is refused with the alert over the mirror; its tap closes
// the alert and leaves the keyboard open, so a name can be typed at once.
#include "GameEndToEndFixture.h"

namespace {
class MirrorAlertEndToEnd : public GameEndToEnd {};
} // namespace

TEST_F(MirrorAlertEndToEnd, AnEmptiedNameShowsTheShortNameAlertAndANameTypedAfterItIsTaken)
{
    // A new game's save, named "Sam".
    Outcome r = run("--headless --fixed-step --frames 300 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_TRUE(editSave({{R"(NoName="1")", "NoName=\"0\""}, {R"(ProfileName="[^"]*")", "ProfileName=\"Sam\""}}));

    const std::string input = det::test::sourceDir() + "/tests/app_game/mirror_short_name.txt";
    r = run("--headless --fixed-step --seed 7 --frames 520 --input '" + input + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"office touch 8", "scene CustomizationScreen",
                                "message box [Name too short]: Your detective needs a name.", "mirror left",
                                "scene Office"}))
        << trace;
    EXPECT_EQ(linesStarting(trace, "message box ").size(), 1u) << "one alert: the name typed after it is taken" << trace;

    // The alert's light panel over the middle of the mirror.
    const Screenshot shot = screenshot("mirror_short_name.png");
    EXPECT_GT(shot.count(300, 720, 320, 480, det::test::Rgba{235, 235, 235, 255}, 6), 50000);

    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save));
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_STREQ(profile->Attribute("ProfileName"), "Bo");
}
