/*
 * Carries out the rule actions that act on the city map, the suspect line-up and, for solving, the
 * room search. The helpers find the scene and unpack the picked target, giving null when either
 * does not fit. Each canExecute goes through a strict lookup (an ability may be selected now, or
 * the scene is a case minigame), while execute looks the running scene up again and does nothing
 * if it is gone. The scenes do the actual work. An action that holds a pick clears it at the end
 * of execute, whether or not anything happened.
 */
#include "game/rules/SuspectCityActions.h"

#include "game/minigames/city/CityPick.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/suspects/SuspectCasePhotoTable.h"
#include "game/minigames/suspects/SuspectCaseScene.h"
#include "game/rules/RoomActions.h"
#include "game/ui/MinigameScene.h"

namespace {

// The cast turns a missing scene and a scene of another class into the same null, so callers need
// just one test.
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

// Adds the case condition for the two search actions that count unsearched blocks. The icon
// actions use selectableCity and do not ask for a case.
CityScene* selectableCityCase()
{
    CityScene* city = selectableCity();
    return city && city->isCaseMinigame() ? city : nullptr;
}

// A target that is not a CityPick gives null, so a photo picked in the line-up never reaches the
// city.
CityBlock* pickedBlock(const PickedTargets& picks)
{
    auto* pick = dynamic_cast<CityPick*>(picks.at(0));
    return pick ? pick->getBlock() : nullptr;
}

// The city's part of solving: the picked block is the answer.
void solveOnCityMap(const PickedTargets& picks)
{
    // Either lookup may be null. SolveAction relies on that, because it calls this even when the
    // line-up is what runs.
    CityScene* city = runningCity();
    CityBlock* block = pickedBlock(picks);
    if (city && block)
        city->solveWithBlock(block);
}

// The line-up as a case minigame, or null.
SuspectCaseScene* caseLineUp()
{
    // Used by canExecute only; the execute methods take SuspectCaseScene::running() without the
    // case condition.
    SuspectCaseScene* scene = SuspectCaseScene::running();
    return scene && scene->isCaseMinigame() ? scene : nullptr;
}

// The counterpart of pickedBlock: null for a target that is not a suspect photo.
SuspectPhotoHelpStructure* pickedPhoto(const PickedTargets& picks)
{
    auto* target = dynamic_cast<SuspectPhotoTarget*>(picks.at(0));
    return target ? target->getPhoto() : nullptr;
}

// The line-up's accusation.
void solveLineUp(const PickedTargets& picks)
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    SuspectPhotoHelpStructure* photo = pickedPhoto(picks);
    if (scene && photo)
        scene->solveWithPhoto(photo);
}

} // namespace

void SolveAction::execute()
{
    // The room search is asked first and takes the raw target, with no cast to a pick class here.
    if (auto* room = dynamic_cast<RoomSearchOperations*>(MinigameScene::currentOfType(MinigameTypeRoom))) {
        room->solveWithItem(picks.at(0));
    } else {
        // Both are tried without asking which scene runs. The city needs a CityPick and the
        // line-up a SuspectPhotoTarget, so the call that does not match does nothing.
        solveOnCityMap(picks);
        solveLineUp(picks);
    }
    // Cleared last, since every branch above still reads the pick.
    picks.clear();
}

bool ShowIconsOnRiverCityAction::canExecute()
{
    CityScene* city = selectableCity();
    // The count gets the same value that execute will pass, so the action is offered only when at
    // least one block matches. hasValue() comes first so that an unset value is not counted with.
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
    // The hint may be null even for a valid CityPick; then nothing is shown, but the pick is still
    // used up.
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
    // Counts over the whole city and does not look at the pick: one unsearched block anywhere is
    // enough.
    return city && city->countUnsearchedBlocks() > 0;
}

void SearchBlock3By3Action::execute()
{
    if (CityScene* city = runningCity(); city && pickedBlock(picks))
        city->searchSquare(pickedBlock(picks));
    picks.clear();
}

void AllHintsDiscountAction::execute()
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    if (scene && hasValue())
        scene->setAllQuestionsDiscount(value);
}

bool HideInnocentAction::canExecute()
{
    SuspectCaseScene* scene = caseLineUp();
    // One photo not rejected passes even with no remaining suspects; otherwise at least one must
    // remain. In both cases the culprit must not be among the remaining ones.
    return scene && (scene->countNotRejected(false) == 1 || scene->countRemainingSuspects() > 0) &&
           !scene->isCulpritAmongRemaining();
}

void HideInnocentAction::execute()
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    if (scene && hasValue())
        scene->hideInnocents(value);
}

bool CheckIfGuiltyAction::canExecute()
{
    SuspectCaseScene* scene = caseLineUp();
    return scene && scene->countRemainingSuspects() > 0 && !scene->isCulpritAmongRemaining();
}

void CheckIfGuiltyAction::execute()
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    SuspectPhotoHelpStructure* photo = pickedPhoto(picks);
    if (scene && photo) {
        // A guilty photo starts the guilty check and rejects all others; an innocent one is only
        // flipped itself. The verdict voice comes first in both branches.
        if (photo->isCulprit) {
            MinigameScene::playVerdictVoice(true);
            scene->startGuiltyCheck();
            scene->rejectAllOthers(photo);
        } else {
            MinigameScene::playVerdictVoice(false);
            scene->flipPhoto(photo, true);
        }
    }
    picks.clear();
}

bool NextHintDiscountAction::canExecute()
{
    SuspectCaseScene* scene = caseLineUp();
    return scene && hasValue() && scene->canDiscountNextQuestion(value);
}

void NextHintDiscountAction::execute()
{
    SuspectCaseScene* scene = SuspectCaseScene::running();
    if (scene && hasValue()) {
        // The amount must be stored before the next call, which takes no argument.
        scene->setPendingQuestionDiscount(value);
        scene->applyNextQuestionDiscount();
    }
}

bool TestHintCategoryAction::canExecute()
{
    SuspectCaseScene* scene = caseLineUp();
    // hasValue() is not asked here or in execute, so the category goes to the scene as value holds
    // it.
    return scene && scene->countTestableQuestions(value, true) > 0;
}

void TestHintCategoryAction::execute()
{
    if (SuspectCaseScene* scene = SuspectCaseScene::running())
        scene->testHintCategory(value, true);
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
    // The same condition as for the square search, but execute needs a number of blocks instead of
    // a pick.
    return city && city->countUnsearchedBlocks() > 0;
}

void SearchRandomCityBlockAction::execute()
{
    if (CityScene* city = runningCity(); city && hasValue())
        city->searchRandomBlocks(value);
}

void SetCountHintsVisibleAction::execute()
{
    // The flag is passed on as it is, so the same action can switch the extra hints on or off.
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
