// The drawer of case files on the case selector: a vertical table of cards, one per unlocked case of a category in
// case-number order, with a blank card at each end. A tap on a card opens the full file on the selector; a
// sideways swipe switches the category instead and never opens a file.
#pragma once
#include <vector>

#include "engine/core/CCLayer.h"
#include "game/foundation/MinigameEventListener.h"
#include "game/ui/ExtendedModTableView.h"

class Case;
class CasesSelectorScreen;

class CasesList : public engine::CCLayer,
                  public ExtendedModTableViewDataSource,
                  public ExtendedModTableViewDelegate,
                  public MinigameEventListener {
public:
    static constexpr float kCellHeight = 66.5f;
    static constexpr float kLoweredOffset = -140.0f;

    static CasesList* create(CasesSelectorScreen* owner, int category);
    ~CasesList() override;
    bool initWithCategory(CasesSelectorScreen* owner, int category);

    // Stable: cases with equal numbers keep their registry order.
    static void sortByNumber(std::vector<Case*>& cases);

    engine::CCSize2D cellSize(ExtendedModTableView* table) override;
    engine::extension::CCTableViewCell* cellAtIndex(ExtendedModTableView* table, uint32_t index) override;
    uint32_t numberOfCells(ExtendedModTableView* table) override;
    bool hasUniformSize() override { return false; }
    engine::CCSize2D cellSizeAt(ExtendedModTableView* table, uint32_t index) override;
    void cellTouched(ExtendedModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return false; }

    void setTableTouchEnabled(bool on);
    void setScrollEnabled(bool on);
    engine::CCRect2D getCellRect();
    ExtendedModTableView* getTable() const { return table; }
    const std::vector<Case*>& getCases() const { return cases; }

private:
    CasesSelectorScreen* owner = nullptr;
    int lastBuiltIndex = -1;
    std::vector<Case*> cases;
    uint32_t cellCount = 2;
    ExtendedModTableView* table = nullptr;
    bool justSwiped = false;
};
