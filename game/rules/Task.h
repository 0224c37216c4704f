// One goal a minigame counts: a case task or a challenge. Plain record owned by the task manager.
// Least form: the fields the screens read; loading, counting and saving come with the rules.
#pragma once
#include <string>

enum TaskKind { kTaskKindChallenge = 1, kTaskKindCase = 2 };

class Task {
public:
    std::string textKey;
    int id = -1;
    int type = 0;
    int targetId = -1;
    int targetCount = 0;
    int currentCount = 0;
    int shownRemaining = 0;
    int caseId = -1;
    int kind = kTaskKindChallenge;
    int challengeLevel = -1;
    int minigameType = -1;
    // -1 for a challenge; 0 or 1 a required case task, 2 or 3 a bonus task.
    int level = -1;
    int rewardAmount = 0;
    int rewardCurrency = 0;
    bool done = false;
    bool active = false;
    bool finished = false;
    bool inPlay = false;
    bool skipNextSpawn = false;
    int countedKind = -1;
};
