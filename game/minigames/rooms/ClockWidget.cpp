/*
 * Draws a time in seconds as two labels, minutes and seconds, on a background that sits behind a
 * front frame. Creation fixes the layout and remembers where the seconds label rests. Later
 * changes go through changeBy, which updates the total, compares it with the values last shown and
 * rolls in a new label just for the part that differs. The old label slides out and removes
 * itself, while the member pointer already refers to its replacement.
 */
#include "game/minigames/rooms/ClockWidget.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/FontNames.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {

constexpr float kFontSize = 18.0f;

// The caller decides about padding: without plain, a literal 0 is put before the number, so plain
// must be true from 10 upwards.
std::string twoDigits(int value, bool plain)
{
    char text[16];
    std::snprintf(text, sizeof text, plain ? "%i" : "0%i", value);
    return text;
}

CCSprite* frameSprite(const char* name)
{
    // Unlike a plain sprite, the clock refuses to build without its frames.
    if (!CCSpriteFrameCache::instance()->getFrame(name))
        return nullptr;
    return CCSprite::createFromFrameName(name);
}

// Moves a label by an offset over the duration, then drops it.
void rollOut(CCNode* label, float duration, const CCPoint2D& to)
{
    label->startAction(CCSequence::createFromPair(CCEaseSineInOut::create(CCMoveTo::create(duration, to)),
                                                  CCRemoveSelf::create(true)));
}

} // namespace

// 599 seconds is 9 whole minutes and gives "09"; 600 is the first value with two digits and gives
// "10".
std::string clockMinutesText(int seconds)
{
    return twoDigits(seconds / 60, seconds > 599);
}

// Works on the remainder within the minute: 69 gives "09", 70 gives "10".
std::string clockSecondsText(int seconds)
{
    return twoDigits(seconds % 60, seconds % 60 > 9);
}

ClockWidget* ClockWidget::create(int seconds)
{
    auto* clock = new ClockWidget();
    if (clock->init(seconds)) {
        clock->autorelease();
        return clock;
    }
    clock->release();
    return nullptr;
}

CCLabelTTF* ClockWidget::makeLabel(const std::string& text)
{
    CCLabelTTF* label = RVKLabelTTF::createCentered(text.c_str(), getRegularFontName(), kFontSize);
    if (label)
        label->setColor(CCColorRGB8(0, 0, 0));
    return label;
}

bool ClockWidget::init(int seconds)
{
    if (!CCNode::init())
        return false;
    front_ = frameSprite("clock.png");
    background_ = frameSprite("clock_bg.png");
    if (!front_ || !background_)
        return false;
    // A negative start counts as 0, so the remainder and quotient below are never negative.
    seconds_ = std::max(0, seconds);
    shownSeconds_ = seconds_ % 60;
    shownMinutes_ = seconds_ / 60;
    const CCSize2D back = background_->getContentSize();
    minutesLabel_ = makeLabel(clockMinutesText(seconds_));
    secondsLabel_ = makeLabel(clockSecondsText(seconds_));
    if (!minutesLabel_ || !secondsLabel_)
        return false;
    minutesLabel_->setPosition(CCPoint2D(0.28f * back.width, back.height / 2));
    secondsLabel_->setPosition(CCPoint2D(0.72f * back.width, back.height / 2));
    // The resting height is shared: changeBy uses its y for incoming minutes as well as seconds.
    secondsRest_ = secondsLabel_->getPosition();
    background_->addChild(minutesLabel_);
    background_->addChild(secondsLabel_);
    const CCSize2D size = front_->getContentSize();
    setContentSize(size);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    front_->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    addChild(front_);
    // The front fills the widget, so its space is the widget's.
    background_->setPosition(CCPoint2D(size.width / 2, 0.42f * size.height));
    // The negative z-order puts the background behind its parent, the front. The labels are
    // children of the background, so their positions are in its space.
    front_->addChild(background_, -1);
    return true;
}

// Going from 65 by -10 gives 55: the seconds go from 05 to 55 and the minutes from 01 to 00, so
// both roll. A change of exactly 60 rolls the minutes alone.
void ClockWidget::changeBy(int delta, float duration)
{
    // Added in 64 bits so a large delta cannot overflow; the result is then clamped to the range 0
    // to the largest int.
    const long long sum = static_cast<long long>(seconds_) + delta;
    seconds_ = static_cast<int>(std::min<long long>(std::max<long long>(0, sum), 0x7fffffff));
    const CCSize2D back = background_->getContentSize();
    const float d = 0.9f * back.height;
    const float secondsX = 0.72f * back.width;
    if (seconds_ % 60 != shownSeconds_) {
        CCLabelTTF* incoming = makeLabel(clockSecondsText(seconds_));
        if (incoming) {
            // The new label starts d above the rest position and drops into it while the old one
            // leaves downwards by the same distance.
            incoming->setPosition(CCPoint2D(secondsX, secondsRest_.y + d));
            background_->addChild(incoming);
            incoming->startAction(CCEaseSineInOut::create(CCMoveTo::create(duration, secondsRest_)));
            rollOut(secondsLabel_, duration, CCPoint2D(secondsLabel_->getPositionX(), secondsRest_.y - d));
            // Switched at once, so secondsText reports the new value during the roll and no member
            // points at the label about to remove itself.
            secondsLabel_ = incoming;
        }
        shownSeconds_ = seconds_ % 60;
    }
    if (seconds_ / 60 != shownMinutes_) {
        CCLabelTTF* incoming = makeLabel(clockMinutesText(seconds_));
        if (incoming) {
            const float minutesX = 0.28f * back.width;
            incoming->setPosition(CCPoint2D(minutesX, secondsRest_.y + d));
            background_->addChild(incoming);
            incoming->startAction(CCEaseSineInOut::create(CCMoveTo::create(duration, CCPoint2D(minutesX, secondsRest_.y))));
            rollOut(minutesLabel_, duration, CCPoint2D(minutesLabel_->getPositionX(), minutesLabel_->getPositionY() - d));
            minutesLabel_ = incoming;
        }
        shownMinutes_ = seconds_ / 60;
    }
}

std::string ClockWidget::minutesText() const
{
    return minutesLabel_ ? minutesLabel_->getString() : std::string();
}

std::string ClockWidget::secondsText() const
{
    return secondsLabel_ ? secondsLabel_->getString() : std::string();
}
