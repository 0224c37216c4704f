// One goal a minigame counts: pieces of a kind, ability uses, no use of an ability, a street enemy, or
// solving the minigame. A case task belongs to one case and is restarted at every case start; a challenge
// belongs to a challenge level, carries its progress from one minigame to the next and is saved.
// Plain record, created by the task loader and owned by the TaskManager for the whole run.
#pragma once
#include <string>

// What a task counts (Task::type).
enum TaskType {
    kTaskSolveMinigame = 0,
    kTaskCollectPieces = 1,
    kTaskCollectInOneChain = 2,
    kTaskUseAbility = 3,
    kTaskAvoidAbility = 4,
    kTaskAvoidShownAbility = 5,
    kTaskFirstEnemy = 6,
    kTaskLastEnemy = 11,
};

enum TaskKind { kTaskKindChallenge = 1, kTaskKindCase = 2 };

// Case tasks completed in the running minigame; the minigame scene sets it to 0 when it takes its
// tasks, and every "Task Completed" carries it as its second number.
extern int completedCaseTaskCount;

class Task {
public:
    // done := value; a challenge that becomes done is also finished (false never clears finished).
    void setDone(bool value);
    // Adds n; true when the target is reached (the count then stops at the target and a case task
    // counts as completed). Callers skip tasks that are already done.
    bool addProgress(int n);
    // As addProgress; n comes back as the part of the count beyond the target (0 when none), for the
    // next task of the same kind.
    bool addProgressCarry(int& n);
    // In play again; a case task starts over, a challenge of type 4 or 5 is done again, any other
    // challenge keeps its progress.
    void restart();
    // In play, not done, count 0, not active; finished stays.
    void resetForNewProfile();
    // Not active, finished or done, count 0, nothing shown remaining.
    void clearProgress();

    bool isChallenge() const { return kind == kTaskKindChallenge; }
    bool isEnemyTask() const { return type >= kTaskFirstEnemy && type <= kTaskLastEnemy; }
    // 1 to 6 for an enemy task, else -1.
    int getEnemyIndex() const { return isEnemyTask() ? type - 5 : -1; }
    // The puzzle kind the task is about (0 when none).
    int getPuzzleKind() const;
    // The street view's slot: 2 to 7 for an enemy, 1 for a bonus task, else 0.
    int getStreetSlotKind() const;

    std::string textKey;
    int id = 0;
    int type = 0;
    int targetId = -1;        // a puzzle kind or an ability id; -1 any
    int targetCount = 0;
    int currentCount = 0;
    int shownRemaining = 0;   // what the street view showed last
    int caseId = -1;          // -1: a challenge
    int kind = kTaskKindChallenge;
    int challengeLevel = -1;  // -1: a case task
    int minigameType = -1;    // -1: any minigame
    int level = -1;           // case tasks: 0 or 1 required, 2 or 3 bonus
    int rewardAmount = 0;
    int rewardCurrency = 0;   // 1 money, 2 candy, anything else pays nothing
    bool done = false;
    bool active = false;      // a challenge on offer
    bool finished = false;    // a challenge completed and not yet recycled
    bool inPlay = false;
    bool skipNextSpawn = false;
    int countedKind = -1;     // when not -1, types 1 and 2 count this kind instead of targetId
};

// Street enemies 1 to 6 are puzzle kinds 11, 12, 18, 19, 20, 21 and task types 6 to 11.
int enemyIndexToPuzzleKind(int enemyIndex);     // 0 for any other index
int puzzleKindToTaskType(int puzzleKind);       // -1 for a kind of no enemy
int puzzleKindToEnemyIndex(int puzzleKind);     // -1 for a kind of no enemy
