// The intuition meter at the side of the room search: a magnifier shows the last intuition value on a scale up
// to the case's target value, never above the cap (raised by tokens and abilities).
// Least form: the maximum, the cap and the value with the magnifier and the cap marker; the segments, labels
// and the intuition button come with the rest of the search screen.
#pragma once
#include "engine/core/CCNode.h"

class Case;

namespace engine {
class CCSprite;
} // namespace engine

class IntuitionBar : public engine::CCNode {
public:
    // Null when the maximum is not positive (the scale divides by it).
    static IntuitionBar* create(Case* caseRecord, float height, int maximum);
    using engine::CCNode::init;
    bool init(Case* caseRecord, float height, int maximum);

    // Moves the magnifier to min(value, cap), at once or over 0.5 s.
    void setValue(int value, bool immediate);
    // Raises the cap by the amount, at most to the maximum, and lets the magnifier follow the stored value.
    void raiseCap(int amount);

    int getMaximum() const { return maximum_; }
    int getCap() const { return cap_; }
    int getValue() const { return value_; }
    int getShownValue() const { return shown_; }
    // The magnifier, where tokens land.
    engine::CCSprite* getMagnifier() const { return magnifier_; }

private:
    float yOf(int value) const;

    Case* case_ = nullptr;
    int maximum_ = 1;
    int cap_ = 0;
    int value_ = 0;
    int shown_ = 0;
    float length_ = 0;
    float bottom_ = 0;
    float halfWidth_ = 0;
    engine::CCSprite* magnifier_ = nullptr;
    engine::CCSprite* levelMarker_ = nullptr;
};
