// The top bar: both kinds built from the profile, the counters' visibility rules, bumps with their sounds,
// swelling and particles, the bump queue ending in one refresh, the plus buttons, the pause button's options
// popup, the static operations without a bar, and stored pictures of both bars and of a popup.
#include "tests/game/ui/ScreenFixture.h"

#include <memory>

#include "engine/core/CCArray.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/StarsOnTopBarCounter.h"
#include "game/rules/Action.h"
#include "game/shop/InAppConfirmationPopup.h"
#include "game/ui/GUIHeader.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TapClosingPopup.h"

using namespace screen_test;
using namespace engine;

namespace {

// Drives the top bar in a rendered screen. SetUp fills the profile, a screen or minigame then
// builds its bar from those values, and the tests call the static TopBar operations, which act on
// the bar that TopBar::current() returns. Swelling, the bump queue and the closing of the options
// popup take several frames, so most checks on their results come after a counted run of frames.
// Shared state such as the current case, the solved flag of case 6 and the newspaper tier is put
// back at the end of the tests that change it.
class TopBarTest : public ScreenTest {
protected:
    // The values are written before a test builds a bar, since the labels are filled from the
    // profile when the bar is built or rebuilt. All five counter values differ, so a label wired
    // to the wrong counter shows up as a wrong number.
    void SetUp() override
    {
        ScreenTest::SetUp();
        profile->setInt(ProfileValueMoney, 1234);
        profile->setInt(ProfileValueSugar, 56);
        profile->solvedCases = 3;
        profile->newspapers = 2;
        profile->level = 1;
        // With no progress an experience bump does nothing, which the bump and queue tests rely
        // on.
        profile->levelProgress = 0.0f;
    }

    // A minigame of the case on screen with a minigame bar.
    TopBar* showMinigameBar(int caseId)
    {
        // The case is made current before the scene is constructed, and it stays current
        // afterwards. Tests that use this helper therefore end with setCurrentCase(nullptr).
        profile->setCurrentCase(Case::getCase(caseId));
        auto* minigame = new MinigameScene(MinigameTypeBoard, Case::getCase(caseId));
        // `new` leaves one reference owned here; autorelease hands it to the pool, so no caller
        // has to release the scene.
        minigame->autorelease();
        show(minigame);
        // A case's minigame scene brings its own bar of the minigame kind.
        return minigame->getTopBar();
    }

    // A counter without a label gives "(none)", so a comparison fails with a readable text instead
    // of crashing on a null label.
    static std::string text(TopBar* bar, int counter)
    {
        RVKLabelTTF* label = bar->getLabel(counter);
        return label ? label->getString() : "(none)";
    }

    // Picks the first variant for the place. A failed ASSERT returns from this helper only; the
    // calling test carries on. A bar already on screen shows the change only after a rebuild.
    static void fillOfficePlace16()
    {
        OfficeFurnitureSlot* place = ProfileManager::getInstance()->getOfficeCategory(16);
        ASSERT_NE(place, nullptr);
        ASSERT_FALSE(place->getVariants().empty());
        place->select(place->getVariants().front());
    }

    // The top rows of the window, as stored pictures are kept.
    std::string compareTopRows(const std::string& name, int rows)
    {
        std::vector<uint8_t> all = s_gl->readPixels();
        // Cutting off the tail keeps the first rows of the buffer, at 4 bytes a pixel. For a width
        // of 1024 and 80 rows that is 1024 * 80 * 4 = 327680 bytes.
        all.resize(static_cast<size_t>(kWidth) * rows * 4);
        return det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/ui/" + name, kWidth, rows, all);
    }

    // Counts only the bar's direct children that are particle systems at z order 5; the comparison
    // adds 1 or 0. Particles at another depth, or nested deeper, are left out.
    int particleCount(TopBar* bar)
    {
        int n = 0;
        CCArray* children = bar->getChildren();
        for (uint32_t i = 0; i < children->count(); ++i)
            if (auto* p = dynamic_cast<CCParticleSystemQuad*>(children->objectAtIndex(i)))
                n += p->getZOrder() == 5;
        return n;
    }
};

} // namespace

TEST_F(TopBarTest, TheOfficeBarShowsTheProfilesCountersAndHidesWhatIsNotYetUnlocked)
{
    // Emptied before the bar is built, because the checks below expect the locked look from the
    // very first build.
    ProfileManager::getInstance()->getOfficeCategory(16)->clearChoice();
    TestScreen* screen = show(TestScreen::create());
    TopBar* bar = screen->getTopBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TopBar::current(), bar);
    EXPECT_EQ(bar->getKind(), TopBar::kOfficeKind);
    EXPECT_EQ(text(bar, TopBarMoney), "1234");
    EXPECT_EQ(text(bar, TopBarCandy), "56");
    EXPECT_EQ(text(bar, TopBarSolvedCases), "3");
    EXPECT_EQ(text(bar, TopBarNewspapers), "2");
    EXPECT_EQ(text(bar, TopBarLevel), "1");
    EXPECT_EQ(bar->getMenu()->getTouchPriority(), TopBar::kMenuTouchPriority);
    EXPECT_FALSE(bar->getBackground()->isVisible()) << "the office strip replaces it";
    EXPECT_FALSE(bar->getHeader(TopBarNewspapers)->isVisible());
    EXPECT_FALSE(bar->getHeader(TopBarSolvedCases)->isVisible());
    EXPECT_FALSE(bar->getHeader(TopBarLevel)->isVisible());
    EXPECT_EQ(bar->getMoneyPlusButton(), nullptr) << "case 6 is not solved";
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 1024);
    // The position is the header's centre: its left edge lies at a tenth of the width, 0.1 * 1024
    // = 102.4, and half the header is added.
    EXPECT_NEAR(TopBar::getMoneyPosition().x, 102.4f + bar->getHeader(TopBarMoney)->getContentSize().width / 2, 0.01f);
    EXPECT_FLOAT_EQ(TopBar::getMoneyPosition().y, 768 - 40 + 1 + 4);
    const CCRect2D money = TopBar::getMoneyRect();
    EXPECT_NEAR(money.origin.x + money.size.width / 2, TopBar::getMoneyPosition().x, 0.01f);

    // Neither unlock changes the bar by itself; the headers appear only once rebuildCurrent
    // applies the visibility rules again.
    NewspaperManager::sharedManager()->setTierUnlocked(1, true);
    fillOfficePlace16();
    TopBar::rebuildCurrent();
    EXPECT_TRUE(bar->getHeader(TopBarNewspapers)->isVisible());
    EXPECT_TRUE(bar->getHeader(TopBarSolvedCases)->isVisible());
    EXPECT_TRUE(bar->getHeader(TopBarLevel)->isVisible());
    // The level group's right edge at 0.915 of the width, the solved cases 5 to its left.
    GUIHeader* level = bar->getHeader(TopBarLevel);
    GUIHeader* solved = bar->getHeader(TopBarSolvedCases);
    EXPECT_NEAR(level->getPositionX() + level->getContentSize().width / 2, 0.915f * 1024, 0.01f);
    EXPECT_NEAR(solved->getPositionX() + solved->getContentSize().width / 2, level->getPositionX() - level->getContentSize().width / 2 - 5, 0.01f);
    ScreenTest::frame();
    EXPECT_EQ(compareTopRows("office_top_bar.png", 80), "");
    // The tier lives in the shared manager and not in the screen, so it has to be put back
    // separately.
    NewspaperManager::sharedManager()->reset();
}

TEST_F(TopBarTest, TheMinigameBarSharesItsRowWithEqualGapsAndKnowsTheNewspaperCase)
{
    TopBar* bar = showMinigameBar(6);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(TopBar::current(), bar);
    ASSERT_NE(bar->getCaseFileButton(), nullptr);
    EXPECT_TRUE(bar->getCaseFileButton()->isVisible());
    EXPECT_EQ(bar->getNewspaperCaseHeader(), nullptr);
    // The minigame bar has no solved-cases header at all, whereas the office bar has one that is
    // merely hidden.
    EXPECT_EQ(bar->getHeader(TopBarSolvedCases), nullptr);
    // Row width 1024 - 596: the gaps before, between and after the four items are equal.
    CCNode* items[4] = {bar->getCaseFileButton(), bar->getHeader(TopBarMoney), bar->getHeader(TopBarCandy),
                        bar->getMinigamePauseButton()};
    // Walks from the left edge, keeping the right edge of the item before. Four items leave five
    // gaps in 428, so each is (428 - sum of widths) / 5; widths adding up to 328 would give gaps
    // of 20.
    float right = 0;
    float gap = -1;
    for (CCNode* item : items) {
        const float w = item->getContentSize().width;
        const float g = item->getPositionX() - w / 2 - right;
        // The first pass only records its gap; -1 marks that there is nothing to compare with yet.
        if (gap >= 0) {
            EXPECT_NEAR(g, gap, 0.01f);
        }
        gap = g;
        right = item->getPositionX() + w / 2;
    }
    // The fifth gap, from the last item to the end of the row, is outside the loop.
    EXPECT_NEAR(428 - right, gap, 0.01f);
    ScreenTest::frame();
    EXPECT_EQ(compareTopRows("minigame_top_bar.png", 80), "");

    // For case 2 the button exists but is hidden and disabled. Enabling is checked through
    // isEnabled alone, so the test makes no promise about visibility.
    TopBar* second = showMinigameBar(2);
    ASSERT_NE(second->getCaseFileButton(), nullptr);
    EXPECT_FALSE(second->getCaseFileButton()->isVisible());
    EXPECT_FALSE(second->getCaseFileButton()->isEnabled());
    TopBar::enableCaseFileButton();
    EXPECT_TRUE(second->getCaseFileButton()->isEnabled());

    // Case 60 swaps the case file button for the newspaper header, so code handling a minigame bar
    // must expect either pointer to be null.
    TopBar* newspaper = showMinigameBar(60);
    EXPECT_EQ(newspaper->getCaseFileButton(), nullptr);
    ASSERT_NE(newspaper->getNewspaperCaseHeader(), nullptr);
    EXPECT_EQ(newspaper->getNewspaperCaseHeader()->getParent(), newspaper);
    profile->setCurrentCase(nullptr);
}

TEST_F(TopBarTest, BumpsSwellPlayTheirSoundsAndRebuildFromTheProfile)
{
    TestScreen* screen = show(TestScreen::create());
    TopBar* bar = screen->getTopBar();
    // Each row gives a counter, the sound id its bump must play and whether it sends out
    // particles.
    const struct {
        int counter;
        int sound;
        bool particles;
    } cases[] = {{TopBarMoney, 64, true}, {TopBarCandy, 92, true}, {TopBarSolvedCases, 93, false},
                 {TopBarNewspapers, 108, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        profile->setInt(ProfileValueMoney, 2000);
        profile->setInt(ProfileValueSugar, 80);
        profile->solvedCases = 4;
        profile->newspapers = 5;
        // Counted anew on each pass, because particles of an earlier bump may still be among the
        // children.
        const int before = particleCount(bar);
        RVKLabelTTF* old = bar->getLabel(c.counter);
        TopBar::bumpCounter(true, c.counter, true);
        // Sound and particles start inside the bump call itself, so both are checked before a
        // frame has run.
        EXPECT_EQ(countSound(c.sound), 1);
        EXPECT_EQ(particleCount(bar), before + (c.particles ? 1 : 0));
        frames(8);  // swollen to 1.9, then rebuilt at 1.9
        // Only the addresses are compared. The rebuild has replaced the old label, so it must not
        // be dereferenced here.
        EXPECT_NE(bar->getLabel(c.counter), old);
        frames(8);
        // Sixteen frames in all cover one bump: up to 1.9, the rebuild, and back to 1. Other tests
        // use the same length when they wait for a bump.
        EXPECT_FLOAT_EQ(bar->getLabel(c.counter)->getScale(), 1.0f);
    }
    EXPECT_EQ(text(bar, TopBarMoney), "2000");
    EXPECT_EQ(text(bar, TopBarCandy), "80");
    EXPECT_EQ(text(bar, TopBarSolvedCases), "4");
    EXPECT_EQ(text(bar, TopBarNewspapers), "5");
    EXPECT_FALSE(bar->getHeader(TopBarNewspapers)->isVisible()) << "rebuilt under the same rules";

    // Without the swelling the counter is rebuilt at once; counters above 5 are ignored.
    profile->setInt(ProfileValueMoney, 7);
    TopBar::bumpCounter(false, TopBarMoney, true);  // money sounds only when it swells
    EXPECT_EQ(text(bar, TopBarMoney), "7");
    TopBar::bumpCounter(true, 6, true);
    TopBar::bumpCounter(true, TopBarExperience, true);  // no progress: nothing
    // The count covers the whole test, so 1 means that only the money bump in the loop was heard
    // and none of the three calls above added a sound.
    EXPECT_EQ(countSound(64), 1);
}

TEST_F(TopBarTest, TheCandyActionBumpsTheCandyCounter)
{
    TestScreen* screen = show(TestScreen::create());
    std::unique_ptr<Action> addCandy(Action::createByTypeId(31, false));
    ASSERT_NE(addCandy, nullptr);
    addCandy->setNumericParam(5);
    // The action finishes within start, so the profile already holds 56 + 5 = 61 before a frame
    // runs. The label follows only when the swelling counter is rebuilt, hence the 16 frames.
    addCandy->start();
    EXPECT_TRUE(addCandy->isFinished());
    EXPECT_EQ(profile->getInt(ProfileValueSugar), 61);
    EXPECT_EQ(countSound(92), 1);
    frames(16);
    EXPECT_EQ(text(screen->getTopBar(), TopBarCandy), "61");
}

TEST_F(TopBarTest, ABumpQueueEndsInOneRefreshOfTheOwnerAndSkipsWhatTheBarLacks)
{
    TestScreen* screen = show(TestScreen::create());
    // Experience has no progress to show and is passed over, leaving two bumps of about 16 frames
    // each. The 40 frames below cover both and the end of the queue.
    TopBar::bumpCountersInTurn({TopBarMoney, TopBarExperience, TopBarCandy});
    EXPECT_TRUE(screen->getTopBar()->isQueueRunning());
    TopBar::bumpCountersInTurn({TopBarNewspapers});  // ignored while running
    frames(40);
    EXPECT_FALSE(screen->getTopBar()->isQueueRunning());
    // The owner is refreshed once for the whole queue, not once for each bump.
    EXPECT_EQ(screen->refreshes, 1);
    EXPECT_EQ(countSound(64), 1);
    EXPECT_EQ(countSound(92), 1);
    EXPECT_EQ(countSound(108), 0);

    // The minigame bar has no solved-cases counter: the queue still ends.
    TopBar* bar = showMinigameBar(6);
    // Only the candy counter is bumped here, so 20 frames are enough. Its sound count rises from 1
    // to 2 because it continues from the first half of the test.
    TopBar::bumpCountersInTurn({TopBarSolvedCases, TopBarLevel, TopBarCandy});
    frames(20);
    EXPECT_FALSE(bar->isQueueRunning());
    EXPECT_EQ(countSound(92), 2);
    profile->setCurrentCase(nullptr);
}

TEST_F(TopBarTest, TheExperienceBarFillsStarByStarAndALevelUpBumpsTheLevel)
{
    ProfileManager* profiles = ProfileManager::getInstance();
    const int first = profiles->getLevelThreshold(1);
    const int next = profiles->getLevelThreshold(2);
    ASSERT_GE(first, 0);
    // At least two stars must lie between the levels, or the first step would already be the last
    // and the check after one frame would prove nothing.
    ASSERT_GT(next - first, 1);
    fillOfficePlace16();
    TestScreen* screen = show(TestScreen::create());
    TopBar* bar = screen->getTopBar();
    // Changed only after the bar was built, so it still shows level 1 with its first threshold of
    // stars and has a distance to fill.
    profile->levelProgress = 1.0f;
    profile->level = 2;
    TopBar::bumpCountersInTurn({TopBarExperience});
    frames(1);
    EXPECT_EQ(bar->getShownStars(), first + 1) << "the first step at once";
    // Allows 4 frames a star plus 8 for the level-up. With thresholds of 3 and 8, the bar shows 4
    // stars after one frame and gets 4 * 5 + 8 = 28 more to reach 8.
    frames(4 * (next - first) + 8);
    EXPECT_EQ(bar->getShownStars(), next);
    // The rebuilt group may have no stars counter; a null one is taken as zero progress.
    EXPECT_FLOAT_EQ(bar->getStarsCounter() ? bar->getStarsCounter()->getProgress() : 0.0f, 0.0f)
        << "the level group was rebuilt for the new level";
    EXPECT_EQ(TopBar::getShownLevel(), 2);
    EXPECT_EQ(text(bar, TopBarLevel), "2");
    EXPECT_TRUE(bar->leveledWithProgress());
    frames(10);
    EXPECT_FALSE(bar->isQueueRunning());
    EXPECT_EQ(screen->refreshes, 1);
}

TEST_F(TopBarTest, PlusButtonsComeWithCaseSixAndAskForAPurchase)
{
    // Set before the screen is created, since the plus buttons are decided when the bar is built.
    Case::getCase(6)->solved = true;
    profile->coppaMet = false;
    TestScreen* screen = show(TestScreen::create());
    TopBar* bar = screen->getTopBar();
    ASSERT_NE(bar->getMoneyPlusButton(), nullptr);
    ASSERT_NE(bar->getCandyPlusButton(), nullptr);
    const CCPoint2D money = TopBar::getMoneyPosition();
    // The button's position is relative to the menu, so the menu's own x is added before comparing
    // with the position in the bar.
    EXPECT_FLOAT_EQ(bar->getMoneyPlusButton()->getPositionX() + bar->getMenu()->getPositionX(), money.x);
    screen->idle = false;
    tap(money.x, money.y);
    EXPECT_EQ(screen->getCurrentPopup(), nullptr) << "a busy screen opens nothing";
    screen->idle = true;
    tap(money.x, money.y);
    auto* offer = dynamic_cast<InAppConfirmationPopup*>(screen->getCurrentPopup());
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->opensInAppPage());
    // Two taps, two sounds: the tap refused by the busy screen is heard as well, although it opens
    // nothing.
    EXPECT_EQ(countSound(63), 2);
    // The flag sits on the shared Case object, so it is cleared again for tests that expect no
    // plus buttons.
    Case::getCase(6)->solved = false;
    frames(10);
}

TEST_F(TopBarTest, BackAndPauseButtons)
{
    TestScreen* screen = show(TestScreen::create());
    TopBar* bar = screen->getTopBar();
    const CCPoint2D back = TopBar::getBackButtonPosition();
    tap(back.x, back.y);
    EXPECT_EQ(screen->backs, 1);
    EXPECT_FALSE(TopBar::isMenuEnabled()) << "Go back disables the menu first";
    // The back tap left the menu disabled, and the pause button would not react to a tap until it
    // is enabled again.
    TopBar::enableMenu();

    const CCPoint2D pause = TopBar::getPauseButtonPosition();
    tap(pause.x - 10, pause.y);
    OptionsPopup* options = bar->getOptionsPopup();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->getParent(), bar);
    EXPECT_EQ(options->getZOrder(), TopBar::kOptionsZ);
    EXPECT_TRUE(TopBar::isOptionsOpen());
    TopBar::openCurrentOptions();  // once only
    EXPECT_EQ(bar->getOptionsPopup(), options);
    frames(10);
    // The popup takes itself off the bar in the following frames, so `options` must not be used
    // after this call.
    options->onResume(nullptr);  // closes: removes itself and the game resumes
    frames(5);
    EXPECT_FALSE(TopBar::isOptionsOpen());

    // The popup is opened three more times and ended in a different way each time: by a rebuild,
    // by resuming and by closing. All three take effect at once, without a frame in between.
    TopBar::openOptionsIfMenuEnabled();
    ASSERT_TRUE(TopBar::isOptionsOpen());
    TopBar::rebuildCurrent();  // drops the popup with the children
    EXPECT_FALSE(TopBar::isOptionsOpen());
    TopBar::openCurrentOptions();
    TopBar::resumeFromOptions();
    EXPECT_FALSE(TopBar::isOptionsOpen());
    TopBar::openCurrentOptions();
    TopBar::closeOptions();
    EXPECT_FALSE(TopBar::isOptionsOpen());
    TopBar::disableMenu();
    // Unlike a direct request to open, this one checks the menu first and does nothing while it is
    // disabled.
    TopBar::openOptionsIfMenuEnabled();
    EXPECT_FALSE(TopBar::isOptionsOpen());

    // The same call takes the back button's index as well as the counters'.
    TopBar::setCounterVisible(TopBarBackButton, false);
    EXPECT_FALSE(bar->getBackButton()->isVisible());
    TopBar::setCounterVisible(TopBarMoney, false);
    EXPECT_FALSE(bar->getHeader(TopBarMoney)->isVisible());
    TopBar::setCounterVisible(9, false);  // ignored
}

TEST_F(TopBarTest, AStandardPopupOverTheBarLooksAsStored)
{
    TestScreen* screen = show(TestScreen::create());
    auto* popup = new TapClosingPopup(screen, OfficePopupTimers);
    popup->initPopup("GF_TAP_TO_CONTINUE", 480, 320);
    popup->autorelease();
    screen->showPopup(popup);
    // The number of frames is part of the expected picture; another count could catch the popup at
    // a different moment.
    frames(10);
    std::vector<uint8_t> pixels = s_gl->readPixels();
    EXPECT_EQ(det::test::compareWithStored(det::test::sourceDir() + "/tests/data/game/ui/standard_popup.png", kWidth,
                                           kHeight, pixels),
              "");
}

TEST_F(TopBarTest, WithoutABarTheStaticOperationsDoNothing)
{
    {
        // Creating a bar makes it current even without a screen. Nothing retains it, so the next
        // frame frees it and current() falls back to null, which is the state the rest of the test
        // needs.
        TopBar* bar = TopBar::create(TopBar::kOfficeKind, nullptr);
        ASSERT_EQ(TopBar::current(), bar);
    }
    frame();  // the autoreleased bar goes
    EXPECT_EQ(TopBar::current(), nullptr);
    // An unknown kind gives no bar, and current() stays null for the calls below.
    EXPECT_EQ(TopBar::create(3, nullptr), nullptr);
    TopBar::bumpCounter(true, TopBarMoney, true);
    TopBar::bumpCountersInTurn({TopBarMoney});
    TopBar::setCounterVisible(TopBarMoney, false);
    TopBar::rebuildCurrent();
    TopBar::openCurrentOptions();
    TopBar::resumeFromOptions();
    TopBar::hidePauseButton();
    EXPECT_FALSE(TopBar::isMenuEnabled());
    EXPECT_FALSE(TopBar::isOptionsOpen());
    // Without a bar the getters answer with zeros, so callers can't tell a missing bar from a
    // value that is really zero.
    EXPECT_EQ(TopBar::getShownLevel(), 0);
    EXPECT_FLOAT_EQ(TopBar::getCurrentSize().width, 0);
    EXPECT_FLOAT_EQ(TopBar::getMoneyPosition().x, 0);
    EXPECT_TRUE(sounds.empty());
}

namespace {

// The static SetUpTestSuite hides the inherited one, so googletest opens a window of 1136 by 640
// once for this suite. The profile values still come from TopBarTest::SetUp.
class WideTopBarTest : public TopBarTest {
protected:
    static void SetUpTestSuite() { openContext(1136, 640); }
};

} // namespace

TEST_F(WideTopBarTest, A1136WideWindowUsesTheWideBackground)
{
    // The bar is built without a screen, so its width of 1136 comes from the window and not from
    // an owner.
    TopBar* bar = TopBar::create(TopBar::kOfficeKind, nullptr);
    EXPECT_TRUE(bar->getBackground()->isFrameDisplayed(CCSpriteFrameCache::instance()->getFrame("top_bar_02.png")));
    EXPECT_FLOAT_EQ(bar->getContentSize().width, 1136);
}
