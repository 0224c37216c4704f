// Offers to finish one delivery at once for candy, priced by the time that is left: the truck with the item,
// the live countdown and a shop button with the price. Without enough candy the button offers the purchase
// path instead. Over the shop or the timers list it suspends that popup, which comes back when it closes.
#pragma once
#include "game/office/CountdownTimerManager.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCSprite;
}
class GraphicalCountdownTimer;
class IBuyableObject;
class RVKLabelTTF;

class BoostDeliveryPopup : public StandardOfficePopup, public ICountdownTimerListener {
public:
    static constexpr int kTouchPriority = -8500;
    static constexpr int kCloseSound = 63;
    static constexpr int kTutorialItem = 45;

    // Null without an item or a delivery to boost.
    static BoostDeliveryPopup* create(OfficeScene* owner, IBuyableObject* item);
    ~BoostDeliveryPopup() override;

    // The workbook's seconds one candy buys; a value below 1 would divide by zero and counts as 1.
    static int secondsPerCandy();
    // Candies for the remaining seconds: rounded up per candy's worth. `whole` truncates the remaining time to
    // whole seconds first (the first price); ticks use it as it is.
    static int priceFor(double remaining, bool whole);

    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    int getPopupType() override { return OfficePopupBoostDelivery; }
    // Hands itself to the owner, which closes it and brings back what it had suspended.
    void close() override;
    void onCountdownTick() override;
    void onCountdownFinished(ICountdownTimerDataSource* source) override;
    // The tutorial's item moves the office tutorial on once its popup is up.
    void onOpened(engine::CCNode* node) override;

    // Pays and finishes the delivery, or offers the purchase path without enough candy.
    void buy();
    void setCloseEnabled(bool on);
    // The shop button's box in world coordinates; zero without a button.
    engine::CCRect2D getButtonRect();

    int getPrice() const { return price; }
    IBuyableObject* getItem() const { return item; }
    RVKLabelTTF* getPriceLabel() const { return priceLabel; }
    bool isFinished() const { return finished; }

private:
    BoostDeliveryPopup(OfficeScene* owner, IBuyableObject* item) : StandardOfficePopup(owner), item(item) {}
    bool init() override;
    void showPrice();
    void onCloseButton(engine::CCObject* sender);
    void detach();

    IBuyableObject* item;
    CountdownTimer* timer = nullptr;
    GraphicalCountdownTimer* countdown = nullptr;
    engine::CCNode* timeLabel = nullptr;
    engine::CCSprite* button = nullptr;
    RVKLabelTTF* priceLabel = nullptr;
    engine::CCSprite* candyIcon = nullptr;
    engine::CCMenu* closeMenu = nullptr;
    int price = 0;
    bool finished = false;
    bool paid = false;
};
