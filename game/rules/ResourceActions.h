// Actions that change the economy: money and candy, tool quantities and limits, the case's resources,
// probabilities of puzzle kinds and slot rewards, bonus rewards and discounts, the newspaper supply. They act
// on the current profile, its case in progress, the ability registry or the newspaper managers. An aura
// stores its effect on the case instead of the profile, so it lasts one case. One header for the family.
#pragma once
#include "game/rules/Action.h"

class AddMoneyAction : public IntParamAction {
public:
    void execute() override;
};

class AddSugarAction : public IntParamAction {
public:
    void execute() override;
};

// Only marks its action list as a one-time bonus.
class ChangeToolQuantityAction : public TwoIntParamAction {
public:
    void execute() override;
};

class AddRecommendationAction : public IntParamAction {
public:
    void execute() override {}
};

class IncreaseCasinoTokensAction : public IntParamAction {
public:
    void execute() override;
};

class SetNextSlotsRewardAction : public IntParamAction {
public:
    SetNextSlotsRewardAction() : IntParamAction(Mode::Overwrite, kUnsetInt, true) {}
    void execute() override;
};

// A reward id, then the probability delta.
class ChangeRewardProbabilityAction : public IntRealParamAction {
public:
    ChangeRewardProbabilityAction() : IntRealParamAction(-1, true) {}
    void execute() override;
};

// A resource id and an amount for the case in progress.
class InstantAddResourceAction : public TwoIntParamAction {
public:
    void execute() override;
};

// A buyback kind, then the discount.
class SetBuybackDiscountAction : public IntRealParamAction {
public:
    SetBuybackDiscountAction() : IntRealParamAction(-1, true) {}
    void execute() override;
};

class IncreaseCaseBonusRewardAction : public IntParamAction {
public:
    void execute() override;
};

class IncreaseRecommendationDropChanceAction : public IntParamAction {
public:
    void execute() override;
};

// A tool id, then the amount (every later call sets the amount); no limit applies.
class IncreaseToolQuantityAction : public TwoIntParamAction {
public:
    IncreaseToolQuantityAction() : TwoIntParamAction(Rules{true, false, false, kUnsetInt}) {}
    void execute() override;
};

class SetNewspaperMaxAction : public IntParamAction {
public:
    SetNewspaperMaxAction() : IntParamAction(Mode::Once) {}
    void execute() override;
};

// A puzzle kind, then the probability delta.
class IncreasePuzzleProbabilityAction : public IntRealParamAction {
public:
    void execute() override;
};

// A resource id, then the amount by which its storage maximum grows.
class ChangeMaxResourceLeakCountAction : public TwoIntParamAction {
public:
    ChangeMaxResourceLeakCountAction() : TwoIntParamAction(Rules{false, true, false, kUnsetInt}) {}
    void execute() override;
};

// A puzzle kind, then its cash-in value.
class ChangePuzzleCashInAction : public IntRealParamAction {
public:
    void execute() override;
};

// A tool id and an amount, up to the tool limit.
class AddToolAction : public TwoIntParamAction {
public:
    void execute() override;
};

class IncreasePuzzleProbabilityAura : public TwoIntParamAction {
public:
    void execute() override;
};

class IncreaseCaseBonusRewardAura : public IntParamAction {
public:
    void execute() override;
};

class AddResourceAura : public TwoIntParamAction {
public:
    void execute() override;
};

// An article id; a second one is refused with a developer box and the first kept.
class SetNextArticleAction : public IntParamAction {
public:
    SetNextArticleAction() : IntParamAction(Mode::Overwrite, -1, true) {}
    void setNumericParam(float value) override;
    void execute() override;
};

class SetRedoDiscountAction : public Action {
public:
    void setNumericParam(float value) override { discount = value; }
    float getDiscount() const { return discount; }
    void execute() override;

private:
    float discount = kUnsetReal;
};

// Seconds; a second value is refused with a developer box and the first kept.
class ChangeNewspaperTimeAction : public Action {
public:
    void setNumericParam(float value) override;
    float getSeconds() const { return seconds; }
    void execute() override;

private:
    float seconds = kUnsetReal;
};

class ClearHigherResourcesAction : public Action {
public:
    void execute() override;
};

class ChangeToolLimitAction : public IntParamAction {
public:
    ChangeToolLimitAction() : IntParamAction(Mode::Once) {}
    void execute() override;
};

class ChangeToolLimitAura : public IntParamAction {
public:
    ChangeToolLimitAura() : IntParamAction(Mode::Once) {}
    void execute() override;
};

class ChangePoliceFavorAction : public IntParamAction {
public:
    ChangePoliceFavorAction() : IntParamAction(Mode::Once) {}
    void execute() override {}
};

class ChangeCrimeFavorAction : public IntParamAction {
public:
    ChangeCrimeFavorAction() : IntParamAction(Mode::Once) {}
    void execute() override {}
};

// A tool id and an amount of bonus uses.
class AddBonusToolAction : public TwoIntParamAction {
public:
    void execute() override;
};
