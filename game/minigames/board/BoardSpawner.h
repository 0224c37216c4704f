// The maker of a board's new pieces: draws kinds by weight (or makes a fixed kind on request), keeps the made
// pieces in a queue the board takes them from, and picks the kinds of the first fill and of re-rolled pieces
// with a preference for the kinds the street's tasks want. Every draw uses the game's one seeded generator.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "game/minigames/board/PuzzleDefinition.h"
#include "game/rules/Action.h"

class Case;
class Puzzle;

enum BoardSpawnMode {
    kSpawnWeighted = 0,
    kSpawnFixedOnce = 1,  // the next call makes the fixed kind, then back to weighted
    kSpawnFixed = 2,      // the fixed kind until the mode is changed
};

class BoardSpawner {
public:
    BoardSpawner();
    ~BoardSpawner();
    BoardSpawner(const BoardSpawner&) = delete;
    BoardSpawner& operator=(const BoardSpawner&) = delete;

    void init();
    // Uses the case's definitions; the case's records keep their base weights, the spawner its percentages.
    void setCase(Case* caseRecord);
    Case* getCase() const { return case_; }

    // Makes count pieces (by mode, or of the case's kindIndex-th definition when set), appends them to the
    // queue and returns them; then shuffles the whole queue when shuffleQueue is on.
    std::vector<Puzzle*> spawn(int count, int kindIndex = kUnsetInt);
    void setMode(int mode, int kind);
    int getMode() const { return mode_; }
    // 0 while no fixed kind is set.
    int getFixedKind() const { return fixedKind_ == kUnsetInt ? 0 : fixedKind_; }
    void setShuffleQueue(bool on) { shuffleQueue_ = on; }

    std::vector<Puzzle*>& getQueue() { return queue_; }
    // The front piece, out of the queue with its reference handed to the caller; null when empty.
    Puzzle* takeFirst();
    // Takes a given piece out of the queue, its reference handed to the caller; false when not queued.
    bool take(Puzzle* piece);
    void dropQueued(int count, int kind);
    int nextRefillKind(const std::vector<int>& wantedKinds);
    void turnQueuedLevelTwoIntoCoins();

    // The normalised weight of a kind, in percent (0 when the case has no such kind).
    float getWeight(int kind) const;
    const std::map<int, PuzzleDefinition*>& getDefinitions() const { return definitions_; }

    // r in [1, 100] from the generator, computed in single precision.
    static float drawPercent();
    // The first kind whose running sum of weights reaches r (zero weights skipped when asked). When none
    // does: the last kind weighted above 0, else a random basic kind; either way logged.
    static int pickWeighted(const std::vector<std::pair<int, float>>& weights, float r, bool skipZero);

private:
    void normaliseWeights();
    Puzzle* makePiece(PuzzleDefinition* definition, std::vector<Puzzle*>& made);

    int mode_ = kSpawnWeighted;
    int fixedKind_ = kUnsetInt;
    bool shuffleQueue_ = true;
    std::map<int, PuzzleDefinition*> definitions_;
    std::map<int, float> weights_;
    std::vector<Puzzle*> queue_;
    Case* case_ = nullptr;
};
