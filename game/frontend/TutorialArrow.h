// The tutorial's pointer: a tapping hand aimed at a rectangle or an arrow bobbing beside it. Sides: 0 right of
// the target, 1 below, 2 left, 3 above.
#pragma once
#include "engine/core/CCGeometry.h"
#include "engine/render/CCSprite.h"

class TutorialArrow : public engine::CCSprite {
public:
    // A pulsing hand for the rectangle from the side; null without its image.
    static TutorialArrow* createHand(const engine::CCRect2D& rect, int side);
    // A bobbing arrow on the side of the rectangle; sides above 3 leave it unplaced.
    static TutorialArrow* createArrow(int side, const engine::CCRect2D& rect);
    // A bobbing arrow for the side, not placed.
    static TutorialArrow* create(int side);

private:
    using engine::CCSprite::init;
    bool initHand(const engine::CCRect2D& rect, int side);
    bool initArrow(int side);
};
