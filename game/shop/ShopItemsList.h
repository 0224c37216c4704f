// One shop category's items as a table of two per row, grouped under subgroup headers. A row's touch goes to
// the cell of its half.
#pragma once
#include <string>
#include <vector>

#include "game/ui/DetectiveTableNode.h"

class IBuyableObject;
class OfficePopup;
class OfficeScene;
struct ShopSubgroup;

class ShopItemsList : public DetectiveTableNode {
public:
    static constexpr int kLeftTag = 666;
    static constexpr int kRightTag = 777;
    static constexpr int kBonusLineTag = 888;

    static ShopItemsList* create(OfficeScene* owner, OfficePopup* screen, const engine::CCPoint2D& position,
                                 const std::vector<IBuyableObject*>& objects, float width, float height);
    // Rebuilds items, entries and headers from the objects and reloads the table in place; a reload asked for
    // from inside a row's touch waits for that touch to return.
    void reload(const std::vector<IBuyableObject*>& objects);

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::CCSize2D cellSizeAt(engine::extension::CCModTableView* table, uint32_t index) override;
    bool hasUniformSize() override { return false; }
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table,
                                                    uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

    void setAllItemsTouchEnabled();
    void setItemTouchEnabled(int n, bool on);
    bool isLeftColumn(int n) const;
    void scrollToItem(int n, float duration);
    int furnitureItemIndex(int id) const;
    // The n-th shown item's half row and its button, in screen coordinates.
    engine::CCRect2D itemRect(int n);
    engine::CCRect2D buttonRect(int n);
    // The shown index of the office item, or -1.
    int shownIndexOfItem(int itemId) const;

    const std::vector<IBuyableObject*>& getItems() const { return items; }
    const std::vector<IBuyableObject*>& getEntries() const { return entries; }
    const std::vector<int>& getHeaderRows() const { return headerRows; }
    bool isPaintList() const { return paintList; }
    // Whether the row holds a subgroup header.
    bool isHeaderRow(int row) const;
    // The header's candy-bonus line for a subgroup whose office slot has a bonus and a delivered variant
    // (the slot's bonus, then what the chosen variant and the deliveries add up to); empty otherwise.
    static std::string bonusLine(const ShopSubgroup* subgroup);

private:
    ShopItemsList() : DetectiveTableNode(true) {}
    void buildEntries(const std::vector<IBuyableObject*>& objects, bool keepFlags);
    int entryOfShown(int n) const;
    float rowHeight(int row) const;
    void update(float dt) override;

    OfficeScene* owner = nullptr;
    OfficePopup* screen = nullptr;
    float width = 0;
    float height = 0;
    std::vector<IBuyableObject*> items;
    std::vector<IBuyableObject*> entries;
    std::vector<bool> touchEnabled;
    std::vector<ShopSubgroup*> subgroups;
    std::vector<int> headerRows;
    bool paintList = false;
    bool markSeen = true;
    bool dispatching = false;
    bool reloadPending = false;
    std::vector<IBuyableObject*> pendingObjects;
};
