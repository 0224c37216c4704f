// The skills screen's scrollable tree: one tall cell holding a button per skill row, the lines that join them
// (tilted by the screen's seeded angles, dashed while not bought), the tiled background and the four column
// shades. It opens at its bottom; a touch on a button selects that skill on the screen.
#pragma once
#include <vector>

#include "game/ui/DetectiveTableNode.h"

namespace engine {
class CCSpriteBatchNode;
namespace extension {
class CCTableViewCell;
}
}

class SkillButton;
class SkillsScene;

class SkillsButtonsTable : public DetectiveTableNode {
public:
    static constexpr float kCellHeight = 1428;
    static constexpr int kTouchSound = 63;

    // The angles are the owner's (it keeps them for the screen's life).
    static SkillsButtonsTable* create(SkillsScene* owner, const std::vector<float>* angles, float width, float height);
    ~SkillsButtonsTable() override;

    // The view's vertical content offset; 0 without a view.
    float getScrollOffset() const;
    void setScrollOffset(float y);

    // Column width and first column's left edge for a window of that width.
    static float columnWidth(float windowWidth) { return windowWidth < 1024 ? 100.0f : 120.0f; }
    static float columnOrigin(float windowWidth) { return windowWidth < 1024 ? 40.0f : 30.0f; }

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::CCSize2D cellSizeAt(engine::extension::CCModTableView* table, uint32_t index) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table,
                                                    uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    bool hasUniformSize() override { return false; }
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

    const std::vector<SkillButton*>& getButtons() const { return buttons_; }
    engine::CCSpriteBatchNode* getBatch() const { return batch_; }
    engine::extension::CCTableViewCell* getCell() const { return cell_; }
    // How many connecting lines the tree drew, and how many of them were turned by an angle of the list.
    int getLineCount() const { return lineCount_; }

private:
    SkillsButtonsTable(SkillsScene* owner, const std::vector<float>* angles, float width, float height);
    using DetectiveTableNode::init;
    bool initTable();
    void buildTree();

    SkillsScene* owner_;
    const std::vector<float>* angles_;
    float width_;
    float height_;
    engine::extension::CCTableViewCell* cell_ = nullptr;
    engine::CCSpriteBatchNode* batch_ = nullptr;
    std::vector<SkillButton*> buttons_;
    int lineCount_ = 0;
};
