// The list of everything on its way to the office, opened by the office's timer button: the newspaper pile
// while newspapers wait, every ordered item, and the candy delivery. Each row shows its live countdown; an
// item's row opens its boost popup, a deliver-all row at the top finishes every delivery for one discounted
// price, and the candy row closes the list once the candy is ready to collect.
#pragma once
#include <vector>

#include "game/office/CountdownTimerManager.h"
#include "game/ui/DetectiveTableNode.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/SimpleButton.h"

namespace engine {
class CCSprite;
}
class GraphicalCountdownTimer;
class IBuyableObject;
class RVKLabelTTF;
class TimersList;

// The office's corner button that opens the list; dimmed while nothing is on its way.
class TimerButton : public SimpleButton {
public:
    static TimerButton* create();
    bool init() override;
    // Opacity 255 when enabled, 125 when not.
    void setEnabled(bool on);
    engine::CCSprite* getIcon() const { return icon; }

private:
    engine::CCSprite* icon = nullptr;
};

class TimersPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -6998;
    static constexpr int kListTouchPriority = -7005;
    static constexpr int kCloseTouchPriority = -6999;
    static constexpr int kCloseSound = 63;

    static TimersPopup* create(OfficeScene* owner, const std::vector<IBuyableObject*>& items, bool withCandies);

    int getPopupType() override { return OfficePopupTimers; }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    // The owner closes it with the standard animation (once).
    void close() override;
    void setTouchEnabled(bool on) override;
    TimersList* getList() const { return list; }

private:
    explicit TimersPopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool build(const std::vector<IBuyableObject*>& items, bool withCandies);
    void onCloseButton(engine::CCObject* sender);

    TimersList* list = nullptr;
    engine::CCPoint2D listOrigin;
    engine::CCSize2D listSize;
    bool closing = false;
};

class TimersList : public DetectiveTableNode {
public:
    static constexpr float kRowHeight = 134.0f;
    static constexpr int kItemRowTag = 666;
    static constexpr int kCandyRowTag = 777;
    static constexpr int kDeliverAllRowTag = 888;

    static TimersList* create(OfficeScene* owner, TimersPopup* popup, const engine::CCPoint2D& origin,
                              const std::vector<IBuyableObject*>& items, bool withCandies, float width, float height);
    // Candies for finishing every item at once: each item's boost price summed, times the workbook's discount.
    static int deliverAllPrice(const std::vector<IBuyableObject*>& items);

    void build();
    // Builds the table again from the current items.
    void rebuild();
    // From inside a row's own update the row must not be freed under it: the rebuild waits for the next frame.
    void rebuildNextFrame() { rebuildPending = true; }
    void update(float dt) override;

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table,
                                                    uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

    const std::vector<IBuyableObject*>& getItems() const { return items; }
    bool getHasCandiesRow() const { return hasCandiesRow; }
    int getCandiesRowIndex() const { return candiesRowIndex; }
    bool getHasBoostAllRow() const { return hasBoostAllRow; }
    // The row node of a visible cell; null when the cell is not built.
    engine::CCNode* rowAt(uint32_t index) const;

private:
    TimersList() : DetectiveTableNode(false) {}

    float width = 0;
    float height = 0;
    std::vector<IBuyableObject*> items;
    OfficeScene* ownerScene = nullptr;
    TimersPopup* popup = nullptr;
    engine::CCPoint2D origin;
    bool withCandies = false;
    bool hasCandiesRow = false;
    int candiesRowIndex = -1;
    bool hasBoostAllRow = false;
    bool rebuildPending = false;
};

class BoostAllDeliveriesCell : public engine::CCNode {
public:
    static BoostAllDeliveriesCell* create(TimersPopup* popup, std::vector<IBuyableObject*>* items, TimersList* list);
    // Per frame: the price of the moment; at 0 the row goes (the list is rebuilt).
    void update(float dt) override;
    void updatePrice();
    void onTouch(const engine::CCPoint2D& point);
    int getPrice() const { return price; }
    engine::CCSprite* getButton() const { return button; }

private:
    BoostAllDeliveriesCell(TimersPopup* popup, std::vector<IBuyableObject*>* items, TimersList* list)
        : popup(popup), items(items), list(list)
    {
    }
    bool init() override;

    TimersPopup* popup;
    std::vector<IBuyableObject*>* items;
    TimersList* list;
    engine::CCSprite* background = nullptr;
    engine::CCSprite* button = nullptr;
    RVKLabelTTF* priceLabel = nullptr;
    engine::CCSprite* candyIcon = nullptr;
    int price = 0;
    bool updating = false;
};

class CandiesDeliveryCell : public engine::CCNode, public ICountdownTimerListener {
public:
    // Null while the candy delivery is not running.
    static CandiesDeliveryCell* create(TimersPopup* popup);
    ~CandiesDeliveryCell() override;
    void onCountdownFinished(ICountdownTimerDataSource* source) override;
    void onTouch(const engine::CCPoint2D& point);
    engine::CCSprite* getButton() const { return button; }

private:
    explicit CandiesDeliveryCell(TimersPopup* popup) : popup(popup) {}
    bool init() override;

    TimersPopup* popup;
    GraphicalCountdownTimer* countdown = nullptr;
    engine::CCSprite* button = nullptr;
};
