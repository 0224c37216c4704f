#include "game/shop/AchievementManager.h"

#include "game/shop/AchievementDefinition.h"
#include <algorithm>

AchievementManager* AchievementManager::sharedManager()
{
    static AchievementManager* manager = new AchievementManager();
    return manager;
}

void AchievementManager::addAchievement(AchievementDefinition* definition)
{
    if (definition)
        achievements.push_back(definition);
}

void AchievementManager::sortByOrder()
{
    std::sort(achievements.begin(), achievements.end(),
              [](const AchievementDefinition* a, const AchievementDefinition* b) { return a->order < b->order; });
}

int AchievementManager::countAchievements(bool all) const
{
    if (all)
        return static_cast<int>(achievements.size());
    int count = 0;
    for (const AchievementDefinition* definition : achievements)
        if (definition->requiredLevel <= levelUnlocked)
            ++count;
    return count;
}

AchievementDefinition* AchievementManager::getAchievementAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(achievements.size()))
        return nullptr;
    return achievements[index];
}

AchievementDefinition* AchievementManager::findAchievement(int id) const
{
    for (AchievementDefinition* definition : achievements)
        if (definition->id == id)
            return definition;
    return nullptr;
}

bool AchievementManager::isAvailable(const AchievementDefinition* definition) const
{
    return definition && levelUnlocked >= definition->requiredLevel;
}

void AchievementManager::clearForTests()
{
    for (AchievementDefinition* definition : achievements)
        delete definition;
    achievements.clear();
    levelUnlocked = 0;
}
