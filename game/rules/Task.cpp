/*
 * Keeps the count and flags of one task and converts between the numberings of street enemies. The
 * progress methods only report that the target is reached; done is set separately through setDone,
 * which TaskManager calls on the completion event. The three reset methods differ in which fields
 * they touch, so they cannot replace each other.
 */
#include "game/rules/Task.h"

int completedCaseTaskCount = 0;

namespace {

const int kEnemyPuzzleKinds[] = {11, 12, 18, 19, 20, 21};

bool startsDone(int type)
{
    // "Do not use" tasks hold until a forbidden use breaks them.
    return type == kTaskAvoidAbility || type == kTaskAvoidShownAbility;
}

} // namespace

void Task::setDone(bool value)
{
    done = value;
    if (value && isChallenge())
        finished = true;
}

bool Task::addProgress(int n)
{
    // Another call at the target returns true and counts a case task again, which is why callers
    // must skip done tasks.
    currentCount += n;
    if (currentCount < targetCount)
        return false;
    currentCount = targetCount;
    if (!isChallenge())
        ++completedCaseTaskCount;
    return true;
}

bool Task::addProgressCarry(int& n)
{
    const int reached = currentCount + n;
    n = reached > targetCount ? reached - targetCount : 0;
    // With count 3, target 5 and n 4, reached is 7, n becomes 2 and the count 5; adding 0 then
    // runs the completion step.
    currentCount = reached - n;
    return addProgress(0);
}

void Task::restart()
{
    inPlay = true;
    if (!isChallenge()) {
        // Done at every start, as at load: nothing else would make a "do not use" task done again.
        done = startsDone(type);
        active = false;
    } else if (startsDone(type)) {
        done = true;
    } else {
        // Leaves before the count is reset, so this challenge carries its progress on.
        return;
    }
    currentCount = 0;
    shownRemaining = targetCount;
}

void Task::resetForNewProfile()
{
    inPlay = true;
    done = false;
    currentCount = 0;
    active = false;
}

void Task::clearProgress()
{
    active = false;
    finished = false;
    done = false;
    currentCount = 0;
    shownRemaining = 0;
}

int Task::getPuzzleKind() const
{
    if (type >= kTaskSolveMinigame && type <= kTaskCollectInOneChain)
        return targetId;
    if (type >= kTaskUseAbility && type <= kTaskFirstEnemy)
        return kEnemyPuzzleKinds[0];
    if (type > kTaskFirstEnemy && type <= kTaskLastEnemy)
        return kEnemyPuzzleKinds[type - kTaskFirstEnemy];
    return 0;
}

int Task::getStreetSlotKind() const
{
    if (isEnemyTask())
        return type - 4;
    return (level == 2 || level == 3) ? 1 : 0;
}

int enemyIndexToPuzzleKind(int enemyIndex)
{
    return enemyIndex >= 1 && enemyIndex <= 6 ? kEnemyPuzzleKinds[enemyIndex - 1] : 0;
}

int puzzleKindToEnemyIndex(int puzzleKind)
{
    for (int i = 0; i < 6; ++i)
        if (kEnemyPuzzleKinds[i] == puzzleKind)
            return i + 1;
    return -1;
}

int puzzleKindToTaskType(int puzzleKind)
{
    const int enemy = puzzleKindToEnemyIndex(puzzleKind);
    // Kind 18 is enemy 3 and so task type 8, which getPuzzleKind turns back into 18.
    return enemy < 0 ? -1 : enemy + 5;
}
