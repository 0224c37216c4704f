#include "game/rules/SuspectCityActions.h"

#include "game/minigames/city/CityPick.h"
#include "game/minigames/city/CityScene.h"
#include "game/rules/RoomActions.h"
#include "game/ui/MinigameScene.h"

// The line-up's scene operations (photos, hints) come with the line-up; until then its executes forget their
// picks and its checks stop at whether the scene runs.

namespace {

bool caseMinigameRunning(int type)
{
    MinigameScene* scene = MinigameScene::currentOfType(type);
    return scene && scene->isCaseMinigame();
}

CityScene* runningCity()
{
    return dynamic_cast<CityScene*>(MinigameScene::currentOfType(MinigameTypeCity));
}

// A city scene that lets the player use an ability now.
CityScene* selectableCity()
{
    CityScene* city = runningCity();
    return city && city->canSelectAbility() ? city : nullptr;
}

CityScene* selectableCityCase()
{
    CityScene* city = selectableCity();
    return city && city->isCaseMinigame() ? city : nullptr;
}

CityBlock* pickedBlock(const PickedTargets& picks)
{
    auto* pick = dynamic_cast<CityPick*>(picks.at(0));
    return pick ? pick->getBlock() : nullptr;
}

// The city's part of solving: the picked block is the answer.
void solveOnCityMap(const PickedTargets& picks)
{
    CityScene* city = runningCity();
    CityBlock* block = pickedBlock(picks);
    if (city && block)
        city->solveWithBlock(block);
}

} // namespace

void SolveAction::execute()
{
    if (auto* room = dynamic_cast<RoomSearchOperations*>(MinigameScene::currentOfType(MinigameTypeRoom)))
        room->solveWithItem(picks.at(0));
    else
        solveOnCityMap(picks);
    picks.clear();
}

bool ShowIconsOnRiverCityAction::canExecute()
{
    CityScene* city = selectableCity();
    return city && hasValue() && city->countRiverBlocks(value) > 0;
}

void ShowIconsOnRiverCityAction::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->showIconsOnRiver(value);
}

bool ShowIconsByTypeAction::canExecute()
{
    CityScene* city = selectableCity();
    return city && hasValue() && city->countIconBlocks(value, true) > 0;
}

void ShowIconsByTypeAction::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->showIconsByType(value);
}

void ShowIconsForHintAction::execute()
{
    auto* pick = dynamic_cast<CityPick*>(picks.at(0));
    if (CityScene* city = runningCity(); city && pick && pick->getHint())
        city->showIconsForHint(pick->getHint());
    picks.clear();
}

void SearchBlockAction::execute()
{
    if (CityScene* city = runningCity(); city && pickedBlock(picks))
        city->searchBlock(pickedBlock(picks));
    picks.clear();
}

bool SearchBlock3By3Action::canExecute()
{
    CityScene* city = selectableCityCase();
    return city && city->countUnsearchedBlocks() > 0;
}

void SearchBlock3By3Action::execute()
{
    if (CityScene* city = runningCity(); city && pickedBlock(picks))
        city->searchSquare(pickedBlock(picks));
    picks.clear();
}

bool HideInnocentAction::canExecute()
{
    return caseMinigameRunning(MinigameTypeSuspects);
}

bool CheckIfGuiltyAction::canExecute()
{
    return caseMinigameRunning(MinigameTypeSuspects);
}

void CheckIfGuiltyAction::execute()
{
    picks.clear();
}

bool NextHintDiscountAction::canExecute()
{
    return caseMinigameRunning(MinigameTypeSuspects);
}

bool TestHintCategoryAction::canExecute()
{
    return caseMinigameRunning(MinigameTypeSuspects);
}

void CityHintDiscountAction::execute()
{
    if (CityScene* city = runningCity())
        city->setHintDiscount(getFirst(), getSecond());
}

void CityHintCheckIfPlace::execute()
{
    if (CityScene* city = runningCity(); city && pickedBlock(picks))
        city->checkPlace(pickedBlock(picks));
    picks.clear();
}

bool SearchRandomCityBlockAction::canExecute()
{
    CityScene* city = selectableCityCase();
    return city && city->countUnsearchedBlocks() > 0;
}

void SearchRandomCityBlockAction::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->searchRandomBlocks(value);
}

void SetCountHintsVisibleAction::execute()
{
    if (CityScene* city = runningCity())
        city->setExtraHintsVisible(getFlag());
}

bool RevealIconsNextToTerrainAction::canExecute()
{
    CityScene* city = selectableCity();
    return city && hasValue() && city->countRevealableNextToTerrain(value) > 0;
}

void RevealIconsNextToTerrainAction::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->revealNextToTerrain(value);
}

void CitySearchDiscount::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->setSearchDiscount(value);
}

void EnableShowingIconsForHiddenCityHintsAction::execute()
{
    if (CityScene* city = runningCity())
        city->showIconsOfHiddenHints();
}

void IncreaseMaxSelectableHints::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->increaseMaxActiveHints(value);
}
