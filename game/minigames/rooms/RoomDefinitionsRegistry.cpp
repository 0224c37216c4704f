/*
 * Keeps furniture and item definitions in two separate maps keyed by id, both built from one set
 * of templates. The static methods of RoomFurniture and RoomItem forward to these with their own
 * definition type, which selects the map. The maps own what is registered, so pointers handed out
 * by a lookup are borrowed and dangle once the definitions are cleared.
 */
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"

#include <map>
#include <memory>

namespace {

template <class Definition>
std::map<int, std::unique_ptr<Definition>>& registry()
{
    static std::map<int, std::unique_ptr<Definition>> definitions;
    return definitions;
}

template <class Definition>
void registerInto(Definition* definition)
{
    std::unique_ptr<Definition> owned(definition);
    if (!owned)
        return;
    const int id = owned->id;
    registry<Definition>().try_emplace(id, std::move(owned));   // the first of an id stays; a later one is freed here
}

template <class Definition>
const Definition* findIn(int id)
{
    // Uses find, as operator[] would insert a null entry for an unknown id, raising the count and
    // blocking a later registration of that id.
    auto& definitions = registry<Definition>();
    auto it = definitions.find(id);
    return it == definitions.end() ? nullptr : it->second.get();
}

} // namespace

void RoomFurniture::registerDefinition(FurnitureDefinition* definition) { registerInto(definition); }
const FurnitureDefinition* RoomFurniture::findDefinition(int id) { return findIn<FurnitureDefinition>(id); }
int RoomFurniture::definitionCount() { return static_cast<int>(registry<FurnitureDefinition>().size()); }
void RoomFurniture::clearDefinitions() { registry<FurnitureDefinition>().clear(); }

void RoomItem::registerDefinition(ItemDefinition* definition) { registerInto(definition); }
const ItemDefinition* RoomItem::findDefinition(int id) { return findIn<ItemDefinition>(id); }
int RoomItem::definitionCount() { return static_cast<int>(registry<ItemDefinition>().size()); }
void RoomItem::clearDefinitions() { registry<ItemDefinition>().clear(); }
