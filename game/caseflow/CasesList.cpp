/*
 * Builds the scrolling table for one category's cases and turns taps on it into opened files. The
 * row number ties the parts together: rows 0 and cellCount - 1 are blank, and row n shows cases[n
 * - 1], both when a card is built and when it is tapped. The case vector and the cell count are
 * filled before the table is created, because the table asks this object for its rows. A swipe
 * event sets a flag that makes the next tap be dropped.
 */
#include "game/caseflow/CasesList.h"

#include <algorithm>

#include "engine/core/CCDirector.h"
#include "game/caseflow/CaseFile.h"
#include "game/caseflow/CasesSelectorScreen.h"
#include "game/caseflow/DrawerCaseFileContent.h"
#include "game/foundation/Case.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"

using namespace engine;
using engine::extension::CCTableViewCell;

CasesList* CasesList::create(CasesSelectorScreen* owner, int category)
{
    auto* list = new CasesList();
    if (!list->initWithCategory(owner, category)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

// The bus was handed this object as a listener, and the selector replaces its list on category
// changes, so a deleted list must not stay subscribed.
CasesList::~CasesList() { MinigameEventBus::unsubscribeAll(this); }

void CasesList::sortByNumber(std::vector<Case*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Case* a, const Case* b) { return a->number < b->number; });
}

bool CasesList::initWithCategory(CasesSelectorScreen* screen, int category)
{
    if (!CCLayer::init()) return false;
    owner = screen;
    lastBuiltIndex = -1;
    int state = -1;
    cases = getUnlockedCasesOfType(category, &state);
    sortByNumber(cases);
    // 5 cases give 7 rows, with the cases in rows 1 to 5. A category without cases still gives 2
    // rows, both blank.
    cellCount = static_cast<uint32_t>(cases.size()) + 2;
    CCSize2D win = CCDirector::instance()->getWinSize();
    table = ExtendedModTableView::create(this, CCSize2D(win.width, win.height / 2.5f + 50.0f));
    if (!table) return false;
    table->setDirection(extension::kCCScrollViewDirectionVertical);
    table->setTableDelegate(this);
    table->setSwipeDetection(true);
    table->setFillOrder(ExtendedModTableView::kTopDown);
    table->setPosition(CCPoint2D(0.0f, 312.0f));
    addChild(table);
    table->reloadData();
    // Start at the first unsolved case in number order; the + 1 steps over the top blank. When all
    // cases are solved, no scroll is made.
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i]->solved) {
            table->scrollToRow(static_cast<int>(i) + 1);
            break;
        }
    }
    table->updateCaseFiles();
    registerEvents();
    return true;
}

CCSize2D CasesList::cellSize(ExtendedModTableView*)
{
    return CCSize2D(CCDirector::instance()->getWinSize().width, kCellHeight);
}

CCSize2D CasesList::cellSizeAt(ExtendedModTableView* t, uint32_t) { return cellSize(t); }

uint32_t CasesList::numberOfCells(ExtendedModTableView*) { return cellCount; }

CCTableViewCell* CasesList::cellAtIndex(ExtendedModTableView* t, uint32_t index)
{
    CCTableViewCell* cell = t->dequeueCell();
    // A reused cell still holds the card of its former row.
    if (cell)
        cell->removeAllChildren(true);
    else
        cell = CCTableViewCell::create();
    cell->setIndex(index);
    CaseFile* card = CaseFile::create();
    bool blank = index == 0 || index == cellCount - 1;
    DrawerCaseFileContent* content =
        blank ? DrawerCaseFileContent::createBlank() : DrawerCaseFileContent::create(cases[index - 1], false);
    card->setContent(content ? content : DrawerCaseFileContent::createBlank());
    // Compared unsigned: the first card built, with the last index still -1, also starts lowered.
    if (index <= static_cast<uint32_t>(lastBuiltIndex)) {
        card->setOffsetY(kLoweredOffset);
        card->setScrollFactor(0.0f);
    }
    // Building row 5 after row 4 leaves the card in place; scrolling back to row 3 after row 5
    // gives 3 <= 5 and lowers it.
    lastBuiltIndex = static_cast<int>(index);
    card->setPosition(CCPoint2D(CCDirector::instance()->getWinSize().width / 2.0f, kCellHeight / 2.0f));
    cell->addChild(card, 0, ExtendedScrollView::kCardTag);
    return cell;
}

void CasesList::cellTouched(ExtendedModTableView*, CCTableViewCell* cell, const CCPoint2D&)
{
    if (justSwiped) {
        justSwiped = false;
        return;
    }
    // A null cell counts as row 0 and is turned away with the blanks, which keeps index - 1 within
    // the vector.
    uint32_t index = cell ? cell->getIndex() : 0;
    if (index == 0 || index >= cellCount - 1 || !owner) return;
    CaseFile* file = CaseFile::create();
    DrawerCaseFileContent* content = DrawerCaseFileContent::create(cases[index - 1], true);
    if (!content) return;
    file->setContent(content);
    owner->openCaseFile(file);
}

bool CasesList::handleEvent(MinigameEvent* event)
{
    // Only notes the swipe; the selector handles the same event and changes the category. The flag
    // stays set until the next cellTouched clears it.
    if (event && event->getId() == kEventHorizontalSwipe) justSwiped = true;
    return false;
}

void CasesList::registerEvents() { MinigameEventBus::subscribe(this, kEventHorizontalSwipe); }

void CasesList::setTableTouchEnabled(bool on)
{
    if (table) table->setTouchEnabled(on);
}

void CasesList::setScrollEnabled(bool on)
{
    if (table) table->setScrollEnabled(on);
}

CCRect2D CasesList::getCellRect()
{
    CCSize2D size = cellSize(table);
    return CCRect2D(0.074f * size.width, 0.0f, 0.85f * size.width, size.height);
}
