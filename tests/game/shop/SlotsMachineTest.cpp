// The slot machine over the demo content (prizes 1 nothing, 2 money 50, 3 candy 5, 4 one star, 5 a chip, 6 one
// of tool 101): its reels and lamps, the prize choice with its forced queue and the star cap, the spins and
// payouts, selling, closing, and the office taking the prizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/MinigameEventId.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/Office.h"
#include "game/rules/Ability.h"
#include "game/office/ConsecutiveRewardPopup.h"
#include "game/shop/EndGamePopup.h"
#include "game/shop/SlotsMachine.h"
#include "game/ui/TopBar.h"
#include "game/shop/SlotsMachineWidgets.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TextButton.h"
#include "engine/render/CCSprite.h"
#include "tests/game/AchievementsPaused.h"
#include "tests/game/ui/ScreenFixture.h"

using namespace engine;

namespace {

// Tests put prizes in the profile's queue or change the shared probabilities, open a machine with
// some chips, and run frames until the reels stand and the prizes have landed. Wins and losses are
// counted through events, since the screen is a bare one without an office.
class SlotsMachineTest : public screen_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The machine's win and loss events are counted here, not by the achievements.
        paused.emplace();
        // A fixed seed makes the reel shuffles and the prize draws the same on each run.
        ccRandomSeed(7);
        CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_animations.plist");
        TutorialManager::sharedManager()->skip = true;
        // A plain screen carries the machine; the one test that needs an office shows its own.
        screen = show(screen_test::TestScreen::create());
    }
    void TearDown() override
    {
        // The pause is lifted before the base teardown, the reverse of the order in SetUp.
        paused.reset();
        FurnitureDeliveryManager::purge();
        ScreenTest::TearDown();
        CountdownTimerManager::purge();
    }
    // An optional, so that the pause starts and ends at chosen points in SetUp and TearDown and
    // not with the fixture object.
    std::optional<AchievementsPaused> paused;
    SlotsMachine* open(int chips)
    {
        SlotsMachine* machine = SlotsMachine::create(chips);
        // EXPECT and not ASSERT, because gtest's fatal checks cannot be used in a function that
        // returns a value.
        EXPECT_NE(machine, nullptr);
        screen->addChild(machine, 100);
        // The machine is put above the screen first, as the slide starts from there. The 20 frames
        // let it arrive before a test touches it.
        machine->placeAboveScreen();
        machine->slideIn();
        frames(20);
        return machine;
    }
    // Spins and runs the frames until the reels stand and the prizes have flown.
    void spinToEnd(SlotsMachine* machine)
    {
        machine->spin();
        // Two things are waited for: the reels stop first, and the input comes back once the
        // prizes have landed. The limit of 600 frames turns a machine that hangs into a failed
        // check and not an endless loop.
        for (int i = 0; i < 600 && (machine->isSpinning() || !machine->isInputEnabled()); ++i)
            frame();
        EXPECT_FALSE(machine->isSpinning());
        EXPECT_TRUE(machine->isInputEnabled());
    }
    // Prizes are forced in the order given; each spin plays the front of the queue before drawing
    // at random.
    void queue(std::initializer_list<int> ids)
    {
        for (int id : ids)
            profile->queueSlotsReward(id);
    }
    int money() const { return profile->getInt(ProfileValueMoney); }
    // A touch at a point of the window, as the dispatcher hands it over.
    static CCTouch* touchAt(const CCPoint2D& p)
    {
        auto* touch = new CCTouch();
        touch->autorelease();
        // Touch points count y from the top while nodes count it from the bottom, so y is flipped:
        // on a window 768 high, a node point at y 500 becomes 268.
        touch->setTouchPoint(0, p.x, CCDirector::instance()->getWinSize().height - p.y);
        return touch;
    }
    screen_test::TestScreen* screen = nullptr;
};

TEST_F(SlotsMachineTest, ReelsHoldEveryPrizeButTheFirstAndTheLampsChaseAThirdLit)
{
    SlotsMachine* machine = open(3);
    for (int r = 0; r < SlotsMachine::kReels; ++r) {
        // A multiset, so that a prize standing twice on a reel fails as well as a missing one.
        std::multiset<int> ids;
        for (const SlotsRewardDefinition* row : machine->getReel(r))
            ids.insert(row->id);
        EXPECT_EQ(ids, (std::multiset<int>{2, 3, 4, 5, 6})) << "reel " << r;
        // The pay line with its neighbours one step above and below.
        EXPECT_FLOAT_EQ(machine->getUpperSymbol(r)->getPositionY() - machine->getPaylineSymbol(r)->getPositionY(),
                        SingleSlotItem::kHeight);
        EXPECT_FLOAT_EQ(machine->getPaylineSymbol(r)->getPositionY() - machine->getLowerSymbol(r)->getPositionY(),
                        SingleSlotItem::kHeight);
    }
    // The shuffles differ: three equal strips would make every loss look planned.
    EXPECT_FALSE(machine->getReel(0) == machine->getReel(1) && machine->getReel(1) == machine->getReel(2));
    float sum = 0;
    // The weights are shares of one whole, whatever the probabilities they come from add up to.
    for (float w : machine->getWeights())
        sum += w;
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    ASSERT_EQ(machine->getLamps().size(), 24u);
    EXPECT_EQ(machine->countLitLamps(), 8);
    // Each chase step moves the lit lamps one place on, as many lit, all round the 24.
    auto lit = [machine] {
        std::vector<int> on;
        for (int i = 0; i < SlotsMachine::kLamps; ++i)
            if (machine->getLamps()[static_cast<size_t>(i)]->isLit())
                on.push_back(i);
        return on;
    };
    std::vector<int> before = lit();
    for (int step = 0; step < 3; ++step) {
        std::vector<int> now = before;
        // Frames run until the pattern changes. If it stands still for 200 of them, now still
        // equals before and the check below fails.
        for (int i = 0; i < 200 && now == before; ++i) {
            frame();
            now = lit();
        }
        std::vector<int> expected;
        // One place on, with lamp 23 passing to lamp 0.
        for (int i : before)
            expected.push_back((i + 1) % SlotsMachine::kLamps);
        // The wrap puts 0 at the end of the list, while lit() reports in rising order, so the two
        // must be sorted alike.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(now, expected) << "step " << step;
        before = now;
    }
}

TEST_F(SlotsMachineTest, AReelSymbolIsEmptyForNoPrizeAndOnlyTheChipKeepsItsSize)
{
    ProfileManager* manager = ProfileManager::getInstance();
    SingleSlotItem* empty = SingleSlotItem::create(manager->getSlotsReward(1));
    EXPECT_EQ(empty->getSymbol(), nullptr);
    // The empty item keeps the full height, so it would take up the same step as one with a
    // symbol.
    EXPECT_FLOAT_EQ(empty->getContentSize().height, SingleSlotItem::kHeight);
    // The chip's picture is used at its own size; the other symbols are drawn at double scale.
    EXPECT_FLOAT_EQ(SingleSlotItem::create(manager->getSlotsReward(5))->getSymbol()->getScale(), 1.0f);
    for (int id : {2, 3, 4, 6})
        EXPECT_FLOAT_EQ(SingleSlotItem::create(manager->getSlotsReward(id))->getSymbol()->getScale(), 2.0f) << id;
}

// Follows one forced win through its stages: the prize is fixed and the chip taken when the spin
// starts, the money is paid and the queue shortened when the reels stop, and the input returns
// when the symbols have landed.
TEST_F(SlotsMachineTest, AQueuedMoneyPrizeWinsFirstPaysFiftyFliesTenSymbolsAndLeavesTheQueue)
{
    screen_test::EventCounter events({kAchievementSlotsMachineWin, kAchievementSlotsMachineLost});
    queue({2, 3});
    SlotsMachine* machine = open(2);
    const int before = money();
    machine->spin();
    // The choice is made inside spin(), before a reel has moved; the reels are then run to fit it.
    EXPECT_EQ(machine->getChosenReward()->id, 2);
    EXPECT_TRUE(machine->isFromQueue());
    EXPECT_EQ(machine->getChips(), 1);
    // Waits for the reels alone, so that the state between their stop and the end of the flight
    // can be seen.
    for (int i = 0; i < 200 && machine->isSpinning(); ++i)
        frame();
    for (int r = 0; r < SlotsMachine::kReels; ++r)
        EXPECT_EQ(machine->getPaylineSymbol(r)->getReward()->id, 2) << r;
    // The money is booked at the stop and does not wait for the flying symbols. They are only for
    // show: ten of them stand for 50.
    EXPECT_EQ(money(), before + 50);
    EXPECT_EQ(machine->getFlyingPrizes(), 10);
    EXPECT_FALSE(machine->isInputEnabled()) << "no spin while the prizes fly";
    EXPECT_EQ(events.counts[kAchievementSlotsMachineWin], 1);
    // The played prize has left the front, and 3 now waits for the second spin.
    EXPECT_EQ(profile->getSlotsRewardsQueue(), (std::deque<int>{3}));
    for (int i = 0; i < 300 && !machine->isInputEnabled(); ++i)
        frame();
    EXPECT_TRUE(machine->isInputEnabled());
    EXPECT_EQ(machine->countLitLamps(), 8) << "the chase is back after the blink";
    // The next forced prize, in queue order.
    const int candy = profile->getInt(ProfileValueSugar);
    spinToEnd(machine);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), candy + 5);
    EXPECT_TRUE(profile->getSlotsRewardsQueue().empty());
    ASSERT_EQ(machine->getWonRewards().size(), 2u);
    EXPECT_EQ(machine->getWonRewards()[1]->id, 3);
}

TEST_F(SlotsMachineTest, EachPrizeKindPaysWhatItSays)
{
    Ability* tool = Ability::findById(101);
    ASSERT_NE(tool, nullptr);
    struct Case {
        int prize;
        int moneyGain, candyGain, starGain, toolGain, chipsAfter;
    };
    // Every machine starts with two chips and spends one.
    const Case cases[] = {
        {2, 50, 0, 0, 0, 1}, {3, 0, 5, 0, 0, 1}, {4, 0, 0, 1, 0, 1}, {5, 0, 0, 0, 0, 2}, {6, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // A new counter for each case, so that the star events start from zero.
        screen_test::EventCounter stars({kAchievementSlotsStar});
        queue({c.prize});
        // Amounts carry over from case to case on the same profile, so gains are measured against
        // values read just before the spin.
        const int m = money(), candy = profile->getInt(ProfileValueSugar);
        const int extra = profile->getInt(ProfileValueCheatedStarsCount), held = tool->getQuantity();
        SlotsMachine* machine = open(2);
        spinToEnd(machine);
        EXPECT_EQ(money() - m, c.moneyGain) << c.prize;
        EXPECT_EQ(profile->getInt(ProfileValueSugar) - candy, c.candyGain) << c.prize;
        EXPECT_EQ(profile->getInt(ProfileValueCheatedStarsCount) - extra, c.starGain) << c.prize;
        EXPECT_EQ(stars.counts[kAchievementSlotsStar], c.starGain) << c.prize;
        EXPECT_EQ(tool->getQuantity() - held, c.toolGain) << c.prize;
        // A chip prize gives back the one spent: 2 - 1 + 1 = 2, where the other prizes leave 1.
        EXPECT_EQ(machine->getChips(), c.chipsAfter) << c.prize;
        // Taken off at once, so that the next case's machine does not open beneath or beside this
        // one.
        machine->removeFromParent(true);
    }
}

TEST_F(SlotsMachineTest, StarsAtTheCapAreRefusedAndAQueuedStarIsDropped)
{
    const int cap = TunableValues::slotsStarCap();
    // The profile stands exactly at the cap, which is already enough for stars to be refused.
    profile->setInt(ProfileValueCheatedStarsCount, cap);
    queue({4, 3});
    SlotsMachine* machine = open(1);
    // Choosing alone neither spins nor pays, so the choice can be studied by itself and repeated.
    machine->chooseReward();
    ASSERT_NE(machine->getChosenReward(), nullptr);
    EXPECT_EQ(machine->getChosenReward()->id, 3) << "the queued star goes, the next forced prize plays";
    // Weights are indexed from 0, so index 3 belongs to prize 4, the star.
    EXPECT_EQ(machine->getWeights()[3], 0.0f);
    // The refused star is taken out during the choice, but the prize chosen in its place stays
    // queued until it has been played.
    EXPECT_EQ(profile->getSlotsRewardsQueue(), (std::deque<int>{3}));
    // Removed by hand: while 3 is queued it would be chosen each time, and the loop below is about
    // random draws.
    profile->popQueuedSlotsReward();
    for (int i = 0; i < 50; ++i) {
        machine->chooseReward();
        ASSERT_NE(machine->getChosenReward(), nullptr);
        EXPECT_NE(machine->getChosenReward()->kind, SlotsRewardStars);
    }
    EXPECT_EQ(profile->getInt(ProfileValueCheatedStarsCount), cap);
}

TEST_F(SlotsMachineTest, WhenOnlyRefusedStarsWeighTheSpinIsALossInsteadOfDrawingForEver)
{
    ProfileManager* manager = ProfileManager::getInstance();
    // All the weight lies on the star, and the cap then takes that away, so nothing is left to
    // draw.
    for (int id = 1; id <= 6; ++id)
        manager->getSlotsReward(id)->setProbability(id == 4 ? 1.0f : 0.0f);
    profile->setInt(ProfileValueCheatedStarsCount, TunableValues::slotsStarCap());
    screen_test::EventCounter events({kAchievementSlotsMachineLost});
    SlotsMachine* machine = open(1);
    machine->chooseReward();
    // Null is a valid outcome of the choice and means a loss; code that reads the chosen prize has
    // to allow for it.
    EXPECT_EQ(machine->getChosenReward(), nullptr);
    spinToEnd(machine);
    EXPECT_EQ(events.counts[kAchievementSlotsMachineLost], 1);
    EXPECT_TRUE(machine->getWonRewards().empty());
    // The probabilities belong to the shared manager and would otherwise stay changed for the
    // tests that follow.
    manager->resetSlotsRewardProbabilities();
}

TEST_F(SlotsMachineTest, ADrawNeverTakesARowWithoutWeight)
{
    ProfileManager* manager = ProfileManager::getInstance();
    // With the weight on the last row, a draw has to pass five rows of zero weight to reach it.
    for (int id = 1; id <= 6; ++id)
        manager->getSlotsReward(id)->setProbability(id == 6 ? 1.0f : 0.0f);
    SlotsMachine* machine = open(1);
    for (int seed = 0; seed < 40; ++seed) {
        // Forty different seeds try many places in the range, where one seed would repeat a single
        // sequence.
        ccRandomSeed(static_cast<uint32_t>(seed));
        machine->chooseReward();
        ASSERT_NE(machine->getChosenReward(), nullptr);
        EXPECT_EQ(machine->getChosenReward()->id, 6);
    }
    manager->resetSlotsRewardProbabilities();
}

TEST_F(SlotsMachineTest, QueuedEntriesThatPayNothingArePlayedOnceAndUnknownOnesDropped)
{
    screen_test::EventCounter events({kAchievementSlotsMachineLost, kAchievementSlotsMachineWin});
    // 99 matches no prize and is dropped without costing a spin, so the first spin plays 1 and the
    // second plays 2. Two chips are enough.
    queue({99, 1, 2});
    SlotsMachine* machine = open(2);
    spinToEnd(machine);
    EXPECT_EQ(events.counts[kAchievementSlotsMachineLost], 1) << "the empty prize loses";
    EXPECT_EQ(profile->getSlotsRewardsQueue(), (std::deque<int>{2})) << "and leaves the queue";
    spinToEnd(machine);
    EXPECT_EQ(events.counts[kAchievementSlotsMachineWin], 1);
    EXPECT_TRUE(profile->getSlotsRewardsQueue().empty());
}

TEST_F(SlotsMachineTest, AWinOfNoAmountStillFliesOneSymbolAndAPrizeOffTheReelsPlaysAsALoss)
{
    ProfileManager* manager = ProfileManager::getInstance();
    SlotsRewardDefinition* money = manager->getSlotsReward(2);
    SlotsRewardDefinition* first = manager->getSlotsReward(1);
    const int amount = money->amount;
    // The prize rows are shared, so the amount is saved above and put back at the end.
    money->amount = 0;
    // The first row never goes on the reels: as a money prize it cannot be shown.
    first->kind = SlotsRewardMoney;
    screen_test::EventCounter events({kAchievementSlotsMachineLost, kAchievementSlotsMachineWin});
    queue({2, 1});
    SlotsMachine* machine = open(2);
    machine->spin();
    for (int i = 0; i < 200 && machine->isSpinning(); ++i)
        frame();
    // At least one symbol has to fly even for an amount of 0, as the input is given back when the
    // flight is over.
    EXPECT_EQ(machine->getFlyingPrizes(), 1);
    for (int i = 0; i < 200 && !machine->isInputEnabled(); ++i)
        frame();
    EXPECT_TRUE(machine->isInputEnabled()) << "the input comes back after the one symbol";
    // Prize 1 now says money, but no reel carries it, so three of it can never line up and the
    // spin counts as lost. It still leaves the queue.
    spinToEnd(machine);
    EXPECT_EQ(events.counts[kAchievementSlotsMachineWin], 1);
    EXPECT_EQ(events.counts[kAchievementSlotsMachineLost], 1);
    EXPECT_TRUE(profile->getSlotsRewardsQueue().empty());
    money->amount = amount;
    first->kind = SlotsRewardNone;
}

TEST_F(SlotsMachineTest, LossesStopOnDifferentSymbols)
{
    ProfileManager* manager = ProfileManager::getInstance();
    // Prize 1 holds all the weight, so each of the twelve spins is a loss.
    for (int id = 1; id <= 6; ++id)
        manager->getSlotsReward(id)->setProbability(id == 1 ? 1.0f : 0.0f);
    SlotsMachine* machine = open(12);
    for (int spin = 0; spin < 12; ++spin) {
        spinToEnd(machine);
        const int a = machine->getPaylineSymbol(0)->getReward()->id;
        const int b = machine->getPaylineSymbol(1)->getReward()->id;
        const int c = machine->getPaylineSymbol(2)->getReward()->id;
        // Two equal symbols are allowed; three would look like a win that was not paid.
        EXPECT_FALSE(a == b && b == c) << "spin " << spin;
        // The symbol on show and the index kept for the reel must agree, or the next spin would
        // start from the wrong place.
        for (int r = 0; r < SlotsMachine::kReels; ++r)
            EXPECT_EQ(machine->getPaylineSymbol(r)->getReward(), machine->getReel(r)[machine->getPaylineIndex(r)]);
    }
    EXPECT_EQ(machine->getChips(), 0);
    EXPECT_TRUE(machine->getWonRewards().empty());
    manager->resetSlotsRewardProbabilities();
}

TEST_F(SlotsMachineTest, TheReelsStopInTurnWithinTheirTimes)
{
    queue({4});
    SlotsMachine* machine = open(1);
    // The plan is complete as soon as spin() returns, so the step counts are read without running
    // a frame.
    machine->spin();
    // A step takes 0.05 s. With five symbols a reel the first bound is 0.5 + 0.25 = 0.75 s, which
    // allows reel 0 at most 16 steps.
    const int n = static_cast<int>(machine->getReel(0).size());
    // Whole turns are cut so that reel 0 runs at most 0.5 s and each later one at most 0.3 s past the one before.
    EXPECT_LE(0.05 * (machine->getPlannedSteps(0) - 1), 0.5 + 0.05 * n);
    EXPECT_LT(machine->getPlannedSteps(0), machine->getPlannedSteps(1));
    EXPECT_LT(machine->getPlannedSteps(1), machine->getPlannedSteps(2));
    // By the same sum the last reel may run at most 12 steps longer than the middle one: 0.3 +
    // 0.25 = 0.55 s, plus the step taken off on the left.
    EXPECT_LE(0.05 * (machine->getPlannedSteps(2) - 1), 0.05 * machine->getPlannedSteps(1) + 0.3 + 0.05 * n);
}

TEST_F(SlotsMachineTest, SellingPaysAtOnceCountsDownAndThenATapCloses)
{
    screen_test::EventCounter saves({kEventRequestSave});
    SlotsMachine* machine = open(5);
    const int before = money();
    TextButton* sell = machine->getSellButton();
    ASSERT_NE(sell, nullptr);
    machine->touchEnded(touchAt(sell->getPosition()), nullptr);
    EXPECT_TRUE(machine->isSold());
    // The full price for five chips is paid with the tap; the countdown that follows only shows
    // it.
    EXPECT_EQ(money(), before + 5 * TunableValues::slotsChipPrice());
    EXPECT_EQ(machine->getChips(), 4) << "the first chip goes at once";
    int steps = 0;
    RVKLabelTTF* label = machine->getChipLabel();
    for (int i = 0; i < 120; ++i) {
        frame();
        // Each step of the countdown puts a new label in place of the old one, so a changed
        // pointer marks one step.
        if (machine->getChipLabel() != label) {
            label = machine->getChipLabel();
            ++steps;
        }
    }
    // The count was already at 4 while the first label still stood, so five changes follow and not
    // four.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(machine->getChips(), 0);
    EXPECT_STREQ(label->getString(), "0");
    // The arm does nothing now; the next tap closes without a save (nothing was won).
    const CCPoint2D knob = machine->getArm()->getKnob()->getPosition() + machine->getArm()->getPosition();
    machine->touchEnded(touchAt(knob), nullptr);
    EXPECT_FALSE(machine->isSpinning());
    machine->touchBegan(touchAt(CCPoint2D(500, 500)), nullptr);
    EXPECT_TRUE(machine->isHidden());
    // The hidden machine slides out and then removes itself from its parent, so a reference is
    // held to look at it afterwards.
    machine->retain();
    frames(20);
    EXPECT_EQ(machine->getParent(), nullptr);
    machine->release();
    // Selling changes the money but does not itself ask for a save here.
    EXPECT_EQ(saves.counts[kEventRequestSave], 0);
}

// A layer that takes every touch at a priority of the office's receivers.
class TouchTaker : public CCLayer {
public:
    static TouchTaker* create(int priority)
    {
        auto* layer = new TouchTaker();
        layer->init();
        // In this mode touches are offered to receivers one at a time, and the answer of
        // touchBegan decides who gets them.
        layer->setTouchMode(kCCTouchesOneByOne);
        // Priority and mode are set before touches are switched on, so the layer registers with
        // the right values.
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool touchBegan(CCTouch*, CCEvent*) override
    {
        ++touches;
        // Returning true claims the touch, so receivers of a later priority do not see it.
        return true;
    }
    int touches = 0;
};

TEST_F(SlotsMachineTest, WhileUpTheMachineTakesTouchesBeforeTheTopBarMenuAndTheOfficePopups)
{
    // The top bar's menu, an office popup and the lowest popup priority in the office (the end-game popup).
    std::vector<TouchTaker*> takers;
    // One layer for each priority, with the end-game popup's last in the list; the final check
    // relies on that place.
    for (int priority : {TopBar::kMenuTouchPriority, ConsecutiveRewardPopup::kTouchPriority, EndGamePopup::kTouchPriority}) {
        takers.push_back(TouchTaker::create(priority));
        screen->addChild(takers.back());
    }
    SlotsMachine* machine = open(1);
    // Selling the single chip brings the machine to the state in which a tap closes it.
    machine->touchEnded(touchAt(machine->getSellButton()->getPosition()), nullptr);
    frames(60);
    ASSERT_EQ(machine->getChips(), 0);
    // This tap goes through the dispatcher, unlike the direct touchEnded calls elsewhere, because
    // the order of the receivers is what is tested.
    tap(500, 500);
    EXPECT_TRUE(machine->isHidden()) << "the tap after the last chip closed the machine";
    for (const TouchTaker* taker : takers)
        EXPECT_EQ(taker->touches, 0);
    frames(20);
    tap(500, 500);
    // The counts run on from above. With the machine gone, the layer asked first takes the tap and
    // keeps it from the other two.
    for (const TouchTaker* taker : takers)
        EXPECT_EQ(taker->touches, taker == takers.back() ? 1 : 0) << "once it is gone the office has them again";
}

TEST_F(SlotsMachineTest, SellingWaitsForTheReelsAndNeedsChips)
{
    SlotsMachine* machine = open(1);
    machine->spin();
    machine->sell();
    EXPECT_FALSE(machine->isSold()) << "mid-spin";
    for (int i = 0; i < 300 && (machine->isSpinning() || !machine->isInputEnabled()); ++i)
        frame();
    // The prize is not forced here. If the spin gives a chip, the count is back at 1 and the part
    // about an empty machine does not apply.
    if (machine->getChips() == 0) {
        machine->sell();
        EXPECT_FALSE(machine->isSold()) << "without chips";
        // A losing last chip: the next tap anywhere closes.
        machine->touchBegan(touchAt(CCPoint2D(10, 700)), nullptr);
        EXPECT_TRUE(machine->isHidden());
    }
}

TEST_F(SlotsMachineTest, OnlyTheKnobStartsASpin)
{
    SlotsMachine* machine = open(2);
    // The knob moves with the arm, so its position is within the arm and its size gives the
    // rectangle that takes touches.
    SlotsMachineArm* arm = machine->getArm();
    const CCPoint2D base = arm->getPosition();
    const CCPoint2D knob = arm->getKnob()->getPosition();
    const CCSize2D size = arm->getKnob()->getContentSize();
    // The stick, just below the knob's rectangle.
    machine->touchEnded(touchAt(base + CCPoint2D(knob.x, knob.y - size.height / 2 - 2)), nullptr);
    EXPECT_FALSE(machine->isSpinning());
    EXPECT_EQ(machine->getChips(), 2);
    // Exactly on the right edge, half the width from the centre, so the border belongs to the
    // knob.
    machine->touchEnded(touchAt(base + CCPoint2D(knob.x + size.width / 2, knob.y)), nullptr);
    EXPECT_TRUE(machine->isSpinning()) << "its edge counts";
    EXPECT_EQ(machine->getChips(), 1);
    EXPECT_TRUE(machine->touchBegan(touchAt(CCPoint2D(5, 5)), nullptr)) << "every touch is the machine's";
}

TEST_F(SlotsMachineTest, ClosingAfterAWinSavesAndTheOfficeTakesThePrizes)
{
    screen_test::EventCounter events({kEventRequestSave, kEventFinishCase});
    Office* office = Office::create(Office::kModePlain, nullptr, false);
    show(office);
    frames(5);
    queue({4});
    // Built by hand and not with open(), which would hang the machine on the test screen and not
    // on the office.
    SlotsMachine* machine = SlotsMachine::create(1);
    office->addChild(machine, 100);
    machine->placeAboveScreen();
    machine->slideIn();
    frames(20);
    const int level = profile->level;
    spinToEnd(machine);
    // Saves asked for during the spin are dropped from the count, so that only the one at the
    // close is measured.
    events.counts.clear();
    machine->retain();
    // The won star used the last chip, so any tap closes, and the save is asked for within this
    // very call.
    machine->touchBegan(touchAt(CCPoint2D(500, 500)), nullptr);
    EXPECT_EQ(events.counts[kEventRequestSave], 1) << "saved at the close";
    // The office takes the prizes only after the machine has slid away, so frames run until the
    // finish event comes, with a limit of 200.
    for (int i = 0; i < 200 && events.counts[kEventFinishCase] == 0; ++i)
        frame();
    EXPECT_EQ(events.counts[kEventFinishCase], 1) << "a star alone still reaches the finish";
    EXPECT_EQ(machine->getParent(), nullptr);
    machine->release();
    EXPECT_GE(profile->level, level);
    // The office has dealt with the new star and cleared its mark.
    EXPECT_FALSE(office->getStarsChanged());
}

} // namespace

namespace {

using det::test::Rgba;

// Adds pixel checks to the same fixture. Pixels are read with y from the bottom, as nodes have it,
// so a node's position can be used directly as the place to look.
class SlotsMachineRenderTest : public SlotsMachineTest {
protected:
    Rgba pixel(int x, int y) const { return s_gl->glPixelAt(x, y); }
    // Saves the current picture under the test's data path, to be looked at when a colour check
    // fails.
    void keep(const std::string& name) const
    {
        det::test::writePng(data.path() + "/" + name, kWidth, kHeight, s_gl->readPixels());
    }
};

// GL rows from the bottom. The cabinet (800 x 700) is centred: reel 0's window at (290, 419), the lamps' corner
// at (112, 34).
TEST_F(SlotsMachineRenderTest, IdleTheReelsShowThroughTheirWindowsAndTheLitLampsShine)
{
    SlotsMachine* machine = open(3);
    // One frame, so that what is read back shows the machine at rest.
    frame();
    keep("slots_idle.png");
    for (int r = 0; r < 3; ++r) {
        const int x = static_cast<int>(machine->getPaylineSymbol(r)->getPositionX());
        // The white between the pay-line symbol and the one above, through the window.
        EXPECT_TRUE(det::test::near(pixel(x, 419 + 62), Rgba{255, 255, 255, 255}, 8))
            << r << " " << det::test::toString(pixel(x, 419 + 62));
    }
    EXPECT_EQ(machine->countLitLamps(), 8);
    for (SlotsMachineLamp* lamp : machine->getLamps()) {
        // Red and green are added up for a lamp's brightness. The limits of 400 and 260 out of 510
        // leave a wide gap, so small shifts in colour do not tip a lamp to the other side.
        const Rgba shown = pixel(static_cast<int>(lamp->getPositionX()), static_cast<int>(lamp->getPositionY()));
        if (lamp->isLit())
            EXPECT_GT(shown.r + shown.g, 400) << det::test::toString(shown);
        else
            EXPECT_LT(shown.r + shown.g, 260) << det::test::toString(shown);
    }
    // The cabinet around the windows is its own red, not the office below.
    const Rgba cabinet = pixel(512, 650);
    // Red must lead green by more than 60, which white or grey could not do.
    EXPECT_GT(cabinet.r, cabinet.g + 60) << det::test::toString(cabinet);
}

TEST_F(SlotsMachineRenderTest, WinningThreeEqualSymbolsStandOnThePayLineWhileTheLampsBlink)
{
    queue({3});
    SlotsMachine* machine = open(1);
    machine->spin();
    for (int i = 0; i < 200 && machine->isSpinning(); ++i)
        frame();
    // A few frames into the win, with the lamps blinking and the prizes still in the air.
    frames(4);
    keep("slots_win.png");
    std::vector<Rgba> centres;
    for (int r = 0; r < 3; ++r) {
        const CCPoint2D at = machine->getPaylineSymbol(r)->getPosition();
        // The same spot on each reel, 30 points right and up from the symbol's centre, so equal
        // symbols give equal colours.
        centres.push_back(pixel(static_cast<int>(at.x) + 30, static_cast<int>(at.y) + 30));
    }
    EXPECT_TRUE(det::test::near(centres[0], centres[1], 6)) << det::test::toString(centres[0]) << det::test::toString(centres[1]);
    EXPECT_TRUE(det::test::near(centres[1], centres[2], 6));
    // Three white backgrounds would also match one another, so the spot has to differ clearly from
    // white.
    EXPECT_FALSE(det::test::near(centres[0], Rgba{255, 255, 255, 255}, 20)) << "a symbol, not the white";
    EXPECT_FALSE(machine->isInputEnabled());
    EXPECT_GT(machine->getFlyingPrizes(), 0);
}

} // namespace
