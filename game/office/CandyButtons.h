// The office's candy delivery on screen: the corner button that shows the countdown or, once it has ended, a
// candy; and the hidden candies of a hunt, one on a piece of furniture, each deciding how much candy its tap
// yields. Main thread only.
#pragma once
#include "game/ui/SimpleButton.h"

namespace engine {
class CCSprite;
class CCTouch;
}
class GraphicalCountdownTimer;
class SingleFurnitureItemDescription;

class CandiesDeliveryButton : public SimpleButton {
public:
    // Autoreleased; null when init fails.
    static CandiesDeliveryButton* create();
    bool init() override;
    // Ready: the candy icon. Otherwise the timer icon and the running countdown; hidden while the delivery is
    // off.
    void setReady(bool ready);
    bool isReady() const { return ready; }
    GraphicalCountdownTimer* getCountdown() const { return countdown; }
    engine::CCSprite* getIcon() const { return icon; }

private:
    CandiesDeliveryButton() = default;
    bool ready = false;
    GraphicalCountdownTimer* countdown = nullptr;
    engine::CCSprite* icon = nullptr;
};

class FurnitureCandyButton : public SimpleButton {
public:
    // Autoreleased; the item is not owned.
    static FurnitureCandyButton* create(SingleFurnitureItemDescription* item);
    void setGuaranteed(bool on) { guaranteed = on; }
    bool isGuaranteed() const { return guaranteed; }
    // How many candies a tap yields; draws one random number unless the guarantee decides.
    int candyCount() const;
    // The same from a given draw in [0, 1).
    int candyCount(float draw) const;
    // The sprite's box, grown 2.5 times on phone-sized windows so a finger finds it.
    bool containsTouch(engine::CCTouch* touch);
    SingleFurnitureItemDescription* getItem() const { return item; }

    float bonusChance = 0.0f;

private:
    explicit FurnitureCandyButton(SingleFurnitureItemDescription* item) : item(item) {}
    bool initWithItem();

    SingleFurnitureItemDescription* item;
    bool guaranteed = false;
};
