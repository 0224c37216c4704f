// Base of the four minigame scenes (and the main menu), a screen of the common base. One process-wide cell holds
// the running minigame scene; game rules and the case model reach the minigame only through it.
#pragma once
#include <string>
#include <vector>

#include "game/ui/OfficeScene.h"

class Ability;
class Case;
class TabbedGUI;

namespace engine {
class CCScene;
}

enum MinigameType {
    MinigameTypeBoard = 0,
    MinigameTypeCity = 1,
    MinigameTypeSuspects = 2,
    MinigameTypeRoom = 3,
    MinigameTypeMainMenu = 10
};

class MinigameScene : public OfficeScene {
public:
    // A case's minigame: becomes the running minigame scene. Least form: its minigame top bar comes with the
    // scene's own set-up.
    MinigameScene(int minigameType, Case* caseRecord);
    // The main menu: no case, no tab bar, no top bar; the running-scene cell is left alone.
    explicit MinigameScene(int minigameType);
    ~MinigameScene() override;
    MinigameScene(const MinigameScene&) = delete;
    MinigameScene& operator=(const MinigameScene&) = delete;

    // The minigame factory: the scene holding a case's minigame screen of the type (0 to 3), after which
    // "Minigame loaded" is posted; null for any other type. Least form: each type is a placeholder screen that
    // becomes the running minigame scene.
    static engine::CCScene* createForType(Case* caseRecord, int minigameType, bool fillFlag);

    static MinigameScene*& currentSlot();
    // The running minigame scene, or null.
    static MinigameScene* current();
    // The running minigame scene when it is of the type, else null.
    static MinigameScene* currentOfType(int minigameType);

    // A minigame ignores "Go back".
    void goBack() override {}
    // The top bar's case-file button; the case file comes with the case flow.
    virtual void openCaseFile() {}

    int getMinigameType() const { return minigameType_; }
    bool isCaseMinigame() const { return isCaseMinigame_; }
    Case* getCase() const { return caseRecord_; }
    TabbedGUI* getTabBar() const { return tabBar_; }
    bool hasNoTabBar() const { return noTabBar_; }
    // The tab bar is a child of the scene; the scene does not own it here.
    void setTabBar(TabbedGUI* tabBar) { tabBar_ = tabBar; }

    // Runs the end-step machine from step n. Least form: only remembers the step.
    virtual void endStep(int step) { currentEndStep_ = step; }
    int getCurrentEndStep() const { return currentEndStep_; }
    // Shows a section of the case's dialogue file. Least form: remembers the section; no frame opens.
    virtual void showDialogSection(const std::string& section, int index);
    const std::string& getLastDialogSection() const { return lastDialogSection_; }
    // Refreshes both parts of the tab bar. Least form: there is no tab bar to refresh yet.
    virtual void refreshGui() {}
    // Whether a dialogue frame is open over the scene; the action queue's dialogue waits on it.
    bool hasDialogueOpen() const { return dialogueOpen_; }
    void setDialogueOpen(bool open) { dialogueOpen_ = open; }
    // The abilities the scene offers in its skills tab. Least form: filled by the minigame's own set-up.
    const std::vector<Ability*>& getActiveAbilities() const { return activeAbilities_; }
    void setActiveAbilities(const std::vector<Ability*>& abilities) { activeAbilities_ = abilities; }
    // Whether a row of the ability tables may start a selection now.
    virtual bool canSelectAbility() { return true; }
    // While set, the action queue waits (an ability's effect is still playing).
    bool isWaitingForAbility() const { return abilityWait_; }
    void setAbilityWait(bool wait) { abilityWait_ = wait; }

private:
    int minigameType_;
    TabbedGUI* tabBar_ = nullptr;
    Case* caseRecord_ = nullptr;
    bool isCaseMinigame_ = false;
    bool noTabBar_ = false;
    bool abilityWait_ = false;
    bool dialogueOpen_ = false;
    int currentEndStep_ = 0;
    std::string lastDialogSection_;
    std::vector<Ability*> activeAbilities_;
};
