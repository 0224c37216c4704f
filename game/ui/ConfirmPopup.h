// The yes/no question before the player gives something up: leaving the running minigame, dropping an
// interrupted minigame from the main menu, or refusing the buyback. The back key cannot close it. The first
// answer switches the buttons off, so a second tap during the close animation does nothing.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCObject;
}

class MinigameScene;

class ConfirmPopup : public StandardOfficePopup {
public:
    enum ConfirmMode { kModeAbandon = 0, kModeAbandonContinue = 1, kModeBuyback = 2 };
    static constexpr int kTouchPriority = -6009;
    static constexpr int kMenuTouchPriority = -6010;
    static constexpr int kAnswerSound = 63;

    static ConfirmPopup* create(MinigameScene* scene, int mode);

    int getPopupType() override { return OfficePopupConfirm; }
    // The back key does nothing.
    void close() override {}
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onClosed(engine::CCNode* node) override;
    void onYes(engine::CCObject* sender);
    void onNo(engine::CCObject* sender);

    int getMode() const { return mode; }
    engine::CCMenu* getMenu() const { return menu; }
    bool isAnswered() const { return answered; }

private:
    explicit ConfirmPopup(MinigameScene* scene);
    using StandardOfficePopup::init;
    virtual bool init(int mode);
    void buildContent();
    // True for the first answer only.
    bool takeAnswer();

    MinigameScene* scene;
    engine::CCMenu* menu = nullptr;
    int mode = kModeAbandon;
    bool answered = false;
};
