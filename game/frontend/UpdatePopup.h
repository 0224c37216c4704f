// The update notes a returning player sees once, on Continue with a profile saved by an older version.
// Least form: the titled frame, closed by a tap, which hands it to the main menu's popup-closed slot; the
// six texts and the candy come later.
#pragma once
#include "game/ui/TapClosingPopup.h"

class UpdatePopup : public TapClosingPopup {
public:
    static UpdatePopup* create(OfficeScene* owner);

private:
    explicit UpdatePopup(OfficeScene* owner);
};
