#include "game/shop/AchievementManager.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/shop/AchievementDefinition.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
#include <tinyxml2.h>

AchievementManager* AchievementManager::sharedManager()
{
    static AchievementManager* manager = new AchievementManager();
    return manager;
}

AchievementManager::AchievementManager()
{
    registerEvents();
}

void AchievementManager::onAchievementGained(AchievementDefinition* definition)
{
    if (!definition)
        return;
    IOSWrapper::reportAchievement(definition->gameCenterId);
    MinigameEventBus::post(new MinigameEventQueueAchievementPopup(
        new MinigameEventQueueAchievementPopup::Payload(definition)));
}

void AchievementManager::unlockLevel(int level)
{
    if (level <= levelUnlocked)
        return;
    levelUnlocked = level;
    // Only the kinds the profile can count again from what it holds.
    static const int kRecountable[] = {71, 72, 73, 75, 105, 106, 107};
    const std::vector<AchievementDefinition*> opened = achievements;
    for (AchievementDefinition* definition : opened) {
        if (definition->requiredLevel > level || definition->isCompleted() || !definition->recountOnUnlock ||
            std::find(std::begin(kRecountable), std::end(kRecountable), definition->eventType) ==
                std::end(kRecountable))
            continue;
        definition->progress = 0;
        MinigameEventBus::post(new MinigameEventForceAchievementCheck(
            new MinigameEventForceAchievementCheck::Payload(definition)));
    }
}

void AchievementManager::registerEvents()
{
    // Least form: the save and load of the unlocked level; the counting events come with the shop.
    MinigameEventBus::subscribe(this, kEventRequestSave);
    MinigameEventBus::subscribe(this, kEventRequestLoad);
}

bool AchievementManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return false;
    tinyxml2::XMLElement* element = data->getRoot()->FirstChildElement("Achievements");
    if (event->getId() == kEventRequestSave) {
        if (!element)
            element = data->getRoot()->InsertNewChildElement("Achievements");
        element->SetAttribute("LevelUnlocked", levelUnlocked);
    } else if (event->getId() == kEventRequestLoad && element) {
        levelUnlocked = element->IntAttribute("LevelUnlocked", levelUnlocked);
    }
    return false;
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
