/*
 * Jumps straight into one step of a case in two calls: a check that can refuse, then a start that
 * reports nothing back. Both read the step through the same lookup, so the type the check accepts
 * is the one the transition is later given. The start works in a fixed order: profile, sprite
 * sheets, case events, step and resources, and last the scene change.
 */
#include "app/CaseStart.h"

#include <map>

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/ProfileManager.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/city/Hint.h"
#include "game/ui/MinigameScene.h"

namespace app {

namespace {

// The sheets the main menu loads and every transition keeps.
const char* const kKeptSheets[] = {"ipad/gfx_gui.plist", "ipad/gfx_gui2.plist", "ipad/gfx_icons.plist",
                                   "ipad/gfx_animations.plist", "ipad/gfx_suspects.plist"};

// Returns the minigame type at a step, or -1 when the step is outside the sequence or its entry
// lies outside Board to Room. The case must not be null.
int minigameAt(Case* c, int step)
{
    const auto& sequence = c->getMinigameSequence();
    if (step < 0 || step >= static_cast<int>(sequence.size()))
        return -1;
    const int type = sequence[static_cast<size_t>(step)];
    return type >= MinigameTypeBoard && type <= MinigameTypeRoom ? type : -1;
}

} // namespace

bool checkCaseStart(int caseId, int step, std::string& error)
{
    Case* c = Case::getCase(caseId);
    if (!c) {
        error = "there is no case " + std::to_string(caseId);
        return false;
    }
    if (minigameAt(c, step) < 0) {
        error = "case " + std::to_string(caseId) + " has no minigame at step " + std::to_string(step) + " (it has " +
                std::to_string(c->getMinigameSequence().size()) + " steps)";
        return false;
    }
    return true;
}

void startCase(int caseId, int step)
{
    ProfileManager* profiles = ProfileManager::getInstance();
    // Profile 0 is made anew when it is missing or when switching to it does not succeed, and is
    // then switched to.
    if (!profiles->profileExists(0) || profiles->switchProfile(0) != ProfileManager::kProfileSwitched) {
        profiles->newProfile(0);
        profiles->switchProfile(0);
    }
    for (const char* sheet : kKeptSheets)
        engine::CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
    // The id must have passed checkCaseStart, since the case is used from here on as found.
    Case* c = Case::getCase(caseId);
    // As the case selector starts an unpaid case.
    MinigameEventBus::post(new EventStartCase(new EventData<Case*>(c)));
    MinigameEventBus::post(new MinigameEventCaseStarted(new MinigameEventCaseStarted::Payload(nullptr, -1, -1)));
    c->setCurrentStep(step);
    // Started past its first step, the case lacks what the earlier steps gather: enough to buy the city's hints.
    if (step > 0 && c->getCityMapDefinition()) {
        // Prices add up per resource: hints of 2 and 3 in one resource need 5, so a holding of 4
        // is raised to 5 and one of 7 stays.
        std::map<int, int> prices;
        for (const Hint* hint : c->getCityMapDefinition()->getHints())
            prices[hint->priceResource] += hint->price;
        for (const auto& [resource, total] : prices)
            if (c->getResource(resource) < total)
                c->setResource(resource, total);
    }
    // The transition builds the step's minigame and takes the step.
    if (DetectiveTransition* transition =
            DetectiveTransition::create(minigameAt(c, step), true, c, 0, kTransitionPlain, false))
        engine::CCDirector::instance()->replaceScene(transition);
}

} // namespace app
