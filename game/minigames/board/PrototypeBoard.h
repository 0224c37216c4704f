// The 6x6 board of evidence pieces that the player clears by dragging chains through neighbouring pieces.
// A layer taking one touch at a time; one board per puzzle-board minigame, reached through getCurrent.
// Holds the grid (one reference per piece), the chain being drawn, the pick modes of abilities, the dimming of
// pieces that cannot join, the release rules with their reward pieces and discount, and the first fill. After a
// collection it settles and refills the board and runs its turn phases, in which the street's enemies act.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/CCLayer.h"
#include "game/foundation/MinigameEventListener.h"

namespace engine {
class CCLayerColor;
}
class BoardSpawner;
class ChainRewardPopup;
class NextPuzzlePopup;
class Case;
class ChalkLine;
class PinLine;
class Puzzle;
class PrototypeBoardLink;
class Task;

enum BoardPhase {
    kPhaseThrowingEvidences = 1,
    kPhaseWaitingForInput = 2,
    kPhaseSpawning = 3,
    kPhaseDestroyers = 4,
    kPhaseChangers = 5,
    kPhaseThrowingBombs = 6,
    kPhaseCleaningUp = 7,
};

enum BoardPickMode {
    kPickChain = 0,
    kPickOne = 1,
    kPickSeveral = 2,
    kPickPins = 9,
    kPickLoop = 10,
    kPickUnconnectable = 12,
    kPickTwoKinds = 13,
    kPickFiltered = 15,
};

// Level filters of the pick modes.
constexpr int kFilterAny = -1;
constexpr int kFilterLevelOneOrTwo = -100;
constexpr int kFilterRewarding = -200;

class PrototypeBoard : public engine::CCLayer, public MinigameEventListener {
public:
    static constexpr int kColumns = 6;
    static constexpr int kRows = 6;
    static constexpr int kGridRows = 12;  // rows 6-11 are the staging cells above the board
    static constexpr int kPinTag = 3157;
    static constexpr int kPhaseActionTag = 120;
    static constexpr int kDropActionTag = 118;

    static PrototypeBoard* create(Case* caseRecord);
    static PrototypeBoard* getCurrent();
    ~PrototypeBoard() override;

    using engine::CCLayer::init;
    bool initWithCase(Case* caseRecord);

    // The scene's answers (not owned); null gives a plain board's.
    void setLink(PrototypeBoardLink* link) { link_ = link; }

    // ---- geometry ----
    static float cellSize();
    static bool isTabletLayout();
    static engine::CCPoint2D cellPosition(int column, int row);
    Puzzle* pieceAt(const engine::CCPoint2D& point) const;
    Puzzle* pieceAtCell(int column, int row) const;

    // ---- touches ----
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    bool touchChainAt(const engine::CCPoint2D& point);

    // ---- chains ----
    void setPickMode(int mode, int a, int b);
    int getPickMode() const { return pickMode_; }
    int getPicksLeft() const { return picksLeft_; }
    int chainNeed() const;
    int piecesPerReward(int kind) const;
    int chainPiecesPerReward() const;
    bool releaseChain(bool free);
    const std::vector<Puzzle*>& getChain() const { return chain_; }
    const std::vector<Puzzle*>& getLoopInterior() const { return loopInterior_; }
    void armChainDiscount(int amount);
    void cancelChainDiscount();
    int getDiscountKind() const { return discountKind_; }
    bool isDiscountArmed() const { return !discountOff_; }
    // Removes and counts the pieces (a chain's or an operation's), refills and enters the spawning phase.
    void collectPieces(const std::vector<Puzzle*>& pieces, bool movePaid);

    // ---- phases and collection ----
    // Takes one piece off the board; it leaves (flies to its target or fades) and is handed to the scene.
    void removePiece(Puzzle* piece, bool vanish, int storyDelta, bool first, bool withParticles);
    // Gravity and refill of every column.
    void settleBoard();
    // Puts a piece at a cell's position as the board's child (enemy pieces registered); the grid is not written.
    void placePiece(Puzzle* piece, int column, int row);
    void registerSpecialPiece(Puzzle* piece);
    void setPhase(int phase);
    void setPhaseAfter(int phase, float seconds);
    int getPhase() const { return phase_; }
    void startTurnPhases();
    bool isIdle() const { return phase_ == kPhaseWaitingForInput && !operationPause_; }
    void pauseForOperation(float seconds);
    // Changes up to count non-enemy pieces, visited in random order, to an enemy kind of the task.
    void forceEnemyPiece(Task* task, int kind, int count);
    bool hasFreePieces() const;
    void enterCoinOnlyMode();
    void clearFreeFlag(int kind);
    void turnLevelTwoIntoCoins();
    void clearDimming();

    // ---- tutorial ----
    static constexpr int kFingerTag = 4018;
    void applyTutorialStep(int step);
    bool tutorialChainDone() const;
    void showTutorialFinger();
    void removeTutorialFinger();
    void setTutorialShuffle(int step);
    void dimAllButWildcards(int step);
    // Tutorial mode ends and the dimming is refreshed with no piece.
    void leaveTutorialMode();
    bool isTutorialMode() const { return tutorialMode_; }
    int getTutorialStep() const { return tutorialStep_; }
    void setTutorialMinChain(int length) { tutorialMinChain_ = length; }
    int getTutorialMinChain() const { return tutorialMinChain_; }
    bool isFingerRemoved() const { return fingerRemoved_; }
    bool usesTutorialShuffle() const { return useTutorialShuffle_; }
    // The cell a shuffle sends the piece of (column, row) to under the tutorial's table.
    std::pair<int, int> tutorialShuffleTarget(int column, int row) const;
    const std::vector<Puzzle*>& getSpecialPieces() const { return specialPieces_; }

    // ---- first fill ----
    void fillBoard();
    // The kinds of a fixed layout (1 to 3) from the top row down, or empty.
    static std::vector<int> layoutKinds(int layout);
    // The fixed layout a case starts with under the current tutorial, or 0.
    static int layoutForCase(int caseId);
    const std::vector<int>& getPendingEvidences() const { return pendingEvidences_; }

    // ---- plain accessors ----
    void setTouchAllowed(bool allowed) { touchAllowed_ = allowed; }
    bool isTouchAllowed() const { return touchAllowed_; }
    BoardSpawner* getSpawner() const { return spawner_.get(); }
    Case* getCase() const { return currentCase_; }
    ChalkLine* getChalkLine() const { return chalkLine_; }
    PinLine* getPinLine() const { return pinLine_; }
    engine::CCLayerColor* getDimmer() const { return dimmer_; }
    void setFreeOnlyMode(bool on) { freeOnlyMode_ = on; }
    bool isFreeOnlyMode() const { return freeOnlyMode_; }
    int getPiecesInFlight() const { return piecesInFlight_; }
    void pieceLanded() { --piecesInFlight_; }
    PrototypeBoardLink* link() const;
    bool isMovePaid() const { return movePaid_; }
    void setPendingEvidences(const std::vector<int>& kinds) { pendingEvidences_ = kinds; }

    // ---- operations of abilities and the scene ----
    // Touches off, back on after the time (an earlier pause is replaced).
    void disableTouchFor(float seconds);
    void collectAllOfKind(int kind);
    void collectTwoKinds(int a, int b);
    // Removes every piece of a level's kinds without collection events.
    void destroyAllOfLevel(int level);
    void changeKind(int from, int to);
    // -1 draws a column (row) in 0 to 4.
    void collectColumn(int column);
    void collectRow(int row);
    void collectColumnAndRow(int row, int column);
    // Null draws a centre among the occupied cells of columns and rows 0-4.
    void collectSquare(Puzzle* piece, int radius);
    void shuffle();
    bool isShuffling() const { return shuffling_; }
    void startLoopPick();
    void pinPieces(Puzzle* a, Puzzle* b, Puzzle* c);
    // The pieces the three pins enclose (or the cells of their line), enemies left out.
    std::vector<Puzzle*> pinnedArea() const;
    void clearPins();
    void swapPieces(Puzzle* a, Puzzle* b);
    void allowConnection(int a, int b);
    void respawnLevel(int level, float seconds);
    void destroyPiece(Puzzle* piece);
    void destroyFirstOfKind(int kind, bool settle);
    bool hasPuzzleOfType(int kind) const;
    bool hasPuzzleOfLevel(int filter) const;
    int countKindsOfLevel(int filter) const;
    bool boardHasKinds(int a, int b) const;
    std::vector<Puzzle*> spawnKind(int kind, int count);
    // True while the piece still sits in a cell of the board (a picked piece may have left meanwhile).
    bool isOnBoard(const Puzzle* piece) const;

    // ---- chain feedback ----
    // A second's hold with the finger still opens the chain's reward popup.
    void restartHoldTimer();
    void showHoldPopup();
    void hideHoldPopup();
    // The bubble over the finger: the rewards the chain has earned, or what its enemy still needs.
    void updateRewardTooltip();
    void removeRewardTooltip();
    NextPuzzlePopup* getRewardTooltip() const { return rewardTooltip_; }
    bool isEnemyTooltip() const { return enemyTooltip_; }
    int getTooltipKind() const { return tooltipKind_; }
    ChainRewardPopup* getHoldPopup() const { return holdPopup_; }
    // The tool glows' breathing, every frame.
    void glowPulse(float dt);
    void update(float dt) override { glowPulse(dt); }
    float getGlowOpacity() const { return glowOpacity_; }

    // ---- events ----
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    PrototypeBoard();
    void putInCell(Puzzle* piece, int column, int row);
    void dropPiece(Puzzle* piece, float seconds);
    void dropNewPieces(int column, int count);
    void afterSpawning();
    void afterThrowingBombs();
    void throwEvidences();
    void throwBombs();
    void updateDestroyers();
    void updateChangers();
    // Marks the bomb's block and sets off its explosions; the number of pieces taken.
    int explodeBomb(Puzzle* bomb);
    void onEvidenceArrived(engine::CCNode* flying);
    void onBombLanded(engine::CCNode* bomb);
    void onChangerLanded(engine::CCNode* changer);
    void onPieceExplodes(engine::CCNode* piece);
    void playBlastSound();
    void topUpQueue(int removed);
    void endOperationPause() { operationPause_ = false; }
    void enterDelayedPhase() { setPhase(delayedPhase_); }
    void settleAfterBlast() { settleBoard(); }
    void enableTouch() { touchAllowed_ = true; }
    void showTooltip(bool forEnemy, int iconKind, int count, bool countVisible);
    void keepTooltipOnScreen();
    void placeTooltipAtFinger();
    // After a chain touch: a changed chain hides the hold popup, restarts its timer and updates the tooltip.
    void afterChainTouch(size_t sizeBefore, Puzzle* lastBefore, bool hit);
    void endChainFeedback();
    void collectPinned();
    void endShuffle();
    bool selectsLevel(const Puzzle* piece, int filter) const;
    void removeQuietly(const std::vector<Puzzle*>& pieces, bool first);
    Puzzle* makePiece(int kind);
    std::vector<Puzzle*> piecesWhere(bool (*test)(const Puzzle*)) const;
    bool isFree(const std::vector<Puzzle*>& chain) const;
    bool filterSelects(const Puzzle* piece, int filter) const;
    // Wildcards always pass in the filtered chain pick.
    void dimByFilter(int filter);
    void refreshDimmingWith(Puzzle* piece);
    void recomputeDimming();
    void refreshDimmingAfterRelease();
    void applyEnemyExclusivity();
    void updateConnectionPick();
    void updateLoopInterior();
    void cancelChain();
    void queueRewardPieces();
    void refreshChalkReward();
    void pickAt(const engine::CCPoint2D& point);
    void endChainTouch(bool cancelled);
    void showDimmer(bool shown);
    template <class F>
    void forEachPiece(F&& f) const
    {
        for (int column = 0; column < kColumns; ++column)
            for (int row = 0; row < kRows; ++row)
                if (Puzzle* piece = grid_[column][row])
                    f(piece);
    }

    std::array<std::array<Puzzle*, kGridRows>, kColumns> grid_{};
    std::vector<Puzzle*> chain_;
    std::vector<Puzzle*> loopInterior_;
    std::vector<Puzzle*> pinned_;
    std::vector<Puzzle*> specialPieces_;
    bool touchAllowed_ = false;
    bool freeOnlyMode_ = false;
    bool singleLevelTwoBacktrack_ = false;
    engine::CCPoint2D lastTouch_;
    engine::CCLayerColor* dimmer_ = nullptr;
    int picksLeft_ = 0;
    int pickFilter_ = 0;
    bool levelFilterOn_ = false;
    int levelFilter_ = 0;
    ChalkLine* chalkLine_ = nullptr;
    PinLine* pinLine_ = nullptr;
    int pickMode_ = kPickChain;
    std::unique_ptr<BoardSpawner> spawner_;
    Case* currentCase_ = nullptr;
    bool discountOff_ = true;
    int discountKind_ = -1;
    int discountAmount_ = 0;
    int unconnectablePairs_ = 0;
    std::vector<int> trackedKinds_;
    int twoKindPickA_ = 0;
    int twoKindPickB_ = 0;
    int piecesInFlight_ = 0;
    std::vector<int> pendingEvidences_;
    bool movePaid_ = false;
    PrototypeBoardLink* link_ = nullptr;
    int phase_ = 0;
    int delayedPhase_ = 0;
    bool operationPause_ = false;
    std::vector<std::pair<Puzzle*, int>> bombTargets_;  // landing bombs and the cells they take
    std::vector<int> targetedCells_;                    // cells a bomb of this phase is flying to
    bool shuffling_ = false;
    ChainRewardPopup* holdPopup_ = nullptr;
    NextPuzzlePopup* rewardTooltip_ = nullptr;
    bool enemyTooltip_ = false;
    int tooltipKind_ = 0;
    float glowPhase_ = 0.0f;
    float glowDirection_ = 1.0f;
    float glowOpacity_ = 255.0f;
    bool tutorialMode_ = false;
    bool fingerRemoved_ = false;
    int tutorialStep_ = 0;
    int tutorialMinChain_ = 0;
    bool useTutorialShuffle_ = false;
    std::vector<std::pair<int, int>> tutorialShuffleTable_;
};
