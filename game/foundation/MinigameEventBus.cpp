/*
 * Delivers each posted event to the listeners of its id and keeps those lists usable while
 * handlers change them. deliveryDepth_ counts the deliveries in progress, nested posts included.
 * While it is above zero, unsubscribe only nulls slots, and the outermost delivery has compact
 * remove them at the end. The lists hold plain pointers, so a listener must unsubscribe before it
 * is destroyed.
 */
#include "game/foundation/MinigameEventBus.h"

#include "game/foundation/MinigameEventListener.h"

#include <algorithm>
#include <memory>

MinigameEventBus* MinigameEventBus::getInstance()
{
    // Never destroyed: listeners that outlive static destruction may still unsubscribe.
    static MinigameEventBus* instance = new MinigameEventBus();
    return instance;
}

void MinigameEventBus::post(MinigameEvent* event)
{
    if (!event)
        return;
    getInstance()->deliver(event);
}

void MinigameEventBus::deliver(MinigameEvent* event)
{
    // Deletes the event on every return path, including when the id has no listeners, so handlers
    // must not keep the pointer.
    std::unique_ptr<MinigameEvent> owned(event);
    if (observer_)
        observer_(*event);
    auto entry = listeners_.find(event->getId());
    if (entry == listeners_.end())
        return;
    ++deliveryDepth_;
    // Map nodes are stable; the list may grow while handlers run, so index it afresh every step.
    std::vector<MinigameEventListener*>& list = entry->second;
    for (size_t i = 0; i < list.size(); ++i) {
        MinigameEventListener* listener = list[i];
        if (!listener)
            continue;
        if (listener->handleEvent(event))
            break;
    }
    --deliveryDepth_;
    // A nested delivery ends at depth 1 or more and leaves the holes, because erasing them would
    // shift the positions the outer loop still indexes.
    if (deliveryDepth_ == 0 && needsCompaction_)
        compact();
}

void MinigameEventBus::compact()
{
    for (auto& entry : listeners_) {
        auto& list = entry.second;
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    needsCompaction_ = false;
}

bool MinigameEventBus::subscribe(MinigameEventListener* listener, MinigameEventId id)
{
    if (!listener)
        return false;
    MinigameEventBus* bus = getInstance();
    std::vector<MinigameEventListener*>& list = bus->listeners_[id];
    // A listener that unsubscribed during a delivery no longer matches its nulled slot, so it can
    // be added again at the end and be reached in the same delivery.
    if (std::find(list.begin(), list.end(), listener) != list.end())
        return false;
    list.push_back(listener);
    return true;
}

void MinigameEventBus::unsubscribe(MinigameEventListener* listener, MinigameEventId id)
{
    MinigameEventBus* bus = getInstance();
    auto entry = bus->listeners_.find(id);
    if (entry == bus->listeners_.end() || !listener)
        return;
    auto& list = entry->second;
    if (bus->deliveryDepth_ > 0) {
        // A walk may be on this list: leave a hole so positions stay valid.
        for (auto& slot : list) {
            if (slot == listener) {
                slot = nullptr;
                bus->needsCompaction_ = true;
            }
        }
    } else {
        list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    }
}

void MinigameEventBus::unsubscribeAll(MinigameEventListener* listener)
{
    MinigameEventBus* bus = getInstance();
    // unsubscribe never erases map entries, so this iteration stays valid.
    for (auto& entry : bus->listeners_)
        unsubscribe(listener, entry.first);
}

int MinigameEventBus::listenerCount(MinigameEventId id)
{
    MinigameEventBus* bus = getInstance();
    auto entry = bus->listeners_.find(id);
    if (entry == bus->listeners_.end())
        return 0;
    return static_cast<int>(std::count_if(entry->second.begin(), entry->second.end(),
                                          [](MinigameEventListener* l) { return l != nullptr; }));
}

void MinigameEventBus::setPostObserver(PostObserver observer)
{
    getInstance()->observer_ = observer;
}
