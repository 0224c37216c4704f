/*
 * Adds scene time to two independent counters and carries the total through the save data.
 * Construction subscribes to the save and load events, and each call of sharedTimer makes sure the
 * scheduler drives update. Both counters are fed there, each under its own flag; handleEvent
 * stores and restores only the total, so the segment time lives no longer than the run.
 */
#include "game/office/GlobalTimer.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

#include <cmath>

#include <tinyxml2.h>

GlobalTimer* GlobalTimer::sharedTimer()
{
    // Kept for the whole run: the reference of new is never given back.
    static GlobalTimer* timer = new GlobalTimer();
    timer->attachToDirector();
    return timer;
}

GlobalTimer::GlobalTimer()
{
    registerEvents();
}

void GlobalTimer::attachToDirector()
{
    // Before a director exists the timer simply stands still; the next sharedTimer call tries
    // again. That is why attaching is repeated there and not left to the constructor.
    if (!engine::CCDirector::hasInstance())
        return;
    engine::CCScheduler* scheduler = engine::CCDirector::instance()->getScheduler();
    // Outside the scene graph the node never enters, so its update must not wait for that.
    if (scheduler && !scheduler->hasFrameUpdate(this))
        scheduler->scheduleFrameUpdateForTarget(this, 0, false);
}

void GlobalTimer::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventRequestSave);
    MinigameEventBus::subscribe(this, kEventRequestLoad);
}

void GlobalTimer::update(float dt)
{
    if (countingTotal)
        totalPlayTime += dt;
    if (countingSegment)
        segmentPlayTime += dt;
}

void GlobalTimer::reset()
{
    countingTotal = false;
    countingSegment = false;
    totalPlayTime = 0.0;
    segmentPlayTime = 0.0;
}

bool GlobalTimer::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot() || !data->getDocument())
        return false;
    tinyxml2::XMLElement* root = data->getRoot();
    if (event->getId() == kEventRequestSave) {
        tinyxml2::XMLElement* element = root->FirstChildElement("Timer");
        // An element left by an earlier save is reused, so repeated saves overwrite one value.
        if (!element)
            element = root->InsertNewChildElement("Timer");
        element->SetAttribute("GlobalTimerValue", totalPlayTime);
    } else if (event->getId() == kEventRequestLoad) {
        const tinyxml2::XMLElement* element = root->FirstChildElement("Timer");
        // A missing element or attribute falls back to the current total, which makes the load a
        // no-op.
        const double value = element ? element->DoubleAttribute("GlobalTimerValue", totalPlayTime) : totalPlayTime;
        // A damaged value ("nan", a negative time) keeps the total.
        if (std::isfinite(value) && value >= 0.0)
            totalPlayTime = value;
    }
    return false;
}
