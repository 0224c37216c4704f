// Mix-in of every component that receives bus events. Destroying a listener unsubscribes it from every id.
#pragma once

class MinigameEvent;

class MinigameEventListener {
public:
    MinigameEventListener() = default;
    virtual ~MinigameEventListener();

    MinigameEventListener(const MinigameEventListener&) = delete;
    MinigameEventListener& operator=(const MinigameEventListener&) = delete;

    // Handles one event; true consumes it, so no later listener of that id sees it.
    virtual bool handleEvent(MinigameEvent* event) = 0;
    // Subscribes the object to its ids; subclasses call it (or startListening) from their constructors.
    virtual void registerEvents() = 0;
    virtual void startListening();
};
