// Payload of "Puzzle chained": the piece, whether it joined (true) or left (false) the chain, and whether the
// chain with this piece in it holds two or more pieces.
#pragma once
#include "game/foundation/IEventData.h"

class Puzzle;

class PuzzleChainedData : public IEventData {
public:
    PuzzleChainedData(Puzzle* piece, bool added, bool twoOrMore) : piece(piece), added(added), twoOrMore(twoOrMore) {}
    Puzzle* piece;
    bool added;
    bool twoOrMore;
};
