/*
 * Lists one category's pieces in a scrolling view, two to a row, and turns touches into purchases
 * and try-ons. loadItems fills the sorted list from the screen's category, gender and colour
 * before buildView creates the view that asks for rows. A touch goes from cellTouched to
 * onCellTouched, which may charge the profile, hands the piece to the screen and then rebuilds the
 * list through refresh. The cells are raw pointers that die with their rows, so they report their
 * destruction and are cut off when the view is replaced.
 */
#include "game/office/CustomizationItemsTable.h"

#include <algorithm>

#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/CustomizationScreen.h"
#include "game/office/DetectiveBody.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;
using namespace engine::extension;

namespace {
constexpr int kSoundButton = 63;
constexpr int kItemsTutorialStep = 3;
} // namespace

CustomizationItemsTable* CustomizationItemsTable::create(CustomizationScreen* screen, float height)
{
    if (!screen)
        return nullptr;
    auto* table = new CustomizationItemsTable(screen, height);
    return finishCreate(table, table->initTable());
}

CustomizationItemsTable::~CustomizationItemsTable()
{
    // Members such as liveCells are gone before the base destructor runs, so a cell destroyed
    // later must no longer call back.
    forgetCells();
}

void CustomizationItemsTable::forgetCells()
{
    for (CustomizationItemCell* cell : liveCells)
        cell->forgetReceiver();
    liveCells.clear();
}

bool CustomizationItemsTable::initTable()
{
    if (!DetectiveTableNode::init())
        return false;
    selectedCell = nullptr;
    // The list must be filled before a view exists, because the view learns its row count and
    // cells from it.
    loadItems();
    buildTable(CCSize2D(kRowWidth, height));
    return true;
}

void CustomizationItemsTable::loadItems()
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const int categoryId = screen->getCurrentCategory();
    CustomizationItem* worn = DetectiveBody::previewPartOf(profile, categoryId);
    selectedItemId = worn ? worn->id : -1;
    // Each reload therefore rebuilds the colour tabs too; with nothing worn they are simply
    // removed.
    screen->showColourTabs(worn);
    items.clear();
    if (CustomizationCategory* category = ProfileManager::getInstance()->getConfiguratorCategory(categoryId))
        items = category->filterItems(screen->getGender(), screen->getColourIndex(), worn ? worn->colorId : -1);
    // A stable sort keeps the order given by filterItems among pieces with equal listOrder.
    std::stable_sort(items.begin(), items.end(),
                     [](const CustomizationItem* a, const CustomizationItem* b) { return a->listOrder < b->listOrder; });
}

void CustomizationItemsTable::buildView()
{
    table_ = CCModTableView::create(this, CCSize2D(kRowWidth, height));
    if (!table_)
        return;
    table_->setDirection(kCCScrollViewDirectionVertical);
    table_->setTableDelegate(this);
    table_->setFillOrder(kCCTableViewFillTopDown);
    table_->setTouchEnabled(touchOn);
    addChild(table_);
    table_->reloadData();
}

void CustomizationItemsTable::refresh(bool keepOffset)
{
    // Read before the old view is dropped below, since the new view knows nothing of the old
    // scroll position.
    const float offsetY = table_ ? table_->getContentOffset().y : 0.0f;
    // This points into the old view; cellAtIndex sets it again when the worn piece's row is built.
    selectedCell = nullptr;
    loadItems();
    if (table_) {
        // A touch on the old view may be what asked for this: it lives to the end of the frame.
        table_->retain();
        table_->autorelease();
        table_->removeFromParent(true);
        table_ = nullptr;
        // The retained view still holds its cells until the end of the frame. Cutting them off now
        // keeps their late destruction from reaching a table that already tracks new cells.
        forgetCells();
    }
    buildView();
    if (keepOffset && table_)
        table_->setContentOffset(CCPoint2D(0, offsetY), false);
}

void CustomizationItemsTable::setTableTouchEnabled(bool on)
{
    // Remembered as well as applied, because refresh replaces the view and buildView takes the
    // setting from here.
    touchOn = on;
    if (table_)
        table_->setTouchEnabled(on);
}

CCSize2D CustomizationItemsTable::cellSize(CCModTableView*)
{
    return CCSize2D(kRowWidth, kRowHeight);
}

uint32_t CustomizationItemsTable::numberOfCells(CCModTableView*)
{
    // Rounds up so that an odd last piece gets a row: 5 items give 3 rows, 0 items give none.
    return static_cast<uint32_t>((items.size() + 1) / 2);
}

CCTableViewCell* CustomizationItemsTable::cellAtIndex(CCModTableView* table, uint32_t index)
{
    auto* row = table ? dynamic_cast<DetectiveTableCell*>(table->dequeueCell()) : nullptr;
    if (row) {
        // A reused row still carries the cells of its former index, so they are removed before the
        // new pair is added.
        row->removeAllChildren(true);
    } else {
        row = new DetectiveTableCell(kRowWidth, kRowHeight);
        row->autorelease();
    }
    row->setIndex(index);
    float barWidth = kRowWidth;
    float barHeight = kRowHeight;
    if (CCSprite* bar = CCSprite::createFromFrameName("mirror_bar_lines.png")) {
        barWidth = bar->getContentSize().width;
        barHeight = bar->getContentSize().height;
        bar->setPosition(CCPoint2D(barWidth / 2, barHeight / 2));
        row->addChild(bar, -1);
    }
    for (size_t side = 0; side < 2; ++side) {
        // Row 3 shows items 6 and 7. With 7 items the right side stops at 7 >= 7 and the row keeps
        // one cell.
        const size_t n = 2 * index + side;
        if (n >= items.size())
            break;
        CustomizationItemCell* cell = CustomizationItemCell::create(items[n], this);
        if (!cell)
            continue;
        liveCells.push_back(cell);
        // The cells are centred at a quarter and three quarters of the bar; without the bar image
        // that is x 78 and 234 of 312.
        cell->setPosition(CCPoint2D((side == 0 ? 0.25f : 0.75f) * barWidth, 0.5f * barHeight));
        row->addChild(cell, 0, side == 0 ? kLeftCellTag : kRightCellTag);
        if (items[n]->id == selectedItemId) {
            cell->select();
            selectedCell = cell;
        }
    }
    row->setTag(kRowTag);
    return row;
}

void CustomizationItemsTable::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point)
{
    if (cell)
        onCellTouched(static_cast<int>(cell->getIndex()), point);
}

void CustomizationItemsTable::onCellTouched(int row, const CCPoint2D& point)
{
    if (row < 0 || !table_)
        return;
    CCTableViewCell* rowNode = table_->findCell(static_cast<uint32_t>(row));
    if (!rowNode)
        return;
    const bool left = point.x < kRowWidth / 2;
    // The right half of an odd last row is empty: with 5 items, row 2 would need item 5.
    if (!left && static_cast<size_t>(2 * row + 1) >= items.size())
        return;
    auto* cell = dynamic_cast<CustomizationItemCell*>(rowNode->findChildByTag(left ? kLeftCellTag : kRightCellTag));
    if (!cell)
        return;
    CustomizationItem* item = cell->getItem();
    // While cells are disabled for the tutorial, just the piece the tutorial names still reacts.
    if (!screen->areItemCellsEnabled() && item->id != screen->getTutorialItemIndex())
        return;
    // The point arrives in the row's space, while hitsButton is given one relative to the cell's
    // position.
    const CCPoint2D inCell(point.x - cell->getPositionX(), point.y - cell->getPositionY());
    if (!cell->hitsButton(inCell))
        return;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    bool bought = false;
    if (!item->owned && profile) {
        const bool money = item->currency == 1;
        const int balanceKey = money ? ProfileValueMoney : ProfileValueSugar;
        const int balance = profile->getInt(balanceKey);
        // A balance equal to the price is enough: 100 against 100 passes and leaves 0. With less,
        // the screen is asked for a purchase and the touch ends without a charge.
        if (balance < item->price) {
            screen->requestPurchase(false);
            return;
        }
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBuyCosmetic(
            new AnalyticsEvent, item->getShortName(), money ? item->price : 0, money ? 0 : item->price, profile->level));
        profile->setInt(balanceKey, balance - item->price);
        TopBar::bumpCounter(true, money ? 0 : 1, true);
        MinigameEventBus::post(new AchievementEventBuyDetectivePart());
        bought = true;
    }
    if (cell == selectedCell)
        return;
    if (!bought)
        AudioManager::getInstance()->playEffect(kSoundButton);
    if (cell->select()) {
        if (selectedCell)
            selectedCell->deselect();
        // The screen answers this event by recounting the new marker of its current tab.
        MinigameEventBus::post(new EventCustomizationCategoryCheck());
        selectedCell = cell;
        screen->selectItem(item);
        selectedItemId = item->id;
        if (!screen->areItemCellsEnabled() && item->id == screen->getTutorialItemIndex()) {
            // Status 2 marks the step as done, which lets advanceTutorial try the next one.
            TutorialManager::sharedManager()->setStepStatus(kItemsTutorialStep, 2);
            screen->advanceTutorial();
        }
    }
    // This replaces the view, so cell and the row found above must not be used after it.
    refresh(true);
}

void CustomizationItemsTable::onObjectDestroyed(CCNode* object)
{
    liveCells.erase(std::remove(liveCells.begin(), liveCells.end(), object), liveCells.end());
    if (object && object == selectedCell) {
        selectedCell->deselect();
        selectedCell = nullptr;
    }
}

CCRect2D CustomizationItemsTable::itemRect(int itemId)
{
    const float w = kRowWidth / 2;
    const float h = kRowHeight;
    // Half a column plus a tenth of one: with w at 156 the left column starts 78 + 15.6 = 93.6 to
    // the right of the table's position.
    const float x = getPositionX() + w * 0.5f + w / 10;
    const float topY = getPositionY() + height - h;
    CCRect2D rect(x, topY, w, h);
    if (!table_)
        return rect;
    // Rows stand in index order from the top.
    for (int row = 0; row < static_cast<int>(numberOfCells(table_)); ++row) {
        // A row without a node is passed over, so a piece in it ends with the top left rectangle.
        CCTableViewCell* node = table_->findCell(static_cast<uint32_t>(row));
        if (!node || node->getTag() != kRowTag)
            continue;
        auto* leftCell = dynamic_cast<CustomizationItemCell*>(node->findChildByTag(kLeftCellTag));
        if (!leftCell)
            continue;
        auto* rightCell = dynamic_cast<CustomizationItemCell*>(node->findChildByTag(kRightCellTag));
        // Row 2 lies 202 below the top row. The scroll offset takes no part, so the result fits a
        // list standing at its top.
        const float y = topY - static_cast<float>(row) * h;
        if (leftCell->getItem()->id == itemId)
            return CCRect2D(x, y, w, h);
        if (rightCell && rightCell->getItem()->id == itemId)
            return CCRect2D(x + w, y, w, h);
    }
    return rect;
}
