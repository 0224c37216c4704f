/*
 * Forwards listening to registerEvents and ends every subscription when the listener dies.
 */
#include "game/foundation/MinigameEventListener.h"

#include "game/foundation/MinigameEventBus.h"

MinigameEventListener::~MinigameEventListener()
{
    MinigameEventBus::unsubscribeAll(this);
}

void MinigameEventListener::startListening()
{
    registerEvents();
}
