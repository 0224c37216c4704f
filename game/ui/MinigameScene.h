// Base of the four minigame scenes (and the main menu), a screen of the common base. It builds the minigame's
// frame, collects the bought abilities and the case tasks of the minigame, pays for and counts the abilities the
// player uses, shows the minigame's popups one over another, plays dialogue sections and runs the numbered end
// steps. One process-wide cell holds the running minigame scene; game rules and the case model reach the
// minigame only through it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/ui/OfficeScene.h"

namespace engine {
class CCScene;
}

class Ability;
class Case;
class DialogFrame;
class GameFlowFile;
struct DialogLine;
class TabbedGUI;
class Task;

enum MinigameType {
    MinigameTypeBoard = 0,
    MinigameTypeCity = 1,
    MinigameTypeSuspects = 2,
    MinigameTypeRoom = 3,
    MinigameTypeMainMenu = 10
};

class MinigameScene : public OfficeScene {
public:
    static constexpr int kBuybackPopupTag = 99999999;
    static constexpr int kConfirmPopupTag = 15;
    static constexpr int kConfirmPopupZ = 15;
    static constexpr int kBossFightTag = 1501;
    static constexpr int kDialogZ = 10;
    static constexpr float kDialogWidth = 882.0f;
    static constexpr float kDialogHeight = 268.0f;
    // Dialogue taps come before the tab bar and the play, after every popup.
    static constexpr int kDialogTouchPriority = -6000;
    static constexpr int kAbilityWaitTag = 123;
    static constexpr int kTopBarZ = 7;
    static constexpr int kTabBarZ = 5;
    static constexpr int kCaseFileZ = 100;
    static constexpr int kNewspaperCaseType = 2;
    static constexpr int kFillAmount = 999;
    // The transition's destination for the office after a case's minigame.
    static constexpr int kNoFurtherStepDestination = -333;

    // A case's minigame: becomes the running minigame scene; with the fill flag every resource 1 to 21 is 999.
    MinigameScene(int minigameType, Case* caseRecord, bool filled = false);
    // The main menu: no case, no tab bar, no top bar; the running-scene cell is left alone.
    explicit MinigameScene(int minigameType);
    ~MinigameScene() override;
    MinigameScene(const MinigameScene&) = delete;
    MinigameScene& operator=(const MinigameScene&) = delete;

    // The minigame factory: the scene of a case's minigame of the type (0 to 3), after which "Minigame loaded"
    // is posted (also when making the scene failed); null for any other type.
    static engine::CCScene* createForType(Case* caseRecord, int minigameType, bool fillFlag);

    // The detective's YES or NO line (the profile's sex value: 1 male, otherwise female), for the answers the
    // line-up and the city map give.
    static void playVerdictVoice(bool yes);

    static MinigameScene*& currentSlot();
    // The running minigame scene, or null.
    static MinigameScene* current();
    // The running minigame scene when it is of the type, else null.
    static MinigameScene* currentOfType(int minigameType);

    // ---- the minigame's own slots ----
    // Pays for a used ability and counts it for the case and the tasks.
    virtual void afterAbilityUsed(Ability* ability);
    virtual void cancelAbilitySelection();
    virtual void pause() {}
    virtual void resume() {}
    virtual void contactPolice();
    virtual void contactCriminals();
    virtual void onBuybackDeclined();
    virtual void setGuiSwipeAllowed(bool allowed);
    // The end-step machine.
    virtual void endStep(int step);
    virtual void restoreInput() { enableInput(); }
    // After the final-solution popup has gone: the minigame ends its play.
    virtual void onSolved() {}
    virtual void updateTutorial() {}
    // Moves or seconds bought in the buy-more-moves popup; the board and the room search apply them.
    virtual void onExtraMovesBought(engine::CCNode* popup, int amount);
    virtual void onBuyMoreMovesClosed() {}
    virtual void disableInput() {}
    virtual void enableInput() {}
    // On "Dialog section finished": the boss sequence goes on, otherwise the menus come back.
    virtual void onDialogClosed();
    virtual bool canSelectAbility() { return true; }
    // The summary popup of a newspaper case has closed.
    virtual void afterNewspaperSummary() {}
    virtual void onSuccess() {}
    virtual void onFail() {}
    // Posts "Back To Office" and leaves for the office.
    virtual void backToOffice();
    // The summary of the challenges done in this minigame (none done: false, nothing shown); leaving for the
    // office, its tap leaves, else it moves the end steps on.
    bool showChallengesSummary(bool leaveToOffice);
    virtual void onAbilityFinished();
    // End step 4: judges the minigame.
    virtual void evaluateEnd() {}
    // The player selected an ability (null: the selection was cancelled).
    virtual void onAbilitySelected(Ability*) {}

    // A minigame ignores "Go back".
    void goBack() override {}
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    bool bringsBackSuspended(int popupType) const override;
    void showPopup(OfficePopup* popup) override;
    void removePopup(OfficePopup* popup) override;
    void onEnterTransitionDone() override;

    // ---- operations ----
    int getMinigameType() const { return minigameType; }
    bool isCaseMinigame() const { return caseMinigame; }
    Case* getCase() const { return caseRecord; }
    bool isNewspaperCase() const;
    TabbedGUI* getTabBar() const { return tabBar; }
    bool hasNoTabBar() const { return noTabBar; }
    // The tab bar is a child of the scene; the scene does not own it.
    void setTabBar(TabbedGUI* bar) { tabBar = bar; }
    void addBonusCandySource(const std::string& name) { bonusCandySources.push_back(name); }
    void addFingerDistance(uint64_t distance) { fingerDistance += distance; }
    // The action queue waits while the ability's effect plays; onAbilityFinished after `seconds`.
    void finishAbilityAfter(float seconds);
    // ---- the tab bar ----
    // Every case minigame (board, city map, suspects, room search, and the placeholder) gets its tab bar from
    // the case constructor: a TabbedGUI for the scene's type at kGuiPosition, z kTabBarZ, filling the window's
    // height below the top bar and its width less TabbedGUI::kPlayAreaWidth; the play area lies to its right
    // (getPlayAreaRect). A subclass adds nothing to have it; it reaches it through getTabBar() and the
    // forwarders below, which do nothing without a bar (the main menu, a scene made without a window).
    static constexpr float kGuiX = 4;
    static constexpr float kGuiY = 0;
    // The tab bar's rectangle in the scene; zero without one.
    engine::CCRect2D getGuiRect() const;
    // The window right of the tab bar and below the top bar, where the minigame plays.
    engine::CCRect2D getPlayAreaRect() const;
    virtual void refreshGui();
    void deselectFinalAbility();
    void setGuiTouchEnabled(bool on);
    void setGuiPageButtonsTouchEnabled(bool on);
    void highlightGuiTool(int abilityId);
    void setSkillsTableLocked(bool locked);
    void setFinalAbilityEnabled(bool on);
    engine::CCRect2D getGuiHighlightRect() const;
    engine::CCRect2D getGuiToolCellRect(int abilityId) const;
    void openCaseFile();
    void forgetCaseFile() { caseFile = nullptr; }
    // Removes the tutorial's pieces (dimming layer, arrow, note, hand).
    void removeOverlays();
    // Sends the case's newspaper resources flying into the tab bar; input is off while they fly.
    void flyResourcesToGui();

    // True when every judged task is done or a bonus task.
    bool allTasksDone() const;
    void endOrOfferBuyback();
    // The end dialogue (index 2) has been read.
    virtual void afterEndDialogue() { endOrOfferBuyback(); }
    void showBuybackPopup();
    void confirmBuybackRefusal();
    void confirmAbandon();
    // A popup that removes itself is neither current nor suspended any more.
    void forgetPopup(OfficePopup* popup);
    // Shows a section of the case's dialogue file over the scene. A missing section is logged and ends on the
    // next frame, as if read.
    virtual void showDialogSection(const std::string& section, int index);
    // A tap on the open dialogue: the next line, or the frame closes once the last one has been read.
    void advanceDialogue();
    // The dialogue on screen has been read to its end: 49 is posted with the section's name and the end steps go
    // on by the step they are at.
    void finishDialogSection();
    void startBossDialog();
    void showBossFightDialogue();
    void onBossAnswer(bool correct);

    // Whether a dialogue is over the scene; the action queue's dialogue waits on it.
    bool hasDialogueOpen() const { return dialogFrame || dialogueOpen; }
    void setDialogueOpen(bool open) { dialogueOpen = open; }
    // While set, the action queue waits (an ability's effect is still playing).
    bool isWaitingForAbility() const { return abilityWait; }
    void setAbilityWait(bool wait) { abilityWait = wait; }

    int getCurrentEndStep() const { return currentEndStep; }
    const std::string& getLastDialogSection() const { return shownDialogSection; }
    int getShownDialogIndex() const { return shownDialogIndex; }
    bool isFilled() const { return filled; }
    bool isFailurePath() const { return failurePath; }
    bool doesFailureStand() const { return failureStands; }
    bool isChallengeSummaryShown() const { return challengeSummaryShown; }
    bool isBossSequence() const { return bossSequence; }
    int getBossAnswers() const { return bossAnswers; }
    bool isLastBossDialogue() const { return lastBossDialogue; }
    const std::vector<Task*>& getTasks() const { return tasks; }
    const std::vector<Task*>& getJudgedTasks() const { return judgedTasks; }
    const std::vector<Ability*>& getActiveAbilities() const { return activeAbilities; }
    void setActiveAbilities(const std::vector<Ability*>& abilities) { activeAbilities = abilities; }
    const std::vector<Ability*>& getPassiveAbilities() const { return passiveAbilities; }
    const std::vector<std::string>& getBonusCandySources() const { return bonusCandySources; }
    uint64_t getFingerDistance() const { return fingerDistance; }
    const std::vector<int>& getFlyList() const { return flyList; }
    Ability* getSelectedAbility() const { return selectedAbility; }
    GameFlowFile* getCaseFile() const { return caseFile; }

protected:
    // A confirmation of the mode over everything, as the current popup.
    void showConfirm(int mode);
    // Uses every passive ability once (the subclass calls it when its minigame is ready).
    void usePassiveAbilities();
    // The ability events of the city map and the line-up: on 6 the payload's ability acts and, when it did, is
    // paid and counted; on 7 it is the player's selection (onAbilitySelected). Nothing for other events.
    void takeAbilityEvent(MinigameEvent* event);
    // The subclasses' way to leave: the director replaces the scene by a transition (none while it is not
    // running, e.g. in tests); what was asked for is kept for the trace and tests.
    void leaveFor(int destination, Case* forCase, int officeMode, int style, bool fillFlag);

    int picking = 0;
    Ability* selectedAbility = nullptr;
    int minigameType;
    std::vector<int> flyList;
    std::vector<Task*> tasks;
    int picksRemaining = -1;
    int pickTargetKind = 0;
    TabbedGUI* tabBar = nullptr;
    Case* caseRecord = nullptr;
    int shownDialogIndex = 0;
    bool filled = false;
    std::vector<Task*> judgedTasks;
    bool failureStands = false;
    bool failurePath = false;
    bool abilityWait = false;
    bool challengeSummaryShown = false;
    bool bossSequence = false;
    int bossAnswers = 0;
    bool lastBossDialogue = false;
    std::vector<Ability*> activeAbilities;
    std::vector<Ability*> passiveAbilities;
    std::string shownDialogSection;
    bool caseMinigame = false;
    bool noTabBar = false;
    GameFlowFile* caseFile = nullptr;
    std::vector<std::string> bonusCandySources;
    uint64_t fingerDistance = 0;
    int currentEndStep = 0;

    // One literal line in the scene's dialogue frame, spoken by the contact (a portrait index).
    void showContactLine(int contact, const char* textKey);

public:
    // Where the scene last asked to go (-1000 while it has not): destination, office mode, style.
    struct Departure {
        int destination = -1000;
        int officeMode = 0;
        int style = 0;
        bool fillFlag = false;
        bool withCase = false;
    };
    const Departure& getDeparture() const { return departure; }
    // What replaces the running scene when a minigame leaves: the transition scene installs itself here (every
    // minigame is reached through one). Null: the scene stays (tests that look at the ended scene).
    using LeaveHandler = void (*)(int destination, Case* forCase, int officeMode, int style, bool fillFlag);
    static LeaveHandler& leaveHandler();

private:
    void collectAbilities();
    void buildTabBar();
    // A flying piece has reached its icon: its unit is counted.
    void onResourceArrived(engine::CCNode* piece);
    void removeCurrentPopupByTag(int tag);
    void runPendingDialogEnd();
    void stepFinish();
    void contact(int contactKind, int price, int balanceKey, int counter, const char* textKey);
    // Opens the dialogue frame over the scene (null lines: none, it ends on the next frame, as if read).
    DialogFrame* openDialogue(const std::string& name, int index, const std::vector<DialogLine>* lines);
    void closeDialogFrame();

    bool dialogueOpen = false;
    bool dialogClosing = false;
    bool dialogPending = false;
    int pendingDialogIndex = 0;
    Departure departure;
};
