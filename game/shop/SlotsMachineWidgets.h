// The slot machine's pieces: a reel symbol, the pull arm and a lamp.
#pragma once
#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
class CCTouch;
}

class SlotsRewardDefinition;

// One cell of a reel: the prize's picture and amount (nothing for the empty prize), always one step high.
class SingleSlotItem : public engine::CCNode {
public:
    static constexpr float kWidth = 153.0f;
    static constexpr float kHeight = 134.70587f;

    static SingleSlotItem* create(SlotsRewardDefinition* reward);

    SlotsRewardDefinition* getReward() const { return reward_; }
    engine::CCSprite* getSymbol() const { return symbol_; }
    int getReel() const { return reel_; }
    void setReel(int reel) { reel_ = reel; }

private:
    bool initWith(SlotsRewardDefinition* reward);

    SlotsRewardDefinition* reward_ = nullptr;
    engine::CCSprite* symbol_ = nullptr;
    int reel_ = 0;
};

// The lever at the machine's side; only its knob takes a pull.
class SlotsMachineArm : public engine::CCNode {
public:
    static SlotsMachineArm* create();

    // The touch inside the knob's rectangle (edges included), in the arm's space.
    bool isKnobTouched(engine::CCTouch* touch) const;
    bool containsLocalPoint(const engine::CCPoint2D& point) const;
    // The knob comes down, squashing the stick, and springs back 0.3 s later.
    void pull();
    void release();

    engine::CCSprite* getStick() const { return stick_; }
    engine::CCSprite* getKnob() const { return knob_; }
    const engine::CCPoint2D& getKnobHome() const { return knobHome_; }

private:
    bool init() override;

    engine::CCSprite* stick_ = nullptr;
    engine::CCSprite* knob_ = nullptr;
    engine::CCPoint2D knobHome_;
};

// A bulb of the machine's frame: lit or not.
class SlotsMachineLamp : public engine::CCNode {
public:
    static SlotsMachineLamp* create();

    void toggle();
    bool isLit() const { return lit_; }
    engine::CCSprite* getOnSprite() const { return on_; }

private:
    bool init() override;

    engine::CCSprite* off_ = nullptr;
    engine::CCSprite* on_ = nullptr;
    bool lit_ = false;
};
