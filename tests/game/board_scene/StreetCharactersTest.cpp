// The street's characters, balloons, indicators, enemies, bonus tasks, candy truck and fever, on a street of
// their own over the demo content.
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/BonusTaskBalloon.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/StreetEnemyLeftData.h"
#include "game/minigames/board/StreetEnemyNode.h"
#include "game/minigames/board/StreetTruck.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/rules/Task.h"
#include "game/ui/Counter.h"
#include "tests/game/ui/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace screen_test;

namespace {

// Records the ids of the events posted while it lives, and the flag of every "Street Enemy left the node".
class EventRecorder : public MinigameEventListener {
public:
    // Subscribing happens in the constructor, so a recorder has to exist before the street or
    // scene whose events it should count. Events posted earlier are missed.
    EventRecorder() { registerEvents(); }
    void registerEvents() override
    {
        // Only the ids in this list are subscribed to, so count() for another id stays 0 whatever
        // the street posts. A test that needs a further event has to add its id here first.
        for (MinigameEventId id : {kEventTaskCompleted, kEventStreetEnemyLeftTheNode, kEventSpawningAnEnemyPuzzle,
                                   kEventForceSpawningAnEnemyPuzzle, kEventActivateThief, kEventDeactivateThief,
                                   kEventAddPuzzleToPuzzleFactory, kEventBonusTaskBecameVisible})
            MinigameEventBus::subscribe(this, id);
    }
    bool handleEvent(MinigameEvent* event) override
    {
        ids.push_back(event->getId());
        // The cast gives null for a payload of another type or for none, and the event is then
        // recorded by id alone. leftFlags therefore grows more slowly than ids, and the two must
        // not be read by a common index.
        if (auto* left = dynamic_cast<StreetEnemyLeftData*>(event->getPayload()))
            leftFlags.push_back(left->refill);
        return false;
    }
    int count(MinigameEventId id) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise, and repeats count separately. Tests
        // rely on that to tell an event posted once from one posted twice.
        for (int each : ids)
            n += each == id;
        return n;
    }
    std::vector<int> ids;
    std::vector<bool> leftFlags;
};

// The level decides where the street puts the task: the tests below find level 0 tasks among the
// enemies and level 2 tasks among the bonus characters. The case id is fixed at 4 and the kind at
// 0.
std::unique_ptr<Task> makeTask(int id, int type, int targetId, int count, int level = 0)
{
    auto task = std::make_unique<Task>();
    task->id = id;
    task->type = type;
    task->targetId = targetId;
    task->targetCount = count;
    task->level = level;
    task->caseId = 4;
    task->kind = 0;
    return task;
}

class StreetCharactersTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        engine::CCSpriteFrameCache::instance()->addFramesFromFile("ipad/gfx_animations.plist");
        // The memory of the last look is static and would otherwise carry over from the previous
        // test. With it cleared and the generator seeded, random choices are the same on every
        // run, whatever the test order.
        StreetEnemyNode::resetLooks();
        engine::ccRandomSeed(7);
    }
    // A street of its own on the stage, with the given tasks and moves.
    StreetVisualNode* street(std::vector<Task*> list, int moves)
    {
        engine::CCScene* scene = engine::CCScene::create();
        StreetVisualNode* node = StreetVisualNode::create("story_bg.png");
        EXPECT_NE(node, nullptr);
        node->setupLayout(moves);
        node->setAnchorPoint(engine::CCPoint2D(0.5f, 1.0f));
        node->setPosition(engine::CCPoint2D(512.0f, 764.0f));
        scene->addChild(node, 3);
        director->runWithScene(scene);
        frame();
        node->setTasks(list, moves);
        node->advance(0);
        return node;
    }
    // Owns the tasks until the fixture is destroyed, which is after TearDown. When the vector
    // grows it moves the unique_ptrs but not the tasks, so raw pointers handed out earlier stay
    // valid.
    std::vector<std::unique_ptr<Task>> owned;
    Task* task(int id, int type, int targetId, int count, int level = 0)
    {
        owned.push_back(makeTask(id, type, targetId, count, level));
        return owned.back().get();
    }
};

} // namespace

TEST(StreetTruckThresholds, EachBarHoldsOneCapacityMoreThanTheLast)
{
    // A bar at level L holds capacity * (L + 1). With capacity 10 and a load of 35 from level 0,
    // the first bar takes 10 and leaves 25, the second takes 20 and leaves 5, and the third needs
    // 30, so the result is 2 deliveries and a fill of 5. With a capacity of 0 or less the whole
    // load is returned as the fill.
    struct Case {
        int capacity, level, load, deliveries, fill;
    } cases[] = {
        {10, 0, 10, 1, 0},  // exactly full: one delivery, an empty bar
        {10, 0, 9, 0, 9},   {10, 0, 35, 2, 5},  // 10, then 10 + 20 = 30
        {10, 1, 20, 1, 0},  // level 1's bar holds 20
        {10, 0, 30, 2, 0},  {10, 0, 0, 0, 0},
        {0, 0, 5, 0, 5},    // no capacity: no bars to count, never a delivery
        {-4, 0, 5, 0, 5},
    };
    for (const Case& c : cases) {
        // No row expects -1, so a call that never writes its output parameter fails the check
        // below.
        int fill = -1;
        EXPECT_EQ(StreetTruck::countDeliveries(c.capacity, c.level, c.load, &fill), c.deliveries)
            << c.capacity << " " << c.level << " " << c.load;
        EXPECT_EQ(fill, c.fill) << c.capacity << " " << c.level << " " << c.load;
    }
}

TEST_F(StreetCharactersTest, TheTruckPreviewsRevertsAndCommitsItsLoad)
{
    StreetTruck* truck = StreetTruck::create(10);
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(truck->getLoadLabel(), nullptr);
    EXPECT_EQ(std::string(truck->getLoadLabel()->getString()), "0/10");

    // A preview changes only what is shown. The load equals the capacity of 10, so the badge
    // promises one delivery while the label stays on the filled bar; it does not jump ahead to
    // "0/20" until the load is committed.
    truck->previewLoad(10);
    EXPECT_EQ(std::string(truck->getLoadLabel()->getString()), "10/10") << "a bar just filled shows full";
    EXPECT_EQ(truck->getLoadLabel()->getColor().r, 255);
    ASSERT_NE(truck->getDeliveryBadge(), nullptr);
    EXPECT_TRUE(truck->getDeliveryBadge()->isVisible());
    EXPECT_EQ(truck->getDeliveryBadge()->value, 1);

    // Reverting has to undo all three visible effects of the preview: the text, the badge and the
    // label colour.
    truck->revertPreview();
    EXPECT_EQ(std::string(truck->getLoadLabel()->getString()), "0/10");
    EXPECT_FALSE(truck->getDeliveryBadge()->isVisible());
    EXPECT_EQ(truck->getLoadLabel()->getColor().r, 25);

    // The first commit stops one short of the bar, so it delivers nothing and keeps 9. The next
    // preview of 1 is added to that fill, 9 + 1 = 10, which delivers once, empties the bar and
    // raises the level, so the new bar holds 20.
    truck->previewLoad(9);
    EXPECT_EQ(truck->commitLoad(), 0);
    EXPECT_EQ(truck->getFill(), 9);
    truck->previewLoad(1);
    EXPECT_EQ(truck->commitLoad(), 1);
    EXPECT_EQ(truck->getFill(), 0);
    EXPECT_EQ(truck->getLevel(), 1);
    EXPECT_EQ(std::string(truck->getLoadLabel()->getString()), "0/20");
    EXPECT_EQ(countSound(StreetTruck::kDeliverSound), 1);
    // A commit uses up the pending load. Without that, the repeated call would load the same 1
    // again and leave the fill at 1.
    EXPECT_EQ(truck->commitLoad(), 0) << "a load is taken once";

    // One commit can cross several bars: 35 fills those of 10 and 20, which raises the level by
    // two and leaves 5, the same split as countDeliveries gives for this load.
    StreetTruck* second = StreetTruck::create(10);
    second->previewLoad(35);
    EXPECT_EQ(second->commitLoad(), 2);
    EXPECT_EQ(second->getFill(), 5);
    EXPECT_EQ(second->getLevel(), 2);
}

TEST_F(StreetCharactersTest, PassersByNeverRepeatTheLastRandomLookAndTheFirstTasksHaveFixedOnes)
{
    for (int seed : {1, 2, 3, 99}) {
        engine::ccRandomSeed(static_cast<uint32_t>(seed));
        // The look history is cleared for every seed, so the first passer has no predecessor and
        // comparing it with -1 is right.
        StreetEnemyNode::resetLooks();
        int previous = -1;
        for (int i = 0; i < 12; ++i) {
            // The ids start at 10 to stay clear of tasks 1, 2 and 3, whose looks are fixed and
            // would not exercise the random choice.
            StreetEnemyNode* passer = StreetEnemyNode::create(0, task(10 + i, 1, 1, 3), nullptr);
            ASSERT_NE(passer, nullptr);
            EXPECT_GE(passer->look, 0);
            EXPECT_LE(passer->look, 3);
            EXPECT_NE(passer->look, previous) << "seed " << seed << " passer " << i;
            previous = passer->look;
        }
    }
    const struct {
        int id, look;
        const char* prefix;
    } fixed[] = {{1, 3, "kobieta"}, {2, 1, "kolo"}, {3, 2, "dziewczynka"}};
    // These looks come from the task id alone, so they hold whichever random look came last in the
    // loop above.
    for (const auto& f : fixed) {
        StreetEnemyNode* passer = StreetEnemyNode::create(0, task(f.id, 1, 1, 3), nullptr);
        EXPECT_EQ(passer->look, f.look);
        EXPECT_EQ(passer->sectionPrefix, f.prefix);
        EXPECT_NE(passer->animation, nullptr) << "its .sam plays on the engine's player";
    }
    StreetEnemyNode* man = StreetEnemyNode::create(0, task(2, 1, 1, 3), nullptr);
    // The section name is the look's prefix followed by the animation's suffix, here "kolo" and
    // "_done".
    man->playAnimation(StreetEnemyNode::kDone);
    EXPECT_EQ(man->getLastSection(), "kolo_done");
    EXPECT_EQ(countSound(136), 1);
    EXPECT_FALSE(man->isUpdateOn()) << "done stops the idling";

    StreetEnemyNode* cop = StreetEnemyNode::create(2, task(20, 6, -1, 1), nullptr);
    cop->playAnimation(StreetEnemyNode::kStop);
    EXPECT_EQ(cop->getLastSection(), "police_stop_02");
    cop->playAnimation(StreetEnemyNode::kDone02);
    EXPECT_EQ(countSound(145), 1);
    cop->playAnimation(StreetEnemyNode::kAppear);
    EXPECT_FALSE(cop->isUpdateOn());
    // This passer is on no stage and no frames run, so the end of the section is reported by hand.
    // That callback is what switches updating back on and leaves an idle delay between 5 and 15
    // seconds.
    cop->onSectionFinished(0, "police_appear");
    EXPECT_TRUE(cop->isUpdateOn()) << "the end of appear brings the idling back";
    EXPECT_GE(cop->idleTimer, 5.0f);
    EXPECT_LE(cop->idleTimer, 15.0f);

    StreetEnemyNode* bomber = StreetEnemyNode::create(7, task(21, 11, -1, 1), nullptr);
    // The suffix is not the same for every character: the action of this one plays a section
    // ending in "_throw".
    bomber->playAnimation(StreetEnemyNode::kAction);
    EXPECT_EQ(bomber->getLastSection(), "bomber_throw");
}

TEST_F(StreetCharactersTest, ACompletedCandyDropsWithItsSoundAndIsGoneAfterItsTime)
{
    Task* bonus = task(30, 1, 1, 2, 2);
    StreetVisualNode* node = street({bonus}, 12);
    ASSERT_EQ(node->getBonusCharacters().size(), 1u);
    StreetEnemyNode* candy = node->getBonusCharacters()[0];
    // The extra reference keeps the candy alive after the street removes it, because the parent is
    // still read at that point. The release at the end of the test balances it.
    candy->retain();
    bonus->done = true;
    // Leaving depends on the task's done flag, which is why it is set first. The balloon and the
    // glow go at once, while the candy itself stays on the street for its drop.
    EXPECT_TRUE(candy->leaveIfDone());
    EXPECT_EQ(countSound(141), 1);
    EXPECT_EQ(candy->balloon, nullptr);
    EXPECT_EQ(candy->findChildByTag(StreetEnemyNode::kGlowTag), nullptr);
    // Ten frames of 0.1 s make 1.0 s, just short of the 1.2 s the candy stays. Three more bring it
    // to 1.3 s, safely past the end without depending on an exact frame.
    for (int i = 0; i < 10; ++i)
        frameAfterMicros(100000);
    EXPECT_NE(candy->getParent(), nullptr) << "still there after 1 s";
    for (int i = 0; i < 3; ++i)
        frameAfterMicros(100000);
    EXPECT_EQ(candy->getParent(), nullptr) << "gone after 1.2 s";
    candy->release();
}

TEST_F(StreetCharactersTest, ABalloonPreviewsADragAndRevertsOrCommits)
{
    Task* collect = task(40, 1, 2, 5);
    StreetVisualNode* node = street({collect}, 10);
    StreetEnemyBalloon* balloon = node->getEnemies().at(0)->balloon;
    ASSERT_NE(balloon, nullptr);
    // shownRemaining is the count during a drag, kept apart from the balloon's confirmed count of
    // 5. While the two differ the balloon grows to 1.2, and once they agree it returns to 1.0; the
    // ten frames let the scaling finish.
    collect->shownRemaining = 3;
    balloon->updateCount(false, false);
    frames(10);
    EXPECT_FLOAT_EQ(balloon->getScale(), 1.2f);
    EXPECT_EQ(std::string(balloon->getLabel()->getString()), "3");
    collect->shownRemaining = 5;
    balloon->updateCount(false, false);
    frames(10);
    EXPECT_FLOAT_EQ(balloon->getScale(), 1.0f) << "back to the confirmed count";

    collect->shownRemaining = 2;
    balloon->updateCount(false, false);
    MinigameEventBus::post(new MinigameEventCollectCancelled());
    EXPECT_EQ(collect->shownRemaining, 5) << "a cancelled chain puts the count back";
    EXPECT_EQ(std::string(balloon->getLabel()->getString()), "5");

    // The same preview now ends in a completed chain, so 2 becomes the confirmed count and a later
    // cancel would return to it instead of 5.
    collect->shownRemaining = 2;
    balloon->updateCount(false, false);
    MinigameEventBus::post(new MinigameEventCollectChain());
    EXPECT_EQ(balloon->getConfirmedRemaining(), 2);
    // The board reports 4 of 5 collected, so 5 - 4 = 1 remains. This check replaces both the
    // confirmed 2 and the shown count.
    collect->currentCount = 4;
    MinigameEventBus::post(new MinigameEventStoryBarCheck());
    EXPECT_EQ(std::string(balloon->getLabel()->getString()), "1") << "the board's count wins";
    EXPECT_EQ(collect->shownRemaining, 1);
}

TEST_F(StreetCharactersTest, TasksBeyondTheViewGetIndicatorsAndASingleFarTaskIsPulledIn)
{
    Task* first = task(50, 1, 1, 3);
    Task* second = task(51, 1, 2, 3);
    // The steps fit a spacing of moves divided by tasks, starting one step out: 12 / 2 = 6 gives 1
    // + 6 = 7 and 1 + 12 = 13. Step 7 is in play from the start, while 13 is too far and gets an
    // indicator.
    StreetVisualNode* node = street({first, second}, 12);
    ASSERT_EQ(node->getEnemies().size(), 2u);
    EXPECT_EQ(node->getEnemies()[0]->step, 7);
    EXPECT_EQ(node->getEnemies()[1]->step, 13);
    EXPECT_TRUE(first->inPlay);
    EXPECT_FALSE(second->inPlay);
    EXPECT_EQ(node->getScrollSteps(), 0) << "no pull while an enemy is in play";
    ASSERT_EQ(node->getIndicatedTasks().size(), 1u);
    EXPECT_EQ(node->getIndicatedTasks()[0], second);
    ASSERT_NE(node->getIndicator(0), nullptr);
    EXPECT_FALSE(node->getIndicator(0)->isVisible()) << "hidden until future tasks are shown";
    node->applyFutureTasksVisible(true);
    EXPECT_TRUE(node->getIndicator(0)->isVisible());

    Task* lone = task(52, 1, 3, 3);
    // A single task with 12 moves stands at step 13, which would leave nobody in play. The street
    // scrolls by 13 - 10 = 3 to bring it in.
    StreetVisualNode* other = street({lone}, 12);
    EXPECT_EQ(other->getScrollSteps(), 3) << "pulled with appear to screen step 10";
    EXPECT_TRUE(lone->inPlay);
    EXPECT_TRUE(other->getIndicatedTasks().empty()) << "a task in play loses its indicator";
    EXPECT_NE(other->getEnemies()[0]->getLastSection().find("_appear"), std::string::npos);
}

TEST_F(StreetCharactersTest, PoliceAndThievesComeIntoPlayAndTheirPiecesCompleteTheirTasks)
{
    // The spawn and activation events are posted while the street is being built, so the recorder
    // comes first.
    EventRecorder events;
    Task* police = task(60, 6, -1, 1);
    Task* thief = task(61, 7, -1, 1);
    // Eight moves over two tasks give steps 5 and 9, both near enough to be in play at once. That
    // accounts for two spawned pieces but a single thief activation.
    StreetVisualNode* node = street({police, thief}, 8);
    EXPECT_EQ(events.count(kEventSpawningAnEnemyPuzzle), 2);
    EXPECT_EQ(events.count(kEventActivateThief), 1);
    EXPECT_TRUE(node->isThiefActive());

    // The number in the payload selects the kind of enemy: 11 completes the police task and 12 the
    // thief's.
    MinigameEventBus::post(new MinigameEventStreetEnemyPuzzleCollected(new EventData<int>(11)));
    EXPECT_TRUE(police->done);
    EXPECT_EQ(events.count(kEventTaskCompleted), 1);
    EXPECT_EQ(countSound(145), 1);

    MinigameEventBus::post(new MinigameEventStreetEnemyPuzzleCollected(new EventData<int>(12)));
    EXPECT_EQ(events.count(kEventDeactivateThief), 1);
    EXPECT_TRUE(thief->done);
    MinigameEventBus::post(new MinigameEventStreetEnemyPuzzleCollected(new EventData<int>(12)));
    EXPECT_EQ(events.count(kEventDeactivateThief), 2) << "a thief's piece with no thief left still deactivates";
    // The extra thief's piece repeats the deactivation but completes nothing, so the total stays
    // at one completion per task.
    EXPECT_EQ(events.count(kEventTaskCompleted), 2);
}

TEST_F(StreetCharactersTest, PushBackNeedsTwoEnemiesAndSendsTheFirstToTheBack)
{
    Task* alone = task(70, 1, 1, 3);
    StreetVisualNode* single = street({alone}, 10);
    const int step = single->getEnemies()[0]->step;
    single->pushBackFirstTask();
    EXPECT_EQ(single->getEnemies()[0]->step, step);
    EXPECT_EQ(countSound(150), 0) << "one enemy: nothing happens";

    Task* a = task(71, 1, 1, 3);
    Task* b = task(72, 1, 2, 3);
    Task* c = task(73, 1, 3, 3);
    // Nine moves over three tasks make a gap of 3. The last enemy stands at 10, so the one pushed
    // back goes to 10 + 3 = 13.
    StreetVisualNode* node = street({a, b, c}, 9);
    StreetEnemyNode* first = node->getEnemies()[0];
    node->pushBackFirstTask();
    ASSERT_EQ(node->getEnemies().size(), 3u);
    EXPECT_EQ(node->getEnemies().back(), first);
    EXPECT_EQ(first->step, 13) << "one gap behind the last (steps 4, 7, 10)";
    EXPECT_EQ(countSound(150), 2);
    // The new step and the new order are set at once, while the walk to the new place takes time.
    // Code that needs the enemies to be standing still has to wait for isAnyEnemyMoving() to turn
    // false.
    EXPECT_TRUE(node->isAnyEnemyMoving());
    frames(60);
    EXPECT_FALSE(node->isAnyEnemyMoving());
}

TEST_F(StreetCharactersTest, PushedOutOfViewTheFirstTaskHandsOverToTheTaskPulledIn)
{
    // Fifteen moves, three tasks: steps 6, 11 and 16; only the first is in play, so the pushed one lands out of
    // view at 21 and the task at 11 is pulled in.
    {
        // Each half has its own block, so its recorder counts only its own street. Sound counts
        // belong to the fixture and carry on across both halves.
        EventRecorder events;
        Task* police = task(80, 6, -1, 1);
        Task* passerBy = task(81, 1, 2, 3);
        Task* far = task(82, 1, 3, 3);
        StreetVisualNode* node = street({police, passerBy, far}, 15);
        ASSERT_TRUE(police->inPlay);
        ASSERT_FALSE(passerBy->inPlay);
        // The police already caused a spawn when the street was built. Keeping the count from
        // before the push lets the check below show that the push added none.
        const int spawned = events.count(kEventSpawningAnEnemyPuzzle);
        node->pushBackFirstTask();
        EXPECT_FALSE(police->inPlay);
        EXPECT_TRUE(passerBy->inPlay);
        // The gap is 15 / 3 = 5, so the pushed enemy lands one gap behind the last, at 16 + 5 =
        // 21.
        EXPECT_EQ(node->getEnemies().back()->step, 21);
        // No police came into play in its place: its piece leaves the board.
        ASSERT_EQ(events.count(kEventStreetEnemyLeftTheNode), 1);
        EXPECT_EQ(events.leftFlags, std::vector<bool>{true});
        EXPECT_EQ(events.count(kEventForceSpawningAnEnemyPuzzle), 0);
        EXPECT_EQ(events.count(kEventSpawningAnEnemyPuzzle), spawned);
        EXPECT_EQ(countSound(150), 2);
    }
    {
        EventRecorder events;
        Task* passerBy = task(83, 1, 2, 3);
        Task* police = task(84, 6, -1, 1);
        Task* thief = task(85, 7, -1, 1);
        // The passer-by goes first this time, so the enemy pulled in is one that brings a piece,
        // while the one pushed out has none to take off the board.
        StreetVisualNode* node = street({passerBy, police, thief}, 15);
        ASSERT_FALSE(police->inPlay);
        const int spawned = events.count(kEventSpawningAnEnemyPuzzle);
        node->pushBackFirstTask();
        // The police pulled in is activated and its piece forced onto the board, once, with no ordinary spawn.
        EXPECT_TRUE(police->inPlay);
        EXPECT_TRUE(police->active);
        EXPECT_FALSE(thief->inPlay);
        EXPECT_EQ(events.count(kEventActivateThief), 1);
        EXPECT_EQ(events.count(kEventForceSpawningAnEnemyPuzzle), 1);
        EXPECT_EQ(events.count(kEventSpawningAnEnemyPuzzle), spawned);
        EXPECT_EQ(events.count(kEventStreetEnemyLeftTheNode), 0);
        EXPECT_FALSE(police->skipNextSpawn);
    }
}

TEST_F(StreetCharactersTest, ABonusTaskOpensInsideTheWindowAndIsLostWhenReached)
{
    EventRecorder events;
    Task* bonus = task(80, 1, 1, 2, 2);
    StreetVisualNode* node = street({bonus}, 12);
    ASSERT_EQ(node->getBonusCharacters().size(), 1u);
    StreetEnemyNode* candy = node->getBonusCharacters()[0];
    EXPECT_EQ(candy->step, 13);
    auto* balloon = dynamic_cast<BonusTaskBalloon*>(candy->balloon);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->getState(), BonusTaskBalloon::kTeaser);
    EXPECT_FALSE(bonus->inPlay);
    EXPECT_FALSE(node->hasTeasableBonus()) << "beyond ten steps";

    // Walk until the window (front step 2, window 0) reaches step 13: walked 11.
    for (int i = 0; i < 3; ++i) {
        // The payload is the number of steps to walk, and the 40 frames give the walk time to
        // finish. After three steps the candy is 13 - 3 = 10 steps away, the furthest distance at
        // which it can be teased.
        MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
        frames(40);
    }
    EXPECT_TRUE(node->hasTeasableBonus());
    // Teasing moves the balloon from kTeaser to kTeased but does not open the task. Only reaching
    // the window makes it active and puts it in play.
    node->teaseBonusTasks();
    EXPECT_EQ(balloon->getState(), BonusTaskBalloon::kTeased);
    while (node->getWalkedSteps() < 11) {
        MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
        frames(40);
    }
    EXPECT_EQ(balloon->getState(), BonusTaskBalloon::kActive);
    EXPECT_TRUE(bonus->inPlay);
    EXPECT_EQ(countSound(94), 1);
    EXPECT_EQ(events.count(kEventBonusTaskBecameVisible), 1);

    // No frame runs before the checks, so the loss has to take effect within the event itself. The
    // flag sent with it is false, unlike the true sent when the police were pushed out of view.
    MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
    EXPECT_TRUE(node->getBonusCharacters().empty()) << "missed on its own step";
    ASSERT_EQ(events.leftFlags.size(), 1u);
    EXPECT_FALSE(events.leftFlags[0]);
}

TEST_F(StreetCharactersTest, TheEvidenceCloudCountsTheHardEvidenceStillMissingOnceCaseFiveIsSolved)
{
    Case* story = Case::getCase(11);
    Case* fifth = Case::getCase(5);
    ASSERT_NE(story, nullptr);
    ASSERT_NE(fifth, nullptr);
    ASSERT_EQ(story->bonusTargetA, 3);
    ASSERT_EQ(story->bonusTargetB, 0);
    ASSERT_EQ(story->bonusTargetC, 0);
    // Cases come from a shared lookup and outlive this test, so the values changed here are kept
    // now and put back at the end. Otherwise later tests would see case 5 solved or altered
    // evidence.
    const bool solved = fifth->solved;
    const int held = story->getResource(13);
    profile->setCurrentCase(story);
    story->setResource(13, 1);
    // The progress and the done flag are set before the event is posted, because the event only
    // announces a completion. As this is the street's only task, no enemies are left afterwards,
    // which is when the evidence cloud can appear.
    auto completeOnlyTask = [this](int id) {
        Task* t = task(id, 1, 1, 3);
        StreetVisualNode* node = street({t}, 10);
        t->addProgress(3);
        t->setDone(true);
        MinigameEventBus::post(new MinigameEventTaskCompleted(new SpecialEventData<Task*>(t, t->id, 1)));
        return node;
    };

    fifth->solved = false;
    EXPECT_EQ(completeOnlyTask(96)->getEvidenceCloud(), nullptr) << "not before case 5 is solved";

    fifth->solved = true;
    // Clearing the recorded sounds limits the counts below to the second street.
    sounds.clear();
    StreetVisualNode* node = completeOnlyTask(97);
    ASSERT_NE(node->getEvidenceCloud(), nullptr);
    // One counter, for kind 13 (the only target above 0), showing what is still missing.
    auto* counter = dynamic_cast<HardEvidenceCounter*>(node->getEvidenceCloud()->findChildByTag(StreetVisualNode::kEvidenceCounterTag));
    ASSERT_NE(counter, nullptr);
    // The target is 3 and 1 is held, so 2 are still missing. The two kinds with a target of 0 get
    // no counter.
    EXPECT_EQ(counter->getCount(), 2);
    EXPECT_EQ(node->getEvidenceCloud()->findChildByTag(StreetVisualNode::kEvidenceCounterTag + 1), nullptr);
    EXPECT_EQ(node->getEvidenceCloud()->findChildByTag(StreetVisualNode::kEvidenceCounterTag + 2), nullptr);
    EXPECT_EQ(countSound(112), 0) << "the counter sounds when its delayed pulse lands";
    frames(90);
    EXPECT_TRUE(node->getEvidenceCloud()->isVisible());
    EXPECT_EQ(countSound(112), 1);

    // Walking on with no enemies left updates the counter; more than enough leaves it at 0.
    story->setResource(13, 5);
    MinigameEventBus::post(new MinigameEventUpdateStoryBar(new EventData<int>(1)));
    EXPECT_EQ(counter->getCount(), 0);

    fifth->solved = solved;
    story->setResource(13, held);
    profile->setCurrentCase(nullptr);
}

TEST_F(StreetCharactersTest, TheFeverStartsOnceAndTheTruckShowsOnlyWithACapacity)
{
    StreetVisualNode* node = street({task(90, 1, 1, 3)}, 10);
    // The child count before the start is the baseline: the fever has to add children, and a
    // second start must not add them again.
    const size_t children = node->childCount();
    node->startFever();
    EXPECT_TRUE(node->isFeverStarted());
    EXPECT_EQ(countSound(88), 1);
    const size_t withFever = node->childCount();
    EXPECT_GT(withFever, children);
    node->startFever();
    EXPECT_EQ(countSound(88), 1) << "a second start does nothing";
    EXPECT_EQ(node->childCount(), withFever);

    FeverMoneyTime* banner = FeverMoneyTime::create();
    ASSERT_NE(banner, nullptr);
    EXPECT_GT(banner->letters->childCount(), 1u);
    // Each letter starts 0.035 s after the one before and the last needs a further 0.215 s. Eleven
    // letters, for example, would take 10 * 0.035 + 0.215 = 0.565 s. The check above for more than
    // one child also keeps the unsigned subtraction from wrapping.
    EXPECT_NEAR(banner->bounceDuration(), static_cast<float>(banner->letters->childCount() - 1) * 0.035f + 0.215f, 1e-4);

    // No current case here: no truck value, so no truck.
    node->showTruck();
    EXPECT_EQ(node->getTruck(), nullptr);
    EXPECT_EQ(countSound(139), 0);
}

TEST_F(StreetCharactersTest, TheTruckDrivesInDeliversCandyOnTheBoardsCheckAndDrivesOff)
{
    Case* c = Case::getCase(4);
    ASSERT_NE(c, nullptr);
    // The case is shared with other tests, so its own value is kept here and restored at the end.
    const int value = c->streetVehicleId;
    profile->setCurrentCase(c);
    EventRecorder events;
    StreetVisualNode* node = street({task(95, 1, 1, 3)}, 10);

    c->streetVehicleId = 0;
    node->showTruck();
    EXPECT_EQ(node->getTruck(), nullptr) << "a value of 0 makes no truck";

    // The case's value becomes the truck's capacity, and it is read when the truck is shown.
    // Changing it after the street was built is therefore early enough.
    c->streetVehicleId = 10;
    node->showTruck();
    ASSERT_NE(node->getTruck(), nullptr);
    EXPECT_EQ(countSound(139), 1);
    // A load of 12 fills the first bar of 10 and leaves 2, so the check posts one candy for the
    // board and the fill is 2. The preview alone delivers nothing; the board's check commits it.
    node->previewTruckLoad(12);
    MinigameEventBus::post(new MinigameEventStoryBarCheck());
    EXPECT_EQ(events.count(kEventAddPuzzleToPuzzleFactory), 1);
    EXPECT_EQ(node->getTruck()->getFill(), 2);
    // The cancel drops the pending 5 before the next check commits. Without it the fill would be 2
    // + 5 = 7.
    node->previewTruckLoad(5);
    MinigameEventBus::post(new MinigameEventCollectCancelled());
    MinigameEventBus::post(new MinigameEventStoryBarCheck());
    EXPECT_EQ(node->getTruck()->getFill(), 2) << "a cancelled preview loads nothing";

    node->driveTruckAway();
    node->driveTruckAway();
    EXPECT_EQ(countSound(140), 1) << "it drives off once";
    c->streetVehicleId = value;
    profile->setCurrentCase(nullptr);
}

TEST_F(StreetCharactersTest, ANewspaperCaseWithItsTasksDoneStartsTheFeverOnceAndAStoryCaseItsTruck)
{
    Case* paper = Case::getCase(60);
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(paper->caseTypeId, MinigameScene::kNewspaperCaseType);
    PrototypeBoardScene* scene = show(PrototypeBoardScene::create(paper, false));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getStreet(), nullptr);
    scene->checkNewspaperFever();
    EXPECT_FALSE(scene->isFeverOn()) << "required tasks are open";
    // Tasks of level 2 and 3 are left open on purpose: the fever starts all the same, which shows
    // that they are not required.
    for (Task* t : scene->getJudgedTasks())
        if (t->level != 2 && t->level != 3)
            t->done = true;
    scene->checkNewspaperFever();
    EXPECT_TRUE(scene->isFeverOn());
    EXPECT_TRUE(scene->getStreet()->isFeverStarted());
    EXPECT_EQ(countSound(88), 1);
    // The fever can be started through the check or directly, and both ways have to respect that
    // it is already on.
    scene->checkNewspaperFever();
    scene->startFever();
    EXPECT_EQ(countSound(88), 1) << "a second start does nothing";

    Case* story = Case::getCase(11);
    ASSERT_NE(story, nullptr);
    ASSERT_GT(story->streetVehicleId, 0);
    profile->setCurrentCase(story);
    PrototypeBoardScene* storyScene = show(PrototypeBoardScene::create(story, false));
    ASSERT_NE(storyScene->getStreet(), nullptr);
    for (Task* t : storyScene->getJudgedTasks())
        if (t->level != 2 && t->level != 3)
            t->done = true;
    EXPECT_FALSE(storyScene->canStartBonusTime()) << "the hard evidence is not there yet";
    // The three resources pair with the case's targets in this order: 13 with bonusTargetA, 8 with
    // bonusTargetB and 7 with bonusTargetC. Their amounts are kept so the shared case can be
    // restored.
    const int held[3] = {story->getResource(13), story->getResource(8), story->getResource(7)};
    story->setResource(13, story->bonusTargetA);
    story->setResource(8, story->bonusTargetB);
    story->setResource(7, story->bonusTargetC);
    // Bonus time needs the required tasks and the hard evidence together. Holding exactly the
    // target amounts is enough.
    EXPECT_TRUE(storyScene->canStartBonusTime());
    storyScene->startBonusTime();
    storyScene->startBonusTime();
    EXPECT_NE(storyScene->getStreet()->getTruck(), nullptr);
    EXPECT_EQ(countSound(139), 1) << "shown once";
    story->setResource(13, held[0]);
    story->setResource(8, held[1]);
    story->setResource(7, held[2]);
    profile->setCurrentCase(nullptr);
}
