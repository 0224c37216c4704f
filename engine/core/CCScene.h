// The root node of a screen as handed to the director: window-sized, anchored at its centre,
// positioned by its corner.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {

class CCScene : public CCNode {
public:
    CCScene();
    // Null when init fails.
    static CCScene* create();
    // Content size = the director's window size.
    bool init() override;
};

} // namespace engine
