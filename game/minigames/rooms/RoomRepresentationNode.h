// The view of the room the detective stands in: the wall of the room's type across the view's width.
// Least form: the wall's middle piece only; the furniture row, veil, lasers and items panel come with the
// furniture views.
#pragma once
#include "engine/core/CCNode.h"

class LogicalRoom;
class RoomScene;

namespace engine {
class CCSprite;
} // namespace engine

class RoomRepresentationNode : public engine::CCNode {
public:
    static RoomRepresentationNode* create(LogicalRoom* room, RoomScene* scene, engine::CCNode* boardNode, float width);
    using engine::CCNode::init;
    bool init(LogicalRoom* room, RoomScene* scene, engine::CCNode* boardNode, float width);

    // Makes another room current and rebuilds.
    void showRoom(LogicalRoom* room);
    void rebuild();
    void setFurnitureTouchEnabled(bool enabled) { furnitureTouchEnabled_ = enabled; }
    bool isFurnitureTouchEnabled() const { return furnitureTouchEnabled_; }
    // Colours the cost labels by the time left (no labels in this form).
    void refreshCostColours(int timeLeft) { lastTimeLeft_ = timeLeft; }
    LogicalRoom* getRoom() const { return room_; }

private:
    LogicalRoom* room_ = nullptr;
    RoomScene* scene_ = nullptr;
    engine::CCNode* boardNode_ = nullptr;
    float width_ = 0;
    int roomType_ = -1;
    engine::CCSprite* middle_ = nullptr;
    bool furnitureTouchEnabled_ = true;
    int lastTimeLeft_ = 0;
};

// The middle wall frame of a room type, or null for a type outside 1-10.
const char* roomWallFrame(int type);
