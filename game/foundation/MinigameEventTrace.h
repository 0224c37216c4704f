// One-line descriptions of bus events for the --trace option:
//   "event 25 kEventStartCase payload=EventData<Case*>(0x...)"
#pragma once
#include <string>

class MinigameEvent;

std::string describeMinigameEvent(const MinigameEvent& event);
