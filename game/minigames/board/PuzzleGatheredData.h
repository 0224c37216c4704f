// Payload of a number of pieces of one kind: pieces gathered, or pieces handed to the board's spawner.
#pragma once
#include "game/foundation/IEventData.h"

class PuzzleGatheredData : public IEventData {
public:
    PuzzleGatheredData(int kind, int count) : kind(kind), count(count) {}
    int kind;
    int count;
};
