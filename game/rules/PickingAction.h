// The pick-holding layer of an interactive action: objects the scene hands over fill the slots in pick
// order (retained), and cancelling the ability forgets them.
#pragma once
#include "game/rules/Action.h"

template <class Base, int Slots>
class PickingAction : public Base {
public:
    void setPickedTarget(engine::CCObject* object) override { picks.add(object); }
    void cancelTargets() override { picks.clear(); }
    const PickedTargets& getPicks() const { return picks; }

protected:
    using Base::Base;
    PickedTargets picks{Slots};
};
