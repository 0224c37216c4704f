// The board scene's tutorial driver over the demo content: which step comes next and what the board is told.
#include "engine/core/CCDirector.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/Puzzle.h"
#include "game/rules/Ability.h"
#include "game/rules/Task.h"
#include "game/ui/SkillsTable.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/TopBar.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace screen_test;

namespace {

class BoardTutorialDriverTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        MinigameScene::leaveHandler() = nullptr;
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_animations.plist");
        tutorial = TutorialManager::sharedManager();
        tutorial->reset();  // the loading scene read the steps
        ASSERT_GT(tutorial->getSteps().size(), 100u);
    }
    void TearDown() override
    {
        tutorial->reset();
        ScreenTest::TearDown();
    }
    // The scene of a case in play, its start dialogue not read; steps below `upTo` already done.
    PrototypeBoardScene* playing(int caseId, std::initializer_list<int> done, int moves)
    {
        for (int step : done)
            tutorial->setStepStatus(step, 2);
        PrototypeBoardScene* scene = show(PrototypeBoardScene::create(Case::getCase(caseId), false));
        if (scene) {
            for (int taps = 0; scene->getDialogFrame() && taps < 20; ++taps) {
                scene->advanceDialogue();
                frames(2);
            }
            scene->setTutorialState(true, moves);
        }
        return scene;
    }
    TutorialManager* tutorial = nullptr;
};

} // namespace

TEST_F(BoardTutorialDriverTest, ASkippedTutorialChangesNothing)
{
    tutorial->skip = true;
    PrototypeBoardScene* scene = playing(2, {}, 3);
    ASSERT_NE(scene, nullptr);
    scene->updateTutorial();
    EXPECT_NE(scene->getBoard()->getSpawner()->getMode(), 2);
    EXPECT_FALSE(scene->getBoard()->isTutorialMode());
    EXPECT_TRUE(scene->isAbilityTutorialPending());
}

TEST_F(BoardTutorialDriverTest, CaseTwoShowsItsFirstStepOnTheBoard)
{
    PrototypeBoardScene* scene = playing(2, {}, PrototypeBoardScene::kUnlimitedMoves);
    ASSERT_NE(scene, nullptr);
    // Play began when the start dialogue closed, and with it the first step.
    EXPECT_EQ(tutorial->stepStatus(126), 0) << "the covered tab bar shows no ability step";
    EXPECT_EQ(tutorial->stepStatus(100), 1);
    EXPECT_TRUE(scene->getBoard()->isTutorialMode());
    EXPECT_EQ(scene->getBoard()->getTutorialStep(), 100);
    EXPECT_NE(scene->getBoard()->findChildByTag(PrototypeBoard::kFingerTag), nullptr);
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(100), 2) << "a second call finishes the shown step";
    EXPECT_FALSE(scene->getBoard()->isTutorialMode()) << "and lets the board go";
    EXPECT_EQ(tutorial->stepStatus(101), 0);
}

TEST_F(BoardTutorialDriverTest, CaseTwoMovesRulesBeforeStepHundredFive)
{
    PrototypeBoardScene* scene = playing(2, {100, 101, 102, 103, 104}, 3);
    ASSERT_NE(scene, nullptr);
    BoardSpawner* spawner = scene->getBoard()->getSpawner();
    scene->updateTutorial();
    EXPECT_EQ(spawner->getMode(), 2);
    EXPECT_EQ(spawner->getFixedKind(), 5);
    EXPECT_EQ(tutorial->stepStatus(105), 0);

    const std::vector<Task*>& tasks = scene->getJudgedTasks();
    ASSERT_GE(tasks.size(), 3u);
    tasks[2]->currentCount = 1;
    scene->setTutorialState(true, 1);
    scene->updateTutorial();
    EXPECT_EQ(scene->getBoard()->getTutorialMinChain(), tasks[2]->targetCount - 1) << "what the third task still needs";

    tasks[2]->done = true;
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(105), 2);
    tasks[2]->done = false;
}

TEST_F(BoardTutorialDriverTest, WithoutAbilityTwentyTheAbilityStepNeverShows)
{
    PrototypeBoardScene* scene = playing(4, {}, 10);
    ASSERT_NE(scene, nullptr);
    std::vector<Ability*> none;
    if (Ability* other = Ability::findById(101))
        none.push_back(other);
    scene->setActiveAbilities(none);
    scene->updateTutorial();
    EXPECT_FALSE(scene->isAbilityTutorialPending());
    EXPECT_EQ(tutorial->stepStatus(126), 0);
}

TEST_F(BoardTutorialDriverTest, CaseSixtyWithNoOpenTaskAndNoMovesShowsHundredThirtySix)
{
    PrototypeBoardScene* scene = playing(60, {135, 123, 124, 126, 139}, 0);
    ASSERT_NE(scene, nullptr);
    std::vector<bool> was;
    for (Task* task : scene->getJudgedTasks()) {
        was.push_back(task->done);
        task->done = true;
    }
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(136), 1);
    EXPECT_EQ(tutorial->stepStatus(125), 0);
    size_t i = 0;
    for (Task* task : scene->getJudgedTasks())
        task->done = was[i++];
}

TEST_F(BoardTutorialDriverTest, CaseThreesStepsRefillTheBoardFromTheirScriptedPiecesInOrder)
{
    // Play begins with step 108 once 107 is done.
    PrototypeBoardScene* scene = playing(3, {126, 139, 107}, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(tutorial->stepStatus(108), 1);
    BoardSpawner* spawner = scene->getBoard()->getSpawner();
    const std::vector<Puzzle*>& queue = spawner->getQueue();
    ASSERT_GE(queue.size(), 10u);
    std::vector<int> kinds;
    for (size_t i = queue.size() - 10; i < queue.size(); ++i)
        kinds.push_back(queue[i]->getKind());
    // Unshuffled: 1x2, 1x8, 1x2, 2x5, 2x2, 1x2, 1x5, 1x8.
    EXPECT_EQ(kinds, (std::vector<int>{2, 8, 2, 5, 5, 2, 2, 2, 5, 8}));
    EXPECT_TRUE(scene->getBoard()->isTutorialMode());
    EXPECT_EQ(scene->getBoard()->getTutorialStep(), 108);
}

TEST_F(BoardTutorialDriverTest, TheSwipeThatEndsAbilityTwentysStepLetsCaseThreesScriptBeginWithoutAChain)
{
    PrototypeBoardScene* scene = playing(3, {}, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(tutorial->stepStatus(126), 1) << "ability 20 is owned from the start";
    EXPECT_EQ(tutorial->stepStatus(107), 0);
    MinigameEventBus::post(new EventHorizontalSwipe(new EventHorizontalSwipe::Payload(true)));
    frames(12);
    EXPECT_EQ(tutorial->stepStatus(107), 1) << "shown on the first board, untouched";
    EXPECT_EQ(scene->getBoard()->getPiecesInFlight(), 0);
}

TEST_F(BoardTutorialDriverTest, TheStreetStepsPointAtTheirPartsOfTheStreetAndTheMoveCounter)
{
    tutorial->skip = true;  // the steps are prepared here one by one
    // Case 60 counts its moves (case 2's are unlimited and have no counter).
    PrototypeBoardScene* scene = playing(60, {}, 10);
    ASSERT_NE(scene, nullptr);
    struct Row {
        int step;
        engine::CCRect2D target;
        bool window;
    };
    const Row rows[] = {{103, scene->getTasksCounterRect(), true},
                        {123, scene->getStreetDetectiveAreaRect(), false},
                        {135, scene->getMoveCounterRect(), true}};
    const engine::CCSize2D win = engine::CCDirector::instance()->getWinSize();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        // Each part is on the screen, so the window does not dim the whole screen.
        EXPECT_GT(row.target.size.width, 0);
        EXPECT_GT(row.target.size.height, 0);
        EXPECT_GE(row.target.origin.x + row.target.size.width, 0);
        EXPECT_LE(row.target.origin.x, win.width);
        TutorialPieces pieces;
        scene->prepareTutorialStep(row.step, pieces);
        EXPECT_EQ(pieces.windows != nullptr, row.window);
        ASSERT_NE(pieces.pointer, nullptr);
        // The pointer sits within its own size of the part it points at.
        const engine::CCPoint2D at = pieces.pointer->getPosition();
        const engine::CCSize2D size = pieces.pointer->getContentSize();
        const float cx = row.target.origin.x + row.target.size.width / 2;
        EXPECT_LT(std::abs(at.x - cx), row.target.size.width / 2 + size.width + size.height) << at.x << " " << cx;
    }
    // A street without a truck gives the truck's step an empty window: it dims all.
    EXPECT_EQ(scene->getStreetTruckRect().size.width, 0);
}

// Step 121 lights tool 153 on the tools tab (the skills tab was showing) while the tab bar's touch is off, and
// its use clears the level-1 pieces: the pieces the step queued fill the board as step 114's finger expects,
// and 114, which waits for a chain, gives the board its touches back.
TEST_F(BoardTutorialDriverTest, CaseThreesToolStepLightsTheToolAloneAndItsRefillIsStepHundredFourteensBoard)
{
    Ability* tool = Ability::findById(153);
    ASSERT_NE(tool, nullptr);
    const bool wasVisible = tool->isVisible();
    const int hadStock = tool->getQuantity();
    tool->setVisible(true);  // case 3's start shows it and gives one
    tool->setQuantity(1);
    PrototypeBoardScene* scene = playing(3, {126, 139, 107, 108, 116, 117, 132, 120}, 10);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(tutorial->stepStatus(121), 1);
    PrototypeBoard* board = scene->getBoard();
    EXPECT_FALSE(board->isTouchEnabled());

    TabbedGUIBotPart* bottom = scene->getTabBar()->getBotPart();
    SkillsTable* tools = bottom->getToolsTable();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(bottom->getCurrentCategory(), TabCategoryTools);
    EXPECT_TRUE(tools->getTable()->isTouchEnabled()) << "the lit row takes touches with the tab bar's off";
    const int row = tools->indexOf(tool);
    ASSERT_EQ(row, 0) << "listed first, in view without scrolling";
    for (int i = 0; i < static_cast<int>(tools->getAbilities().size()); ++i)
        EXPECT_EQ(tools->isCellTouchable(i), i == row) << "row " << i;
    EXPECT_NE(scene->findChildByTag(TutorialManager::kWindowsTag), nullptr);
    ASSERT_GE(board->getSpawner()->getQueue().size(), 36u);

    MinigameEventBus::post(new MinigameEventAbilitySelected(new EventData<Ability*>(tool)));
    frames(90);
    EXPECT_EQ(tool->getQuantity(), 0);
    EXPECT_NE(tutorial->stepStatus(122), 0);
    // Rows from the top (row 5) down: the twenty footprints (kind 2) of step 114's chain.
    const std::vector<std::vector<int>> expected{{2, 3, 2, 2, 2, 2}, {2, 3, 5, 2, 2, 2}, {3, 3, 2, 2, 2, 3},
                                                 {2, 2, 2, 2, 5, 3}, {3, 2, 2, 3, 2, 2}, {5, 3, 3, 2, 2, 3}};
    for (int r = 5; r >= 0; --r)
        for (int c = 0; c < 6; ++c) {
            Puzzle* piece = board->pieceAtCell(c, r);
            ASSERT_NE(piece, nullptr) << c << "," << r;
            EXPECT_EQ(piece->getKind(), expected[static_cast<size_t>(5 - r)][static_cast<size_t>(c)]) << c << "," << r;
        }
    EXPECT_EQ(tutorial->stepStatus(114), 1);
    EXPECT_EQ(board->getTutorialStep(), 114);
    EXPECT_TRUE(board->isTouchEnabled()) << "a step that waits for a chain gives the board its touches back";
    tool->setVisible(wasVisible);
    tool->setQuantity(hadStock);
}

// Case 3's last step: with the script's steps done, 134 waits until the fifth task is the only one open and one
// move is left, then takes any chain of kind-8 pieces on a board that takes touches.
TEST_F(BoardTutorialDriverTest, CaseThreesLastStepShowsWithTheFifthTaskOpenAndOneMoveLeft)
{
    PrototypeBoardScene* scene =
        playing(3, {126, 139, 107, 108, 116, 117, 132, 120, 121, 122, 114, 118, 133}, 10);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(tutorial->stepStatus(134), 0) << "ten moves left";
    const std::vector<Task*>& tasks = scene->getJudgedTasks();
    ASSERT_GE(tasks.size(), 5u);
    scene->getBoard()->setTouchEnabled(false);
    scene->setTutorialState(true, 1);
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(134), 1);
    EXPECT_EQ(scene->getBoard()->getTutorialStep(), 134);
    EXPECT_TRUE(scene->getBoard()->isTouchEnabled());
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(134), 1) << "shown while the move is not made";
    tasks[4]->done = true;
    scene->updateTutorial();
    EXPECT_EQ(tutorial->stepStatus(134), 2) << "its chain made the fifth task";
    tasks[4]->done = false;
}

TEST_F(BoardTutorialDriverTest, TheBonusSignFliesFromBesideTheBoardToTheBalloonAndTheTruckStepSpeaks)
{
    tutorial->skip = true;
    PrototypeBoardScene* scene = playing(60, {}, 10);
    ASSERT_NE(scene, nullptr);
    engine::CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_gui.plist");
    auto signs = [&] {
        std::vector<engine::CCSprite*> found;
        for (engine::CCObject* object : *scene->getChildren())
            if (auto* sprite = dynamic_cast<engine::CCSprite*>(object))
                if (sprite->isFrameDisplayed(engine::CCSpriteFrameCache::instance()->getFrame("bonus_text.png")))
                    found.push_back(sprite);
        return found;
    };
    PrototypeBoard* board = scene->getBoard();
    const engine::CCPoint2D start(board->getPositionX() - board->getContentSize().width / 2,
                                  board->getPositionY() + board->getContentSize().height * 0.6f);
    const engine::CCPoint2D target(700, 700);
    scene->showBonusText(target);
    std::vector<engine::CCSprite*> shown = signs();
    ASSERT_EQ(shown.size(), 1u);
    engine::CCSprite* sign = shown[0];
    EXPECT_EQ(sign->getZOrder(), scene->getTopBar()->getZOrder() - 2);
    EXPECT_NEAR(sign->getPositionX(), start.x, 0.5f);
    EXPECT_NEAR(sign->getPositionY(), start.y, 0.5f);
    EXPECT_FLOAT_EQ(sign->getScale(), 0.8f);
    // It waits beside the board, then arrives at the balloon, shrunk, and goes.
    sign->retain();
    frames(24);
    EXPECT_NEAR(sign->getPositionX(), start.x, 0.5f) << "still waiting after 0.8 s";
    frames(24);
    EXPECT_NEAR(sign->getPositionX(), target.x, 1.0f);
    EXPECT_NEAR(sign->getPositionY(), target.y, 1.0f);
    EXPECT_EQ(sign->getParent(), nullptr);
    sign->release();
    EXPECT_TRUE(signs().empty());

    // The truck's step opens the scene's dialogue frame with its line.
    ASSERT_EQ(scene->getDialogFrame(), nullptr);
    TutorialPieces pieces;
    scene->prepareTutorialStep(138, pieces);
    EXPECT_NE(scene->getDialogFrame(), nullptr);
}
