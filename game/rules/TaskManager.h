// Tasks and challenges: the task pool and the tasks active in the running case. Writes its "TaskList"
// element on "Request Save" and reads it on "Request Load". One instance, made on first use, never destroyed.
// Least form: the active challenges; the tasks themselves and their counting come with the rules.
#pragma once
#include "game/foundation/MinigameEventListener.h"

#include <vector>

class TaskManager : public MinigameEventListener {
public:
    static TaskManager* getInstance();

    // Appends the challenge's tasks to the active list, each once.
    void activatePuzzleTasks(int challengeId);
    // Removes every active task of the challenge; nothing when none matches.
    void deactivatePuzzleTasks(int challengeId);
    const std::vector<int>& getActiveChallenges() const { return activeChallenges; }
    void clearForTests() { activeChallenges.clear(); }

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    TaskManager();

    std::vector<int> activeChallenges;
};
