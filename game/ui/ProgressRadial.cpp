#include "game/ui/ProgressRadial.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"

using namespace engine;

namespace {
constexpr int kTickSound = 28;
constexpr float kMinFillSeconds = 1.0f, kMaxFillSeconds = 5.0f;
} // namespace

void DynamicProgressBar::addListener(IProgressBarListener* listener)
{
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void DynamicProgressBar::notifyListeners(int state, float amount)
{
    // A listener may drop the bar while told; the copy keeps the walk valid.
    const std::vector<IProgressBarListener*> listeners = listeners_;
    retain();
    for (IProgressBarListener* listener : listeners) {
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

ProgressRadial* ProgressRadial::create(int maximum, float rate, float delay)
{
    auto* bar = new ProgressRadial();
    if (bar->initRadial(maximum, rate, delay)) {
        bar->autorelease();
        return bar;
    }
    bar->release();
    return nullptr;
}

bool ProgressRadial::initRadial(int maximum, float rate, float delay)
{
    if (!CCNode::init())
        return false;
    maximum_ = static_cast<float>(maximum);
    startDelay_ = delay;
    float seconds = rate > 0.0f ? maximum_ / rate : kMaxFillSeconds;
    seconds = std::min(std::max(seconds, kMinFillSeconds), kMaxFillSeconds);
    speed_ = maximum_ / seconds;
    CCSprite* dial = CCSprite::createFromFrameName("searching_screen_timer_01.png");
    if (dial) {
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
    if (maximum_ <= 0.0f) {
        updating_ = false;
        notifyListeners(kCompleted, 0.0f);
        return;
    }
    AudioManager::getInstance()->playEffect(kTickSound, true);
    if (startDelay_ > 0.0f)
        startAction(CCSequence::createFromPair(CCDelayTime::create(startDelay_),
                                               CCCallFunc::create(this, static_cast<CCCallFuncCallback>(
                                                                            &ProgressRadial::startUpdates))));
    else
        startUpdates();
}

void ProgressRadial::startUpdates()
{
    scheduleFrameUpdate();
    updating_ = true;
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
        unscheduleFrameUpdate();
        updating_ = false;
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
    if (updating_) {
        unscheduleFrameUpdate();
        updating_ = false;
    }
    stopTicking();
    notifyListeners(kStopped, 0.0f);
}

void ProgressRadial::reset()
{
    stopTicking();
    stopAllActions();
    current_ = 0.0f;
    fraction_ = 0.0f;
    if (updating_) {
        unscheduleFrameUpdate();
        updating_ = false;
    }
}

void ProgressRadial::stopTicking()
{
    AudioManager::getInstance()->stopEffect(kTickSound);
}
