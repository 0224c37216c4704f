// Asks, with Yes and No, before the shop opens on its in-app page. Only the two buttons end it: the back action
// leaves it open. Yes opens the shop when the owner is idle.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
}

class InAppConfirmationPopup : public StandardOfficePopup {
public:
    static InAppConfirmationPopup* create(OfficeScene* owner, bool toInAppPage);

    int getPopupType() override { return OfficePopupInAppConfirmation; }
    // Only the buttons end the popup.
    void close() override {}
    void onClosed(engine::CCNode* node) override;
    void setTouchEnabled(bool on) override;
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }

    // Yes: sound 63, the owner is told, and the shop opens when the owner is idle.
    void accept();
    // No: sound 63, the owner is told.
    void decline();
    bool opensInAppPage() const { return toInAppPage_; }
    engine::CCMenu* getMenu() const { return menu_; }

private:
    InAppConfirmationPopup(OfficeScene* owner, bool toInAppPage);
    bool build();
    void onYes(engine::CCObject*) { accept(); }
    void onNo(engine::CCObject*) { decline(); }

    bool toInAppPage_;
    bool answered_ = false;
    engine::CCMenu* menu_ = nullptr;
};
