// The game service's client: authentication through the local stand-in, the one manager of a run, scores and
// achievements while signed in or out, and the sign-in and record pages as engine nodes.
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/shop/AchievementDefinition.h"
#include "game/shop/AchievementManager.h"
#include "host/dispatch/MainQueue.h"
#include "host/gamecenter/GameCenterService.h"
#include "host/settings/PlatformSettings.h"
#include "platform/GameCenterManager.h"
#include "platform/GameCenterViews.h"
#include "platform/IOSMultiDelegate.h"
#include "platform/IOSWrapper.h"
#include "support/DirectorFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using host::gamecenter::GameCenterService;

namespace {

// Counts the answers it receives.
class CountingDelegate : public GameCenterManagerDelegate {
public:
    // An empty string means success, so a good sign-in is recorded as "".
    void processGameCenterAuth(const std::string& error) override { auths.push_back(error); }
    void scoreReported(const std::string& error) override { scores.push_back(error); }
    // Joins both arguments into one string, so a single comparison can cover the achievement and
    // its error.
    void achievementSubmitted(const std::string& achievement, const std::string& error) override
    {
        achievements.push_back(achievement + "|" + error);
    }
    std::vector<std::string> auths;
    std::vector<std::string> scores;
    std::vector<std::string> achievements;
};

// Work run in one pass can queue more for the next, so the main queue is drained several times.
// The fixed count keeps the loop finite.
void drain(int passes = 8)
{
    for (int i = 0; i < passes; ++i)
        host::dispatch::drainMain();
}

// The service, the multi delegate, the settings and the main queue outlive a test, so they are
// reset before and after each one.
class GameCenterTest : public det::test::StagedSceneTest {
protected:
    static void SetUpTestSuite() { openContext(480, 320); }
    static void TearDownTestSuite() { closeContext(); }

    void SetUp() override
    {
        StagedSceneTest::SetUp();
        // Points the service's record file, detective/gamecenter.json, into this test's folder. It
        // is set before the service is reset, so nothing is read from the user's own data.
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        settings = std::make_shared<host::settings::MemorySettings>();
        host::settings::PlatformSettings::install(settings);
        // Work left in the queue by an earlier test would otherwise run in this one's first drain.
        host::dispatch::discardMain();
        GameCenterService::shared().resetForTests();
        IOSMultiDelegate::sharedInstance()->resetForTests();
    }
    void TearDown() override
    {
        IOSMultiDelegate::sharedInstance()->resetForTests();
        GameCenterService::shared().resetForTests();
        // Comes after both resets, so work they may have queued is thrown away too.
        host::dispatch::discardMain();
        host::settings::PlatformSettings::install(nullptr);
        StagedSceneTest::TearDown();
    }

    det::test::TempDir data;
    // Shared with PlatformSettings, so a test can sign a player in by changing a value after the
    // settings were installed.
    std::shared_ptr<host::settings::MemorySettings> settings;
};

} // namespace

// initGameCenter may be called repeatedly in one run. The first call creates the manager; a later
// one must reuse it and only ask for authentication again.
TEST_F(GameCenterTest, OneManagerPerRunAuthenticatesAgainInsteadOfWatchingTwice)
{
    IOSWrapper::initGameCenter();
    GameCenterManager* manager = IOSMultiDelegate::sharedInstance()->getGameCenterManager();
    ASSERT_NE(manager, nullptr);
    drain();
    EXPECT_FALSE(IOSWrapper::isGameCenterLoggedIn()); // nobody signed in

    // The player signs in meanwhile; the next request (another office pass) finds the same manager.
    settings->set("gamecenter.player", "Ada");
    IOSWrapper::initGameCenter();
    drain();
    EXPECT_EQ(IOSMultiDelegate::sharedInstance()->getGameCenterManager(), manager);
    // A second manager would add an observer of its own, and each status change would then be
    // handled twice.
    EXPECT_EQ(GameCenterService::shared().authenticationObserverCount(), 1u);
    EXPECT_TRUE(IOSWrapper::isGameCenterLoggedIn());

    // Signing out reaches the manager through the service's notification.
    GameCenterService::shared().signOut();
    drain();
    EXPECT_FALSE(IOSWrapper::isGameCenterLoggedIn());
}

TEST_F(GameCenterTest, AnsweredTwiceOnSignInAndLeftAloneOnceSignedIn)
{
    settings->set("gamecenter.player", "Ada");
    // Declared before the manager, which holds a pointer to it, so it is destroyed after the
    // manager.
    CountingDelegate delegate;
    GameCenterManager manager;
    manager.setDelegate(&delegate);
    manager.authenticateLocalUser();
    EXPECT_TRUE(delegate.auths.empty()); // never inside the call
    drain();
    // Once directly from the handler, once more through the main queue.
    EXPECT_EQ(delegate.auths, (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(manager.UserLoged);

    manager.authenticateLocalUser();
    drain();
    // Still two: a signed-in manager does not pass another answer to its delegate.
    EXPECT_EQ(delegate.auths.size(), 2u);

    // An answer queued for a manager that is gone is dropped.
    GameCenterService::shared().resetForTests();
    // The service was reset first, so this manager starts signed out. Otherwise its silence could
    // simply mean there was nothing left to answer.
    auto gone = std::make_unique<GameCenterManager>();
    gone->setDelegate(&delegate);
    gone->authenticateLocalUser();
    // Destroyed between the request and the drain. The delegate is still alive, so a delivered
    // answer would raise the count above two.
    gone.reset();
    drain();
    EXPECT_EQ(delegate.auths.size(), 2u);
}

// With the sign_in setting at "view", a configured player is not signed in straight away: the page
// appears first, and the status changes only when its button is tapped.
TEST_F(GameCenterTest, SignInPageIsShownWithoutTouchingTheStatusAndItsButtonSignsIn)
{
    settings->set("gamecenter.player", "Zoë");
    settings->set("gamecenter.sign_in", "view");
    IOSWrapper::initGameCenter();
    drain();
    GameCenterViews* page = GameCenterViews::current();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(IOSWrapper::isGameCenterLoggedIn());
    EXPECT_EQ(page->lines(), std::vector<std::string>{"Zoë"});

    // A tap beside the button cancels: still signed out, the page gone.
    tap(5, 5);
    drain();
    EXPECT_EQ(GameCenterViews::current(), nullptr);
    EXPECT_FALSE(IOSWrapper::isGameCenterLoggedIn());

    // Cancelling is not final: another request brings the page back.
    IOSWrapper::initGameCenter();
    drain();
    // Fetched again because the first page is gone and the old pointer must not be used.
    page = GameCenterViews::current();
    ASSERT_NE(page, nullptr);
    const engine::CCRect2D button = page->buttonRect();
    // Taps the middle of the button, its origin plus half its size, so the test does not depend on
    // the page layout.
    tap(button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2);
    drain();
    EXPECT_EQ(GameCenterViews::current(), nullptr);
    EXPECT_TRUE(IOSWrapper::isGameCenterLoggedIn());
}

TEST_F(GameCenterTest, ScoresAndAchievementsAreKeptOnlyWhileSignedIn)
{
    // Signed out: the service answers with an error that is dropped, and nothing is kept.
    CountingDelegate delegate;
    GameCenterManager manager;
    manager.setDelegate(&delegate);
    // Uses a manager of its own, because its delegate makes the error visible; the calls through
    // IOSWrapper further down hand nothing back to the test.
    manager.reportScore(5, "org.example.demo.solved");
    drain();
    ASSERT_EQ(delegate.scores.size(), 1u);
    EXPECT_FALSE(delegate.scores[0].empty());
    // A refused score must not even create the record file.
    EXPECT_FALSE(det::test::fileExists(data.path() + "/detective/gamecenter.json"));

    settings->set("gamecenter.player", "Ada");
    settings->set("gamecenter.leaderboard", "org.example.demo.solved");
    IOSWrapper::initGameCenter();
    drain();
    ASSERT_TRUE(IOSWrapper::isGameCenterLoggedIn());
    IOSWrapper::reportScore(3, "org.example.demo.solved");
    // The lower score arrives last, so keeping the latest instead of the best would leave 2 and
    // fail the check for 3.
    IOSWrapper::reportScore(2, "org.example.demo.solved"); // the best stays
    AchievementDefinition definition(1, "A", "B", 0, 72, 1, 0, 5, false, 0, "org.example.demo.first_case", false, 0);
    // Goes in through the game's own achievement manager, so the check further down covers the way
    // from there to the service. The service stores it under the identifier in the definition, at
    // 100 percent.
    AchievementManager::sharedManager()->onAchievementGained(&definition);
    drain();
    EXPECT_EQ(GameCenterService::shared().scores().at("org.example.demo.solved"), 3);
    EXPECT_EQ(GameCenterService::shared().achievements().at("org.example.demo.first_case"), 100.0);
    // The maps above are in memory; this shows that the record also reached the disk.
    EXPECT_NE(det::test::readFile(data.path() + "/detective/gamecenter.json").find("first_case"),
              std::string::npos);

    // The record pages list them and close on a tap.
    IOSWrapper::showAchievements();
    // The page is there as soon as the call returns, so no drain is needed.
    ASSERT_NE(GameCenterViews::current(), nullptr);
    EXPECT_EQ(GameCenterViews::current()->lines(), std::vector<std::string>{"org.example.demo.first_case  100%"});
    // Unlike on the sign-in page, a tap away from a button is the normal way to close a record
    // page.
    tap(10, 10);
    EXPECT_EQ(GameCenterViews::current(), nullptr);
    IOSWrapper::showLeaderboards();
    ASSERT_NE(GameCenterViews::current(), nullptr);
    EXPECT_EQ(GameCenterViews::current()->lines(), std::vector<std::string>{"org.example.demo.solved  3"});
}

// A damaged record must not block signing in or reporting: the service starts with no scores and
// accepts new ones.
TEST_F(GameCenterTest, AnUnreadableRecordStartsANewOne)
{
    // Broken in two ways: the text ends before its closing brace, and scores is a list where names
    // with values are expected. It is written before initGameCenter, so the service meets it on
    // its first use in this test.
    data.write("detective/gamecenter.json", "{\"scores\": [1, 2], \"achievements\": 7");
    settings->set("gamecenter.player", "Ada");
    IOSWrapper::initGameCenter();
    drain();
    EXPECT_TRUE(GameCenterService::shared().scores().empty());
    IOSWrapper::reportScore(4, "board");
    drain();
    EXPECT_EQ(GameCenterService::shared().scores().at("board"), 4);
}
