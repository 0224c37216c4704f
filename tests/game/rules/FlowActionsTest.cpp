// Flow actions on the queue: the dialogue that holds it while open, the delay between two actions, the end
// of the running minigame, and picks that outlive the objects' other owners.
#include "RulesFixture.h"

#include "engine/core/CCDirector.h"
#include "game/rules/BoardActions.h"
#include "game/rules/FlowActions.h"

#include <memory>

using rules_test::Log;
using rules_test::ProbeAction;
using rules_test::ProbeScreen;
using rules_test::RulesTest;

namespace {

// Each test puts actions on the queue or starts them directly, then steps the director with
// frame() and reads the result. The probes write to log in the order they start and are deleted,
// while trace keeps the queue's own start and end lines.
class FlowActions : public RulesTest {
protected:
    Action* dialog(const std::string& section)
    {
        Action* action = Action::createByTypeId(29, false);
        action->setStringParam(section);
        return action;
    }
};

// A piece of the board as the scene hands it over: any engine object.
class Piece : public engine::CCObject {
public:
    // The flag is written in the destructor, so it must outlive the piece. The piece begins with
    // one reference, held by the test.
    explicit Piece(bool* gone) : gone(gone) {}
    ~Piece() override { *gone = true; }

private:
    bool* gone;
};

} // namespace

TEST_F(FlowActions, ADialogueHoldsTheQueueWhileTheRunningScreenHasItOpen)
{
    ProbeScreen* screen = ProbeScreen::create(MinigameTypeRoom, nullptr);
    director->runWithScene(OfficeScene::sceneFor(screen));
    manager->enqueue(dialog("DemoAfterStart"));
    manager->enqueue(new ProbeAction(&log, "next"));
    frame();
    EXPECT_EQ("DemoAfterStart", screen->getLastDialogSection());
    // The scene's frame is open from here on, as the scene's own dialogue does.
    screen->setDialogueOpen(true);
    // Twenty frames with the dialogue open must not let the queue move on to the next probe.
    frames(20);
    EXPECT_TRUE(log.empty());
    screen->setDialogueOpen(false);
    // Closing takes two frames to show: in the first the dialogue action ends, in the second the
    // next action starts.
    frame();
    EXPECT_EQ((Log{"action start 29", "action end 29"}), lines("action "));
    frame();
    EXPECT_EQ((Log{"next.start"}), log);
}

TEST_F(FlowActions, AnEmptyDialogueShowsNothingAndEndsWhenNoDialogueIsOpen)
{
    ProbeScreen* screen = ProbeScreen::create(MinigameTypeRoom, nullptr);
    director->runWithScene(OfficeScene::sceneFor(screen));
    // Opened before the action is queued, so the action finds a dialogue to wait for that it did
    // not show itself.
    screen->setDialogueOpen(true);
    manager->enqueue(dialog(""));
    frames(3);
    EXPECT_EQ("", screen->getLastDialogSection());
    EXPECT_EQ(1, manager->getQueueLength());
    screen->setDialogueOpen(false);
    frame();
    EXPECT_EQ(0, manager->getQueueLength());
}

TEST_F(FlowActions, ADialogueWithoutARunningScreenWaits)
{
    manager->enqueue(dialog("Nowhere"));
    // No scene was run in this test, so the action has nowhere to show its section and stays at
    // the head of the queue.
    frames(3);
    EXPECT_EQ(1, manager->getQueueLength());
}

TEST_F(FlowActions, TwoSecondsDelayStartTheNextActionTwoSecondsAndTwoFramesLater)
{
    int frameNo = 0;
    int firstEnded = -1;
    int secondStarted = -1;
    manager->enqueue(new ProbeAction(&log, "a"));
    Action* delay = Action::createByTypeId(114, false);
    delay->setNumericParam(2.0f);
    manager->enqueue(delay);
    manager->enqueue(new ProbeAction(&log, "b"));
    // The cap of 200 frames ends the loop if the second probe never starts; secondStarted then
    // stays -1 and the checks below fail.
    while (secondStarted < 0 && frameNo < 200) {
        frame();
        ++frameNo;
        // Sampling the last entry after each frame works because the two probes add their lines in
        // different frames.
        if (firstEnded < 0 && !log.empty() && log.back() == "a.deleted")
            firstEnded = frameNo;
        if (!log.empty() && log.back() == "b.start")
            secondStarted = frameNo;
    }
    ASSERT_GT(firstEnded, 0);
    const int between = secondStarted - firstEnded;
    // 2 s are 60 frames, and the two hand-over frames make 62. One more is allowed for the
    // rounding of summed 1/30 s steps.
    EXPECT_GE(between, 62) << "2 s at 30 frames a second and two frames";
    EXPECT_LE(between, 63);
}

TEST_F(FlowActions, EndMinigameRunsTheScenesEndStepsFromThree)
{
    ProbeScreen* screen = ProbeScreen::create(MinigameTypeBoard, nullptr);
    director->runWithScene(OfficeScene::sceneFor(screen));
    Action* end = Action::createByTypeId(54, false);
    manager->enqueue(end);
    // The same pointer goes in twice on purpose.
    manager->enqueue(end);
    frame();
    EXPECT_EQ((std::vector<int>{3}), screen->steps);
    // Read before more frames run, as the queue deletes the actions it has finished with.
    EXPECT_TRUE(end->isFinished());
    frames(3);
    EXPECT_EQ((std::vector<int>{3}), screen->steps) << "queued twice, run once";
    EXPECT_EQ(0, manager->getQueueLength());

    MinigameScene::currentSlot() = nullptr;
    std::unique_ptr<Action> alone(Action::createByTypeId(54, false));
    alone->start();
    EXPECT_FALSE(alone->isFinished()) << "without a scene it waits for its duration";
}

TEST_F(FlowActions, PicksAreHeldUntilTheActionHasRunOrIsCancelled)
{
    bool gone = false;
    auto* piece = new Piece(&gone);
    std::unique_ptr<Action> pin(Action::createByTypeId(8, true));
    pin->setPickedTarget(piece);
    pin->setPickedTarget(nullptr);
    // Creation and the pick make two references. This release leaves the action's own, which keeps
    // the piece alive until start().
    piece->release();  // a refill drops the board's reference
    EXPECT_FALSE(gone);
    pin->start();  // no board: nothing happens, and the pick is let go
    EXPECT_TRUE(gone);

    gone = false;
    piece = new Piece(&gone);
    std::unique_ptr<Action> swap(Action::createByTypeId(9, true));
    swap->setPickedTarget(piece);
    // Two slots may hold the same object, and each takes a reference: 1 + 2 = 3. The third pick
    // adds none.
    swap->setPickedTarget(piece);
    swap->setPickedTarget(piece);  // both slots are full
    EXPECT_EQ(3u, piece->retainCount());
    swap->cancelTargets();
    EXPECT_EQ(1u, piece->retainCount());
    swap->setPickedTarget(piece);
    // Destroying the action gives back the pick it still holds, without a call to cancelTargets().
    swap.reset();
    EXPECT_EQ(1u, piece->retainCount());
    piece->release();
    EXPECT_TRUE(gone);
}

TEST_F(FlowActions, InteractiveActionsQueuedWithoutPicksDoNothing)
{
    ProbeScreen* screen = ProbeScreen::create(MinigameTypeBoard, nullptr);
    director->runWithScene(OfficeScene::sceneFor(screen));
    for (int type : {8, 9, 112, 17, 26, 2, 60}) {
        Action* action = Action::createByTypeId(type, true);
        // The number is supplied so that the picks are what these actions lack.
        action->setNumericParam(1.0f);
        manager->enqueue(action);
    }
    // Pin and switch hold the queue for 1 s and 0.6 s: about 80 frames for the seven.
    frames(100);
    EXPECT_EQ(0, manager->getQueueLength());
    EXPECT_TRUE(screen->steps.empty());
}
