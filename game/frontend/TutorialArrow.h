// The tutorial's pointer. Least form: the tapping hand aimed at a rectangle; the bobbing arrows come with the
// tutorial's presentation.
#pragma once
#include "engine/core/CCGeometry.h"
#include "engine/render/CCSprite.h"

class TutorialArrow : public engine::CCSprite {
public:
    // A pulsing hand for the rectangle from the side (0 right, 1 below, 2 left, 3 above); null without its image.
    static TutorialArrow* createHand(const engine::CCRect2D& rect, int side);

private:
    using engine::CCSprite::init;
    bool initHand(const engine::CCRect2D& rect, int side);
};
