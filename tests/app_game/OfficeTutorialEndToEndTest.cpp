// The office's tutorial end to end: from step 10 after the first case through the shop to item 57, then its
// delivery, the case drawer and the case selector's steps.
#include "GameEndToEndFixture.h"

#include <filesystem>

namespace {

class OfficeTutorialEndToEnd : public GameEndToEnd {
protected:
    OfficeTutorialEndToEnd() { tutorial = true; }

    // A profile as a new game leaves it after case 2: the mirror's and the board's steps done, case 2 solved,
    // 100 money, played today (no daily bonus over the steps).
    bool profileAfterTheFirstCase()
    {
        std::filesystem::remove_all(data(""));
        const Outcome r = run("--headless --fixed-step --skip-tutorial --frames 190 --input '" +
                              script("180 tap 512 300\n") + "'");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::string progress = "<Tutorial Skip=\"0\" FirstEntry=\"0\">";
        for (int step : {1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105, 106})
            progress += "<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"2\"/>";
        progress += "</Tutorial>";
        const auto [day, year] = localToday();
        return r.exitCode == 0 &&
               editSave({{R"(<Tutorial Skip="1" FirstEntry="1"/>)", progress},
                         {R"((<Case ID="2" [^>]*?)Finished="0")", "$1Finished=\"1\""},
                         {R"((<Case ID="2" [^>]*?)Solved="0")", "$1Solved=\"1\""},
                         {R"(Money="\d+")", "Money=\"100\""},
                         {R"(CurrDay="-?\d+")", "CurrDay=\"" + std::to_string(day) + "\""},
                         {R"(CurrYear="-?\d+")", "CurrYear=\"" + std::to_string(year) + "\""}});
    }
    // The same profile at level 2 once cases 3 and 150 are solved too (3 stars each on cases 2 and 3), with
    // 400 money and 20 candy: the shop's and the skills' later steps are due.
    bool profileAtLevelTwo()
    {
        if (!profileAfterTheFirstCase())
            return false;
        std::string done;
        for (int step : {10, 11, 12, 13, 14, 16, 17, 47, 131})
            done += "<TutorialProgress ID=\"" + std::to_string(step) + "\" Status=\"2\"/>";
        return editSave({{R"(<TutorialProgress ID="106" Status="2"/>)", R"(<TutorialProgress ID="106" Status="2"/>)" + done},
                         {R"re((<Case ID="(?:3|150)" [^>]*?)Unlocked="0" Finished="0")re", "$1Unlocked=\"1\" Finished=\"1\""},
                         {R"re((<Case ID="(?:3|150)" [^>]*?)Solved="0")re", "$1Solved=\"1\""},
                         {R"((<Case ID="[23]" [^>]*?)StarCount="0")", "$1StarCount=\"3\""},
                         {R"(Level="1")", "Level=\"2\""},
                         {R"(Money="\d+")", "Money=\"400\""},
                         {R"(Sugar="\d+")", "Sugar=\"20\""}});
    }
};

struct Window {
    const char* size;
    const char* shopScript;
    const char* drawerScript;
};

const Window kWindows[] = {{"1024x768", "office_tutorial_shop.txt", "office_tutorial_drawer.txt"},
                           {"1136x640", "office_tutorial_shop_1136.txt", "office_tutorial_drawer_1136.txt"}};

} // namespace

TEST_F(OfficeTutorialEndToEnd, TheOfficeStepsLeadThroughTheShopToItemFiftySevenAndOnToTheCaseDrawer)
{
    for (const Window& window : kWindows) {
        SCOPED_TRACE(window.size);
        ASSERT_TRUE(profileAfterTheFirstCase());
        const std::string options = std::string("--headless --fixed-step --seed 3 --window ") + window.size;
        const std::string shop = det::test::sourceDir() + "/tests/app_game/" + window.shopScript;
        Outcome r = run(options + " --frames 800 --input '" + shop + "' --trace t.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::string trace = file("t.txt");
        // Each step once, in the script's order: 10 and 14 close on their notes' taps, 11 on the shop button, 12 on
        // the furniture, 13 on item 57's purchase.
        EXPECT_TRUE(inOrder(trace, {"transition to 1000", "tutorial shows 10\n", "event 69 kEventTutorialNoteClosed payload=int=10",
                                    "tutorial shows 11\n", "tutorial shows 12\n", "tutorial shows 13\n",
                                    "event 38 kEventFurnitureBought payload=int=57", "tutorial shows 14\n",
                                    "event 69 kEventTutorialNoteClosed payload=int=14"}))
            << trace;
        for (const char* step : {"tutorial shows 10", "tutorial shows 13", "tutorial shows 14"})
            EXPECT_EQ(linesStarting(trace, step).size(), 1u) << step;
        EXPECT_EQ(linesStarting(trace, "event 69 ").size(), 2u) << trace;
        EXPECT_FALSE(contains(trace, "tutorial shows 47")) << "item 57 is still on its way";
        std::string save = saveText();
        for (int step : {10, 11, 12, 13})
            EXPECT_EQ(savedTutorialStatus(save, step), 2) << "step " << step << "\n" << save;
        // Saved with the purchase, before its note was closed.
        EXPECT_EQ(savedTutorialStatus(save, 14), 1) << save;
        EXPECT_TRUE(contains(save, "<AwaitingItem ID=\"57\" ")) << save;
        EXPECT_TRUE(contains(save, "Money=\"50\"")) << save;

        // Item 57 ordered long ago arrives on entry; once its tool unlock is closed, step 47 lights the case drawer,
        // and the selector's steps follow on case 3's file.
        ASSERT_TRUE(editSave({{R"(<AwaitingItem ID="57" RequestTime="\d+")", R"(<AwaitingItem ID="57" RequestTime="1000")"},
                              {R"(<TutorialProgress ID="14" Status="1"/>)", R"(<TutorialProgress ID="14" Status="2"/>)"}}));
        const std::string drawer = det::test::sourceDir() + "/tests/app_game/" + window.drawerScript;
        r = run(options + " --frames 1000 --input '" + drawer + "' --trace t2.txt");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        trace = file("t2.txt");
        EXPECT_TRUE(inOrder(trace, {"event 53 kEventToolUnlocked payload=int=108",
                                    "event 39 kEventFurnitureDelivered payload=int=57", "tutorial shows 47\n",
                                    "office touch 15", "tutorial shows 45\n", "scene CasesSelectorScreen",
                                    "tutorial shows 46\n"}))
            << trace;
        EXPECT_EQ(linesStarting(trace, "tutorial shows 47").size(), 1u) << trace;
        save = saveText();
        EXPECT_FALSE(contains(save, "<AwaitingItem ID=\"57\" ")) << save;
        EXPECT_TRUE(contains(save, "<UnlockedItem ID=\"57\" ")) << save;
        EXPECT_EQ(savedTutorialStatus(save, 14), 2) << save;
    }
}

TEST_F(OfficeTutorialEndToEnd, AtLevelTwoTheStepsLeadThroughTheSkillsAndTheShopToItemFortyFivesBoostedDelivery)
{
    ASSERT_TRUE(profileAtLevelTwo());
    const std::string script = det::test::sourceDir() + "/tests/app_game/office_tutorial_boost.txt";
    const Outcome r = run("--headless --fixed-step --seed 3 --frames 1500 --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The skills screen's buy step has nothing to buy (its root skill comes owned), so it is passed over for the
    // note pointing the way out, which leaves the screen open.
    EXPECT_TRUE(inOrder(trace, {"tutorial shows 22\n", "office touch 16", "tutorial shows 24\n",
                                "event 69 kEventTutorialNoteClosed payload=int=24", "skills left", "tutorial shows 25\n",
                                "tutorial shows 26\n", "tutorial shows 27\n",
                                "event 38 kEventFurnitureBought payload=int=45", "tutorial shows 29\n",
                                "tutorial shows 30\n", "analytics Deliver now Item Name=OFFICE_ITEM_45",
                                "tutorial shows 31\n", "event 39 kEventFurnitureDelivered payload=int=45"}))
        << trace;
    EXPECT_FALSE(contains(trace, "tutorial shows 23\n")) << trace;
    const std::string save = saveText();
    EXPECT_EQ(savedTutorialStatus(save, 23), 2) << save;
    // Steps that only point stay shown; the script finishes the others as it moves on.
    for (int step : {22, 24, 25, 29})
        EXPECT_EQ(savedTutorialStatus(save, step), 1) << "step " << step << "\n" << save;
    for (int step : {26, 27, 30})
        EXPECT_EQ(savedTutorialStatus(save, step), 2) << "step " << step << "\n" << save;
    EXPECT_TRUE(contains(save, "<UnlockedItem ID=\"45\" ")) << save;
    EXPECT_TRUE(contains(save, "Sugar=\"18\"")) << save;
}
