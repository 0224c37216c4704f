// Touch dispatch: priorities, claiming and swallowing, standard sets, and registrations changed
// from inside a dispatch. Also the GL view's touch slots that feed it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FrameFixture.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCEGLViewProtocol.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTouchHandler.h"

using namespace engine;
using det::test::CallLog;

namespace {

// Can be registered either way: as a targeted delegate it gets single touches and answers
// touchBegan with the claims flag, as a standard one it gets whole sets. Each call becomes one log
// entry made of name, event and touch id or set size.
class Receiver : public CCObject, public CCTouchDelegate {
public:
    Receiver(std::string name, CallLog* log, bool claims = true) : m_name(std::move(name)), m_log(log), m_claims(claims) {}
    bool touchBegan(CCTouch* touch, CCEvent*) override
    {
        record("began", touch);
        // Runs in the middle of a dispatch, before the claim is returned, so a test can change
        // registrations while the handler lists are being walked.
        if (onBegan) onBegan();
        return m_claims;
    }
    void touchMoved(CCTouch* touch, CCEvent*) override { record("moved", touch); }
    void touchEnded(CCTouch* touch, CCEvent*) override { record("ended", touch); }
    void touchCancelled(CCTouch* touch, CCEvent*) override { record("cancelled", touch); }
    void touchesBegan(CCSet* set, CCEvent*) override { recordSet("touchesBegan", set); }
    void touchesMoved(CCSet* set, CCEvent*) override { recordSet("touchesMoved", set); }
    void touchesEnded(CCSet* set, CCEvent*) override { recordSet("touchesEnded", set); }
    void touchesCancelled(CCSet* set, CCEvent*) override { recordSet("touchesCancelled", set); }

    void record(const char* what, CCTouch* touch) { m_log->push_back(m_name + "." + what + std::to_string(touch->getID())); }
    void recordSet(const char* what, CCSet* set)
    {
        lastSet = set;
        lastIds.clear();
        for (CCObject* o : *set) lastIds.push_back(static_cast<CCTouch*>(o)->getID());
        // The set's order depends on addresses, so the ids are sorted to make them comparable.
        std::sort(lastIds.begin(), lastIds.end());
        m_log->push_back(m_name + "." + what + "x" + std::to_string(set->count()));
    }
    std::function<void()> onBegan;
    CCSet* lastSet = nullptr; // only compared, never read: the set may be gone
    std::vector<int> lastIds;

private:
    std::string m_name;
    CallLog* m_log;
    bool m_claims;
};

class TouchTest : public det::test::FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Fetched after the base set-up, which provides the director.
        dispatcher = director->getTouchDispatcher();
    }
    // Autoreleased, and no test on this fixture runs a frame by itself, so a receiver can still be
    // used after the dispatcher has dropped it.
    Receiver* receiver(const std::string& name, bool claims = true)
    {
        auto* r = new Receiver(name, &log, claims);
        r->autorelease();
        return r;
    }
    CCTouch* touch(int id)
    {
        auto* t = new CCTouch();
        // The position follows from the id: touch 3 lies at (30, 20).
        t->setTouchPoint(id, 10.0f * id, 20.0f);
        t->autorelease();
        return t;
    }
    CCSet* setOf(std::initializer_list<CCTouch*> touches)
    {
        CCSet* set = CCSet::create();
        for (CCTouch* t : touches) set->addObject(t);
        return set;
    }
    CCTouchDispatcher* dispatcher = nullptr;
    CallLog log;
};

TEST_F(TouchTest, TargetedHandlersByPriorityNewestFirstAmongEquals)
{
    dispatcher->addTargetedDelegate(receiver("A", false), 0, false);
    dispatcher->addTargetedDelegate(receiver("B", false), 0, false);
    dispatcher->addTargetedDelegate(receiver("C", false), -128, false);
    dispatcher->addTargetedDelegate(receiver("D", false), 5, false);
    dispatcher->touchesBegan(setOf({touch(0)}), nullptr);
    // Lower priority values come first: C at -128, then the two at 0 with the later B ahead of A,
    // then D at 5. All of them refuse, so each is offered the touch.
    EXPECT_EQ(log, (CallLog{"C.began0", "B.began0", "A.began0", "D.began0"}));
}

TEST_F(TouchTest, SwallowingClaimHidesTouchFromLaterTargetedAndStandardHandlers)
{
    Receiver* swallower = receiver("S");
    dispatcher->addTargetedDelegate(swallower, -1, true);
    dispatcher->addTargetedDelegate(receiver("late"), 0, false);
    Receiver* standard = receiver("std");
    dispatcher->addStandardDelegate(standard, 0);
    // S claims touch 0 only.
    swallower->onBegan = nullptr;
    CCTouch* t0 = touch(0);
    dispatcher->touchesBegan(setOf({t0}), nullptr);
    // The swallowed touch was the only one in the set, so nothing is left for late, and the
    // standard phase makes no call at all.
    EXPECT_EQ(log, (CallLog{"S.began0"}));

    // A refusing swallower lets the touch go on to everyone.
    log.clear();
    Receiver* refuser = receiver("R", false);
    dispatcher->addTargetedDelegate(refuser, -2, true);
    CCTouch* t1 = touch(1);
    // At priority -1, S would otherwise claim and swallow touch 1 before late is asked.
    dispatcher->removeDelegate(swallower);
    dispatcher->touchesBegan(setOf({t1}), nullptr);
    EXPECT_EQ(log, (CallLog{"R.began1", "late.began1", "std.touchesBeganx1"}));

    // A claim without swallowing: later handlers and the standard phase still see it; only the
    // claimer hears its end.
    log.clear();
    // Needs the same touch object as the began, because a claim is stored as that object. R
    // refused it and so hears nothing of the end.
    dispatcher->touchesEnded(setOf({t1}), nullptr);
    EXPECT_EQ(log, (CallLog{"late.ended1", "std.touchesEndedx1"}));
}

TEST_F(TouchTest, OnlyStandardHandlersGetTheGivenSetItself)
{
    Receiver* standard = receiver("std");
    dispatcher->addStandardDelegate(standard, 0);
    CCSet* set = setOf({touch(0), touch(1)});
    dispatcher->touchesBegan(set, nullptr);
    // Compares pointers: with no targeted handler that could take touches out, the set is passed
    // on as it came, without a copy.
    EXPECT_EQ(standard->lastSet, set);
    EXPECT_EQ(log, (CallLog{"std.touchesBeganx2"}));
}

TEST_F(TouchTest, UnclaimedMoveReachesOnlyStandardHandlers)
{
    dispatcher->addTargetedDelegate(receiver("T"), 0, true);
    dispatcher->addStandardDelegate(receiver("std"), 0);
    // No began went before, so T holds no claim on touch 3. Its swallow flag hides the touch from
    // others just when T has claimed it.
    dispatcher->touchesMoved(setOf({touch(3)}), nullptr);
    EXPECT_EQ(log, (CallLog{"std.touchesMovedx1"}));
}

TEST_F(TouchTest, RemovalFromInsideBeganWaitsForTheEndOfTheDispatch)
{
    Receiver* a = receiver("A", false);
    a->onBegan = [&] {
        dispatcher->removeDelegate(a);
        // Asking twice in one dispatch must still take out one handler and leave B alone.
        dispatcher->removeDelegate(a);
    };
    dispatcher->addTargetedDelegate(a, 0, false);
    dispatcher->addTargetedDelegate(receiver("B", false), 1, false);
    CCTouch* t = touch(0);
    dispatcher->touchesBegan(setOf({t, touch(1)}), nullptr);
    // A stays registered for the rest of the dispatch: it is offered the second touch too (the
    // set's order is by address, so only the pairs are fixed).
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].substr(0, 7), "A.began");
    // Cutting the two characters of "A." leaves "began" and the id, so B must have been offered
    // the same touch as A just before. Each touch passes through all handlers before the next one
    // starts.
    EXPECT_EQ(log[1], "B." + log[0].substr(2));
    EXPECT_EQ(log[2].substr(0, 7), "A.began");
    EXPECT_NE(log[2], log[0]);
    // Checked after the dispatch has returned, which is when the delayed removal is carried out.
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(dispatcher->findHandler(dispatcher->getTargetedHandlers(), a), nullptr);
}

TEST_F(TouchTest, RegistrationChangesInsideADispatchCancelOut)
{
    Receiver* fresh = receiver("fresh");
    Receiver* old = receiver("old", false);
    dispatcher->addTargetedDelegate(old, 7, false);
    Receiver* trigger = receiver("trigger", false);
    trigger->onBegan = [&] {
        // An add and a remove of the same receiver within one dispatch leave it unregistered.
        dispatcher->addTargetedDelegate(fresh, 0, true);
        dispatcher->removeDelegate(fresh);
        dispatcher->removeDelegate(old);
        // The reverse order withdraws the pending removal instead of making a new handler, so the
        // priority of -50 and the swallow flag given here have no effect: old stays at 7.
        dispatcher->addTargetedDelegate(old, -50, true);
    };
    dispatcher->addTargetedDelegate(trigger, 0, false);
    dispatcher->touchesBegan(setOf({touch(0)}), nullptr);
    CCArray* list = dispatcher->getTargetedHandlers();
    EXPECT_EQ(dispatcher->findHandler(list, fresh), nullptr);
    CCTouchHandler* kept = dispatcher->findHandler(list, old);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getPriority(), 7);

    // removeAllDelegates during a dispatch waits for its end, then empties both lists.
    trigger->onBegan = [&] { dispatcher->removeAllDelegates(); };
    dispatcher->addStandardDelegate(receiver("std"), 0);
    log.clear();
    dispatcher->touchesBegan(setOf({touch(1)}), nullptr);
    // The standard handler is still served in the dispatch that asked for the removal.
    EXPECT_EQ(log.back(), "std.touchesBeganx1");
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 0u);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
}

TEST_F(TouchTest, SwitchedOffDispatchDropsTouchesAndKeepsClaims)
{
    Receiver* r = receiver("R");
    dispatcher->addTargetedDelegate(r, 0, true);
    CCTouch* t = touch(0);
    dispatcher->touchesBegan(setOf({t}), nullptr);
    dispatcher->setDispatchEvents(false);
    // Dropped entirely: R gets no call, and the touch remains among its claims.
    dispatcher->touchesEnded(setOf({t}), nullptr);
    // The cast relies on the handler coming from the targeted list. The list keeps the handler
    // alive, so the pointer stays usable while R is registered.
    auto* handler = static_cast<CCTargetedTouchHandler*>(dispatcher->findHandler(dispatcher->getTargetedHandlers(), r));
    EXPECT_TRUE(handler->getClaimedTouches()->containsObject(t));
    EXPECT_EQ(log, (CallLog{"R.began0"}));
    dispatcher->setDispatchEvents(true);
    // Because the claim survived, the same end now reaches R and releases it.
    dispatcher->touchesEnded(setOf({t}), nullptr);
    EXPECT_FALSE(handler->getClaimedTouches()->containsObject(t));
}

TEST_F(TouchTest, DuplicateRegistrationKeepsTheFirstAndNonObjectsAreRefused)
{
    Receiver* r = receiver("R");
    dispatcher->addTargetedDelegate(r, 3, true);
    // Ignored as a whole; neither the new priority nor the new swallow flag replaces the first
    // ones.
    dispatcher->addTargetedDelegate(r, -3, false);
    EXPECT_EQ(dispatcher->getTargetedHandlers()->count(), 1u);
    EXPECT_EQ(static_cast<CCTouchHandler*>(dispatcher->getTargetedHandlers()->objectAtIndex(0))->getPriority(), 3);

    struct NotAnObject : CCTouchDelegate {};
    NotAnObject plain;
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    dispatcher->addStandardDelegate(&plain, 0);
    // The sink writes into the local vector, so it must be removed before that goes out of scope.
    setLogSink(nullptr);
    EXPECT_EQ(dispatcher->getStandardHandlers()->count(), 0u);
    EXPECT_EQ(lines.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The GL view's side: five slots, slot index as touch id.

class TestView : public CCEGLViewProtocol {
public:
    // Sets the frame size at construction, because the scales worked out by setDesignResolution
    // are derived from it.
    TestView(float w, float h) { resizeFrame(w, h); }
    void shutDown() override {}
    bool isReady() override { return true; }
    void swapBuffers() override {}
    void setKeyboardShown(bool) override {}
};

TEST_F(TouchTest, ViewTracksFiveFingersBySlotAndFreesSlotsOnEnd)
{
    TestView view(1024, 768);
    view.setDesignResolution(1024, 768, kCCResolutionNoBorder);
    view.setTouchDelegate(dispatcher);
    Receiver* standard = receiver("std");
    dispatcher->addStandardDelegate(standard, 0);

    intptr_t ids[6] = {100, 101, 102, 103, 104, 105};
    float xs[6] = {1, 2, 3, 4, 5, 6};
    float ys[6] = {0, 0, 0, 0, 0, 0};
    // Six fingers go down but there are five slots, so the last, 105, gets no touch and the set
    // holds five.
    view.onTouchesBegin(6, ids, xs, ys);
    EXPECT_EQ(log, (CallLog{"std.touchesBeganx5"}));
    EXPECT_EQ(standard->lastIds, (std::vector<int>{0, 1, 2, 3, 4}));

    // The sixth finger is ignored in its moves and end too; an untracked end still reports.
    log.clear();
    view.onTouchesMove(1, &ids[5], &xs[5], &ys[5]);
    view.onTouchesEnd(1, &ids[5], &xs[5], &ys[5]);
    EXPECT_EQ(log, (CallLog{}));

    // Lifting the finger of slot 2 frees it for the next new finger.
    view.onTouchesEnd(1, &ids[2], &xs[2], &ys[2]);
    intptr_t fresh = 200;
    // Slot 2 is the one free slot, so finger 200 becomes touch 2: ids are reused and do not
    // identify a finger beyond its lifting.
    view.onTouchesBegin(1, &fresh, &xs[0], &ys[0]);
    EXPECT_EQ(standard->lastIds, (std::vector<int>{2}));
    // Takes up what is still down, namely 100, 101, 103 and 104; the ids without a slot are passed
    // over. Finger 200 follows on the next line.
    view.onTouchesCancel(6, ids, xs, ys);
    view.onTouchesEnd(1, &fresh, xs, ys);
}

TEST_F(TouchTest, ViewDesignResolutionPolicies)
{
    TestView view(1136, 640);
    view.setDesignResolution(1024, 768, kCCResolutionNoBorder);
    // The ratios are 1136 / 1024 = 1.109375 and 640 / 768 = 0.833. No border takes the larger for
    // both axes, so the design fills the frame and is cut at top and bottom.
    EXPECT_FLOAT_EQ(view.getScaleX(), 1.109375f);
    EXPECT_FLOAT_EQ(view.getScaleY(), 1.109375f);
    // The height becomes 768 x 1.109375 = 852, and (640 - 852) / 2 = -106 centres it.
    EXPECT_TRUE(view.viewportRect().equals(CCRect2D(0, -106, 1136, 852)));
    // 640 / 1.109375 = 576.9 design units stay visible. The rest is split evenly, so the origin
    // below is at (768 - 576.9) / 2 = 95.5.
    EXPECT_NEAR(view.visibleSize().height, 576.9f, 0.05f);
    EXPECT_NEAR(view.visibleOrigin().y, 95.5f, 0.05f);

    view.setDesignResolution(1024, 768, kCCResolutionFixedHeight);
    // The height stays 768 at a scale of 640 / 768; the width is 1136 / 0.8333 = 1363.2, rounded
    // up to a whole 1364.
    EXPECT_FLOAT_EQ(view.designResolution().width, 1364.0f);
    view.setDesignResolution(0, 768, kCCResolutionShowAll);
    // A width of 0 makes the call refuse as a whole, so the policy set before stays in force.
    EXPECT_EQ(view.getPolicy(), kCCResolutionFixedHeight);
}

} // namespace
