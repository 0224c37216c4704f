// The title screen: Continue (when profile 0 has a save) or New game, and Options. New game creates profile 0
// and makes it current; Continue makes the saved profile 0 current. Least form: the two menu items stand still
// over a plain background (no animations, terms, options popup or cross-promotion yet), and the screens that
// follow (the intro, the office, the offer to continue an interrupted minigame) are not built, so the menu
// stays after either choice.
#pragma once
#include "engine/core/CCScene.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/ui/MinigameScene.h"

namespace engine {
class CCMenu;
class CCMenuItem;
class CCObject;
}

class MainMenu : public engine::CCScene, public MinigameScene, public MinigameEventListener {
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

    // The music and ambience start, and the menus take touches.
    void onEnterTransitionDone() override;

    // 117 "Show Continue" continues; 118 "Abandon Continue" gives up the interrupted minigame.
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    MainMenu();
    void onStartItem(engine::CCObject* sender);
    void onOptionsItem(engine::CCObject* sender);
    void abandonInterruptedMinigame();
    // The design offset of a window taller or shorter than 768 points.
    float verticalOffset() const;

    engine::CCMenu* startMenu = nullptr;
    engine::CCMenu* optionsMenu = nullptr;
    engine::CCMenuItem* startItem = nullptr;
    engine::CCMenuItem* optionsItem = nullptr;
    bool saveExists = false;
};
