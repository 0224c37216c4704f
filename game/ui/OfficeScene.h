// Base of every game screen (the office screens, the minigame scenes, the main menu). A screen is a layer; the
// director runs it inside a scene of its own (sceneFor), and getRunning finds it again. The screen owns its top
// bar, keeps one current and one suspended popup and the dialogue frame open over it, and shows what every
// screen shares: unlock popups from three process-wide queues, completed-challenge windows and achievement
// notices. Main thread only.
#pragma once
#include <deque>

#include "game/foundation/DetLocalizedObject.h"
#include "game/foundation/MinigameEventListener.h"

namespace engine {
class CCNode;
class CCScene;
}

class AchievementDefinition;
class ChallengeCompletedWindow;
class DialogFrame;
class OfficePopup;
class Task;
class TopBar;

class OfficeScene : public DetLocalizedLayer, public MinigameEventListener {
public:
    // Bit 0 of the flags: the screen gets an office top bar.
    static constexpr int kWithTopBar = 1;
    static constexpr int kTopBarZ = 1;
    static constexpr int kChallengeWindowZ = 2147483646;
    static constexpr int kAchievementNoticeZ = 2147483647;
    static constexpr int kAchievementNoticeTag = 191456;
    // The achievement notice event; its payload is EventData<AchievementDefinition*>.
    static constexpr int kEventAchievementNotice = 111;

    explicit OfficeScene(int flags);
    ~OfficeScene() override;

    // A scene holding the screen, for the director (and its transitions) to run.
    static engine::CCScene* sceneFor(OfficeScene* screen);
    // The screen of the director's running scene, or null.
    static OfficeScene* getRunning();

    // What the screen does on "Go back".
    virtual void goBack() = 0;
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    // A popup has finished closing: closes it when current and brings back the popup that the shop or a
    // purchase offer had suspended.
    virtual void onPopupClosed(OfficePopup* popup);
    // Whether closing a popup of the type shows the popup it had suspended again.
    virtual bool bringsBackSuspended(int popupType) const;
    // Shows a popup over the current one, which is suspended (or shows the suspended one again).
    virtual void showPopup(OfficePopup* popup);
    virtual void refresh() {}
    // Shows the next waiting unlock popup; true when one is shown (or posters wait for an office screen).
    virtual bool showNextUnlockPopup();
    virtual void removePopup(OfficePopup* popup);
    // Whether the screen may open the shop now.
    virtual bool isIdle() { return true; }
    virtual bool canShowUnlockPopup() { return true; }
    // Called right after an unlock popup has been shown.
    virtual void onUnlockPopupShown() {}
    virtual bool acceptsChallengeWindow(bool force, Task* task);

    // Per frame: shows the next queued achievement notice when none is on screen.
    void update(float dt) override;

    void closePopup(OfficePopup* popup);
    // Adds the popup at z and makes it the current one, without touching the one it replaces.
    void showAsCurrentPopup(OfficePopup* popup, int z) { showAsCurrent(popup, z); }
    void suspendPopup(OfficePopup* popup);
    // Offers candy or money: the shop at once when the profile allows, else a confirmation first.
    void requestPurchase(bool toInAppPage);
    void openShop(bool toInAppPage);
    void openShopFromOffice();
    void showAchievementToast(AchievementDefinition* achievement);
    void showNextChallengeWindow();
    void onChallengeWindowDone(ChallengeCompletedWindow* window);
    static void clearToolUnlockQueue();

    TopBar* getTopBar() const { return topBar; }
    OfficePopup* getCurrentPopup() const { return currentPopup; }
    OfficePopup* getSuspendedPopup() const { return suspendedPopup; }
    DialogFrame* getDialogFrame() const { return dialogFrame; }
    void setDialogFrame(DialogFrame* frame) { dialogFrame = frame; }
    ChallengeCompletedWindow* getChallengeWindow() const { return challengeWindow; }
    const std::deque<Task*>& getChallengeWindowQueue() const { return challengeWindowQueue; }
    // The z order popups are added at: the top bar's + 1 (the shop and purchase offers + 10).
    int popupZ(int above = 1) const;

    // The waiting unlocks, shared by every screen for the whole run (ids, oldest first, each once).
    static std::deque<int>& toolUnlockQueue();
    static std::deque<int>& bonusCaseUnlockQueue();
    static std::deque<int>& posterUnlockQueue();

protected:
    TopBar* topBar = nullptr;
    OfficePopup* currentPopup = nullptr;
    OfficePopup* suspendedPopup = nullptr;
    DialogFrame* dialogFrame = nullptr;
    std::deque<Task*> challengeWindowQueue;
    ChallengeCompletedWindow* challengeWindow = nullptr;

private:
    void showAsCurrent(OfficePopup* popup, int z);
    void removePopupNode(engine::CCNode* node);
    void finishSuspend(engine::CCNode* node);
    void removeAchievementNotice();
};
