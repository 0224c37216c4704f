#include "game/ui/TabbedGUI.h"

#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventId.h"
#include "game/ui/TabbedGUIBotPart.h"

namespace {
constexpr int kFlipSound = 53;
} // namespace

void TabbedGUI::playCoverFlip(TabbedGUIBotPart* bottom)
{
    AudioManager::getInstance()->playEffect(kFlipSound);
    if (bottom)
        bottom->showCurrentCategory();
}

void TabbedGUI::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventToolUnlocked);
}

bool TabbedGUI::handleEvent(MinigameEvent* event)
{
    if (event->getId() == kEventToolUnlocked && botPart_)
        botPart_->rebuildCategories();
    return false;
}
