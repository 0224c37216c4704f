// One hint of a city map: where the hidden place lies relative to a terrain or icon feature. A plain record
// owned by its map's hint list; scenes and events point at it, so it never moves.
#pragma once

enum HintKind {
    HintKindCondition = 1,    // tests its condition and counts for the solution
    HintKindCount = 2,        // names a feature and how many tiles carry it
    HintKindPlaceholder = 3   // tells that more hints exist
};

struct Hint {
    int conditionType = 0;    // HintConditionType 0 to 6
    int distance = 0;         // N of the condition, in blocks
    int featureId = 0;        // terrain id (500 and up) or icon id
    int price = 0;
    int priceResource = 0;    // case counter that pays for the hint
    bool owned = false;       // usable from the start without buying
    bool boughtThisRun = false;
    bool activatedOnce = false;
    bool active = false;
    bool shown = false;
    int index = 0;            // position in its map's list
    int discount = 0;
    int kind = HintKindCondition;

    bool isUsable() const { return owned || boughtThisRun; }
};
