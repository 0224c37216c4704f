// The main menu's options popup. Least form: the titled frame, closed by a tap; once closed it has the main
// menu remove it. Its pages (settings, iCloud, privacy, notifications) come later.
#pragma once
#include "game/ui/TapClosingPopup.h"

class MainMenu;

class MainMenuOptions : public TapClosingPopup {
public:
    // `saveExists`: whether profile 0 had a save when the menu built its start item.
    static MainMenuOptions* create(MainMenu* menu, bool saveExists);

    bool hasSave() const { return saveExists; }
    void onClosed(engine::CCNode* node) override;

private:
    MainMenuOptions(MainMenu* menu, bool saveExists);

    MainMenu* menu;
    bool saveExists;
};
