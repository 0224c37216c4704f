// The action queue stepped by the director's scheduler: one start a frame, durations, duplicates, the
// ability wait of the running minigame, "Start Case" and actions that queue or cancel from their own effect.
#include "RulesFixture.h"

using rules_test::Log;
using rules_test::ProbeAction;
using rules_test::ProbeScreen;
using rules_test::RulesTest;

namespace {

class ActionQueue : public RulesTest {};

} // namespace

TEST_F(ActionQueue, StartsOneActionAFrameAndDeletesItTheFrameItFinishes)
{
    manager->enqueue(new ProbeAction(&log, "a"));
    manager->enqueue(new ProbeAction(&log, "b", 0.09f));
    manager->enqueue(new ProbeAction(&log, "c"));
    frame();
    EXPECT_EQ((Log{"a.start"}), log);
    frame();  // a's time is counted from this frame: duration 0 is reached at once
    EXPECT_EQ((Log{"a.start", "a.deleted"}), log);
    frame();
    EXPECT_EQ("b.start", log.back());
    frames(2);  // 2/30 s < 0.09 s
    EXPECT_EQ("b.start", log.back());
    frame();
    EXPECT_EQ("b.deleted", log.back());
    EXPECT_EQ(1, manager->getQueueLength());
    frame();
    EXPECT_EQ("c.start", log.back());
    frame();
    EXPECT_EQ(0, manager->getQueueLength());
    EXPECT_EQ((Log{"action start 0", "action end 0", "action start 0", "action end 0", "action start 0",
                   "action end 0"}),
              lines("action "));
}

TEST_F(ActionQueue, ASecondEnqueueOfOneActionAndNullAreIgnored)
{
    auto* a = new ProbeAction(&log, "a");
    manager->enqueue(a);
    manager->enqueue(a);
    manager->enqueue(nullptr);
    EXPECT_EQ(1, manager->getQueueLength());
    frames(3);
    EXPECT_EQ((Log{"a.start", "a.deleted"}), log);
}

TEST_F(ActionQueue, AnActionStartedElsewhereIsOnlyWaitedFor)
{
    auto* a = new ProbeAction(&log, "a", 5.0f);
    a->start();
    manager->enqueue(a);
    manager->enqueue(new ProbeAction(&log, "b"));
    frames(3);
    // Not started again and, never the running action, not timed either.
    EXPECT_EQ((Log{"a.start"}), log);
    EXPECT_EQ(2, manager->getQueueLength());
}

TEST_F(ActionQueue, WaitsWhileTheRunningMinigameWaitsForAnAbility)
{
    ProbeScreen* scene = ProbeScreen::create(MinigameTypeBoard, nullptr);
    scene->retain();
    manager->enqueue(new ProbeAction(&log, "a", 0.05f));
    manager->enqueue(new ProbeAction(&log, "b"));
    frame();
    ASSERT_EQ((Log{"a.start"}), log);
    scene->setAbilityWait(true);
    frames(10);
    EXPECT_EQ((Log{"a.start"}), log);
    EXPECT_FLOAT_EQ(0.0f, manager->getCurrentAction()->getElapsed()) << "time does not count while waiting";
    scene->setAbilityWait(false);
    frames(2);
    EXPECT_EQ((Log{"a.start", "a.deleted"}), log);
    frame();
    EXPECT_EQ("b.start", log.back());
    scene->release();
}

TEST_F(ActionQueue, StartCaseDeletesTheRunningAndQueuedActions)
{
    manager->enqueue(new ProbeAction(&log, "a", 1.0f));
    manager->enqueue(new ProbeAction(&log, "b"));
    frame();
    startCase(nullptr);
    EXPECT_EQ((Log{"a.start", "a.deleted", "b.deleted"}), log);
    EXPECT_EQ(0, manager->getQueueLength());
    EXPECT_EQ(nullptr, manager->getCurrentAction());
    frames(2);
    EXPECT_EQ(3u, log.size());
}

TEST_F(ActionQueue, AnEffectThatCancelsTheQueueEndsItsOwnStartFirst)
{
    manager->enqueue(new ProbeAction(&log, "a", 0.0f, [] { startCase(nullptr); }));
    manager->enqueue(new ProbeAction(&log, "b"));
    frame();
    // b goes at once; a only after its own execute has returned.
    EXPECT_EQ((Log{"a.start", "b.deleted", "a.deleted"}), log);
    EXPECT_EQ(0, manager->getQueueLength());
    manager->enqueue(new ProbeAction(&log, "c"));
    frames(2);
    EXPECT_EQ((Log{"a.start", "b.deleted", "a.deleted", "c.start", "c.deleted"}), log);
}

TEST_F(ActionQueue, AnEffectThatQueuesRunsItsActionAfterwards)
{
    manager->enqueue(new ProbeAction(&log, "a", 0.0f, [this] {
        manager->enqueue(new ProbeAction(&log, "late"));
        // A queue run from inside an effect does nothing rather than step the half-started action.
        manager->update(1.0f);
    }));
    manager->enqueue(new ProbeAction(&log, "b"));
    frames(6);
    EXPECT_EQ((Log{"a.start", "a.deleted", "b.start", "b.deleted", "late.start", "late.deleted"}), log);
}
