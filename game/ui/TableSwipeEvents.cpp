/*
 * Hands the engine's table views one plain function that wraps the reported swipe direction in a
 * new event and posts it.
 */
#include "game/ui/TableSwipeEvents.h"

#include "engine/extensions/CCModTableView.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

namespace {

void postHorizontalSwipe(bool toRight)
{
    MinigameEventBus::post(new EventHorizontalSwipe(new EventHorizontalSwipe::Payload(toRight)));
}

} // namespace

void installTableSwipeEvents() { engine::extension::CCModTableView::setHorizontalSwipeHandler(&postHorizontalSwipe); }
