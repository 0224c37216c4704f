/*
 * Builds furniture and items from their definitions and reports searches and finds to the running
 * room search. A setter stores its flag first and then calls the scene, which can therefore read
 * the new state. Without a running room search the flag changes silently. Furniture owns the items
 * put into it and deletes them.
 */
#include "game/minigames/rooms/RoomFurniture.h"
#include "game/minigames/rooms/RoomItem.h"
#include "game/minigames/rooms/RoomScene.h"

namespace {

// The room search that runs now, or null: the pieces tell it only while it runs.
RoomScene* runningRoomScene()
{
    return dynamic_cast<RoomScene*>(MinigameScene::currentOfType(MinigameTypeRoom));
}

} // namespace

RoomFurniture::RoomFurniture(const FurnitureDefinition& definition)
    : picture_(definition.picture),
      id_(definition.id),
      locked_(definition.lockValue > 0),
      lockValue_(definition.lockValue),
      wallSafe_(definition.id == 135 || definition.id == 143)
{
}

RoomFurniture::~RoomFurniture()
{
    // An item handed to addItem or replaceItem must therefore not be deleted elsewhere.
    for (RoomItem* item : items_)
        delete item;
}

RoomFurniture* RoomFurniture::create(const FurnitureDefinition* definition)
{
    return definition ? new RoomFurniture(*definition) : nullptr;
}

RoomFurniture* RoomFurniture::createById(int id)
{
    return create(findDefinition(id));
}

void RoomFurniture::addItem(RoomItem* item)
{
    if (item)
        items_.push_back(item);
}

void RoomFurniture::replaceItem(size_t slot, RoomItem* item)
{
    if (slot >= items_.size() || !item)
        return;
    // Pointers to the replaced item become invalid here. A refused call takes no ownership of the
    // new item.
    delete items_[slot];
    items_[slot] = item;
}

void RoomFurniture::setSearched(bool searched)
{
    searched_ = searched;
    if (searched)
        if (RoomScene* scene = runningRoomScene())
            scene->onFurnitureSearched(this);
}

std::string RoomFurniture::getImageName() const
{
    // A wall safe changes its picture once searched, so its node must be made anew to show it.
    return wallSafe_ && searched_ ? "WALLSAFE.png" : picture_;
}

RoomItem::RoomItem(const ItemDefinition& definition)
    : name_(definition.name),
      picture_(definition.picture),
      id_(definition.id),
      empty_(definition.id == -1),
      actionType_(definition.actionType),
      parameter1_(definition.parameter1),
      parameter2_(definition.parameter2)
{
}

RoomItem* RoomItem::create(const ItemDefinition* definition)
{
    return definition ? new RoomItem(*definition) : nullptr;
}

RoomItem* RoomItem::createById(int id)
{
    return create(findDefinition(id));
}

void RoomItem::setIntuition(int intuition)
{
    intuition_ = intuition;
    // Writes the flag directly instead of using setFound, so the scene is not told of a find.
    if (intuition == kFoundAtOnce)
        found_ = true;
}

void RoomItem::setFound(bool found)
{
    found_ = found;
    if (found)
        if (RoomScene* scene = runningRoomScene())
            scene->onItemFound(this);
}
