#include "game/office/StarsOnTopBarCounter.h"

StarsOnTopBarCounter* StarsOnTopBarCounter::create(float progress, int level)
{
    auto* counter = new StarsOnTopBarCounter();
    counter->progress_ = progress;
    counter->level_ = level;
    return engine::finishCreate(counter, counter->init());
}
