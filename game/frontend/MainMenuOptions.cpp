#include "game/frontend/MainMenuOptions.h"

#include "game/frontend/MainMenu.h"

MainMenuOptions::MainMenuOptions(MainMenu* menu, bool saveExists)
    : TapClosingPopup(nullptr, OfficePopupMainMenuOptions), menu(menu), saveExists(saveExists)
{
}

MainMenuOptions* MainMenuOptions::create(MainMenu* menu, bool saveExists)
{
    auto* popup = new MainMenuOptions(menu, saveExists);
    return engine::finishCreate(popup, popup->initPopup("MM_OPTIONS"));
}

void MainMenuOptions::onClosed(engine::CCNode*)
{
    if (menu)
        menu->removeOptions();
}
