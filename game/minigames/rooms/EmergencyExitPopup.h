// The confirmation behind the room search's exit button: leave the search now, which ends it, or go back.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCObject;
}

class RoomScene;

class EmergencyExitPopup : public StandardOfficePopup {
public:
    static constexpr int kLeaveSound = 36;
    static constexpr int kTouchPriority = -8499;
    static constexpr int kMenuTouchPriority = -8500;

    static EmergencyExitPopup* create(RoomScene* scene);

    int getPopupType() override { return OfficePopupEmergencyExit; }
    // Tells the owner, which runs the close animation and removes the popup.
    void close() override;
    // Every touch is claimed; the cards' menu sees them first.
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void onLeave(engine::CCObject* sender = nullptr);
    void onStay(engine::CCObject* sender = nullptr);

    engine::CCMenu* getMenu() const { return menu; }

private:
    explicit EmergencyExitPopup(RoomScene* scene);
    bool init() override;

    RoomScene* scene;
    engine::CCMenu* menu = nullptr;
    bool closing = false;
};
