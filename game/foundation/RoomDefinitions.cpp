/*
 * Turns three worksheets into the data of the room search. Furniture and item rows become heap
 * objects handed to the registries of RoomFurniture and RoomItem, while clue rows stay here in one
 * shared store filed by room set. loadClues fills that store, the getters only look things up in
 * it, and clearClues empties it.
 */
#include "game/foundation/RoomDefinitions.h"

#include "game/foundation/DefinitionsWorkbook.h"
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"

#include <map>
#include <utility>

namespace {

struct RoomText {
    std::string text;
    int value = -1;
};

struct Clues {
    std::map<int, std::vector<FurniturePlacement>> placements;
    // Room set id first, room id second.
    std::map<int, std::map<int, RoomText>> rooms;
};

Clues& clues()
{
    static Clues data;
    return data;
}

// A cell that is absent or empty keeps the fallback.
int intOr(const WorkbookRow& row, int column, int fallback)
{
    return row.rawText(column) ? row.integer(column) : fallback;
}

} // namespace

void loadFurnitureDefinitions()
{
    for (const WorkbookRow& row : WorkbookSheet::find("furniture_def").rows()) {
        auto* definition = new FurnitureDefinition();
        definition->id = row.integer(0);
        definition->picture = row.text(2);
        definition->lockValue = row.integer(3);
        RoomFurniture::registerDefinition(definition);
    }
}

void loadItemDefinitions()
{
    for (const WorkbookRow& row : WorkbookSheet::find("items_def").rows()) {
        auto* definition = new ItemDefinition();
        definition->id = row.integer(0);
        definition->name = row.text(1);
        definition->picture = row.text(2);
        definition->actionType = intOr(row, 3, -1);
        // Without an action the parameter columns are not read, and the definition keeps its own
        // defaults.
        if (definition->actionType != -1) {
            definition->parameter1 = intOr(row, 4, -1);
            definition->parameter2 = intOr(row, 5, -1);
        }
        RoomItem::registerDefinition(definition);
    }
    // The room search shows this for a place whose reward was already taken.
    auto* empty = new ItemDefinition();
    empty->id = -1;
    empty->name = "Empty Item";
    empty->picture = "I_EMPTY.png";
    empty->actionType = -1;
    RoomItem::registerDefinition(empty);
}

// Every row adds a placement, so a second load without clearClues would list each piece of
// furniture twice.
void loadClues()
{
    Clues& data = clues();
    for (const WorkbookRow& row : WorkbookSheet::find("clues").rows()) {
        FurniturePlacement placement;
        placement.roomSetId = row.integer(0);
        placement.roomId = row.integer(1);
        placement.furnitureId = row.integer(4);
        placement.furnitureLocation = intOr(row, 6, -1);
        // Items in threes from column 7: id, a column not read, location.
        for (int column = 7; row.rawText(column); column += 3) {
            // A row with 12 in column 7, 3 in column 9, 15 in column 10 and nothing from column 12
            // on gives {12, 3, 15, -1}.
            placement.items.push_back(row.integer(column));
            placement.items.push_back(intOr(row, column + 2, -1));
        }

        auto& rooms = data.rooms[placement.roomSetId];
        // Rooms repeat over many rows; the first row of a room sets its text and value, and later
        // ones are not compared.
        if (!rooms.count(placement.roomId)) {
            RoomText room;
            // A text column that reads as -1 means the room has no text.
            room.text = row.integer(2) == -1 ? std::string() : row.text(2);
            room.value = row.integer(3);
            rooms.emplace(placement.roomId, std::move(room));
        }
        data.placements[placement.roomSetId].push_back(std::move(placement));
    }
}

// Uses find, not [], so asking for an unknown set adds nothing to the store. The sheet may hold -1
// itself, so that result does not prove the room is absent.
int getClueRoomValue(int roomSetId, int roomId)
{
    const auto& rooms = clues().rooms;
    auto set = rooms.find(roomSetId);
    if (set == rooms.end())
        return -1;
    auto room = set->second.find(roomId);
    return room == set->second.end() ? -1 : room->second.value;
}

std::string getClueRoomText(int roomSetId, int roomId)
{
    const auto& rooms = clues().rooms;
    auto set = rooms.find(roomSetId);
    if (set == rooms.end())
        return std::string();
    auto room = set->second.find(roomId);
    return room == set->second.end() ? std::string() : room->second.text;
}

// The pointer leads into the shared store and is dead after clearClues.
const std::vector<FurniturePlacement>* getFurniturePlacements(int roomSetId)
{
    const auto& placements = clues().placements;
    auto it = placements.find(roomSetId);
    return it == placements.end() ? nullptr : &it->second;
}

void clearClues()
{
    clues().placements.clear();
    clues().rooms.clear();
}
