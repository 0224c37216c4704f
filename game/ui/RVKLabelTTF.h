// A system-font label for texts the code puts together (numbers, prices, multipliers); unlike the localised
// label it keeps whatever text it is given and takes no part in relocalising.
#pragma once
#include "engine/render/CCLabelTTF.h"

class RVKLabelTTF : public engine::CCLabelTTF {
public:
    // Null when the label cannot initialise.
    static RVKLabelTTF* create(const char* text, const char* fontName, const engine::CCSize2D& dimensions,
                               int horizontalAlignment, int verticalAlignment, float fontSize);
    // No dimensions, centred, top.
    static RVKLabelTTF* createCentered(const char* text, const char* fontName, float fontSize);
    // Top alignment.
    static RVKLabelTTF* createWithDimensions(const char* text, const char* fontName, const engine::CCSize2D& dimensions,
                                             int horizontalAlignment, float fontSize);
    ~RVKLabelTTF() override;
};
