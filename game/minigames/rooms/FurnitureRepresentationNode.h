// One piece of furniture in the row of the room view. Held until its radial completes, it is searched (paid
// from the clock) and opens its items panel; a searched piece opens or closes at once. Its price tag and the
// searched marker live on the board node, above the room view.
#pragma once
#include <string>

#include "game/minigames/rooms/RoomTouchSprite.h"

class CostPopup;
class LogicalRoom;
class RoomFurniture;
class RoomScene;

class FurnitureRepresentationNode : public RoomTouchSprite {
public:
    static constexpr int kTag = 1556;
    static constexpr int kCostTag = 318;
    static constexpr int kMarkerTag = 319;
    static constexpr int kEmptyTag = 640;
    static constexpr int kSlideTag = 5519;
    static constexpr int kTouchPriority = -6;

    static FurnitureRepresentationNode* create(RoomFurniture* furniture, LogicalRoom* room, RoomScene* scene,
                                               engine::CCNode* boardNode, engine::CCNode* contentNode);

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // At most one marker on the board; none in the bomb room.
    void showSearchedMarker();
    void showCostLabel(int seconds);
    // Shown on the pieces an ability about to pick with the action cannot use; 0 removes it.
    void setEmptyMarkFor(int actionTypeId);
    // Safe picking on (1) or off (0).
    void showUnlockCost(int mode);
    void slideAside();
    void colourCostLabel(int timeLeft);
    void setCostLabelVisible(bool visible);
    void setSearchedMarkerVisible(bool visible);
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    // Takes the label off the board; the furniture forgets it too.
    void removeCostLabel();
    // The piece is unlocked: the badge goes.
    void unlock();

    RoomFurniture* getFurniture() const { return furniture_; }
    LogicalRoom* getRoom() const { return room_; }
    CostPopup* getCostLabel() const { return costLabel_; }
    engine::CCSprite* getLockIcon() const { return lockIcon_; }
    bool isOpen() const { return open_; }
    void setOpen(bool open) { open_ = open; }
    bool isEmptyShown() const { return emptyShown_; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool hasSlid() const { return slid_; }

private:
    FurnitureRepresentationNode() : RoomTouchSprite(kTouchPriority) {}
    using engine::CCSprite::init;
    bool init(RoomFurniture* furniture, LogicalRoom* room, RoomScene* scene, engine::CCNode* boardNode,
              engine::CCNode* contentNode);
    // The locked piece's price while a safe is picked: the pick cost, or its own unlock time.
    int unlockCost() const;
    // Unlocks a locked piece and opens it in the room view.
    void completeSearch() override;

    RoomFurniture* furniture_ = nullptr;
    LogicalRoom* room_ = nullptr;
    engine::CCNode* boardNode_ = nullptr;
    engine::CCNode* contentNode_ = nullptr;
    engine::CCSprite* lockIcon_ = nullptr;
    CostPopup* costLabel_ = nullptr;
    bool open_ = false;
    bool emptyShown_ = false;
    bool slid_ = false;
    bool touchEnabled_ = true;
};

// Converts a point of a node's space into another node's space.
engine::CCPoint2D convertBetween(engine::CCNode* from, engine::CCNode* to, const engine::CCPoint2D& point);
// A sprite of the frame; the error texture, or an empty sprite, when the frame is missing.
engine::CCSprite* roomSprite(const std::string& frameName);
// A sprite of the frame, or of the error texture when the frame is missing.
bool initSpriteFromFrame(engine::CCSprite* sprite, const std::string& frameName);
// The centre of the opaque area of a sprite's frame, from the frame's left edge.
float opaqueCentreX(engine::CCSprite* sprite);
