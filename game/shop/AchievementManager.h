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

    // Some available achievement is complete and its reward not yet claimed.
    bool hasUnclaimedReward() const;

    // An achievement reached its target: logged ("Achievement gained"), reported to Game Center and queued for
    // its notice ("MinigameEventQueueAchievementPopup", 113).
    void onAchievementGained(AchievementDefinition* definition);
    // Adds one to every candidate of the type (incomplete, its level unlocked), reporting each gain.
    void advanceAll(int type);

    int getLevelUnlocked() const { return levelUnlocked; }
    // Raises the unlocked level (never lowers it) and has the achievements it opens that count from the
    // profile recounted ("MinigameEventForceAchievementCheck", 112).
    void unlockLevel(int level);
    void setLevelUnlocked(int level) { levelUnlocked = level; }

    // Counts the achievement events; keeps "LevelUnlocked" on the save's "Achievements" element. Achievement
    // events are consumed; the save and load requests are not.
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

    // Tests: forget every definition and the level.
    void clearForTests();

private:
    AchievementManager();

    // Incomplete definitions of the type whose level is unlocked, in list order.
    std::vector<AchievementDefinition*> candidates(int type) const;
    // Adds n; reports the gain when this step completes it.
    void advance(AchievementDefinition* definition, int n);
    void handleSaveOrLoad(MinigameEvent* event);
    void handleCaseFinished(int caseId);
    void handleOutfit(MinigameEvent* event);

    std::vector<AchievementDefinition*> achievements;
    int levelUnlocked = 0;
};
