#include "game/rules/ResourceActions.h"

void AddMoneyAction::execute() {}

void AddSugarAction::execute() {}

void ChangeToolQuantityAction::execute() {}

void IncreaseCasinoTokensAction::execute() {}

void SetNextSlotsRewardAction::execute() {}

void ChangeRewardProbabilityAction::execute() {}

void InstantAddResourceAction::execute() {}

void SetBuybackDiscountAction::execute() {}

void IncreaseCaseBonusRewardAction::execute() {}

void IncreaseRecommendationDropChanceAction::execute() {}

void IncreaseToolQuantityAction::execute() {}

void SetNewspaperMaxAction::execute() {}

void IncreasePuzzleProbabilityAction::execute() {}

void ChangeMaxResourceLeakCountAction::execute() {}

void ChangePuzzleCashInAction::execute() {}

void AddToolAction::execute() {}

void IncreasePuzzleProbabilityAura::execute() {}

void IncreaseCaseBonusRewardAura::execute() {}

void AddResourceAura::execute() {}

void SetNextArticleAction::execute() {}

void SetRedoDiscountAction::execute() {}

void ChangeNewspaperTimeAction::execute() {}

void ClearHigherResourcesAction::execute() {}

void ChangeToolLimitAction::execute() {}

void ChangeToolLimitAura::execute() {}

void AddBonusToolAction::execute() {}

void SetNextArticleAction::setNumericParam(float value)
{
    if (hasValue()) {
        warnParameter("Nadpisany stary parametr przy SetNextArticleAction!", "Oops");
        return;
    }
    IntParamAction::setNumericParam(value);
}

void ChangeNewspaperTimeAction::setNumericParam(float value)
{
    if (seconds != kUnsetReal) {
        warnParameter("za dużo parametrów do ChangeNewspaperTimeAction!", "Oops!");
        return;
    }
    seconds = value;
}
