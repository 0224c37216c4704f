#include "game/frontend/TutorialManager.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

#include <string>
#include <tinyxml2.h>

TutorialManager* TutorialManager::sharedManager()
{
    static TutorialManager* manager = new TutorialManager();
    return manager;
}

TutorialManager::TutorialManager()
{
    registerEvents();
}

void TutorialManager::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventRequestSave);
    MinigameEventBus::subscribe(this, kEventRequestLoad);
    MinigameEventBus::subscribe(this, kEventTutorialPopupClosed);
}

void TutorialManager::reset()
{
    for (auto& entry : stepStatus)
        entry.second = 0;
    skip = 0;
    firstEntry = 1;
    currentStep = 0;
}

void TutorialManager::loadSteps()
{
    const WorkbookSheet sheet = WorkbookSheet::find("tutorial");
    stepRowCount = sheet.exists() ? static_cast<int>(sheet.rows().size()) : -1;
}

int TutorialManager::getStepStatus(int stepId) const
{
    auto it = stepStatus.find(stepId);
    return it == stepStatus.end() ? 0 : it->second;
}

bool TutorialManager::trigger(int stepId)
{
    if (skip)
        return true;
    if (getStepStatus(stepId) != 0)
        return false;
    currentStep = stepId;
    stepStatus[stepId] = 1;
    return true;
}

bool TutorialManager::handleEvent(MinigameEvent* event)
{
    if (!event || (event->getId() != kEventRequestSave && event->getId() != kEventRequestLoad))
        return false;
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return false;
    tinyxml2::XMLElement* tutorial = data->getRoot()->FirstChildElement("Tutorial");
    if (event->getId() == kEventRequestSave) {
        if (!tutorial)
            tutorial = data->getRoot()->InsertNewChildElement("Tutorial");
        tinyxml2::XMLElement* skipElement = tutorial->InsertNewChildElement("Skip");
        skipElement->SetAttribute("ID", 0);
        skipElement->SetAttribute("Status", skip);
        tinyxml2::XMLElement* firstElement = tutorial->InsertNewChildElement("FirstEntry");
        firstElement->SetAttribute("ID", 0);
        firstElement->SetAttribute("Status", firstEntry);
        for (const auto& entry : stepStatus) {
            tinyxml2::XMLElement* step = tutorial->InsertNewChildElement("TutorialProgress");
            step->SetAttribute("ID", entry.first);
            step->SetAttribute("Status", entry.second);
        }
        return false;
    }
    if (!tutorial)
        return false;
    for (const tinyxml2::XMLElement* element = tutorial->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const char* name = element->Name();
        int status = element->IntAttribute("Status", 0);
        if (std::string(name) == "Skip")
            skip = status;
        else if (std::string(name) == "FirstEntry")
            firstEntry = status;
        else if (std::string(name) == "TutorialProgress")
            stepStatus[element->IntAttribute("ID", 0)] = status;
    }
    return false;
}
