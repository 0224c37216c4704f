// The shop end to end: every kind of purchase from the office's shop button, each granted once and saved.
#include "GameEndToEndFixture.h"

namespace {
// Runs the game twice on one profile: the first run leaves a save, which is edited to hold known
// balances, and the second plays a tap script through the shop. The result is then checked from
// two sides, the trace for what was granted and in what order, and the save for what was kept.
class ShopEndToEnd : public GameEndToEnd {};
} // namespace

TEST_F(ShopEndToEnd, TheShopSellsFurnitureAToolAPaintCandyTheSocialOfferAndCoinsEachOnce)
{
    // This run exists to produce a save; without it the edits below would have nothing to change.
    Outcome r = run("--headless --fixed-step --frames 190 --input '" + script("180 tap 512 300\n") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Played today already: case 6 solved would otherwise open the daily bonus over the office.
    ASSERT_TRUE(editSave(playedToday({{R"((<Case ID="[26]" [^>]*?)Unlocked="0")", "$1Unlocked=\"1\""},
                                      {R"((<Case ID="[26]" [^>]*?)Finished="0")", "$1Finished=\"1\""},
                                      {R"((<Case ID="[26]" [^>]*?)Solved="0")", "$1Solved=\"1\""},
                                      {R"(Money="\d+")", "Money=\"300\""},
                                      {R"(Sugar="\d+")", "Sugar=\"30\""}})));
    // Only the second run gets this configuration, so store purchases there are answered with
    // "pay".
    const std::string conf = dir.write("platform.conf", "store.outcome = pay\n");
    const std::string input = det::test::sourceDir() + "/tests/app_game/shop.txt";
    r = run("--headless --fixed-step --frames 1400 --platform-config '" + conf + "' --input '" + input +
            "' --trace t.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string trace = file("t.txt");
    // Each purchase once, in the order of the script.
    const std::initializer_list<const char*> grants = {
        "event 38 kEventFurnitureBought payload=int=57",
        "analytics Buy furniture Item Name=ITEM_57, User level=1, Candies spent=0, Cash spent=50",
        "analytics Buy tool Tool name=106, User level=1, Candies spent=3, Cash spent=0",
        "analytics Buy paint Paint colour=168, 196, 160, User level=1, Cash spent=50",
        "analytics Buy IAP candies 1 ",
        "event 114 kEventBonusUnlocked payload=int=79",
        "event 115 kEventPosterUnlocked payload=int=99",
        "analytics Buy IAP Like on FB ",
        "analytics Buy coins 1 "};
    EXPECT_TRUE(inOrder(trace, grants)) << trace;
    // The order check alone would let a repeated grant through, so each prefix is also counted.
    // The space ending "candies 1 " keeps a longer number such as 10 from matching.
    for (const char* grant : grants)
        EXPECT_EQ(linesStarting(trace, grant).size(), 1u) << grant;

    // 300 - 50 (item) - 50 (paint) + 100 (the coins); 30 - 3 (tool) + 10 (pack) + 5 (like) - 10 (coins).
    const std::string save = saveText();
    // Money ends at its starting 300, so it cannot show by itself that anything was traded; the
    // sugar going from 30 to 32 and the traced lines do that.
    EXPECT_TRUE(contains(save, "Money=\"300\" Sugar=\"32\"")) << save;
    EXPECT_TRUE(contains(save, "<Ability ID=\"106\" Visible=\"1\" Purchased=\"0\" Quantity=\"1\"")) << save;
    EXPECT_TRUE(contains(save, "<AwaitingItem ID=\"57\" ")) << save;
    // The paint has to appear twice, as the walls' paint here and as a bought one in the next
    // check.
    EXPECT_TRUE(contains(save, "<WallsPaint ID=\"1\"/>")) << save;
    EXPECT_TRUE(contains(save, "<UnlockedPaint ID=\"1\" IsBought=\"1\"")) << save;
    EXPECT_TRUE(contains(save, "<Inapp ID=\"0\" IsActive=\"0\"/>")) << "the social offer is used up";
    // Ids 99 here and 79 below are the payloads of events 115 and 114 in the trace, so both
    // unlocks must also reach the save.
    EXPECT_TRUE(contains(save, "<UnlockedItem ID=\"99\" ")) << save;
    EXPECT_TRUE(contains(save, "<Case ID=\"79\" Unlocked=\"1\"")) << save;
    EXPECT_FALSE(contains(det::test::readFile(data("store_transactions.txt")), "pending"));
}
