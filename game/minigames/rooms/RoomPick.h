// What the room search hands to a waiting ability: a picked room, furniture or item. Actions hold their picks
// retained; the records belong to the scene's rooms, which outlive the ability's wait.
#pragma once
#include "engine/core/CCObject.h"

class LogicalRoom;
class RoomFurniture;
class RoomItem;

class RoomPick : public engine::CCObject {
public:
    // Autoreleased.
    static RoomPick* create(LogicalRoom* room, RoomFurniture* furniture, RoomItem* item)
    {
        auto* pick = new RoomPick(room, furniture, item);
        pick->autorelease();
        return pick;
    }
    LogicalRoom* getRoom() const { return room_; }
    RoomFurniture* getFurniture() const { return furniture_; }
    RoomItem* getItem() const { return item_; }

private:
    RoomPick(LogicalRoom* room, RoomFurniture* furniture, RoomItem* item)
        : room_(room), furniture_(furniture), item_(item)
    {
    }
    LogicalRoom* room_;
    RoomFurniture* furniture_;
    RoomItem* item_;
};
