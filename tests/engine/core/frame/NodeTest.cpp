// The node tree: drawing order, transforms, life-cycle propagation and re-entrant changes.
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "TestActions.h"
#include "engine/core/CCActionManager.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCNodeRGBA.h"
#include "engine/core/CCScheduler.h"

using namespace engine;
using det::test::CallLog;
using det::test::ProbeNode;

namespace {

// Adds to the frame fixture a capture of the engine's log lines and running root nodes that need
// no scene. Probe nodes write their callbacks to log, which the tests compare as a sequence.
class NodeTest : public det::test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture, so it is taken out before the fixture goes away;
        // otherwise a later log line would write into a destroyed vector.
        setLogSink(nullptr);
        FrameTest::TearDown();
    }
    // A running root the test owns.
    CCNode* runningRoot()
    {
        CCNode* root = CCNode::create();
        // Keeps the root alive when a frame or drainPool empties the pool. The destructor gives
        // the reference back.
        root->retain();
        // Called by hand in the order a scene would get them. The root then counts as running, so
        // children added later enter at once.
        root->onEnter();
        root->onEnterTransitionDone();
        roots.push_back(root);
        return root;
    }
    // The body runs before the members are destroyed, so a probe that still logs while its root is
    // released finds log intact.
    ~NodeTest() override
    {
        for (CCNode* r : roots) r->release();
    }
    std::vector<std::string> logLines;
    std::vector<CCNode*> roots;
    CallLog log;
};

TEST_F(NodeTest, DrawsNegativeChildrenThenItselfThenTheRestInArrivalOrder)
{
    auto* parent = ProbeNode::create("P", &log);
    auto* a = ProbeNode::create("A", &log);
    parent->addChild(a, 0);
    // Added second, yet z -1 puts it ahead of the parent's own drawing. A and C share z 0, so
    // their order of arrival decides.
    parent->addChild(ProbeNode::create("B", &log), -1);
    parent->addChild(ProbeNode::create("C", &log), 0);
    parent->visit();
    EXPECT_EQ(log, (CallLog{"B.draw", "P.draw", "A.draw", "C.draw"}));

    // Reordering the first z-0 child to z 0 again moves it after its sibling.
    log.clear();
    parent->reorderChild(a, 0);
    parent->visit();
    EXPECT_EQ(log, (CallLog{"B.draw", "P.draw", "C.draw", "A.draw"}));
}

TEST_F(NodeTest, ChildRemovingItselfWhileDrawnIsNotFreedUnderTheWalk)
{
    // Takes itself out of the tree in the middle of the parent's walk. Recording once more after
    // that uses the node's own members, so the walk has to keep the child alive until its draw has
    // returned.
    struct Vanishing : ProbeNode {
        using ProbeNode::ProbeNode;
        void draw() override
        {
            ProbeNode::draw();
            removeFromParent();
            record("drawn"); // still alive here
        }
    };
    auto* parent = ProbeNode::create("P", &log);
    auto* v = new Vanishing("V", &log);
    v->autorelease();
    parent->addChild(v);
    parent->addChild(ProbeNode::create("W", &log));
    // The drain on the next line would otherwise free the parent too, as nothing but the pool
    // holds it.
    parent->retain();
    drainPool(); // the parent's array is now v's only owner
    parent->visit();
    // V.cleanup lies between V's two entries, so the removal takes effect at once and not after
    // the walk. W is still drawn although the child list shrank under the loop.
    EXPECT_EQ(log, (CallLog{"P.draw", "V.draw", "V.cleanup", "V.drawn", "W.draw"}));
    EXPECT_EQ(parent->childCount(), 1u);
    parent->release();
}

TEST_F(NodeTest, InvisibleNodeDrawsNothingAndKeepsArrivalOrders)
{
    auto* parent = ProbeNode::create("P", &log);
    auto* child = ProbeNode::create("A", &log);
    parent->addChild(child);
    // Adding a child stamps it with a non-zero arrival order, used to break ties in z. A visit
    // that draws resets it to 0; one that stops at an invisible node must leave it, or the
    // tie-break would be lost before it was used.
    uint32_t stamped = child->getArrivalOrder();
    ASSERT_NE(stamped, 0u);
    parent->setVisible(false);
    parent->visit();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(child->getArrivalOrder(), stamped);
    parent->setVisible(true);
    parent->visit();
    EXPECT_EQ(child->getArrivalOrder(), 0u);
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorAndPositionIgnoringAnchor)
{
    CCNode* node = CCNode::create();
    node->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    node->setContentSize(CCSize2D(100, 50));
    node->setPosition(CCPoint2D(200, 100));
    // The anchor lies at (50, 25) of a 100 x 50 box, so the origin is (200 - 50, 100 - 25) = (150,
    // 75).
    EXPECT_TRUE(node->getBoundingBox().equals(CCRect2D(150, 75, 100, 50)));
    node->setPositionIgnoresAnchor(true);
    // With the flag set the position is the lower left corner itself and the anchor no longer
    // shifts the box.
    EXPECT_TRUE(node->getBoundingBox().equals(CCRect2D(200, 100, 100, 50)));
}

TEST_F(NodeTest, TransformsRotateClockwiseScaleAndSkew)
{
    CCNode* node = CCNode::create();
    node->setPosition(CCPoint2D(10, 20));
    node->setRotation(90);
    // With y pointing up, a clockwise quarter turn takes (1, 0) to (0, -1); adding the position
    // (10, 20) gives (10, 19).
    CCPoint2D p = affineApplyToPoint(node->localToParentTransform(), CCPoint2D(1, 0));
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 19.0f, 1e-5f);

    // The inverse round-trips, and a parent's transform is applied after the child's.
    CCNode* parent = CCNode::create();
    parent->setScale(2.0f);
    parent->setPosition(CCPoint2D(5, 5));
    parent->addChild(node);
    // The parent works on the child's result: (10 x 2 + 5, 19 x 2 + 5) = (25, 43). Applied the
    // other way round, the values would differ.
    CCPoint2D world = node->localToWorld(CCPoint2D(1, 0));
    EXPECT_NEAR(world.x, 25.0f, 1e-4f);
    EXPECT_NEAR(world.y, 43.0f, 1e-4f);
    CCPoint2D back = node->worldToLocal(world);
    EXPECT_NEAR(back.x, 1.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);

    // Skew X of 45 degrees shears x by y.
    CCNode* skewed = CCNode::create();
    skewed->setSkewX(45);
    // x gains y x tan(45 degrees) = 1 while y stays as it was.
    CCPoint2D s = affineApplyToPoint(skewed->localToParentTransform(), CCPoint2D(0, 1));
    EXPECT_NEAR(s.x, 1.0f, 1e-5f);
    EXPECT_NEAR(s.y, 1.0f, 1e-5f);
}

TEST_F(NodeTest, AnchorChangeWithinEpsilonKeepsCachedTransform)
{
    CCNode* node = CCNode::create();
    node->setContentSize(CCSize2D(100, 100));
    node->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    CCAffineMatrix before = node->localToParentTransform();
    node->setAnchorPoint(CCPoint2D(0.5f + 1e-8f, 0.5f));
    EXPECT_TRUE(affineEquals(before, node->localToParentTransform()));
    EXPECT_EQ(node->getAnchorPointInPoints().x, 50.0f);
}

TEST_F(NodeTest, RefusesNullChildChildWithParentAndCycles)
{
    CCNode* a = CCNode::create();
    CCNode* b = CCNode::create();
    CCNode* child = CCNode::create();
    a->addChild(child);

    b->addChild(nullptr);
    // The child already has a parent. Its tag is still -1 afterwards, so a refused call leaves z
    // and tag untouched.
    b->addChild(child, 3, 7);
    // Would close a loop, since a is the parent of child; a recursive visit or enter would then
    // never end.
    child->addChild(a);
    a->addChild(a);

    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(a->childCount(), 1u);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(child->getTag(), -1);
    EXPECT_EQ(child->childCount(), 0u);
    EXPECT_EQ(logLines.size(), 4u);
    // rfind with position 0 finds a match at the very start or nowhere, so this tests for a
    // prefix.
    for (const std::string& line : logLines) EXPECT_EQ(line.rfind("Engine: addChild", 0), 0u) << line;
}

TEST_F(NodeTest, AddingToRunningParentEntersAtOnceAndExitPropagatesTopDown)
{
    CCNode* root = runningRoot();
    auto* a = ProbeNode::create("A", &log);
    a->addChild(ProbeNode::create("A1", &log));
    root->addChild(a);
    // Each stage runs through the whole subtree before the next begins: both nodes have entered
    // before either hears enterDone. Hanging A1 under the idle A added no entry.
    EXPECT_EQ(log, (CallLog{"A.enter", "A1.enter", "A.enterDone", "A1.enterDone"}));
    EXPECT_TRUE(a->isRunning());

    log.clear();
    root->removeChild(a, true);
    // Leaving keeps the same rule in three stages, parent before child in each, with cleanup after
    // every exit is done.
    EXPECT_EQ(log, (CallLog{"A.exitBegin", "A1.exitBegin", "A.exit", "A1.exit", "A.cleanup", "A1.cleanup"}));

    // Not running: adding sends nothing.
    log.clear();
    CCNode* idle = CCNode::create();
    idle->addChild(ProbeNode::create("B", &log));
    EXPECT_TRUE(log.empty());
}

TEST_F(NodeTest, RemoveAllChildrenSurvivesExitCallbacksThatRemoveSiblings)
{
    // A's exit removes B (and its own later sibling C re-parents nothing); every child gets its
    // exit once and all leave the parent.
    struct Remover : ProbeNode {
        using ProbeNode::ProbeNode;
        CCNode* victim = nullptr;
        void onExit() override
        {
            // The base runs first, so A's own exit is logged before it disturbs the list its
            // parent is working through.
            ProbeNode::onExit();
            if (victim) victim->removeFromParent();
        }
    };
    CCNode* root = runningRoot();
    auto* a = new Remover("A", &log);
    a->autorelease();
    auto* b = ProbeNode::create("B", &log);
    auto* c = ProbeNode::create("C", &log);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    a->victim = b;
    // Lets the test inspect b after it has left the tree.
    b->retain();
    // Clears the pool's references so that the final count of b shows just the test's own.
    drainPool();
    log.clear();
    root->removeAllChildren();
    EXPECT_EQ(root->childCount(), 0u);
    // B can be reached twice, through A's callback and through the removal of all children, yet
    // must exit once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C.exit"), 1);
    EXPECT_EQ(b->getParent(), nullptr);
    // Exactly one: two would mean that a container still holds b, none that it was released once
    // too often.
    EXPECT_EQ(b->retainCount(), 1u);
    b->release();
}

TEST_F(NodeTest, ChildRemovingItselfFromItsOwnExitIsRemovedOnce)
{
    struct SelfRemover : ProbeNode {
        using ProbeNode::ProbeNode;
        void onExit() override
        {
            ProbeNode::onExit();
            // Starts a second removal while the first is still inside the exit callback. If that
            // one ran the whole sequence again, it would call onExit once more and recurse.
            removeFromParent();
        }
    };
    CCNode* root = runningRoot();
    auto* a = new SelfRemover("A", &log);
    a->autorelease();
    root->addChild(a);
    log.clear();
    root->removeChild(a);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.exit"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.cleanup"), 1);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(NodeTest, ChildAddedDuringEnterIsEnteredToo)
{
    struct Spawner : ProbeNode {
        using ProbeNode::ProbeNode;
        void onEnter() override
        {
            ProbeNode::onEnter();
            // The flag limits this to one sibling, should the node enter again.
            if (getParent() && !spawned) {
                spawned = ProbeNode::create("late", m_log);
                // The parent is still handing out enter to its children at this point. The
                // newcomer must be picked up either by that walk or by addChild itself.
                getParent()->addChild(spawned);
            }
        }
        CCNode* spawned = nullptr;
    };
    CCNode* parent = CCNode::create();
    auto* s = new Spawner("S", &log);
    s->autorelease();
    parent->addChild(s);
    parent->onEnter();
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_TRUE(s->spawned->isRunning());
    EXPECT_TRUE(parent->isRunning());
    // Leaves the stage again so that no node is destroyed while it still counts as running.
    parent->onExit();
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersWithoutCleanupTheyResume)
{
    struct Ticker : CCNode {
        int ticks = 0;
        void tick(float) { ++ticks; }
    };
    CCNode* root = runningRoot();
    auto* kept = new Ticker();
    kept->autorelease();
    // The test's own reference, which lets both tickers be looked at after their removal.
    kept->retain();
    auto* cleaned = new Ticker();
    cleaned->autorelease();
    cleaned->retain();
    root->addChild(kept);
    root->addChild(cleaned);
    for (Ticker* t : {kept, cleaned}) {
        t->startAction(det::test::CountingAction::create());
        t->scheduleCallback(cc_timer_selector(Ticker::tick));
    }
    frames(2);
    EXPECT_EQ(kept->ticks, 1); // the first tick only starts a timer's clock

    // Removed without cleanup, the node keeps its action and timer, merely paused; with cleanup,
    // both are unregistered at once.
    root->removeChild(kept, false);
    root->removeChild(cleaned, true);
    CCActionManager* actions = director->getActionManager();
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(kept), 1u);
    EXPECT_EQ(actions->numberOfRunningActionsInTarget(cleaned), 0u);
    EXPECT_TRUE(director->getScheduler()->isCallbackScheduled(cc_timer_selector(Ticker::tick), kept));
    EXPECT_FALSE(director->getScheduler()->isCallbackScheduled(cc_timer_selector(Ticker::tick), cleaned));
    // Parent, action manager and scheduler have all let go; a count of 2 or more would point to a
    // registration left behind.
    EXPECT_EQ(cleaned->retainCount(), 1u); // nothing but the test holds it

    frames(2);
    EXPECT_EQ(kept->ticks, 1); // paused while off stage
    root->addChild(kept);
    frames(1);
    // One frame is enough for a tick: the timer's clock was started earlier and the pause did not
    // reset it.
    EXPECT_EQ(kept->ticks, 2);
    // Cleans up by default, so the action and the timer are gone before the last reference is
    // dropped.
    kept->removeFromParent();
    kept->release();
    cleaned->release();
}

TEST_F(NodeTest, ActionsStartedOffStageWaitForEnter)
{
    CCNode* node = CCNode::create();
    auto* action = det::test::CountingAction::create();
    node->startAction(action);
    frames(2);
    // The action is registered but paused, since its node is not running. Entering the root starts
    // the steps, with no second startAction.
    EXPECT_EQ(action->steps, 0);
    CCNode* root = runningRoot();
    root->addChild(node);
    frames(1);
    EXPECT_EQ(action->steps, 1);
    EXPECT_EQ(node->findActionByTag(-1), action);
    node->stopAllActions();
}

TEST_F(NodeTest, UserObjectSetAgainStaysAlive)
{
    CCNode* node = CCNode::create();
    CCObject* object = new CCObject();
    node->setUserObject(object);
    object->release();
    // Setting the same object must not release the old value before retaining the new one: the
    // node holds the single reference, so the object would be freed in between.
    node->setUserObject(object);
    EXPECT_EQ(node->getUserObject(), object);
    EXPECT_EQ(object->retainCount(), 1u);
}

TEST_F(NodeTest, CascadedOpacityAndColourTruncate)
{
    CCNodeRGBA* parent = CCNodeRGBA::create();
    CCNodeRGBA* child = CCNodeRGBA::create();
    parent->addChild(child);
    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 64); // 128 x 128 / 255 = 64.25
    EXPECT_EQ(child->getOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    child->setColor(CCColorRGB8(200, 100, 255));
    parent->setColor(CCColorRGB8(128, 255, 0));
    // Per channel, own value times the parent's over 255: 200 x 128 / 255 = 100.4, cut to 100; 100
    // x 255 / 255 = 100; and 255 x 0 = 0.
    EXPECT_EQ(child->getDisplayedColor(), CCColorRGB8(100, 100, 0));
    // Cascading changes the displayed value alone. The colour that was set is kept, so a later
    // change of the parent can start from it again.
    EXPECT_EQ(child->getColor(), CCColorRGB8(200, 100, 255));
}

} // namespace
