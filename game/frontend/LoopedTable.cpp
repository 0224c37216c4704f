/*
 * Scrolls a column of nodes without end by moving one container node and carrying single items
 * across the window once they have left it. Items are added first; starting then sorts them bottom
 * first, measures the column and, if there are any, asks for frame updates. Each update moves the
 * container and then runs the wrap for its direction. The item list stays in order from bottom to
 * top, which lets a wrap stop at the first item still inside the window.
 */
#include "game/frontend/LoopedTable.h"

#include "engine/core/CCDirector.h"

#include <algorithm>

using namespace engine;

LoopedTable::~LoopedTable()
{
    items.clear();
}

LoopedTable* LoopedTable::create(float width, float speed)
{
    auto* table = new LoopedTable();
    if (!table->initTable(width, speed)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

bool LoopedTable::initTable(float tableWidth, float speed)
{
    if (!CCNode::init())
        return false;
    width = tableWidth;
    content = CCNode::create();
    content->setAnchorPoint(CCPoint2D(0, 0));
    content->setPosition(CCPoint2D(0, 0));
    addChild(content);
    velocity = CCPoint2D(0, speed);
    return true;
}

void LoopedTable::addItem(CCNode* node, const CCPoint2D& position)
{
    // A late item would be in neither the sorted order nor the measured height, and the wraps
    // depend on both.
    if (started || !node)
        return;
    items.push_back(node);
    content->addChild(node);
    node->setPosition(position);
}

void LoopedTable::startScrolling(float offset)
{
    if (started)
        return;
    std::stable_sort(items.begin(), items.end(), [](CCNode* a, CCNode* b) {
        return a->getBoundingBox().getMinY() < b->getBoundingBox().getMinY();
    });
    // The highest top edge less the lowest bottom edge, whatever the items' overlaps.
    float lowest = 0.0f;
    float highest = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const CCRect2D box = items[i]->getBoundingBox();
        lowest = i == 0 ? box.getMinY() : std::min(lowest, box.getMinY());
        highest = i == 0 ? box.getMaxY() : std::max(highest, box.getMaxY());
    }
    columnHeight = items.empty() ? 0.0f : highest - lowest;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    content->setContentSize(CCSize2D(width, std::max(0.0f, columnHeight)));
    setContentSize(CCSize2D(width, win.height));
    // With an offset of 500 - window height this gives 500 - columnHeight, so a column whose
    // lowest edge is 0 starts with its top at 500.
    content->setPosition(CCPoint2D(0, win.height - columnHeight + offset));
    if (!items.empty())
        scheduleFrameUpdate();
    started = true;
}

void LoopedTable::windowSpan(CCNode* item, float& bottom, float& top)
{
    const CCRect2D box = item->getBoundingBox();
    bottom = content->localToWorld(CCPoint2D(box.getMinX(), box.getMinY())).y;
    top = content->localToWorld(CCPoint2D(box.getMinX(), box.getMaxY())).y;
    if (bottom > top)
        std::swap(bottom, top);
}

void LoopedTable::update(float dt)
{
    const CCPoint2D position = content->getPosition();
    content->setPosition(CCPoint2D(position.x + velocity.x * dt, position.y + velocity.y * dt));
    // A column without height would jump by nothing and never leave the edge.
    if (columnHeight <= 0.0f || items.empty())
        return;
    if (velocity.y > 0)
        wrapUpward(CCDirector::instance()->getWinSize().height);
    else if (velocity.y < 0)
        wrapDownward();
}

void LoopedTable::wrapUpward(float windowHeight)
{
    // Starts with the topmost item. With a column of 1000 and a window of 768, an item whose
    // bottom has reached 770 goes to -230 and becomes the first in the list; the search then
    // restarts at the new topmost item. It ends because each jump lowers an item by a height above
    // zero.
    size_t index = items.size();
    while (index > 0) {
        CCNode* item = items[index - 1];
        float bottom = 0, top = 0;
        windowSpan(item, bottom, top);
        if (bottom > windowHeight) {
            item->setPositionY(item->getPositionY() - columnHeight);
            items.erase(items.begin() + static_cast<long>(index - 1));
            items.insert(items.begin(), item);
            index = items.size();
        } else if (top <= windowHeight) {
            return;
        } else {
            --index;
        }
    }
}

void LoopedTable::wrapDownward()
{
    // The mirror image: starts with the lowest item, and one that jumps goes to the end of the
    // list.
    size_t index = 0;
    while (index < items.size()) {
        CCNode* item = items[index];
        float bottom = 0, top = 0;
        windowSpan(item, bottom, top);
        if (top < 0) {
            item->setPositionY(item->getPositionY() + columnHeight);
            items.erase(items.begin() + static_cast<long>(index));
            items.push_back(item);
            index = 0;
        } else if (bottom >= 0) {
            return;
        } else {
            ++index;
        }
    }
}
