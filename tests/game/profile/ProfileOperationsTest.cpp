// The profile's operations on the demo game's definitions: values and their achievements, level, calendar,
// rate prompt, contacts, body parts, office unlocks and pending-free shop lists.
#include "tests/game/profile/ProfileFixture.h"
#include "tests/game/AchievementsPaused.h"

#include "game/foundation/Case.h"
#include "game/office/CustomizationItem.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/ActionList.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/PromoConfig.h"

#include <algorithm>

#include <cstdlib>
#include <ctime>
#include <stdexcept>

using namespace profile_test;

namespace {

// Seconds since 1970 of a UTC calendar day at noon.
int64_t utcNoon(int year, int month, int day)
{
    // The zeroed fields count from an offset: 30 December 2023 becomes tm_year 123, tm_mon 11,
    // tm_mday 30. timegm reads them as UTC whatever TZ says, and noon leaves twelve hours to
    // either midnight.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = 12;
    return static_cast<int64_t>(timegm(&t));
}

// Adds one profile that is already current. The pointer does not own it: makeProfile puts the
// profile in the fixture's list, which TearDown clears, and restartWorld would leave this pointer
// dangling until it is assigned again.
class ProfileOperations : public ProfileTest {
protected:
    void SetUp() override
    {
        // tzset makes the C library take up the new zone, so a local-time conversion gives the
        // same calendar day as utcNoon.
        setenv("TZ", "UTC", 1);
        tzset();
        // The base set-up comes first because it loads the definitions, and a new profile takes
        // its start values and start-owned items from them.
        ProfileTest::SetUp();
        profile = makeProfile("Detective");
        // The provider installed by the base reads this member at each call, so assigning it is
        // enough to switch the current profile, here and later in a test.
        current = profile;
    }
    PlayerProfile* profile = nullptr;
};

} // namespace

TEST_F(ProfileOperations, NewProfileStartsFromTheDefinitions)
{
    EXPECT_EQ(profile->getString(ProfileValueName), "Detective");
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 0);
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 0);
    EXPECT_TRUE(profile->getBool(ProfileValueSound));
    EXPECT_TRUE(profile->getBool(ProfileValueMusic));
    EXPECT_EQ(profile->getInt(ProfileValueLastCaseCategoryID), 3);
    EXPECT_EQ(profile->getInt(ProfileValueFanState), 1);
    EXPECT_EQ(profile->getInt(ProfileValueVentilationState), 1);
    EXPECT_EQ(profile->level, 1);
    EXPECT_TRUE(profile->isThiefEnabled());
    EXPECT_TRUE(profile->isPoliceEnabled());
    // -1 stands for a prompt that was never postponed; the first postponement turns it into 1.
    EXPECT_EQ(profile->nextRateDayIn, -1);
    EXPECT_FALSE(profile->coppaMet);  // no promotion configuration yet

    // Office: every start-owned item is owned, chosen in its slot and listed; start-unlocked items are listed.
    ProfileManager* manager = ProfileManager::getInstance();
    SingleFurnitureItemDescription* desk = manager->getOfficeItem(5);
    SingleFurnitureItemDescription* betterDesk = manager->getOfficeItem(6);
    SingleFurnitureItemDescription* trophy = manager->getOfficeItem(11);
    // A fatal check, because the lines below dereference all three pointers.
    ASSERT_TRUE(desk && betterDesk && trophy);
    EXPECT_TRUE(desk->isOwned());
    EXPECT_TRUE(desk->slot->isSelected(desk));
    const auto& items = profile->getUnlockedItems();
    EXPECT_NE(std::find(items.begin(), items.end(), desk), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), betterDesk), items.end());
    EXPECT_FALSE(betterDesk->isOwned());
    EXPECT_EQ(std::find(items.begin(), items.end(), trophy), items.end());
    // Paints: paint 0 owned, paint 1 unlocked at start, paint 2 not.
    std::vector<OfficePaint*> paints = profile->getUnlockedPaints();
    // Fatal as well, since the next lines index the list. The order is checked too: the paint
    // unlocked at start comes before the owned paint 0.
    ASSERT_EQ(paints.size(), 2u);
    EXPECT_EQ(paints[0]->id, 1);
    EXPECT_EQ(paints[1]->id, 0);
    EXPECT_TRUE(paints[1]->isOwned());
    // Body: the man's defaults are worn; the unlisted hat is locked.
    EXPECT_EQ(profile->getActiveBodyPart(0)->id, 1);
    EXPECT_EQ(profile->getActiveBodyPart(1)->id, 101);
    EXPECT_FALSE(manager->getConfiguratorItem(803)->unlocked);
    EXPECT_TRUE(manager->getConfiguratorItem(802)->unlocked);
    // Unlocked does not mean owned: a part can be on offer and still have to be bought.
    EXPECT_EQ(manager->getConfiguratorItem(802)->owned, 0);
    EXPECT_EQ(profile->getOfferIds().size(), manager->listInAppProducts().size());

    // The constructor reads the promotion configuration, so a profile made after create() has the
    // flag while the one from SetUp, made before it, does not. The configuration is global and is
    // destroyed here so that later tests start without it.
    PromoConfig::create();
    EXPECT_TRUE(makeProfile("Second")->coppaMet);
    PromoConfig::destroyForTests();
}

TEST_F(ProfileOperations, MoneyAndCandiesPostTheirAchievementsBeforeTheValueChanges)
{
    AchievementsPaused paused;
    // Reads the profile from inside the event's delivery, which is the one way to tell whether the
    // event goes out before or after the value is stored. The profile pointer is set before
    // registerEvents subscribes.
    struct Watcher : MinigameEventListener {
        PlayerProfile* profile;
        std::vector<std::pair<int, int>> seen;  // event id, the profile's value at that moment
        explicit Watcher(PlayerProfile* p) : profile(p) { registerEvents(); }
        void registerEvents() override
        {
            for (int id : {kAchievementGatherMoney, kAchievementGatherSweets, kAchievementSweetsFound})
                MinigameEventBus::subscribe(this, id);
        }
        bool handleEvent(MinigameEvent* event) override
        {
            // The money event is paired with the money, both sweets events with the sugar.
            seen.emplace_back(event->getId(), event->getId() == kAchievementGatherMoney
                                                  ? profile->getInt(ProfileValueMoney)
                                                  : profile->getInt(ProfileValueSugar));
            return false;
        }
    } watcher(profile);
    EventRecorder recorder({kAchievementGatherMoney, kAchievementGatherSweets, kAchievementSweetsFound});

    profile->setInt(ProfileValueMoney, 50);
    profile->setInt(ProfileValueLastCaseCategoryID, 4);
    // The single entry shows two things: the profile still held 0 while the event announced 50,
    // and setting the case category posted none of the watched events.
    EXPECT_EQ(watcher.seen, (std::vector<std::pair<int, int>>{{kAchievementGatherMoney, 0}}));
    EXPECT_EQ(recorder.events, (std::vector<std::pair<int, int>>{{kAchievementGatherMoney, 50}}));

    // The rows run in order on one profile, so the sugar adds up: 0 + 5 = 5, then 5 + 5 = 10, then
    // 10 + 0 = 10. The found event carries the amount added and comes first; it is left out when
    // the call is quiet or the amount is 0. The gather event carries the new total and is posted
    // in every row.
    struct Row {
        int amount;
        bool quiet;
        std::vector<std::pair<int, int>> events;
    } cases[] = {
        {5, false, {{kAchievementSweetsFound, 5}, {kAchievementGatherSweets, 5}}},
        {5, true, {{kAchievementGatherSweets, 10}}},
        {0, false, {{kAchievementGatherSweets, 10}}},
    };
    for (const Row& c : cases) {
        // Cleared per row, so each comparison sees just the events of its own call.
        recorder.events.clear();
        profile->addSweets(c.amount, c.quiet);
        EXPECT_EQ(recorder.events, c.events) << c.amount << (c.quiet ? " quiet" : "");
    }

    // Without a current profile nothing is posted.
    current = nullptr;
    recorder.events.clear();
    profile->setInt(ProfileValueMoney, 70);
    EXPECT_TRUE(recorder.events.empty());
    // The value is stored all the same; a missing current profile silences the event and nothing
    // else.
    EXPECT_EQ(profile->getInt(ProfileValueMoney), 70);
}

TEST_F(ProfileOperations, ValuesReadDefaultsForAbsentKeysAndCutLongTexts)
{
    // No value was stored under key 42, so each getter falls back to the empty value of its type.
    EXPECT_EQ(profile->getInt(42), 0);
    EXPECT_FALSE(profile->getBool(42));
    EXPECT_EQ(profile->getString(42), "");
    // The text is shortened without an error: of 3000 characters, 2047 come back.
    profile->setText(ProfileValueName, std::string(3000, 'n'));
    EXPECT_EQ(profile->getString(ProfileValueName).size(), 2047u);
}

TEST_F(ProfileOperations, LevelRisesOneStepPerCallAndStopsAtTheLastLevel)
{
    // Thresholds 0, 2, 4, 7, 10, 14, 18, 23; the extra stars (key 10) are the only stars here.
    profile->setInt(ProfileValueCheatedStarsCount, 30);
    // Starting from level 1, thirty stars pass all the thresholds up to 23, which makes seven
    // rises of one level each. The loop ends when updateLevel returns false at level 8.
    std::vector<int> levels;
    while (profile->updateLevel())
        levels.push_back(profile->level);
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
    // The last level: no next threshold, so no further rise however often it is asked.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(profile->updateLevel());
    EXPECT_EQ(profile->level, 8);
    EXPECT_FLOAT_EQ(profile->levelProgress, 1.0f);

    // With 5 stars the first call passes threshold 2 and the second passes 4. The third finds 5
    // below 7 and returns false, so a caller has to repeat the call until it gets false to reach
    // the right level and a progress below 1.
    PlayerProfile* fresh = makeProfile("Fresh");
    current = fresh;
    fresh->setInt(ProfileValueCheatedStarsCount, 5);
    EXPECT_TRUE(fresh->updateLevel());
    EXPECT_EQ(fresh->level, 2);
    EXPECT_FLOAT_EQ(fresh->levelProgress, 1.5f);  // (5 - 2) / (4 - 2): past this level's span until the next call
    EXPECT_TRUE(fresh->updateLevel());
    EXPECT_FLOAT_EQ(fresh->levelProgress, (5.0f - 4.0f) / (7.0f - 4.0f));
    EXPECT_FALSE(fresh->updateLevel());
}

TEST_F(ProfileOperations, PlayDayFollowsTheDailyCycle)
{
    // One call of updatePlayDay: the clock to set, whether a new day is reported, and the play day
    // afterwards.
    struct Step {
        int64_t day;
        bool result;
        int playDay;
    };
    // Before case 6 is solved nothing happens.
    now = utcNoon(2023, 12, 30);
    // Case 6 is the gate: until it is solved the call returns false and does not even record the
    // date.
    EXPECT_FALSE(profile->updatePlayDay());
    EXPECT_EQ(profile->currentDay, 0);

    Case::getCase(6)->solved = true;
    // The reset comes after the gate opens and takes 30 December as the last day seen, which is
    // why the first step counts as the same day. The 3 is assigned after it so that the reset
    // cannot overwrite it, and so that the steps soon reach the wrap from 5 to 1.
    profile->resetPlayDay();
    profile->playDay = 3;
    const Step steps[] = {
        {utcNoon(2023, 12, 30), false, 3},  // the same day
        {utcNoon(2023, 12, 31), true, 4},   // the next day
        {utcNoon(2024, 1, 1), true, 5},     // 1 January after 31 December
        {utcNoon(2024, 1, 2), true, 1},     // after 5 comes 1
        {utcNoon(2024, 1, 4), true, 1},     // a gap starts again
        {utcNoon(2024, 1, 5), true, 2},
        {utcNoon(2025, 1, 6), true, 1},     // the next day of the year, a year later
    };
    // Each step builds on the date and play day left by the one before, so the rows cannot be
    // reordered or run alone.
    for (const Step& step : steps) {
        now = step.day;
        EXPECT_EQ(profile->updatePlayDay(), step.result) << step.day;
        EXPECT_EQ(profile->playDay, step.playDay) << step.day;
    }
    // The stored day is the zero-based day of the year, so 6 January is 5. The step before, 5
    // January 2024, was day 4: the days alone look consecutive, and the stored year is what
    // exposes the gap.
    EXPECT_EQ(profile->currentYear, 2025);
    EXPECT_EQ(profile->currentDay, 5);
}

TEST_F(ProfileOperations, RatePromptWaitsOneThreeThenFiveDays)
{
    Case::getCase(10)->solved = true;
    EXPECT_FALSE(profile->isRatePromptPostponed());
    const int expected[] = {1, 3, 5, 5};
    // The clock stands still in this loop, so every postponement counts from the same moment and
    // replaces the previous deadline. The last one lies 5 * 86400 = 432000 seconds ahead.
    for (int days : expected) {
        profile->postponeRatePrompt();
        EXPECT_EQ(profile->nextRateDayIn, days);
        EXPECT_EQ(profile->checkTime, now + days * 86400);
    }
    EXPECT_TRUE(profile->isRatePromptPostponed());
    // Six days is one more than the final wait of five, so the deadline has passed.
    now += 6 * 86400;
    EXPECT_FALSE(profile->isRatePromptPostponed());
    // An unsolved case 10 holds the prompt back even though the deadline is over.
    Case::getCase(10)->solved = false;
    EXPECT_TRUE(profile->isRatePromptPostponed());
    profile->setRateDone(true);
    profile->postponeRatePrompt();
    EXPECT_EQ(profile->nextRateDayIn, 5);
    EXPECT_TRUE(profile->isRatePromptPostponed());

    profile->countWatchedAd();
    EXPECT_EQ(profile->watchedAdsToday, 1);
    // The ad day is a count of whole days since 1970: the clock now reads 1700518400, and divided
    // by 86400 that gives 19681.
    EXPECT_EQ(profile->adDay, static_cast<int>(now / 86400));
}

TEST_F(ProfileOperations, ContactsKeepTheCasesSolvedWhenSwitchedOff)
{
    // With both contacts enabled, availability still depends on the case number: the thief covers
    // 218 but not 219, and the police do not cover 218.
    EXPECT_FALSE(profile->isThiefAvailableForCase(219));
    EXPECT_TRUE(profile->isThiefAvailableForCase(218));
    EXPECT_FALSE(profile->isPoliceAvailableForCase(218));

    Case::getCase(3)->solved = true;
    // Switching the thief off records the cases solved by then, and those stay available to him.
    profile->setThiefEnabled(false);
    EXPECT_EQ(profile->getThiefCases(), (std::vector<int>{3}));
    Case::getCase(4)->solved = true;
    // Calling it again while he is already off brings the list up to date: case 4 joins, and case
    // 3 is not entered twice.
    profile->setThiefEnabled(false);
    EXPECT_EQ(profile->getThiefCases(), (std::vector<int>{3, 4}));
    EXPECT_TRUE(profile->isThiefAvailableForCase(4));
    EXPECT_FALSE(profile->isThiefAvailableForCase(5));
    EXPECT_FALSE(profile->isThiefAvailableForCase(219));
    // The police have a switch of their own, which the thief's leaves alone.
    EXPECT_TRUE(profile->isPoliceAvailableForCase(5));
}

TEST_F(ProfileOperations, BodyPartsAndTheirPreview)
{
    ProfileManager* manager = ProfileManager::getInstance();
    profile->resetActiveBodyParts(2);
    EXPECT_EQ(profile->getActiveBodyPart(0)->id, 2);
    EXPECT_EQ(profile->getActiveBodyPart(1)->id, 105);
    // An unknown slot throws for the worn parts, whereas a slot without a preview gives null, so
    // callers must test the preview for null.
    EXPECT_THROW(profile->getActiveBodyPart(9), std::out_of_range);
    EXPECT_EQ(profile->getPreviewBodyPart(0), nullptr);

    // The preview is kept apart from the worn parts: part 3 shows in the preview while part 2
    // stays on, until applyBodyPreview copies it over.
    profile->beginBodyPreview();
    profile->setPreviewBodyPart(manager->getConfiguratorItem(3));
    EXPECT_EQ(profile->getPreviewBodyPart(0)->id, 3);
    EXPECT_EQ(profile->getActiveBodyPart(0)->id, 2);
    profile->applyBodyPreview();
    EXPECT_EQ(profile->getActiveBodyPart(0)->id, 3);

    CustomizationItem* hidden = manager->getConfiguratorItem(803);
    // The size is taken before three calls that may add one entry between them: the repeat and the
    // null are ignored.
    const size_t before = profile->getUnlockedBodyParts().size();
    profile->unlockBodyPart(hidden);
    profile->unlockBodyPart(hidden);
    profile->unlockBodyPart(nullptr);
    EXPECT_EQ(profile->getUnlockedBodyParts().size(), before + 1);
    EXPECT_TRUE(hidden->unlocked);
    EXPECT_EQ(hidden->owned, 1);  // free
    EXPECT_FALSE(hidden->viewed);

    // Affordable: not owned, unlocked, the player's gender or any, price covered in its currency.
    profile->setInt(ProfileValueSexID, 1);
    // The price is what rules parts out here, as both money and sugar are 0.
    EXPECT_EQ(profile->countAffordableBodyParts(), 0);
    profile->setInt(ProfileValueMoney, 20);
    EXPECT_EQ(profile->countAffordableBodyParts(), 1);  // 501 (man); 502 is for women
    profile->setInt(ProfileValueSugar, 10);
    profile->setInt(ProfileValueMoney, 50);
    // Part 3 still counts although it was put on above, so wearing a part through the preview does
    // not make it owned. Part 803 is missing because its free unlock made it owned.
    EXPECT_EQ(profile->countAffordableBodyParts(), 5);  // 3, 501, 602, 703, 802
}

TEST_F(ProfileOperations, OfficeUnlocksAndShopLists)
{
    ProfileManager* manager = ProfileManager::getInstance();
    SingleFurnitureItemDescription* trophy = manager->getOfficeItem(11);
    profile->unlockFurniture(trophy);
    profile->unlockFurniture(trophy);
    // begin() and end() come from two separate calls, which works because the getter returns a
    // reference to the profile's own list.
    EXPECT_EQ(std::count(profile->getUnlockedItems().begin(), profile->getUnlockedItems().end(), trophy), 1);
    EXPECT_TRUE(trophy->unlocked);
    EXPECT_FALSE(trophy->isOwned());

    OfficePaint* blue = manager->getPaint(2);
    profile->unlockPaint(blue);
    profile->unlockPaint(blue);
    EXPECT_EQ(profile->getUnlockedPaints().size(), 3u);
    EXPECT_FALSE(blue->isOwned());  // it has a price

    // Single-choice shop list: the unlocked variants that are not chosen; multi-choice: every unlocked one.
    std::vector<SingleFurnitureItemDescription*> single = profile->listOfficeItems(false);
    EXPECT_NE(std::find(single.begin(), single.end(), manager->getOfficeItem(6)), single.end());
    // Item 5 is owned from the start and chosen in its slot, so the single-choice list leaves it
    // out.
    EXPECT_EQ(std::find(single.begin(), single.end(), manager->getOfficeItem(5)), single.end());
    std::vector<SingleFurnitureItemDescription*> multi = profile->listOfficeItems(true);
    EXPECT_NE(std::find(multi.begin(), multi.end(), manager->getOfficeItem(30)), multi.end());

    for (InAppPurchaseObject* offer : profile->listInAppOffers())
        EXPECT_NE(offer->kind, 9);
}

TEST_F(ProfileOperations, HigherResourcesRespectTheirMaxima)
{
    // Looks up a level 2 kind between 1 and 21 in the loaded definitions rather than fixing a
    // number, so the test follows the content. -1 means none was found.
    int kind = -1;
    for (const auto& entry : getPuzzleDefinitions())
        if (entry.first >= 1 && entry.first <= 21 && entry.second->level == 2) {
            kind = entry.first;
            break;
        }
    ASSERT_NE(kind, -1);
    EXPECT_EQ(profile->getHigherResource(kind), 0);
    EXPECT_EQ(profile->getHigherResource(1), -1);  // an ordinary kind has no entry
    profile->addHigherResourceMax(kind, 4);
    profile->clearHigherResources();
    // Nine is above the maximum of 4 added before, which shows that this setter does not apply the
    // maximum.
    profile->setHigherResource(kind, 9);  // an existing entry takes the value as it is
    EXPECT_EQ(profile->getHigherResource(kind), 9);
    // Setting a kind that has no entry does not create one; the getter goes on answering -1.
    profile->setHigherResource(1, 3);
    EXPECT_EQ(profile->getHigherResource(1), -1);
}

TEST_F(ProfileOperations, RecentlyUnlockedCategoriesIgnoreTheDefaultChapter)
{
    profile->addRecentlyUnlockedCaseCategory(3);
    // Category 4 is added twice and kept once; category 3, the one a new profile starts in, is not
    // recorded at all.
    profile->addRecentlyUnlockedCaseCategory(4);
    profile->addRecentlyUnlockedCaseCategory(4);
    EXPECT_EQ(profile->getRecentlyUnlockedCaseCategories(), (std::vector<int>{4}));
    EXPECT_FALSE(profile->isCaseCategoryRecentlyUnlocked(3));
    profile->removeRecentlyUnlockedCaseCategory(4);
    EXPECT_FALSE(profile->isCaseCategoryRecentlyUnlocked(4));
}

TEST_F(ProfileOperations, PlayableCasesCountReplaysAndAffordableFirstPlays)
{
    // At the start only the tutorial case is open, and it costs no newspapers.
    EXPECT_EQ(profile->countPlayableCases(), 0);  // case 2 is in category 0, which is not counted
    Case* first = Case::getCase(3);
    first->unlocked = true;
    EXPECT_EQ(profile->countPlayableCases(), 1);  // not played yet, 0 newspapers needed
    first->finished = true;
    first->solved = true;
    EXPECT_FALSE(profile->hasPlayableCase());      // played and solved
    first->solved = false;
    EXPECT_TRUE(profile->hasPlayableCase());       // played and not solved: a replay
    Case* six = Case::getCase(6);
    six->unlocked = true;                          // needs 2 newspapers
    // Still 1, and that one is the replay of case 3: case 6 is unlocked, but the profile has no
    // newspapers to pay for its first play.
    EXPECT_EQ(profile->countPlayableCases(), 1);
    profile->newspapers = 2;
    EXPECT_EQ(profile->countPlayableCases(), 2);
}

TEST_F(ProfileOperations, ChallengesDriveTheTaskManagerAndEffectListsStartByMode)
{
    // Level 1 holds challenges 1001-1004, level 2 holds 1005 and 1006.
    profile->setChallengeUnlocked(1, true);
    // Both levels are unlocked before level 1 is locked again, so the pool must lose 1001-1004 and
    // keep the challenges of level 2.
    profile->setChallengeUnlocked(2, true);
    profile->setChallengeUnlocked(1, false);
    std::vector<int> pool;
    for (const Task* task : TaskManager::getInstance()->getChallengePool())
        pool.push_back(task->id);
    EXPECT_EQ(pool, (std::vector<int>{1005, 1006}));

    ActionList atAdd;
    // Start mode 1 starts the actions as soon as the list is added. The other list keeps the
    // default mode and waits for a case start.
    atAdd.startMode = 1;
    atAdd.add(Action::createByTypeId(30, false));
    ActionList atCaseStart;
    atCaseStart.add(Action::createByTypeId(58, false));
    profile->addActionList(&atAdd);
    profile->addActionList(&atCaseStart);
    EXPECT_TRUE(atAdd.getActions()[0]->isStarted());
    EXPECT_FALSE(atCaseStart.getActions()[0]->isStarted());
    profile->startCaseActionLists(true);  // no current case
    EXPECT_FALSE(atCaseStart.getActions()[0]->isStarted());
    profile->setCurrentCase(Case::getCase(3));
    // Two conditions have to meet: a current case and the argument true. Each has now been tried
    // without the other, and the list starts when both hold.
    profile->startCaseActionLists(false);
    EXPECT_FALSE(atCaseStart.getActions()[0]->isStarted());
    profile->startCaseActionLists(true);
    EXPECT_TRUE(atCaseStart.getActions()[0]->isStarted());
    // The profile keeps pointers to these lists, which live on the stack, so they are removed
    // before the test body ends; the profile itself lives on until TearDown.
    profile->removeActionList(&atAdd);
    profile->removeActionList(&atCaseStart);
    EXPECT_TRUE(profile->getActionLists().empty());
}

TEST_F(ProfileOperations, DeliveredItemsUnlockTheNextVariantAndWhatTheyList)
{
    // Item 57 (case drawer, chain position 2) lists item 58 and tool 108; item 45 lists paint 2 and body part 602.
    ProfileManager* manager = ProfileManager::getInstance();
    SingleFurnitureItemDescription* drawer = manager->getOfficeItem(57);
    SingleFurnitureItemDescription* window = manager->getOfficeItem(45);
    ASSERT_TRUE(drawer && window);
    EventRecorder recorder({kEventToolUnlocked});
    // The tool is hidden first, so that its becoming visible can be put down to
    // reapplyDeliveredItems.
    Ability::findById(108)->setVisible(false);
    // The flags are set by hand, without a real delivery, because reapplyDeliveredItems works from
    // them alone.
    drawer->delivered = true;
    window->delivered = true;
    profile->reapplyDeliveredItems();
    const auto& items = profile->getUnlockedItems();
    EXPECT_NE(std::find(items.begin(), items.end(), manager->getOfficeItem(58)), items.end());
    EXPECT_TRUE(Ability::findById(108)->isVisible());
    EXPECT_EQ(recorder.events, (std::vector<std::pair<int, int>>{{kEventToolUnlocked, 108}}));
    std::vector<OfficePaint*> paints = profile->getUnlockedPaints();
    EXPECT_NE(std::find(paints.begin(), paints.end(), manager->getPaint(2)), paints.end());

    // Again: nothing new is unlocked or announced.
    const size_t count = items.size();
    // The count was copied beforehand because items refers to the profile's live list and would
    // grow along with it.
    profile->reapplyDeliveredItems();
    EXPECT_EQ(profile->getUnlockedItems().size(), count);
    EXPECT_EQ(recorder.events.size(), 1u);

    profile->clearDeliveredFlags();
    EXPECT_FALSE(drawer->delivered);
}
