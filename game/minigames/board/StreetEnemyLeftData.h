// Payload of a street character that left with its task unfinished: the task, and whether the board refills
// after taking that enemy's piece off.
#pragma once
#include "game/foundation/IEventData.h"

class Task;

class StreetEnemyLeftData : public IEventData {
public:
    StreetEnemyLeftData(Task* task, bool refill) : task(task), refill(refill) {}
    Task* task;
    bool refill;
};
