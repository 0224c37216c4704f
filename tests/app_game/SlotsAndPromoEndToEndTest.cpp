// End-to-end runs of the office's rewards after a case: the first promotional offer met after a solved case
// and bought through the store stand-in, and the slot machine after a case that yielded a chip.
#include "GameEndToEndFixture.h"

namespace {

// A suite of its own: the shared fixture lives in each file's own namespace.
class RewardsEndToEnd : public GameEndToEnd {};

TEST_F(RewardsEndToEnd, ASolvedCaseMeetsTheFirstPromotionalOfferAndBuysIt)
{
    ASSERT_TRUE(saveWithCaseSixSolved(47, 0));
    const std::string conf = dir.write("platform.conf", "store.outcome = pay\n");
    const std::string script = det::test::sourceDir() + "/tests/app_game/case47_promo.txt";
    const Outcome r = run("--headless --fixed-step --seed 1 --frames 2100 --start-case 47 --step 0 --platform-config '" +
                          conf + "' --input '" + script + "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    EXPECT_TRUE(inOrder(trace, {"dialogue CaseSuccess", "case file closed 47", "event 24 kEventFinishCase",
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

} // namespace
