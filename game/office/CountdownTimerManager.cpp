#include "game/office/CountdownTimerManager.h"

namespace {
CountdownTimerManager*& instanceSlot()
{
    static CountdownTimerManager* instance = nullptr;
    return instance;
}
} // namespace

CountdownTimerManager* CountdownTimerManager::sharedManager()
{
    if (!instanceSlot())
        instanceSlot() = new CountdownTimerManager();
    return instanceSlot();
}

void CountdownTimerManager::purge()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}
