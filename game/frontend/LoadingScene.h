// The first scene: creating it loads every definition the game needs, before the first frame is drawn.
// Running, it shows the publisher's and the developer's logos on white and fades to the main menu
// (2.4 s after it starts, then a 0.5 s fade through white). Nothing here can be skipped by a touch.
#pragma once
#include "engine/core/CCScene.h"

namespace engine {
class CCSprite;
}

class LoadingScene : public engine::CCScene {
public:
    static LoadingScene* create();
    // The loading and the first logo; always true.
    bool init() override;

    void showDeveloperLogo();
    void goToMainMenu();

    // The logo shown now; null before the first and when its image is missing.
    engine::CCSprite* getLogo() const { return logo; }

    static const char* const kPublisherLogo;
    static const char* const kDeveloperLogo;

private:
    LoadingScene() = default;
    // The logo from its bundle file centred on the window, or null when the file is missing.
    engine::CCSprite* addLogo(const char* file);

    engine::CCSprite* logo = nullptr;
};
