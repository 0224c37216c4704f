/*
 * Builds the tables under the panel's title strip and keeps the tab list, the current index and
 * category, and the table taking touches in step. initPart makes the tables hidden, then
 * showCategoryAt reveals one. A swipe arrives as an event and ends in switchCategory, which
 * records the new tab and leaves showing it to the panel's page turn. Tabs stand in the order
 * skills, tools, hints, and can be fewer than the tables, since a skills or tools table without
 * rows gets no tab. releaseTouch has to run before the part can go, because the touch dispatcher
 * holds it.
 */
#include "game/ui/TabbedGUIBotPart.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCTouchDispatcher.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/Ability.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/SkillsTable.h"
#include "game/ui/TabbedGUI.h"

using namespace engine;

namespace {
// Same number as TabbedGUI::kTouchPriority but a separate constant, so changing one leaves the
// other as it was.
constexpr int kTouchPriority = -6;
} // namespace

TabbedGUIBotPart::TabbedGUIBotPart(TabbedGUI* panel, Case* caseRecord, int minigameType, float width, float height)
    : panel_(panel), case_(caseRecord), minigameType_(minigameType), width_(width), height_(height)
{
}

TabbedGUIBotPart* TabbedGUIBotPart::create(TabbedGUI* panel, Case* caseRecord, int minigameType, float width,
                                           float height)
{
    auto* part = new TabbedGUIBotPart(panel, caseRecord, minigameType, width, height);
    return finishCreate(part, part->initPart());
}

bool TabbedGUIBotPart::initPart()
{
    if (!case_ || !CCNode::init())
        return false;
    MinigameScene* scene = MinigameScene::current();
    // Outside a minigame scene, or with no active abilities, there is no skills table at all and
    // the tools come first.
    const bool hasSkills = scene && !scene->getActiveAbilities().empty();
    CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    touchRegistered_ = true;
    setContentSize(CCSize2D(width_, height_));
    if (hasSkills) {
        skillsTable_ = SkillsTable::create(width_, height_, panel_, minigameType_, case_, SkillsTable::kSkills);
        if (skillsTable_) {
            skillsTable_->setSwipeDetection(true);
            if (!skillsTable_->getAbilities().empty())
                categories_.push_back(TabCategorySkills);
        }
    }
    toolsTable_ = SkillsTable::create(width_, height_, panel_, minigameType_, case_, SkillsTable::kTools);
    if (toolsTable_) {
        toolsTable_->setSwipeDetection(true);
        if (!toolsTable_->getAbilities().empty())
            categories_.push_back(TabCategoryTools);
    }
    HintsTableMaker makeHints = hintsTableMaker();
    if (minigameType_ == MinigameTypeCity && makeHints) {
        hintsTable_ = makeHints(case_, minigameType_, width_, height_);
        if (hintsTable_) {
            hintsTable_->setSwipeDetection(true);
            // The hints are a tab even without a row.
            categories_.push_back(TabCategoryHints);
        }
    }
    // Counts tables, not tabs: a skills table without rows still counts. A lone table gets its
    // swipe turned off below, as there is no other to turn to.
    const int tables = (skillsTable_ ? 1 : 0) + (toolsTable_ ? 1 : 0) + (hintsTable_ ? 1 : 0);
    for (DetectiveTableNode* table : {static_cast<DetectiveTableNode*>(skillsTable_),
                                      static_cast<DetectiveTableNode*>(toolsTable_), hintsTable_}) {
        if (!table)
            continue;
        table->setVisible(false);
        table->setTouchEnabled(false);
        addChild(table);
        if (tables == 1)
            table->setSwipeAllowed(false);
    }
    // Index 0 is the first tab in the list. With no tabs it is out of range, so the tools table is
    // shown, if there is one, and the current category stays -1.
    showCategoryAt(0, false);
    registerEvents();
    return true;
}

// Returns the stored pointer by reference, so registering a maker is an assignment to the result.
// While it is null, initPart makes no hints tab.
TabbedGUIBotPart::HintsTableMaker& TabbedGUIBotPart::hintsTableMaker()
{
    static HintsTableMaker maker = nullptr;
    return maker;
}

void TabbedGUIBotPart::registerEvents()
{
    MinigameEventBus::subscribe(this, kEventHorizontalSwipe);
}

bool TabbedGUIBotPart::handleEvent(MinigameEvent* event)
{
    if (event->getId() == kEventHorizontalSwipe) {
        // An event without a payload counts as false and turns to the next tab.
        auto* data = event->payloadAs<EventData<bool>>();
        // A finger moving right shows the previous tab.
        switchCategory(data && data->getValue());
    }
    return false;
}

void TabbedGUIBotPart::releaseTouch()
{
    // The director is asked for only if it exists, so a late teardown does not need one. Clearing
    // the flag makes a second call do nothing.
    CCTouchDispatcher* dispatcher = CCDirector::hasInstance() ? CCDirector::instance()->getTouchDispatcher() : nullptr;
    if (touchRegistered_ && dispatcher)
        dispatcher->removeDelegate(this);
    touchRegistered_ = false;
}

DetectiveTableNode* TabbedGUIBotPart::tableOf(int category) const
{
    switch (category) {
    case TabCategorySkills: return skillsTable_;
    case TabCategoryTools: return toolsTable_;
    case TabCategoryHints: return hintsTable_;
    default: return nullptr;
    }
}

void TabbedGUIBotPart::showCategoryAt(int index, bool animated)
{
    if (currentTable_) {
        currentTable_->setVisible(false);
        currentTable_->setTouchEnabled(false);
    }
    // An index past the list shows the tools and keeps the tab state as it was.
    const bool inRange = index >= 0 && index < getCategoryCount();
    int category = TabCategoryTools;
    if (inRange) {
        category = categories_[static_cast<size_t>(index)];
        currentCategory_ = category;
    }
    if (remaining_)
        remaining_->setVisible(category == TabCategoryHints);
    // A category without a table leaves currentTable_ as it was, so the table hidden at the top of
    // this method is shown again rather than leaving the part blank.
    if (DetectiveTableNode* table = tableOf(category))
        currentTable_ = table;
    if (currentTable_) {
        currentTable_->setVisible(true);
        currentTable_->setTouchEnabled(true);
        refresh();
    }
    if (inRange)
        currentIndex_ = index;
    if (animated && panel_ && getCategoryCount() > 1)
        panel_->playCoverFlip(this);
    // During initPart the part has no parent yet, so the panel's indicators are left alone until
    // it has been added.
    if (panel_ && getParent() == panel_)
        panel_->updatePageIndicators();
}

// A category that has no tab falls back to the first one.
void TabbedGUIBotPart::selectCategory(int category, bool animated)
{
    for (int i = 0; i < getCategoryCount(); ++i) {
        if (categories_[static_cast<size_t>(i)] == category) {
            showCategoryAt(i, animated);
            return;
        }
    }
    showCategoryAt(0, animated);
}

// Moves the index with wrap-around: with three tabs, previous from 0 gives 2 and next from 2 gives
// 0. The table itself is not swapped here, because the page turn shows the current tab while the
// cover hides the change. A single tab turns no page but still posts the event.
void TabbedGUIBotPart::switchCategory(bool previous)
{
    const int count = getCategoryCount();
    int index;
    if (previous)
        index = currentIndex_ <= 0 ? count - 1 : currentIndex_ - 1;
    else
        index = currentIndex_ >= count - 1 ? 0 : currentIndex_ + 1;
    // Reached with an empty list, where the wrap gives -1 or 0 and neither is a valid index.
    if (index < 0 || index >= count)
        return;
    currentIndex_ = index;
    currentCategory_ = categories_[static_cast<size_t>(index)];
    if (panel_ && count > 1)
        panel_->playCoverFlip(this);
    MinigameEventBus::post(new MinigameEventGUICategoryChanged());
}

// Adds the tabs in the same order as initPart, so the positions of those that remain keep their
// sequence.
void TabbedGUIBotPart::rebuildCategories()
{
    categories_.clear();
    if (skillsTable_) {
        skillsTable_->rebuildList();
        if (!skillsTable_->getAbilities().empty())
            categories_.push_back(TabCategorySkills);
    }
    if (toolsTable_) {
        toolsTable_->rebuildList();
        if (!toolsTable_->getAbilities().empty())
            categories_.push_back(TabCategoryTools);
    }
    if (hintsTable_) {
        hintsTable_->reloadTable();
        if (minigameType_ == MinigameTypeCity || minigameType_ == MinigameTypeSuspects)
            categories_.push_back(TabCategoryHints);
    }
    // The index follows the category, since a new tab can shift it. If the skills gain their first
    // row while the tools are shown, the list goes from {1} to {0, 1} and the index from 0 to 1. A
    // category no longer listed leaves the index unchanged.
    for (int i = 0; i < getCategoryCount(); ++i)
        if (categories_[static_cast<size_t>(i)] == currentCategory_)
            currentIndex_ = i;
}

bool TabbedGUIBotPart::addQuestionsTab(DetectiveTableNode* questions, CCNode* remaining)
{
    if (hintsTable_ || !questions)
        return false;
    const float lineHeight = remaining ? remaining->getContentSize().height : 0.0f;
    if (remaining) {
        remaining->setAnchorPoint(CCPoint2D(0, 0));
        remaining->setPosition(CCPoint2D(0, height_ - lineHeight));
        addChild(remaining);
        remaining_ = remaining;
    }
    hintsTable_ = questions;
    hintsTable_->setPosition(CCPoint2D(0, 0));
    hintsTable_->setVisible(false);
    hintsTable_->setTouchEnabled(false);
    hintsTable_->setSwipeDetection(true);
    addChild(hintsTable_);
    // The tab must be in the list before selectCategory looks for it, and remaining_ must be set
    // by then for the line to be shown with it.
    categories_.push_back(TabCategoryHints);
    selectCategory(TabCategoryHints, false);
    // Undoes the ban initPart puts on a lone table, now that there is another tab to swipe to.
    for (SkillsTable* table : {skillsTable_, toolsTable_})
        if (table)
            table->setSwipeAllowed(true);
    return true;
}

void TabbedGUIBotPart::refresh()
{
    if (currentTable_)
        currentTable_->reloadTable();
}

void TabbedGUIBotPart::setTableTouchEnabled(bool on)
{
    if (currentTable_)
        currentTable_->setTouchEnabled(on);
}

void TabbedGUIBotPart::setSwipeAllowed(bool allowed)
{
    for (DetectiveTableNode* table : {static_cast<DetectiveTableNode*>(skillsTable_),
                                      static_cast<DetectiveTableNode*>(toolsTable_), hintsTable_})
        if (table)
            table->setSwipeAllowed(allowed);
}

// Empty when the index has no tab, as happens when neither skills nor tools have rows and there
// are no hints.
std::string TabbedGUIBotPart::getTitleKey() const
{
    if (currentIndex_ < 0 || currentIndex_ >= getCategoryCount())
        return std::string();
    switch (categories_[static_cast<size_t>(currentIndex_)]) {
    case TabCategorySkills: return "TAB_SKILLS";
    case TabCategoryTools: return "TAB_TOOLS";
    case TabCategoryHints: return "TAB_HINTS";
    default: return std::string();
    }
}

// Touch and swipe stay on even when locked, so the player can still change tabs. It acts on the
// table shown at the time of the call; the lock is not stored for other tabs.
void TabbedGUIBotPart::setLocked(bool locked)
{
    if (!currentTable_)
        return;
    currentTable_->setTouchEnabled(true);
    currentTable_->setScrollEnabled(!locked);
    currentTable_->setAllCellsTouchable(!locked);
    currentTable_->setSwipeAllowed(true);
}

void TabbedGUIBotPart::setTableLocked(bool locked)
{
    if (currentTable_)
        currentTable_->setCellTouchesLocked(locked);
}

void TabbedGUIBotPart::highlightTool(int abilityId)
{
    if (!toolsTable_ || currentTable_ != toolsTable_)
        return;
    toolsTable_->setTouchEnabled(true);
    toolsTable_->setScrollEnabled(false);
    toolsTable_->setSwipeDetection(false);
    // All rows go off before the one goes on; the other way round the chosen row would be switched
    // off too. An ability without a row leaves none touchable.
    toolsTable_->setAllCellsTouchable(false);
    const int row = toolsTable_->indexOf(Ability::findById(abilityId));
    if (row >= 0)
        toolsTable_->setCellTouchable(row, true);
}

CCRect2D TabbedGUIBotPart::cellRectIn(SkillsTable* table, int abilityId)
{
    if (!table || currentTable_ != table)
        return CCRect2D(0, 0, 0, 0);
    const int row = table->indexOf(Ability::findById(abilityId));
    return row < 0 ? CCRect2D(0, 0, 0, 0) : table->cellRect(row);
}

CCRect2D TabbedGUIBotPart::getSkillCellRect(int abilityId)
{
    return cellRectIn(skillsTable_, abilityId);
}

CCRect2D TabbedGUIBotPart::getToolCellRect(int abilityId)
{
    return cellRectIn(toolsTable_, abilityId);
}
