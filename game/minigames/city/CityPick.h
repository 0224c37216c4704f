// What the city scene hands to a waiting ability: a picked block or a picked hint. Actions hold their picks
// retained; the block and the hint belong to the map and its hint list, which outlive the ability's wait.
#pragma once
#include "engine/core/CCObject.h"

class CityBlock;
struct Hint;

class CityPick : public engine::CCObject {
public:
    // Autoreleased.
    static CityPick* create(CityBlock* block, Hint* hint = nullptr)
    {
        auto* pick = new CityPick(block, hint);
        pick->autorelease();
        return pick;
    }
    CityBlock* getBlock() const { return block_; }
    Hint* getHint() const { return hint_; }

private:
    CityPick(CityBlock* block, Hint* hint) : block_(block), hint_(hint) {}
    CityBlock* block_;
    Hint* hint_;
};
