// The main menu's offer to continue an interrupted case: where each state of the case resumes, which cases may
// be abandoned, the abandon confirmation and a menu without a case to continue.
#include "tests/game/frontend/FrontEndFixture.h"

#include "engine/core/CCMenuItem.h"
#include "game/caseflow/ContinueMinigamePopup.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/LoadingScene.h"
#include "game/frontend/MainMenu.h"
#include "game/office/GlobalTimer.h"
#include "game/ui/ConfirmPopup.h"

using namespace frontend_test;

namespace {

// Drives the offer through a real menu and, for the pure mapping from case state to resume target,
// through a bare case without one. The menu tests share a helper that starts a game, makes a case
// current by event, saves the profile and then builds a second menu, so the offer comes from saved
// progress. That second menu is kept in the fixture, where the tests look up popups by tag. Tests
// that follow a popup closing put the menu on stage first and then run frames.
class ContinueMinigamePopupTest : public FrontEndTest {
protected:
    void SetUp() override
    {
        FrontEndTest::SetUp();
        ASSERT_NE(LoadingScene::create(), nullptr);  // loads the world
    }

    // A saved game whose case was interrupted, continued from the menu (on stage, so that popups animate): the
    // offer is open.
    ContinueMinigamePopup* continueWith(int caseId, bool onStage)
    {
        // The game is made by a first menu, which leaves for the intro.
        MainMenu::create()->startNewGame();
        // Looked up only after the new game has been started; an unknown id returns early and
        // leaves the menu from an earlier call in place.
        Case* c = Case::getCase(caseId);
        if (!c)
            return nullptr;
        MinigameEventBus::post(new EventStartCase(new EventStartCase::Payload(c)));
        ProfileManager::getInstance()->saveCurrentProfile(false);
        menu = MainMenu::create();
        if (onStage) {
            // The director swaps scenes on the next frame, so one frame must pass before the offer
            // opens in a running menu.
            director->replaceScene(OfficeScene::sceneFor(menu));
            frame();
        }
        menu->continueGame();
        // Null when nothing carries the tag or the child is of another type, so callers check it
        // before use.
        return dynamic_cast<ContinueMinigamePopup*>(menu->findChildByTag(MainMenu::kContinuePopupTag));
    }

    MainMenu* menu = nullptr;
};

} // namespace

TEST_F(ContinueMinigamePopupTest, EachStateOfTheCaseResumesWhereItStopped)
{
    Case* c = Case::getCase(6);
    ASSERT_NE(c, nullptr);
    c->setCurrentStep(1);
    const int middle = c->getCurrentMinigameType();
    // Proves that case 6 has a second step; otherwise the "later step" row would expect the same
    // destination as a case played to its end.
    ASSERT_NE(middle, -333);
    c->setCurrentStep(0);
    const int first = c->getCurrentMinigameType();
    struct Row {
        const char* state;
        bool started, entered, failed;
        int step;
        int destination, officeMode, style;
    };
    // Flags outrank the step: the failed row stands at step 1, like "later step", yet expects -333
    // and style 4 instead of middle and style 5. Style 2 appears twice, told apart by destination:
    // -1 with nothing entered, the first step's type once entered.
    const Row rows[] = {
        {"not started", false, false, false, 0, -1, 1, 1},
        {"nothing entered", true, false, false, 0, -1, 1, 2},
        {"first step", true, true, false, 0, first, 0, 2},
        {"later step", true, true, false, 1, middle, 0, 5},
        {"every step played", true, true, false, 99, -333, 2, 3},
        {"failed", true, true, true, 1, -333, 2, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        // One case object serves all rows, so each row sets all three flags and the step, and
        // nothing carries over from the row before.
        c->started = row.started;
        c->puzzlesEntered = row.entered;
        c->failed = row.failed;
        c->setCurrentStep(row.step);
        const ContinueMinigamePopup::Resume resume = ContinueMinigamePopup::resumeFor(*c);
        EXPECT_EQ(resume.destination, row.destination);
        EXPECT_EQ(resume.officeMode, row.officeMode);
        EXPECT_EQ(resume.style, row.style);
    }
}

TEST_F(ContinueMinigamePopupTest, ContinueOffersTheInterruptedCaseAndOnlyAnOrdinaryOrSolvedOneMayBeAbandoned)
{
    ContinueMinigamePopup* popup = continueWith(66, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getZOrder(), MainMenu::kContinuePopupZ);
    EXPECT_EQ(popup->getPopupType(), OfficePopupContinueMinigame);
    ASSERT_NE(popup->getAbandonButton(), nullptr);
    EXPECT_GT(popup->getContinueButton()->getPositionY(), popup->getAbandonButton()->getPositionY());
    // The offer is removed by hand because the menu is off stage here and no frames run to close
    // it.
    menu->removeChildByTag(MainMenu::kContinuePopupTag, true);

    for (int tutorialCase : {2, 3, 4, 5, 150}) {
        SCOPED_TRACE(tutorialCase);
        popup = continueWith(tutorialCase, false);
        // A null popup could also mean that the content lacks this case, so such ids are skipped
        // before the assertion.
        if (!Case::getCase(tutorialCase))
            continue;
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getAbandonButton(), nullptr);
        menu->removeChildByTag(MainMenu::kContinuePopupTag, true);
    }
}

TEST_F(ContinueMinigamePopupTest, AbandonAsksForConfirmationOnceTheOfferHasClosed)
{
    ContinueMinigamePopup* popup = continueWith(66, true);
    ASSERT_NE(popup, nullptr);
    popup->abandon();
    popup->continueCase();   // a second answer is not taken
    EXPECT_TRUE(popup->isAbandonChosen());
    // Read before any frame runs, so it shows that the refused continue did not set a destination
    // at once.
    EXPECT_EQ(menu->getDeparture().destination, -1000);
    frames(10);
    EXPECT_EQ(dynamic_cast<ContinueMinigamePopup*>(menu->findChildByTag(MainMenu::kContinuePopupTag)), nullptr);
    auto* confirm = dynamic_cast<ConfirmPopup*>(menu->findChildByTag(MinigameScene::kConfirmPopupTag));
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getMode(), ConfirmPopup::kModeAbandonContinue);
    EXPECT_EQ(confirm->getZOrder(), MinigameScene::kConfirmPopupZ);
}

TEST_F(ContinueMinigamePopupTest, WithoutACaseToContinueTheOfferCloses)
{
    ContinueMinigamePopup* popup = continueWith(66, true);
    ASSERT_NE(popup, nullptr);
    // The case is taken away while the offer is already open, so the answer itself has to cope
    // with a profile that has none.
    ProfileManager::getInstance()->getCurrentProfile()->setCurrentCase(nullptr);
    popup->continueCase();
    frames(10);
    EXPECT_EQ(menu->findChildByTag(MainMenu::kContinuePopupTag), nullptr);
    EXPECT_EQ(menu->findChildByTag(MinigameScene::kConfirmPopupTag), nullptr);
}
