// Base of the game's touchable sprite buttons: a node whose pictures are centred on its origin, with a hit
// test over its content size; a disabled button reports no touch.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCTouch;
}

class SimpleButton : public engine::CCNode {
public:
    SimpleButton() = default;

    bool init() override;
    void setVisible(bool visible) override;
    // Edges included; false while disabled or for no touch.
    bool containsTouch(engine::CCTouch* touch);

    bool enabled = true;
};
