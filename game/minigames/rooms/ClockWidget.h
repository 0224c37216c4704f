// The search clock: the time left as minutes and seconds whose digits roll when the time changes.
#pragma once
#include <string>

#include "engine/core/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
} // namespace engine

class ClockWidget : public engine::CCNode {
public:
    // Null when the clock's frames cannot be made.
    static ClockWidget* create(int seconds);
    using engine::CCNode::init;
    bool init(int seconds);

    // Adds delta seconds (never below 0) and rolls the changed digits over the duration.
    void changeBy(int delta, float duration);
    int getSeconds() const { return seconds_; }
    // The texts the clock shows now (the labels rolling in).
    std::string minutesText() const;
    std::string secondsText() const;

private:
    engine::CCLabelTTF* makeLabel(const std::string& text);

    int seconds_ = 0;
    engine::CCSprite* background_ = nullptr;
    engine::CCSprite* front_ = nullptr;
    engine::CCLabelTTF* minutesLabel_ = nullptr;
    engine::CCLabelTTF* secondsLabel_ = nullptr;
    int shownMinutes_ = 0;
    int shownSeconds_ = 0;
    engine::CCPoint2D secondsRest_;
};

// Two-digit texts of the clock: minutes keep a leading zero up to 599 seconds, seconds below 10.
std::string clockMinutesText(int seconds);
std::string clockSecondsText(int seconds);
