// The title screen: Continue (when profile 0 has a save) or New game, and Options. New game creates profile 0
// and makes it current; Continue makes the saved profile 0 current. It loads the menu's sprite sheets, plays
// the looping background animation and, once shown, the foreground animation; the menus take touches when
// that animation's section has ended. Least form: the items stand at the places the animation brings them to
// (they do not follow it), there is no options popup or cross-promotion yet. New game and Continue go
// through the transition scene (to the office while the intro is not built); the offer to continue an
// interrupted minigame is not built, so the menu stays for it.
#pragma once
#include "engine/animation/SamAnimNodeListener.h"
#include "game/ui/MinigameScene.h"

namespace engine {
class CCNode;
class CCMenu;
class CCMenuItem;
class CCObject;
}

namespace SamAnim {
class SamAnimNode;
}

// A screen of the common base without a top bar.
class MainMenu : public MinigameScene, public SamAnim::SamAnimNodeListener {
public:
    // Tags of the menu items and their labels.
    static constexpr int kStartItemTag = 2044;
    static constexpr int kOptionsItemTag = 2045;
    static constexpr int kStartLabelTag = 2046;
    static constexpr int kOptionsLabelTag = 2047;
    // Sounds: the button press, the menu music and the looped ambience.
    static constexpr int kButtonSound = 63;
    static constexpr int kMenuMusic = 33;
    static constexpr int kAmbienceSound = 65;

    static MainMenu* create();
    ~MainMenu() override;
    bool init() override;

    // Builds the start item again: Continue when profile 0 has a save, else New game.
    void refreshStartItem();
    bool hasSave() const { return saveExists; }
    engine::CCMenuItem* getStartItem() const { return startItem; }
    engine::CCMenuItem* getOptionsItem() const { return optionsItem; }

    // The two start actions, as the items run them.
    void startNewGame();
    void continueGame();

    // The music and ambience start; 0.5 s later the foreground animation plays (without one, the menus take
    // touches at once).
    void onEnterTransitionDone() override;
    // The foreground's section "01" has ended: the menus take touches.
    void onSectionFinished(int nodeId, const std::string& sectionLabel) override;
    void onTimeEvent(int nodeId, const std::string& eventLabel, int eventId) override;
    bool menusTakeTouches() const { return touchesOn; }
    SamAnim::SamAnimNode* getForeground() const { return foreground; }
    SamAnim::SamAnimNode* getBackground() const { return background; }

    // 117 "Show Continue" continues; 118 "Abandon Continue" gives up the interrupted minigame.
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    // Unlocks wait for the office.
    bool canShowUnlockPopup() override { return false; }

private:
    MainMenu();
    void onStartItem(engine::CCObject* sender);
    void onOptionsItem(engine::CCObject* sender);
    void abandonInterruptedMinigame();
    // Leaves the menu for a destination of the transition scene (plain, no case).
    void goThroughTransition(int destination);
    void playForeground();
    void enableMenus();
    // The ambient loops: plays of one sound between waits, repeated for ever; bursts of sound 87.
    void startAmbientLoops();
    void playAmbientSound(engine::CCNode* node, void* soundId);
    void playShortBurst();
    void playLongBurst();
    void stopBurst();
    // The design offset of a window taller or shorter than 768 points.
    float verticalOffset() const;

    engine::CCMenu* startMenu = nullptr;
    engine::CCMenu* optionsMenu = nullptr;
    engine::CCMenuItem* startItem = nullptr;
    engine::CCMenuItem* optionsItem = nullptr;
    SamAnim::SamAnimNode* background = nullptr;
    SamAnim::SamAnimNode* foreground = nullptr;
    bool saveExists = false;
    bool touchesOn = false;
};
