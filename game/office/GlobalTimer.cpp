#include "game/office/GlobalTimer.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

#include <tinyxml2.h>

GlobalTimer* GlobalTimer::sharedTimer()
{
    static GlobalTimer* timer = new GlobalTimer();
    return timer;
}

GlobalTimer::GlobalTimer()
{
    registerEvents();
}

void GlobalTimer::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventRequestSave);
    MinigameEventBus::subscribe(this, kEventRequestLoad);
}

void GlobalTimer::advance(float seconds)
{
    if (!running || seconds <= 0.0f)
        return;
    totalTime += seconds;
    if (minigameRunning)
        minigameTime += seconds;
}

void GlobalTimer::reset()
{
    minigameRunning = false;
    totalTime = 0.0f;
    minigameTime = 0.0f;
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
        if (!element)
            element = root->InsertNewChildElement("Timer");
        element->SetAttribute("GlobalTimerValue", totalTime);
    } else if (event->getId() == kEventRequestLoad) {
        const tinyxml2::XMLElement* element = root->FirstChildElement("Timer");
        if (element)
            totalTime = element->FloatAttribute("GlobalTimerValue", totalTime);
    }
    return false;
}
