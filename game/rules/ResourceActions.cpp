/*
 * Applies economy effects to whatever game state is current when an action runs. Parameters arrive
 * beforehand through setNumericParam; execute then looks up the profile, its case in progress, an
 * ability or a shared definition, and skips the change when the target is missing. Integer totals
 * that are read and written here are summed by addSaturated, so running such an action twice adds
 * twice. Other settings, such as the redo discount and the cash-in rate, are replaced instead.
 */
#include "game/rules/ResourceActions.h"

#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/rules/Ability.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/TopBar.h"

// An amount that was never given changes nothing: adding the unset marker would wreck the value.

namespace {

// A missing profile also gives null, so callers need only one test before touching the case.
Case* caseInProgress()
{
    PlayerProfile* profile = currentPlayerProfile();
    return profile ? profile->getCurrentCase() : nullptr;
}

bool given(int value)
{
    return value != kUnsetInt;
}

// Reads, adds and writes back one profile value; a stored 500 with an amount of -200 becomes 300.
// The caller is not told whether anything changed.
void addToProfileValue(int key, int amount)
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && given(amount))
        profile->setInt(key, addSaturated(profile->getInt(key), amount));
}

} // namespace

void AddMoneyAction::execute()
{
    addToProfileValue(ProfileValueMoney, value);
    // Set even when there was no profile or no amount, so the action counts as finished either
    // way.
    finished = true;
}

void AddSugarAction::execute()
{
    addToProfileValue(ProfileValueSugar, value);
    TopBar::bumpCounter(true, TopBarCandy, true);
    finished = true;
}

void ChangeToolQuantityAction::execute()
{
    finished = true;
}

void IncreaseCasinoTokensAction::execute()
{
    if (Case* c = caseInProgress(); c && hasValue())
        c->casinoTokens = addSaturated(c->casinoTokens, value);
}

void SetNextSlotsRewardAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && hasValue())
        profile->queueSlotsReward(value);
}

void ChangeRewardProbabilityAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    SlotsRewardDefinition* reward = ProfileManager::getInstance()->getSlotsReward(first);
    // The delta has its own unset marker, tested before the sum because the marker would otherwise
    // be added to the probability.
    if (!profile || !reward || second == kUnsetReal)
        return;
    // The delta is added to the current probability: 0.25 with a delta of 0.5 hands 0.75 to the
    // setter. The definition comes from the profile manager, so the profile is also told which
    // reward was modified.
    reward->setProbability(reward->getProbability() + second);
    profile->addModifiedSlotsReward(reward);
}

void InstantAddResourceAction::execute()
{
    Case* c = caseInProgress();
    if (!c || !given(second))
        return;
    c->addResource(first, second);
    // The case can change with no minigame on screen; the refresh comes after the change so that
    // the display can pick up the new amount.
    if (MinigameScene* scene = MinigameScene::current())
        scene->refreshGui();
}

void SetBuybackDiscountAction::execute()
{
    if (Case* c = caseInProgress(); c && second != kUnsetReal)
        c->addBuybackDiscount(first, second);
}

// Adds to a bonus held by the profile, while IncreaseCaseBonusRewardAura adds to a percentage held
// by the case.
void IncreaseCaseBonusRewardAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && hasValue())
        profile->setBonusCaseReward(addSaturated(profile->getBonusCaseReward(), value));
}

void IncreaseRecommendationDropChanceAction::execute()
{
    if (Case* c = caseInProgress(); c && hasValue())
        c->recommendationDropChance = addSaturated(c->recommendationDropChance, value);
}

void IncreaseToolQuantityAction::execute()
{
    // The profile is only a precondition here; the quantity itself is kept on the ability in the
    // registry.
    if (!currentPlayerProfile() || !given(second))
        return;
    for (const auto& entry : Ability::getRegistry()) {
        Ability* tool = entry.second;
        // An ability that has the id but is not a tool is passed over, and the search stops at the
        // first tool that matches.
        if (tool->isTool() && tool->getId() == first) {
            // No limit here, unlike the setter's.
            tool->quantity = addSaturated(tool->quantity, second);
            return;
        }
    }
}

void SetNewspaperMaxAction::execute()
{
    if (!currentPlayerProfile() || !hasValue())
        return;
    NewspaperManager* newspapers = NewspaperManager::sharedManager();
    // The new maximum must be in place before the queue is filled, and the event is posted after
    // both, so listeners do not react to the old limit.
    newspapers->setMaxNewspapers(value);
    newspapers->fillQueue();
    MinigameEventBus::post(new EventNewspaperMaxCountChanged());
    newspapers->scheduleNewspaperNotification();
    // The office refreshes its pile and pending popups here once it exists.
}

void IncreasePuzzleProbabilityAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && second != kUnsetReal)
        profile->addBonusProbability(first, second);
}

void ChangeMaxResourceLeakCountAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && given(second))
        profile->addHigherResourceMax(first, second);
}

void ChangePuzzleCashInAction::execute()
{
    PuzzleDefinition* definition = getPuzzleDefinition(first);
    if (definition && second != kUnsetReal)
        definition->cashInRate = second;
}

// Unlike IncreaseToolQuantityAction, this goes through the setter. With a limit of 5, a stock of 4
// and an amount of 3, the setter is asked for 7 and keeps 5.
void AddToolAction::execute()
{
    Ability* tool = Ability::findById(first);
    if (!tool || !given(second))
        return;
    // The setter keeps the stock within the tool limit.
    tool->setQuantity(addSaturated(tool->getQuantity(), second));
}

void IncreasePuzzleProbabilityAura::execute()
{
    // The minigame's own case, even when the profile has another one in progress.
    MinigameScene* scene = MinigameScene::current();
    // The profile's case is used only when no minigame is running or the running one has no case.
    Case* c = scene && scene->getCase() ? scene->getCase() : caseInProgress();
    if (c && given(second))
        c->addSpawnBonus(first, static_cast<float>(second));
}

void IncreaseCaseBonusRewardAura::execute()
{
    if (Case* c = caseInProgress(); c && hasValue())
        c->bonusPercent = addSaturated(c->bonusPercent, value);
}

void AddResourceAura::execute()
{
    // Adds to what is already waiting for this resource: 3 waiting and an amount of 2 leave 5.
    if (Case* c = caseInProgress(); c && given(second))
        c->toBeSpawned[first] = addSaturated(c->toBeSpawned[first], second);
}

void SetNextArticleAction::setNumericParam(float value)
{
    // The base class is in overwrite mode, so without this test a second id would replace the
    // first.
    if (hasValue()) {
        warnParameter("Nadpisany stary parametr przy SetNextArticleAction!", "Oops");
        return;
    }
    IntParamAction::setNumericParam(value);
}

void SetNextArticleAction::execute()
{
    NewspaperArticleRegistry::sharedRegistry()->setNextArticle(value);
}

void SetRedoDiscountAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && discount != kUnsetReal)
        profile->redoDiscount = discount;
}

void ChangeNewspaperTimeAction::setNumericParam(float value)
{
    // The unset marker doubles as the "nothing given yet" state, which is how the first value is
    // kept.
    if (seconds != kUnsetReal) {
        warnParameter("za dużo parametrów do ChangeNewspaperTimeAction!", "Oops!");
        return;
    }
    seconds = value;
}

void ChangeNewspaperTimeAction::execute()
{
    // The seconds stay a float until here and become a whole number only when the interval is set.
    if (seconds != kUnsetReal)
        NewspaperManager::sharedManager()->setSpawnInterval(toInt(seconds));
}

void ClearHigherResourcesAction::execute()
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->clearHigherResources();
}

void ChangeToolLimitAction::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && hasValue())
        profile->toolsCountChange = addSaturated(profile->toolsCountChange, value);
}

// Also kept on the profile, but in a different field from ChangeToolLimitAction, so the two totals
// do not mix.
void ChangeToolLimitAura::execute()
{
    PlayerProfile* profile = currentPlayerProfile();
    if (profile && hasValue())
        profile->toolLimitBonus = addSaturated(profile->toolLimitBonus, value);
}

// Bonus uses are counted apart from the tool's quantity, so this leaves the stock as it is.
void AddBonusToolAction::execute()
{
    Ability* tool = Ability::findById(first);
    if (tool && given(second))
        tool->bonusUses = addSaturated(tool->bonusUses, second);
}
