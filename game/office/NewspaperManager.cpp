#include "game/office/NewspaperManager.h"

NewspaperManager* NewspaperManager::sharedManager()
{
    static NewspaperManager* manager = new NewspaperManager();
    return manager;
}

void NewspaperManager::configure(int max, int spare_, int interval)
{
    defaultMaxNewspapers = max;
    maxNewspapers = max;
    spare = spare_;
    spawnInterval = interval;
    baseSpawnInterval = interval;
}
