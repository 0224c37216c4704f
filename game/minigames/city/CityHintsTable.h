// The hints tab of the city minigame: a first row with the objective, then one row per hint of the map. A
// usable hint shows what it says, an unbought one the invitation and its price; the count hints and the "more
// hints" placeholder swap places with the scene's extra-hints flag (the hidden one collapses to height 0). A
// tap on a hint row activates a usable hint or buys one.
#pragma once
#include <string>
#include <vector>

#include "game/foundation/MinigameEventListener.h"
#include "game/ui/DetectiveTableCell.h"
#include "game/ui/DetectiveTableNode.h"

class Case;
class CityScene;
class HintDescriptionNode;
struct Hint;

class CityHintsTableCell : public DetectiveTableCell {
public:
    using DetectiveTableCell::DetectiveTableCell;
    HintDescriptionNode* getDescription() const { return description_; }
    void setDescription(HintDescriptionNode* description) { description_ = description; }

private:
    HintDescriptionNode* description_ = nullptr;
};

class CityHintsTable : public DetectiveTableNode, public MinigameEventListener {
public:
    static constexpr float kRowHeight = 64.0f;
    static constexpr int kActiveLayerTag = 5;

    // Null when the layer cannot initialise.
    static CityHintsTable* create(Case* caseRecord, CityScene* scene, const std::vector<Hint*>& hints, float width,
                                  float height);

    // The scene whose picks and icons the table serves (the tab bar makes it before the scene is built).
    void setScene(CityScene* scene) { scene_ = scene; }
    void registerEvents() override {}
    bool handleEvent(MinigameEvent*) override { return false; }

    // A usable hint is activated ("Hint activated"); another is bought when its resource covers
    // max(0, price - discount): the counter drops, the rows redraw, "Hint bought" is posted and sound 59 plays.
    // Buying does not activate it.
    void buyOrActivate(Hint* hint);

    void setStoryText(const std::string& text) { storyText_ = text; }
    const std::string& getStoryText() const { return storyText_; }
    // The hint a row shows (row 0 and rows outside the list: null).
    Hint* hintAtRow(int row) const;

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::CCSize2D cellSizeAt(engine::extension::CCModTableView* table, uint32_t index) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table,
                                                    uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}
    // A row's tap as the table would deliver it (tests and the tutorial).
    void onCellTouched(int row);

private:
    CityHintsTable(Case* caseRecord, CityScene* scene, const std::vector<Hint*>& hints, float width, float height);
    using DetectiveTableNode::init;
    bool initTable();
    bool extraHintsVisible() const;
    void drawRow(CityHintsTableCell* cell, int row);

    Case* case_;
    CityScene* scene_;
    std::vector<Hint*> hints_;
    std::string storyText_ = "storytext";
    float width_;
    float height_;
};
