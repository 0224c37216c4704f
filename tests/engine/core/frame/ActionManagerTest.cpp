// The action manager: per-frame stepping order and re-entrant changes from inside a step.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "TestActions.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCLog.h"

using namespace engine;
using det::test::CallLog;
using det::test::CountingAction;
using det::test::ProbeNode;

namespace {

// Most tests step the fixture's own manager by hand with update(). A CountingAction created with a
// count finishes after that many steps, and one created with 0 or no count runs until it is
// removed. Its onStep hook changes the manager from inside a step.
class ActionManagerTest : public det::test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        manager = new CCActionManager();
        node = CCNode::create();
        // create() leaves its reference to the autorelease pool, so the node needs one of its own
        // to survive the drain below.
        node->retain();
        other = CCNode::create();
        other->retain();
        // After the drain each node has a retain count of exactly 1, the baseline for the counts
        // checked in the tests.
        drainPool();
    }
    void TearDown() override
    {
        // The manager goes first and gives up its references while the fixture still holds both
        // nodes.
        manager->release();
        node->release();
        other->release();
        FrameTest::TearDown();
    }
    CCActionManager* manager = nullptr;
    CCNode* node = nullptr;
    CCNode* other = nullptr;
    CallLog log;
};

TEST_F(ActionManagerTest, ActionsStepBeforeEveryOtherUpdate)
{
    auto* scene = det::test::ProbeScene::create("S", &log);
    director->runWithScene(scene);
    frame(); // the scene enters
    // Even a priority as low as -1000 must come after the actions. startAction goes through the
    // scene and frame(), so the fixture's own manager plays no part in this test.
    scene->scheduleFrameUpdateWithPriority(-1000);
    scene->startAction(CountingAction::create(0, &log, "act"));
    log.clear();
    frame();
    // An assert, because the two lines below index into the log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "act.step");
    EXPECT_EQ(log[1], "S.update");
    scene->stopAllActions();
}

TEST_F(ActionManagerTest, FinishedActionIsStoppedOnceReleasedAndLosesItsTarget)
{
    auto* a = CountingAction::create(2);
    // Keeps the action readable after the manager has let go of it.
    a->retain();
    manager->addAction(a, node, false);
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(a->getTarget(), node);
    manager->update(0.1f);
    EXPECT_EQ(a->stops, 0);
    manager->update(0.1f);
    // Drops the reference left over from create(), so the count of 1 below is the test's own.
    drainPool();
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(a->getTarget(), nullptr);
    // Stopping clears the target but leaves the start target set.
    EXPECT_EQ(a->getStartTarget(), node);
    EXPECT_EQ(a->retainCount(), 1u);
    // The entry goes with its last action, and the reference to the node goes with the entry.
    EXPECT_EQ(manager->numberOfTargets(), 0u);
    EXPECT_EQ(node->retainCount(), 1u);
    a->release();
}

TEST_F(ActionManagerTest, FinishedActionIsRemovedFromTheEntryWalkedEvenIfItsStartTargetMoved)
{
    auto* a = CountingAction::create(1);
    // Changes the start target during the action's only step. A removal that looked the entry up
    // by start target would then search other's list and leave the finished action in node's.
    a->onStep = [this](CountingAction* self) { self->setStartTarget(other); };
    manager->addAction(a, node, false);
    // Gives other an entry of its own, so its count of 1 shows that nothing was taken from the
    // wrong list.
    manager->addAction(CountingAction::create(), other, false);
    manager->update(0.1f);
    EXPECT_EQ(a->stops, 1);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(other), 1u);
    manager->removeAllActionsFromTarget(other);
}

TEST_F(ActionManagerTest, ActionRemovingAllActionsOfItsTargetFinishesItsStep)
{
    auto* first = CountingAction::create();
    auto* second = CountingAction::create();
    first->retain();
    second->retain();
    // Empties the list while it is being walked. first still completes the step it is in, and
    // second, which was next, gets none.
    first->onStep = [this](CountingAction*) { manager->removeAllActionsFromTarget(node); };
    manager->addAction(first, node, false);
    manager->addAction(second, node, false);
    manager->update(0.1f);
    drainPool();
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(second->steps, 0);
    // With the pool drained, the test's own retain is the only reference left on each action.
    EXPECT_EQ(first->retainCount(), 1u);
    EXPECT_EQ(second->retainCount(), 1u);
    EXPECT_EQ(manager->numberOfTargets(), 0u);
    EXPECT_EQ(node->retainCount(), 1u);

    // An entry emptied during its pass but refilled before its end survives.
    first->onStep = [this](CountingAction*) {
        manager->removeAllActionsFromTarget(node);
        manager->addAction(CountingAction::create(), node, false);
    };
    // The action is added a second time after having been removed. The one action counted after
    // the update is the new one, since first went with the rest.
    manager->addAction(first, node, false);
    manager->update(0.1f);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
    manager->removeAllActionsFromTarget(node);
    first->release();
    second->release();
}

TEST_F(ActionManagerTest, RemovingAnEarlierActionDuringAStepSkipsNothingAndRepeatsNothing)
{
    CountingAction* actions[4];
    for (int i = 0; i < 4; ++i) {
        actions[i] = CountingAction::create(0, &log, std::string(1, static_cast<char>('a' + i)));
        manager->addAction(actions[i], node, false);
    }
    // c sits at index 2 and removes a at index 0, so d moves into c's old place. A walk that
    // simply went on to index 3 would miss d.
    actions[2]->onStep = [&](CountingAction*) { manager->removeAction(actions[0]); };
    manager->update(0.1f);
    EXPECT_EQ(log, (CallLog{"a.step", "b.step", "c.step", "d.step"}));
    log.clear();
    // The hook goes before the second pass because the manager no longer holds actions[0].
    actions[2]->onStep = nullptr;
    manager->update(0.1f);
    EXPECT_EQ(log, (CallLog{"b.step", "c.step", "d.step"}));
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, ActionsAddedDuringTheWalkRunInTheSameFrame)
{
    auto* adder = CountingAction::create(0, &log, "adder");
    adder->onStep = [&](CountingAction* self) {
        // Adds only once; otherwise every further step would put two more actions in the lists.
        if (self->steps > 1) return;
        manager->addAction(CountingAction::create(0, &log, "sameTarget"), node, false);
        manager->addAction(CountingAction::create(0, &log, "newTarget"), other, false);
    };
    manager->addAction(adder, node, false);
    manager->update(0.1f);
    // The new action joins the end of the list being walked, and other's entry comes after node's,
    // so both are reached in the same pass in that order.
    EXPECT_EQ(log, (CallLog{"adder.step", "sameTarget.step", "newTarget.step"}));
    manager->removeAllActionsFromTarget(node);
    manager->removeAllActionsFromTarget(other);
}

TEST_F(ActionManagerTest, ActionRemovingItselfSurvivesItsStep)
{
    auto* a = CountingAction::create();
    a->onStep = [this](CountingAction* self) { manager->removeAction(self); };
    manager->addAction(a, node, false);
    manager->update(0.1f); // a would be freed inside its own step without the salvage
    EXPECT_EQ(manager->numberOfTargets(), 0u);
}

TEST_F(ActionManagerTest, ExistingEntryKeepsItsPausedFlagAndPauseFreezesTime)
{
    auto* running = CountingAction::create();
    manager->addAction(running, node, false);
    auto* late = CountingAction::create();
    // Asks for paused, but node already has a running entry and the flag belongs to the entry, so
    // the action steps in the next update.
    manager->addAction(late, node, true);
    manager->update(0.1f);
    EXPECT_EQ(late->steps, 1);

    manager->pauseTarget(node);
    manager->update(0.1f);
    EXPECT_EQ(running->steps, 1);
    manager->resumeTarget(node);
    manager->update(0.1f);
    EXPECT_EQ(running->steps, 2);
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, TagsFindByListButRemoveOnlyByStartTarget)
{
    auto* a = CountingAction::create();
    a->setTag(5);
    manager->addAction(a, node, false);
    // Finding by tag reads node's list and still sees the action. Removing by tag also compares
    // the start target, so the call for node leaves it there until the start target is set back.
    a->setStartTarget(other);
    EXPECT_EQ(manager->getActionByTag(5, node), a);
    EXPECT_EQ(manager->getActionByTag(6, node), nullptr);
    manager->removeActionByTag(5, node);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
    a->setStartTarget(node);
    manager->removeActionByTag(5, node);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 0u);
}

TEST_F(ActionManagerTest, RefusesNullsAndDuplicates)
{
    std::vector<std::string> lines;
    // The sink holds a reference to a local vector, so it must be unset before the test ends.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    auto* a = CountingAction::create();
    manager->addAction(nullptr, node, false);
    manager->addAction(a, nullptr, false);
    manager->addAction(a, node, false);
    manager->addAction(a, node, false);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    manager->pauseTarget(nullptr);
    EXPECT_EQ(manager->getActionByTag(-1, nullptr), nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(manager->numberOfRunningActionsInTarget(node), 1u);
    // The refused duplicate neither starts the action again nor lists it twice, so one update
    // gives one step.
    EXPECT_EQ(a->starts, 1);
    manager->update(0.1f);
    EXPECT_EQ(a->steps, 1);
    manager->removeAllActionsFromTarget(node);
}

TEST_F(ActionManagerTest, DestroyingTheManagerReleasesActionsAndTargets)
{
    // A manager of its own, so the test can destroy it while both actions are still running.
    auto* local = new CCActionManager();
    auto* a = CountingAction::create();
    a->retain();
    local->addAction(a, node, false);
    local->addAction(CountingAction::create(), other, false);
    drainPool();
    // One reference from the fixture and one from the manager's entry for the node.
    EXPECT_EQ(node->retainCount(), 2u);
    local->release();
    EXPECT_EQ(node->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 1u);
    EXPECT_EQ(a->retainCount(), 1u);
    a->release();
}

} // namespace
