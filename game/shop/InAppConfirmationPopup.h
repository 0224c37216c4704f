// Asks, with Yes and No, before the shop opens on its in-app page. Only the two buttons end it: the back action
// leaves it open. Yes opens the shop when the owner is idle.
#pragma once
#include "game/shop/YesNoOfficePopup.h"

class InAppConfirmationPopup : public YesNoOfficePopup {
public:
    static InAppConfirmationPopup* create(OfficeScene* owner, bool toInAppPage);

    int getPopupType() override { return OfficePopupInAppConfirmation; }

    // Yes: sound 63, the owner is told, and the shop opens when the owner is idle.
    void accept() override;
    bool opensInAppPage() const { return toInAppPage_; }

private:
    InAppConfirmationPopup(OfficeScene* owner, bool toInAppPage);

    bool toInAppPage_;
};
