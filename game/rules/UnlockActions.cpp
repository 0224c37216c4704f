#include "game/rules/UnlockActions.h"

void UnlockCaseAction::execute() {}

void UnlockCaseForGenderAction::execute() {}

void UnlockFurnitureAction::execute() {}

void UnlockToolAction::execute() {}

void UnlockPaintAction::execute() {}

void UnlockSkillAction::execute() {}

void UnlockDetectiveElement::execute() {}

void UnlockNextChainAction::execute() {}

void UnlockChallengesAction::execute() {}

void UnlockNewspaperTierAction::execute() {}

void UnlockSlotMachineAction::execute() {}

void UnlockChallengeLevelAction::execute() {}

void SetPuzzleCashInEnabledAction::execute() {}

void UnlockOfficeCandiesDeliveryAction::execute() {}

void DisableThiefAction::execute() {}

void DisablePoliceAction::execute() {}

void EnableThiefAction::execute() {}

void EnablePoliceAction::execute() {}

void UnlockAchievementsLevel::execute() {}

void DisableRotateNewspaperAction::execute() {}
