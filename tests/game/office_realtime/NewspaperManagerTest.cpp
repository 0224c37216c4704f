// Newspapers over the demo definitions (tier 1: cases 60, 61, 62; tier 2: case 63; maximum 5, one every 600 s)
// on the test's clock: the first unlock's pile, the queue and its shared start, the cap, the top case, the
// catch-up that does not re-base, taking a newspaper and its notification, and the save.
#include "game/office/NewspaperManager.h"
#include "host/notifications/LocalNotifications.h"
#include "tests/game/profile/ProfileFixture.h"

#include <gtest/gtest.h>

using host::notifications::LocalNotifications;

namespace {

struct Recorder : ICountdownTimerListener {
    void onCountdownFinished(ICountdownTimerDataSource* source) override { finished.push_back(source); }
    std::vector<ICountdownTimerDataSource*> finished;
};

class Newspapers : public profile_test::ProfileTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the lines below read its documents folder and its
        // clock value now.
        ProfileTest::SetUp();
        LocalNotifications::useFile(documents.path() + "/notifications.xml");
        // The lambda holds this fixture's pointer, so it may only serve while the fixture lives;
        // TearDown replaces it with nullptr before the base is torn down.
        LocalNotifications::setClock([this] { return now; });
        IOSWrapper::setUserDefaultBool("NOTIFICATION_TYPE_NEWSPAPER", true);
        news = NewspaperManager::sharedManager();
        // The manager is shared by all tests in the process, so the pile, queue and tiers of an
        // earlier test are dropped here as well as in TearDown.
        news->reset();
    }
    void TearDown() override
    {
        news->reset();
        CountdownTimerManager::purge();
        IOSWrapper::setUserDefaultBool("NOTIFICATION_TYPE_NEWSPAPER", false);
        LocalNotifications::setClock(nullptr);
        ProfileTest::TearDown();
    }
    // Start and duration of every waiting newspaper.
    std::vector<std::pair<int64_t, int64_t>> queue() const
    {
        std::vector<std::pair<int64_t, int64_t>> list;
        for (Newspaper* newspaper : news->getAwaitingNewspapers())
            list.emplace_back(newspaper->getStartTime(), newspaper->getDuration());
        return list;
    }
    NewspaperManager* news = nullptr;
};

} // namespace

TEST_F(Newspapers, TheFirstUnlockFillsThePileToTheCapAndQueuesNothingMore)
{
    // Counts from this point on, so the three setTierUnlocked calls below account for the three
    // events expected at the end, the one for the tier without cases included.
    profile_test::EventRecorder unlocked({kEventNewspapersUnlocked});
    ASSERT_EQ(news->getMaxNewspapers(), 5);
    news->setTierUnlocked(1, true);
    EXPECT_EQ(news->getAvailableCases(), 3);
    // The pile is filled to the smaller of the maximum and the available cases: min(5, 3) = 3.
    EXPECT_EQ(news->stackSize, 3);
    news->fillQueue();
    EXPECT_TRUE(news->getAwaitingNewspapers().empty()) << "cap = min(5, 3)";
    news->setTierUnlocked(2, true);
    EXPECT_EQ(news->stackSize, 3) << "only the first unlock fills";
    // Tier 2 adds case 63, so four cases are available and the cap rises to min(5, 4) = 4 while
    // the pile stays at 3.
    EXPECT_EQ(news->getCap(), 4);
    news->setTierUnlocked(9, true);
    EXPECT_EQ(news->getAvailableCases(), 4) << "a tier without cases counts nothing";
    EXPECT_EQ(unlocked.events.size(), 3u);
    // Active means that a newspaper waits in the queue; here nothing was ever queued.
    EXPECT_TRUE(news->isActive() == false);
}

TEST_F(Newspapers, QueuedNewspapersShareOneStartAndArriveOneIntervalApart)
{
    news->setTierUnlocked(1, true);
    news->setTierUnlocked(2, true);
    // With both tiers the cap is 4, so a pile of 1 leaves three places for fillQueue to queue.
    news->stackSize = 1;
    const int64_t start = now;
    news->fillQueue();
    // The queue shares one start and the durations grow by the interval, so the arrivals fall 600,
    // 1200 and 1800 s after the same moment.
    EXPECT_EQ(queue(), (std::vector<std::pair<int64_t, int64_t>>{{start, 600}, {start, 1200}, {start, 1800}}));
    now += 100;
    // A newspaper added to a running queue takes the queue's start and not the current time: 100 s
    // later it still gets start, with 1800 + 600 = 2400 s.
    news->spawnNewspaper();
    EXPECT_EQ(queue().back(), std::make_pair(start, int64_t{2400}));
    // Four newspapers wait now, at indices 0 to 3; an index on either side of that range gives
    // null.
    EXPECT_EQ(news->waitingNewspaperAt(-1), nullptr);
    EXPECT_EQ(news->waitingNewspaperAt(4), nullptr);
    EXPECT_TRUE(news->isActive());
}

TEST_F(Newspapers, AnArrivalBelowTheCapLandsOnThePileAndAtTheCapOnlyLeavesTheQueue)
{
    news->setTierUnlocked(1, true);  // pile 3 of cap 3
    // One place is free below the cap of 3, so fillQueue queues one newspaper. The direct
    // spawnNewspaper call does not look at the cap and adds a second, which will arrive at a full
    // pile.
    news->stackSize = 2;
    news->topNewspaperCaseId = 61;
    news->fillQueue();
    news->spawnNewspaper();
    ASSERT_EQ(news->getAwaitingNewspapers().size(), 2u);
    // Kept to check that the arrived list holds the same object that waited, in the order of
    // arrival.
    Newspaper* first = news->waitingNewspaperAt(0);
    news->onNewspaperArrived();
    EXPECT_EQ(news->stackSize, 3);
    EXPECT_EQ(news->topNewspaperCaseId, -1) << "the new top chooses afresh";
    // A set top case makes the second arrival's effect visible: at the cap neither the pile nor
    // its top may change.
    news->topNewspaperCaseId = 62;
    news->onNewspaperArrived();
    EXPECT_EQ(news->stackSize, 3);
    EXPECT_EQ(news->topNewspaperCaseId, 62);
    EXPECT_TRUE(news->getAwaitingNewspapers().empty());
    ASSERT_EQ(news->getArrivedNewspapers().size(), 2u);
    EXPECT_EQ(news->getArrivedNewspapers()[0], first);
    news->onNewspaperArrived();  // nothing waits
    EXPECT_EQ(news->getArrivedNewspapers().size(), 2u);
}

TEST_F(Newspapers, TheTopCaseIsKeptAndNeverThePreviousOneWhileTheTierOffersAnother)
{
    EXPECT_EQ(news->topNewspaperCase(), -1) << "empty pile";
    news->setTierUnlocked(1, true);
    // Tier 1 offers 60, 61 and 62, so with 60 done last only 61 and 62 may come up. Forty seeds
    // repeat the random draw with known sequences.
    news->previouslyDoneNewspaperCaseId = 60;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::srand(seed);
        // A value of -1 means that no top is chosen yet; without this the first choice would be
        // returned for every seed.
        news->topNewspaperCaseId = -1;
        const int top = news->topNewspaperCase();
        EXPECT_TRUE(top == 61 || top == 62) << top;
        EXPECT_EQ(news->topNewspaperCase(), top) << "chosen once";
    }
    news->reset();
    // After the reset this is again a first unlock, so it puts min(5, 1) = 1 newspaper on the
    // pile. Case 63 is then both the previous case and the only choice, and the exclusion gives
    // way.
    news->setTierUnlocked(2, true);
    news->previouslyDoneNewspaperCaseId = 63;
    EXPECT_EQ(news->topNewspaperCase(), 63) << "the only case of the tier";
}

TEST_F(Newspapers, DeliverAllNowFinishesEveryCountdownWithoutReBasing)
{
    news->setTierUnlocked(1, true);
    news->stackSize = 0;
    news->fillQueue();
    news->scheduleNewspaperNotification();
    // Checked before the delivery, so that the missing notification at the end shows a removal.
    ASSERT_NE(LocalNotifications::standard().find(NewspaperManager::kNotificationId), nullptr);
    Recorder recorder;
    // The one recorder listens to all three timers; a countdown that failed to finish would leave
    // its list short.
    for (Newspaper* newspaper : news->getAwaitingNewspapers())
        CountdownTimerManager::sharedManager()->getReloadedTimer(newspaper)->addListener(&recorder);
    const int64_t start = now;
    news->deliverAllNow();
    EXPECT_EQ(recorder.finished.size(), 3u);
    // Each start moves back by its own duration, so every newspaper ends at the old start, which
    // is the present moment. None of the later ones is restarted from now.
    EXPECT_EQ(queue(), (std::vector<std::pair<int64_t, int64_t>>{
                           {start - 600, 600}, {start - 1200, 1200}, {start - 1800, 1800}}));
    EXPECT_EQ(LocalNotifications::standard().find(NewspaperManager::kNotificationId), nullptr);
}

TEST_F(Newspapers, DeliveringTheFirstNowRestartsTheOnesBehindItFromNow)
{
    news->setTierUnlocked(1, true);
    news->stackSize = 0;
    news->fillQueue();
    now += 300;
    // Finishing a single countdown, unlike deliverAllNow, re-bases the newspapers behind it.
    CountdownTimerManager::sharedManager()->getReloadedTimer(news->waitingNewspaperAt(0))->finishNow();
    // The clock has moved on, so the moment of fillQueue is worked out again.
    const int64_t start = now - 300;
    // The first start moves back by its full 600 s. The two behind it lose that interval, 1200 to
    // 600 and 1800 to 1200, and count from now.
    EXPECT_EQ(queue(), (std::vector<std::pair<int64_t, int64_t>>{{start - 600, 600}, {now, 600}, {now, 1200}}));
}

TEST_F(Newspapers, TakingTheTopNewspaperQueuesOneAndAnnouncesTheLastOnItsScaledTime)
{
    news->setTierUnlocked(1, true);
    // The choice is made before the newspaper is taken, as taking it clears the top and stores
    // this case as the previous one.
    const int top = news->topNewspaperCase();
    ASSERT_NE(top, -1);
    // At a factor of 0.5 a countdown of 600 s lasts 300 s of clock time, while the stored duration
    // stays 600.
    CountdownTimerManager::sharedManager()->setSpeedFactor(0.5f);
    news->consumeTopNewspaper();
    EXPECT_EQ(news->stackSize, 2);
    EXPECT_EQ(news->previouslyDoneNewspaperCaseId, top);
    EXPECT_EQ(news->topNewspaperCaseId, -1);
    EXPECT_EQ(queue(), (std::vector<std::pair<int64_t, int64_t>>{{now, 600}}));
    const auto* notice = LocalNotifications::standard().find(NewspaperManager::kNotificationId);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->fireTime, now + 300) << "when the countdown, at half speed, ends";

    // The old notice is removed first, so that one found below could only come from the new call.
    LocalNotifications::standard().cancelAll();
    // This is exactly the fire time, so a moment equal to now already counts as past.
    now += 300;
    news->scheduleNewspaperNotification();
    EXPECT_EQ(LocalNotifications::standard().find(NewspaperManager::kNotificationId), nullptr)
        << "a moment already past is not announced";

    news->stackSize = 0;
    news->consumeTopNewspaper();
    EXPECT_EQ(news->getAwaitingNewspapers().size(), 1u) << "an empty pile gives nothing";
}

TEST_F(Newspapers, TheSaveKeepsThePileTheQueueAndTheTiersAndAProfileResetsThem)
{
    PlayerProfile* p = makeProfile("Reader");
    current = p;
    news->setTierUnlocked(1, true);
    news->stackSize = 2;
    // Set before fillQueue, because a newspaper takes its duration from the interval when it is
    // queued: one place is free, so one waits with 900 s.
    news->setSpawnInterval(900);
    news->fillQueue();
    news->topNewspaperCaseId = 61;
    news->previouslyDoneNewspaperCaseId = 60;
    const auto saved = queue();
    const std::string text = p->buildSaveText();

    news->reset();
    // The same start and duration twice leave one entry. That entry also stays in the manager as a
    // leftover, which the parse below has to replace with the saved queue.
    news->restoreWaitingNewspaper(1, 2);
    news->restoreWaitingNewspaper(1, 2);
    EXPECT_EQ(news->getAwaitingNewspapers().size(), 1u) << "one of two identical newspapers";

    PlayerProfile* q = makeProfile("Reader");
    current = q;
    ASSERT_EQ(q->parse(text), 1);
    // Restoring tier 1 by the route of a first unlock would have raised the pile to 3.
    EXPECT_EQ(news->stackSize, 2) << "a loaded pile is not filled again by its tiers";
    EXPECT_EQ(news->topNewspaperCaseId, 61);
    EXPECT_EQ(news->previouslyDoneNewspaperCaseId, 60);
    EXPECT_EQ(news->getSpawnInterval(), 900);
    EXPECT_EQ(queue(), saved);
    EXPECT_TRUE(news->hasUnlockedTier());
    EXPECT_EQ(news->getAvailableCases(), 3);

    // A new profile brings back the defaults too: the interval returns from 900 to 600 s.
    MinigameEventBus::post(new EventNewProfile());
    EXPECT_EQ(news->stackSize, 0);
    EXPECT_TRUE(news->getAwaitingNewspapers().empty());
    EXPECT_FALSE(news->hasUnlockedTier());
    EXPECT_EQ(news->getSpawnInterval(), 600);
}
