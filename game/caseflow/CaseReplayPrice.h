// What a replay of a case costs: money only once case 6 is solved and only for a case with one or two stars, the
// case's replay price lowered by the profile's redo discount; any other replay is free. The case start charges it
// and the replay buttons show it.
#pragma once

class Case;

// True when a replay of the case is charged at all (the price itself may still come to 0).
bool isReplayCharged(const Case* c);
// The price in money, 0 when the replay is free; never below 0 nor above the case's replay price.
int replayPriceOf(const Case* c);
