/*
 * Shows the time left of a countdown and passes frame ticks on to it. A frame goes from tick to
 * the countdown, and onCountdownTick leads back to refresh, which rewrites the label. The node is
 * both listener and display of the countdown, so both registrations must be undone before it dies.
 */
#include "game/office/GraphicalCountdownTimer.h"

#include "game/foundation/FontNames.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

GraphicalCountdownTimer* GraphicalCountdownTimer::create(CountdownTimer* timer, const CCColorRGB8& colour,
                                                         float fontSize)
{
    if (!timer)
        return nullptr;
    auto* node = new GraphicalCountdownTimer(timer);
    return finishCreate(node, node->init(colour, fontSize));
}

bool GraphicalCountdownTimer::init(const CCColorRGB8& colour, float fontSize)
{
    timer->addListener(this);
    timer->addDisplay(this);
    // The placeholder fixes the content size: refresh changes the text later but not the size of
    // the node.
    label = RVKLabelTTF::createCentered("00:00:00", getRegularFontName(), fontSize);
    if (label) {
        label->setColor(colour);
        addChild(label);
        setContentSize(label->getContentSize());
    }
    refresh();
    return true;
}

GraphicalCountdownTimer::~GraphicalCountdownTimer()
{
    // The registry may have been purged (new game, profile switch) while this node lived: its timer is gone.
    if (CountdownTimerManager::sharedManager()->owns(timer)) {
        timer->removeListener(this);
        timer->removeDisplay(this);
    }
}

void GraphicalCountdownTimer::start()
{
    scheduleCallback(cc_timer_selector(GraphicalCountdownTimer::tick), 0.0f);
    timer->update();
}

void GraphicalCountdownTimer::tick(float)
{
    timer->tick(this);
}

void GraphicalCountdownTimer::refresh()
{
    if (!label)
        return;
    if (timer->isActive()) {
        // The cast drops the fraction: 59.9 seconds left show as 59.
        const auto seconds = static_cast<int64_t>(static_cast<float>(timer->getRemaining()));
        label->setString(formatCountdownTime(seconds, true).c_str());
        showingTime = true;
    } else if (showingTime) {
        // The flag starts as true, so an idle countdown replaces the placeholder at the first
        // refresh; after that the dots are not set again every frame.
        label->setString("...");
        showingTime = false;
    }
}

void GraphicalCountdownTimer::stop()
{
    unscheduleCallback(cc_timer_selector(GraphicalCountdownTimer::tick));
    if (label)
        label->setVisible(false);
}

void GraphicalCountdownTimer::onCountdownFinished(ICountdownTimerDataSource*)
{
    stop();
}
