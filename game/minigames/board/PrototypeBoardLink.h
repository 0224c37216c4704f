// What the board asks of the scene it lives in: input and pause state, the street's enemies, the fever, the
// shorter-chain bonus and the free move, where collected pieces fly and who counts them. A board without a
// scene gets the answers of a plain board: input on, nothing active, pieces just leave.
#pragma once
#include <vector>

#include "engine/core/CCGeometry.h"

class Puzzle;

class PrototypeBoardLink {
public:
    virtual ~PrototypeBoardLink() = default;
    virtual bool isInputEnabled() const { return true; }
    virtual bool isPaused() const { return false; }
    // Street enemy index 1 to 6 on the street now.
    virtual bool isEnemyActive(int) const { return false; }
    virtual int getShorterChainBonus(int) const { return 0; }
    virtual bool isFeverOn() const { return false; }
    virtual bool isFreeMoveArmed() const { return false; }
    virtual void showMultiplier() {}
    virtual void onFreeMove() {}
    virtual void spendMove() {}
    // Where a collected piece flies, in the board's parent's space; false: it fades where it is.
    virtual bool getFlyTarget(int, engine::CCPoint2D*) { return false; }
    virtual void onPieceArrived(Puzzle*, bool) {}
    // The level-1 kinds the street's tasks want.
    virtual std::vector<int> getWantedKinds() const { return {}; }
    virtual void recordBonusCandySource(const char*) {}
};
