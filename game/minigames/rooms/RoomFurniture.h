// Furniture of the room search. The definitions ("furniture_def") are registered once at start-up and kept
// for the whole run; the search makes fresh pieces from them.
#pragma once
#include <string>

struct FurnitureDefinition {
    int id = 0;
    std::string picture;   // sprite frame of the furniture
    int lockValue = 0;     // above 0: locked, opening costs this much time
};

class RoomFurniture {
public:
    // Takes the definition; the first definition of an id wins (a later one is deleted).
    static void registerDefinition(FurnitureDefinition* definition);
    // The registered definition of an id, or null.
    static const FurnitureDefinition* findDefinition(int id);
    static int definitionCount();
    // Tests only: forgets every definition.
    static void clearDefinitions();
};
