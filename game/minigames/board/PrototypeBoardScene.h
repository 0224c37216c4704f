// The puzzle-board minigame (type 0) of a case: the background, the board with its strip, the move counter and the
// wildcard multiplier; the challenges and passive abilities at set-up; the start dialogue, then the moves panel that
// flies into the counter before play. It turns a selected ability into a pick mode of the board, answers the
// board's questions (input, enemies on the street, where collected pieces fly, who counts them), keeps the list of
// street enemies in play and counts the moves.
#pragma once
#include <map>
#include <vector>

#include "game/frontend/TutorialPresentation.h"
#include "game/minigames/board/PrototypeBoardLink.h"
#include "game/ui/MinigameScene.h"

namespace engine {
class CCEvent;
class CCLabelTTF;
class CCTouch;
class CCNode;
}
class BlackMoveCounter;
class TabbedGUITopPart;
class Puzzle;
class PrototypeBoard;
class StreetVisualNode;

class PrototypeBoardScene : public MinigameScene, public PrototypeBoardLink, public TutorialScreen {
public:
    static constexpr int kMovesPanelZ = 15;
    static constexpr int kMultiplierZ = 8;
    static constexpr int kBoardZ = 1;
    static constexpr int kStreetZ = 3;
    static constexpr int kUnlimitedMoves = 2147483647;

    static PrototypeBoardScene* create(Case* caseRecord, bool filled);
    ~PrototypeBoardScene() override;

    // ---- the minigame's slots ----
    void onEnterTransitionDone() override;
    // The dialogue frame reads its own taps; the scene's layer takes none, so the board below it gets them.
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return false; }
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    void onPopupClosed(OfficePopup* popup) override;
    void disableInput() override { inputEnabled = false; }
    void enableInput() override { inputEnabled = true; }
    bool canSelectAbility() override;
    void afterNewspaperSummary() override;
    // With a challenge done the challenges summary comes first; its tap leaves.
    void backToOffice() override;
    void onSuccess() override;
    void onAbilitySelected(Ability* ability) override;
    virtual void finishAfterEndDialogue() { endStep(8); }
    // The board offers no buyback: its end dialogue always finishes.
    void afterEndDialogue() override { finishAfterEndDialogue(); }
    void onExtraMovesBought(engine::CCNode* popup, int amount) override;
    void onBuyMoreMovesClosed() override;
    void onAbilityFinished() override;
    void evaluateEnd() override;
    // Whether the challenge notice may show now.
    bool acceptsChallengeWindow(bool force, Task* task) override;

    // ---- play ----
    void startPlay();
    bool isStarted() const override { return started; }
    int getMoves() const { return moves; }
    bool areMovesLimited() const { return movesLimited; }
    void showMultiplier(float value);

    // ---- the board's questions ----
    bool isInputEnabled() const override { return inputEnabled; }
    bool isEnemyActive(int enemyIndex) const override;
    void addActiveEnemy(int enemyIndex) override { activeEnemies.push_back(enemyIndex); }
    int getShorterChainBonus(int kind) const override;
    void setShorterChainBonus(int kind, int n) { shorterChainBonus[kind] = n; }
    bool isFeverOn() const override { return feverOn; }
    bool isFreeMoveArmed() const override;
    void showMultiplier() override { showMultiplier(1.0f); }
    void onFreeMove() override;
    void spendMove() override;
    void onMovesExhausted();
    int getStoryProgress() const override;
    bool getFlyTarget(Puzzle* piece, int storyDelta, engine::CCPoint2D* point) override;
    void onPieceArrived(Puzzle* piece, bool first) override;
    std::vector<int> getWantedKinds() const override;
    void recordBonusCandySource(const char* name) override { addBonusCandySource(name); }
    bool getEvidenceFlight(int kind, engine::CCPoint2D* start, engine::CCPoint2D* end) override;
    void onEvidenceArrived(int kind) override;

    // ---- for actions and the tutorial ----
    int countOpenTasks(bool withBonusLevels) const;
    int countStartedOpenTasks() const;
    bool isStreetBusy() const;
    // The hard-evidence targets (kinds 13, 8, 7) are all reached.
    bool hardEvidenceReached() const;
    // Gathers a collection into the case, the profile, the tasks and the challenges.
    void gatherPieces(const std::vector<Puzzle*>& pieces);
    void addGathered(int kind, int count, float factor);
    // While a chain is drawn the street's balloons show what it would give.
    void previewChain();
    int getSpawnerFixedKind() const;
    void setFutureTasksVisible(bool visible);
    bool areFutureTasksVisible() const { return futureTasksVisible; }
    // The newspaper fever and the story cases' candy-truck bonus time.
    void checkNewspaperFever();
    void startFever();
    bool canStartBonusTime() const;
    void startBonusTime();
    void endBonusTimeIfNoMoves();
    bool isBonusTimeOn() const { return bonusTimeOn; }

    // ---- tutorial ----
    void updateTutorial() override;
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    // Queues the pieces a case 3 step refills the board with.
    void queueScriptedPieces(int stepId);
    void showTutorialHand();
    // The tutorial's highlight rectangles, in the scene's space; zero when the part is missing.
    engine::CCRect2D getTasksCounterRect();
    engine::CCRect2D getStreetBalloonRect(int taskType);
    engine::CCRect2D getStreetEndMarkerRect();
    engine::CCRect2D getStreetTruckRect();
    engine::CCRect2D getStreetDetectiveAreaRect();
    engine::CCRect2D getMoveCounterRect();
    engine::CCRect2D getTabBarTopRect();
    // The window and pointer of a step that points at the street or the move counter; false for other steps.
    bool placeStreetHighlight(int stepId, TutorialPieces& pieces);
    // The candy truck's one line, spoken by the detective in the scene's dialogue frame.
    void showCandyTruckDialogue();
    // Flies the bonus sign from beside the board to a point of the scene (a bonus balloon that opened).
    void showBonusText(const engine::CCPoint2D& target);
    // Shows the tools tab and lights the tool's row, the only one that takes touches.
    void selectTutorialTool(int abilityId);
    bool isAbilityTutorialPending() const { return abilityTutorialPending; }
    // Tests set the play state the driver reads.
    void setTutorialState(bool isStarted, int movesLeft) { started = isStarted; moves = movesLeft; }

    // ---- accessors ----
    PrototypeBoard* getBoard() const { return board; }
    StreetVisualNode* getStreet() const { return street; }
    int getMovesOffers() const { return movesOffers; }
    bool wereMovesDeclined() const { return movesDeclined; }
    float getShownMultiplier() const { return shownMultiplier; }
    int getCoinMoney() const { return coinMoney; }
    BlackMoveCounter* getMoveCounter() const { return moveCounter; }
    engine::CCNode* getMovesPanel() const { return movesPanel; }
    engine::CCNode* getMultiplierNode() const { return multiplierNode; }
    const std::vector<int>& getActiveEnemies() const { return activeEnemies; }
    const std::map<int, int>& getGatheredByKind() const { return gatheredByKind; }
    const std::vector<Puzzle*>& getLastCollected() const { return lastCollected; }
    // The panel of the move count: titled ("T_MOVES" over the number) or the number alone; a zero side takes the
    // default size.
    engine::CCNode* buildMovesPanel(bool titled, const engine::CCSize2D& size);

private:
    PrototypeBoardScene(Case* caseRecord, bool filled) : MinigameScene(MinigameTypeBoard, caseRecord, filled) {}
    bool init() override;
    void startChallenges();
    void flyMovesPanel();
    void onMovesPanelArrived();
    void beginTurns();
    void onPick(Puzzle* piece);
    void onEnemySpawning(Task* task);
    void offerMoreMoves();
    bool boardHoldsKind(int kind) const;
    void showMovesWarning(int left);
    void updateMultiplierLabel();
    void onEnemyLeft(Task* task);
    engine::CCPoint2D iconInScene(TabbedGUITopPart* top, int kind);
    bool boardHoldsLevel(int level) const;
    void addFeverBorders();
    // ---- the street's part in the board's phases ----
    void playStreetSection(const char* section) override;
    std::vector<BoardBomber> getIdleBombers() override;
    void onCharacterActs(void* character) override;
    std::vector<void*> getStreetCharacters(int taskType) override;
    void linkStreetCharacter(void* character, Puzzle* piece) override;

    PrototypeBoard* board = nullptr;
    StreetVisualNode* street = nullptr;
    BlackMoveCounter* moveCounter = nullptr;
    int moves = 0;
    bool feverOn = false;
    bool futureTasksVisible = false;
    std::vector<int> activeEnemies;
    std::map<int, int> gatheredByKind;
    std::vector<Puzzle*> lastCollected;
    int movesOffers = 0;
    bool inputEnabled = true;
    bool movesDeclined = false;
    bool bonusTimeOn = false;
    int coinMoney = 0;
    Puzzle* lastChainPiece = nullptr;
    bool movesLimited = true;
    engine::CCNode* movesPanel = nullptr;
    bool started = false;
    float shownMultiplier = 1.0f;
    engine::CCLabelTTF* multiplierLabel = nullptr;
    engine::CCNode* multiplierNode = nullptr;
    std::map<int, int> shorterChainBonus;
    // Street characters and the board pieces that are theirs (bombs, changers, enemy pieces).
    std::map<void*, Puzzle*> streetLinks;
    bool abilityTutorialPending = true;
    void updateBoardScript(int caseId);
    void finishTutorialStep(int step);
    void leaveTutorial();
    void onHorizontalSwipe();
    void stopSwipeListening();
};
