// Horizontal swipes decided by the engine's table views become the game's "HorizontalSwipe"
// event on the bus (payload true for a swipe to the right).
#pragma once

// Installs the handler; calling it again changes nothing. Start-up and every list node call it.
void installTableSwipeEvents();
