// The intuition meter at the side of the room search: a magnifier shows the last intuition value on a scale up
// to the case's target value, never above the cap (raised by tokens and abilities).
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

class Case;

namespace engine {
class CCMenu;
class CCSprite;
} // namespace engine

class IntuitionBar : public engine::CCNode {
public:
    static constexpr int kSegmentFadeTag = 7610;

    // A maximum of 0 or less is logged and taken as 1 (the scale divides by it).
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
    engine::CCSprite* getLevelMarker() const { return levelMarker_; }
    engine::CCSprite* getTopCap() const { return topCap_; }
    const std::vector<engine::CCSprite*>& getSegments() const { return segments_; }
    engine::CCMenu* getButtonMenu() const { return buttonMenu_; }
    bool isMarkerAlive() const { return markerAlive_; }
    float getLength() const { return length_; }
    float getBottom() const { return bottom_; }
    // The y of a value in the bar's space.
    float yOf(int value) const;

    void update(float dt) override;
    void onButton(engine::CCObject* sender);

private:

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
    engine::CCSprite* topCap_ = nullptr;
    std::vector<engine::CCSprite*> segments_;
    engine::CCMenu* buttonMenu_ = nullptr;
    bool markerAlive_ = true;
};
