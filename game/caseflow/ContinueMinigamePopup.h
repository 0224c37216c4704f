// The main menu's offer when the saved profile's case was interrupted: continue the case where it stopped (the
// office's case start or end, or straight into the minigame) or abandon it, which the menu confirms. A close
// button leaves the player in the menu.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCMenuItem;
class CCObject;
}

class Case;
class MainMenu;

class ContinueMinigamePopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -8000;
    static constexpr int kMenuTouchPriority = -8001;
    static constexpr int kTapSound = 63;

    static ContinueMinigamePopup* create(MainMenu* owner);

    int getPopupType() override { return OfficePopupContinueMinigame; }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void touchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void close() override {}
    // The close animation has ended: after an abandon the menu asks for confirmation; the popup goes.
    void onClosed(engine::CCNode* node) override;

    void continueCase(engine::CCObject* sender = nullptr);
    void abandon(engine::CCObject* sender = nullptr);
    void dismiss(engine::CCObject* sender = nullptr);

    // Where continuing leads for the case: the transition's destination, office mode and style.
    struct Resume {
        int destination;
        int officeMode;
        int style;
    };
    static Resume resumeFor(const Case& caseRecord);

    bool isAbandonChosen() const { return abandonChosen; }
    engine::CCMenuItem* getContinueButton() const { return continueButton; }
    // Null when the case may not be abandoned.
    engine::CCMenuItem* getAbandonButton() const { return abandonButton; }

private:
    explicit ContinueMinigamePopup(MainMenu* owner);
    bool init() override;
    // The first answer only.
    bool answer();

    MainMenu* menuScene;
    engine::CCMenu* menu = nullptr;
    engine::CCMenuItem* continueButton = nullptr;
    engine::CCMenuItem* abandonButton = nullptr;
    bool abandonChosen = false;
    bool answered = false;
};
