/*
 * Feeds a table view with the objective in row 0 and the hints after it, so hint i of the list
 * sits in row i + 1. The table asks for the count, the sizes and the cells, and drawRow fills each
 * cell. A tap goes from cellTouched to onCellTouched, where the scene may claim it, and otherwise
 * on to buyOrActivate. The hints are shared plain pointers that nothing here frees, so they must
 * outlive the table.
 */
#include "game/minigames/city/CityHintsTable.h"

#include <algorithm>

#include "engine/core/CCLayer.h"
#include "engine/extensions/CCModTableView.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/city/Hint.h"
#include "game/minigames/city/HintDescriptionNode.h"
#include "game/ui/DetSprite.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUITopPart.h"

using namespace engine;
using namespace engine::extension;

namespace {
constexpr int kSoundHintBought = 59;
}

CityHintsTable::CityHintsTable(Case* caseRecord, CityScene* scene, const std::vector<Hint*>& hints, float width,
                               float height)
    : DetectiveTableNode(true), case_(caseRecord), scene_(scene), hints_(hints), width_(width), height_(height)
{
}

CityHintsTable* CityHintsTable::create(Case* caseRecord, CityScene* scene, const std::vector<Hint*>& hints,
                                       float width, float height)
{
    auto* table = new CityHintsTable(caseRecord, scene, hints, width, height);
    return finishCreate(table, table->initTable());
}

bool CityHintsTable::initTable()
{
    if (!DetectiveTableNode::init())
        return false;
    // Runs one step past the hints to cover the objective's row: 3 hints give 4 entries, the same
    // number numberOfCells reports.
    for (size_t i = 0; i <= hints_.size(); ++i)
        appendCellFlags(true, false);
    buildTable(CCSize2D(width_, height_));
    return true;
}

bool CityHintsTable::extraHintsVisible() const
{
    // Without a scene the extra hints count as hidden, so the table can be built before setScene
    // is called.
    return scene_ && scene_->areExtraHintsVisible();
}

Hint* CityHintsTable::hintAtRow(int row) const
{
    // With 3 hints, rows 1 to 3 map to entries 0 to 2; any other row gives null.
    if (row < 1 || row > static_cast<int>(hints_.size()))
        return nullptr;
    return hints_[static_cast<size_t>(row - 1)];
}

CCSize2D CityHintsTable::cellSize(CCModTableView*)
{
    return CCSize2D(width_, kRowHeight);
}

// A hidden row gets height 0 but is still counted, so row numbers stay the same when the flag
// changes. Kinds not listed here collapse as well.
CCSize2D CityHintsTable::cellSizeAt(CCModTableView*, uint32_t index)
{
    if (index == 0)
        return CCSize2D(width_, kRowHeight);
    const Hint* hint = hintAtRow(static_cast<int>(index));
    if (!hint)
        return CCSize2D();
    switch (hint->kind) {
    case HintKindCondition:
        return CCSize2D(width_, kRowHeight);
    case HintKindCount:
        return CCSize2D(width_, extraHintsVisible() ? kRowHeight : 0.0f);
    case HintKindPlaceholder:
        return CCSize2D(width_, extraHintsVisible() ? 0.0f : kRowHeight);
    default:
        return CCSize2D();
    }
}

uint32_t CityHintsTable::numberOfCells(CCModTableView*)
{
    return static_cast<uint32_t>(hints_.size() + 1);
}

CCTableViewCell* CityHintsTable::cellAtIndex(CCModTableView* table, uint32_t index)
{
    const CCSize2D size = cellSizeAt(table, index);
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; either way a new one is made.
    auto* cell = dynamic_cast<CityHintsTableCell*>(table ? table->dequeueCell() : nullptr);
    if (!cell) {
        cell = new CityHintsTableCell(size.width, size.height);
        cell->autorelease();
    }
    // A reused cell may come from a row of another height, even a collapsed one, so the size is
    // set every time.
    cell->setSize(size.width, size.height);
    cell->removeAllChildren();
    // The old description was just removed with the children, and drawRow can return without
    // setting a new one, so the pointer must not be left behind.
    cell->setDescription(nullptr);
    drawRow(cell, static_cast<int>(index));
    return cell;
}

void CityHintsTable::drawRow(CityHintsTableCell* cell, int row)
{
    CCSprite* background = DetSprite::createFromFrameName("list_element_001.png");
    float x = 0.0f;
    if (background) {
        background->setAnchorPoint(CCPoint2D(0, 0));
        background->setPosition(CCPoint2D(0, 2));
        const float width = background->getContentSize().width;
        // The image is stretched to the full row width; the test avoids a division by zero.
        if (width > 0)
            background->setScaleX(width_ / width);
        x = background->getPositionX();
        cell->addChild(background);
    }
    if (row == 0) {
        RVKLabelTTF* story = RVKLabelTTF::create(storyText_.c_str(), getRegularFontName(), CCSize2D(width_ - 20, 64),
                                                 CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignMiddle, 20);
        if (story) {
            story->setColor(CCColorRGB8{0, 0, 0});
            story->setAnchorPoint(CCPoint2D(0, 0.5f));
            story->setPosition(CCPoint2D(x + 10, 32));
            cell->addChild(story, 1);
        }
        return;
    }
    Hint* hint = hintAtRow(row);
    if (!hint)
        return;
    const bool extra = extraHintsVisible();
    // Must match cellSizeAt: the kinds that collapse there get no description here.
    if ((hint->kind == HintKindCount && !extra) || (hint->kind == HintKindPlaceholder && extra))
        return;
    HintDescriptionNode* description = HintDescriptionNode::create(hint, case_, row, this, 0.9f * width_);
    if (!description)
        return;
    description->setAnchorPoint(CCPoint2D(0, 0.5f));
    // With the anchor at mid-height, y 32 centres the text in a row of 64.
    description->setPosition(CCPoint2D(x + 15, 32));
    cell->addChild(description, 1);
    cell->setDescription(description);
    // The shade is drawn over the description, which has order 1, and is stronger once the hint is
    // shown. It starts at -8 and is 8 wider than the row, so it ends exactly at the right edge.
    if (hint->active) {
        const uint8_t opacity = hint->shown ? 100 : 39;
        if (CCLayerColor* shade = CCLayerColor::create(CCColorRGBA8{63, 21, 0, opacity}, width_ + 8, 65)) {
            shade->setPosition(CCPoint2D(-8, 3));
            cell->addChild(shade, kActiveLayerTag, kActiveLayerTag);
        }
    }
}

void CityHintsTable::cellTouched(CCModTableView*, CCTableViewCell* cell, const CCPoint2D&)
{
    if (cell)
        onCellTouched(static_cast<int>(cell->getIndex()));
}

void CityHintsTable::onCellTouched(int row)
{
    // These checks come before the scene's pick, so a locked table, the objective's row or an
    // untouchable row cannot feed a waiting ability either.
    if (areCellTouchesLocked() || row == 0 || !isCellTouchable(row))
        return;
    Hint* hint = hintAtRow(row);
    if (!hint)
        return;
    // A waiting ability that picks a hint takes the tap.
    if (scene_ && scene_->pickHint(hint))
        return;
    buyOrActivate(hint);
}

void CityHintsTable::buyOrActivate(Hint* hint)
{
    if (!hint || !case_)
        return;
    // A usable hint costs nothing: only the event is posted, and the resource is not touched.
    if (hint->isUsable()) {
        MinigameEventBus::post(new MinigameEventHintActivated(new MinigameEventHintActivated::Payload(hint)));
        return;
    }
    // A price of 5 with a discount of 2 costs 3; a discount of 7 costs 0 rather than adding to the
    // resource.
    const int price = std::max(0, hint->price - hint->discount);
    const int counter = case_->getResource(hint->priceResource);
    // With too little of the resource the tap ends here, before anything has changed and without
    // an event or a sound.
    if (counter < price)
        return;
    case_->setResource(hint->priceResource, counter - price);
    if (scene_ && scene_->getTabBar())
        if (TabbedGUITopPart* top = scene_->getTabBar()->getTopPart())
            top->refreshResource(hint->priceResource);
    // Set before the reload and the event, so that the redrawn rows and the event's receivers find
    // the hint already bought.
    hint->boughtThisRun = true;
    reloadTable();
    MinigameEventBus::post(new MinigameEventHintBought(new MinigameEventHintBought::Payload(hint, hint->index)));
    AudioManager::getInstance()->playEffect(kSoundHintBought);
}
