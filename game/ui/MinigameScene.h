// Base of the four minigame scenes (and the main menu). One process-wide cell holds the running minigame
// scene; game rules and the case model reach the minigame only through it.
#pragma once

class Case;
class TabbedGUI;

enum MinigameType {
    MinigameTypeBoard = 0,
    MinigameTypeCity = 1,
    MinigameTypeSuspects = 2,
    MinigameTypeRoom = 3,
    MinigameTypeMainMenu = 10
};

class MinigameScene {
public:
    // A case's minigame: becomes the running minigame scene.
    MinigameScene(int minigameType, Case* caseRecord);
    // The main menu: no case, no tab bar; the running-scene cell is left alone.
    explicit MinigameScene(int minigameType);
    virtual ~MinigameScene();
    MinigameScene(const MinigameScene&) = delete;
    MinigameScene& operator=(const MinigameScene&) = delete;

    static MinigameScene*& currentSlot();
    // The running minigame scene, or null.
    static MinigameScene* current();

    int getMinigameType() const { return minigameType_; }
    bool isCaseMinigame() const { return isCaseMinigame_; }
    Case* getCase() const { return caseRecord_; }
    TabbedGUI* getTabBar() const { return tabBar_; }
    bool hasNoTabBar() const { return noTabBar_; }
    // The tab bar is a child of the scene; the scene does not own it here.
    void setTabBar(TabbedGUI* tabBar) { tabBar_ = tabBar; }

private:
    int minigameType_;
    TabbedGUI* tabBar_ = nullptr;
    Case* caseRecord_ = nullptr;
    bool isCaseMinigame_ = false;
    bool noTabBar_ = false;
};
