// The achievement manager consumes the achievement events it counts. While a guard lives the manager listens to
// nothing, so a test's recorder sees the events that the code under test posts.
#pragma once
#include "game/foundation/MinigameEventBus.h"
#include "game/shop/AchievementManager.h"

struct AchievementsPaused {
    AchievementsPaused() { MinigameEventBus::unsubscribeAll(AchievementManager::sharedManager()); }
    ~AchievementsPaused() { AchievementManager::sharedManager()->registerEvents(); }
    AchievementsPaused(const AchievementsPaused&) = delete;
    AchievementsPaused& operator=(const AchievementsPaused&) = delete;
};
