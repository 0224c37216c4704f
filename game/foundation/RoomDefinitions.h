// The room search's worksheets: furniture ("furniture_def"), hidden items ("items_def", plus the empty item)
// and the placement of furniture and items in the rooms of each room set ("clues"). Read once with the
// case file; the furniture and item definitions go to the room search's registries.
#pragma once
#include <string>
#include <vector>

// One piece of furniture placed in a room, with the items hidden in it.
struct FurniturePlacement {
    int roomSetId = 0;
    int roomId = 0;
    int furnitureId = 0;
    int furnitureLocation = -1;   // -1: the room's own
    std::vector<int> items;       // item id and item location (-1: the furniture's), alternating
};

void loadFurnitureDefinitions();
void loadItemDefinitions();
void loadClues();

// The room's value, or -1 when the room set or the room is not there.
int getClueRoomValue(int roomSetId, int roomId);
// The room's text, or "" when not there.
std::string getClueRoomText(int roomSetId, int roomId);
// The placements of a room set in row order, or null.
const std::vector<FurniturePlacement>* getFurniturePlacements(int roomSetId);

void clearClues();
