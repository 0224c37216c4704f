#include "game/ui/OptionsPopup.h"

#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

OptionsPopup::OptionsPopup(TopBar* bar) : TapClosingPopup(nullptr, OfficePopupOptions), bar_(bar) {}

OptionsPopup* OptionsPopup::create(TopBar* bar)
{
    auto* popup = new OptionsPopup(bar);
    return engine::finishCreate(popup, popup->initPopup(""));
}

void OptionsPopup::onClosed(engine::CCNode*)
{
    retain();
    removeFromParent(true);
    MinigameEventBus::post(new EventResumeGame());
    release();
}
