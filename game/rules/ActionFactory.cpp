/*
 * Turns a numeric type id into an Action object in two steps. A first switch picks the concrete
 * class; a second one fills in defaults for player picking, piece level and duration after the id
 * has been stored. An id without a class yields null, which the caller has to expect. The object
 * comes from new and belongs to the caller until it is handed on, as ActionCondition::fire() does
 * when it queues the action. A new type needs a case in the first switch, and one in the second
 * only if it needs picking or timing defaults.
 */
#include "game/rules/Action.h"

#include "game/rules/BoardActions.h"
#include "game/rules/FlowActions.h"
#include "game/rules/ResourceActions.h"
#include "game/rules/RoomActions.h"
#include "game/rules/SuspectCityActions.h"
#include "game/rules/UnlockActions.h"

namespace {

// Picks the class and nothing more; id, picking and timing are still unset by this step, so new
// objects should be requested through createByTypeId(). The ids have gaps: 16 and 78, for example,
// fall through to the default branch.
Action* createOfClass(ActionTypeId typeId)
{
    switch (typeId) {
    case 1:
        return new CollectAllAction();
    case 2:
        return new ChangePuzzlesOfTypeAction();
    case 3:
        return new SetNextSpawnAction();
    case 4:
        return new CollectColumnAction();
    case 5:
        return new CollectRowAction();
    case 6:
        return new CollectSquareAction();
    case 7:
        return new ShuffleBoardAction();
    case 8:
        return new PinAction();
    case 9:
        return new SwitchAction();
    case 10:
        return new AllowConnection();
    case 11:
        return new CollectLoopAction();
    case 12:
        return new EnableAutoRoomSearchAction();
    case 13:
        return new ExamineAndSearchAction();
    case 14:
        return new ExamineAllItemsAction();
    case 15:
        return new ExamineAllFurnitureAction();
    case 17:
        return new ExamineItemAction();
    case 18:
        return new ExamineFurnitureAction();
    case 19:
        return new ExamineRoomAction();
    case 20:
        return new DisableAlarmAction();
    case 21:
        return new OpenLockedDoorAction();
    case 22:
        return new AutoSpotAlarmsAction();
    case 23:
        return new SolveAction();
    case 24:
        return new ShowIconsOnRiverCityAction();
    case 25:
        return new ShowIconsByTypeAction();
    case 26:
        return new ShowIconsForHintAction();
    case 27:
        return new SearchBlockAction();
    case 28:
        return new SearchBlock3By3Action();
    case 29:
        // ActionCondition treats this type by its number: it passes a text parameter for 29 and
        // numbers for other types, so the id must stay in step with the checks there.
        return new LaunchDialogAction();
    case 30:
        // ActionList marks types 30, 31, 36 and 93 as one-time bonuses by number; renumbering one
        // of them here means changing ActionList::add() too.
        return new AddMoneyAction();
    case 31:
        return new AddSugarAction();
    case 32:
        return new UnlockCaseAction();
    case 33:
        return new UnlockFurnitureAction();
    case 34:
        return new UnlockToolAction();
    case 35:
        return new UnlockPaintAction();
    case 36:
        return new ChangeToolQuantityAction();
    case 37:
        return new UnlockSkillAction();
    case 38:
        // Same class as type 2. The two are told apart by the stored id and by the piece level
        // derived from it: 1 for type 2, 2 for type 38.
        return new ChangePuzzlesOfTypeAction();
    case 39:
        return new DecreaseNextPuzzleCountAction();
    case 40:
        return new NextMoveFreeAction();
    case 41:
        return new AllHintsDiscountAction();
    case 42:
        return new HideInnocentAction();
    case 43:
        return new CheckIfGuiltyAction();
    case 44:
        return new NextHintDiscountAction();
    case 45:
        return new TestHintCategoryAction();
    case 46:
        return new CityHintDiscountAction();
    case 47:
        return new CityHintCheckIfPlace();
    case 48:
        return new HigherIntuitionCapAction();
    case 49:
        return new QuickSearchAction();
    case 50:
        return new CheckIfRoomAction();
    case 51:
        return new RunRoomAction();
    case 52:
        return new BuyMoreTimeAction();
    case 53:
        return new ShowCaseFileAction();
    case 54:
        return new EndMinigameAction();
    case 55:
        // The action manager queues this type by itself when it handles kEventCaseStarted, with no
        // condition involved.
        return new PallikAction();
    case 56:
        return new SearchRandomCityBlockAction();
    case 57:
        return new UnlockDetectiveElement();
    case 58:
        return new UnlockNextChainAction();
    case 59:
        return new AddRecommendationAction();
    case 60:
        return new CollectRowAndColumnAction();
    case 61:
        return new UnlockChallengesAction();
    case 62:
        return new UnlockNewspaperTierAction();
    case 63:
        return new UnlockSlotMachineAction();
    case 64:
        return new IncreaseCasinoTokensAction();
    case 65:
        return new RoomSceneCollectSweetsAction();
    case 66:
        return new RoomSceneCollectTokenAction();
    case 67:
        return new RoomSceneChangeItemToItemAction();
    case 68:
        return new RoomSceneCollectCashAction();
    case 69:
        return new RoomSceneCollectToolAction();
    case 70:
        return new UnlockChallengeLevelAction();
    case 71:
        return new SetNextSlotsRewardAction();
    case 72:
        return new ChangeRewardProbabilityAction();
    case 73:
        return new UnlockWindowAction();
    case 74:
        return new UnlockSafeAction();
    case 75:
        return new UnlockSecretPassageAction();
    case 76:
        return new KindleRoomAction();
    case 77:
        return new InstantAddResourceAction();
    case 79:
        return new SetBuybackDiscountAction();
    case 80:
        return new IncreaseCaseBonusRewardAction();
    case 81:
        return new IncreaseRecommendationDropChanceAction();
    case 82:
        return new IncreaseToolQuantityAction();
    case 83:
        return new SetNewspaperMaxAction();
    case 84:
        return new IncreasePuzzleProbabilityAction();
    case 85:
        return new SetCountHintsVisibleAction();
    case 86:
        return new ChangeMaxResourceLeakCountAction();
    case 87:
        return new PushBackTaskAction();
    case 88:
        return new ChangePuzzleCashInAction();
    case 89:
        return new SetPuzzleCashInEnabledAction();
    case 90:
        return new AddToolAction();
    case 91:
        return new IncreasePuzzleProbabilityAura();
    case 92:
        return new IncreaseCaseBonusRewardAura();
    case 93:
        return new AddResourceAura();
    case 94:
        return new SetFutureTasksVisibleAction();
    case 95:
        return new SetNextArticleAction();
    case 96:
        return new DestroyAllPuzzlesOfGivenLevel();
    case 97:
        return new UnlockOfficeCandiesDeliveryAction();
    case 98:
        return new SetRedoDiscountAction();
    case 99:
        return new AllowConnectionPassiveAction();
    case 100:
        return new RevealIconsNextToTerrainAction();
    case 101:
        return new RandomChangePuzzlesOfLevelAction();
    case 102:
        return new ChangeNewspaperTimeAction();
    case 103:
        return new ClearHigherResourcesAction();
    case 104:
        return new ChangeToolLimitAction();
    case 105:
        return new ChangeToolLimitAura();
    case 106:
        return new ChangePoliceFavorAction();
    case 107:
        return new ChangeCrimeFavorAction();
    case 108:
        return new DisableThiefAction();
    case 109:
        return new DisablePoliceAction();
    case 110:
        return new EnableThiefAction();
    case 111:
        return new EnablePoliceAction();
    case 112:
        return new DestroyPuzzleAction();
    case 113:
        return new UnlockAchievementsLevel();
    case 114:
        return new DelayAction();
    case 115:
        return new AddBonusToolAction();
    case 116:
        return new ActivateBonusTask();
    case 117:
        return new ShorterSpecialChainAction();
    case 118:
        return new CitySearchDiscount();
    case 119:
        return new DetectLootAction();
    case 120:
        return new CutBadWireAction();
    case 121:
        return new ShowAllAlarmsAction();
    case 122:
        return new TeaseBonusTaskAction();
    case 123:
        return new CollectPuzzlesOfTwoTypes();
    case 124:
        return new IncreaseIntuitionCapAction();
    case 125:
        return new SpawnParticlesIfCaseLockedAction();
    case 126:
        return new UnlockCaseForGenderAction();
    case 127:
        return new EnableShowingIconsForHiddenCityHintsAction();
    case 128:
        return new IncreaseMaxSelectableHints();
    case 129:
        return new OpenLockedDoorsAndObjectsAction();
    case 130:
        return new DisableRotateNewspaperAction();
    default:
        // Null is an expected result: fire() logs it and stops, while ActionManager::enqueue() and
        // ActionList::add() ignore a null action.
        return nullptr;
    }
}

} // namespace

// The interactive argument matters for types 1 to 6, 38 and 60 only. Types that go through
// setPicking() become interactive whatever the caller passes.
Action* Action::createByTypeId(ActionTypeId typeId, bool interactive)
{
    Action* action = createOfClass(typeId);
    if (!action)
        return nullptr;
    // The id has to be stored, since the class alone does not reveal it: types 2 and 38 create the
    // same one.
    action->typeId = typeId;
    switch (typeId) {
    // The player may pick the piece when the ability leaves it open.
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 38:
    case 60:
        // Conditions pass false, so an action they fire keeps the picking fields its constructor
        // gave it.
        if (interactive) {
            action->interactive = true;
            // Types 2 and 38 ask for two picks; the others in this group, such as 4 or 60, ask for
            // one.
            action->pickCount = (typeId == 2 || typeId == 38) ? 2 : 1;
            action->targetKind = 1;
        }
        // Set with or without picking. Type 1 gets -100, types 2 and 3 get 1, type 38 gets 2, and
        // the remaining 4, 5, 6 and 60 get -1.
        action->pieceLevel = typeId == 1 ? -100 : (typeId == 2 || typeId == 3) ? 1 : typeId == 38 ? 2 : -1;
        // The action manager adds frame times until this many seconds are reached. With frames of
        // 0.25 s, 0.7 ends on the third timed step (0.75) and 0.4 on the second (0.5).
        action->duration = typeId == 1 ? 0.7f : 0.4f;
        break;
    case 7:
        // The longest duration set here; actions queued behind this one wait for it, since the
        // queue plays one at a time.
        action->duration = 2.0f;
        break;
    case 8:
        action->setPicking(3, 1);
        action->duration = 1.0f;
        break;
    case 9:
        action->setPicking(2, 1);
        action->duration = 0.6f;
        break;
    case 10:
    case 39:
        action->setPicking(1, 9);
        action->pieceLevel = -100;
        break;
    case 112:
        // Its first parameter names the level.
        action->setPicking(1, 1);
        // Assigned before the caller passes any numeric parameter, so it cannot overwrite one:
        // fire() calls setNumericParam() only after this function has returned.
        action->pieceLevel = kUnsetInt;
        action->duration = 0.4f;
        break;
    case 13:
    case 14:
    case 18:
        // No duration is set here, nor in the cases that follow down to type 49, so these actions
        // keep the one from their constructor.
        action->setPicking(1, 3);
        break;
    case 17:
        action->setPicking(1, 4);
        break;
    case 21:
    case 40:
    case 73:
    case 74:
    case 129:
        action->setPicking(1, 9);
        break;
    case 23:
        action->setPicking(1, 12);
        break;
    case 26:
        action->setPicking(1, 5);
        break;
    case 27:
    case 28:
        action->setPicking(1, 6);
        break;
    case 43:
        action->setPicking(1, 8);
        break;
    case 47:
        action->setPicking(1, 11);
        break;
    case 51:
        action->setPicking(1, 2);
        break;
    case 49:
        // The one case with a count that is not positive; code that reads pickCount must not take
        // this -1 for a plain quantity.
        action->setPicking(-1, 9);
        break;
    case 42:
        // From here on the types get a duration and nothing else; their picking fields stay as
        // constructed.
        action->duration = 0.26f;
        break;
    case 52:
        action->duration = 0.2f;
        break;
    case 65:
    case 66:
        action->duration = 0.75f;
        break;
    case 101:
        action->duration = 0.5f;
        break;
    case 123:
        action->duration = 0.7f;
        break;
    default:
        // A type without an entry is still valid: it is returned with its id and its class's own
        // defaults.
        break;
    }
    return action;
}

// Sets the three picking fields together, so the flag does not get switched on with a stale count
// or kind. The first group above writes the same fields itself because it does so only on request.
void Action::setPicking(int count, int kind)
{
    interactive = true;
    pickCount = count;
    targetKind = kind;
}
