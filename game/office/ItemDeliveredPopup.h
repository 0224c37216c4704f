// Announces a delivered office item: the truck with the item on it and "tap to continue"; closing it completes
// the delivery. For the newspaper pile it books the arrived newspaper and closes at once when the countdown
// ends, so an arriving newspaper needs no tap; a piece of furniture becomes owned and delivered and unlocks
// what it lists.
#pragma once
#include "game/ui/OfficePopup.h"

class IBuyableObject;

class ItemDeliveredPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -8500;
    static constexpr int kButtonSound = 63;

    // Null without an item.
    static ItemDeliveredPopup* create(OfficeScene* owner, IBuyableObject* item);

    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    // A touch that ends on the frame closes.
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    int getPopupType() override { return OfficePopupItemDelivered; }
    // At once, without the close animation.
    void close() override;
    void onClosed(engine::CCNode* node) override;
    void onCountdownEnded() override;
    // The tutorial's item moves the office tutorial on once its popup is up.
    void onOpened(engine::CCNode* node) override;

    IBuyableObject* getItem() const { return item; }
    // The office's newspaper pile (slot 3).
    bool isNewspaperPile() const;
    bool isClosed() const { return closed; }
    // The frame's box in world coordinates, for the tutorial; zero without the tap-to-continue label.
    engine::CCRect2D getFrameRect();

private:
    ItemDeliveredPopup(OfficeScene* owner, IBuyableObject* item) : StandardOfficePopup(owner), item(item) {}
    bool init() override;

    IBuyableObject* item;
    engine::CCNode* tapLabel = nullptr;
    bool closed = false;
};
