// Instant actions: call-backs, visibility and remove-self, alone and inside sequences.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCNodeRGBA.h"

using namespace engine;
using det::test::CallLog;

namespace {

// The callback object: records who called it with what.
class Listener : public CCObject {
public:
    void plain() { ++calls; }
    void withNode(CCNode* node) { nodes.push_back(node); }
    void withData(CCNode* node, void* data)
    {
        nodes.push_back(node);
        datas.push_back(data);
    }
    int calls = 0;
    std::vector<CCNode*> nodes;
    std::vector<void*> datas;
};

class InstantTest : public det::test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        listener = new Listener();
        scene = CCScene::create();
        director->runWithScene(scene);
        // A scene becomes the running one only at the next frame, so this lets the tests add nodes
        // to a stage that is already live.
        frame();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        // The fixture's own reference goes last, after the base class has taken down the director
        // whose actions may still hold the listener.
        listener->release();
    }
    Listener* listener = nullptr;
    CCScene* scene = nullptr;
    CallLog log;
};

// A coloured node that notes its opacity when it leaves the stage.
class FadingProbe : public det::test::Probe<CCNodeRGBA> {
public:
    using Probe::Probe;
    void onExit() override
    {
        // The opacity has to be read before the base call. That call adds the plain "exit" entry
        // as well, so one exit leaves two lines in the log.
        record(("exit@" + std::to_string(getOpacity())).c_str());
        Probe::onExit();
    }
};

TEST_F(InstantTest, FadeThenRemoveSelfLeavesAfterTheFadesLastUpdate)
{
    // Built by hand because the inherited create() makes a plain Probe, without the override
    // above.
    auto* node = new FadingProbe("N", &log);
    node->init();
    node->autorelease();
    scene->addChild(node);
    node->startAction(CCSequence::create(CCFadeOut::create(0.1f), CCRemoveSelf::create(true), nullptr));
    log.clear();
    // The limit of 10 ends the loop if the node never leaves, so a failure shows as a wrong count
    // and not as a hang.
    int frame_ = 0;
    // Steps of 0.05 s add up to the fade's 0.1 s exactly in single precision.
    while (scene->childCount() > 0 && frame_ < 10) {
        clock.advanceMicros(50000);
        director->mainLoop();
        ++frame_;
    }
    EXPECT_EQ(frame_, 3); // progress 0, 0.5, 1
    EXPECT_EQ(std::count(log.begin(), log.end(), "N.exit@0"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "N.cleanup"), 1);
    EXPECT_EQ(director->getActionManager()->numberOfTargets(), 0u);
}

TEST_F(InstantTest, CallbacksGetTheActionsNodeAndData)
{
    CCNode* node = CCNode::create();
    scene->addChild(node);
    int payload = 7;
    node->startAction(CCCallFuncN::create(listener, cc_callfuncN_selector(Listener::withNode)));
    node->startAction(CCCallFuncND::create(listener, cc_callfuncND_selector(Listener::withData), &payload));
    frame();
    // Both actions call back in the same frame and in the order they were started, so the node
    // appears twice.
    EXPECT_EQ(listener->nodes, (std::vector<CCNode*>{node, node}));
    EXPECT_EQ(listener->datas, (std::vector<void*>{&payload}));
}

TEST_F(InstantTest, SequenceStartingWithACallbackCallsItInItsFirstFrame)
{
    CCNode* node = CCNode::create();
    scene->addChild(node);
    node->startAction(CCSequence::create(CCCallFunc::create(listener, cc_callfunc_selector(Listener::plain)), CCDelayTime::create(1.0f), nullptr));
    frame();
    // The callback has no duration, so its part of the sequence is over at progress 0, which is
    // what the first frame delivers.
    EXPECT_EQ(listener->calls, 1);
    frames(3);
    EXPECT_EQ(listener->calls, 1); // not again in the same run
}

TEST_F(InstantTest, RepeatedSequenceCallsOncePerCycle)
{
    CCNode* node = CCNode::create();
    scene->addChild(node);
    auto* body = CCSequence::create(CCDelayTime::create(0.1f), CCCallFunc::create(listener, cc_callfunc_selector(Listener::plain)), nullptr);
    node->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(body)));
    std::vector<int> callsPerFrame;
    for (int i = 0; i < 9; ++i) {
        clock.advanceMicros(50000);
        director->mainLoop();
        callsPerFrame.push_back(listener->calls);
    }
    // The first frame is spent at progress 0, so the first call comes in the third frame. Each
    // later cycle starts within the frame that ended the one before, so it takes two frames of
    // 0.05 s, giving calls in frames 5, 7 and 9.
    EXPECT_EQ(callsPerFrame, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4}));
    // An endless action never finishes by itself and would go on calling the listener.
    node->stopAllActions();
}

TEST_F(InstantTest, ReversedCallbackCallsTheSameCallbackAndKeepsItsObjectAlive)
{
    uint32_t before = listener->retainCount();
    auto* call = CCCallFunc::create(listener, cc_callfunc_selector(Listener::plain));
    // The action holds a reference to its callback object, and the reverse adds a second one for
    // itself.
    EXPECT_EQ(listener->retainCount(), before + 1);
    auto* reversed = dynamic_cast<CCCallFunc*>(call->reverse());
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(listener->retainCount(), before + 2);
    reversed->update(0.0f);
    EXPECT_EQ(listener->calls, 1);
    // Both actions belong to the pool alone, so this destroys them and each gives its reference
    // back. Neither pointer may be used after this line.
    drainPool();
    EXPECT_EQ(listener->retainCount(), before);

    // Without a callback nothing happens.
    CCCallFunc::create(listener, nullptr)->update(1.0f);
    EXPECT_EQ(listener->calls, 1);
}

TEST_F(InstantTest, ToggleVisibilityAndRemoveSelfReverses)
{
    CCNode* node = CCNode::create();
    auto* toggle = CCToggleVisibility::create();
    toggle->startWithTarget(node);
    toggle->step(0.0f);
    EXPECT_FALSE(node->isVisible());
    toggle->reverse()->startWithTarget(node);
    auto* remove = dynamic_cast<CCRemoveSelf*>(CCRemoveSelf::create(false)->reverse());
    ASSERT_NE(remove, nullptr);
    // The reverse removes the node too and keeps the cleanup choice, here false.
    EXPECT_FALSE(remove->isCleanup());
    EXPECT_TRUE(toggle->isDone());
    EXPECT_EQ(toggle->getDuration(), 0.0f);
}

TEST_F(InstantTest, CallbackActionsWithNodesShareTheCallFuncTypeId)
{
    auto* n = CCCallFuncN::create(listener, nullptr);
    auto* nd = CCCallFuncND::create(listener, nullptr, nullptr);
    // Both subclasses report the id of CCCallFunc, so the id cannot tell the three apart; a
    // dynamic_cast can.
    EXPECT_EQ(n->classTypeId(), TypeInfo::hashTypeName("N6engine10CCCallFuncE"));
    EXPECT_EQ(nd->classTypeId(), n->classTypeId());
}

} // namespace
