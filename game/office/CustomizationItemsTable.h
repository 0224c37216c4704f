// The mirror's list: the items of the chosen category two to a row. A touch tries an item on the figure; a
// touch on the price tag of an item not owned yet buys it at once with money or candies.
#pragma once
#include <vector>

#include "game/office/CustomizationWidgets.h"
#include "game/ui/DetectiveTableNode.h"

class CustomizationScreen;

class CustomizationItemsTable : public DetectiveTableNode, public IObjectDestructionEventReceiver {
public:
    static constexpr float kRowWidth = 312.0f;
    static constexpr float kRowHeight = 101.0f;
    static constexpr int kRowTag = 500;
    static constexpr int kLeftCellTag = 666;
    static constexpr int kRightCellTag = 777;

    static CustomizationItemsTable* create(CustomizationScreen* screen, float height);
    ~CustomizationItemsTable() override;

    // Rebuilds the list and the view; keepOffset restores the vertical scroll offset.
    void refresh(bool keepOffset);
    // The rectangle of an item for the tutorial (the top row's left cell when it is not shown).
    engine::CCRect2D itemRect(int itemId);
    void setTableTouchEnabled(bool on);

    // A touch at a point of row `row` (the point in the row's space).
    void onCellTouched(int row, const engine::CCPoint2D& point);

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table, uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}
    void onObjectDestroyed(engine::CCNode* object) override;

    const std::vector<CustomizationItem*>& getItems() const { return items; }
    CustomizationItemCell* getSelectedCell() const { return selectedCell; }
    int getSelectedItemId() const { return selectedItemId; }

private:
    CustomizationItemsTable(CustomizationScreen* screen, float height)
        : DetectiveTableNode(false), screen(screen), height(height) {}
    using DetectiveTableNode::init;
    using DetectiveTableNode::cellRect;
    bool initTable();
    void loadItems();
    void buildView();
    // Cells outliving this table or its old view stop reporting to it.
    void forgetCells();

    CustomizationScreen* screen;
    std::vector<CustomizationItem*> items;
    std::vector<CustomizationItemCell*> liveCells;  // every cell made and not yet gone
    CustomizationItemCell* selectedCell = nullptr;
    int selectedItemId = -1;
    float height;
    bool touchOn = true;
};
