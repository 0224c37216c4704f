// Timed holds: a bar fills from 0 to its maximum at a constant speed once started (after an optional delay) and
// tells its listeners. ProgressRadial is the dial timer of timed searches: its fill time comes from the amount,
// kept between 1 and 5 seconds, and a ticking sound runs while it fills.
// Least form: the radial bar only (the linear bar's sprites and label come with the HUD widgets).
#pragma once
#include <vector>

#include "engine/core/CCNode.h"

namespace engine {
class CCProgressTimer;
} // namespace engine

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

    // Appended unless already listening; not owned.
    void addListener(IProgressBarListener* listener);
    void notifyListeners(int state, float amount);

    virtual void start() = 0;
    virtual void reset() = 0;
    virtual void stop() = 0;

    float getMaximum() const { return maximum_; }
    float getCurrent() const { return current_; }
    float getSpeed() const { return speed_; }
    float getStartDelay() const { return startDelay_; }
    bool isUpdating() const { return updating_; }

protected:
    float maximum_ = 0.0f;
    float current_ = 0.0f;
    float speed_ = 0.0f;
    float fraction_ = 0.0f;
    float startDelay_ = 0.0f;
    bool updating_ = false;
    std::vector<IProgressBarListener*> listeners_;
};

class ProgressRadial : public DynamicProgressBar {
public:
    static ProgressRadial* create(int maximum, float rate, float delay);

    bool initRadial(int maximum, float rate, float delay);
    void start() override;
    void reset() override;
    void stop() override;
    void startUpdates();
    void update(float dt) override;

private:
    void stopTicking();

    engine::CCProgressTimer* timer_ = nullptr;
};
