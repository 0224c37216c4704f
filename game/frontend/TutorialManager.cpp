/*
 * Reads the tutorial table into steps kept by id, holds their progress, and decides whether a
 * requested step may be shown. A screen calls trigger, which passes a step still at status 0 to
 * presentStep; that raises the status, so the next request for it is refused. Bus events bring the
 * rest: saving, loading and the follow-up to a closed note. Loading a save sets statuses on steps
 * already in the map, so the table has to be read before it.
 */
#include "game/frontend/TutorialManager.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/frontend/TutorialNote.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml2.h>

#include "engine/core/CCLog.h"

namespace {

constexpr int kUnknownStep = -100;
constexpr int kSkippedStatus = 2;

// An empty text gives no entries; otherwise every piece between ";" is one, empty pieces included.
std::vector<std::string> splitList(const char* text)
{
    std::vector<std::string> pieces;
    if (!text || !*text)
        return pieces;
    std::string rest(text);
    size_t at;
    // "a;;b" gives "a", "" and "b"; "a;" gives "a" and "", because what follows the last separator
    // is pushed even when it is empty. Positions therefore stay in line between the picture, scale
    // and counter lists.
    while ((at = rest.find(';')) != std::string::npos) {
        pieces.push_back(rest.substr(0, at));
        rest.erase(0, at + 1);
    }
    pieces.push_back(rest);
    return pieces;
}

// A piece that is not a number reads as 0.
int pieceInt(const std::string& piece)
{
    // Reading stops at the first character that does not fit, so "12abc" gives 12.
    return static_cast<int>(std::strtol(piece.c_str(), nullptr, 10));
}

float pieceFloat(const std::string& piece)
{
    return std::strtof(piece.c_str(), nullptr);
}

int decimal(const char* text)
{
    return text ? pieceInt(text) : 0;
}

// The sibling element after a cell that is a cell itself (cells are taken by position).
const tinyxml2::XMLElement* nextCell(const tinyxml2::XMLElement* cell)
{
    return cell ? cell->NextSiblingElement() : nullptr;
}

// Takes the cells by position: id, note key, placement, tap flag, pictures, scales, counters. A
// missing cell makes the ones after it null too, since nextCell hands null on, and their fields
// keep the defaults of TutorialStep.
std::unique_ptr<TutorialStep> readStep(const tinyxml2::XMLElement* first)
{
    auto step = std::make_unique<TutorialStep>();
    step->id = decimal(WorkbookRow::cellText(first));
    const tinyxml2::XMLElement* key = nextCell(first);
    if (!key)
        return step;
    const char* keyText = WorkbookRow::cellText(key);
    step->noteKey = keyText ? keyText : "";
    step->hasNote = !step->noteKey.empty();
    const tinyxml2::XMLElement* placement = nextCell(key);
    const tinyxml2::XMLElement* tap = nextCell(placement);
    if (!placement || !tap) {
        // A key without its placement and tap flag: the note stands at placement 1 and takes no tap.
        engine::CCLog("tutorial step %d: note without placement or tap flag", step->id);
        return step;
    }
    step->notePlacement = decimal(WorkbookRow::cellText(placement));
    step->tapToContinue = decimal(WorkbookRow::cellText(tap)) != 0;
    const tinyxml2::XMLElement* pictures = nextCell(tap);
    const tinyxml2::XMLElement* scales = nextCell(pictures);
    const tinyxml2::XMLElement* counters = nextCell(scales);
    if (pictures)
        step->pictures = splitList(WorkbookRow::cellText(pictures));
    if (scales)
        for (const std::string& piece : splitList(WorkbookRow::cellText(scales)))
            step->pictureScales.push_back(pieceFloat(piece));
    // An empty piece reads as 0, which is a counter showing 0; a picture without a counter needs
    // -1.
    if (counters)
        for (const std::string& piece : splitList(WorkbookRow::cellText(counters)))
            step->counters.push_back(pieceInt(piece));
    const size_t count = step->pictures.size();
    // Scales or counters past the pictures would have no picture to stand on: cut them.
    if (step->counters.size() > count || step->pictureScales.size() > count)
        engine::CCLog("tutorial step %d: more scales or counters than pictures, cut", step->id);
    // Resizing cuts and pads at once: three pictures with scales "0.5;0.8" end up with 0.5, 0.8
    // and 1. Afterwards both lists are as long as the pictures, and TutorialNote relies on it: it
    // takes empty counters to mean no pictures and fades pictures in by counter index.
    step->counters.resize(count, -1);
    step->pictureScales.resize(count, 1.0f);
    return step;
}

} // namespace

TutorialManager* TutorialManager::sharedManager()
{
    // The first call also subscribes the manager to the bus, through the constructor; until then
    // it hears no save or load request.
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
    for (auto& entry : steps)
        entry.second->status = 0;
    // A forced skip outlives the reset, so the tutorial then stays skipped.
    skip = forcedSkip;
    firstEntry = true;
    currentStep = 0;
}

void TutorialManager::loadSteps()
{
    if (loaded)
        return;
    const WorkbookSheet sheet = WorkbookSheet::find("tutorial");
    // Just the document is taken from this sheet; loadStepsFrom looks the sheet up again, so both
    // ways of loading share one reader.
    loadStepsFrom(sheet.worksheet() ? sheet.worksheet()->GetDocument() : nullptr);
}

void TutorialManager::loadStepsFrom(const tinyxml2::XMLDocument* workbook)
{
    if (loaded)
        return;
    // Set before the lookup, so a workbook without the sheet also counts as read and is not
    // searched again until unloadSteps.
    loaded = true;
    const WorkbookSheet sheet = WorkbookSheet::find(workbook, "tutorial");
    if (!sheet.exists())
        return;
    bool header = true;
    for (const tinyxml2::XMLElement* row = sheet.table()->FirstChildElement(); row; row = row->NextSiblingElement()) {
        const char* name = row->Name();
        // Drops a namespace prefix: "ss:Row" compares as "Row". Other elements of the table, such
        // as column descriptions, are passed over.
        const char* colon = std::strchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, "Row") != 0)
            continue;
        // The first row holds the column titles, not a step.
        if (header) {
            header = false;
            continue;
        }
        const WorkbookRow cells(row);
        const std::vector<WorkbookCell>& written = cells.cellsAsWritten();
        // A row whose first cell has no text ends the table; rows below it are not read.
        if (written.empty() || !WorkbookRow::cellText(written.front().element))
            break;
        std::unique_ptr<TutorialStep> step = readStep(written.front().element);
        const int id = step->id;
        // emplace keeps the entry already there, so of two rows with the same id the first one
        // counts.
        steps.emplace(id, std::move(step));
    }
}

void TutorialManager::unloadSteps()
{
    // Destroys the steps. A note keeps a plain pointer to its step, so none may be on the screen
    // at this point.
    steps.clear();
    loaded = false;
}

const TutorialStep* TutorialManager::findStep(int stepId) const
{
    auto it = steps.find(stepId);
    return it == steps.end() ? nullptr : it->second.get();
}

int TutorialManager::stepStatus(int stepId) const
{
    // Checked before the lookup: while skipping, even an unknown id answers 2 and not -100.
    if (skip)
        return kSkippedStatus;
    const TutorialStep* step = findStep(stepId);
    return step ? step->status : kUnknownStep;
}

void TutorialManager::setStepStatus(int stepId, int status)
{
    auto it = steps.find(stepId);
    if (it != steps.end())
        it->second->status = status;
}

bool TutorialManager::trigger(int stepId)
{
    if (skip)
        return true;
    // False means the id is unknown or the step was shown before; a status other than 0 blocks it
    // until reset or setStepStatus puts it back.
    auto it = steps.find(stepId);
    if (it == steps.end() || it->second->status != 0)
        return false;
    writeGameTrace("tutorial shows " + std::to_string(stepId));
    presentStep(*it->second);
    // Set after the presentation, so a screen preparing the step still finds the previous id here.
    currentStep = stepId;
    writeGameTrace("tutorial step " + std::to_string(stepId));
    return true;
}

bool TutorialManager::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventRequestSave:
        save(event);
        break;
    case kEventRequestLoad:
        load(event);
        break;
    // Step 104 follows when the note of 103 closes. It goes through trigger like any other step,
    // so it appears just once. The note is still alive here because its close holds a reference
    // while posting.
    case kEventTutorialPopupClosed:
        if (auto* data = event->payloadAs<SpecialEventData<TutorialNote*>>())
            if (TutorialNote* note = data->getValue())
                if (note->getStep() && note->getStep()->id == 103)
                    trigger(104);
        break;
    default:
        break;
    }
    return false;
}

void TutorialManager::save(MinigameEvent* event)
{
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return;
    tinyxml2::XMLElement* tutorial = data->getRoot()->FirstChildElement("Tutorial");
    if (!tutorial) {
        tutorial = data->getRoot()->InsertNewChildElement("Tutorial");
        tutorial->SetAttribute("Skip", skip ? "1" : "0");
        tutorial->SetAttribute("FirstEntry", firstEntry ? "1" : "0");
    }
    for (const auto& entry : steps) {
        // Steps at 0 are left out of the save. Loading does not touch steps that are not listed,
        // so statuses of an earlier profile stay unless reset runs first.
        if (entry.second->status == 0)
            continue;
        tinyxml2::XMLElement* progress = tutorial->InsertNewChildElement("TutorialProgress");
        progress->SetAttribute("ID", entry.first);
        progress->SetAttribute("Status", entry.second->status);
    }
}

void TutorialManager::load(MinigameEvent* event)
{
    RequestSaveData* data = event->payloadAs<RequestSaveData>();
    if (!data || !data->getRoot())
        return;
    const tinyxml2::XMLElement* tutorial = data->getRoot()->FirstChildElement("Tutorial");
    // A save without the element belongs to a profile that plays without the tutorial. First entry
    // and the statuses keep their present values on this path.
    if (!tutorial || forcedSkip) {
        skip = true;
        return;
    }
    // Older saves kept the two flags as child elements with a "Status".
    const tinyxml2::XMLElement* oldSkip = tutorial->FirstChildElement("Skip");
    const tinyxml2::XMLElement* oldFirst = tutorial->FirstChildElement("FirstEntry");
    // The attribute wins over the old child element, and an old element without "Status" counts as
    // 1. With neither form present the tutorial is skipped.
    if (const char* value = tutorial->Attribute("Skip"))
        skip = decimal(value) != 0;
    else
        skip = oldSkip ? oldSkip->IntAttribute("Status", 1) != 0 : true;
    // Unlike skip, this flag keeps its current value when the save holds neither form.
    if (const char* value = tutorial->Attribute("FirstEntry"))
        firstEntry = decimal(value) != 0;
    else if (oldFirst)
        firstEntry = oldFirst->IntAttribute("Status", 1) != 0;
    for (const tinyxml2::XMLElement* entry = tutorial->FirstChildElement("TutorialProgress"); entry;
         entry = entry->NextSiblingElement())
        setStepStatus(decimal(entry->Attribute("ID")), decimal(entry->Attribute("Status")));
}
