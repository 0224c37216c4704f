// The achievement manager: the achievement definitions in list order and the unlocked achievement level.
// One instance, made on first use and never destroyed; it owns the definitions.
#pragma once
#include "game/foundation/MinigameEventListener.h"

#include <vector>

class AchievementDefinition;

class AchievementManager : public MinigameEventListener {
public:
    static AchievementManager* sharedManager();

    // Appends a definition; the manager owns it afterwards.
    void addAchievement(AchievementDefinition* definition);
    // Ascending by order; equal orders end in no defined order.
    void sortByOrder();
    // With all false, only those whose required level is unlocked.
    int countAchievements(bool all) const;
    // Null outside the list.
    AchievementDefinition* getAchievementAt(int index) const;
    AchievementDefinition* findAchievement(int id) const;
    bool isAvailable(const AchievementDefinition* definition) const;

    // An achievement reached its target: queued for its popup ("MinigameEventQueueAchievementPopup", 113).
    // Least form: no Game Center report on this host yet.
    void onAchievementGained(AchievementDefinition* definition);

    int getLevelUnlocked() const { return levelUnlocked; }
    // Raises the unlocked level (never lowers it) and has the achievements it opens that count from the
    // profile recounted ("MinigameEventForceAchievementCheck", 112).
    void unlockLevel(int level);
    void setLevelUnlocked(int level) { levelUnlocked = level; }

    // Keeps "LevelUnlocked" on the save's "Achievements" element.
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

    // Tests: forget every definition and the level.
    void clearForTests();

private:
    AchievementManager();

    std::vector<AchievementDefinition*> achievements;
    int levelUnlocked = 0;
};
