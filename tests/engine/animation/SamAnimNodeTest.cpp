// The animation node on a running director with a manual clock: sections once and looping, the
// listener's section-end and time-event calls, speed, pause and resume, and the guards for
// one-frame sections, a frame rate of 0 and listeners that remove the node.
#include "SamFixture.h"

#include "engine/animation/SamAnimNode.h"
#include "engine/animation/SamAnimNodeListener.h"
#include "engine/render/CCGLProgram.h"

#include <functional>

using namespace SamAnim;
using namespace det::test;

namespace {

// Plays sections of a generated 30-frame animation on a node in a live scene and checks the frame
// reached and the listener calls after exact steps of time. The fixture writes the file into the
// temporary bundle, add() creates the node and puts it in the scene, and tick() runs the director
// frames that move it. Listener calls land as text in one list that is kept for the whole test, so
// order and totals can be compared directly. Frames 10 to 19 take nine ticks, since a section ends
// on arrival at its last frame.
struct Recorder : SamAnimNodeListener {
    std::vector<std::string> calls;
    std::function<void()> onFinished;
    void onSectionFinished(int nodeId, const std::string& label) override
    {
        // The label is copied into the log before the hook runs, because a hook that removes the
        // node may also end the string behind this reference.
        calls.push_back("end " + std::to_string(nodeId) + " " + label);
        if (onFinished) onFinished();
    }
    void onTimeEvent(int nodeId, const std::string& label, int eventId) override
    {
        calls.push_back("event " + std::to_string(nodeId) + " " + label + " " + std::to_string(eventId));
    }
};

// 30 frames at 20 fps: "intro" 0-9, "throw" 10-19, "one" 20 (a single frame), "rest" 21-29.
sam::File thrower(uint8_t frameRate = 20)
{
    sam::File f;
    f.frameRate = frameRate;
    // No test here writes this image, so the definition has no sprite for it; timing and callbacks
    // do not need one.
    f.sizePixels(80, 40).image("thrower_1", 8, 8);
    f.frame().add(1, 0).labelled("intro");
    // Pads to 30 frames in all, which has to come before frames 10, 20 and 21 are indexed. A
    // section runs up to the frame before the next label, so "throw" stops at 19 and "rest" at the
    // file's last frame, 29.
    f.padFrames(30);
    f.frames[10].labelled("throw");
    f.frames[20].labelled("one");
    f.frames[21].labelled("rest");
    return f;
}

} // namespace

class SamAnimNodeTest : public SamTest {
protected:
    void SetUp() override
    {
        SamTest::SetUp();
        writeSam("Anims/thrower.sam", thrower());
        scene = stage();
    }
    // Returns null, with the scene unchanged, when create() fails. Nodes share the one listener,
    // so a second node needs its own id to be told apart in the log.
    SamAnimNode* add(const std::string& path = "Anims/thrower.sam", int id = 7)
    {
        SamAnimNode* node = SamAnimNode::create(path, id, &listener);
        if (node) scene->addChild(node);
        return node;
    }
    // One director frame 50 ms after the last: one animation frame at 20 fps.
    void tick(int n = 1)
    {
        // Separate frames rather than one long step, because a node reports at most one time event
        // per update and a long step would jump straight to the section's end.
        for (int i = 0; i < n; ++i) frameAfterMicros(50000);
    }

    engine::CCScene* scene = nullptr;
    // Nodes are given a pointer to this. TearDown() ends the director before the fixture's members
    // are destroyed, so it outlives the nodes in the scene.
    Recorder listener;
};

TEST_F(SamAnimNodeTest, CreateFromTheFileOrNull)
{
    EXPECT_EQ(SamAnimNode::create("Anims/none.sam", 1, &listener), nullptr);
    SamAnimNode* node = add();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getId(), 7);
    EXPECT_EQ(node->getState(), SamAnimNode::kNotStarted);
    EXPECT_FALSE(node->isPlaying());
    EXPECT_FALSE(node->isPaused());
    EXPECT_FLOAT_EQ(node->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(node->getContentSize().height, 40);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 0.5f);
    EXPECT_FLOAT_EQ(node->getSpeedFactor(), 1.0f);
    EXPECT_FALSE(node->isFlipX());
    EXPECT_FALSE(node->isFlipY());
    EXPECT_NE(node->getShaderProgram(), nullptr);
    EXPECT_TRUE(node->handler().valid);

    // Not started: updates do nothing.
    tick(3);
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 0);
    EXPECT_TRUE(listener.calls.empty());

    // A node that was never initialised refuses to play.
    SamAnimNode bare;
    EXPECT_FALSE(bare.playSection("throw", false));
    // An empty label is refused even by a node that has loaded its file.
    EXPECT_FALSE(node->playSection("", false));
}

TEST_F(SamAnimNodeTest, SectionOnceEndsOnTheLastFrameAndPauses)
{
    SamAnimNode* node = add();
    ASSERT_TRUE(node->playSection("throw", false));  // frames 10 to 19
    EXPECT_TRUE(node->isPlaying());
    tick(8);                                         // 0.40 s: frame 18
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 18);
    EXPECT_TRUE(listener.calls.empty());
    tick();                                          // 0.45 s: frame 19, the end
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"end 7 throw"}));
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 19);
    EXPECT_FALSE(node->isPlaying());
    EXPECT_TRUE(node->isPaused());
    tick(5);  // stays on the last frame
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 19);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(SamAnimNodeTest, LoopingSectionReportsEveryPassAndRestarts)
{
    SamAnimNode* node = add();
    ASSERT_TRUE(node->playSection("throw", true));
    tick(9);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"end 7 throw"}));
    EXPECT_TRUE(node->isPlaying());
    EXPECT_TRUE(node->isLooping());
    // The update that reaches frame 19 also goes back to 10, so the second pass takes nine ticks
    // as well.
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 10);
    tick(9);
    EXPECT_EQ(listener.calls.size(), 2u);
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 10);

    // Playing the section again starts it from its first frame.
    tick(4);
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 14);
    // The rewind from 14 to 10 happens inside the call, without waiting for a tick.
    ASSERT_TRUE(node->playSection("throw", false));
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 10);
}

TEST_F(SamAnimNodeTest, SpeedFactorScalesTheFrameRate)
{
    SamAnimNode* node = add();
    // Set before playSection() and still in force after it. Four ticks give 0.2 s * 20 fps * 2 = 8
    // frames, up to 18; the fifth would land on 20, past the end, and still ends the section once.
    node->setSpeedFactor(2.0f);
    ASSERT_TRUE(node->playSection("throw", false));
    tick(4);
    EXPECT_TRUE(listener.calls.empty());
    tick();  // 0.25 s: ten frames at double speed
    EXPECT_EQ(listener.calls.size(), 1u);

    // A factor of 0 holds the first frame while the node counts as playing; the one logged call is
    // from the run above.
    node->setSpeedFactor(0.0f);
    ASSERT_TRUE(node->playSection("throw", false));
    tick(40);
    EXPECT_TRUE(node->isPlaying());
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 10);
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(SamAnimNodeTest, PauseAndResume)
{
    SamAnimNode* node = add();
    ASSERT_TRUE(node->playSection("intro", false));
    tick(2);
    node->pause();
    EXPECT_TRUE(node->isPaused());
    // Paused time is not made up later: 2 ticks before and 7 after give the nine steps from frame
    // 0 to 9.
    tick(5);
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 2);
    node->resume();
    EXPECT_TRUE(node->isPlaying());
    tick(7);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"end 7 intro"}));
}

TEST_F(SamAnimNodeTest, ResumeWithoutASectionPlaysFrameZeroOnly)
{
    SamAnimNode* node = add();
    // With no section chosen, the first and last frames are both 0 and the label is empty, so the
    // log entry ends in a space. At 0.5 the integer part is still 0 and nothing is reported; 1.0
    // is past the last frame and is set back to 0.
    node->resume();
    EXPECT_TRUE(node->isPlaying());
    frameAfterMicros(25000);  // half a frame
    EXPECT_TRUE(listener.calls.empty());
    frameAfterMicros(25000);  // reaches frame 1: the section 0 to 0 has ended
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"end 7 "}));
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 0);
    EXPECT_TRUE(node->isPaused());
}

TEST_F(SamAnimNodeTest, UnknownSectionHidesUntilAKnownOneIsPlayed)
{
    SamAnimNode* node = add();
    ASSERT_TRUE(node->playSection("intro", false));
    // The failed call also stops "intro": 20 ticks, more than the nine it needs, bring no call.
    EXPECT_FALSE(node->playSection("jump", false));
    EXPECT_FALSE(node->handler().valid);
    tick(20);
    EXPECT_TRUE(listener.calls.empty());
    ASSERT_TRUE(node->playSection("rest", false));
    EXPECT_TRUE(node->handler().valid);
    tick(8);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"end 7 rest"}));
}

TEST_F(SamAnimNodeTest, TimeEventsReportOnePerUpdateOncePerStart)
{
    SamAnimNode* node = add();
    // Event times are fractions of the way through a section, (frame - first) / (last - first), so
    // 0.5 of "throw" falls between tick 4 (0.44) and tick 5 (0.56). Of two events due together,
    // the one added first is reported.
    node->addTimeEvent("throw", "release", 0.5f, 1);
    node->addTimeEvent("throw", "also", 0.5f, 2);  // passed in the same update: dropped unreported
    node->addTimeEvent("throw", "land", 1.0f, 3);
    // Belongs to another section, so it stays silent while "throw" plays, although its time is 0.
    node->addTimeEvent("intro", "other", 0.0f, 4);
    ASSERT_TRUE(node->playSection("throw", true));

    testing::internal::CaptureStdout();
    tick(4);  // progress 4/9
    EXPECT_TRUE(listener.calls.empty());
    tick();   // 5/9
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Engine: Trigger anim time event: 7, release, 1"), std::string::npos) << out;
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"event 7 release 1"}));
    tick(4);  // the end: the event at 1.0, then the section end; the loop re-arms the events
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"event 7 release 1", "event 7 land 3", "end 7 throw"}));
    tick(5);
    EXPECT_EQ(listener.calls.back(), "event 7 release 1");
}

TEST_F(SamAnimNodeTest, OneFrameSectionAndFrameRateZeroNeverDivideByZero)
{
    SamAnimNode* node = add();
    // With first and last both 20 the fraction has no divisor, yet the event is due on the first
    // update. 10 ms moves the frame to 20.2, still inside frame 20, so the end waits for the next
    // tick, which reaches 21.2 and is set back to 20.
    node->addTimeEvent("one", "at once", 0.5f, 9);
    ASSERT_TRUE(node->playSection("one", false));  // frames 20 to 20
    frameAfterMicros(10000);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"event 7 at once 9"}));
    tick();
    EXPECT_EQ(listener.calls.back(), "end 7 one");
    EXPECT_FLOAT_EQ(node->handler().currentFrame, 20);

    writeSam("Anims/still.sam", thrower(0));
    SamAnimNode* still = add("Anims/still.sam", 8);
    ASSERT_NE(still, nullptr);
    // At 0 fps each step adds 0 frames, so the section neither moves nor ends in 1.5 s.
    ASSERT_TRUE(still->playSection("throw", true));
    tick(30);
    EXPECT_TRUE(still->isPlaying());
    EXPECT_FLOAT_EQ(still->handler().currentFrame, 10);
}

TEST_F(SamAnimNodeTest, ListenerMayRemoveTheNodeAtTheEnd)
{
    SamAnimNode* node = add();
    // The removal happens inside the node's own update. The test does not use the pointer after
    // tick(9), as the scene may have held the last reference.
    listener.onFinished = [node] { node->removeFromParent(true); };
    ASSERT_TRUE(node->playSection("throw", false));
    tick(9);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"end 7 throw"}));
    EXPECT_EQ(scene->childCount(), 0u);
    // Further frames would reach the removed node if the director still had it scheduled.
    tick(3);
}
