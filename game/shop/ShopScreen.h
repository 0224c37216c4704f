// The shop. Least form: an empty titled popup that closes on a tap and remembers the page it was opened on and
// the entry its list was scrolled to.
#pragma once
#include "game/ui/TapClosingPopup.h"

class ShopScreen : public TapClosingPopup {
public:
    static ShopScreen* create(OfficeScene* owner, bool flag, int page, bool withBackButton);

    void scrollListTo(int entry, float duration);
    int getPage() const { return page_; }
    bool hasBackButton() const { return withBackButton_; }
    int getScrolledEntry() const { return scrolledEntry_; }

private:
    ShopScreen(OfficeScene* owner, int page, bool withBackButton);

    int page_;
    bool withBackButton_;
    int scrolledEntry_ = -1;
};
