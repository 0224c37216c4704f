// The notice of an unlocked achievement that slides in at the bottom of the screen (the screen moves it).
// Least form: a titled paper strip with the achievement's name.
#pragma once
#include "engine/core/CCNode.h"

class AchievementDefinition;

class AchievementUnlockedPopup : public engine::CCNode {
public:
    static AchievementUnlockedPopup* create(AchievementDefinition* achievement);

    AchievementDefinition* getAchievement() const { return achievement_; }

private:
    bool initWith(AchievementDefinition* achievement);

    AchievementDefinition* achievement_ = nullptr;
};
