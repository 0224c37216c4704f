// One achievement (a row of "achievements_def"): counts one event type up to a target.
#pragma once
#include <string>

class AchievementDefinition {
public:
    AchievementDefinition(int id, const std::string& nameKey, const std::string& descriptionKey, int tier,
                          int eventType, int target, int eventParameter, int reward, bool secret,
                          int requiredLevel, const std::string& gameCenterId, bool recountOnUnlock, int order);

    // Adds to the progress; true when it has reached the target.
    bool addProgress(int n);
    bool setProgress(int n);
    // A target of 0 is complete as soon as anything was counted.
    bool isCompleted() const;
    // The trophy of the tier; empty for an unknown tier.
    std::string getTrophyImage() const;

    int order;
    bool recountOnUnlock;
    int progress = 0;
    int id;
    std::string nameKey;
    std::string descriptionKey;
    int tier;
    std::string gameCenterId;
    int reward;
    int target;
    bool secret;
    int requiredLevel;
    bool rewardTaken = false;
    int eventParameter;
    int eventType;
    int counter = 0;
};
