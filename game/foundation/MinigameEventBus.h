// The one synchronous event bus. Main thread only.
// post() calls the listeners of the event's id in subscription order until one consumes it, then deletes the event.
// Handlers may subscribe, unsubscribe, destroy listeners or post again: removed listeners are skipped, new ones are
// appended and reached in the same delivery, nested posts complete before the handler returns.
#pragma once
#include "game/foundation/MinigameEvent.h"

#include <map>
#include <vector>

class MinigameEventListener;

class MinigameEventBus {
public:
    static MinigameEventBus* getInstance();

    // Takes the event (created with new); it is deleted before the call returns.
    static void post(MinigameEvent* event);
    // Appends the listener to the id's list; false (and no change) when it is already there.
    static bool subscribe(MinigameEventListener* listener, MinigameEventId id);
    static void unsubscribe(MinigameEventListener* listener, MinigameEventId id);
    static void unsubscribeAll(MinigameEventListener* listener);

    // Number of listeners of an id (for diagnostics and tests).
    static int listenerCount(MinigameEventId id);

    // Optional observer of every post (the --trace option), called before delivery.
    using PostObserver = void (*)(const MinigameEvent& event);
    static void setPostObserver(PostObserver observer);

private:
    MinigameEventBus() = default;
    void deliver(MinigameEvent* event);
    void compact();

    // Ordered by id; an entry stays once created. Removed listeners become null while a delivery runs.
    std::map<MinigameEventId, std::vector<MinigameEventListener*>> listeners_;
    int deliveryDepth_ = 0;
    bool needsCompaction_ = false;
    PostObserver observer_ = nullptr;
};
