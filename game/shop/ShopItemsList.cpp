/*
 * Shows shop objects in a two-column table, with header rows that open the subgroups.
 * buildEntries() filters and sorts the objects into `entries`, a flat array where row r owns
 * places 2r and 2r + 1 and null marks a header half or a gap. The table's callbacks read heights,
 * cells and touches from that array. Methods taking n count real items alone and translate through
 * entryOfShown(). While a touch is handled `dispatching` is set, and a reload asked for meanwhile
 * waits for update().
 */
#include "game/shop/ShopItemsList.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/CCDirector.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/extensions/CCTableViewCell.h"
#include "engine/render/CCLabelTTF.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/OfficePaint.h"
#include "game/office/ShopItemCell.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/shop/InAppPurchaseObject.h"
#include "game/shop/ShopSubgroup.h"
#include "game/ui/DetSprite.h"
#include "game/ui/DetectiveTableCell.h"

using namespace engine;
using namespace engine::extension;

namespace {

const CCColorRGB8 kHeaderBeige{195, 168, 129};
constexpr float kPaintRow = 60;
constexpr float kItemRow = 134;
constexpr float kHeaderRow = 60;
constexpr float kBonusHeaderRow = 90;

// The office slot whose candy bonus a subgroup's header shows (-1: none).
int officeSlotOfSubgroup(int subgroup)
{
    // Each pair is subgroup id, then office slot id: subgroup 7 shows the bonus of slot 9.
    static const std::pair<int, int> kSlots[] = {{4, 6},   {5, 12},  {6, 24},  {7, 9},   {9, 23}, {12, 2},
                                                 {14, 25}, {15, 26}, {16, 28}, {17, 29}, {18, 27}};
    for (const auto& [group, slot] : kSlots)
        if (group == subgroup)
            return slot;
    return -1;
}

// The slot of the subgroup when it carries a candy bonus, else null.
OfficeFurnitureSlot* bonusSlotOf(const ShopSubgroup* subgroup)
{
    const int id = subgroup ? officeSlotOfSubgroup(subgroup->id) : -1;
    OfficeFurnitureSlot* slot = id == -1 ? nullptr : ProfileManager::getInstance()->getOfficeCategory(id);
    // A bonus of -1 marks a slot without one, so callers get null for it just as for an unknown
    // subgroup.
    return slot && slot->candyBonusPerDelivery != -1.0f ? slot : nullptr;
}

ShopSubgroup* subgroupOf(IBuyableObject* item)
{
    const int id = item->getSubgroupId();
    return id == -1 ? nullptr : ProfileManager::getInstance()->getShopSubgroup(id);
}

bool isCaseSolved(int id)
{
    Case* c = Case::getCase(id);
    return c && c->solved;
}

} // namespace

ShopItemsList* ShopItemsList::create(OfficeScene* owner, OfficePopup* screen, const CCPoint2D& position,
                                     const std::vector<IBuyableObject*>& objects, float width, float height)
{
    auto* list = new ShopItemsList();
    list->owner = owner;
    list->screen = screen;
    list->width = width;
    list->height = height;
    if (!list->DetectiveTableNode::init()) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    // The first object decides the mode for good: reload() does not look again, so a list created
    // empty keeps the furniture layout. It must be known before buildEntries(), which sorts and
    // groups by it.
    list->paintList = !objects.empty() && dynamic_cast<OfficePaint*>(objects.front()) != nullptr;
    // The entries have to exist before the table is built, because its callbacks read them.
    list->buildEntries(objects, false);
    list->markSeen = true;
    list->buildTable(CCSize2D(width, height));
    if (list->table_)
        list->table_->setPosition(position);
    return list;
}

void ShopItemsList::buildEntries(const std::vector<IBuyableObject*>& objects, bool keepFlags)
{
    items = objects;
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    if (paintList) {
        std::sort(items.begin(), items.end(),
                  [](IBuyableObject* a, IBuyableObject* b) { return a->getSortOrder() < b->getSortOrder(); });
    } else {
        // The header pass below opens a subgroup at its first item, so members must end up side by
        // side. Items without a subgroup come first, then subgroups by ascending value, then sort
        // order within one. This relies on different subgroups having different values.
        std::sort(items.begin(), items.end(), [](IBuyableObject* a, IBuyableObject* b) {
            ShopSubgroup* sa = subgroupOf(a);
            ShopSubgroup* sb = subgroupOf(b);
            if (!sa != !sb)
                return !sa;
            if (sa && sb && sa != sb)
                return sa->value < sb->value;
            return a->getSortOrder() < b->getSortOrder();
        });
    }
    const bool sixSolved = isCaseSolved(6);
    bool anyOffer = false;
    for (IBuyableObject* item : items)
        anyOffer = anyOffer || item->isInAppOffer();
    // Ordinary objects stay. An offer of kind 0 waits until case 6 is solved; promo offers and
    // kind 9 are left out. The cast relies on isInAppOffer() being true for InAppPurchaseObject
    // alone.
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](IBuyableObject* item) {
                                   if (!item->isInAppOffer())
                                       return false;
                                   auto* offer = static_cast<InAppPurchaseObject*>(item);
                                   return (offer->kind == 0 && !sixSolved) || (anyOffer && offer->isPromoOffer()) ||
                                          offer->kind == 9;
                               }),
                items.end());
    entries.clear();
    subgroups.clear();
    headerRows.clear();
    if (!keepFlags)
        touchEnabled.clear();
    for (IBuyableObject* item : items) {
        ShopSubgroup* subgroup = paintList ? nullptr : subgroupOf(item);
        // A header needs a whole row, so an odd count is first padded with a null. For A without a
        // subgroup and B, C in one, the entries become A, null, null, null, B, C; after the header
        // there are 4, so its row is (4 - 1) / 2 = 1.
        if (subgroup && std::find(subgroups.begin(), subgroups.end(), subgroup) == subgroups.end()) {
            // subgroups and headerRows grow together: the k-th header row belongs to the k-th
            // subgroup, which rowHeight() and cellAtIndex() depend on.
            subgroups.push_back(subgroup);
            if (entries.size() % 2 == 1)
                entries.push_back(nullptr);
            entries.push_back(nullptr);
            entries.push_back(nullptr);
            headerRows.push_back(static_cast<int>((entries.size() - 1) / 2));
        }
        entries.push_back(item);
    }
    // Touch flags go by place in `entries`, not by object. A reload that keeps them leaves a flag
    // on its place even if another object has moved there.
    if (!keepFlags)
        touchEnabled.assign(entries.size(), true);
}

void ShopItemsList::reload(const std::vector<IBuyableObject*>& objects)
{
    // A second reload during the same touch replaces the pending objects, so the newest list wins.
    if (dispatching) {
        // The cells under the running touch stay until it returns.
        pendingObjects = objects;
        reloadPending = true;
        return;
    }
    buildEntries(objects, true);
    if (table_) {
        table_->reloadData();
    }
}

void ShopItemsList::update(float dt)
{
    DetectiveTableNode::update(dt);
    if (reloadPending && !dispatching) {
        // The flag is cleared and the objects are moved out first, so reload() works on its own
        // copy and the pending state is empty again.
        reloadPending = false;
        std::vector<IBuyableObject*> objects;
        objects.swap(pendingObjects);
        reload(objects);
    }
}

bool ShopItemsList::isHeaderRow(int row) const
{
    return std::find(headerRows.begin(), headerRows.end(), row) != headerRows.end();
}

float ShopItemsList::rowHeight(int row) const
{
    if (paintList)
        return kPaintRow;
    if (!isHeaderRow(row))
        return kItemRow;
    const size_t k = static_cast<size_t>(std::find(headerRows.begin(), headerRows.end(), row) - headerRows.begin());
    // The taller header is chosen by the slot's having a bonus, even while bonusLine() is still
    // empty because nothing has been delivered.
    return k < subgroups.size() && bonusSlotOf(subgroups[k]) ? kBonusHeaderRow : kHeaderRow;
}

// Gives the base chance and the current total as whole percentages, or an empty string when there
// is no bonus or no delivered variant. The total is the chosen variant's chance plus the base once
// per delivered variant; without a delivered choice the base stands in for the chosen chance.
// Fractions are cut: base 0.125, chosen 0.25 and 2 delivered show 12% and (0.25 + 0.125 * 2) * 100
// = 50%.
std::string ShopItemsList::bonusLine(const ShopSubgroup* subgroup)
{
    OfficeFurnitureSlot* slot = bonusSlotOf(subgroup);
    if (!slot)
        return "";
    const float base = slot->candyBonusPerDelivery;
    std::vector<SingleFurnitureItemDescription*> bought;
    for (SingleFurnitureItemDescription* variant : slot->unlockedItems())
        if (variant->delivered)
            bought.push_back(variant);
    const int delivered = static_cast<int>(bought.size());
    // The variant chosen last (the slot keeps them in order of choice) among the delivered ones.
    float chosen = base;
    for (SingleFurnitureItemDescription* variant : slot->chosenItems())
        if (std::find(bought.begin(), bought.end(), variant) != bought.end())
            chosen = variant->candyChance;
    if (delivered == 0)
        return "";
    StringDatabase* texts = StringDatabase::getInstance();
    char line[256];
    std::snprintf(line, sizeof line, "%s %i%%. %s %i%%.", texts->getText("OFC_F_BONUS_1").c_str(),
                  static_cast<int>(base * 100), texts->getText("OFC_F_BONUS_2").c_str(),
                  static_cast<int>((chosen + base * static_cast<float>(delivered)) * 100));
    return line;
}

CCSize2D ShopItemsList::cellSize(CCModTableView*)
{
    return CCSize2D(width, paintList ? kPaintRow : kItemRow);
}

CCSize2D ShopItemsList::cellSizeAt(CCModTableView*, uint32_t index)
{
    return CCSize2D(width, rowHeight(static_cast<int>(index)));
}

uint32_t ShopItemsList::numberOfCells(CCModTableView*)
{
    // Rounds up, so 5 entries take 3 rows and the last one has an empty right half.
    return static_cast<uint32_t>((entries.size() + 1) / 2);
}

CCTableViewCell* ShopItemsList::cellAtIndex(CCModTableView* table, uint32_t index)
{
    const int row = static_cast<int>(index);
    const float h = rowHeight(row);
    CCTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell) {
        // A reused cell still carries the content of the row it showed before, which would
        // otherwise lie under the new one.
        cell->removeAllChildren();
    } else {
        cell = new DetectiveTableCell(width, h);
        cell->autorelease();
    }
    if (isHeaderRow(row)) {
        const size_t k = static_cast<size_t>(std::find(headerRows.begin(), headerRows.end(), row) - headerRows.begin());
        if (k < subgroups.size())
            if (DetLocalizedLabelTTF* name = DetLocalizedLabelTTF::createCentered(
                    subgroups[k]->name.c_str(), getTypewriterCondensedFontName(), 31)) {
                name->setColor(kHeaderBeige);
                name->setPosition(CCPoint2D(width / 2, h - name->getContentSize().height));
                cell->addChild(name);
                const std::string bonus = bonusLine(subgroups[k]);
                if (!bonus.empty())
                    if (CCLabelTTF* line = CCLabelTTF::create(bonus.c_str(), getRegularFontName(), 18)) {
                        line->setColor(kHeaderBeige);
                        line->setAnchorPoint(CCPoint2D(0, 0.5f));
                        line->setPosition(CCPoint2D(0, name->getPositionY() - name->getContentSize().height));
                        cell->addChild(line, 0, kBonusLineTag);
                    }
                // This sprite is made just to measure the tile. If the picture is missing the
                // width is 0 and the rule is skipped, which also avoids dividing by zero.
                DetSprite* probe = DetSprite::createFromFrameName("header_line_tile.png");
                const float tile = probe ? probe->getContentSize().width : 0;
                if (tile > 0) {
                    const float nameWidth = name->getContentSize().width;
                    // Whole tiles that fit between the edge and the name, less a gap of a
                    // hundredth of the width: for width 600, name 200 and tile 10 it is (300 - 100
                    // - 6) / 10, cut to 19 a side.
                    const int count = static_cast<int>((width / 2 - nameWidth / 2 - width / 100) / tile);
                    for (int side = 0; side < 2; ++side)
                        for (int i = 0; i < count; ++i)
                            if (DetSprite* piece = DetSprite::createFromFrameName("header_line_tile.png")) {
                                piece->setAnchorPoint(CCPoint2D(0, 0.5f));
                                if (side == 0) {
                                    piece->setPosition(CCPoint2D(i * tile, name->getPositionY()));
                                } else {
                                    piece->setFlipX(true);
                                    // The right side is laid from the edge inwards, mirroring the
                                    // left: with width 600 and tile 10 the first piece starts at
                                    // 590, the next at 580.
                                    piece->setPosition(CCPoint2D(width - (i + 1) * tile, name->getPositionY()));
                                }
                                cell->addChild(piece);
                            }
                }
            }
        return cell;
    }
    for (int half = 0; half < 2; ++half) {
        // Row 3 shows entries 6 and 7. A null or a place past the end leaves that half blank.
        const size_t e = static_cast<size_t>(2 * row + half);
        if (e >= entries.size() || !entries[e])
            continue;
        ShopItemCell* item = ShopItemCell::createForShop(owner, screen, entries[e], markSeen);
        if (!item)
            continue;
        const CCSize2D s = item->getContentSize();
        item->setPosition(CCPoint2D(half == 0 ? s.width / 2 : width - s.width / 2, h / 2));
        // cellTouched() finds the touched half again by this tag.
        cell->addChild(item, 0, half == 0 ? kLeftTag : kRightTag);
    }
    return cell;
}

// Works out the entry from the cell's row and the half that was hit, then hands the touch to the
// item there. Headers, gaps and entries switched off ignore it, as does a touch arriving while
// another is being handled.
void ShopItemsList::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D& point)
{
    if (!cell || dispatching)
        return;
    const int row = static_cast<int>(cell->getIndex());
    const bool left = point.x < width / 2;
    const size_t e = static_cast<size_t>(2 * row + (left ? 0 : 1));
    if (e >= entries.size() || !entries[e])
        return;
    // A place beyond the stored flags counts as enabled; this can happen after a reload has made
    // the list longer.
    if (e < touchEnabled.size() && !touchEnabled[e])
        return;
    auto* item = dynamic_cast<ShopItemCell*>(cell->findChildByTag(left ? kLeftTag : kRightTag));
    if (!item)
        return;
    // The touch may close the shop, turn its page or reload this list: cell and list live until it returns.
    retain();
    cell->retain();
    item->retain();
    dispatching = true;
    item->onTouch(point);
    dispatching = false;
    item->release();
    cell->release();
    // The list lets go of itself last, since this may destroy it and no member may be read
    // afterwards.
    release();
}

// Turns the n-th real item, counted from 0, into its place in `entries`, or -1 if there are not
// that many. With A, null, null, null, B, C, item 1 is B at place 4. The null test comes first so
// that gaps do not advance the count.
int ShopItemsList::entryOfShown(int n) const
{
    int shown = 0;
    for (size_t e = 0; e < entries.size(); ++e)
        if (entries[e] && shown++ == n)
            return static_cast<int>(e);
    return -1;
}

// Turns touch off for the whole list; setItemTouchEnabled() can then let single items through.
void ShopItemsList::setAllItemsTouchEnabled()
{
    std::fill(touchEnabled.begin(), touchEnabled.end(), false);
}

void ShopItemsList::setItemTouchEnabled(int n, bool on)
{
    const int e = entryOfShown(n);
    if (e < 0)
        return;
    // Places added here start enabled, matching how cellTouched() treats places without a flag.
    if (static_cast<size_t>(e) >= touchEnabled.size())
        touchEnabled.resize(static_cast<size_t>(e) + 1, true);
    touchEnabled[static_cast<size_t>(e)] = on;
}

bool ShopItemsList::isLeftColumn(int n) const
{
    // Even places are the left column. An unknown n gives false, the same answer as for the right
    // column.
    const int e = entryOfShown(n);
    return e >= 0 && e % 2 == 0;
}

// Brings the row before the item's to the top, so the header or neighbour above it stays in view.
// Items in rows 0 and 1, and an unknown n, need no scrolling and leave the list where it is.
void ShopItemsList::scrollToItem(int n, float duration)
{
    const int e = entryOfShown(n);
    const int row = e < 0 ? 0 : e / 2;
    if (row - 1 < 0)
        return;
    CCModTableView* view = getTable();
    if (duration > 0 || !view) {
        scrollToCell(row - 1, duration);
        return;
    }
    // At once: the tutorial measures the row right after.
    float y = view->minOffset().y;
    for (int r = 0; r < row - 1; ++r)
        y += rowHeight(r);
    // The offset grows from its minimum by the heights of the rows to be hidden: for an item in
    // row 3 after rows of 60 and 134, it is the minimum plus 194.
    view->setContentOffset(CCPoint2D(view->minOffset().x, y), false);
}

// Counts just the entries that need delivery, so the result is not an n for the other methods. An
// id that is not found gives the number of such entries, not -1.
int ShopItemsList::furnitureItemIndex(int id) const
{
    int index = 0;
    for (IBuyableObject* entry : entries) {
        if (!entry || !entry->needsDelivery())
            continue;
        auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(entry);
        if (piece && piece->id == id)
            return index;
        ++index;
    }
    return index;
}

// The half row that the n-th item takes up, for the current scroll position. An unknown n gives
// the left half of row 0, and a list without a table gives an empty rectangle.
CCRect2D ShopItemsList::itemRect(int n)
{
    CCModTableView* view = getTable();
    if (!view)
        return CCRect2D();
    const int e = entryOfShown(n);
    const int row = e < 0 ? 0 : e / 2;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    float above = 0;
    for (int r = 0; r < row; ++r)
        above += rowHeight(r);
    const float h = rowHeight(row);
    // Horizontally the list is taken as centred in the window: a window 1000 wide and a list 600
    // wide give 200 for the left column and 500 for the right.
    float x = win.width / 2 - width / 2;
    if (e >= 0 && e % 2 == 1)
        x += width / 2;
    const CCPoint2D origin = getParent() ? getParent()->localToWorld(getPosition()) : getPosition();
    // Measured down from the top of the view, then raised by however far the list is scrolled from
    // its minimum offset. With origin 0, view height 800, 60 above and a row of 134, unscrolled, y
    // is 800 - 60 - 115.24 = 624.76.
    const float y = origin.y + view->getViewSize().height - above - 0.86f * h +
                    (view->getContentOffset().y - view->minOffset().y);
    return CCRect2D(x, y, width / 2, h);
}

CCRect2D ShopItemsList::buttonRect(int n)
{
    CCRect2D r = itemRect(n);
    // The button's area is a fixed share of the item's half. For width 600 it starts 131.5 into
    // the 300 wide half and is 155 wide, with half the row's height.
    r.origin.x += 0.85f * width / 4 + 4;
    r.size.width = width / 4 + 5;
    r.size.height /= 2;
    return r;
}

// The reverse of entryOfShown() for furniture: the result counts all real items and can be passed
// on as n to scrollToItem() or itemRect(). It is -1 when no piece has this id.
int ShopItemsList::shownIndexOfItem(int itemId) const
{
    int shown = 0;
    for (IBuyableObject* entry : entries) {
        if (!entry)
            continue;
        auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(entry);
        if (piece && piece->id == itemId)
            return shown;
        ++shown;
    }
    return -1;
}
