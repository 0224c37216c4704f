// One suspect of a line-up: a row of "suspects". The records live for the whole run in lists by line-up id;
// the line-up scene fills the portrait layers (once) and the feature values (at every set-up) from the
// suspect's layered layout file.
#pragma once
#include <array>
#include <string>
#include <vector>

struct SuspectLayer {
    std::string image;    // sprite frame
    float x = 0.0f;
    float y = 0.0f;       // as the layout reader gives it (already negated); placed as it stands
    float rotation = 0.0f;
    int depth = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    float alpha = 255.0f;
};

struct SuspectRecord {
    std::vector<SuspectLayer> layers;
    std::array<int, 12> features{};   // feature value per group; 0 until read
    int npcId = 0;
    int lineUpId = 0;
    int extra = 0;
    bool isCulprit = false;
    bool layersLoaded = false;
};
