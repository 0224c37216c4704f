#include "game/rules/FlowActions.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/foundation/ProfileManager.h"
#include "game/ui/MinigameScene.h"

#include <cmath>

namespace {

// The screen the director runs, when it is a minigame scene (or the main menu).
MinigameScene* runningScreen()
{
    return dynamic_cast<MinigameScene*>(OfficeScene::getRunning());
}

} // namespace

bool LaunchDialogAction::isFinished()
{
    if (!engine::CCDirector::hasInstance())
        return false;
    engine::CCScene* scene = engine::CCDirector::instance()->getRunningScene();
    if (!scene)
        return false;
    MinigameScene* screen = runningScreen();
    if (screen && screen->hasDialogueOpen())
        return false;
    finished = true;
    return true;
}

void LaunchDialogAction::execute()
{
    if (section.empty())
        return;
    // The office shows its sections itself once it exists; other screens show none.
    if (MinigameScene* scene = MinigameScene::current())
        scene->showDialogSection(section, 3);
}

void EndMinigameAction::execute()
{
    if (MinigameScene* scene = MinigameScene::current()) {
        scene->endStep(3);
        finished = true;
    }
}

void PallikAction::execute()
{
    ProfileManager::getInstance()->saveCurrentProfile(false);
}

void DelayAction::setNumericParam(float seconds)
{
    // A NaN duration would never be reached and would hold the queue for good.
    duration = std::isnan(seconds) ? 0.0f : seconds;
}
