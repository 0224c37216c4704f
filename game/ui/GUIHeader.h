// A paper strip of a requested width tiled from a left end, middle pieces and a right end, drawn through one
// "gfx_gui.png" batch and centred on its origin. The top bar's counters sit on it.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCSpriteBatchNode;
}

class GUIHeader : public engine::CCNode {
public:
    static GUIHeader* create(float width);

    // Middle pieces drawn (at least one, even when the content size counts none).
    int getMiddleCount() const { return middleCount_; }
    engine::CCSpriteBatchNode* getBatch() const { return batch_; }

private:
    bool initWith(float width);

    engine::CCSpriteBatchNode* batch_ = nullptr;
    int middleCount_ = 0;
};
