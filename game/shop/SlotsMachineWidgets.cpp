/*
 * Builds the slot machine's visible parts as nodes: a reel cell with its picture and amount, the
 * pull arm and a two-state lamp. Each create() passes a new object and the result of its init to
 * finishCreate. The arm remembers the knob's rest position from init, and pull() starts a timed
 * movement that ends by calling release(), which brings both sprites back to rest. Nothing here
 * picks prizes or counts chips.
 */
#include "game/shop/SlotsMachineWidgets.h"

#include <cmath>
#include <string>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/FontNames.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "game/ui/DetSprite.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {

constexpr float kPrizeScale = 2.0f;
constexpr float kPullStep = 0.05f;
constexpr float kPullHold = 0.3f;

} // namespace

SingleSlotItem* SingleSlotItem::create(SlotsRewardDefinition* reward)
{
    auto* item = new SingleSlotItem();
    return finishCreate(item, item->initWith(reward));
}

// A null or SlotsRewardNone reward still succeeds: the cell keeps its full size but gets no
// picture or label, so it shows as a blank.
bool SingleSlotItem::initWith(SlotsRewardDefinition* reward)
{
    if (!CCNode::init())
        return false;
    reward_ = reward;
    setContentSize(CCSize2D(kWidth, kHeight));
    if (!reward || reward->kind == SlotsRewardNone)
        return true;
    symbol_ = DetSprite::createFromFrameName(reward->imageName);
    if (reward->kind != SlotsRewardChip)
        symbol_->setScale(kPrizeScale);
    addChild(symbol_);
    const std::string amount = std::to_string(reward->amount);
    // The label is a child of the cell rather than of the symbol, so the doubled prize scale does
    // not enlarge the number.
    if (RVKLabelTTF* label = RVKLabelTTF::createCentered(amount.c_str(), getRegularFontName(), 30.0f)) {
        label->setColor(CCColorRGB8{0, 0, 0});
        addChild(label, 1);
    }
    return true;
}

SlotsMachineArm* SlotsMachineArm::create()
{
    auto* arm = new SlotsMachineArm();
    return finishCreate(arm, arm->init());
}

bool SlotsMachineArm::init()
{
    if (!CCNode::init())
        return false;
    stick_ = DetSprite::createFromFrameName("slotmachine_ramie.png");
    knob_ = DetSprite::createFromFrameName("slotmachine_kula.png");
    const CCSize2D stick = stick_->getContentSize();
    const CCSize2D knob = knob_->getContentSize();
    // Anchored at its foot, the stick shortens towards the bottom when pull() scales it, instead
    // of shrinking around its middle.
    stick_->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    stick_->setPosition(CCPoint2D(0.0f, -stick.height / 2));
    addChild(stick_);
    const CCPoint2D s = stick_->getPosition();
    // The knob overlaps the stick's tip by a tenth of the stick's height. With a stick 100 high
    // and a knob 40 high, the tip is at y 50 and the knob's centre at 0 + 40 + 20 = 60, so its
    // lower edge is at 40.
    knobHome_ = CCPoint2D(s.x + stick.width / 3, s.y + stick.height / 2 + stick.height / 2.5f + knob.height / 2);
    knob_->setPosition(knobHome_);
    addChild(knob_, 1);
    setContentSize(CCSize2D(std::fabs(knobHome_.x + knob.width / 2 - (s.x - stick.width / 2)),
                            std::fabs(knobHome_.y + knob.height / 2 - (s.y - stick.height / 2))));
    return true;
}

// Takes a point in the arm's own space. The box follows the knob's current position, edges
// included, but uses its unscaled size, so the enlargement during a pull does not widen it.
bool SlotsMachineArm::containsLocalPoint(const CCPoint2D& p) const
{
    const CCPoint2D at = knob_->getPosition();
    const CCSize2D size = knob_->getContentSize();
    const float left = at.x - size.width / 2;
    const float bottom = at.y - size.height / 2;
    return p.x >= left && p.x <= left + size.width && p.y >= bottom && p.y <= bottom + size.height;
}

bool SlotsMachineArm::isKnobTouched(CCTouch* touch) const
{
    if (!touch)
        return false;
    return containsLocalPoint(const_cast<SlotsMachineArm*>(this)->worldToLocal(touch->getLocation()));
}

void SlotsMachineArm::pull()
{
    const CCSize2D stick = stick_->getContentSize();
    const CCSize2D knob = knob_->getContentSize();
    // With the same 100 and 40, the knob drops to 22.2 + 20 = 42.2. Its lower edge at 22.2 then
    // rests just above the shortened stick's tip, at -50 + 70 = 20.
    const CCPoint2D down(knob_->getPositionX(),
                         stick_->getPositionY() + stick.height / 2 + stick.height / 4.5f + knob.height / 2);
    // A pull during an earlier one starts over; stopping the knob's actions also cancels the
    // release still waiting in its sequence.
    knob_->stopAllActions();
    stick_->stopAllActions();
    knob_->startAction(CCScaleTo::create(kPullStep, 1.4f));
    knob_->startAction(CCSequence::create(
        CCMoveTo::create(kPullStep, down), CCDelayTime::create(kPullHold),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SlotsMachineArm::release)), nullptr));
    stick_->startAction(CCScaleTo::create(kPullStep, 1.0f, 0.7f));
}

// Reached 0.35 seconds after the pull starts. The targets are absolute rest values, so repeated
// pulls cannot make the arm drift.
void SlotsMachineArm::release()
{
    knob_->startAction(CCScaleTo::create(kPullStep, 1.0f));
    knob_->startAction(CCMoveTo::create(kPullStep, knobHome_));
    stick_->startAction(CCScaleTo::create(kPullStep, 1.0f));
}

SlotsMachineLamp* SlotsMachineLamp::create()
{
    auto* lamp = new SlotsMachineLamp();
    return finishCreate(lamp, lamp->init());
}

bool SlotsMachineLamp::init()
{
    if (!CCNode::init())
        return false;
    off_ = DetSprite::createFromFrameName("slotmachine_light_off.png");
    on_ = DetSprite::createFromFrameName("slotmachine_light_on.png");
    addChild(off_);
    addChild(on_, 1);
    on_->setVisible(false);
    return true;
}

void SlotsMachineLamp::toggle()
{
    lit_ = !lit_;
    // The unlit sprite stays visible underneath, so switching the upper one is enough.
    on_->setVisible(lit_);
}
