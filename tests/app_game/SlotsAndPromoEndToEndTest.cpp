// End-to-end runs of the office's rewards after a case: the first promotional offer met after a solved case
// and bought through the store stand-in, and the slot machine after a case that yielded a chip.
#include "GameEndToEndFixture.h"

namespace {

// A suite of its own: the shared fixture lives in each file's own namespace.
class SlotsAndPromoEndToEnd : public GameEndToEnd {};

TEST_F(SlotsAndPromoEndToEnd, ASolvedCaseMeetsTheFirstPromotionalOfferAndBuysIt)
{
    ASSERT_TRUE(saveWithCaseSixSolved(47, 0));
    const std::string conf = dir.write("platform.conf", "store.outcome = pay\n");
    const std::string script = det::test::sourceDir() + "/tests/app_game/case47_promo.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 2160 --start-case 47 --step 0 --platform-config '" +
                          conf + "' --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"dialogue CaseSuccess", "case file closed 47", "level up closed",
                                "event 24 kEventFinishCase",
                                "promo 1", "promo bought 17"}))
        << trace;
    // The offer before the tap: the green buy button under the red saving line, on the popup's paper.
    const Screenshot shot = screenshot("promo.png");
    EXPECT_GT(shot.count(462, 562, 500, 528, det::test::Rgba{46, 120, 44, 255}, 30), 800);
    EXPECT_GT(shot.count(400, 624, 440, 480, det::test::Rgba{167, 23, 25, 255}, 40), 50);
    const std::string save = saveText();
    EXPECT_TRUE(contains(save, "HasBoughtPromo=\"1\"")) << save;
    EXPECT_TRUE(contains(save, "LastSeenPromo=\"1\"")) << save;
    const std::string analytics = file("data/analytics.jsonl");
    EXPECT_TRUE(contains(analytics, "Promo In-App bought")) << analytics;
}

TEST_F(SlotsAndPromoEndToEnd, CaseSixtySixsChipsWinTheQueuedMoneyOnTheSlotMachineAndTheRestIsSold)
{
    // A save that forces prize 2 (50 money) for the next spin.
    const Outcome first = run("--headless --fixed-step --frames 5 --start-case 66 --step 0");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_TRUE(editSave({{R"(<SlotsRewardsQueue/>)", R"(<SlotsRewardsQueue><SlotsReward ID="2"/></SlotsRewardsQueue>)"}}));
    ASSERT_TRUE(contains(saveText(), R"(<SlotsReward ID="2"/>)"));
    const std::string script = det::test::sourceDir() + "/tests/app_game/case66_slots.txt";
    const Outcome r = run("--headless --fixed-step --seed 3 --frames 3660 --start-case 66 --step 0 --input '" + script +
                          "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // The room's two chips: the first wins the forced 50 (150 to 200) with ten symbols, the second is sold for 5;
    // the close after the win saves, the office then counts and finishes the case.
    EXPECT_TRUE(inOrder(trace, {"case file closed 66", "slot machine 2", "slots spin 2 queued", "slots won 2",
                                "event 97 kAchievementSlotsMachineWin", "event 100 kAchievementGatherMoney payload=int=200",
                                "slots prizes fly 10", "event 100 kAchievementGatherMoney payload=int=205",
                                "slots sold 1", "event 10 kEventRequestSave", "slots close", "level up closed", "finish case",
                                "event 24 kEventFinishCase"}))
        << trace;
    EXPECT_FALSE(contains(trace, "event 96 ")) << "no spin lost";
    EXPECT_EQ(linesStarting(trace, "slots spin ").size(), 1u) << "one chip spun, the other sold";
    // The machine over the office: its red cabinet, the white behind the reels.
    for (const char* name : {"slots_idle.png", "slots_win.png"}) {
        const Screenshot shot = screenshot(name);
        EXPECT_GT(shot.count(120, 900, 60, 120, det::test::Rgba{176, 40, 36, 255}, 40), 5000) << name;
        EXPECT_GT(shot.count(240, 600, 240, 470, kWhite, 8), 2000) << name;
    }
    tinyxml2::XMLDocument save;
    ASSERT_TRUE(readSave(data("profilesave0.rvk"), save)) << r.output;
    const tinyxml2::XMLElement* root = save.RootElement();
    EXPECT_EQ(root->FirstChildElement("Profile")->IntAttribute("Money"), 205);
    const tinyxml2::XMLElement* queue = root->FirstChildElement("SlotsRewardsQueue");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->FirstChildElement("SlotsReward"), nullptr) << "the forced prize is spent";
}

} // namespace
