// The shown time of a countdown: "HH:MM:SS" in a label, "..." while its source waits for nothing. The first
// display of a countdown drives it every frame once started; when it finishes the label hides.
#pragma once
#include "engine/core/CCColor.h"
#include "engine/core/CCNode.h"
#include "game/office/CountdownTimerManager.h"

class RVKLabelTTF;

class GraphicalCountdownTimer : public engine::CCNode, public ICountdownTimerListener, public ICountdownTimerUpdater {
public:
    using engine::CCNode::init;

    // Listens to and displays `timer`; null without a timer.
    static GraphicalCountdownTimer* create(CountdownTimer* timer, const engine::CCColorRGB8& colour, float fontSize);
    ~GraphicalCountdownTimer() override;

    // Ticks every frame from now on (add the node first) and updates the countdown once.
    void start();
    void refresh();
    // Stops ticking and hides the label; the node stays.
    void stop();

    void onCountdownFinished(ICountdownTimerDataSource* source) override;
    void onCountdownTick() override { refresh(); }

    CountdownTimer* getTimer() const { return timer; }
    RVKLabelTTF* getLabel() const { return label; }

private:
    explicit GraphicalCountdownTimer(CountdownTimer* timer) : timer(timer) {}
    bool init(const engine::CCColorRGB8& colour, float fontSize);
    void tick(float dt);

    RVKLabelTTF* label = nullptr;
    CountdownTimer* timer;
    bool showingTime = true;
};
