// The stars over the top bar's experience bar: how many of the stars between this level and the next the player
// has ("6/12") and a star. Past the last level it shows nothing.
#pragma once
#include "engine/core/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}

class StarsOnTopBarCounter : public engine::CCNode {
public:
    // fraction: the part of the way from this level's stars to the next level's.
    static StarsOnTopBarCounter* create(int level, float fraction);

    void update(float fraction) override;
    float getProgress() const { return fraction_; }
    int getLevel() const { return level_; }
    engine::CCLabelTTF* getLabel() const { return label_; }
    engine::CCSprite* getStar() const { return star_; }

private:
    bool initWith(int level, float fraction);
    void layout();

    int level_ = 0;
    float fraction_ = 0.0f;
    engine::CCLabelTTF* label_ = nullptr;
    engine::CCSprite* star_ = nullptr;
};
