#include "game/caseflow/CaseStart.h"

#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"

void beginCaseRun(Case* caseRecord, bool forNewspaper, void (*between)())
{
    caseRecord->resetRunState();
    if (!forNewspaper)
        if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
            profile->setInt(ProfileValueLastCaseCategoryID, caseRecord->getCaseType().id);
    if (between)
        between();
    MinigameEventBus::post(new EventStartCase(new EventData<Case*>(caseRecord)));
    MinigameEventBus::post(new MinigameEventCaseStarted(new SpecialEventData<void*>(nullptr, -1, -1)));
}
