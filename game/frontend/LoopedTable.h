// An endlessly scrolling column: the whole column moves at a constant speed, and an item that has fully left
// the window on the side it moves towards jumps by the column's height to the other side.
#pragma once
#include "engine/core/CCNode.h"

#include <vector>

class LoopedTable : public engine::CCNode {
public:
    // `speed` in points per second; positive scrolls up, 0 stands still.
    static LoopedTable* create(float width, float speed);
    ~LoopedTable() override;

    // Ignored once scrolling has started.
    void addItem(engine::CCNode* node, const engine::CCPoint2D& position);
    // Orders the items bottom first, measures the column and places it at window height - column + offset;
    // a second call does nothing.
    void startScrolling(float offset);
    void update(float dt) override;

    float getWidth() const { return width; }
    float getColumnHeight() const { return columnHeight; }
    bool isStarted() const { return started; }
    engine::CCNode* getContent() const { return content; }
    const std::vector<engine::CCNode*>& getItems() const { return items; }

private:
    LoopedTable() = default;
    bool initTable(float width, float speed);
    // The item's box in window coordinates: bottom and top.
    void windowSpan(engine::CCNode* item, float& bottom, float& top);
    void wrapUpward(float windowHeight);
    void wrapDownward();

    float width = 0.0f;
    float columnHeight = 0.0f;
    engine::CCNode* content = nullptr;
    engine::CCPoint2D velocity;
    bool started = false;
    std::vector<engine::CCNode*> items;
};
