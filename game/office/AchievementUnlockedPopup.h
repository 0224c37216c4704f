// The notice of an earned achievement that every office screen slides in and out (the screen moves it): a
// speech bubble with the achievement's trophy, its name and "ACHI_EARNED", never narrower than 366.
#pragma once
#include "engine/core/CCNode.h"

class AchievementDefinition;

class AchievementUnlockedPopup : public engine::CCNode {
public:
    static constexpr float kMinWidth = 366.0f;
    static constexpr float kHeight = 88.0f;

    static AchievementUnlockedPopup* create(AchievementDefinition* achievement);

    AchievementDefinition* getAchievement() const { return achievement_; }
    engine::CCNode* getIcon() const { return icon_; }
    engine::CCNode* getNameLabel() const { return name_; }
    engine::CCNode* getEarnedLabel() const { return earned_; }

private:
    bool initWith(AchievementDefinition* achievement);
    void buildBubble(float width, float height);

    AchievementDefinition* achievement_ = nullptr;
    engine::CCNode* icon_ = nullptr;
    engine::CCNode* name_ = nullptr;
    engine::CCNode* earned_ = nullptr;
};
