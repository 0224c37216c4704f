#include "game/minigames/rooms/RoomRepresentationNode.h"

#include "engine/render/CCSprite.h"
#include "game/minigames/rooms/LogicalRoom.h"
#include "game/ui/DetSprite.h"

using namespace engine;

const char* roomWallFrame(int type)
{
    static const char* const frames[] = {
        "inside/wall_01_1.png",          "outside/outside_bg_01_1.png",
        "street/street_01_1.png",        "alley/alley_01_1.png",
        "alley/alley_01_1.png",          "update_01/airplane/airplane_01_1.png",
        "update_01/deck/deck_01_1.png",  "update_01/factory/factory_01_1.png",
        "update_01/ship/ship_01_1.png",  "update_02/tent/tent_01_1.png",
    };
    return type >= 1 && type <= 10 ? frames[type - 1] : nullptr;
}

RoomRepresentationNode* RoomRepresentationNode::create(LogicalRoom* room, RoomScene* scene, CCNode* boardNode,
                                                       float width)
{
    auto* view = new RoomRepresentationNode();
    if (view->init(room, scene, boardNode, width)) {
        view->autorelease();
        return view;
    }
    view->release();
    return nullptr;
}

bool RoomRepresentationNode::init(LogicalRoom* room, RoomScene* scene, CCNode* boardNode, float width)
{
    if (!CCNode::init())
        return false;
    room_ = room;
    scene_ = scene;
    boardNode_ = boardNode;
    width_ = width;
    rebuild();
    return true;
}

void RoomRepresentationNode::showRoom(LogicalRoom* room)
{
    room_ = room;
    rebuild();
}

void RoomRepresentationNode::rebuild()
{
    if (middle_) {
        middle_->removeFromParent(true);
        middle_ = nullptr;
    }
    roomType_ = room_ ? room_->getType() : -1;
    const char* frame = roomWallFrame(roomType_);
    float height = 0;
    if (frame) {
        middle_ = DetSprite::createFromFrameName(frame);
        const CCSize2D size = middle_->getContentSize();
        height = size.height;
        middle_->setAnchorPoint(CCPoint2D(0, 0.5f));
        if (size.width > 0)
            middle_->setScaleX(width_ / size.width);
        addChild(middle_, 0);
    }
    setContentSize(CCSize2D(width_, height));
}
