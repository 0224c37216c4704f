// Popup bases. An OfficePopup is a layer a screen adds over itself and that tells that screen when it has
// closed; a StandardOfficePopup adds the common look (dimmer and framed title) and motion (pop-in, shrink).
// The owner is not retained: the popup is its child.
#pragma once
#include "engine/core/CCLayer.h"
#include "engine/core/CCActionInstant.h"

namespace engine {
class CCLayerColor;
class CCMenu;
class CCNode;
}

class OfficeScene;
class PopupBackgroundNode;

// The kind of every popup class, as getPopupType returns it (20 has no class).
enum OfficePopupType {
    OfficePopupLevelUp = 0,
    OfficePopupShop = 1,
    OfficePopupResourceShortage = 2,
    OfficePopupNewspaperScreen = 3,
    OfficePopupItemDelivered = 4,
    OfficePopupBoostDelivery = 5,
    OfficePopupTimers = 6,
    OfficePopupResourceBackpack = 7,
    OfficePopupNewspaperArticle = 8,
    OfficePopupFinalSolution = 9,
    OfficePopupBuyMoreMoves = 10,
    OfficePopupUnlock = 11,
    OfficePopupMinigameBuyback = 12,
    OfficePopupSummary = 13,
    OfficePopupOptions = 14,
    OfficePopupStartGame = 15,
    OfficePopupContinueMinigame = 16,
    OfficePopupMainMenuOptions = 17,
    OfficePopupChallengesSummary = 18,
    OfficePopupEmergencyExit = 19,
    OfficePopupConsecutiveReward = 21,
    OfficePopupConfirm = 22,
    OfficePopupInAppFrame = 23,
    OfficePopupEndGame = 24,
    OfficePopupICloud = 25,
    OfficePopupAdsInfo = 26,
    OfficePopupUpdate = 27,
    OfficePopupInAppPromo = 28,
    OfficePopupResetSkills = 29,
    OfficePopupInAppConfirmation = 30,
    OfficePopupRewardedAdConfirmation = 31
};

class OfficePopup : public engine::CCLayer {
public:
    explicit OfficePopup(OfficeScene* owner);

    virtual int getPopupType() = 0;
    // Starts closing; the popup tells its owner when it has closed.
    virtual void close() = 0;
    virtual void onBack() { close(); }
    // The office calls it right after showing the popup of a delivered item.
    virtual void onShown() {}
    // A countdown has ended while the popup was current (after the screen handled it).
    virtual void onCountdownEnded() {}
    virtual bool animatesOpen() { return false; }

    OfficeScene* getOwner() const { return owner_; }
    void setOwner(OfficeScene* owner) { owner_ = owner; }

    // "Tap to continue", pulsing for ever; the popup places it.
    static engine::CCNode* createTapToContinueLabel();

protected:
    OfficeScene* owner_;
};

class StandardOfficePopup : public OfficePopup {
public:
    // Popups of the screens claim touches before the top bar's menu (-6001); their menus come first.
    static constexpr int kTouchPriority = -6009;
    static constexpr int kMenuTouchPriority = -6010;

    explicit StandardOfficePopup(OfficeScene* owner) : OfficePopup(owner) {}

    bool animatesOpen() override { return true; }
    virtual void onOpened(engine::CCNode* node);
    // The close animation has ended: tells the owner.
    virtual void onClosed(engine::CCNode* node);

    // The dimmer over the window (z -5) and the frame of the given size at `position` (z 0).
    void buildFrame(const char* titleKey, const engine::CCPoint2D& position, float width, float height);
    // The layer's own init, then the dimmer and the frame centred on the window; false when either fails.
    bool initWithCentredFrame(const char* titleKey, float width, float height);
    // Sound 114 and the pop-in; with a delay the frame stays hidden that long first. Ends in onOpened, or in
    // `callback` on `target` with the frame.
    void open(float delay);
    void open(float delay, engine::CCObject* target, engine::CCCallFuncNCallback callback);
    // Hides the dimmer and shrinks the frame in 0.1 s; 0.1 s later onClosed, or `callback` on `target` with
    // the popup (none when target is null).
    void close() override;
    void close(engine::CCObject* target, engine::CCCallFuncNCallback callback);

    PopupBackgroundNode* getFrame() const { return frame_; }
    engine::CCLayerColor* getDimmer() const { return dimmer_; }

protected:
    // The first answer only: switches the menu off (a second tap while the popup closes does nothing) and plays
    // the sound (none below 0). False for every later answer.
    static bool takeFirstAnswer(bool& answered, engine::CCMenu* menu, int sound);
    // The first close only (a second tap during the close animation does nothing): the menu goes off and the
    // owner runs the close animation and removes the popup.
    void closeThroughOwner(bool& closing, engine::CCMenu* menu);
    // A button menu at the frame's origin over its content, served at `priority`; null without a frame.
    engine::CCMenu* addFrameMenu(int priority);

    PopupBackgroundNode* frame_ = nullptr;
    engine::CCLayerColor* dimmer_ = nullptr;
};
