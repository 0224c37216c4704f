// Actions of the suspect line-up and the city map, and SolveAction, which solves whichever of the city map,
// the line-up or the room search runs. They act only while their scene runs. One header for the family.
#pragma once
#include "game/rules/PickingAction.h"

// The target's class is not checked when it is picked but in execute, where the running scene
// decides how it is read.
class SolveAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

// Needs a set value both to be offered and to act.
class ShowIconsOnRiverCityAction : public IntParamAction {
public:
    bool canExecute() override;
    bool needsGuiRefresh() override { return false; }
    void execute() override;
};

class ShowIconsByTypeAction : public IntParamAction {
public:
    bool canExecute() override;
    bool needsGuiRefresh() override { return false; }
    void execute() override;
};

// Works on the hint of the picked CityPick, not on its block as the search actions do.
class ShowIconsForHintAction : public PickingAction<Action, 1> {
public:
    bool needsGuiRefresh() override { return false; }
    void execute() override;
};

class SearchBlockAction : public PickingAction<Action, 1> {
public:
    void execute() override;
};

// One pick is enough: the city scene receives a single block and works out the square around it.
class SearchBlock3By3Action : public PickingAction<Action, 1> {
public:
    bool canExecute() override;
    bool needsGuiRefresh() override { return false; }
    void execute() override;
};

// Has no canExecute of its own, so the base class decides when it is offered; without a running
// line-up or a value it changes nothing.
class AllHintsDiscountAction : public IntParamAction {
public:
    void execute() override;
};

// The value is checked in execute only, not when the action is offered.
class HideInnocentAction : public IntParamAction {
public:
    HideInnocentAction() : IntParamAction(Mode::Once) {}
    bool canExecute() override;
    void execute() override;
};

// Tests the picked suspect photo: guilty or innocent.
class CheckIfGuiltyAction : public PickingAction<Action, 1> {
public:
    bool canExecute() override;
    void execute() override;
};

// Whether the discount fits the next question is asked of the scene with the same value that
// execute later stores.
class NextHintDiscountAction : public IntParamAction {
public:
    bool canExecute() override;
    void execute() override;
};

class TestHintCategoryAction : public IntParamAction {
public:
    TestHintCategoryAction() : IntParamAction(Mode::Overwrite, -1) {}
    bool canExecute() override;
    void execute() override;
};

// Hands both numbers to the city in the order first, second, without checking them.
class CityHintDiscountAction : public TwoIntParamAction {
public:
    void execute() override;
};

class CityHintCheckIfPlace : public PickingAction<Action, 1> {
public:
    void execute() override;
};

// Picks nothing by hand: the value goes to the city scene, which chooses the blocks.
class SearchRandomCityBlockAction : public IntParamAction {
public:
    bool canExecute() override;
    void execute() override;
};

class SetCountHintsVisibleAction : public BoolParamAction {
public:
    void execute() override;
};

// Offered only while the city counts at least one block to reveal for this value.
class RevealIconsNextToTerrainAction : public IntParamAction {
public:
    RevealIconsNextToTerrainAction() : IntParamAction(Mode::Once) {}
    bool canExecute() override;
    bool needsGuiRefresh() override { return false; }
    void execute() override;
};

class CitySearchDiscount : public IntParamAction {
public:
    CitySearchDiscount() : IntParamAction(Mode::Once) {}
    void execute() override;
};

// Takes neither number nor pick, so a running city is its only condition.
class EnableShowingIconsForHiddenCityHintsAction : public Action {
public:
    void execute() override;
};

class IncreaseMaxSelectableHints : public IntParamAction {
public:
    IncreaseMaxSelectableHints() : IntParamAction(Mode::Once, 0) {}
    void execute() override;
};
