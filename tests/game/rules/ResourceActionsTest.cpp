// Resource, reward and modifier actions on the demo world: money and candy, tools against the tool limit,
// the case in progress and its auras, the slot machine, puzzle kinds, the newspaper supply.
#include "EffectFixture.h"

#include "RulesFixture.h"
#include "tests/game/AchievementsPaused.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/rules/ActionList.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "host/notifications/LocalNotifications.h"
#include "platform/IOSWrapper.h"

using profile_test::EventRecorder;
using rules_test::EffectTest;

namespace {

// run() starts an action at once, without the queue, so its effect on the profile, the case or a
// shared registry can be read on the next line. Registries and managers outlive a test, so the
// tests put back or reset shared values they would otherwise leave changed.
class ResourceActions : public EffectTest {
protected:
    // A minigame scene that counts its refreshes.
    class CountingScene : public MinigameScene {
    public:
        explicit CountingScene(Case* c) : MinigameScene(MinigameTypeBoard, c) {}
        // Replaces the real refresh, so the scene counts the request and needs no panel.
        void refreshGui() override { ++refreshes; }
        int refreshes = 0;
    };
};

} // namespace

TEST_F(ResourceActions, MoneyAndCandyGrowWithTheirAchievementEvents)
{
    AchievementsPaused paused;
    EventRecorder gathered({kAchievementGatherMoney, kAchievementGatherSweets});
    current->setInt(ProfileValueMoney, 10);
    current->setInt(ProfileValueSugar, 2);
    // Drops whatever setting the start values recorded, so the two events counted below come from
    // the two actions.
    gathered.events.clear();
    EXPECT_TRUE(run(30, {20})->isFinished());
    EXPECT_TRUE(run(31, {5})->isFinished());
    EXPECT_EQ(30, current->getInt(ProfileValueMoney));
    EXPECT_EQ(7, current->getInt(ProfileValueSugar));
    EXPECT_EQ(2u, gathered.events.size());
    run(30);
    EXPECT_EQ(30, current->getInt(ProfileValueMoney)) << "no amount given, nothing added";
    // Without a profile there is nothing to add to, but the action must still finish, or it would
    // hold up a queue.
    current = nullptr;
    EXPECT_TRUE(run(30, {20})->isFinished());
}

TEST_F(ResourceActions, ToolsStopAtTheToolLimitUnlessRaisedWithoutOne)
{
    Ability* tool = Ability::findById(104);
    ASSERT_NE(nullptr, tool);
    const int limit = TunableValues::toolLimitBase();
    // The tool comes from the shared registry, so its stock is set to a known start.
    tool->quantity = 0;
    // The request is five above the limit, and the stock stops at the limit.
    run(90, {104, static_cast<float>(limit + 5)});
    EXPECT_EQ(limit, tool->getQuantity());
    run(82, {104, 3, 4});
    EXPECT_EQ(limit + 4, tool->getQuantity()) << "the last amount given, past the limit";

    // The limit grows with the profile's change and its case-long bonus.
    tool->quantity = 0;
    // The first number here is an action type, not the tool of the same id. Of the two values
    // given, the first is kept, so the change is 2 and not 9.
    run(104, {2, 9});
    run(105, {1});
    EXPECT_EQ(2, current->toolsCountChange);
    EXPECT_EQ(1, current->toolLimitBonus);
    // The change of 2 and the bonus of 1 raise the limit by 3, and the 100 asked for are cut to
    // that.
    run(90, {104, 100});
    EXPECT_EQ(limit + 3, tool->getQuantity());

    run(115, {104, 2});
    run(115, {104, 1});
    // Bonus uses add up over the two runs: 2 + 1 = 3.
    EXPECT_EQ(3, tool->bonusUses);
    // An id without a tool must be passed over by both actions.
    run(90, {4040, 1});
    run(115, {4040, 1});
}

TEST_F(ResourceActions, TheToolLimitAuraOfFurnitureLastsOneCase)
{
    // The demo's item 109 carries a tool-limit aura of 1.
    SingleFurnitureItemDescription* item = ProfileManager::getInstance()->getOfficeItem(109);
    ASSERT_NE(nullptr, item);
    ASSERT_FALSE(item->getActionLists().empty());
    ProfileManager* manager = ProfileManager::getInstance();
    // This test needs a profile that the manager made and switched to, in place of the fixture's
    // own, because the case-start event has to reach it.
    manager->resetProfilesForTests();
    manager->newProfile(0);
    ASSERT_EQ(manager->switchProfile(0), 130);
    PlayerProfile* profile = manager->getCurrentProfile();
    current = profile;
    for (ActionList* list : item->getActionLists())
        profile->addActionList(list);
    // Three starts in a row must leave the bonus at 1, not 3: the aura is worked out anew for each
    // case and does not pile up.
    for (int start = 0; start < 3; ++start)
        MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(Case::getCase(3))));
    EXPECT_EQ(1, profile->toolLimitBonus);
    EXPECT_EQ(TunableValues::toolLimitBase() + 1, getMaxToolQuantity());
    for (ActionList* list : item->getActionLists())
        profile->removeActionList(list);
    // With the lists removed, the next case start brings the bonus back to 0.
    MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(Case::getCase(3))));
    EXPECT_EQ(0, profile->toolLimitBonus);
    // Cleared before the reset, so that current does not keep pointing at a profile the manager
    // has dropped.
    current = nullptr;
    manager->resetProfilesForTests();
}

TEST_F(ResourceActions, TheCaseInProgressAndItsAuras)
{
    Case* c = Case::getCase(6);
    // No minigame is running yet, so the actions below work on the profile's current case.
    current->setCurrentCase(c);
    EventRecorder changed({kEventResourceChanged});
    run(64, {2});
    // Kind -3 is stored under 0, where the next run adds to it: 0.25 + 0.25 = 0.5.
    run(79, {-3, 0.25f});
    run(79, {0, 0.25f});
    run(81, {4});
    run(92, {15});
    // Amounts for the same key add up: 2 + 1 = 3 under 13.
    run(93, {13, 2});
    run(93, {13, 1});
    run(77, {8, 3});
    EXPECT_EQ(2, c->casinoTokens);
    EXPECT_FLOAT_EQ(0.5f, c->buybackDiscounts.at(0)) << "a negative kind reads as 0";
    EXPECT_EQ(4, c->recommendationDropChance);
    EXPECT_EQ(15, c->bonusPercent);
    EXPECT_EQ(3, c->toBeSpawned.at(13));
    EXPECT_EQ(3, c->getResource(8));
    EXPECT_FALSE(changed.events.empty());

    // With a minigame running, its own case takes the aura and its panel is refreshed.
    Case* other = Case::getCase(3);
    {
        // The scene lives for this block only. While it does, its case is chosen over the
        // profile's current one.
        CountingScene scene(other);
        run(91, {5, 2});
        run(77, {8, 1});
        // One refresh for the two actions together.
        EXPECT_EQ(1, scene.refreshes);
    }
    EXPECT_FLOAT_EQ(2.0f, other->getSpawnBonus(5));
    EXPECT_FLOAT_EQ(0.0f, c->getSpawnBonus(5));
    // The scene is gone, so the same action falls back to the profile's current case.
    run(91, {5, 1});
    EXPECT_FLOAT_EQ(1.0f, c->getSpawnBonus(5));

    current->setCurrentCase(nullptr);
    run(64, {2});
    EXPECT_EQ(2, c->casinoTokens) << "no case in progress";
}

TEST_F(ResourceActions, TheProfilesRewardsAndProbabilities)
{
    run(71, {3});
    run(71, {-2});
    // Rewards are queued in the order given, and -2 goes in as 0.
    EXPECT_EQ((std::deque<int>{3, 0}), current->getSlotsRewardsQueue());
    SlotsRewardDefinition* reward = ProfileManager::getInstance()->getSlotsReward(2);
    // The start value is read first, since the two runs add 0.5 and 0.25 to whatever the
    // definition holds.
    const float before = reward->getProbability();
    run(72, {2, 0.5f});
    run(72, {2, 0.25f});
    EXPECT_FLOAT_EQ(before + 0.75f, reward->getProbability());
    // Changed twice but listed once.
    EXPECT_EQ(1u, current->getModifiedSlotsRewards().size());
    // The definition is shared beyond this profile, so its probability is put back for later
    // tests.
    reward->resetProbability();

    run(84, {4, 0.5f});
    run(84, {4, 0.5f});
    EXPECT_FLOAT_EQ(1.0f, current->getBonusProbability(4));
    run(80, {10});
    EXPECT_EQ(10, current->getBonusCaseReward());
    run(98, {0.3f});
    EXPECT_FLOAT_EQ(0.3f, current->redoDiscount);

    PuzzleDefinition* definition = getPuzzleDefinition(1);
    // The action writes into the puzzle definition itself, so the rate is kept here and restored
    // after the check.
    const float cashIn = definition->cashInRate;
    run(88, {1, 2.5f});
    EXPECT_FLOAT_EQ(2.5f, definition->cashInRate);
    definition->cashInRate = cashIn;
    // There is no puzzle to change under this id, and the action must cope with that.
    run(88, {99, 2.5f});

    ASSERT_FALSE(current->getHigherResourceMaxima().empty());
    // Only a resource the profile already lists can get a new maximum, so the test takes the first
    // listed one instead of a fixed id.
    const int listed = current->getHigherResourceMaxima().begin()->first;
    run(86, {static_cast<float>(listed), 4});
    EXPECT_EQ(4, current->getHigherResourceMax(listed));
    run(86, {22, 4});
    EXPECT_EQ(-1, current->getHigherResourceMax(22)) << "a resource the profile does not list";
    current->setHigherResource(listed, 3);
    run(103);
    EXPECT_EQ(0, current->getHigherResource(listed));
}

TEST_F(ResourceActions, TheNewspaperSupply)
{
    using host::notifications::LocalNotifications;
    // Notifications go to a file in the test's own folder, and the setting for newspapers is
    // switched on, before an action can schedule one.
    LocalNotifications::useFile(documents.path() + "/notifications.xml");
    IOSWrapper::setUserDefaultBool("NOTIFICATION_TYPE_NEWSPAPER", true);
    NewspaperManager* newspapers = NewspaperManager::sharedManager();
    newspapers->setTierUnlocked(1, true);
    newspapers->stackSize = 0;  // the first unlock's pile taken
    // Set before the maximum is raised, because the waiting papers get their durations from this
    // interval.
    newspapers->setSpawnInterval(600);
    EventRecorder changed({kEventNewspapersMaxCountChanged});
    // The first value is the new maximum; the 7 is not used.
    run(83, {2, 7});
    EXPECT_EQ(2, newspapers->getMaxNewspapers());
    EXPECT_EQ(1u, changed.events.size());
    ASSERT_EQ(2u, newspapers->getAwaitingNewspapers().size()) << "the pile is filled up to the maximum";
    // The second paper waits for two intervals: 2 x 600 = 1200.
    EXPECT_EQ(1200, newspapers->getAwaitingNewspapers()[1]->getDuration());
    EXPECT_NE(nullptr, LocalNotifications::standard().find(58674));

    run(102, {90.9f});
    // The fraction is cut off, not rounded: 90.9 gives 90.
    EXPECT_EQ(90, newspapers->getSpawnInterval());

    run(95, {1});
    EXPECT_NE(nullptr, NewspaperArticleRegistry::sharedRegistry()->getNextArticle());
    run(95, {-1});
    EXPECT_EQ(nullptr, NewspaperArticleRegistry::sharedRegistry()->getNextArticle()) << "-1 reads as 0, no article";
    // The manager is shared, so its tiers, maximum and interval must not reach the next test.
    newspapers->reset();
}

TEST_F(ResourceActions, AOneTimeBonusListPaysOncePerCase)
{
    ActionList bonus;
    Action* money = Action::createByTypeId(30, false);
    money->setNumericParam(20);
    bonus.add(money);
    // The flag is set as the action is added, before anything has run.
    EXPECT_TRUE(bonus.holdsOneTimeBonus);
    ActionList aura;
    aura.add(Action::createByTypeId(105, false));
    EXPECT_FALSE(aura.holdsOneTimeBonus);

    Case* c = Case::getCase(6);
    // The case is shared with other tests, so its mark is cleared first.
    c->addedOneTimeBonuses = false;
    current->setInt(ProfileValueMoney, 0);
    bonus.startAll(c);
    EXPECT_EQ(20, current->getInt(ProfileValueMoney));
    c->addedOneTimeBonuses = true;
    bonus.startAll(c);
    EXPECT_EQ(20, current->getInt(ProfileValueMoney)) << "this case has had its one-time bonuses";
    // Without a case there is no mark to check, so the list pays again: 20 + 20 = 40.
    bonus.startAll(nullptr);
    EXPECT_EQ(40, current->getInt(ProfileValueMoney));
}
