// What the board asks of the scene it lives in: input and pause state, the street's enemies, the fever, the
// shorter-chain bonus and the free move, where collected pieces fly and who counts them, and the street's part in
// the board's phases. A board without a scene gets the answers of a plain board: input on, nothing active, no
// street, pieces just leave.
#pragma once
#include <vector>

#include "engine/core/CCGeometry.h"

class Puzzle;

// A street character that throws a bomb this phase: where the throw starts (in the board's parent's space) and
// the target count of its task.
struct BoardBomber {
    void* character = nullptr;
    engine::CCPoint2D start;
    int targetCount = 0;
};

class PrototypeBoardLink {
public:
    virtual ~PrototypeBoardLink() = default;
    virtual bool isInputEnabled() const { return true; }
    virtual bool isPaused() const { return false; }
    // Play has begun; until then the board takes no touch.
    virtual bool isStarted() const { return true; }
    // Street enemy index 1 to 6 on the street now.
    virtual bool isEnemyActive(int) const { return false; }
    virtual void addActiveEnemy(int) {}
    virtual int getShorterChainBonus(int) const { return 0; }
    virtual bool isFeverOn() const { return false; }
    virtual bool isFreeMoveArmed() const { return false; }
    virtual void showMultiplier() {}
    virtual void onFreeMove() {}
    virtual void spendMove() {}
    // The street's scroll position in steps.
    virtual int getStoryProgress() const { return 0; }
    // Where a collected piece flies, in the board's parent's space; false: it fades where it is.
    virtual bool getFlyTarget(Puzzle*, int, engine::CCPoint2D*) { return false; }
    virtual void onPieceArrived(Puzzle*, bool) {}
    // The level-1 kinds the street's tasks want.
    virtual std::vector<int> getWantedKinds() const { return {}; }
    virtual void recordBonusCandySource(const char*) {}

    // ---- the street's part in the phases ----
    virtual void playStreetSection(const char*) {}
    // The start and end of a pending evidence's flight into the top panel; false: it arrives at once.
    virtual bool getEvidenceFlight(int, engine::CCPoint2D*, engine::CCPoint2D*) { return false; }
    virtual void onEvidenceArrived(int) {}
    // The bombers on the street with no bomb of theirs on the board.
    virtual std::vector<BoardBomber> getIdleBombers() { return {}; }
    // The character plays its throwing animation.
    virtual void onCharacterActs(void*) {}
    // The street characters of a task type, in the street's order.
    virtual std::vector<void*> getStreetCharacters(int) { return {}; }
    virtual void linkStreetCharacter(void*, Puzzle*) {}
};
