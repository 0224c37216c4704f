// The 6x6 board of evidence pieces that the player clears by dragging chains through neighbouring pieces.
// A layer taking one touch at a time; one board per puzzle-board minigame, reached through getCurrent.
// Holds the grid (one reference per piece), the chain being drawn, the pick modes of abilities, the dimming of
// pieces that cannot join, the release rules with their reward pieces and discount, and the first fill.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CCLayer.h"
#include "game/foundation/MinigameEventListener.h"

namespace engine {
class CCLayerColor;
}
class BoardSpawner;
class Case;
class ChalkLine;
class PinLine;
class Puzzle;
class PrototypeBoardLink;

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
    // Removes the pieces of an accepted chain; until the board's phases exist they just leave.
    void collectPieces(const std::vector<Puzzle*>& pieces, bool movePaid);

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

    // ---- events ----
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override {}

private:
    PrototypeBoard();
    void putInCell(Puzzle* piece, int column, int row);
    void placePiece(Puzzle* piece, int column, int row);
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
    void forEachPiece(F&& f) const;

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
};
