// The board scene over the demo content: moves limited or not, the start dialogue, the moves panel and the counter,
// the street enemies in play, abilities as pick modes, completed tasks feeding the spawner; and the counters.
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/BoardSpawner.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/StreetEnemyNode.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/rules/ActionManager.h"
#include "game/ui/ChallengesSummaryPopup.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/OfficePopup.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/Task.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace screen_test;

namespace {

// Opens the board scene over demo cases and checks how moves, tasks, the street, abilities and the
// end sequence react. A test gets its scene from start, may close the dialogue with readDialogues,
// then acts by direct calls or by posting to MinigameEventBus, and lets frames() run the timed
// parts before reading state back. Cases, abilities and ActionManager are shared beyond a single
// test, so some tests put back what they change. Tasks built on the stack are lent to the scene as
// raw pointers and have to leave its lists before they go out of scope.
class BoardSceneTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The handler is reached through a static accessor, so one set elsewhere would otherwise
        // still be in place when a scene here leaves.
        MinigameScene::leaveHandler() = nullptr;
        // The street's frames.
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_animations.plist");
    }
    // The checks are EXPECT because ASSERT cannot be used in a method that returns a value. A
    // missing case or scene is recorded as a failure and the null scene is still handed to the
    // caller.
    PrototypeBoardScene* start(int caseId)
    {
        Case* c = Case::getCase(caseId);
        EXPECT_NE(c, nullptr);
        PrototypeBoardScene* scene = show(PrototypeBoardScene::create(c, false));
        EXPECT_NE(scene, nullptr);
        return scene;
    }
    // Taps through the open dialogue, as the player does.
    void readDialogues(MinigameScene* scene)
    {
        // The cap of 20 taps keeps a dialogue that never closes from hanging the run, and the two
        // frames after a tap let the scene act on it. A null scene ends the loop at once.
        for (int taps = 0; scene && scene->getDialogFrame() && taps < 20; ++taps) {
            scene->advanceDialogue();
            frames(2);
        }
    }
    // Looks at action 0 alone and returns the first match in registry order, so an ability holding
    // the type as a later action is not found. Callers have to allow for nullptr.
    static Ability* abilityWithFirstAction(int typeId)
    {
        for (const auto& [id, ability] : Ability::getRegistry())
            if (ability->getMinigameType() == MinigameTypeBoard && ability->getAction(0) &&
                ability->getAction(0)->getTypeId() == typeId)
                return ability;
        return nullptr;
    }
};

// A missing label becomes a text that no expected number equals, so the comparison fails with a
// readable message instead of dereferencing null.
std::string labelText(engine::CCLabelTTF* label) { return label ? label->getString() : std::string("<none>"); }

} // namespace

TEST_F(BoardSceneTest, CaseTwoHasUnlimitedMovesAndStartsWhenTheStartDialogueCloses)
{
    PrototypeBoardScene* scene = start(2);
    EXPECT_FALSE(scene->areMovesLimited());
    EXPECT_EQ(scene->getMoves(), PrototypeBoardScene::kUnlimitedMoves);
    EXPECT_EQ(scene->getMoveCounter(), nullptr);
    EXPECT_EQ(scene->getLastDialogSection(), "PuzzleStart");
    EXPECT_FALSE(scene->isStarted()) << "the dialogue is open";
    readDialogues(scene);
    EXPECT_TRUE(scene->isStarted());
    EXPECT_EQ(scene->getMovesPanel(), nullptr);
    EXPECT_EQ(countSound(134), 0);
    EXPECT_EQ(scene->getBoard()->getPhase(), kPhaseWaitingForInput);
    // Unlimited is a count in the same field as limited moves. After one move the value no longer
    // equals kUnlimitedMoves, so comparing with that constant tells whether moves are unlimited
    // only before play.
    scene->spendMove();
    EXPECT_EQ(scene->getMoves(), PrototypeBoardScene::kUnlimitedMoves - 1) << "a move is spent, never running out";
    EXPECT_EQ(scene->getMovesOffers(), 0);
}

TEST_F(BoardSceneTest, LimitedMovesShowThePanelWhichFliesIntoTheCounter)
{
    PrototypeBoardScene* scene = start(4);
    ASSERT_NE(scene->getMoveCounter(), nullptr);
    // The counter exists and already reads 12 while hidden. It becomes visible once the panel is
    // gone, so the number is not shown in both places.
    EXPECT_FALSE(scene->getMoveCounter()->isVisible());
    EXPECT_EQ(labelText(scene->getMoveCounter()->getLabel()), "12");
    readDialogues(scene);
    ASSERT_NE(scene->getMovesPanel(), nullptr);
    EXPECT_EQ(countSound(134), 1);
    EXPECT_FALSE(scene->isStarted()) << "the board waits for the panel";
    // Enough frames for the panel to finish its flight. The counter's appearance and the start of
    // play both hang on that end, not on the closing of the dialogue.
    frames(45);
    EXPECT_EQ(scene->getMovesPanel(), nullptr);
    EXPECT_TRUE(scene->getMoveCounter()->isVisible());
    EXPECT_TRUE(scene->isStarted());
    scene->spendMove();
    EXPECT_EQ(scene->getMoves(), 11);
    EXPECT_EQ(labelText(scene->getMoveCounter()->getLabel()), "11");
    scene->startPlay();
    EXPECT_EQ(scene->getMovesPanel(), nullptr) << "play starts once";
}

TEST_F(BoardSceneTest, ANewspaperCaseOpensNoDialogueAndShowsThePanelAtOnce)
{
    Case* c = Case::getCase(4);
    const int type = c->caseTypeId;
    // The type has to change before the scene opens, because that is when the dialogue or the
    // panel is chosen. The case is shared, so the old type goes back at the end; the checks
    // between are EXPECT and cannot return early past that.
    c->caseTypeId = MinigameScene::kNewspaperCaseType;
    PrototypeBoardScene* scene = start(4);
    EXPECT_EQ(scene->getLastDialogSection(), "");
    EXPECT_NE(scene->getMovesPanel(), nullptr) << "no dialogue to wait for";
    EXPECT_EQ(countSound(134), 1);
    c->caseTypeId = type;
}

TEST_F(BoardSceneTest, TheTitledPanelFitsItsLabelsAndTheDefaultSize)
{
    PrototypeBoardScene* scene = start(4);
    engine::CCNode* titled = scene->buildMovesPanel(true, engine::CCSize2D());
    engine::CCNode* plain = scene->buildMovesPanel(false, engine::CCSize2D());
    ASSERT_NE(titled, nullptr);
    ASSERT_NE(plain, nullptr);
    // A default size gives a content area of 165 by 126. The titled panel adds a margin of 16 on
    // both sides, so it is at least 32 + 165 = 197 wide and 32 + 126 = 158 high, while the plain
    // one keeps the bare size.
    EXPECT_GE(titled->getContentSize().width, 2 * 16 + 165.0f);
    EXPECT_GE(titled->getContentSize().height, 2 * 16 + 126.0f);
    EXPECT_FLOAT_EQ(plain->getContentSize().width, 165.0f);
    EXPECT_FLOAT_EQ(plain->getContentSize().height, 126.0f);
}

TEST_F(BoardSceneTest, StreetEnemiesComeAndGoOneEntryAtATime)
{
    PrototypeBoardScene* scene = start(4);
    // The events below carry this task's address, so it has to outlive their handling.
    Task police;
    police.type = 6;
    police.targetCount = 3;
    // The size is copied before the events are posted, since they append to this same queue.
    const size_t queued = scene->getBoard()->getSpawner()->getQueue().size();
    for (int i = 0; i < 2; ++i)
        MinigameEventBus::post(new MinigameEventSpawnAnEnemyPuzzle(new EventData<Task*>(&police)));
    // Entries are not merged: two spawns of the same enemy give {1, 1}, one entry for each piece
    // added to the queue.
    EXPECT_EQ(scene->getActiveEnemies(), (std::vector<int>{1, 1}));
    const auto& queue = scene->getBoard()->getSpawner()->getQueue();
    ASSERT_EQ(queue.size(), queued + 2);
    for (Puzzle* p : queue) {
        if (p->getKind() == 11) {
            EXPECT_EQ(p->getNeed(), 4);
        }
    }
    // Collecting a piece of kind 11 removes a single entry of enemy 1, so {1, 1} becomes {1} and
    // the enemy stays active until its last entry goes.
    MinigameEventBus::post(new MinigameEventStreetEnemyPuzzleCollected(new EventData<int>(11)));
    EXPECT_EQ(scene->getActiveEnemies(), (std::vector<int>{1}));
    EXPECT_TRUE(scene->isEnemyActive(1));
    MinigameEventBus::post(new MinigameEventStreetEnemyPuzzleCollected(new EventData<int>(12)));
    EXPECT_EQ(scene->getActiveEnemies(), (std::vector<int>{1})) << "an enemy not in play changes nothing";
}

TEST_F(BoardSceneTest, TheChallengeNoticeWaitsWhenOnlyBonusTasksAreOpenAndOneMoveIsLeft)
{
    PrototypeBoardScene* scene = start(4);
    // Closes the judged tasks except type 0 and levels 2 and 3, which leaves bonus tasks as the
    // open ones. The refusal at one move left depends on this state.
    for (Task* task : scene->getJudgedTasks())
        if (task->type != 0 && task->level != 2 && task->level != 3)
            task->done = true;
    Task challenge;
    challenge.type = 1;
    EXPECT_TRUE(scene->acceptsChallengeWindow(true, nullptr));
    EXPECT_FALSE(scene->acceptsChallengeWindow(false, nullptr));
    // Case 4 starts with 12 moves, so ten spent leave 2, where the type 1 challenge is still
    // accepted. The next one leaves 1 and it is refused, while type 3 is accepted even then.
    for (int i = 0; i < 10; ++i)
        scene->spendMove();
    EXPECT_EQ(scene->getMoves(), 2);
    EXPECT_TRUE(scene->acceptsChallengeWindow(false, &challenge));
    scene->spendMove();
    EXPECT_FALSE(scene->acceptsChallengeWindow(false, &challenge));
    challenge.type = 3;
    EXPECT_TRUE(scene->acceptsChallengeWindow(false, &challenge));
}

TEST_F(BoardSceneTest, AbilitiesBecomePickModesByTheirFirstAction)
{
    PrototypeBoardScene* scene = start(4);
    frames(50);
    Ability* loop = abilityWithFirstAction(11);
    if (loop && loop->isInteractive()) {
        scene->onAbilitySelected(loop);
        EXPECT_EQ(scene->getBoard()->getPickMode(), kPickLoop);
        // Selecting null is how a choice is cancelled: it clears the selected ability and puts the
        // board back to picking chains.
        scene->onAbilitySelected(nullptr);
        EXPECT_EQ(scene->getBoard()->getPickMode(), kPickChain);
        EXPECT_EQ(scene->getSelectedAbility(), nullptr);
    }
    Ability* shuffle = abilityWithFirstAction(7);
    if (shuffle && shuffle->isInteractive()) {
        scene->onAbilitySelected(shuffle);
        // This ability needs no special pick on the board, so selecting it leaves the chain mode
        // in place.
        EXPECT_EQ(scene->getBoard()->getPickMode(), kPickChain);
    }
    // Both branches above are skipped when their ability is absent, so this keeps the test from
    // passing on content that has neither.
    EXPECT_TRUE(loop || shuffle) << "the demo content has board abilities";
}

TEST_F(BoardSceneTest, ABonusTaskDoneQueuesCandyAndRecordsItsSource)
{
    PrototypeBoardScene* scene = start(4);
    Task bonus;
    bonus.level = 2;
    bonus.caseId = 4;
    const size_t queued = scene->getBoard()->getSpawner()->getQueue().size();
    MinigameEventBus::post(new MinigameEventTaskCompleted(new MinigameEventTaskCompleted::Payload(&bonus, bonus.id, 0)));
    const auto& queue = scene->getBoard()->getSpawner()->getQueue();
    ASSERT_EQ(queue.size(), queued + 1);
    // Counting over the whole queue, not just its last entry, also shows that no piece of kind 15
    // was waiting before the task was done.
    EXPECT_EQ(std::count_if(queue.begin(), queue.end(), [](Puzzle* p) { return p->getKind() == 15; }), 1);
    EXPECT_EQ(scene->getBonusCandySources(), (std::vector<std::string>{"bonus task"}));
}

TEST_F(BoardSceneTest, TheShorterChainBonusTakesTheLargerOfTheKindAndEveryKind)
{
    PrototypeBoardScene* scene = start(4);
    EXPECT_EQ(scene->getShorterChainBonus(11), 0);
    scene->setShorterChainBonus(11, 1);
    EXPECT_EQ(scene->getShorterChainBonus(11), 1);
    // Kind -1 applies to every kind. Kind 11 then reads the larger of its own 1 and the general 2,
    // and kind 12, with no value of its own, reads 2; the two are not added up to 3.
    scene->setShorterChainBonus(-1, 2);
    EXPECT_EQ(scene->getShorterChainBonus(11), 2);
    EXPECT_EQ(scene->getShorterChainBonus(12), 2);
}

TEST_F(BoardSceneTest, StreetActionsReachTheRunningScene)
{
    std::unique_ptr<Action> shorter(Action::createByTypeId(117, false));
    // The parameters are filled in call order: first the kind, 12, then the bonus, 3.
    shorter->setNumericParam(12);
    shorter->setNumericParam(3);
    std::unique_ptr<Action> future(Action::createByTypeId(94, false));
    future->setNumericParam(1);
    std::unique_ptr<Action> pushBack(Action::createByTypeId(87, false));
    // No board scene: nothing to act on.
    EXPECT_FALSE(pushBack->canExecute());
    // Executing with no scene has to be harmless and must not use the action up, since the same
    // objects run again below once a scene is there.
    shorter->execute();
    future->execute();

    PrototypeBoardScene* scene = start(4);
    frames(5);
    shorter->execute();
    EXPECT_EQ(scene->getShorterChainBonus(12), 3);
    future->execute();
    EXPECT_TRUE(scene->areFutureTasksVisible());
    // Right after the start no task has begun, so none can be pushed back.
    if (scene->countStartedOpenTasks() == 0) {
        EXPECT_FALSE(pushBack->canExecute());
    }
}

// ---- counters ----

TEST_F(BoardSceneTest, CountersShowTheirNumbers)
{
    TasksCompletedCounter* tasks = TasksCompletedCounter::create();
    ASSERT_NE(tasks, nullptr);
    // The 5 is held down to the 3, so both the label and getDone report 3 and the counter cannot
    // read more than complete.
    tasks->setCounts(3, 5, false);
    EXPECT_EQ(labelText(tasks->getLabel()), "3/3");
    EXPECT_EQ(tasks->getDone(), 3);

    BlackMoveCounter* moves = BlackMoveCounter::create(4);
    ASSERT_NE(moves, nullptr);
    // refresh takes the text from the public count field, and a zero is written out as "0".
    moves->count = 0;
    moves->refresh();
    EXPECT_EQ(labelText(moves->getLabel()), "0");

    BlackBoardBackground* background = BlackBoardBackground::create(500.0f);
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getContentSize().height, 500.0f);
}

TEST_F(BoardSceneTest, AHardEvidenceCounterTurnsIntoACheckAfterItsPulse)
{
    PrototypeBoardScene* scene = start(4);
    HardEvidenceCounter* counter = HardEvidenceCounter::create(1, 2);
    ASSERT_NE(counter, nullptr);
    // The counter joins the running scene so that the frames below reach its pulse.
    scene->addChild(counter);
    EXPECT_EQ(labelText(counter->getLabel()), "2");
    // Reaching zero creates the check at once but hidden. The pulse has to end before the check
    // shows and the number goes.
    counter->setCount(0, true, 0.0f, 1.0f);
    ASSERT_NE(counter->getCheck(), nullptr);
    EXPECT_FALSE(counter->getCheck()->isVisible());
    frames(10);
    EXPECT_TRUE(counter->getCheck()->isVisible());
    EXPECT_FALSE(counter->getLabel()->isVisible());
    // The pointer is kept because a repeated call that built a second check would look the same on
    // screen; comparing addresses tells them apart.
    engine::CCSprite* check = counter->getCheck();
    counter->setCount(0, true, 0.0f, 1.0f);
    EXPECT_EQ(counter->getCheck(), check) << "the same count again does nothing";
}

TEST_F(BoardSceneTest, AHardEvidenceCounterWithoutItsFrameHasNoNumberYetCounts)
{
    // Takes the picture frames away before the counter is created. It still comes back as a node,
    // with no label and no width, so code that uses getLabel has to allow for null.
    engine::CCSpriteFrameCache::instance()->removeFramesFromFile("ipad/gfx_gui.plist");
    HardEvidenceCounter* counter = HardEvidenceCounter::create(1, 2);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getLabel(), nullptr);
    EXPECT_FLOAT_EQ(counter->getContentSize().width, 0.0f);
    counter->setCount(1, false, 0.0f, 1.0f);
    EXPECT_EQ(counter->getCount(), 1);
}

TEST(PictureVariant, TheSuffixGoesBeforeTheExtensionOrAtTheEnd)
{
    const struct {
        const char* name;
        const char* suffix;
        const char* expected;
    } cases[] = {{"a.png", "_story", "a_story.png"}, {"puzzle_ico_gui_001.png", "_inc", "puzzle_ico_gui_001_inc.png"},
                 {"noextension", "_story", "noextension_story"}, {"", "_small", "_small"}};
    for (const auto& c : cases)
        EXPECT_EQ(pictureVariant(c.name, c.suffix), c.expected) << c.name;
}

// ---- the street, gathering and the judgement ----

namespace {

// Expands pairs in order: {{2, 4}, {6, 2}} gives four pieces of kind 2, then two of kind 6. A
// piece that cannot be created is left out, so the result can be shorter than asked.
std::vector<Puzzle*> piecesOf(std::initializer_list<std::pair<int, int>> kindsAndCounts)
{
    std::vector<Puzzle*> pieces;
    for (auto [kind, count] : kindsAndCounts)
        for (int i = 0; i < count; ++i)
            if (Puzzle* piece = Puzzle::create(getPuzzleDefinition(kind)))
                pieces.push_back(piece);
    return pieces;
}

} // namespace

TEST_F(BoardSceneTest, TheStreetSpacesTheTasksByTheMovesAndShowsTheNearOnes)
{
    // Case 2: three collect tasks over a move count of 10: every 3 steps, at steps 4, 7 and 10, all in view.
    PrototypeBoardScene* scene = start(2);
    StreetVisualNode* street = scene->getStreet();
    ASSERT_NE(street, nullptr);
    // Ten moves over three tasks give 10 / 3 = 3, rounded down. The steps fit 1 + 3 x n: 4, 7 and
    // 10.
    EXPECT_EQ(street->getTaskSpacing(), 3);
    const auto& enemies = street->getEnemies();
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemies[0]->step, 4);
    EXPECT_EQ(enemies[1]->step, 7);
    EXPECT_EQ(enemies[2]->step, 10);
    EXPECT_TRUE(enemies[0]->isVisible() && enemies[0]->task->inPlay);
    EXPECT_TRUE(enemies[1]->task->inPlay);
    EXPECT_TRUE(enemies[2]->task->inPlay) << "step 10 is still within ten steps of the view";
    EXPECT_EQ(street->getScrollSteps(), 0) << "no pull while an enemy is in play";
    EXPECT_EQ(street->getTasksCounter()->getTotal(), 3);
    EXPECT_NE(street->getDetective(), nullptr) << "detective.sam plays on the engine's player";
}

TEST_F(BoardSceneTest, TheDetectiveWalksUntilAnOpenTaskStandsInFront)
{
    PrototypeBoardScene* scene = start(2);
    StreetVisualNode* street = scene->getStreet();
    ASSERT_NE(street, nullptr);
    // Steps 0 and 1 walk; at scroll 2 the first character (step 4) stands in front of him.
    for (int i = 0; i < 2; ++i) {
        // The walk starts while the event is being posted, so its section can be read at once. The
        // 40 frames then let it end before the next step is asked for.
        MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
        EXPECT_EQ(street->getPlayingSection(), "walk");
        frames(40);
    }
    EXPECT_EQ(street->getScrollSteps(), 2);
    // At scroll 2 the character at step 4 is two steps ahead, which is as near as he gets while
    // its task is open. The step is not scrolled, and the character plays a stop section instead.
    MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
    EXPECT_EQ(street->getScrollSteps(), 2) << "blocked";
    EXPECT_NE(street->getEnemies()[0]->getLastSection().find("_stop_0"), std::string::npos);
}

TEST_F(BoardSceneTest, TheAnimationQueueSortsDropsStandsAndJoinsAWalkWithItsTaskDone)
{
    PrototypeBoardScene* scene = start(2);
    StreetVisualNode* street = scene->getStreet();
    ASSERT_NE(street, nullptr);
    // A collection that serves no task, twice: one stand is kept.
    MinigameEventBus::post(new MinigameEventPuzzlesCollected(new EventData<std::vector<Puzzle*>>(piecesOf({{4, 3}}))));
    MinigameEventBus::post(new MinigameEventPuzzlesCollected(new EventData<std::vector<Puzzle*>>(piecesOf({{4, 3}}))));
    street->sortAndPlay();
    EXPECT_EQ(street->getPlayingSection(), "stand");
    EXPECT_EQ(street->getAnimationQueue().size(), 1u);
    frames(60);
    EXPECT_TRUE(street->getAnimationQueue().empty());
    EXPECT_EQ(street->getPlayingSection(), "");
    // A collection of a task's kind with a walk: "task_done_walk", one scroll.
    MinigameEventBus::post(new MinigameEventPuzzlesCollected(new EventData<std::vector<Puzzle*>>(piecesOf({{3, 3}}))));
    // There is no sortAndPlay call here, as the walk event starts the queue itself. The collection
    // has to be queued first for the two to join into one section.
    MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
    EXPECT_EQ(street->getPlayingSection(), "task_done_walk");
    EXPECT_EQ(street->getScrollSteps(), 1);
}

TEST_F(BoardSceneTest, TheEndMarkerStandsMovesLeftPlusTwoAheadAndStaysOutOfViewWithUnlimitedMoves)
{
    PrototypeBoardScene* scene = start(4);
    StreetVisualNode* street = scene->getStreet();
    ASSERT_NE(street, nullptr);
    for (int i = 0; i < 3; ++i) {
        MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
        frames(40);
    }
    ASSERT_EQ(street->getWalkedSteps(), 3);
    street->setMovesLeft(5);
    street->placeEndMarker(nullptr);
    EXPECT_TRUE(street->hasEndMarker());
    // 3 steps walked + 5 moves left + 2 = 10.
    EXPECT_EQ(street->getEndMarkerStep(), 10);
    street->setMovesLeft(PrototypeBoardScene::kUnlimitedMoves);
    street->placeEndMarker(nullptr);
    // The moves are capped at kFarStep before the 2 and the 3 walked steps are added, so a huge
    // unlimited count never enters the sum.
    EXPECT_EQ(street->getEndMarkerStep(), StreetVisualNode::kFarStep + 2 + 3) << "no overflow";
}

TEST_F(BoardSceneTest, GatheringMultipliesByWildcardsAndCarriesIntoTheNextTask)
{
    PrototypeBoardScene* scene = start(4);
    Case* c = scene->getCase();
    // The case may already hold pieces, so the checks compare the growth and not the totals.
    const int kind2 = c->getResource(2), wild = c->getResource(6);
    scene->gatherPieces(piecesOf({{2, 4}, {6, 2}}));
    EXPECT_EQ(c->getResource(2) - kind2, 12) << "4 pieces times 1 + 2 wildcards";
    EXPECT_EQ(c->getResource(6) - wild, 2) << "wildcards count plainly";

    // Two collect tasks of kind 4 (targets 3 and 10): a gathering of 5 completes the first and carries 2.
    Task first, second;
    for (Task* t : {&first, &second}) {
        t->type = 1;
        t->targetId = 4;
        t->caseId = 4;
        t->kind = kTaskKindCase;
        t->level = 0;
        t->inPlay = true;
    }
    first.targetCount = 3;
    second.targetCount = 10;
    // The two tasks go in front of the scene's own, so the pieces reach them first and in this
    // order. Of 5 pieces the first takes 3 and stops at its target, and the remaining 2 go to the
    // second.
    const_cast<std::vector<Task*>&>(scene->getTasks()).insert(scene->getTasks().begin(), {&first, &second});
    scene->gatherPieces(piecesOf({{4, 5}}));
    EXPECT_TRUE(first.done);
    EXPECT_EQ(first.currentCount, 3);
    EXPECT_EQ(second.currentCount, 2);
    EXPECT_FALSE(second.done);
    auto& tasks = const_cast<std::vector<Task*>&>(scene->getTasks());
    // The scene holds plain pointers to these two locals, so they have to be out of its list
    // before the test returns.
    tasks.erase(tasks.begin(), tasks.begin() + 2);
}

TEST_F(BoardSceneTest, JudgementSucceedsWithOnlyABonusTaskOpenAndMarksNoTaskThatIsNotThere)
{
    PrototypeBoardScene* scene = start(4);
    readDialogues(scene);
    auto& judged = const_cast<std::vector<Task*>&>(scene->getJudgedTasks());
    // Tasks of type 0 keep the state they have; the others are closed, so the bonus added below is
    // the open task the judgement meets.
    for (Task* task : judged)
        task->done = task->type != 0 ? true : task->done;
    Task bonus;
    bonus.type = 1;
    bonus.level = 2;
    judged.push_back(&bonus);
    scene->endStep(3);
    EXPECT_EQ(scene->getLastDialogSection(), "PuzzleSuccess");
    EXPECT_FALSE(bonus.done) << "an open bonus task is never marked by the judgement";
    EXPECT_TRUE(scene->getCase()->isMinigameCompleted(0));
    // The end sequence waits on the success dialogue, and reading it lets the sequence go on to
    // step 8.
    readDialogues(scene);
    frames(2);
    EXPECT_EQ(scene->getCurrentEndStep(), 8);
    judged.pop_back();
}

TEST_F(BoardSceneTest, MovesOutWithAnOpenTaskOfferMoreMovesAndDecliningWalksToTheSadEnd)
{
    PrototypeBoardScene* scene = start(4);
    readDialogues(scene);
    // The offer opens as the count reaches 0, once, and the board's touch is locked while it
    // stands.
    while (scene->getMoves() > 0)
        scene->spendMove();
    EXPECT_EQ(scene->getMovesOffers(), 1);
    ASSERT_NE(scene->getCurrentPopup(), nullptr);
    EXPECT_FALSE(scene->getBoard()->isTouchAllowed());
    // A purchase is matched against the open popup, so a null sender adds no moves.
    scene->onExtraMovesBought(nullptr, 5);
    EXPECT_EQ(scene->getMoves(), 0) << "only the current popup buys";
    // No free piece left to take: the street ends at once.
    for (int kind : {15, 17})
        scene->getBoard()->clearFreeFlag(kind);
    scene->onBuyMoreMovesClosed();
    EXPECT_TRUE(scene->wereMovesDeclined());
    // The sad section may already be playing or still be waiting in the queue at this point, so
    // either one passes.
    const auto& queue = scene->getStreet()->getAnimationQueue();
    EXPECT_TRUE(scene->getStreet()->getPlayingSection() == "sad" ||
                std::find(queue.begin(), queue.end(), StreetVisualNode::kSad) != queue.end());
    frames(45);
    EXPECT_TRUE(scene->getStreet()->isEndQueued());
}

TEST_F(BoardSceneTest, BoughtMovesRaiseTheCountAndTheCounter)
{
    PrototypeBoardScene* scene = start(4);
    readDialogues(scene);
    while (scene->getMoves() > 0)
        scene->spendMove();
    OfficePopup* offer = scene->getCurrentPopup();
    ASSERT_NE(offer, nullptr);
    // The same 5 has to arrive in three places: the scene's count, the counter's field and the
    // street, which places its end marker by the moves left.
    scene->onExtraMovesBought(offer, 5);
    EXPECT_EQ(scene->getMoves(), 5);
    EXPECT_EQ(scene->getMoveCounter()->count, 5);
    EXPECT_EQ(scene->getStreet()->getMovesLeft(), 5);
}

TEST_F(BoardSceneTest, APickingAbilityBecomesTheQueuesPickingActionUntilCancelled)
{
    PrototypeBoardScene* scene = start(4);
    frames(50);
    for (const auto& [id, ability] : Ability::getRegistry()) {
        if (ability->getMinigameType() != MinigameTypeBoard || !ability->isInteractive() || !ability->getAction(0))
            continue;
        scene->onAbilitySelected(ability);
        EXPECT_EQ(ActionManager::getInstance()->getPickingAction(), ability->getAction(0));
        // The picking action lives in a shared manager, so cancelling has to clear it or it would
        // outlast this scene.
        scene->onAbilitySelected(nullptr);
        EXPECT_EQ(ActionManager::getInstance()->getPickingAction(), nullptr);
        // One suitable ability is enough. Falling out of the loop means there was none, and the
        // test is then skipped instead of counted as passed.
        return;
    }
    GTEST_SKIP() << "no interactive board ability in the content";
}

TEST_F(BoardSceneTest, LeavingForTheOfficeWithAChallengeDoneShowsTheChallengesSummaryFirst)
{
    // Two passes, with the challenge open and then done, each on its own scene because leaving
    // ends the one in use.
    for (bool done : {false, true}) {
        PrototypeBoardScene* scene = start(4);
        // Leaving saves and reads the profile back: the current one is asked each time.
        ProfileManager::getInstance()->getCurrentProfile()->setCurrentCase(Case::getCase(4));
        Task challenge;
        challenge.kind = kTaskKindChallenge;
        challenge.level = -1;
        challenge.textKey = "MM_RESUME";
        challenge.targetCount = 1;
        challenge.active = true;
        challenge.done = done;
        auto& tasks = const_cast<std::vector<Task*>&>(scene->getTasks());
        tasks.push_back(&challenge);
        scene->backToOffice();
        auto* summary = dynamic_cast<ChallengesSummaryPopup*>(scene->getCurrentPopup());
        if (!done) {
            EXPECT_EQ(summary, nullptr);
            EXPECT_EQ(scene->getDeparture().destination, -333) << "nothing to sum up: it leaves at once";
        } else {
            ASSERT_NE(summary, nullptr);
            EXPECT_NE(scene->getDeparture().destination, -333) << "the summary comes first";
            // The summary refuses to close until its opening has run, so a tap before that would
            // not count. The tap then aims at the middle of its frame.
            frames(90);
            ASSERT_TRUE(summary->isClosingAllowed());
            const engine::CCRect2D box = summary->getFrame()->getBoundingBox();
            tap(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
            EXPECT_EQ(scene->getDeparture().destination, -333);
            EXPECT_EQ(scene->getDeparture().style, 4);
        }
        // The challenge dies at the end of each pass, so the scene's list has to drop its pointer
        // first.
        tasks.pop_back();
    }
}
