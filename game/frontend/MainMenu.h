// The title screen: Continue (when profile 0 has a save) or New game, and Options. It starts the terms every
// time it opens, loops the background animation and, once shown, plays the foreground one, on whose two
// placeholder plates the items ride in, each clipped to its own band of the window. The menus take touches
// when that section has ended. New game creates profile 0 and goes to the intro; Continue reads it back,
// shows old saves the update notes first, and goes to the office (or offers to continue an interrupted
// minigame). The remote configuration may add a cross-promotion button, sliding in at the bottom right.
#pragma once
#include "engine/animation/DetSamAnimNodeListener.h"
#include "engine/animation/SamAnimNodeListener.h"
#include "game/ui/MinigameScene.h"

namespace engine {
class CCNode;
class CCLayerColor;
class CCMenu;
class CCMenuItem;
class CCObject;
}

namespace SamAnim {
class SamAnimNode;
}

// A screen of the common base without a top bar.
class MainMenu : public MinigameScene, public DetSamAnimNodeListener, public SamAnim::SamAnimNodeListener {
public:
    // Tags of the menu items and their labels.
    static constexpr int kStartItemTag = 2044;
    static constexpr int kOptionsItemTag = 2045;
    static constexpr int kStartLabelTag = 2046;
    static constexpr int kOptionsLabelTag = 2047;
    // The options popup and the credits, as children of the menu.
    static constexpr int kOptionsPopupTag = 12000;
    static constexpr int kOptionsPopupZ = 10;
    static constexpr int kCreditsTag = 10000;
    static constexpr int kCreditsTableTag = 123;
    static constexpr float kCreditsSpeed = 100.0f;
    // The update notes and the offer to continue an interrupted minigame, over everything.
    static constexpr int kUpdatePopupZ = 2147483647;
    static constexpr int kContinuePopupZ = 2147483646;
    static constexpr int kContinuePopupTag = 15;
    // Profiles saved before the update notes existed carry a lower marker.
    static constexpr int kUpdateMarker = 4;
    // Sounds: the button press, the menu music and the looped ambience.
    static constexpr int kButtonSound = 63;
    static constexpr int kMenuMusic = 33;
    static constexpr int kAmbienceSound = 65;
    // The plate of the foreground animation that carries an item: instance 0 options, instance 1 start.
    static const char* const kItemPlate;
    static const char* const kPromoImages[2];

    static MainMenu* create();
    ~MainMenu() override;
    bool init() override;

    // Builds the start item again: Continue when profile 0 has a save, else New game.
    void refreshStartItem();
    bool hasSave() const { return saveExists; }
    engine::CCMenuItem* getStartItem() const { return startItem; }
    engine::CCMenuItem* getOptionsItem() const { return optionsItem; }
    engine::CCMenu* getStartMenu() const { return startMenu; }
    engine::CCMenu* getOptionsMenu() const { return optionsMenu; }

    // The two start actions, as the items run them.
    void startNewGame();
    void continueGame();
    // The options popup; it calls removeOptions once it has closed.
    void openOptions();
    void removeOptions();
    // The credits over the menu: a dimmed layer with the endless column on the right; a tap closes them.
    void showCredits();
    void closeCredits();
    engine::CCLayerColor* getCredits() const { return credits; }
    // The offer to continue the interrupted case or abandon it.
    void showContinuePopup();
    // The question whether to drop the interrupted minigame, after its offer was turned down.
    void showAbandonConfirm();

    // The music and ambience start; 0.5 s later the foreground animation plays and carries the items (without
    // one, they stand at their places and take touches at once).
    void onEnterTransitionDone() override;
    // The foreground's section "01" has ended: the menus take touches.
    void onSectionFinished(int nodeId, const std::string& sectionLabel) override;
    void onTimeEvent(int nodeId, const std::string& eventLabel, int eventId) override;
    // Each frame of the foreground: the items follow the plates it drew.
    void onImagesDrawn(SamAnim::SamAnimNode* node, const std::vector<SamAnim::DrawnImage>& images) override;
    // The section has ended and no start press is leaving the menu.
    bool menusTakeTouches() const { return touchesOn && !leaving; }
    SamAnim::SamAnimNode* getForeground() const { return foreground; }
    SamAnim::SamAnimNode* getBackground() const { return background; }

    // The cross-promotion button for a value of "Promo enum" (1 or 2), sliding in after `delay` seconds.
    void showPromo(int value, float delay);
    engine::CCMenu* getPromoMenu() const { return promoMenu; }
    engine::CCMenuItem* getPromoItem() const { return promoItem; }
    int getPromoValue() const { return promoValue; }

    // 117 "Show Continue" continues; 118 "Abandon Continue" gives up the interrupted minigame; 145 "Promo enum"
    // shows the cross-promotion button.
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    // The update notes' close goes on into the game; other popups as the base closes them.
    void onPopupClosed(OfficePopup* popup) override;
    // Unlocks wait for the office.
    bool canShowUnlockPopup() override { return false; }
    // Both items again in the current language.
    void relocalize() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    MainMenu();
    void onStartItem(engine::CCObject* sender);
    void onOptionsItem(engine::CCObject* sender);
    void onPromoItem(engine::CCObject* sender);
    void abandonInterruptedMinigame();
    // After the update notes: the interrupted minigame's offer, or the office.
    void enterGame();
    void showUpdatePopup();
    void queryPromo();
    // Leaves the menu for a destination of the transition scene (plain, no case).
    void goThroughTransition(int destination, bool saveFlag);
    void playForeground();
    void enableMenus();
    // A start item was pressed: no second press, no options and no promotion until the menu is kept.
    void disableMenus();
    // The press did not leave the menu (a save that cannot be read, an offer turned down): touches again.
    void stayOnMenu();
    // A menu of its own inside a clipping band from the window's bottom, `height` points high.
    engine::CCMenu* addClippedMenu(float height);
    // The item labelled by the key in the menu's style, running `callback`.
    engine::CCMenuItem* makeItem(const char* key, int labelTag, engine::CCMenuCallback callback);
    // Without the foreground animation: the items where it would have left them.
    void placeItemsAtRest();
    // The ambient loops: plays of one sound between waits, repeated for ever; bursts of sound 87.
    void startAmbientLoops();
    void playAmbientSound(engine::CCNode* node, void* soundId);
    void playShortBurst();
    void playLongBurst();
    void stopBurst();
    // The design offset of a window taller or shorter than 768 points.
    float verticalOffset() const;

    // After 0.1 s: the caption, the promotion button out of view, the column scrolling.
    void rollCredits();

    engine::CCLayerColor* credits = nullptr;
    engine::CCMenu* startMenu = nullptr;
    engine::CCMenu* optionsMenu = nullptr;
    engine::CCMenuItem* startItem = nullptr;
    engine::CCMenuItem* optionsItem = nullptr;
    engine::CCMenu* promoMenu = nullptr;
    engine::CCMenuItem* promoItem = nullptr;
    SamAnim::SamAnimNode* background = nullptr;
    SamAnim::SamAnimNode* foreground = nullptr;
    int promoValue = 0;
    bool saveExists = false;
    bool touchesOn = false;
    bool leaving = false;
};
