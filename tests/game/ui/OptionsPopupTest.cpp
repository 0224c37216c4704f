// The pause menu in the office, on the board and in the other minigames: its size and buttons by context, the
// board's challenges it keeps on offer, the ways out (each telling the top bar) and the switches.
#include "engine/core/CCMenuItem.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/TaskManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/ui/NoteButton.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/PlaceholderMinigame.h"
#include "platform/IOSWrapper.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace screen_test;

namespace {

class OptionsPopupTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        MinigameScene::leaveHandler() = nullptr;
    }
    OptionsPopup* openOn(OfficeScene* screen)
    {
        TopBar::enableMenu();
        screen->getTopBar()->openOptions();
        frames(6);
        return screen->getTopBar()->getOptionsPopup();
    }
};

} // namespace

TEST_F(OptionsPopupTest, ItsSizeAndButtonsFollowWhereItOpened)
{
    TaskManager* tasks = TaskManager::getInstance();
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
    for (const Row& row : {Row{-1, OptionsPopup::kOffice, 425.0f, false, true},
                           Row{MinigameTypeBoard, OptionsPopup::kBoard, 487.0f, true, true},
                           Row{MinigameTypeCity, OptionsPopup::kOtherMinigame, 425.0f, true, false},
                           Row{MinigameTypeRoom, OptionsPopup::kOtherMinigame, 425.0f, true, false}}) {
        OfficeScene* screen = nullptr;
        if (row.type < 0) {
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

TEST_F(OptionsPopupTest, ResumeAndAbandonEachLeaveOnceAndTheBarForgetsThePopup)
{
    PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeCity, Case::getCase(6), false));
    EventCounter events({kEventGameResumed, kEventShowConfirmAbandon});
    OptionsPopup* popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    popup->onResume(nullptr);
    popup->onResume(nullptr);  // a second tap while it closes
    frames(6);
    EXPECT_EQ(events.counts[kEventGameResumed], 1);
    EXPECT_FALSE(TopBar::isOptionsOpen());

    popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    popup->onAbandon(nullptr);
    popup->onAbandon(nullptr);
    frames(8);
    EXPECT_EQ(events.counts[kEventShowConfirmAbandon], 1);
    EXPECT_EQ(events.counts[kEventGameResumed], 1) << "abandoning does not resume";
    EXPECT_FALSE(TopBar::isOptionsOpen()) << "the bar keeps no pointer to the removed popup";
    ASSERT_NE(scene->getCurrentPopup(), nullptr);
    EXPECT_EQ(scene->getCurrentPopup()->getPopupType(), OfficePopupConfirm);
}

TEST_F(OptionsPopupTest, TheSwitchesAreSavedAtOnce)
{
    PlaceholderMinigame* scene = show(PlaceholderMinigame::create(MinigameTypeBoard, Case::getCase(6), false));
    OptionsPopup* popup = openOn(scene);
    ASSERT_NE(popup, nullptr);
    const bool skip = IOSWrapper::getSkipTransitions();
    popup->onToggleTransitions(nullptr);
    EXPECT_EQ(IOSWrapper::getSkipTransitions(), !skip);
    EXPECT_EQ(popup->getTransitionsButton()->getCaption()->getColor().r, skip ? 83 : 159);
    popup->onToggleTransitions(nullptr);
    EXPECT_EQ(IOSWrapper::getSkipTransitions(), skip);

    profile->setInt(ProfileValueSound, 1);
    popup->onToggleSound(nullptr);
    EXPECT_EQ(profile->getInt(ProfileValueSound), 0);
    EXPECT_FALSE(IOSWrapper::isSoundEnabled());
    popup->onToggleSound(nullptr);
    EXPECT_EQ(profile->getInt(ProfileValueSound), 1);
    EXPECT_TRUE(IOSWrapper::isSoundEnabled());
    profile->setInt(ProfileValueMusic, 1);
    popup->onToggleMusic(nullptr);
    EXPECT_EQ(profile->getInt(ProfileValueMusic), 0);
    EXPECT_FALSE(IOSWrapper::isMusicEnabled());
    EXPECT_NE(popup->getMusicToggle()->getNormalImage()->findChildByTag(OptionsPopup::kIconTag), nullptr);
    popup->onToggleMusic(nullptr);
    EXPECT_TRUE(IOSWrapper::isMusicEnabled());
    EXPECT_TRUE(TopBar::isOptionsOpen()) << "the switches leave it open";
}
