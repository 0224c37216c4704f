// Timed actions through the real director and a manual clock: composite timing per frame,
// property actions, reverses and copies.
#include <gtest/gtest.h>

#include <cstdio>

#include "FrameFixture.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCNodeRGBA.h"

using namespace engine;
using det::test::CallLog;

namespace {

// Duration 0: a sequence reaches it at once.
class InstantRecorder : public CCActionInstant {
public:
    // Hands the new object's single reference to the autorelease pool, so the sequence or node it
    // is given to has to retain it before the pool drains.
    static InstantRecorder* create(const std::string& name, CallLog* log)
    {
        auto* r = new InstantRecorder();
        r->m_name = name;
        r->m_log = log;
        r->autorelease();
        return r;
    }
    void startWithTarget(CCNode* target) override
    {
        m_log->push_back(m_name + ".start");
        CCActionInstant::startWithTarget(target);
    }
    // Compares with exactly 1.0 and logs a question mark for any other progress, so a sequence
    // that hands an instant action something like 0.99 fails the log comparison instead of being
    // rounded into a match.
    void update(float t) override { m_log->push_back(m_name + (t == 1.0f ? ".update(1.00)" : ".update(?)")); }
    void stop() override
    {
        m_log->push_back(m_name + ".stop");
        CCActionInstant::stop();
    }

private:
    std::string m_name;
    CallLog* m_log = nullptr;
};

// Logs "<name>.start", "<name>.update(<t>)" with two decimals, "<name>.stop".
class Recorder : public CCActionInterval {
public:
    static Recorder* create(const std::string& name, float duration, CallLog* log)
    {
        auto* r = new Recorder();
        r->initWithDuration(duration);
        r->m_name = name;
        r->m_log = log;
        r->autorelease();
        return r;
    }
    // Ignores the zone and builds a fresh autoreleased recorder; the extra retain leaves the
    // caller owning one reference, as with other copies. The copy keeps the name and log pointer,
    // so its entries look the same as the original's.
    CCObject* copyIntoZone(CCCopyZone*) override { return create(m_name, m_duration, m_log)->retainAndReturn(); }
    void startWithTarget(CCNode* target) override
    {
        m_log->push_back(m_name + ".start");
        CCActionInterval::startWithTarget(target);
    }
    void update(float t) override
    {
        char text[32];
        // Two decimals hide float noise from summed frame times: 0.0333 of 0.05 s is 0.6667 and
        // logs as "0.67".
        std::snprintf(text, sizeof text, "%.2f", t);
        m_log->push_back(m_name + ".update(" + text + ")");
    }
    void stop() override
    {
        m_log->push_back(m_name + ".stop");
        CCActionInterval::stop();
    }
    // Marks the name with an apostrophe so reversed entries can be told apart, and keeps the
    // duration. Returning a real action rather than null is what lets a composite of recorders be
    // reversed.
    CCFiniteTimeAction* reverse() override { return create(m_name + "'", m_duration, m_log); }
    // Balances the release still pending in the pool: after the drain, the reference taken here
    // remains for the caller.
    CCObject* retainAndReturn()
    {
        retain();
        return this;
    }

private:
    std::string m_name;
    CallLog* m_log = nullptr;
};

// Offers two ways of driving actions: through a running scene and the director's frames, or by
// calling startWithTarget and update by hand on a loose node. Recorders keep a raw pointer to the
// log member, which is new for each test.
class IntervalTest : public det::test::FrameTest {
protected:
    // A running scene with one coloured node on it.
    CCNodeRGBA* stageNode()
    {
        CCScene* scene = CCScene::create();
        CCNodeRGBA* node = CCNodeRGBA::create();
        scene->addChild(node);
        director->runWithScene(scene);
        // Needed before any action is started: a node that has not entered keeps its actions
        // paused, which would shift the expected progress by a frame. The frame also drains the
        // pool, so tests create their actions after calling this helper.
        frame(); // the scene enters
        return node;
    }
    CallLog log;
};

TEST_F(IntervalTest, SequenceFinishesTheFirstActionBeforeTheSecondWhenAFrameJumpsTheSplit)
{
    CCNode* node = stageNode();
    // 0.05 s then 0.1 s, frames of 1/30 s: the third frame crosses the split at 1/3.
    node->startAction(CCSequence::create(Recorder::create("a", 0.05f, &log), Recorder::create("b", 0.1f, &log), nullptr));
    // The first frame gives progress 0, so five steps of 1/30 s remain. Over 0.15 s they give
    // 0.22, 0.44, 0.67, 0.89 and a last one held at 1. The second of them is past the split, so b
    // gets (0.44 - 0.33) / 0.67 = 0.17.
    frames(6);
    EXPECT_EQ(log, (CallLog{"a.start", "a.update(0.00)",                                // frame 1: progress 0
                            "a.update(0.67)",                                           // 1/30 of 0.05
                            "a.update(1.00)", "a.stop", "b.start", "b.update(0.17)",    // across the split
                            "b.update(0.50)", "b.update(0.83)",
                            "b.update(1.00)", "b.stop"}));                              // done: stopped
}

TEST_F(IntervalTest, SequenceWhoseFirstActionIsInstantRunsItInTheFirstFrame)
{
    CCNode* node = stageNode();
    // The split is 0 / 0.1 = 0, so progress 0 of the first frame is already at the split: the
    // instant action is started, updated to 1 and stopped before b starts in that same frame.
    node->startAction(CCSequence::create(InstantRecorder::create("zero", &log), Recorder::create("b", 0.1f, &log), nullptr));
    frame();
    EXPECT_EQ(log, (CallLog{"zero.start", "zero.update(1.00)", "zero.stop", "b.start", "b.update(0.00)"}));
}

TEST_F(IntervalTest, SequenceFallingBackBelowTheSplitUndoesTheSecondAction)
{
    // An overshooting ease can push a sequence's progress back under its split.
    auto* sequence = CCSequence::createFromPair(Recorder::create("a", 0.5f, &log), Recorder::create("b", 0.5f, &log));
    // Driven by hand, since no director step would produce progress that runs backwards.
    sequence->startWithTarget(CCNode::create());
    // Jumps straight past the split of 0.5 without a ever having run, so a still gets its full
    // start, update(1) and stop before b starts at (0.75 - 0.5) / 0.5 = 0.5.
    sequence->update(0.75f);
    // Going back, b is first returned to progress 0 and stopped, which takes its effect off the
    // target; then a is started a second time and updated to 0.25 / 0.5 = 0.5.
    sequence->update(0.25f);
    EXPECT_EQ(log, (CallLog{"a.start", "a.update(1.00)", "a.stop", "b.start", "b.update(0.50)", "b.update(0.00)", "b.stop", "a.start",
                            "a.update(0.50)"}));
    // Stop has to reach the child that is active now. That is a again, not b, which was stopped on
    // the way back.
    sequence->stop();
    EXPECT_EQ(log.back(), "a.stop");
}

TEST_F(IntervalTest, SequenceListsNestToTheLeftAndOneActionGetsAFiller)
{
    auto* a = Recorder::create("a", 1.0f, &log);
    auto* b = Recorder::create("b", 2.0f, &log);
    auto* c = Recorder::create("c", 3.0f, &log);
    // A list folds from the left, so a, b, c becomes ((a, b), c): the outer second is c itself and
    // the outer first is a sequence of 3 s.
    auto* outer = static_cast<CCSequence*>(CCSequence::create(a, b, c, nullptr));
    EXPECT_FLOAT_EQ(outer->getDuration(), 6.0f);
    EXPECT_EQ(outer->getSecond(), c);
    auto* inner = dynamic_cast<CCSequence*>(outer->getFirst());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getFirst(), a);
    outer->startWithTarget(CCNode::create());
    // The inner pair lasts 1 + 2 = 3 s of 6 s, hence 0.5.
    EXPECT_FLOAT_EQ(outer->getSplit(), 0.5f);
    // No update came between start and stop, so the sequence is stopped before it has started
    // either child.
    outer->stop();

    auto* single = static_cast<CCSequence*>(CCSequence::create(a, nullptr));
    // The filler adds no time: the pair lasts as long as a alone.
    EXPECT_FLOAT_EQ(single->getDuration(), 1.0f);
    EXPECT_NE(dynamic_cast<ExtraAction*>(single->getSecond()), nullptr);
    // The list ends at its first null, so this one is empty, and an empty list gives null instead
    // of a sequence. Callers have to expect that.
    EXPECT_EQ(CCSequence::create(nullptr), nullptr);
    EXPECT_EQ(CCSequence::createFromArray(nullptr), nullptr);
}

TEST_F(IntervalTest, SpawnRunsSideBySideWithTheShorterOneFollowedByADelay)
{
    CCNode* node = stageNode(); // first: its frame drains the pool
    auto* spawn = static_cast<CCSpawn*>(CCSpawn::create(Recorder::create("a", 1.0f, &log), Recorder::create("b", 3.0f, &log), nullptr));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 3.0f);
    auto* wrapped = dynamic_cast<CCSequence*>(spawn->getFirst());
    ASSERT_NE(wrapped, nullptr);
    // The shorter action is paired with a delay of 3 - 1 = 2 s so that both halves last equally
    // long and the spawn can pass one progress value to both.
    EXPECT_NE(dynamic_cast<CCDelayTime*>(wrapped->getSecond()), nullptr);
    EXPECT_FLOAT_EQ(wrapped->getSecond()->getDuration(), 2.0f);

    log.clear();
    node->startAction(spawn);
    clock.advanceMicros(1500000);
    director->mainLoop(); // first step: progress 0
    clock.advanceMicros(1500000);
    // Progress is 1.5 / 3 = 0.5. The wrapped sequence has its split at 1/3, so a is finished with
    // update(1) and stopped while the silent delay takes over. b.start comes before a.start in the
    // log because the sequence starts a in its first update, not when it is started itself.
    director->mainLoop(); // 1.5 of 3 s: a is past its end, b halfway
    // The spawn starts its stored actions; the wrapped one is a sequence, which starts a itself.
    EXPECT_EQ(log, (CallLog{"b.start", "a.start", "a.update(0.00)", "b.update(0.00)", "a.update(1.00)", "a.stop",
                            "b.update(0.50)"}));
}

TEST_F(IntervalTest, RepeatForeverCarriesTheOvershootIntoTheNextCycle)
{
    CCNode* node = stageNode();
    node->startAction(CCRepeatForever::create(Recorder::create("r", 1.0f, &log)));
    // Drops the r.start logged by startAction; the r.start expected below is therefore the one
    // from the restart.
    log.clear();
    // Five steps of 0.4 s on a 1 s action: the first counts as 0, then 0.4, 0.8 and 1.2. At 1.2
    // the cycle is closed with update(1), the action is started again at 0 and at once advanced by
    // the 0.2 s left over, so the next frame shows 0.6. Without the carry every cycle would lose
    // part of a frame.
    for (int i = 0; i < 5; ++i) {
        clock.advanceMicros(400000);
        director->mainLoop();
    }
    EXPECT_EQ(log, (CallLog{"r.update(0.00)", "r.update(0.40)", "r.update(0.80)", "r.update(1.00)", "r.start", "r.update(0.00)",
                            "r.update(0.20)", "r.update(0.60)"}));
}

TEST_F(IntervalTest, MovesAddUpAndZeroDurationMovesOnTheSecondFrame)
{
    CCNode* node = stageNode();
    // Both moves change the same position during the same frames. Each has to add its own share to
    // where the node is now; writing its start plus its own offset would wipe out the other's
    // progress.
    node->startAction(CCMoveBy::create(0.1f, CCPoint2D(30, 0)));
    node->startAction(CCMoveBy::create(0.1f, CCPoint2D(0, 60)));
    frames(4);
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.0f, 1e-3f);

    // Progress is still 0 on the first frame even when the duration is 0, so x stays at 30 and the
    // whole offset arrives with the second frame.
    node->startAction(CCMoveBy::create(0.0f, CCPoint2D(5, 5)));
    frame();
    EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3f);
    frame();
    EXPECT_NEAR(node->getPositionX(), 35.0f, 1e-3f);

    node->startAction(CCMoveTo::create(0.1f, CCPoint2D(0, 0)));
    frames(4);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-3f);
}

TEST_F(IntervalTest, BezierPathsPassThroughTheirEndPoint)
{
    CCNode* node = CCNode::create();
    node->setPosition(CCPoint2D(10, 10));
    // The initialisers are the end point, then control points 1 and 2, all relative to the node's
    // position at the start.
    CCBezierControlPoints by{CCPoint2D(100, 0), CCPoint2D(0, 50), CCPoint2D(100, 50)};
    auto* bezier = CCBezierBy::create(1.0f, by);
    bezier->startWithTarget(node);
    bezier->update(0.5f);
    // At t = 0.5 the cubic weights are 0.125, 0.375, 0.375 and 0.125, and the start point counts
    // as (0, 0). That gives x = 10 + 37.5 + 12.5 = 60 and, below, y = 10 + 18.75 + 18.75 = 47.5.
    EXPECT_NEAR(node->getPositionX(), 10.0f + 0.375f * 0 + 0.375f * 100 + 0.125f * 100, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 10.0f + 0.375f * 50 + 0.375f * 50, 1e-4f);
    bezier->update(1.0f);
    EXPECT_TRUE(node->getPosition().equals(CCPoint2D(110, 10)));

    CCBezierControlPoints to{CCPoint2D(0, 0), CCPoint2D(50, 50), CCPoint2D(60, 60)};
    auto* absolute = CCBezierTo::create(1.0f, to);
    absolute->startWithTarget(node);
    absolute->update(1.0f);
    EXPECT_TRUE(node->getPosition().equals(CCPoint2D(0, 0)));
    // The reverse is a relative path built from the offsets worked out at the last start, so it
    // depends on the action having been started.
    auto* back = dynamic_cast<CCBezierBy*>(absolute->reverse());
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getPoints().endPosition.equals(CCPoint2D(110, 10)));
    // Relative points of the last start were end (-110, -10), c1 (-60, 40), c2 (-50, 50).
    EXPECT_TRUE(back->getPoints().controlPoint1.equals(CCPoint2D(60, 60)));
    // Walking the path backwards swaps the control points and measures them from the old end: c1 -
    // end = (-60 + 110, 40 + 10) = (50, 50), and in the same way c2 - end = (60, 60) becomes the
    // first.
    EXPECT_TRUE(back->getPoints().controlPoint2.equals(CCPoint2D(50, 50)));
}

TEST_F(IntervalTest, RotateToTurnsTheShortWay)
{
    struct Case {
        float from, to, difference;
    };
    // A difference beyond 180 degrees either way is corrected by one turn: 10 - 350 = -340 becomes
    // 20, and 190 becomes -170. Just one turn is taken off, so 0 to 720 still turns by 360. The
    // start is first reduced to within a turn: 710 counts as 350, which leaves 10 to go.
    const Case cases[] = {{350, 10, 20}, {10, 350, -20}, {-190, 0, -170}, {0, 720, 360}, {710, 0, 10}};
    for (const Case& c : cases) {
        CCNode* node = CCNode::create();
        node->setRotation(c.from);
        auto* rotate = CCRotateTo::create(1.0f, c.to);
        rotate->startWithTarget(node);
        rotate->update(0.0f);
        // Read back after update(0) instead of using c.from, because the action may write the
        // start angle reduced by whole turns; against 710 the result would look wrong by 360.
        float start = node->getRotation();
        rotate->update(1.0f);
        EXPECT_NEAR(node->getRotation() - start, c.difference, 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST_F(IntervalTest, ScaleRotateByFadeAndTintFollowProgress)
{
    CCNodeRGBA* node = CCNodeRGBA::create();
    node->setScale(2.0f);
    node->setRotation(10.0f);
    // Each axis runs from the current scale of 2 to its own target, so halfway is 3 for x and 1.5
    // for y.
    auto* scale = CCScaleTo::create(1.0f, 4.0f, 1.0f);
    scale->startWithTarget(node);
    scale->update(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    auto* rotate = CCRotateBy::create(1.0f, 90.0f);
    rotate->startWithTarget(node);
    rotate->update(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 55.0f);

    auto* fadeIn = CCFadeIn::create(1.0f);
    fadeIn->startWithTarget(node);
    fadeIn->update(0.5f);
    // 255 x 0.5 = 127.5, cut off rather than rounded up.
    EXPECT_EQ(node->getOpacity(), 127);
    auto* fadeTo = CCFadeTo::create(1.0f, 27);
    fadeTo->startWithTarget(node);
    fadeTo->update(0.5f);
    // The fade starts from the opacity the previous one left: 127 + (27 - 127) x 0.5 = 77.
    EXPECT_EQ(node->getOpacity(), 77);
    node->setColor(CCColorRGB8(0, 100, 255));
    auto* tint = CCTintTo::create(1.0f, 255, 0, 255);
    tint->startWithTarget(node);
    tint->update(0.5f);
    EXPECT_EQ(node->getColor(), CCColorRGB8(127, 50, 255));

    // Colour actions on a node without colour, and property actions without a target, do nothing.
    CCNode* plain = CCNode::create();
    // Starting the same action again replaces its target. These last calls have no expectation
    // after them; they pass by returning normally.
    fadeIn->startWithTarget(plain);
    fadeIn->update(1.0f);
    CCMoveBy* move = CCMoveBy::create(1.0f, CCPoint2D(1, 1));
    move->update(1.0f);
}

TEST_F(IntervalTest, ReversesAreTheOnesListed)
{
    EXPECT_TRUE(static_cast<CCMoveBy*>(CCMoveBy::create(1, CCPoint2D(3, 4))->reverse())->getDelta().equals(CCPoint2D(-3, -4)));
    auto* moveTo = CCMoveTo::create(1, CCPoint2D(10, 0));
    // The offset is worked out at the start, so the reverse of a move that never ran goes nowhere.
    EXPECT_TRUE(static_cast<CCMoveBy*>(moveTo->reverse())->getDelta().equals(CCPoint2D(0, 0))); // before any start
    CCNode* node = CCNode::create();
    node->setPosition(CCPoint2D(4, 0));
    moveTo->startWithTarget(node);
    // From x = 4 to x = 10 is an offset of 6, hence -6 for the way back.
    EXPECT_TRUE(static_cast<CCMoveBy*>(moveTo->reverse())->getDelta().equals(CCPoint2D(-6, 0)));
    // A null reverse is a normal answer for these absolute actions, so code that reverses
    // arbitrary actions has to check for it.
    EXPECT_EQ(CCRotateTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(CCScaleTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(CCFadeTo::create(1, 5)->reverse(), nullptr);
    EXPECT_EQ(CCTintTo::create(1, 5, 5, 5)->reverse(), nullptr);
    EXPECT_NE(dynamic_cast<CCFadeOut*>(CCFadeIn::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCFadeIn*>(CCFadeOut::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCDelayTime*>(CCDelayTime::create(1)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<CCRotateBy*>(CCRotateBy::create(1, 5)->reverse()), nullptr);

    auto* sequence = static_cast<CCSequence*>(
        CCSequence::create(Recorder::create("a", 1, &log), Recorder::create("b", 2, &log), nullptr)->reverse());
    ASSERT_NE(sequence, nullptr);
    // The reverse also swaps the order: the 2 s recorder comes first now.
    EXPECT_FLOAT_EQ(sequence->getFirst()->getDuration(), 2.0f);
    EXPECT_NE(dynamic_cast<CCRepeatForever*>(CCRepeatForever::create(CCFadeIn::create(1))->reverse()), nullptr);
    // A composite over an action without a reverse has none (and builds no pair with a null).
    EXPECT_EQ(CCSequence::create(CCFadeIn::create(1), CCRotateTo::create(1, 3), nullptr)->reverse(), nullptr);
    EXPECT_EQ(CCSpawn::create(CCFadeIn::create(1), CCScaleTo::create(1, 3), nullptr)->reverse(), nullptr);
    EXPECT_EQ(CCRepeatForever::create(CCTintTo::create(1, 1, 1, 1))->reverse(), nullptr);
}

TEST_F(IntervalTest, CopiesRunIndependentlyOnAnotherNode)
{
    CCNode* first = stageNode();
    CCNode* second = CCNode::create();
    // The same running parent makes the second node run as well; off stage its copy would stay
    // paused.
    first->getParent()->addChild(second);
    auto* move = CCSequence::create(CCMoveBy::create(0.1f, CCPoint2D(10, 0)), CCMoveBy::create(0.1f, CCPoint2D(0, 10)), nullptr);
    move->setTag(9);
    auto* copy = static_cast<CCFiniteTimeAction*>(move->copy());
    // copy() returns a reference the caller owns. The pool takes it over here, so the copy must be
    // started before the next frame drains it.
    copy->autorelease();
    EXPECT_EQ(copy->getTag(), 9);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
    first->startAction(move);
    second->startAction(copy);
    // One frame at progress 0 plus seven steps of 1/30 s cover 0.23 s, a little more than the 0.2
    // s needed, so rounding cannot leave the moves short.
    frames(8);
    EXPECT_TRUE(first->getPosition().equals(CCPoint2D(10, 10)));
    // If the copy shared its inner moves with the original, starting it would retarget them and
    // the two nodes would not both arrive at (10, 10).
    EXPECT_TRUE(second->getPosition().equals(CCPoint2D(10, 10)));
}

} // namespace
