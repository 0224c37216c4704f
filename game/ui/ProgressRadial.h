// Timed holds: a bar fills from 0 to its maximum at a constant speed once started (after an optional delay) and
// tells its listeners. DynamicProgressBar is the linear bar with its number; ProgressRadial is the dial timer
// of timed searches: its fill time comes from the amount, kept between 1 and 5 seconds, and a ticking sound
// runs while it fills.
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

namespace engine {
class CCProgressTimer;
class CCSprite;
} // namespace engine

class RVKLabelTTF;

class IProgressBarListener {
public:
    virtual void onProgressCompleted() = 0;
    virtual void onProgressChanged(float) {}
    virtual void onProgressStarted() {}
    virtual void onProgressReset() {}
    virtual void onProgressStopped() {}

protected:
    ~IProgressBarListener() = default;
};

class DynamicProgressBar : public engine::CCNode {
public:
    enum State { kStarted = 0, kReset = 1, kCompleted = 2, kStopped = 3, kChanged = 4 };

    // The linear bar: background, a fill growing from its left edge and the value as a whole number.
    static DynamicProgressBar* create(int maximum, float speed, float delay);
    ~DynamicProgressBar() override;

    // Appended unless already listening; not owned. A listener that goes away first leaves with
    // removeListener.
    void addListener(IProgressBarListener* listener);
    void removeListener(IProgressBarListener* listener);
    void notifyListeners(int state, float amount);

    virtual void start();
    virtual void reset();
    virtual void stop();
    virtual bool init(int maximum, float speed, float delay);
    virtual void startUpdates();
    void update(float dt) override;

    float getMaximum() const { return maximum_; }
    float getCurrent() const { return current_; }
    float getFraction() const { return fraction_; }
    float getSpeed() const { return speed_; }
    float getStartDelay() const { return startDelay_; }
    bool isUpdating() const { return updating_; }
    // Started and not yet updating: the start delay is running.
    bool isWaiting() const { return waiting_; }
    engine::CCSprite* getFill() const { return fill_; }
    RVKLabelTTF* getValueLabel() const { return valueLabel_; }

protected:
    DynamicProgressBar() = default;
    using engine::CCNode::init;
    // Runs startUpdates after the delay; a stop or reset cancels it.
    void startAfterDelay();
    void cancelDelay();
    void unscheduleUpdates();

    float maximum_ = 0.0f;
    float current_ = 0.0f;
    float speed_ = 0.0f;
    float fraction_ = 0.0f;
    float startDelay_ = 0.0f;
    bool updating_ = false;
    bool waiting_ = false;
    std::vector<IProgressBarListener*> listeners_;

private:
    void delayElapsed();

    engine::CCSprite* background_ = nullptr;
    engine::CCSprite* fill_ = nullptr;
    RVKLabelTTF* valueLabel_ = nullptr;
    float fullWidth_ = 0.0f;
};

class ProgressRadial : public DynamicProgressBar {
public:
    static ProgressRadial* create(int maximum, float rate, float delay);

    bool init(int maximum, float rate, float delay) override;
    void start() override;
    void reset() override;
    void stop() override;
    void update(float dt) override;

    engine::CCProgressTimer* getTimer() const { return timer_; }

private:
    ProgressRadial() = default;
    void stopTicking();

    engine::CCProgressTimer* timer_ = nullptr;
    bool ticking_ = false;
};
