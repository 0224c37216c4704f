#include "game/rules/TaskManager.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

#include <algorithm>
#include <tinyxml2.h>

TaskManager* TaskManager::getInstance()
{
    static TaskManager* manager = new TaskManager();
    return manager;
}

TaskManager::TaskManager()
{
    registerEvents();
}

void TaskManager::registerEvents()
{
    for (MinigameEventId id : {kEventStartCase, kEventTaskCompleted, kEventTaskFailed, kEventRequestSave,
                               kEventRequestLoad, kEventNewProfileCreated})
        MinigameEventBus::subscribe(this, id);
}

void TaskManager::activatePuzzleTasks(int challengeId)
{
    if (std::find(activeChallenges.begin(), activeChallenges.end(), challengeId) == activeChallenges.end())
        activeChallenges.push_back(challengeId);
}

void TaskManager::deactivatePuzzleTasks(int challengeId)
{
    activeChallenges.erase(std::remove(activeChallenges.begin(), activeChallenges.end(), challengeId),
                           activeChallenges.end());
}

bool TaskManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    if (event->getId() == kEventNewProfileCreated) {
        activeChallenges.clear();
        return false;
    }
    if (event->getId() != kEventRequestSave && event->getId() != kEventRequestLoad)
        return false;
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return false;
    tinyxml2::XMLElement* list = data->getRoot()->FirstChildElement("TaskList");
    if (event->getId() == kEventRequestSave) {
        if (!list)
            list = data->getRoot()->InsertNewChildElement("TaskList");
        // The tasks write their own "Task" children once they exist.
    }
    return false;
}
