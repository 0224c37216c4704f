// A whole number drawn with the digit images "game_flow_<d>.png", overlapping by 30 %, centred on its origin.
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
}

class DetNumberNode : public engine::CCNode {
public:
    // Made for values of 0 or more; a negative value shows its digits without the sign.
    static DetNumberNode* create(int value);

    const std::vector<engine::CCSprite*>& getDigits() const { return digits_; }

private:
    bool initWith(int value);

    std::vector<engine::CCSprite*> digits_;
};
