#include "game/rules/SuspectCityActions.h"

#include "game/ui/MinigameScene.h"

// The scene operations (icons, blocks, hints, photos, the solution) are the city map's and the line-up's;
// until they are built each execute forgets its picks and the checks stop at whether the scene runs.

namespace {

bool caseMinigameRunning(int type)
{
    MinigameScene* scene = MinigameScene::currentOfType(type);
    return scene && scene->isCaseMinigame();
}

bool cityRunning()
{
    return MinigameScene::currentOfType(MinigameTypeCity) != nullptr;
}

} // namespace

void SolveAction::execute()
{
    picks.clear();
}

bool ShowIconsOnRiverCityAction::canExecute()
{
    return cityRunning();
}

bool ShowIconsByTypeAction::canExecute()
{
    return cityRunning();
}

void ShowIconsForHintAction::execute()
{
    picks.clear();
}

void SearchBlockAction::execute()
{
    picks.clear();
}

bool SearchBlock3By3Action::canExecute()
{
    return caseMinigameRunning(MinigameTypeCity);
}

void SearchBlock3By3Action::execute()
{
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

void CityHintCheckIfPlace::execute()
{
    picks.clear();
}

bool SearchRandomCityBlockAction::canExecute()
{
    return caseMinigameRunning(MinigameTypeCity);
}

bool RevealIconsNextToTerrainAction::canExecute()
{
    return cityRunning();
}
