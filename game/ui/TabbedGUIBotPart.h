// The lower half of the minigame tab bar: the skills and tools tables, one shown at a time, switched like pages
// by the page buttons or a horizontal swipe over a table (with wrap-around). The city map's hints make a third
// tab; the suspect line-up's questions make it there, added by its scene.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCNode.h"
#include "engine/core/CCTouchDelegate.h"
#include "game/foundation/MinigameEventListener.h"

class Case;
class DetectiveTableNode;
class SkillsTable;
class TabbedGUI;

enum TabCategory { TabCategorySkills = 0, TabCategoryTools = 1, TabCategoryHints = 2 };

class TabbedGUIBotPart : public engine::CCNode, public engine::CCTouchDelegate, public MinigameEventListener {
public:
    // Makes the hints tab's table for a minigame type (null for none). The city map's library registers its
    // hints table here before it builds its scene; the interface cannot reach that library itself.
    using HintsTableMaker = DetectiveTableNode* (*)(Case* caseRecord, int minigameType, float width, float height);
    static HintsTableMaker& hintsTableMaker();

    // Null without a case.
    static TabbedGUIBotPart* create(TabbedGUI* panel, Case* caseRecord, int minigameType, float width, float height);

    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return false; }
    void registerEvents() override;
    bool handleEvent(MinigameEvent* event) override;

    void showCategoryAt(int index, bool animated);
    void selectCategory(int category, bool animated);
    void showCurrentCategory() { showCategoryAt(currentIndex_, false); }
    void switchCategory(bool previous);
    // After a tool was unlocked: the tab list again; the shown table stays.
    void rebuildCategories();
    // The line-up's questions tab (category 2), selected at once: the remaining-questions line stands at the
    // top, the questions table under it. The line-up's scene makes both at this part's width (the table as high
    // as the part less the line), since this library cannot reach their kind. False, and nothing added, when the
    // part has a category-2 table already or the table is missing.
    bool addQuestionsTab(DetectiveTableNode* questions, engine::CCNode* remaining);
    void refresh();
    void setTableTouchEnabled(bool on);
    void setSwipeAllowed(bool allowed);
    // The current table takes touches; locked, it neither scrolls nor lets a cell be touched.
    void setLocked(bool locked);
    // The current table ignores touches on its rows while locked.
    void setTableLocked(bool locked);
    // Only while the tools are shown: the tool's row alone can be touched, and the table holds still.
    void highlightTool(int abilityId);
    // The world rectangle of the ability's row while its table is shown; zero otherwise.
    engine::CCRect2D getSkillCellRect(int abilityId);
    engine::CCRect2D getToolCellRect(int abilityId);
    void releaseTouch();

    int getCurrentIndex() const { return currentIndex_; }
    int getCurrentCategory() const { return currentCategory_; }
    int getCategoryCount() const { return static_cast<int>(categories_.size()); }
    const std::vector<int>& getCategories() const { return categories_; }
    std::string getTitleKey() const;
    DetectiveTableNode* getCurrentTable() const { return currentTable_; }
    SkillsTable* getSkillsTable() const { return skillsTable_; }
    SkillsTable* getToolsTable() const { return toolsTable_; }
    DetectiveTableNode* getHintsTable() const { return hintsTable_; }
    engine::CCNode* getRemainingLine() const { return remaining_; }

private:
    TabbedGUIBotPart(TabbedGUI* panel, Case* caseRecord, int minigameType, float width, float height);
    using engine::CCNode::init;
    bool initPart();
    DetectiveTableNode* tableOf(int category) const;
    engine::CCRect2D cellRectIn(SkillsTable* table, int abilityId);

    TabbedGUI* panel_;
    Case* case_;
    int minigameType_;
    float width_;
    float height_;
    SkillsTable* skillsTable_ = nullptr;
    SkillsTable* toolsTable_ = nullptr;
    DetectiveTableNode* hintsTable_ = nullptr;
    engine::CCNode* remaining_ = nullptr;  // shown with category 2 only
    DetectiveTableNode* currentTable_ = nullptr;
    int currentIndex_ = 0;
    int currentCategory_ = -1;
    std::vector<int> categories_;
    bool touchRegistered_ = false;
};
