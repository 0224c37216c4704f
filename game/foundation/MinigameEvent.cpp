/*
 * Stores a null label as empty text and deletes the payload with the event.
 */
#include "game/foundation/MinigameEvent.h"

MinigameEvent::MinigameEvent(const char* name, MinigameEventId id, IEventData* payload)
    : id_(id), name_(name ? name : ""), payload_(payload)
{
}

MinigameEvent::~MinigameEvent()
{
    delete payload_;
}
