// Unlock and switch actions on the demo world: cases (with the bonus event), furniture (with the poster
// event), tools (with their one event), paints, skills, body parts, chains, challenges, newspaper tiers, the
// slot machine, the office's candy delivery, the thief and the police, the achievement level and the switches.
#include "EffectFixture.h"

#include "game/foundation/Case.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/Ability.h"
#include "game/shop/AchievementDefinition.h"
#include "host/notifications/LocalNotifications.h"
#include "platform/IOSWrapper.h"

using profile_test::EventRecorder;
using rules_test::EffectTest;

namespace {

// Adds nothing to the fixture but a suite name of its own. The tests start unlock actions through
// run() and compare the changed registry entry or profile with the events recorded meanwhile,
// which shows both what was unlocked and how often it was announced.
class UnlockActions : public EffectTest {};

} // namespace

TEST_F(UnlockActions, ACaseIsUnlockedAndABonusCaseAnnouncedEveryTime)
{
    // Created before the first run, so that it hears both announcements.
    EventRecorder bonus({kEventBonusUnlocked});
    Case* secret = Case::getCase(147);  // a bonus case (type 1), locked like every other of its type
    ASSERT_NE(nullptr, secret);
    ASSERT_EQ(1, secret->caseTypeId);
    ASSERT_FALSE(secret->unlocked);
    std::unique_ptr<Action> first = run(32, {147});
    EXPECT_TRUE(secret->unlocked);
    EXPECT_TRUE(first->isFinished());
    EXPECT_TRUE(current->isCaseCategoryRecentlyUnlocked(1)) << "the first unlocked case of its type";
    // The mark is taken away so that the next check shows whether the second run sets it again.
    current->removeRecentlyUnlockedCaseCategory(1);
    run(32, {147});
    EXPECT_FALSE(current->isCaseCategoryRecentlyUnlocked(1)) << "already unlocked: nothing new is recorded";
    // Two runs give two events with the case id as the second number, although the second run
    // unlocked nothing new.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{114, 147}, {114, 147}}), bonus.events);

    Case* comingSoon = Case::getCase(90);
    ASSERT_FALSE(comingSoon->unlocked);
    run(32, {90});
    EXPECT_TRUE(comingSoon->unlocked);
    // This case is unlocked too, but it is no bonus case, so the count stays at 2.
    EXPECT_EQ(2u, bonus.events.size());
    // An unknown case leaves the action unfinished after its start, unlike the furniture action,
    // which finishes even for an unknown item.
    EXPECT_FALSE(run(32, {4040})->isFinished()) << "a missing case";
}

TEST_F(UnlockActions, TheGenderPairUnlocksTheDetectivesCase)
{
    current->setInt(ProfileValueSexID, 2);
    // The two values are case ids, and the profile's value picks between them: 2 takes the second
    // id, 1 the first.
    run(126, {218, 219});
    // Checked before the other half of the pair is run, while this case must still be locked.
    EXPECT_FALSE(Case::getCase(218)->unlocked);
    EXPECT_TRUE(Case::getCase(219)->unlocked);
    current->setInt(ProfileValueSexID, 1);
    run(126, {218, 219});
    EXPECT_TRUE(Case::getCase(218)->unlocked);
}

TEST_F(UnlockActions, FurnitureToolsPaintsSkillsPartsAndChains)
{
    EventRecorder events({kEventPosterUnlocked, kEventToolUnlocked});
    run(33, {99});  // the poster
    // An ordinary item next to the poster. It must add no event to the list compared below.
    run(33, {2});
    SingleFurnitureItemDescription* poster = ProfileManager::getInstance()->getOfficeItem(99);
    ASSERT_NE(nullptr, poster);
    EXPECT_TRUE(poster->unlocked);
    EXPECT_TRUE(run(33, {4040})->isFinished()) << "a missing item still finishes";

    Ability* hidden = Ability::findById(108);
    ASSERT_FALSE(hidden->isVisible());
    run(34, {108});
    // The second run finds the tool visible already and must not announce it again.
    run(34, {108});
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{115, 99}, {53, 108}}), events.events) << "the tool is announced once";

    run(35, {2});
    OfficePaint* paint = ProfileManager::getInstance()->getPaint(2);
    const auto& paints = current->getUnlockedPaints();
    EXPECT_NE(paints.end(), std::find(paints.begin(), paints.end(), paint));

    Ability* skill = Ability::findById(110);
    // Hidden first, so that the visibility checked below can only come from the action.
    skill->setVisible(false);
    run(37, {110});
    EXPECT_TRUE(skill->isVisible());
    EXPECT_EQ(2u, events.events.size()) << "skills come without an event";

    // A part id is taken from the loaded items, so the test does not depend on a fixed one.
    const int partId = ProfileManager::getInstance()->getConfiguratorItems().begin()->first;
    run(57, {static_cast<float>(partId)});
    EXPECT_FALSE(current->getUnlockedBodyParts().empty());

    run(58, {7});
    EXPECT_TRUE(current->isChainUnlocked(7));
}

TEST_F(UnlockActions, SwitchesOfTheProfileAndTheNewspaperTiers)
{
    EventRecorder tiers({kEventNewspapersUnlocked});
    run(61, {1});
    EXPECT_TRUE(current->challengesActive);
    run(63, {0});
    EXPECT_FALSE(current->slotMachine);
    run(89, {1});
    EXPECT_TRUE(current->isCashInEnabled());
    run(130, {1});
    EXPECT_TRUE(current->rotateNewspapers);
    // The second value is the state to set, so 1 unlocks and 0 locks again. Left out, as in the
    // third run, it counts as unlocking.
    run(70, {2, 1});
    EXPECT_TRUE(current->getUnlockedChallenges().at(2));
    run(70, {2, 0});
    EXPECT_FALSE(current->getUnlockedChallenges().at(2));
    run(70, {2});
    EXPECT_TRUE(current->getUnlockedChallenges().at(2));

    // Two flags follow the tier here, 0 and then 1. The later one replaces the earlier, so the
    // tier ends up unlocked.
    std::unique_ptr<Action> tier = run(62, {2, 0, 1});
    EXPECT_TRUE(NewspaperManager::sharedManager()->getTiers().at(2)) << "the last flag given";
    EXPECT_TRUE(tier->isFinished());
    run(62, {3, 0});
    EXPECT_FALSE(NewspaperManager::sharedManager()->getTiers().at(3));
    run(62, {1});
    EXPECT_TRUE(NewspaperManager::sharedManager()->getTiers().at(1)) << "the tier alone unlocks it";
    // One event for each of the three runs, including the one that left its tier locked.
    EXPECT_EQ(3u, tiers.events.size());
    // The tiers live in a shared manager and would otherwise carry over to other tests.
    NewspaperManager::sharedManager()->reset();
    // The switch takes effect at start, but the action does not finish itself then.
    EXPECT_FALSE(run(63, {1})->isFinished()) << "left to the queue's clock";
}

TEST_F(UnlockActions, ThiefAndPoliceNeedAProfile)
{
    // The first pair of actions turns both off, the second pair turns both on.
    run(108);
    run(109);
    EXPECT_FALSE(current->isThiefEnabled());
    EXPECT_FALSE(current->isPoliceEnabled());
    run(110);
    run(111);
    EXPECT_TRUE(current->isThiefEnabled());
    EXPECT_TRUE(current->isPoliceEnabled());
    // With a profile present no message is shown. SetUp emptied the list, so the single box
    // counted further down belongs to the run without a profile.
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
    current = nullptr;
    run(108);
    ASSERT_EQ(1u, engine::shownMessageBoxes().size());
    EXPECT_EQ("Profil nie jest dostępny", engine::shownMessageBoxes()[0].message);
    EXPECT_EQ("Oops!", engine::shownMessageBoxes()[0].title);
}

TEST_F(UnlockActions, TheCandyDeliveryStartsWithItsFirstCandyDue)
{
    using host::notifications::LocalNotifications;
    // The file and the setting come before the run, because switching the delivery on schedules a
    // notification straight away.
    LocalNotifications::useFile(documents.path() + "/notifications.xml");
    IOSWrapper::setUserDefaultBool("NOTIFICATION_TYPE_SWEETS", true);
    EventRecorder refresh({kEventNewspapersMaxCountChanged});
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    run(97, {1});
    EXPECT_TRUE(candies->enabled);
    // The request is dated back by one full duration, so the waiting time has already passed and
    // the first candy is due now.
    EXPECT_EQ(now - candies->getDuration(), candies->requestTime);
    EXPECT_EQ(1u, refresh.events.size());
    EXPECT_NE(nullptr, LocalNotifications::standard().find(-1));

    // Already running: the delivery keeps its start.
    const int64_t started = candies->requestTime;
    // A second request while one is running must not move the start, or the player's waiting time
    // would begin again.
    candies->requestCandyDelivery();
    EXPECT_EQ(started, candies->requestTime);

    run(97, {0});
    EXPECT_FALSE(candies->enabled);
    // Switching off sends no event, so the count stays at the one from switching on.
    EXPECT_EQ(1u, refresh.events.size());
    candies->reset();
}

TEST_F(UnlockActions, TheAchievementLevelOnlyRisesAndRecountsWhatItOpens)
{
    EventRecorder recount({kEventForceAchievementCheck});
    AchievementManager* achievements = AchievementManager::sharedManager();
    // The manager is shared, so the level is set to 0 for the action to have something to raise.
    achievements->setLevelUnlocked(0);
    // The first value is the level; the 5 is not used.
    run(113, {1, 5});
    EXPECT_EQ(1, achievements->getLevelUnlocked());
    // Kept for the end of the test, where a run that does not raise the level must add nothing to
    // it.
    const size_t recounted = recount.events.size();
    for (int i = 0; i < achievements->countAchievements(true); ++i) {
        AchievementDefinition* d = achievements->getAchievementAt(i);
        // Spells out which achievements are expected back at 0: flagged for a recount, open at
        // level 1, not completed, and with event type 75, 71 to 73 or 105 to 107. Others are left
        // unchecked.
        const bool recountable = d->recountOnUnlock && d->requiredLevel <= 1 && !d->isCompleted() &&
                                 (d->eventType == 75 || (d->eventType >= 71 && d->eventType <= 73) ||
                                  (d->eventType >= 105 && d->eventType <= 107));
        if (recountable) {
            EXPECT_EQ(0, d->progress) << d->id;
        }
    }
    EXPECT_GE(recounted, 1u) << "the demo's achievement 8 recounts on unlock";
    // Level 0 is below the 1 already reached, so neither the level nor the number of recount
    // events may change.
    run(113, {0});
    EXPECT_EQ(1, achievements->getLevelUnlocked());
    EXPECT_EQ(recounted, recount.events.size());
}
