// Items hidden in the furniture of the room search. The definitions ("items_def", plus the empty item -1)
// are registered once at start-up and kept for the whole run.
#pragma once
#include <string>

struct ItemDefinition {
    int id = -1;
    std::string name;
    std::string picture;   // sprite frame of the item
    int actionType = -1;   // ActionTypeId run when the item is found, -1 none
    int parameter1 = -1;   // the action's parameters, -1 none
    int parameter2 = -1;
};

class RoomItem {
public:
    // Takes the definition; the first definition of an id wins (a later one is deleted).
    static void registerDefinition(ItemDefinition* definition);
    static const ItemDefinition* findDefinition(int id);
    static int definitionCount();
    // Tests only: forgets every definition.
    static void clearDefinitions();
};
