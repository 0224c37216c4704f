// The candy truck of a story case's bonus time: it drives onto the street and fills a bar with what the player
// gathers; each full bar delivers candy, and every bar holds one base capacity more than the one before.
#pragma once
#include <string>

#include "engine/animation/SamAnimNodeListener.h"
#include "engine/core/CCNode.h"

namespace engine {
class CCLabelTTF;
class CCProgressTimer;
class CCSprite;
}
namespace SamAnim {
class SamAnimNode;
}
class Counter;

class StreetTruck : public engine::CCNode, public SamAnim::SamAnimNodeListener {
public:
    static constexpr int kDeliverSound = 141;

    // Deliveries a load makes from a level, and the fill left in the bar after them. A capacity of 0 or less
    // makes none: its bars would never end.
    static int countDeliveries(int baseCapacity, int level, int load, int* remaining);

    static StreetTruck* create(int baseCapacity);
    ~StreetTruck() override;
    using engine::CCNode::init;
    bool init(int baseCapacity);

    virtual void onSectionFinished(const std::string& label);
    void onSectionFinished(int, const std::string& label) override { onSectionFinished(label); }
    void onTimeEvent(int, const std::string&, int) override {}

    void previewLoad(int amount);
    int commitLoad();
    void revertPreview();
    void refresh();

    int getLevel() const { return level; }
    int getFill() const { return fill; }
    int getPreviewLevel() const { return previewLevel; }
    engine::CCLabelTTF* getLoadLabel() const { return loadLabel; }
    Counter* getDeliveryBadge() const { return deliveryBadge; }
    engine::CCProgressTimer* getBar() const { return bar; }

private:
    void showLoad(int shown, int capacity, bool red);

    int pendingAmount = 0;
    int previewLevel = 0;
    int level = 0;
    int baseCapacity = 0;
    int fill = 0;
    int lastShownFill = -1;
    SamAnim::SamAnimNode* animation = nullptr;
    engine::CCSprite* barBackground = nullptr;
    engine::CCProgressTimer* bar = nullptr;
    engine::CCLabelTTF* loadLabel = nullptr;
    Counter* deliveryBadge = nullptr;
};

// The fever's banner: the localised "MONEY_TIME" on a red ribbon, each letter its own label so they can bounce.
class FeverMoneyTime : public engine::CCNode {
public:
    static FeverMoneyTime* create();
    using engine::CCNode::init;
    bool init() override;
    void bounceLetters();
    float bounceDuration() const;

    engine::CCNode* letters = nullptr;

private:
    int letterCount_ = 0;
};
