/*
 * Lays the whole skill tree out once inside a single tall cell and hands that cell to the table
 * view for scrolling. buildTree walks the tree's rows, registers a button for each drawn one with
 * the owning scene and puts lines, background and shades into one sprite batch. A touch is matched
 * against the buttons' boxes and passed to the scene as a skill id. Nothing here follows later
 * changes to the records, so the scene makes a new table after a purchase or a reset.
 */
#include "game/shop/SkillsButtonsTable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/SkillTree.h"
#include "game/rules/Ability.h"
#include "game/shop/SkillButton.h"
#include "game/shop/SkillsScene.h"
#include "game/ui/DetectiveTableCell.h"

using namespace engine;
using namespace engine::extension;

namespace {

CCSprite* batchSprite(const char* frameName)
{
    // A missing frame gives null, and the callers then leave that sprite out.
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameName);
    return frame ? CCSprite::createFromFrame(frame) : nullptr;
}

// The record a row shows: its first level, or the last of the bought levels from the first on.
SkillRecord* shownRecord(const SkillTier& row)
{
    // The row must not be empty; buildTree passes over empty rows before calling this.
    SkillRecord* shown = row.front().get();
    if (!shown->bought || shown->link == -1)
        return shown;
    // With levels 1 and 2 of three bought, the loop stops at level 3 and level 2 is shown.
    for (const auto& record : row) {
        if (!record->bought)
            break;
        shown = record.get();
    }
    return shown;
}

} // namespace

SkillsButtonsTable::SkillsButtonsTable(SkillsScene* owner, const std::vector<float>* angles, float width, float height)
    : DetectiveTableNode(true), owner_(owner), angles_(angles), width_(width), height_(height)
{
}

SkillsButtonsTable::~SkillsButtonsTable()
{
    // Gives back the reference that new left with this table in initTable.
    if (cell_)
        cell_->release();
}

SkillsButtonsTable* SkillsButtonsTable::create(SkillsScene* owner, const std::vector<float>* angles, float width,
                                               float height)
{
    auto* table = new SkillsButtonsTable(owner, angles, width, height);
    return finishCreate(table, table->initTable());
}

bool SkillsButtonsTable::initTable()
{
    if (!DetectiveTableNode::init())
        return false;
    // The cell has to exist before buildTree fills it, and be filled before the view built next
    // asks for it.
    cell_ = new DetectiveTableCell(width_, kCellHeight);
    buildTree();
    buildTable(CCSize2D(width_, height_));
    // The bottom of the tree (its first rows) shows first.
    setScrollOffset(0.0f);
    return true;
}

float SkillsButtonsTable::getScrollOffset() const
{
    return table_ ? table_->getContentOffset().y : 0.0f;
}

void SkillsButtonsTable::setScrollOffset(float y)
{
    if (table_)
        table_->setContentOffset(CCPoint2D(0.0f, y), false);
}

void SkillsButtonsTable::buildTree()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float d = columnWidth(win.width);
    const float x0 = columnOrigin(win.width);
    // Sprites of one batch share its texture, so the frames added to it must come from this sheet.
    // The buttons go straight into the cell instead.
    batch_ = CCSpriteBatchNode::createFromFile("ipad/gfx_gui.png", 29);
    if (batch_)
        cell_->addChild(batch_);
    // The owner lets go of the previous buttons before the new ones register.
    if (owner_)
        owner_->clearButtons();
    buttons_.clear();
    lineCount_ = 0;

    size_t nextAngle = 0;
    for (const auto& [treeId, rows] : getSkillTree()) {
        for (const auto& [rowId, row] : rows) {
            if (row.empty())
                continue;
            SkillRecord* record = shownRecord(row);
            if (!Ability::findById(record->abilityId))
                continue;
            // Set before the button is made, because a bought skill's counter "2/3" reads it.
            record->chainLength = static_cast<int>(row.size());
            SkillButton* button = SkillButton::create(record, false, true, true);
            if (!button)
                continue;
            const int i = treeId;
            const int j = rowId;
            // With d at 120, trees 1 to 5 stand at x 90, 210, 330, 450 and 570. Row 1 of tree 2
            // moves to 150, midway between the first two columns. Tree 6 shares column 570, its
            // first row at y 120 just under tree 5's first row at 236.
            float x = d * static_cast<float>(i - 1) + 90.0f;
            float y = static_cast<float>(j - 1) * 116.0f;
            if (i == 1) {
                y += 236.0f;
            } else if (i == 2 && j == 1) {
                x -= d / 2;
                y = 120.0f;
            } else if (i == 6) {
                x = d * 4 + 90.0f;
                y += 120.0f;
            } else {
                y = static_cast<float>(i == 5 ? j : j - 1) * 116.0f + 120.0f;
            }
            button->setPosition(CCPoint2D(x, y));
            if (owner_)
                owner_->registerButton(record->id, button);
            cell_->addChild(button, 1);
            buttons_.push_back(button);

            // A line leads down from its row, and outside tree 1 the first row has nothing below
            // to join.
            if (i != 1 && j == 1)
                continue;
            CCSprite* line = batchSprite(record->bought ? "linia_all.png" : "linia_przerywana_.png");
            if (!line)
                continue;
            if (!record->bought)
                line->setOpacity(100);
            float lineX = x;
            float rotation = 0.0f;
            if (angles_ && nextAngle < angles_->size())
                rotation = (*angles_)[nextAngle] * 10.0f;
            // An angle is used up per line drawn, so rows without a line do not shift the list. An
            // entry of -0.5 tilts its line by -5 degrees.
            ++nextAngle;
            ++lineCount_;
            // These two join the first skill shared by the first two trees.
            if (i == 1 && j == 1) {
                lineX += d / 4;
                rotation = -15.0f;
            } else if (i == 2 && j == 2) {
                lineX -= d / 4;
                rotation = 15.0f;
            }
            // 58 is half the row step of 116, so the line's centre lies midway to the row below.
            line->setPosition(CCPoint2D(lineX, y - 58.0f));
            line->setRotation(rotation);
            if (batch_)
                batch_->addChild(line, -1);
        }
    }

    // The tiled background reaches a window height past either end of the cell.
    const float backgroundHeight = kCellHeight + 2 * win.height;
    if (CCSprite* probe = batchSprite("skill_tail_bg.png")) {
        const CCSize2D tile = probe->getContentSize();
        // A tile without width or height would keep these loops from advancing.
        if (tile.width > 0 && tile.height > 0 && batch_)
            for (float ty = -win.height; ty < kCellHeight + win.height; ty += tile.height)
                for (float tx = 0; tx < width_; tx += tile.width) {
                    CCSprite* piece = batchSprite("skill_tail_bg.png");
                    piece->setAnchorPoint(CCPoint2D(0, 0));
                    piece->setPosition(CCPoint2D(tx, ty));
                    batch_->addChild(piece, -10);
                }
    }
    const char* shades[4] = {"skill_tree_black_bg_02.png", "skill_tree_black_bg_01.png", "skill_tree_black_bg_02.png",
                             "skill_tree_black_bg_01.png"};
    // The first shade covers the two columns of trees 1 and 2. With x0 at 30 and d at 120 the left
    // edges are 30, 270, 390 and 510.
    const float lefts[4] = {x0, x0 + 2 * d, x0 + 3 * d, x0 + 4 * d};
    const float widths[4] = {2 * d, d, d, d};
    for (int c = 0; c < 4; ++c) {
        CCSprite* shade = batchSprite(shades[c]);
        if (!shade || !batch_)
            continue;
        const CCSize2D s = shade->getContentSize();
        shade->setAnchorPoint(CCPoint2D(0, 0));
        shade->setPosition(CCPoint2D(lefts[c], 0));
        if (s.width > 0 && s.height > 0) {
            shade->setScaleX(widths[c] / s.width);
            shade->setScaleY(backgroundHeight / s.height);
        }
        batch_->addChild(shade, -9);
    }
}

CCSize2D SkillsButtonsTable::cellSize(CCModTableView*)
{
    return CCSize2D(width_, kCellHeight);
}

CCSize2D SkillsButtonsTable::cellSizeAt(CCModTableView*, uint32_t)
{
    return CCSize2D(width_, kCellHeight);
}

CCTableViewCell* SkillsButtonsTable::cellAtIndex(CCModTableView*, uint32_t)
{
    return cell_;
}

uint32_t SkillsButtonsTable::numberOfCells(CCModTableView*)
{
    return 1;
}

void SkillsButtonsTable::cellTouched(CCModTableView*, CCTableViewCell*, const CCPoint2D& point)
{
    if (cellTouchesLocked_)
        return;
    for (SkillButton* button : buttons_) {
        const CCPoint2D at = button->getPosition();
        const CCSize2D s = button->getContentSize();
        // A button's position is its centre, hence the half sizes. The edges count as hits, and
        // where boxes overlap the first button made wins.
        if (std::fabs(point.x - at.x) <= s.width / 2 && std::fabs(point.y - at.y) <= s.height / 2) {
            AudioManager::getInstance()->playEffect(kTouchSound);
            if (owner_ && button->getRecord())
                owner_->selectSkill(button->getRecord()->id);
            return;
        }
    }
}
