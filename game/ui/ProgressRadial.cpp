/*
 * Counts a value up to a maximum over time and shows it as a stretching bar or a radial dial,
 * reporting progress to listeners. A start announces itself, waits out the delay as a tagged
 * action, then turns on frame updates, and each update advances the value until it completes. The
 * dial shares the bar's counters, delay and listener handling but has its own sprites, derives its
 * own speed and loops a ticking sound. Stopping keeps the value reached; only a reset returns it
 * to zero.
 */
#include "game/ui/ProgressRadial.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {
constexpr int kTickSound = 28;
constexpr float kMinFillSeconds = 1.0f, kMaxFillSeconds = 5.0f;
constexpr int32_t kDelayTag = 0x5052;  // the start delay, so that stop and reset can cancel it
} // namespace

DynamicProgressBar* DynamicProgressBar::create(int maximum, float speed, float delay)
{
    auto* bar = new DynamicProgressBar();
    return finishCreate(bar, bar->init(maximum, speed, delay));
}

DynamicProgressBar::~DynamicProgressBar() = default;

// Null and repeated listeners are ignored, so one listener is told once per event. The list holds
// plain pointers and does not own them: a listener must remove itself before it is destroyed.
void DynamicProgressBar::addListener(IProgressBarListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void DynamicProgressBar::removeListener(IProgressBarListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// The amount matters only for a change; the other states ignore it.
void DynamicProgressBar::notifyListeners(int state, float amount)
{
    // A listener may drop the bar or leave it while told; the copy keeps the walk valid, and one that left
    // meanwhile is not told.
    const std::vector<IProgressBarListener*> listeners = listeners_;
    // The loop reads listeners_ again after each callback, so the bar must outlive them all. The
    // matching release may destroy it.
    retain();
    for (IProgressBarListener* listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
            continue;
        switch (state) {
        case kStarted: listener->onProgressStarted(); break;
        case kReset: listener->onProgressReset(); break;
        case kCompleted: listener->onProgressCompleted(); break;
        case kStopped: listener->onProgressStopped(); break;
        default: listener->onProgressChanged(amount); break;
        }
    }
    release();
}

bool DynamicProgressBar::init(int maximum, float speed, float delay)
{
    if (!CCNode::init())
        return false;
    maximum_ = static_cast<float>(maximum);
    speed_ = speed;
    startDelay_ = delay;
    background_ = CCSprite::createFromFrameName("achiev_progress_bg.png");
    fill_ = CCSprite::createFromFrameName("achiev_progress_fill.png");
    if (background_) {
        addChild(background_, -2);
        setContentSize(background_->getContentSize());
        fullWidth_ = background_->getContentSize().width;
    }
    if (fill_) {
        fill_->setScaleX(0.0f);
        // The anchor at the middle of the left side lets scaling grow the fill to the right only.
        // Its position is the background's left edge: for a background 200 wide at x 0, that is
        // -100.
        fill_->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        const CCPoint2D from = background_ ? background_->getPosition() : CCPoint2D(0, 0);
        fill_->setPosition(CCPoint2D(from.x - fullWidth_ / 2, from.y));
        addChild(fill_, -1);
    }
    valueLabel_ = RVKLabelTTF::createCentered("0", "HelveticaNeue", 15);
    if (valueLabel_) {
        valueLabel_->setColor(CCColorRGB8{255, 255, 0});
        addChild(valueLabel_);
    }
    return true;
}

void DynamicProgressBar::start()
{
    notifyListeners(kStarted, 0.0f);
    startAfterDelay();
}

void DynamicProgressBar::startAfterDelay()
{
    // A second start during the delay replaces the first one, so the updates do not begin early.
    cancelDelay();
    CCAction* action = CCSequence::createFromPair(
        CCDelayTime::create(startDelay_),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&DynamicProgressBar::delayElapsed)));
    // The tag is on the whole sequence, so cancelling the delay also drops the callback that would
    // start the updates.
    action->setTag(kDelayTag);
    waiting_ = true;
    startAction(action);
}

void DynamicProgressBar::delayElapsed()
{
    waiting_ = false;
    startUpdates();
}

// waiting_ tells whether the tagged action is still pending; without it there is nothing to look
// for.
void DynamicProgressBar::cancelDelay()
{
    if (waiting_)
        stopActionByTag(kDelayTag);
    waiting_ = false;
}

void DynamicProgressBar::startUpdates()
{
    scheduleFrameUpdate();
    updating_ = true;
}

// The flag pairs each unschedule with an earlier schedule, so stop and reset may be called on an
// idle bar.
void DynamicProgressBar::unscheduleUpdates()
{
    if (updating_) {
        unscheduleFrameUpdate();
        updating_ = false;
    }
}

void DynamicProgressBar::update(float dt)
{
    if (!updating_)
        return;
    current_ += speed_ * dt;
    // A maximum of zero or less counts as full, which avoids the division and completes on the
    // first update.
    fraction_ = maximum_ > 0.0f ? current_ / maximum_ : 1.0f;
    const bool done = current_ >= maximum_;
    if (done) {
        current_ = maximum_;
        fraction_ = 1.0f;
    }
    // The scale is relative to the sprite's own width. With a full width of 200, a fraction of
    // 0.02 and a fill sprite 10 wide, it is 200 * 0.02 / 10 = 0.4, which draws 4 points.
    if (fill_ && fill_->getContentSize().width > 0.0f)
        fill_->setScaleX(fullWidth_ * fraction_ / fill_->getContentSize().width);
    if (valueLabel_) {
        // Values past the int range show the largest one.
        const double shown = std::min<double>(current_, 2147483647.0);
        char text[16];
        std::snprintf(text, sizeof text, "%i", static_cast<int>(shown));
        valueLabel_->setString(text);
    }
    if (done) {
        // Updates end before the listeners are told, so a listener that restarts the bar from its
        // callback does not have the new run switched off.
        unscheduleUpdates();
        notifyListeners(kCompleted, 0.0f);
    } else {
        // Listeners get this frame's step, not the total. The last step is reported as completion
        // instead, so the sum of the changes stays below the maximum.
        notifyListeners(kChanged, speed_ * dt);
    }
}

// The value is kept, so a later start continues from it.
void DynamicProgressBar::stop()
{
    // A stop while the delay runs must not let the bar fill afterwards.
    cancelDelay();
    unscheduleUpdates();
    notifyListeners(kStopped, 0.0f);
}

// Stops every action on the bar, not just the delay, and tells the listeners nothing. Needed
// before running a completed bar again: its value is still at the maximum, so a bare start would
// complete on the first update.
void DynamicProgressBar::reset()
{
    stopAllActions();
    waiting_ = false;
    current_ = 0.0f;
    fraction_ = 0.0f;
    if (fill_)
        fill_->setScaleX(0.0f);
    unscheduleUpdates();
}

ProgressRadial* ProgressRadial::create(int maximum, float rate, float delay)
{
    auto* bar = new ProgressRadial();
    return finishCreate(bar, bar->init(maximum, rate, delay));
}

bool ProgressRadial::init(int maximum, float rate, float delay)
{
    if (!CCNode::init())
        return false;
    maximum_ = static_cast<float>(maximum);
    startDelay_ = delay;
    // The fill time is held between 1 and 5 seconds and the speed derived from it. At a rate of
    // 100, a maximum of 300 takes 3 seconds; 1000 would take 10, so it is cut to 5 and runs at 200
    // per second; 20 is stretched to 1 second. A rate of zero or less takes the full 5 seconds.
    float seconds = rate > 0.0f ? maximum_ / rate : kMaxFillSeconds;
    seconds = std::min(std::max(seconds, kMinFillSeconds), kMaxFillSeconds);
    speed_ = maximum_ / seconds;
    CCSprite* dial = CCSprite::createFromFrameName("searching_screen_timer_01.png");
    if (dial) {
        // With its anchor at the lower left, the dial covers exactly the content size taken from
        // it, and the timer is placed within that.
        dial->setAnchorPoint(CCPoint2D(0, 0));
        addChild(dial);
        setContentSize(dial->getContentSize());
    }
    timer_ = CCProgressTimer::create(CCSprite::createFromFrameName("searching_screen_timer_02.png"));
    if (timer_) {
        timer_->setType(kCCProgressTimerRadial);
        timer_->setPercentage(0.0f);
        const CCSize2D size = getContentSize();
        timer_->setPosition(CCPoint2D(size.width / 2.1f, size.height / 2.1f));
        addChild(timer_, 2);
    }
    return true;
}

void ProgressRadial::start()
{
    notifyListeners(kStarted, 0.0f);
    // Nothing to count: completion follows the start at once, without ticking or delay. This also
    // keeps update from dividing by zero.
    if (maximum_ <= 0.0f) {
        updating_ = false;
        notifyListeners(kCompleted, 0.0f);
        return;
    }
    // A restart keeps one loop of the tick.
    stopTicking();
    // The tick begins before the delay, so it is heard while the dial still waits.
    AudioManager::getInstance()->playEffect(kTickSound, true);
    ticking_ = true;
    if (startDelay_ > 0.0f)
        startAfterDelay();
    else
        startUpdates();
}

void ProgressRadial::update(float dt)
{
    if (!updating_)
        return;
    current_ += speed_ * dt;
    fraction_ = current_ / maximum_;
    if (current_ >= maximum_) {
        current_ = maximum_;
        fraction_ = 1.0f;
        if (timer_)
            timer_->setPercentage(100.0f);
        // Updates and tick are both ended before the listeners hear of the completion, so a
        // restart from the callback keeps its own updates and sound.
        unscheduleUpdates();
        stopTicking();
        notifyListeners(kCompleted, 0.0f);
        return;
    }
    if (timer_)
        timer_->setPercentage(fraction_ * 100.0f);
    notifyListeners(kChanged, speed_ * dt);
}

void ProgressRadial::stop()
{
    cancelDelay();
    unscheduleUpdates();
    stopTicking();
    notifyListeners(kStopped, 0.0f);
}

void ProgressRadial::reset()
{
    // The tick is not an action, so stopAllActions would leave it looping.
    stopTicking();
    stopAllActions();
    waiting_ = false;
    current_ = 0.0f;
    fraction_ = 0.0f;
    unscheduleUpdates();
}

// The sound is stopped by its number, so the flag keeps a dial that is not ticking from asking for
// it. That lets stop, reset and completion call this freely.
void ProgressRadial::stopTicking()
{
    if (ticking_)
        AudioManager::getInstance()->stopEffect(kTickSound);
    ticking_ = false;
}
