// The strip of item cells hung under an opened furniture piece: one cell per item, or one empty cell. It opens
// to the right of the piece when it fits on screen, else to the left; the first cell carries the pointer.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"

class FurnitureRepresentationNode;
class RoomFurniture;
class RoomItem;
class RoomItemCell;
class RoomScene;

class RoomItemsRepresentationNode : public engine::CCNode {
public:
    static constexpr int kParticleTag = 6000;

    static RoomItemsRepresentationNode* create(RoomFurniture* furniture, RoomScene* scene,
                                               FurnitureRepresentationNode* furnitureNode);
    ~RoomItemsRepresentationNode() override;

    using engine::CCNode::init;
    bool init() override;
    void rebuild();
    void setAllTouchable(bool touchable);
    void setTouchable(int index, bool touchable);
    bool isTouchable(int index) const;
    engine::CCRect2D getCellRect(int index);
    int countItems() const;
    void setWobbling(bool wobbling);
    RoomItemCell* findCell(const RoomItem* item) const;
    void colourCostLabels(int timeLeft);

    RoomFurniture* getFurniture() const { return furniture_; }
    FurnitureRepresentationNode* getFurnitureNode() const { return furnitureNode_; }
    const std::vector<RoomItemCell*>& getCells() const { return cells_; }
    bool opensToTheRight() const { return right_; }

private:
    RoomItemsRepresentationNode(RoomFurniture* furniture, RoomScene* scene, FurnitureRepresentationNode* node);
    void addCell(RoomItemCell* cell, int z, float x);
    void unregisterCells();
    // Whether the panel of n cells fits on screen to the right of the piece.
    bool fitsToTheRight(int count) const;

    RoomScene* scene_;
    RoomFurniture* furniture_;
    FurnitureRepresentationNode* furnitureNode_;
    std::vector<RoomItemCell*> cells_;
    uint64_t touchable_ = 0;
    bool right_ = true;
};
