// Asks before the shop opens for a purchase. Accepting plays the tap sound, tells the owner the popup is done
// and opens the shop when the owner is idle. Least form: an empty titled frame; a tap declines (closes).
#pragma once
#include "game/ui/TapClosingPopup.h"

class InAppConfirmationPopup : public TapClosingPopup {
public:
    static InAppConfirmationPopup* create(OfficeScene* owner, bool toInAppPage);

    void accept();
    bool opensInAppPage() const { return toInAppPage_; }

private:
    InAppConfirmationPopup(OfficeScene* owner, bool toInAppPage);

    bool toInAppPage_;
};
