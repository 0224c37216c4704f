// The pause menu the top bar's pause buttons open. When it has closed it removes itself and posts
// "Game Resumed" (21). Least form: an empty titled frame that closes on a tap.
#pragma once
#include "game/ui/TapClosingPopup.h"

class TopBar;

class OptionsPopup : public TapClosingPopup {
public:
    static OptionsPopup* create(TopBar* bar);

    // The closed hook: removes the popup and tells the game it resumes.
    void onClosed(engine::CCNode* node) override;
    TopBar* getBar() const { return bar_; }

private:
    explicit OptionsPopup(TopBar* bar);

    TopBar* bar_;
};
