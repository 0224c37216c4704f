// Tasks and challenges: every Task of the worksheet "tasks", the pool of challenges of the unlocked challenge
// levels, and the answers the minigame scenes ask for (their case tasks, the challenges on offer). Marks tasks
// done on "Task Completed" and undone on "Task Failed", restarts a case's tasks on "Start Case", and keeps the
// challenges' progress in the save's "TaskList". One instance, made on first use, never destroyed.
#pragma once
#include "engine/core/CCRandom.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/rules/Task.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tinyxml2 {
class XMLElement;
} // namespace tinyxml2

// The game's list shuffle: forward Fisher-Yates over the game's one seeded generator.
template <class T>
void shufflePointers(std::vector<T*>& list)
{
    const size_t n = list.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const size_t j = i + static_cast<size_t>(engine::ccRandom()) % (n - i);
        std::swap(list[i], list[j]);
    }
}

class TaskManager : public MinigameEventListener {
public:
    static TaskManager* getInstance();

    // Reads the worksheet "tasks" of the definitions workbook, rows by cell position.
    void loadDefinitions();
    // Forgets every task and the pool (definitions reloaded, tests).
    void clearDefinitions();

    Task* findTask(int id) const;
    // The case's tasks in sheet order whose minigame is the given one or any (-1).
    std::vector<Task*> getCaseTasks(int caseId, int minigameType) const;
    void restartCaseTasks(int caseId);

    // A challenge level unlocked: its challenges join the pool. The first level to fill an empty pool
    // (while challenges may be offered) shuffles it and puts up to three on offer, one fewer than the pool holds.
    void addChallengeLevel(int levelId);
    // A challenge level locked: its challenges leave the pool, flags untouched.
    void removeChallengeLevel(int levelId);

    // Pool challenges on offer for exactly this minigame type, in pool order; finished ones only when asked.
    std::vector<Task*> getActiveTasks(int minigameType, bool includeFinished) const;
    // Up to n fresh pool challenges (neither active nor finished) of exactly this minigame type, shuffled.
    // Changes no flag.
    std::vector<Task*> pickNewTasks(int minigameType, int n) const;
    // Every finished pool challenge is cleared so that it can be offered again.
    void resetFinishedTasks();
    // Challenges switched on: nothing to do here.
    void onChallengesEnabled() {}

    const std::map<int, Task*>& getTasksById() const { return tasksById; }
    const std::vector<Task*>& getChallengePool() const { return challengePool; }
    // Tests: an empty pool; the definitions stay.
    void clearForTests() { challengePool.clear(); }

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    TaskManager();

    void saveTaskList(tinyxml2::XMLElement* root) const;
    void loadTaskList(const tinyxml2::XMLElement* root);

    // Every task read, later rows with an id already taken included.
    std::vector<std::unique_ptr<Task>> allTasks;
    // The first task of each id; only these are saved and loaded.
    std::map<int, Task*> tasksById;
    std::map<int, std::vector<Task*>> challengeLevels;
    std::map<int, std::vector<Task*>> caseTasks;
    std::vector<Task*> challengePool;
};
