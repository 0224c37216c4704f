// The skills screen through the real program: a profile that has finished case 150 with 8 free stars, 3 candies
// and the reset earned opens the screen from the office's skills board, buys 44, 50 and 51, is offered a
// purchase for 52, resets, and goes back; a skill bought here is then offered in case 6's board.
#include "tests/app_game/GameEndToEndFixture.h"

namespace {

class SkillsEndToEnd : public GameEndToEnd {
protected:
    // A new game's save, edited: case 150 finished, 8 extra stars (no case earned any), 3 candies, the reset
    // earned, the age check not passed (a purchase is confirmed before the shop opens). The runs skip the tutorial.
    bool writeProfile()
    {
        const Outcome r = run("--headless --fixed-step --frames 300 --input '" + script("180 tap 512 300\n") + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        if (r.exitCode != 0)
            return false;
        return editSave({{R"((<Case ID="150" [^>]*?)Finished="0")", "$1Finished=\"1\""},
                         {R"(CheatedStarsCount="\d+")", "CheatedStarsCount=\"8\" ResetActive=\"1\""},
                         {R"(Sugar="\d+")", "Sugar=\"3\""},
                         {R"(IsCOPPAMet="1")", "IsCOPPAMet=\"0\""}});
    }
    std::string input(const char* name) { return det::test::sourceDir() + "/tests/app_game/" + name; }
    const tinyxml2::XMLElement* savedSkill(tinyxml2::XMLDocument& save, int id)
    {
        const tinyxml2::XMLElement* list = save.RootElement()->FirstChildElement("SkillList");
        for (const tinyxml2::XMLElement* tree = list ? list->FirstChildElement("SkillTreeMap") : nullptr; tree;
             tree = tree->NextSiblingElement("SkillTreeMap"))
            for (const tinyxml2::XMLElement* row = tree->FirstChildElement("SkillTree"); row;
                 row = row->NextSiblingElement("SkillTree"))
                for (const tinyxml2::XMLElement* skill = row->FirstChildElement("SingleSkill"); skill;
                     skill = skill->NextSiblingElement("SingleSkill"))
                    if (skill->IntAttribute("ID") == id)
                        return skill;
        return nullptr;
    }
};

// Pixels of the colour in the box (design points, y up) of a 1024 x 768 screenshot.
int countIn(const Screenshot& shot, int x0, int x1, int y0, int y1, const det::test::Rgba& colour, int tolerance)
{
    return shot.count(x0, x1, 768 - y1, 768 - y0, colour, tolerance);
}

TEST_F(SkillsEndToEnd, TheBoardOpensTheScreenWhichBuysIsOfferedAPurchaseResetsAndGoesBack)
{
    ASSERT_TRUE(writeProfile());
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 900 --input '" + input("skills.txt") +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"office touch 16", "sound effect 63 ", "scene SkillsScene",
                                "analytics Unlock skill Skill ID=110_44, User level=2, Candies spent=1", "skill bought 44",
                                "sound effect 95 ", "event 10 kEventRequestSave",
                                "analytics Unlock skill Skill ID=111_50, User level=2, Candies spent=0", "skill bought 50",
                                "event 10 kEventRequestSave",
                                "analytics Unlock skill Skill ID=139_51, User level=2, Candies spent=2", "skill bought 51",
                                "event 10 kEventRequestSave",
                                // 52 costs 3 candies and none are left: the confirmation, declined
                                "skills purchase request 52", "sound effect 114 ",
                                // the reset popup, Yes
                                "sound effect 114 ", "analytics Skills reset User level=2, Stars restored=4, Candies restored=3",
                                "skills reset", "event 10 kEventRequestSave", "event 22 kEventGoBack", "skills left",
                                "scene Office"}))
        << trace;
    EXPECT_EQ(linesStarting(trace, "skill bought ").size(), 3u) << "52 was not bought: " << trace;
    EXPECT_FALSE(contains(r.output, "no sprite frame")) << r.output;

    // Everything was given back: only the root and what the start owns stay bought.
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save));
    const tinyxml2::XMLElement* profile = save.RootElement()->FirstChildElement("Profile");
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->IntAttribute("miSpentStarsCount", -1), 0);
    EXPECT_EQ(profile->IntAttribute("Sugar", -1), 3);
    for (int id : {44, 50, 51, 52}) {
        const tinyxml2::XMLElement* skill = savedSkill(save, id);
        ASSERT_NE(skill, nullptr) << id;
        EXPECT_EQ(skill->IntAttribute("Bought", -1), 0) << id;
    }
    EXPECT_EQ(savedSkill(save, 21)->IntAttribute("Bought"), 1);
    EXPECT_EQ(savedSkill(save, 44)->IntAttribute("Unlocked"), 1) << "the root opens 44 again";

    // The skill's details: 44 selected in the tree (the yellow selection frame), its price over the buy note and
    // no arrow; after buying 50, its upgrade to 51 below the green arrow.
    const det::test::Rgba selection{255, 226, 72, 255};
    const det::test::Rgba arrow{70, 160, 66, 255};
    const Screenshot details = screenshot("details.png");
    EXPECT_GT(countIn(details, 40, 140, 300, 404, selection, 40), 100);
    EXPECT_EQ(countIn(details, 810, 850, 360, 400, arrow, 30), 0);
    const Screenshot upgrade = screenshot("upgrade.png");
    EXPECT_GT(countIn(upgrade, 810, 850, 360, 400, arrow, 30), 200);
    EXPECT_GT(countIn(upgrade, 100, 200, 70, 170, selection, 40), 100) << "50's button selected after the purchase";
    // The confirmation and the reset question dim the tree.
    EXPECT_LT(screenshot("reset.png").at(600, 700).r, details.at(600, 700).r);
}

TEST_F(SkillsEndToEnd, ASkillBoughtHereIsOfferedInTheBoardsSkillsTab)
{
    ASSERT_TRUE(writeProfile());
    Outcome r = run("--headless --fixed-step --frames 380 --start-case 6 --step 0 --dump-nodes before.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(contains(file("before.txt"), "text=\"Mixed chain\""));
    EXPECT_TRUE(contains(file("before.txt"), "text=\"Transform\"")) << "the root's ability is offered";
    // The same profile again, from a new game.
    std::filesystem::remove_all(dir.path() + "/data");
    ASSERT_TRUE(writeProfile());

    r = run("--headless --fixed-step --seed 1 --frames 560 --input '" + input("skills_buy_44.txt") + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(inOrder(file("t.txt"), {"skill bought 44", "skills left", "scene Office"})) << file("t.txt");
    r = run("--headless --fixed-step --frames 380 --start-case 6 --step 0 --dump-nodes after.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(contains(file("after.txt"), "text=\"Mixed chain\"")) << file("after.txt");
}

} // namespace
