// One event of the bus: an id that selects the listeners, a diagnostic label and an owned payload.
// Created with new and handed to MinigameEventBus::post, which deletes it.
#pragma once
#include "game/foundation/IEventData.h"

#include <string>

using MinigameEventId = int;

class MinigameEvent {
public:
    // Copies the label and takes ownership of the payload (may be null).
    MinigameEvent(const char* name, MinigameEventId id, IEventData* payload);
    virtual ~MinigameEvent();

    MinigameEvent(const MinigameEvent&) = delete;
    MinigameEvent& operator=(const MinigameEvent&) = delete;

    MinigameEventId getId() const { return id_; }
    const std::string& getName() const { return name_; }
    IEventData* getPayload() const { return payload_; }
    // The payload as the type the id's poster uses, or null when it is not of that type.
    template <class T>
    T* payloadAs() const
    {
        return dynamic_cast<T*>(payload_);
    }

private:
    MinigameEventId id_;
    std::string name_;
    IEventData* payload_;
};
