// The pause menu in the office, on the board and in the other minigames: its size and buttons by context, the
// board's challenges it keeps on offer, the ways out (each telling the top bar) and the switches.
#include "engine/core/CCMenuItem.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/TaskManager.h"
#include "game/ui/NoteButton.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/PlaceholderMinigame.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace screen_test;

namespace {

// Opens the pause menu through the top bar on screens of several kinds, calls its button handlers
// directly and checks the layout, the posted events and the stored switches. SetUp gives each test
// a new profile in slot 0, and openOn returns the menu that the bar holds after a few frames. The
// top bar, the running minigame, the tasks and the platform settings are shared statics, so the
// tests reset them or put back what they change.
class OptionsPopupTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // leaveHandler returns a reference to a shared slot, so this assignment removes a handler
        // set earlier.
        MinigameScene::leaveHandler() = nullptr;
        // Each test has fresh user defaults, but the platform wrapper wrote its first-run values only once.
        IOSWrapper::writeFirstRunDefaults();
        // The profile must exist before the switch makes it current, and the pointer is read again
        // after that so that it refers to this new profile.
        ProfileManager::getInstance()->newProfile(0);
        ProfileManager::getInstance()->switchProfile(0);
        profile = ProfileManager::getInstance()->getCurrentProfile();
    }
    OptionsPopup* openOn(OfficeScene* screen)
    {
        // Whether the menu is enabled is shared by all bars and going back turns it off, so it is
        // turned on again before each opening.
        TopBar::enableMenu();
        screen->getTopBar()->openOptions();
        frames(6);
        // This can be null if the menu did not open, which is why the callers check it before use.
        return screen->getTopBar()->getOptionsPopup();
    }
};

} // namespace

TEST_F(OptionsPopupTest, ItsSizeAndButtonsFollowWhereItOpened)
{
    TaskManager* tasks = TaskManager::getInstance();
    // Takes the number of board challenges on offer before any menu opens, picking new ones if
    // there are none. The check at the end compares against it, so opening the menu four times
    // must neither add nor drop one.
    const size_t offered = tasks->getActiveTasks(MinigameTypeBoard, true).empty()
                               ? tasks->pickNewTasks(MinigameTypeBoard, OptionsPopup::kBoardChallenges).size()
                               : tasks->getActiveTasks(MinigameTypeBoard, true).size();
    struct Row {
        int type;  // -1: the office
        int context;
        float height;
        bool abandon;
        bool buyBoard;
    };
    // Abandoning is possible everywhere but in the office, and the board offer appears in the
    // office and on the board only. The board needs room for both, hence 487 instead of 425.
    for (const Row& row : {Row{-1, OptionsPopup::kOffice, 425.0f, false, true},
                           Row{MinigameTypeBoard, OptionsPopup::kBoard, 487.0f, true, true},
                           Row{MinigameTypeCity, OptionsPopup::kOtherMinigame, 425.0f, true, false},
                           Row{MinigameTypeRoom, OptionsPopup::kOtherMinigame, 425.0f, true, false}}) {
        OfficeScene* screen = nullptr;
        if (row.type < 0) {
            // The slot remembers the current minigame. It has to be emptied for the office row, or
            // the menu could take its context from a minigame shown before.
            MinigameScene::currentSlot() = nullptr;
            screen = show(TestScreen::create());
        } else {
            screen = show(PlaceholderMinigame::create(row.type, Case::getCase(6), false));
        }
        OptionsPopup* popup = openOn(screen);
        ASSERT_NE(popup, nullptr) << row.type;
        EXPECT_EQ(popup->getContext(), row.context) << row.type;
        EXPECT_FLOAT_EQ(popup->getFrameWidth(), 448.0f);
        EXPECT_FLOAT_EQ(popup->getFrameHeight(), row.height) << row.type;
        EXPECT_EQ(popup->getAbandonButton() != nullptr, row.abandon) << row.type;
        EXPECT_EQ(popup->getBuyBoardText() != nullptr, row.buyBoard) << row.type;
        EXPECT_NE(popup->getMusicToggle(), nullptr);
        EXPECT_NE(popup->getSoundToggle(), nullptr);
    }
    EXPECT_EQ(tasks->getActiveTasks(MinigameTypeBoard, true).size(), offered)
        << "opening it keeps board challenges on offer";
}

TEST_F(OptionsPopupTest, WithChallengesOnTheBoardsChallengesAreListedAndWidenTheFrame)
{
    TaskManager* tasks = TaskManager::getInstance();
    // The lines need both an added challenge level and the profile's flag. Both are undone at the
    // end because the task manager is shared.
    tasks->addChallengeLevel(1);
    profile->challengesActive = true;
    struct Row {
        int type;
        float height;
    };
    // The listed challenges make the frame taller than without them: 605 instead of 425 in the
    // office and 685 instead of 487 on the board.
    for (const Row& row : {Row{-1, 605.0f}, Row{MinigameTypeBoard, 685.0f}}) {
        SCOPED_TRACE(row.type);
        OfficeScene* screen = nullptr;
        if (row.type < 0) {
            MinigameScene::currentSlot() = nullptr;
            screen = show(TestScreen::create());
        } else {
            screen = show(PlaceholderMinigame::create(row.type, Case::getCase(6), false));
        }
        OptionsPopup* popup = openOn(screen);
        ASSERT_NE(popup, nullptr);
        const auto& lines = popup->getChallengeLines();
        ASSERT_FALSE(lines.empty());
        // The office lists the board's challenges too, so the same count holds for both rows.
        EXPECT_EQ(lines.size(), tasks->getActiveTasks(MinigameTypeBoard, true).size());
        EXPECT_EQ(popup->getBuyBoardText(), nullptr) << "the lines take the offer's place";
        EXPECT_FLOAT_EQ(popup->getFrameHeight(), row.height);
        float widest = 0.0f;
        for (ChallengeDescriptionNode* line : lines)
            widest = std::max(widest, line->getNaturalWidth());
        // The width follows the longest line plus 100 in all: a widest line of 420 gives a frame
        // of 520, where a menu without lines has a fixed 448.
        EXPECT_FLOAT_EQ(popup->getFrameWidth(), widest + 100.0f);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i - 1]->getPositionY() - lines[i]->getPositionY(),
                        lines[i]->getContentSize().height + 5.0f, 0.01f);
        EXPECT_NEAR(lines[0]->getPositionY() + lines[0]->getContentSize().height / 2, 241.0f, 0.01f);
    }
    profile->challengesActive = false;
    tasks->removeChallengeLevel(1);
}

TEST_F(OptionsPopupTest, ResumeAndAbandonEachLeaveOnceAndTheBarForgetsThePopup)
{
    PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeCity, Case::getCase(6), false));
    // The counter is set up before the menu opens, so that it sees every resume and abandon event
    // of this test.
    EventCounter events({kEventGameResumed, kEventShowConfirmAbandon});
    OptionsPopup* popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    popup->onResume(nullptr);
    popup->onResume(nullptr);  // a second tap while it closes
    frames(6);
    EXPECT_EQ(events.counts[kEventGameResumed], 1);
    EXPECT_FALSE(TopBar::isOptionsOpen());

    // Resuming removed the first popup, so abandoning needs a newly opened one and the old pointer
    // must not be used again.
    popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    popup->onAbandon(nullptr);
    // The second call comes before any frame has run, so the popup itself has to remember that it
    // is already leaving.
    popup->onAbandon(nullptr);
    frames(8);
    EXPECT_EQ(events.counts[kEventShowConfirmAbandon], 1);
    EXPECT_EQ(events.counts[kEventGameResumed], 1) << "abandoning does not resume";
    EXPECT_FALSE(TopBar::isOptionsOpen()) << "the bar keeps no pointer to the removed popup";
    // The confirmation takes the menu's place as the scene's current popup, so the player still
    // has to agree before leaving.
    ASSERT_NE(scene->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene->getCurrentPopup()->getPopupType(), OfficePopupConfirm);
}

TEST_F(OptionsPopupTest, TheSwitchesAreSavedAtOnce)
{
    PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeBoard, Case::getCase(6), false));
    OptionsPopup* popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    const engine::CCRect2D music = popup->getMusicToggle()->getBoundingBox();
    const engine::CCRect2D sound = popup->getSoundToggle()->getBoundingBox();
    EXPECT_LE(music.origin.x + music.size.width, sound.origin.x) << "side by side, each one tappable";
    // The starting value is read and not assumed, so the checks hold either way and the second
    // toggle restores it.
    const bool skip = IOSWrapper::getSkipTransitions();
    popup->onToggleTransitions(nullptr);
    EXPECT_EQ(IOSWrapper::getSkipTransitions(), !skip);
    // skip is the value before the tap. If it was false, transitions are now skipped and the
    // caption's red is 159; if it was true, it is now 83.
    EXPECT_EQ(popup->getTransitionsButton()->getCaption()->getColor().r, skip ? 83 : 159);
    popup->onToggleTransitions(nullptr);
    EXPECT_EQ(IOSWrapper::getSkipTransitions(), skip);

    // Gives the switch a known start. Each tap must then change both the stored value and the
    // platform's setting, since a change to only one would leave them disagreeing.
    profile->setBool(ProfileValueSound, true);
    popup->onToggleSound(nullptr);
    EXPECT_FALSE(profile->getBool(ProfileValueSound));
    EXPECT_FALSE(IOSWrapper::isSoundEnabled());
    popup->onToggleSound(nullptr);
    EXPECT_TRUE(profile->getBool(ProfileValueSound));
    EXPECT_TRUE(IOSWrapper::isSoundEnabled());
    profile->setBool(ProfileValueMusic, true);
    popup->onToggleMusic(nullptr);
    EXPECT_FALSE(profile->getBool(ProfileValueMusic));
    EXPECT_FALSE(IOSWrapper::isMusicEnabled());
    // The icon is still found by its tag while music is off, so switching keeps an icon in the
    // button's image.
    EXPECT_NE(popup->getMusicToggle()->getNormalImage()->findChildByTag(OptionsPopup::kIconTag), nullptr);
    popup->onToggleMusic(nullptr);
    EXPECT_TRUE(IOSWrapper::isMusicEnabled());
    EXPECT_TRUE(TopBar::isOptionsOpen()) << "the switches leave it open";
}

TEST_F(OptionsPopupTest, ANewProfilesSwitchesReadOnAndTheFirstTapTurnsThemOffInItsSave)
{
    // A new profile has both switches on, as flags.
    ASSERT_TRUE(profile->getBool(ProfileValueMusic));
    ASSERT_TRUE(profile->getBool(ProfileValueSound));
    PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeBoard, Case::getCase(6), false));
    OptionsPopup* popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    // While the switch is on, the icon has no children; a mark for the off state would be one.
    EXPECT_EQ(popup->getMusicToggle()->getNormalImage()->findChildByTag(OptionsPopup::kIconTag)->childCount(), 0u)
        << "no off mark";
    // A single tap must turn each switch off. If the new profile's values read as off, the first
    // tap would turn them on and the checks below would fail.
    popup->onToggleMusic(nullptr);
    popup->onToggleSound(nullptr);
    EXPECT_FALSE(IOSWrapper::isMusicEnabled());
    EXPECT_FALSE(IOSWrapper::isSoundEnabled());
    EXPECT_FALSE(profile->getBool(ProfileValueMusic)) << "what the profile's save writes";
    EXPECT_FALSE(profile->getBool(ProfileValueSound));
    // The second tap turns both on again, so the values written by the first one can be read back
    // and flipped.
    popup->onToggleMusic(nullptr);
    popup->onToggleSound(nullptr);
    EXPECT_TRUE(IOSWrapper::isMusicEnabled());
    EXPECT_TRUE(profile->getBool(ProfileValueSound));
}
