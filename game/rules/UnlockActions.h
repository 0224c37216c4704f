// Actions that unlock content and switch game features on or off: cases, furniture, paints, tools, skills,
// body parts, chains, challenges, newspaper tiers, the slot machine, the office's candy delivery, the thief
// and the police, the achievement level, newspaper rotation and cash-in. They act on the current profile
// and the game's registries, never on a minigame scene. One header for the family.
#pragma once
#include "game/rules/Action.h"

class UnlockCaseAction : public IntParamAction {
public:
    void execute() override;
};

// The first case id for a male detective, the second for a female one.
class UnlockCaseForGenderAction : public TwoIntParamAction {
public:
    UnlockCaseForGenderAction() : TwoIntParamAction(Rules{false, true, true, kUnsetInt}) {}
    void execute() override;
};

class UnlockFurnitureAction : public IntParamAction {
public:
    void execute() override;
};

class UnlockToolAction : public IntParamAction {
public:
    UnlockToolAction() : IntParamAction(Mode::Warning) {}
    void execute() override;
};

class UnlockPaintAction : public IntParamAction {
public:
    UnlockPaintAction() : IntParamAction(Mode::Warning) {}
    void execute() override;
};

class UnlockSkillAction : public IntParamAction {
public:
    void execute() override;
};

class UnlockDetectiveElement : public IntParamAction {
public:
    void execute() override;
};

class UnlockNextChainAction : public IntParamAction {
public:
    void execute() override;
};

class UnlockChallengesAction : public BoolParamAction {
public:
    void execute() override;
};

// A tier, then a flag (every later call sets the flag). Without a flag it unlocks, as its name says: the
// workbook names only the tier.
class UnlockNewspaperTierAction : public TwoIntParamAction {
public:
    UnlockNewspaperTierAction() : TwoIntParamAction(Rules{true, false, false, 1}) {}
    bool getFlag() const { return second != 0; }
    void execute() override;
};

class UnlockSlotMachineAction : public BoolParamAction {
public:
    void execute() override;
};

// A challenge level, then a flag (every later call sets the flag); without a flag it unlocks.
class UnlockChallengeLevelAction : public TwoIntParamAction {
public:
    UnlockChallengeLevelAction() : TwoIntParamAction(Rules{true, false, false, 1}) {}
    bool getFlag() const { return second != 0; }
    void execute() override;
};

class SetPuzzleCashInEnabledAction : public BoolParamAction {
public:
    void execute() override;
};

class UnlockOfficeCandiesDeliveryAction : public BoolParamAction {
public:
    void execute() override;
};

class DisableThiefAction : public Action {
public:
    void execute() override;
};

class DisablePoliceAction : public Action {
public:
    void execute() override;
};

class EnableThiefAction : public Action {
public:
    void execute() override;
};

class EnablePoliceAction : public Action {
public:
    void execute() override;
};

class UnlockAchievementsLevel : public IntParamAction {
public:
    UnlockAchievementsLevel() : IntParamAction(Mode::Once) {}
    void execute() override;
};

class DisableRotateNewspaperAction : public BoolParamAction {
public:
    void execute() override;
};
