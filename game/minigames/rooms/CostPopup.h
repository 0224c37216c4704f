// The price tag of one search step: the seconds it costs, under a furniture piece or on an item cell.
#pragma once
#include <string>

#include "game/foundation/DetLocalizedObject.h"

namespace engine {
class CCLabelTTF;
struct CCColorRGB8;
} // namespace engine

class CostPopup : public DetLocalizedNode {
public:
    // Kind 0 for furniture, 1 for items; value 0.
    static CostPopup* create(int kind);
    bool initWithKind(int kind);

    void setValue(int seconds);
    int getValue() const { return value_; }
    void setLabelColour(const engine::CCColorRGB8& colour);
    std::string getText() const;

private:
    int value_ = 0;
    engine::CCLabelTTF* label_ = nullptr;
};

// "00:05", "00:75": the tag shows seconds only, never minutes.
std::string costText(int seconds);
