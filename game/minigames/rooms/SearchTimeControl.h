// The label on a room of the map: what entering the room costs, with a badge for a locked door, an alarm or a
// fire.
#pragma once
#include <climits>
#include <string>

#include "engine/core/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
struct CCColorRGB8;
} // namespace engine

class SearchTimeControl : public engine::CCNode {
public:
    enum State { Plain = 0, Locked = 1, Alarm = 2, Fire = 3 };

    static SearchTimeControl* create(int seconds, int state);
    using engine::CCNode::init;
    bool init(int seconds, int state);

    void setSeconds(int seconds);
    // Drops the badge and rebuilds with the new state.
    void setState(int state);
    void setLabelColour(const engine::CCColorRGB8& colour);

    int getSeconds() const { return seconds_; }
    int getState() const { return state_; }
    engine::CCLabelTTF* getLabel() const { return label_; }
    engine::CCSprite* getBadge() const { return badge_; }

private:
    void rebuild();

    int seconds_ = INT_MIN;   // unset
    int state_ = Plain;
    engine::CCLabelTTF* label_ = nullptr;
    engine::CCSprite* badge_ = nullptr;
};
