// The player's stock of the five higher evidence kinds: count and capacity on a dotted grid, the kinds without
// room dimmed and chained with a note that the evidence box can grow. It only shows; only its close button
// closes it.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}

class ResourceBackpackItem : public engine::CCNode {
public:
    static ResourceBackpackItem* create(int kind);

    int getKind() const { return kind_; }
    bool isLocked() const { return locked_; }
    // Null without a puzzle definition (or its picture).
    engine::CCSprite* getIcon() const { return icon_; }
    engine::CCSprite* getChain() const { return chain_; }
    // "count/capacity"; null for a locked kind.
    engine::CCLabelTTF* getCounter() const { return counter_; }

private:
    explicit ResourceBackpackItem(int kind) : kind_(kind) {}
    bool build();

    int kind_;
    bool locked_ = false;
    engine::CCSprite* icon_ = nullptr;
    engine::CCSprite* chain_ = nullptr;
    engine::CCLabelTTF* counter_ = nullptr;
};

class ResourceBackpack : public StandardOfficePopup {
public:
    static constexpr int kKinds[5] = {8, 13, 7, 9, 10};
    static constexpr int kMenuTouchPriority = -6999;
    static constexpr int kTouchPriority = -6998;
    static constexpr int kCloseSound = 63;

    static ResourceBackpack* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupResourceBackpack; }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    // Sound 63 and the standard close, once.
    void close() override;
    void onBack() override {}
    void setTouchEnabled(bool on) override;

    ResourceBackpackItem* getItem(int index) const { return index >= 0 && index < 5 ? items_[index] : nullptr; }
    // "MM_EVIDENCEBOX_UPGRADE" in the sixth cell; null when every kind has room.
    engine::CCLabelTTF* getUpgradeNote() const { return upgradeNote_; }
    engine::CCMenu* getMenu() const { return menu_; }
    int getDottedPieces() const { return dottedPieces_; }

private:
    explicit ResourceBackpack(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool init() override;
    void onClose(engine::CCObject*) { close(); }

    ResourceBackpackItem* items_[5] = {};
    engine::CCLabelTTF* upgradeNote_ = nullptr;
    engine::CCMenu* menu_ = nullptr;
    int dottedPieces_ = 0;
    bool closing_ = false;
};
