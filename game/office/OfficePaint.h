// One wall paint of the office (a row of "paints_def"), sold in the shop.
#pragma once
#include "game/shop/IBuyableObject.h"
#include <cstdint>
#include <string>

class OfficePaint : public IBuyableObject {
public:
    OfficePaint() = default;
    virtual ~OfficePaint() = default;

    int getBuyableKind() const override { return kBuyablePaint; }
    int getPrice() const override { return price; }
    std::string getDescription() const override { return std::string(); }
    std::string getName() const override { return name; }
    // The paint tin tinted with the paint's colour, in a node of the tin's size.
    engine::CCNode* createIcon() override;
    // Whether it is the current profile's paint on the walls.
    bool isInUse() const override;
    bool reservedFlag() const override { return false; }
    // With the flag: the current paint's row unchecks, then this paint goes on the walls.
    bool equip(bool flag) override;
    bool unequip() override { return false; }
    bool isDecoration() const override { return false; }
    bool affectsOfficeView() const override { return true; }
    bool isRepeatable() const override { return false; }
    bool hasQuantityLimit() const override { return false; }
    int getSortOrder() const override { return sortOrder; }
    void setPending(bool flag) override;
    void clearPending(bool flag) override;
    void completePending(bool flag) override;

    // Not seen and not owned (a new game).
    void reset();
    // "r, g, b".
    std::string getColorText() const;

    int id = 0;
    std::string name;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    int price = 0;
    bool unlockedAtStart = false;
    int sortOrder = 0;
};
