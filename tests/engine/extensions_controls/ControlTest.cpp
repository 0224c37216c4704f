// The control base: states, target-action registration and removal, dispatch order, and where a
// touch lies relative to the control.
#include "engine/extensions/CCControl.h"

#include "ControlsFixture.h"
#include "engine/core/CCArray.h"
#include "engine/render/CCSprite.h"

namespace {

using engine::extension::CCControl;
using namespace engine::extension;

// Checks the plain control without a button's behaviour on top: its state flags, its lists of
// targets per event, its hit test and its touch registration. Each test starts with a control
// outside the scene, and those that need a stage or a parent add it themselves. Both recorders
// write to one log, so the order of calls across different targets can be compared directly.
// Targets are registered under a mask of event bits, and sending a mask walks the matching lists.
class ControlTest : public det::test::ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        control = CCControl::create();
        ASSERT_NE(control, nullptr);
        a = new det::test::EventRecorder(&log, "A");
        b = new det::test::EventRecorder(&log, "B");
    }
    void TearDown() override
    {
        // Each recorder was made with new, so the fixture gives up that reference itself.
        a->release();
        b->release();
        ControlsTest::TearDown();
    }
    ControlCallback onEvent = cccontrol_selector(det::test::EventRecorder::onEvent);
    ControlCallback onOther = cccontrol_selector(det::test::EventRecorder::onOther);
    CCControl* control = nullptr;
    std::vector<std::string> log;
    det::test::EventRecorder* a = nullptr;
    det::test::EventRecorder* b = nullptr;
};

TEST_F(ControlTest, StartsNormalAndEnabledAndTurnsDisabledAndBack)
{
    EXPECT_EQ(control->getState(), kCCControlStateNormal);
    EXPECT_TRUE(control->isEnabled());
    EXPECT_FALSE(control->isSelected());
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_EQ(control->getTouchPriority(), 1);
    control->setEnabled(false);
    EXPECT_EQ(control->getState(), kCCControlStateDisabled);
    // Selecting and highlighting set flags that can be read back, while the disabled state stays
    // as it was.
    control->setSelected(true);
    control->setHighlighted(true);
    // The base leaves the state value to its subclasses.
    EXPECT_EQ(control->getState(), kCCControlStateDisabled);
    EXPECT_TRUE(control->isSelected());
    EXPECT_TRUE(control->isHighlighted());
    control->setEnabled(true);
    // Enabling gives the normal state even though the selected and highlighted flags are still
    // set.
    EXPECT_EQ(control->getState(), kCCControlStateNormal);
}

TEST_F(ControlTest, AMaskRegistersOneInvocationPerBitAndSendsThemInRisingBitOrder)
{
    control->addTarget(a, onEvent, kCCControlEventValueChanged | kCCControlEventTouchDown | kCCControlEventTouchUpInside);
    control->addTarget(b, onEvent, kCCControlEventTouchUpInside);
    control->addTarget(a, onOther, kCCControlEventTouchUpInside);
    for (uint32_t bit = 0; bit < 9; ++bit) {
        const uint32_t event = 1u << bit;
        // Event 32 has three registrations: two actions of one target and one of the other. Events
        // 1 and 256 have one each from the three-bit mask, and the remaining six have an empty
        // list rather than none.
        const uint32_t expected = event == 32 ? 3 : (event == 1 || event == 256) ? 1 : 0;
        EXPECT_EQ(control->targetsForEvent(event)->count(), expected) << "event " << event;
    }
    auto* first = static_cast<CCInvocation*>(control->targetsForEvent(kCCControlEventTouchDown)->objectAtIndex(0));
    EXPECT_EQ(first->getControlEvent(), 1u);
    EXPECT_EQ(first->getTarget(), a);

    // The order in which the bits are written here does not matter: 1 goes out before 32 and 32
    // before 256. Within event 32 the targets follow the order of registration. The cancel event
    // has no targets and leaves nothing in the log.
    control->sendControlEvents(kCCControlEventValueChanged | kCCControlEventTouchUpInside | kCCControlEventTouchDown |
                               kCCControlEventTouchCancel);
    EXPECT_EQ(log, (std::vector<std::string>{"A:1", "A:32", "B:32", "A-other:32", "A:256"}));
    // Bits beyond the nine events register and send nothing.
    log.clear();
    control->addTarget(a, onEvent, 1u << 9);
    // Bits 9 to 31 are set here, including the 512 just registered, while the nine real events are
    // left out.
    control->sendControlEvents(0xFFFFFE00u);
    EXPECT_TRUE(log.empty());
}

TEST_F(ControlTest, RemovingMatchesTargetAndActionWithNullAsAny)
{
    struct Case {
        const char* name;
        // False passes null for that argument, which matches anything.
        bool target, action;  // give a and onEvent, or null
        std::vector<std::string> left;
    };
    const Case cases[] = {
        {"null target and action clear the list", false, false, {}},
        {"a target removes all its actions", true, false, {"B:32"}},
        {"an action removes it from every target", false, true, {"A-other:32"}},
        {"both remove that pair only", true, true, {"B:32", "A-other:32"}},
    };
    for (const Case& c : cases) {
        // A new control for each case keeps one removal from affecting the next.
        CCControl* fresh = CCControl::create();
        // The touch-down registration is never named in the removal, so it must survive even when
        // the other list is cleared.
        fresh->addTarget(a, onEvent, kCCControlEventTouchUpInside | kCCControlEventTouchDown);
        fresh->addTarget(b, onEvent, kCCControlEventTouchUpInside);
        fresh->addTarget(a, onOther, kCCControlEventTouchUpInside);
        fresh->removeTarget(c.target ? a : nullptr, c.action ? onEvent : nullptr, kCCControlEventTouchUpInside);
        log.clear();
        // What is left is read by sending the event, which shows both which registrations remain
        // and their order.
        fresh->sendControlEvents(kCCControlEventTouchUpInside);
        EXPECT_EQ(log, c.left) << c.name;
        // Other events keep their targets.
        EXPECT_EQ(fresh->targetsForEvent(kCCControlEventTouchDown)->count(), 1u) << c.name;
    }
}

TEST_F(ControlTest, AnInvocationWithoutTargetOrActionDoesNothing)
{
    CCInvocation::create(nullptr, onEvent, 1)->invoke(control);
    CCInvocation::create(a, nullptr, 1)->invoke(control);
    // The complete invocation is the one that logs, and it passes on the event it was created
    // with, 64.
    CCInvocation::create(a, onEvent, 64)->invoke(control);
    EXPECT_EQ(log, (std::vector<std::string>{"A:64"}));
}

// A target that removes the control from the scene, and every target of the event, when called.
class Remover : public engine::CCObject {
public:
    void onEvent(engine::CCObject* sender, uint32_t)
    {
        // The sender is the control whose event is being sent, so the target needs no pointer of
        // its own to it.
        auto* c = static_cast<CCControl*>(sender);
        // Null for both target and action clears the list for this event in the middle of its own
        // sending.
        c->removeTargetForEvent(nullptr, nullptr, kCCControlEventTouchUpInside);
        c->removeFromParent(true);
        ++calls;
    }
    int calls = 0;
};

TEST_F(ControlTest, AnActionMayRemoveTheControlAndItsTargetsWhileItIsSent)
{
    CCControl* owned = CCControl::create();
    scene->addChild(owned);
    Remover remover;
    // Registered before the recorder, so the recorder's entry is already gone from the list when
    // its turn comes. It is still called.
    owned->addTarget(&remover, cccontrol_selector(Remover::onEvent), kCCControlEventTouchUpInside);
    owned->addTarget(a, onEvent, kCCControlEventTouchUpInside);
    owned->sendControlEvents(kCCControlEventTouchUpInside);
    // The list as it was when sending began is walked to its end.
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A:32"}));
    EXPECT_EQ(owned->getParent(), nullptr);
}

TEST_F(ControlTest, TouchesAreInsideTheBoundingBoxEdgesIncludedInTheParentsSpace)
{
    engine::CCNode* parent = engine::CCNode::create();
    parent->setPosition(engine::CCPoint2D(20, 10));
    parent->setScale(2.0f);
    scene->addChild(parent);
    control->setContentSize(engine::CCSize2D(10, 5));
    control->setPosition(engine::CCPoint2D(5, 5));
    parent->addChild(control);
    // World box: x from 20 + 5*2 = 30 to 50, y from 10 + 5*2 = 20 to 30.
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{30, 20, true}, {50, 30, true}, {40, 25, true}, {29.5f, 25, false}, {40, 30.5f, false}};
    for (const Case& c : cases) {
        engine::CCTouch touch;
        // Touch points count y from the top of the view and the cases count it from the bottom.
        // World y = 20 becomes 120 - 20 = 100.
        touch.setTouchPoint(0, c.x, kHeight - c.y);
        EXPECT_EQ(control->isTouchInside(&touch), c.inside) << c.x << "," << c.y;
    }
    engine::CCTouch touch;
    touch.setTouchPoint(0, 40, kHeight - 25);
    // The location is in the control's own space, with the parent's scale undone: (40 - 30) / 2 =
    // 5 and (25 - 20) / 2 = 2.5.
    const engine::CCPoint2D local = control->getTouchLocation(&touch);
    EXPECT_NEAR(local.x, 5, 1e-4);
    EXPECT_NEAR(local.y, 2.5f, 1e-4);

    EXPECT_TRUE(control->hasVisibleParents());
    // The scene is the control's grandparent, so the check has to climb beyond the direct parent.
    scene->setVisible(false);
    EXPECT_FALSE(control->hasVisibleParents());
    scene->setVisible(true);
}

TEST_F(ControlTest, OpacityModifiesRGBReachesEveryColouredChild)
{
    engine::CCSprite* sprite = engine::CCSprite::create();
    engine::CCNode* plain = engine::CCNode::create();
    control->addChild(sprite);
    // A plain node has no colour settings and must be passed over without stopping the walk
    // through the children.
    control->addChild(plain);
    control->setOpacityModifiesRGB(false);
    EXPECT_FALSE(control->opacityModifiesRGB());
    EXPECT_FALSE(sprite->opacityModifiesRGB());
    control->setOpacityModifiesRGB(true);
    EXPECT_TRUE(control->opacityModifiesRGB());
    EXPECT_TRUE(sprite->opacityModifiesRGB());
}

TEST_F(ControlTest, ClaimsItsTouchesAtItsPriorityOnlyWhileOnStageAndTouchEnabled)
{
    scene->addChild(control);
    // Being on stage is not enough: without touch enabled the dispatcher has no handler for the
    // control.
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(director->getTouchDispatcher()->getTargetedHandlers(), control),
              nullptr);
    control->setTouchEnabled(true);
    EXPECT_NE(director->getTouchDispatcher()->findHandler(director->getTouchDispatcher()->getTargetedHandlers(), control),
              nullptr);
    // Leaving the stage takes the handler away although touch was not switched off, so the
    // dispatcher keeps no entry for a control outside the scene.
    control->removeFromParent(true);
    EXPECT_EQ(director->getTouchDispatcher()->findHandler(director->getTouchDispatcher()->getTargetedHandlers(), control),
              nullptr);
}

} // namespace
