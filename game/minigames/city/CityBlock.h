// One block of the city grid (one tile): where it is, whether its fog is lifted, what stands on it and how the
// hints and picks see it. The map owns one per tile; events point at it. Main thread only.
#pragma once
#include <climits>
#include <memory>
#include <vector>

class CityBlock {
public:
    explicit CityBlock(int mapHeight) : mapHeight(mapHeight) {}

    // Turning the flag on posts "City Icon Discovered" first, for a block with an icon when asked to announce.
    void setRevealed(bool value, bool announce);
    // Adds the hint index when absent (present) or removes it.
    void setHintMatch(int index, bool present);
    bool matchesHint(int index) const;
    void addTerrain(int id) { terrainIds.push_back(id); }
    bool hasTerrain(int id) const;
    // Takes the id; the old one is freed.
    void setIcon(std::unique_ptr<int> id) { iconId = std::move(id); }
    bool hasIcon() const { return iconId != nullptr; }
    int getIcon() const { return iconId ? *iconId : 0; }
    int getIndex() const { return x * mapHeight + y; }

    void incrementHighlight() { ++highlightCount; }
    void decrementHighlight()
    {
        if (highlightCount > 0)
            --highlightCount;
    }
    void resetHighlight() { highlightCount = 0; }

    int x = INT_MIN;
    int y = INT_MIN;
    bool enabled = true;
    bool excluded = false;
    bool revealed = true;
    bool isTarget = false;
    bool pickable = false;
    std::unique_ptr<int> iconId;
    int fogState = 0;
    int mapHeight;
    int cost = 1;
    int highlightCount = 0;
    std::vector<int> hintMatches;
    std::vector<int> terrainIds;
    bool checkedAsPlace = false;
};
