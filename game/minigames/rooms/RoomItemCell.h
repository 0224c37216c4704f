// One cell of the items panel under an opened furniture piece: the item's picture on a strip frame. Held until
// its radial completes, an item is examined (paid from the clock), found, and its action queued; a found item
// costs nothing. The empty cell shows "I_EMPTY.png" and takes no touch.
#pragma once
#include <string>

#include "game/minigames/rooms/RoomTouchSprite.h"

class CostPopup;
class LogicalRoom;
class RoomFurniture;
class RoomItem;
class RoomScene;

class RoomItemCell : public RoomTouchSprite {
public:
    static constexpr int kTag = 2400;
    static constexpr int kCostTag = 318;
    static constexpr int kWobbleTag = 123;
    static constexpr int kTouchPriority = -7;

    static RoomItemCell* create(RoomItem* item, RoomScene* scene, const std::string& backgroundFrame, int index,
                                bool tail);
    static RoomItemCell* createEmpty(const std::string& pictureFrame, RoomScene* scene,
                                     const std::string& backgroundFrame, int index, bool tail);

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    virtual void buildContent();

    void showCostLabel(int seconds);
    void colourCostLabel(int timeLeft);
    void setWobbling(bool wobbling);
    // The furniture of the panel the cell sits in, and its room; null without a panel.
    RoomFurniture* getFurniture() const;
    LogicalRoom* getRoom() const;
    // Sound, select marker, intuition, found; then the item's action, queued once for the item.
    void collect();
    // Sound, select marker, intuition and found, without the action.
    void examine();

    RoomItem* getItem() const { return item_; }
    int getIndex() const { return index_; }
    bool hasTail() const { return tail_; }
    engine::CCSprite* getItemSprite() const { return itemSprite_; }
    engine::CCSprite* getTailSprite() const { return tailSprite_; }
    CostPopup* getCostLabel() const { return costLabel_; }
    bool isWobbling() const { return wobbling_; }
    const std::string& getBackgroundFrame() const { return backgroundFrame_; }

private:
    RoomItemCell() : RoomTouchSprite(kTouchPriority) {}
    using engine::CCSprite::init;
    bool init(RoomItem* item, const std::string& pictureFrame, RoomScene* scene, const std::string& backgroundFrame,
              int index, bool tail);
    void markFound();
    void completeSearch() override { collect(); }

    RoomItem* item_ = nullptr;
    std::string pictureFrame_;
    std::string backgroundFrame_;
    int index_ = 0;
    bool tail_ = false;
    engine::CCSprite* itemSprite_ = nullptr;
    engine::CCSprite* tailSprite_ = nullptr;
    CostPopup* costLabel_ = nullptr;
    bool wobbling_ = false;
};
