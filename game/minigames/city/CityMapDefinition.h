// The ordered hint list of one city map, filled from the "map" worksheet and linked to the cases that play it.
#pragma once
#include "game/minigames/city/Hint.h"
#include <memory>
#include <vector>

class CityMapDefinition {
public:
    explicit CityMapDefinition(int mapId) : mapId_(mapId) {}

    // Takes the hint; after the first count hint a placeholder hint follows it.
    void addHint(Hint* hint);
    // At every city scene start: nothing bought in this run, no discounts.
    void resetRun();
    // A copy of the list (the hints stay owned here).
    std::vector<Hint*> getHints() const;

    int getMapId() const { return mapId_; }
    bool isPlaceholderAdded() const { return placeholderAdded_; }
    int getHintCount() const { return static_cast<int>(hints_.size()); }

private:
    std::vector<std::unique_ptr<Hint>> hints_;
    bool placeholderAdded_ = false;
    int mapId_;
};
