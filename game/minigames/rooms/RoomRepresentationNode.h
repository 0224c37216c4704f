// The view of the room the detective stands in: the wall or backdrop of the room's type, the row of furniture
// pieces, a dark veil and laser beams over an alarm room (the veil also over the bomb room), and the items panel
// under an opened piece. It draws and forwards touches; the rules of time and searching stay in the scene.
#pragma once
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"

class FurnitureRepresentationNode;
class LogicalRoom;
class RoomFurniture;
class RoomItem;
class RoomItemCell;
class RoomItemsRepresentationNode;
class RoomScene;

namespace engine {
class CCLayerColor;
class CCSprite;
} // namespace engine

class RoomRepresentationNode : public engine::CCNode {
public:
    static constexpr int kSecretMarkTag = 10100;
    static constexpr int kLaserTag = 200;
    static constexpr int kFadingLaserTag = 201;
    static constexpr int kItemsPanelTag = 3425;
    static constexpr unsigned char kVeilOpacity = 141;

    static RoomRepresentationNode* create(LogicalRoom* room, RoomScene* scene, engine::CCNode* boardNode, float width);
    ~RoomRepresentationNode() override;
    using engine::CCNode::init;
    bool init(LogicalRoom* room, RoomScene* scene, engine::CCNode* boardNode, float width);

    // Makes another room current and rebuilds.
    void showRoom(LogicalRoom* room);
    void rebuild();
    // A furniture's search finished: opens its panel, or closes it when it is open already.
    void openFurniture(FurnitureRepresentationNode* node);
    void openFurnitureOf(RoomFurniture* furniture);
    void closeOpenFurniture();
    void reopenOpenFurniture();
    void removeItemsPanel();
    void closeItemsPanel();
    void rebuildItemsPanel();
    // A furniture that became searched gets a fresh node in the same place (a searched safe shows its door).
    void replaceFurnitureNode(RoomFurniture* furniture);
    void markEmptyFurniture(int actionTypeId);
    void showUnlockCosts(int mode);
    void slideSecretFurniture(int furnitureId);
    void setFurnitureTouchEnabled(bool enabled);
    bool isFurnitureTouchEnabled() const { return furnitureTouchEnabled_; }
    void hideCostLabels();
    void showCostLabels();
    // Cost labels turn red when the time left is below their value.
    void refreshCostColours(int timeLeft);
    void setAllItemCellsTouchable(bool touchable);
    void setItemCellTouchable(int index, bool touchable);
    void setItemsWobbling(bool wobbling);
    // While an item is to be picked (the solution) the open panel's cells wobble, and so do those of a panel
    // opened meanwhile.
    void setItemSelection(bool on);
    bool isItemSelection() const { return itemSelection_; }
    RoomItemCell* findItemCell(const RoomItem* item) const;
    engine::CCRect2D getFurnitureRect(int index);
    engine::CCRect2D getItemCellRect(int index);
    int countFurniture() const;
    int countPanelItems() const;
    void fadeInDarkening(float duration);
    void fadeOutDarkening();
    void removeLasers(bool fade);

    LogicalRoom* getRoom() const { return room_; }
    int getRoomType() const { return roomType_; }
    float getRowWidth() const { return rowWidth_; }
    engine::CCNode* getContentNode() const { return contentNode_; }
    const std::vector<FurnitureRepresentationNode*>& getFurnitureNodes() const { return furnitureNodes_; }
    FurnitureRepresentationNode* getOpenNode() const { return openNode_; }
    RoomItemsRepresentationNode* getItemsPanel() const;
    engine::CCSprite* getMiddle() const { return middle_; }
    engine::CCSprite* getLeftEnd() const { return leftEnd_; }
    engine::CCSprite* getRightEnd() const { return rightEnd_; }
    engine::CCSprite* getLeftInner() const { return leftInner_; }
    engine::CCSprite* getRightInner() const { return rightInner_; }
    engine::CCSprite* getExtraBackdrop() const { return extraBackdrop_; }
    engine::CCLayerColor* getDarkening() const { return darkening_; }
    engine::CCNode* getTentStrip() const { return tentStrip_; }

private:
    // Builds the pieces of the room's type; the middle piece's height (0 for a type outside 1-10).
    float buildBackground(int type);
    void removeBackground();
    void layOutWalls();
    void showDarkening();
    void showLasers();
    void removeFurnitureNodes();

    LogicalRoom* room_ = nullptr;
    RoomScene* scene_ = nullptr;
    engine::CCNode* boardNode_ = nullptr;
    engine::CCNode* contentNode_ = nullptr;
    float width_ = 0;
    float rowWidth_ = 0;
    float height_ = 0;
    int roomType_ = -1;
    engine::CCSprite* leftEnd_ = nullptr;
    engine::CCSprite* leftInner_ = nullptr;
    engine::CCSprite* middle_ = nullptr;
    engine::CCSprite* rightInner_ = nullptr;
    engine::CCSprite* rightEnd_ = nullptr;
    engine::CCSprite* extraBackdrop_ = nullptr;
    engine::CCNode* tentStrip_ = nullptr;
    engine::CCLayerColor* darkening_ = nullptr;
    std::vector<FurnitureRepresentationNode*> furnitureNodes_;
    FurnitureRepresentationNode* openNode_ = nullptr;
    bool furnitureTouchEnabled_ = true;
    bool itemSelection_ = false;
};
