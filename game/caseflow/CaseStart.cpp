/*
 * Puts a case into a fresh run in a fixed order: the reset and the category write come before
 * either event is posted, and the stored resources are added after both. A null case does nothing.
 */
#include "game/caseflow/CaseStart.h"

#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"

void beginCaseRun(Case* c, bool rememberCategory)
{
    if (!c)
        return;
    c->resetRunState();
    if (rememberCategory)
        if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
            profile->setInt(ProfileValueLastCaseCategoryID, c->caseTypeId);
    MinigameEventBus::post(new EventStartCase(new EventData<Case*>(c)));
    MinigameEventBus::post(new MinigameEventCaseStarted(new MinigameEventCaseStarted::Payload(nullptr, -1, -1)));
    c->addStoredHigherResources();
}
