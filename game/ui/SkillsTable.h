// The list of abilities in the minigame HUD's lower part: the tools of the minigame's type (with a buy button
// while a tool's stock is empty) or the skills the running scene holds. A touched row is checked (usable now,
// resources, stock, uses left; an empty tool is bought for money or candy) and the scene is told over the bus
// to wait for targets, use the ability, or cancel.
#pragma once
#include <vector>

#include "game/foundation/MinigameEventListener.h"
#include "game/ui/DetectiveTableNode.h"

class Ability;
class Case;
class TabbedGUI;

class SkillsTable : public DetectiveTableNode, public MinigameEventListener {
public:
    enum Kind { kSkills = 0, kTools = 1 };
    static constexpr float kRowHeight = 106;
    static constexpr int kBuyButtonTag = 77;
    static constexpr int kCancelSound = 63;

    static SkillsTable* create(float width, float height, TabbedGUI* owner, int minigameType, Case* caseRecord,
                               int kind);

    void registerEvents() override;
    bool handleEvent(MinigameEvent* event) override;

    // The list again from its sources; the same number of rows only reloads the view.
    void rebuildList();
    // What a touch on the ability's row (or the final-ability button) leads to.
    void checkSelection(Ability* ability);
    // The price of one unit of the tool as paid: money prices times the tool price factor.
    static int toolPrice(const Ability* tool);

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table,
                                                    uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

    const std::vector<Ability*>& getAbilities() const { return abilities_; }
    int indexOf(const Ability* ability) const;
    int getWaitingRow() const { return waitingRow_; }
    int getKind() const { return kind_; }
    // Tests and the tutorial: the row of the ability as drawn now (null when it is not shown).
    engine::extension::CCTableViewCell* findRow(const Ability* ability) const;

private:
    SkillsTable(float width, float height, TabbedGUI* owner, int minigameType, Case* caseRecord, int kind);
    using DetectiveTableNode::init;
    bool initTable();
    std::vector<Ability*> listAbilities() const;
    void resetRows();
    void setWaiting(Ability* ability);
    // Posts "waiting" for an interactive ability, "activated" otherwise.
    static void postGo(Ability* ability);
    bool touchedBuyButton() const;
    bool buyTool(Ability* tool);
    bool hasShortResource(const Ability* ability);
    void drawRow(engine::extension::CCTableViewCell* cell, uint32_t index);
    engine::CCNode* makeBuyButton(const Ability* tool);

    TabbedGUI* owner_;
    int minigameType_;
    Case* case_;
    int kind_;
    float width_;
    float height_;
    std::vector<Ability*> abilities_;
    int waitingRow_ = -1;
    int boughtRow_ = -1;
    engine::CCPoint2D lastTouch_;
    engine::extension::CCTableViewCell* touchedCell_ = nullptr;
    bool finalToggle_ = false;
};
