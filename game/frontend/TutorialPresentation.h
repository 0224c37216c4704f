// How a screen takes part in a tutorial step's presentation: it runs the step's preparation on itself and
// hands back the window layer and pointer the step shows over it.
#pragma once
#include "engine/core/CCGeometry.h"

namespace engine {
class CCNode;
}

struct TutorialPieces {
    engine::CCNode* windows = nullptr;
    engine::CCNode* pointer = nullptr;

    // A window over the rectangle and a hand from the side.
    void windowAndHand(const engine::CCRect2D& rect, int side);
    // A window over the rectangle and an arrow on the side.
    void windowAndArrow(const engine::CCRect2D& rect, int side);
    // A window over the rectangle only (an empty rectangle dims the whole screen).
    void window(const engine::CCRect2D& rect);
    // A hand from the side, without a window.
    void hand(const engine::CCRect2D& rect, int side);

    // Removes every child of the node with the tag (a step may leave several).
    static void removeAllWithTag(engine::CCNode* parent, int tag);
    // The screen layer of the running scene; mid-transition, that of the incoming scene.
    static engine::CCNode* runningScreen();
};

class TutorialScreen {
public:
    virtual ~TutorialScreen() = default;
    // The step's preparation on this screen; fills in what the step shows besides its note.
    virtual void prepareTutorialStep(int stepId, TutorialPieces& pieces) = 0;
};

