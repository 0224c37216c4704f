// The stars over the top bar's experience bar: the level and how far the player is towards the next one.
// Least form: it keeps the values it is given and draws nothing of its own.
#pragma once
#include "engine/core/CCNode.h"

class StarsOnTopBarCounter : public engine::CCNode {
public:
    static StarsOnTopBarCounter* create(float progress, int level);

    void updateProgress(float progress) { progress_ = progress; }
    float getProgress() const { return progress_; }
    int getLevel() const { return level_; }

private:
    float progress_ = 0.0f;
    int level_ = 0;
};
