#include "game/minigames/city/CityHintsTable.h"

#include <algorithm>

#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/city/Hint.h"

namespace {
constexpr int kSoundHintBought = 59;
}

void CityHintsTable::buyOrActivate(Hint* hint)
{
    if (!hint || !case_)
        return;
    if (hint->isUsable()) {
        MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hint)));
        return;
    }
    const int price = std::max(0, hint->price - hint->discount);
    const int counter = case_->getResource(hint->priceResource);
    if (counter < price)
        return;
    case_->setResource(hint->priceResource, counter - price);
    hint->boughtThisRun = true;
    if (scene_)
        scene_->refreshGui();  // the tab bar's counters and rows
    MinigameEventBus::post(new MinigameEventHintBought(new MinigameEventHintBought::Payload(hint, hint->index)));
    AudioManager::getInstance()->playEffect(kSoundHintBought);
}
