// The update notes a returning player sees once, on Continue with a profile saved by an older version: six
// texts and a candy. Closing gives one candy and hands the popup to the main menu, which raises the profile's
// marker, saves and goes on into the game.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenuItem;
}

class UpdatePopup : public StandardOfficePopup {
public:
    static constexpr float kWidth = 700.0f;
    static constexpr float kHeight = 580.0f;
    static constexpr float kTextWidth = 630.0f;

    static UpdatePopup* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupUpdate; }
    // Once: one candy, announced, then the owner's popup-closed slot.
    void close() override;
    // Claims every touch; only the close button acts.
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    engine::CCMenu* getMenu() const { return menu; }
    engine::CCMenuItem* getCloseItem() const { return closeItem; }

private:
    explicit UpdatePopup(OfficeScene* owner);
    bool initPopup();
    void onCloseItem(engine::CCObject* sender);

    engine::CCMenu* menu = nullptr;
    engine::CCMenuItem* closeItem = nullptr;
    bool closed = false;
};
