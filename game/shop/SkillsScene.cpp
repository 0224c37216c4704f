/*
 * Runs the skills screen: a scrolling tree of skills beside a panel that describes the selected
 * one and sells it. Selecting a skill rebuilds the panel from its record; buying or resetting
 * changes the records, the spent stars and the profile's candies, then replaces both tree and
 * panel, since neither updates itself. The cached pointers to buttons, star and labels are
 * therefore valid just until the next rebuild. The reset popup calls back into the scene to do the
 * reset and to be closed. Tutorial steps start on entering, after a tap on the buy button and when
 * a tutorial note closes.
 */
#include "game/shop/SkillsScene.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "engine/extensions/CCModTableView.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSpriteBatchNode.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventId.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/SkillTree.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/office/Office.h"
#include "game/rules/Ability.h"
#include "game/shop/SkillButton.h"
#include "game/shop/SkillStars.h"
#include "game/shop/SkillsButtonsTable.h"
#include "game/ui/DetSprite.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const CCColorRGB8 kBrown{96, 82, 71};
const CCColorRGB8 kRed{176, 43, 65};
constexpr int kCandyCounter = 1;
constexpr int kTutorialCase = 150;
// The steps are tried in this order, one started per call of runTutorialSteps.
constexpr int kTutorialSteps[] = {16, 17, 23, 24};
constexpr int kBuyTutorialStep = 23;
constexpr float kPieceGap = 5;

CCSize2D winSize() { return CCDirector::instance()->getWinSize(); }

PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }
int playerLevel()
{
    PlayerProfile* p = profile();
    return p ? p->level : 0;
}
int candies()
{
    // Without a profile the player has no candies, and setCandies below does nothing.
    PlayerProfile* p = profile();
    return p ? p->getInt(ProfileValueSugar) : 0;
}
void setCandies(int value)
{
    if (PlayerProfile* p = profile())
        p->setInt(ProfileValueSugar, value);
}

std::string text(const std::string& key)
{
    // A key without a text is shown as it stands.
    StringDatabase* strings = StringDatabase::getInstance();
    return strings && strings->hasText(key) ? strings->getText(key) : key;
}

RVKLabelTTF* label(const std::string& content, const char* font, float size, const CCColorRGB8& colour)
{
    RVKLabelTTF* made = RVKLabelTTF::createCentered(content.c_str(), font, size);
    if (made)
        made->setColor(colour);
    return made;
}

// The scale counts, so a star shrunk to 0.6 takes up 0.6 of its width in a row; rotation does not.
float widthOf(CCNode* node) { return node ? node->getContentSize().width * node->getScaleX() : 0.0f; }
float heightOf(CCNode* node) { return node ? node->getContentSize().height * node->getScaleY() : 0.0f; }

// Pieces side by side, each with the gap after it, in one node centred at its position.
CCNode* row(const std::vector<std::pair<CCNode*, float>>& pieces)
{
    CCNode* line = CCNode::create();
    float x = 0, height = 0;
    for (const auto& [piece, gapAfter] : pieces) {
        if (!piece)
            continue;
        piece->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        piece->setPosition(CCPoint2D(x + widthOf(piece) / 2, 0));
        line->addChild(piece);
        // Pieces 20 and 30 wide with gaps of 5 get their centres at 10 and 40. x ends at 60, and
        // taking off the last gap below leaves a row 55 wide.
        x += widthOf(piece) + gapAfter;
        height = std::max(height, heightOf(piece));
    }
    if (!pieces.empty())
        x -= pieces.back().second;
    // A second pass is needed because the row's height is known just after the tallest piece has
    // been measured.
    for (const auto& [piece, gapAfter] : pieces)
        if (piece)
            piece->setPosition(CCPoint2D(piece->getPosition().x, height / 2));
    line->setContentSize(CCSize2D(x, height));
    line->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    return line;
}

// The small picture of a resource: its piece picture with "_small" before the first ".".
std::string smallPicture(int resource)
{
    const auto& definitions = getPuzzleDefinitions();
    auto it = definitions.find(resource);
    // An empty name tells addUseLine to show the amount without a picture.
    if (it == definitions.end() || !it->second)
        return std::string();
    std::string name = it->second->imageName;
    const std::string::size_type dot = name.find('.');
    if (dot != std::string::npos)
        name.insert(dot, "_small");
    return name;
}

// The text after the name key's first "_" up to and including its last, then the skill id.
std::string analyticsSkillId(const Ability* ability, int skillId)
{
    const std::string& name = ability ? ability->getNameKey() : std::string();
    const std::string::size_type first = name.find('_');
    const std::string::size_type last = name.rfind('_');
    if (first == std::string::npos || last == first)
        return std::to_string(skillId);
    // A key "SKILL_FAST_EYES_NAME" with id 7 gives "FAST_EYES_7". A key with fewer than two
    // underscores gives the bare id.
    return name.substr(first + 1, last - first) + std::to_string(skillId);
}

int chainLengthOf(const SkillRecord* record)
{
    // Finds the row by the record's address, not its id, so a copy of a record would fall through
    // to 1.
    for (const auto& [treeId, rows] : getSkillTree())
        for (const auto& [rowId, records] : rows)
            for (const auto& r : records)
                if (r.get() == record)
                    return static_cast<int>(records.size());
    return 1;
}

SkillRecord* nextLevelOf(const SkillRecord* record)
{
    // A link of -1 marks the last level of a chain. The result may also be null for a link that
    // leads to no record.
    return record && record->link != -1 ? findSkill(record->link) : nullptr;
}

void playAt(CCNode* parent, const char* file, const CCPoint2D& at, int z)
{
    if (!parent)
        return;
    // A file that yields no particles is passed over; otherwise the effect removes itself from its
    // parent once finished.
    if (CCParticleSystemQuad* particles = CCParticleSystemQuad::create(file)) {
        particles->setPosition(at);
        particles->setAutoRemoveOnFinish(true);
        parent->addChild(particles, z);
    }
}

} // namespace

int SkillsScene::freeStars()
{
    // The difference matches the one in SkillButton::isAvailable, so the panel and the greyed
    // buttons agree on what is affordable.
    return getTotalStars() - getSpentStars();
}

SkillsScene* SkillsScene::create()
{
    auto* scene = new SkillsScene();
    if (!scene->build()) {
        delete scene;
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the scene or hand it to something
    // that does.
    scene->autorelease();
    return scene;
}

SkillsScene::~SkillsScene()
{
    // Undoes the subscription made in build, so the bus is not left with a destroyed listener.
    MinigameEventBus::unsubscribe(this, kEventTutorialNoteClosed);
}

float SkillsScene::topBarHeight() const
{
    return topBar ? topBar->getContentSize().height : 80.0f;
}

bool SkillsScene::build()
{
    writeGameTrace("skills opened");
    if (topBar)
        reorderChild(topBar, kTopBarZ);
    angles_.reserve(kAngleCount);
    // A rand() of 0 gives -1 and one of 1073741824 gives 0. The values are drawn once per scene,
    // so a rebuilt tree keeps the tilt of its lines.
    for (int i = 0; i < kAngleCount; ++i)
        angles_.push_back(static_cast<float>(std::rand()) / 2147483648.0f * 2.0f - 1.0f);
    MinigameEventBus::subscribe(this, kEventTutorialNoteClosed);

    // The order matters: the tree takes its width from the panel's left edge, and the root skill
    // can be highlighted just when the tree has registered its button.
    buildPanel();
    rebuildTree();
    buildColumnHeaders();
    buildResetButton();
    selectSkill(kRootSkill);
    // With cocos2d's dispatcher a lower number is asked earlier, so touchBegan sees a touch before
    // listeners at priority 0.
    setTouchPriority(-1);
    setTouchMode(kCCTouchesOneByOne);
    return true;
}

void SkillsScene::buildResetButton()
{
    // Makes one face of the button, its caption centred on the sprite. It runs twice, for the
    // normal and the pressed look, because a node can have one parent.
    auto face = [](const char* frame, const CCColorRGB8& colour) -> CCNode* {
        CCSprite* sprite = DetSprite::createFromFrameName(frame);
        if (DetLocalizedLabelTTF* caption =
                DetLocalizedLabelTTF::createCentered("RESET_BUTTON", getTypewriterCondensedFontName(), 35)) {
            caption->setColor(colour);
            caption->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            const CCSize2D s = sprite->getContentSize();
            caption->setPosition(CCPoint2D(s.width / 2, s.height / 2));
            sprite->addChild(caption, 1);
        }
        return sprite;
    };
    CCMenuItemSprite* reset = CCMenuItemSprite::create(face("skill_tree_reset_bg.png", {174, 73, 47}),
                                                       face("skill_tree_reset_bg_red.png", {243, 243, 243}), this,
                                                       static_cast<CCMenuCallback>(&SkillsScene::onResetTapped));
    resetMenu_ = CCMenu::create();
    if (!reset || !resetMenu_)
        return;
    resetMenu_->addChild(reset);
    const CCSize2D s = reset->getContentSize();
    resetMenu_->setPosition(CCPoint2D(0, 0));
    reset->setPosition(CCPoint2D(10 + s.width / 2, 10 + s.height / 2));
    addChild(resetMenu_, kResetZ);
    PlayerProfile* p = profile();
    // The button is built in either case but stays hidden and disabled unless the profile allows a
    // reset. Without a profile it counts as not allowed.
    const bool earned = p && p->resetActive;
    resetMenu_->setEnabled(earned);
    resetMenu_->setVisible(earned);
    reset->setEnabled(earned);
    reset->setVisible(earned);
}

void SkillsScene::buildPanel()
{
    if (panel_)
        panel_->removeFromParent(true);
    // The pointers below lead to children of the panel just removed, so they are cleared even if
    // making a new panel fails. A dashedLineWidth_ of 0 means that no line has been drawn, which
    // the description width relies on.
    panel_ = nullptr;
    star_ = nullptr;
    buyMenu_ = nullptr;
    buyButton_ = nullptr;
    panelButtons_.clear();
    upgradeArrow_ = nullptr;
    starPriceLabel_ = nullptr;
    levelNeedLabel_ = nullptr;
    dashedLineWidth_ = 0;

    panel_ = PopupBackgroundNode::create("", kPanelWidth, kPanelHeight);
    if (!panel_)
        return;
    const CCSize2D win = winSize();
    const CCSize2D size = panel_->getContentSize();
    const float below = win.height - topBarHeight();
    // The panel is placed by its lower left corner: its right edge stays 8 from the window's, and
    // it is centred in the height left under the top bar.
    panel_->setPosition(CCPoint2D(win.width - 8 - size.width, (below - size.height) / 2));
    addChild(panel_, 1);

    star_ = DetSprite::createFromFrameName("case_star_02.png");
    const CCSize2D ss = star_->getContentSize();
    star_->setPosition(CCPoint2D(20 + ss.width / 2, size.height - 25 - ss.height / 2));
    panel_->addChild(star_, 2);
    const int stars = freeStars();
    char number[16];
    std::snprintf(number, sizeof number, "%i", stars);
    if (RVKLabelTTF* count = label(number, getBoldFontName(), 24, kBrown)) {
        count->setPosition(CCPoint2D(ss.width / 2, ss.height / 2));
        if (stars > 100)
            count->setScale(0.7f);
        star_->addChild(count, 1);
    }
    // The star pulses and glows as long as there is something to spend. One pulse takes 1.6
    // seconds, and the glow makes half a turn in 2.
    if (stars != 0) {
        star_->startAction(CCRepeatForever::create(
            CCSequence::createFromPair(CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.1f)),
                                       CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.0f)))));
        CCSprite* glow = DetSprite::createFromFrameName("star_glow.png");
        glow->setScale(2.0f);
        glow->setPosition(CCPoint2D(ss.width / 2, ss.height / 2));
        glow->startAction(CCRepeatForever::create(CCRotateBy::create(2.0f, 180.0f)));
        star_->addChild(glow, -1);
    }

    CCMenuItemSprite* buy = CCMenuItemSprite::create(DetSprite::createFromFrameName("kartka_settings_001.png"),
                                                     DetSprite::createFromFrameName("kartka_settings_001.png"), this,
                                                     static_cast<CCMenuCallback>(&SkillsScene::onBuyTapped));
    buyMenu_ = CCMenu::create();
    if (buy && buyMenu_) {
        buyMenu_->addChild(buy);
        buyMenu_->setPosition(CCPoint2D(0, 0));
        buy->setPosition(CCPoint2D(size.width / 2, 46));
        // addPriceAndBuy shows the button again once the skill can be bought, and a hidden button
        // is also how runTutorialSteps learns that there is nothing to buy.
        buy->setVisible(false);
        buyButton_ = buy;
        panel_->addChild(buyMenu_, 3);
    }
}

void SkillsScene::rebuildTree()
{
    const CCSize2D win = winSize();
    // Making the new table calls clearButtons, so selected_ is null afterwards. The new table also
    // starts at its bottom; a caller that wants the old selection or scroll position has to
    // restore it.
    if (tree_) {
        tree_->removeFromParent(true);
        tree_ = nullptr;
    }
    // The tree ends where the panel begins. Without a panel the same edge is worked out from its
    // nominal width.
    const float panelLeft = panel_ ? panel_->getPosition().x : win.width - 8 - kPanelWidth;
    tree_ = SkillsButtonsTable::create(this, &angles_, panelLeft, win.height - topBarHeight());
    if (tree_)
        addChild(tree_, 0);
}

void SkillsScene::buildColumnHeaders()
{
    const CCSize2D win = winSize();
    const float d = SkillsButtonsTable::columnWidth(win.width);
    const float x0 = SkillsButtonsTable::columnOrigin(win.width);
    CCSpriteBatchNode* batch = CCSpriteBatchNode::createFromFile("ipad/gfx_gui.png", 8);
    if (!batch)
        return;
    headers_ = batch;
    // The headers belong to the scene, not to the tree's cell, so they stay put while the tree
    // scrolls beneath them.
    addChild(batch, 5);
    // The first header spans the columns of trees 1 and 2. With x0 at 30 and d at 120 the centres
    // are 150, 330, 450 and 570, in line with the tree's shades.
    const float centres[4] = {x0 + d, x0 + 2.5f * d, x0 + 3.5f * d, x0 + 4.5f * d};
    const float widths[4] = {2 * d, d, d, d};
    for (int c = 0; c < 4; ++c) {
        CCSpriteFrame* plateFrame =
            CCSpriteFrameCache::instance()->getFrame(c % 2 == 0 ? "skill_tree_icon_bg_01.png" : "skill_tree_icon_bg_02.png");
        char iconName[32];
        std::snprintf(iconName, sizeof iconName, "skill_tree_0%i.png", c + 1);
        CCSpriteFrame* iconFrame = CCSpriteFrameCache::instance()->getFrame(iconName);
        CCSprite* plate = plateFrame ? CCSprite::createFromFrame(plateFrame) : nullptr;
        if (!plate)
            continue;
        const CCSize2D s = plate->getContentSize();
        plate->setAnchorPoint(CCPoint2D(0.5f, 0));
        plate->setPosition(CCPoint2D(centres[c], -10));
        if (s.width > 0)
            plate->setScaleX(widths[c] / s.width);
        batch->addChild(plate, 0);
        if (CCSprite* icon = iconFrame ? CCSprite::createFromFrame(iconFrame) : nullptr) {
            icon->setPosition(CCPoint2D(centres[c], -10 + s.height / 2));
            batch->addChild(icon, 1);
        }
    }
}

void SkillsScene::registerButton(int skillId, SkillButton* button)
{
    // emplace keeps the button registered first if an id comes twice.
    if (button)
        buttons_.emplace(skillId, button);
}

void SkillsScene::clearButtons()
{
    buttons_.clear();
    // The selected button is one of those being dropped, so the pointer must go with them.
    selected_ = nullptr;
}

SkillButton* SkillsScene::buttonFor(int skillId) const
{
    auto it = buttons_.find(skillId);
    return it == buttons_.end() ? nullptr : it->second;
}

void SkillsScene::selectSkill(int skillId)
{
    // The tree shows one level per row, so an id may have no button. The old highlight then stays,
    // while the panel still changes to the new skill.
    if (SkillButton* button = buttonFor(skillId)) {
        if (selected_)
            selected_->setHighlighted(false);
        selected_ = button;
        selected_->setHighlighted(true);
    }
    // A fresh panel each time removes the title, texts and buttons of the skill shown before.
    buildPanel();
    SkillRecord* record = findSkill(skillId);
    if (!record || !Ability::findById(record->abilityId))
        return;
    SkillRecord* next = nextLevelOf(record);
    // A bought level with a further one is shown together with that next level, which is then what
    // the button sells. A last level, or an unbought one, is shown alone.
    if (record->bought && next && Ability::findById(next->abilityId))
        showUpgradeDetails(record, next);
    else
        showSkillDetails(record);
}

void SkillsScene::addDashedLine()
{
    if (!panel_)
        return;
    const CCSize2D size = panel_->getContentSize();
    const float available = size.width - 42;
    CCSprite* probe = DetSprite::createFromFrameName("przerywana_001.png");
    // Turned a quarter, a piece is as wide as it is high.
    const float piece = probe->getContentSize().height;
    if (piece <= 0)
        return;
    // Whole pieces are used and the rest is split between both sides. In a panel 342 wide, 300 are
    // available; pieces of 40 give 7 dashes, 280 wide, the first centred at x 51.
    const int count = static_cast<int>(available / piece);
    dashedLineWidth_ = piece * static_cast<float>(count);
    float x = (size.width - dashedLineWidth_) / 2 + piece / 2;
    for (int i = 0; i < count; ++i) {
        // The sprite made for measuring serves as the first dash.
        CCSprite* dash = i == 0 ? probe : DetSprite::createFromFrameName("przerywana_001.png");
        dash->setRotation(90);
        dash->setPosition(CCPoint2D(x, 96));
        panel_->addChild(dash, 1);
        x += piece;
    }
}

float SkillsScene::addDescription(SkillRecord* record, float top, float width)
{
    Ability* ability = Ability::findById(record->abilityId);
    DetLocalizedLabelTTF* description = DetLocalizedLabelTTF::createWithDimensions(
        ability->getDescription().c_str(), getRegularFontName(), CCSize2D(width, 0), 1, 18);
    if (!description)
        return top;
    description->setColor(kBrown);
    description->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
    description->setPosition(CCPoint2D(panel_->getContentSize().width / 2, top));
    panel_->addChild(description, 1);
    // The returned height is the text's lower edge, from which the caller places the next element.
    // A label that could not be made takes no room.
    return top - heightOf(description);
}

float SkillsScene::addUseLine(SkillRecord* record, float top)
{
    Ability* ability = Ability::findById(record->abilityId);
    std::vector<std::pair<CCNode*, float>> pieces;
    // Passive skills show a fixed text, skills without resource costs their uses per minigame, and
    // the rest a list of amounts, followed by small pictures where there are any.
    if (ability->getKind() == 2) {
        pieces.push_back({label(text("SKILL_PASSIVE"), getBoldFontName(), 18, kBrown), kPieceGap});
    } else if (ability->getResourceCosts().empty()) {
        pieces.push_back({label(text("SKILL_USES") + std::to_string(ability->usesPerMinigame), getBoldFontName(), 18,
                                kBrown),
                          kPieceGap});
    } else {
        pieces.push_back({label(text("SKILL_COST"), getRegularFontName(), 18, kBrown), kPieceGap});
        for (const auto& [resource, amount] : ability->getResourceCosts()) {
            pieces.push_back({label(std::to_string(amount), getBoldFontName(), 18, kBrown), kPieceGap});
            const std::string picture = smallPicture(resource);
            if (!picture.empty())
                pieces.push_back({DetSprite::createFromFrameName(picture), kPieceGap});
        }
    }
    CCNode* line = row(pieces);
    line->setPosition(CCPoint2D(panel_->getContentSize().width / 2, top - heightOf(line) / 2));
    panel_->addChild(line, 1);
    return top - heightOf(line);
}

void SkillsScene::addPriceAndBuy(SkillRecord* record, bool needsUnlocked)
{
    const CCSize2D size = panel_->getContentSize();
    const int stars = freeStars();
    const int level = playerLevel();
    if (level < record->requiredLevel) {
        if (RVKLabelTTF* need = label(text("SKILL_REQ_LVL") + std::to_string(record->requiredLevel), getBoldFontName(),
                                      18, kRed)) {
            need->setAnchorPoint(CCPoint2D(0.5f, 0));
            need->setPosition(CCPoint2D(size.width / 2, 70));
            panel_->addChild(need, 1);
            levelNeedLabel_ = need;
        }
    }
    std::vector<std::pair<CCNode*, float>> pieces;
    if (record->starCost >= 1) {
        // The price turns red when the free stars do not cover it. It is shown whether or not the
        // skill can be bought.
        RVKLabelTTF* cost = label(std::to_string(record->starCost), getBoldFontName(), 25,
                                  stars < record->starCost ? kRed : kBrown);
        starPriceLabel_ = cost;
        pieces.push_back({cost, kPieceGap});
        CCSprite* star = DetSprite::createFromFrameName("case_star_02.png");
        star->setScale(0.6f);
        pieces.push_back({star, 10});
    }
    if (record->candyPrice > 0) {
        pieces.push_back({label(std::to_string(record->candyPrice), getBoldFontName(), 25, kBrown), kPieceGap});
        pieces.push_back({DetSprite::createFromFrameName("candy_ico_medium.png"), 10});
    }
    if (!pieces.empty() && buyButton_) {
        CCNode* price = row(pieces);
        const CCPoint2D at = buyButton_->getPosition();
        // row centres the node on its position, so adding half its height puts the lower edge at
        // the height of the button's position.
        price->setPosition(CCPoint2D(at.x, at.y + heightOf(price) / 2));
        panel_->addChild(price, 4);
    }
    // The candies play no part here: too few of them offer a purchase when the button is tapped.
    const bool canBuy = stars >= record->starCost && level >= record->requiredLevel &&
                        (!needsUnlocked || (record->unlocked && !record->bought));
    // With 3 free stars, a cost of 2, level 5 and a required level of 6, the price and the red
    // level note appear but the button stays hidden.
    if (buyButton_ && canBuy) {
        buyButton_->setVisible(true);
        // The tag carries the skill's id to onBuyTapped. For an upgrade that is the next level's
        // id, not the selected one's.
        buyButton_->setTag(record->id);
    }
}

void SkillsScene::showSkillDetails(SkillRecord* record)
{
    Ability* ability = Ability::findById(record->abilityId);
    const CCSize2D size = panel_->getContentSize();
    panel_->setTitleKey(ability->getNameKey().c_str());
    panel_->setTitleFontSize(34);
    // The line sets off the price area, which a bought skill does not have.
    if (!record->bought)
        addDashedLine();
    // The star price is switched off here because addPriceAndBuy draws it at the foot of the
    // panel.
    SkillButton* button = SkillButton::create(record, record->bought, false, true);
    float top = size.height - 110;
    if (button) {
        button->setPosition(CCPoint2D(size.width / 2, size.height - 110));
        panel_->addChild(button, 2);
        panelButtons_.push_back(button);
        top = button->getPosition().y - button->getContentSize().height / 2;
    }
    // The text keeps to 95 percent of the dashed line, or to the panel less 42 when there is no
    // line. addDashedLine must therefore run before this.
    const float width = dashedLineWidth_ > 0 ? dashedLineWidth_ * 0.95f : size.width - 42;
    top = addDescription(record, top - 4, width);
    addUseLine(record, top - 4);
    if (!record->bought)
        addPriceAndBuy(record, true);
}

void SkillsScene::showUpgradeDetails(SkillRecord* record, SkillRecord* next)
{
    Ability* ability = Ability::findById(record->abilityId);
    const CCSize2D size = panel_->getContentSize();
    panel_->setTitleKey(ability->getNameKey().c_str());
    panel_->setTitleFontSize(34);
    addDashedLine();
    const float width = dashedLineWidth_ > 0 ? dashedLineWidth_ * 0.95f : size.width - 42;
    float top = size.height - 110;
    // From here top moves down the panel: the current level with its text and use line, the arrow,
    // then the same for the next level.
    if (SkillButton* button = SkillButton::create(record, true, false, false)) {
        button->setPosition(CCPoint2D(size.width / 2, top));
        panel_->addChild(button, 2);
        panelButtons_.push_back(button);
        top -= button->getContentSize().height / 2;
    }
    top = addDescription(record, top - 4, width);
    top = addUseLine(record, top - 4);

    upgradeArrow_ = DetSprite::createFromFrameName("green_arrow_down.png");
    const float arrowCentre = top - 6 - heightOf(upgradeArrow_) / 2;
    upgradeArrow_->setPosition(CCPoint2D(size.width / 2, arrowCentre));
    panel_->addChild(upgradeArrow_, 5);

    // buildTree fills in the length for the record it shows, and this level is not shown there.
    // Without the length its button would lack the "2/3" counter.
    next->chainLength = record->chainLength;
    // The next button starts 12 below the arrow's centre. An arrow more than 24 high overlaps it
    // and is drawn on top through its higher z order.
    top = arrowCentre - 12;
    if (SkillButton* button = SkillButton::create(next, true, false, false)) {
        const float half = button->getContentSize().height / 2;
        button->setPosition(CCPoint2D(size.width / 2, top - half));
        panel_->addChild(button, 2);
        panelButtons_.push_back(button);
        top -= 2 * half;
    }
    top = addDescription(next, top - 4, width);
    addUseLine(next, top - 4);
    // The unlock test is left out for an upgrade, since owning the level before is what leads
    // here.
    addPriceAndBuy(next, false);
}

void SkillsScene::onBuyTapped(CCObject* sender)
{
    auto* item = dynamic_cast<CCNode*>(sender);
    SkillRecord* record = item ? findSkill(item->getTag()) : nullptr;
    if (!record)
        return;
    // Stars and level are tested again at the tap, not taken from the button's being visible.
    if (freeStars() >= record->starCost && playerLevel() >= record->requiredLevel) {
        // Too few candies lead to the purchase offer and end the tap: nothing is charged, and the
        // tutorial steps below are not run.
        if (candies() < record->candyPrice) {
            writeGameTrace("skills purchase request " + std::to_string(record->id));
            requestPurchase(false);
            return;
        }
        Ability* ability = Ability::findById(record->abilityId);
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeUnlockSkill(
            new AnalyticsEvent, analyticsSkillId(ability, record->id), record->candyPrice, playerLevel()));
        // The record has to be marked before the tree is rebuilt, because the tree picks the level
        // it shows from these flags.
        record->bought = true;
        if (record->id == kRootSkill)
            if (SkillRecord* follower = findSkill(kRootFollower))
                follower->unlocked = true;
        AudioManager::getInstance()->playEffect(kButtonSound);
        // With 10 stars earned and 4 spent, a cost of 3 raises the spent ones to 7 and leaves 3
        // free.
        setSpentStars(getSpentStars() + record->starCost);
        refreshSkillTreeAvailability();
        const int before = candies();
        setCandies(before - record->candyPrice);
        writeGameTrace("skill bought " + std::to_string(record->id));

        // The place for the particles is taken in world coordinates now, because rebuildTree
        // destroys the selected button. Without a selection it stays at the default point.
        CCPoint2D buttonAt;
        if (selected_)
            buttonAt = selected_->getParent() ? selected_->getParent()->localToWorld(selected_->getPosition())
                                              : selected_->getPosition();
        selected_ = nullptr;
        // The new table opens at its bottom, so the player's scroll position is carried over.
        const float offset = tree_ ? tree_->getScrollOffset() : 0.0f;
        rebuildTree();
        if (tree_)
            tree_->setScrollOffset(offset);
        // This also rebuilds the panel, so star_ further down is the new star with the new count.
        selectSkill(record->id);
        if (record->candyPrice >= 1)
            TopBar::bumpCounter(true, kCandyCounter, true);
        AudioManager::getInstance()->playEffect(kBoughtSound);
        // Saved once the record, the spent stars and the candies have all been changed.
        ProfileManager::getInstance()->saveCurrentProfile(false);

        if (star_ && panel_)
            playAt(panel_, "Particles/skill_03_particle.plist", star_->getPosition(), star_->getZOrder() + 1);
        // A length not filled in yet is counted from the tree, as the comparison below needs it.
        // Position 3 of 3 completes the chain and gets its own effect.
        if (record->chainLength <= 0)
            record->chainLength = chainLengthOf(record);
        const bool last = record->position == record->chainLength;
        playAt(this, last ? "Particles/skill_02_particle.plist" : "Particles/skill_01_particle.plist",
               worldToLocal(buttonAt), (panel_ ? panel_->getZOrder() : 1) + 1);
    }
    runTutorialSteps();
}

void SkillsScene::onResetTapped(CCObject*)
{
    // One popup at a time: a second tap while one is open does nothing.
    if (currentPopup)
        return;
    ResetSkillsPopup* popup = ResetSkillsPopup::create(this);
    if (!popup)
        return;
    addChild(popup, kPopupZ);
    setTouchesOn(false);
    currentPopup = popup;
    popup->open(0.0f);
}

void SkillsScene::setTouchesOn(bool on)
{
    setTouchEnabled(on);
    if (tree_)
        tree_->setTouchEnabled(on);
    if (buyMenu_)
        buyMenu_->setEnabled(on);
    if (resetMenu_) {
        PlayerProfile* p = profile();
        // Switching touches back on must not enable a reset that the profile does not allow.
        resetMenu_->setEnabled(on && p && p->resetActive);
    }
}

void SkillsScene::resetSkills()
{
    int starsBack = 0;
    int candiesBack = 0;
    bool anyCandy = false;
    bool rootRefunded = false;
    for (const auto& [treeId, rows] : getSkillTree())
        for (const auto& [rowId, records] : rows)
            for (const auto& record : records) {
                // A skill owned from the start was never paid for: it comes back bought without a refund.
                const Ability* owned = Ability::findById(record->abilityId);
                // Refunds are taken per level, so a chain with two bought levels gives back both
                // prices. The flags are wiped below in either case.
                if (record->bought && !(owned && owned->isAlwaysVisible())) {
                    setSpentStars(getSpentStars() - record->starCost);
                    setCandies(candies() + record->candyPrice);
                    starsBack += record->starCost;
                    if (record->candyPrice >= 0)
                        candiesBack += record->candyPrice;
                    anyCandy = anyCandy || record->candyPrice > 0;
                    rootRefunded = rootRefunded || record->id == kRootSkill;
                }
                record->bought = false;
                record->unlocked = false;
                if (Ability* ability = Ability::findById(record->abilityId))
                    ability->setOwned(false);
            }
    // The root is given back; it is charged again only for what was just refunded for it.
    SkillRecord* root = findSkill(kRootSkill);
    int rootStars = 0;
    // Say the root cost 1 star and another skill 2. The loop returns 3, the root takes 1 again,
    // and the event reports 2 stars back. A root that was not refunded is not charged here.
    if (root && rootRefunded) {
        rootStars = root->starCost;
        setSpentStars(getSpentStars() + root->starCost);
        setCandies(candies() - root->candyPrice);
        candiesBack -= root->candyPrice;
    }
    // The root's flags are set after the general reset, and the refresh comes last so that it
    // works with the root already owned.
    resetSkillTreeAvailability();
    if (root) {
        root->unlocked = true;
        root->bought = true;
        refreshSkillTreeAvailability();
    }
    IOSWrapper::logAnalyticsEvent(
        AnalyticsEvent::makeSkillsReset(new AnalyticsEvent, playerLevel(), starsBack - rootStars, candiesBack));
    writeGameTrace("skills reset");

    // The selected button is still alive at this point; rebuildTree below destroys it, so the
    // pointer is cleared first.
    if (selected_)
        selected_->setHighlighted(false);
    selected_ = nullptr;
    if (anyCandy)
        TopBar::bumpCounter(true, kCandyCounter, true);
    AudioManager::getInstance()->playEffect(kBoughtSound);
    ProfileManager::getInstance()->saveCurrentProfile(false);
    buildPanel();
    rebuildTree();
    // The rebuilt tree has no selection, so the root is chosen again, which also fills the empty
    // panel.
    selectSkill(kRootSkill);
}

void SkillsScene::runTutorialSteps()
{
    // No step runs until the tutorial case exists and is finished.
    const Case* tutorialCase = Case::getCase(kTutorialCase);
    if (!tutorialCase || !tutorialCase->finished)
        return;
    TutorialManager* tutorial = TutorialManager::sharedManager();
    // Steps with a status other than 0 are passed over, and the first one that triggers ends the
    // loop. The next gets its turn when the note closes or the buy button is tapped.
    for (int step : kTutorialSteps) {
        if (tutorial->stepStatus(step) != 0)
            continue;
        // The buy step locks the tree and the top bar: with nothing to buy (the selected skill owned or out of
        // reach) it would leave the player no way out, so it is passed over.
        if (step == kBuyTutorialStep && !(buyButton_ && buyButton_->isVisible())) {
            tutorial->setStepStatus(step, 2);
            continue;
        }
        if (tutorial->trigger(step))
            return;
    }
}

void SkillsScene::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    switch (stepId) {
    case 16:
        // Step 16 switches the buy menu off; step 23 switches it on again.
        setBuyMenuEnabled(false);
        TopBar::disableMenu();
        pieces.window(CCRect2D());
        break;
    case 17:
        pieces.windowAndArrow(getStarCounterRect(), 1);
        break;
    case 23: {
        TopBar::disableMenu();
        setBuyMenuEnabled(true);
        // The buy button is left as the thing to tap: the tree no longer scrolls or selects, and
        // the top bar's menu is off.
        lockTree();
        CCRect2D rect = getBuyButtonRect();
        rect.origin.y += 3;
        pieces.windowAndHand(rect, 1);
        break;
    }
    case 24: {
        // The way out: a hand just below the pause button.
        TopBar::enableMenu();
        const CCPoint2D at = TopBar::getPauseButtonPosition();
        pieces.hand(CCRect2D(at, CCSize2D()), 1);
        // The pointer may be missing. When present it moves right by half its width and down by a
        // quarter of its height from the pause button.
        if (pieces.pointer) {
            const CCSize2D size = pieces.pointer->getContentSize();
            pieces.pointer->setPosition(CCPoint2D(at.x + size.width / 2, at.y - size.height / 4));
        }
        break;
    }
    default:
        break;
    }
}

void SkillsScene::setBuyMenuEnabled(bool on)
{
    if (buyMenu_)
        buyMenu_->setEnabled(on);
}

CCRect2D SkillsScene::getStarCounterRect() const
{
    if (!star_ || !star_->getParent())
        return CCRect2D();
    // The star's position is its centre, so the corner lies half a size away. The size is taken
    // unscaled, so the rectangle does not swell with the pulse.
    const CCSize2D s = star_->getContentSize();
    const CCPoint2D corner = star_->getParent()->localToWorld(
        CCPoint2D(star_->getPosition().x - s.width / 2, star_->getPosition().y - s.height / 2));
    return CCRect2D(corner.x, corner.y, s.width, s.height);
}

CCRect2D SkillsScene::getBuyButtonRect() const
{
    if (!buyButton_ || !buyButton_->getParent())
        return CCRect2D();
    // Worked out even while the button is hidden; an empty rectangle comes back just when there is
    // no button or it has no parent.
    const CCSize2D s = buyButton_->getContentSize();
    const CCPoint2D corner = buyButton_->getParent()->localToWorld(
        CCPoint2D(buyButton_->getPosition().x - s.width / 2, buyButton_->getPosition().y - s.height / 2));
    return CCRect2D(corner.x, corner.y, s.width, s.height);
}

void SkillsScene::lockTree()
{
    if (!tree_)
        return;
    // The locks are set on this table object, and a purchase replaces it through rebuildTree.
    tree_->setTouchEnabled(false);
    tree_->setCellTouchesLocked(true);
    tree_->setScrollEnabled(false);
}

void SkillsScene::goBack()
{
    // An open popup takes the back action first; the scene is left just when none is open.
    if (currentPopup) {
        currentPopup->onBack();
        return;
    }
    setTouchEnabled(false);
    writeGameTrace("skills left");
    if (Office* office = Office::create(Office::kModePlain, nullptr, false))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(office));
}

void SkillsScene::onEnter()
{
    OfficeScene::onEnter();
    setTouchEnabled(true);
    // Comes after the base class has entered and touches are on, because a step may switch menus
    // and the tree off again.
    runTutorialSteps();
}

bool SkillsScene::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    if (event->getId() == kEventTutorialNoteClosed) {
        // Closing one note is what moves the tutorial on to the next pending step.
        runTutorialSteps();
        return false;
    }
    // Only Go back closes the open popup: the shop's own events (a social reward's unlocks) leave it open.
    if (event->getId() == kEventGoBack && currentPopup) {
        currentPopup->close();
        return true;
    }
    return OfficeScene::handleEvent(event);
}

void SkillsScene::onPopupClosed(OfficePopup* popup)
{
    if (!popup)
        return;
    // Popups other than the current one are left to the base class, as is a current popup of
    // another type.
    if (popup != currentPopup) {
        OfficeScene::onPopupClosed(popup);
        return;
    }
    if (popup->getPopupType() == OfficePopupResetSkills) {
        // Gives back what onResetTapped took away: the tree, the buy menu and, if the profile
        // still allows it, the reset button.
        setTouchesOn(true);
        closePopup(popup);
        currentPopup = nullptr;
        setTouchEnabled(true);
        return;
    }
    OfficeScene::onPopupClosed(popup);
}

bool SkillsScene::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!touch || !panel_)
        return false;
    const CCPoint2D p = touchToLocal(touch);
    const CCPoint2D at = panel_->getPosition();
    // For a panel at y 100 and 400 high, touches from y -300 to 1300 within its width are claimed.
    const CCSize2D s = panel_->getContentSize();
    // The panel's box, reaching one panel height below and two above, keeps the tree from scrolling.
    return p.x >= at.x && p.x <= at.x + s.width && p.y >= at.y - s.height && p.y <= at.y + 3 * s.height;
}

// ---- the reset popup ----

ResetSkillsPopup* ResetSkillsPopup::create(SkillsScene* owner)
{
    auto* popup = new ResetSkillsPopup(owner);
    return finishCreate(popup, popup->initPopup());
}

bool ResetSkillsPopup::initPopup()
{
    if (!CCLayer::init())
        return false;
    setTouchPriority(kTouchPriority);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame("RESET_POPUP_H", CCPoint2D(win.width / 2, win.height / 2), 448.0f, 300.0f);
    if (frame_) {
        const CCSize2D size = frame_->getContentSize();
        if (DetLocalizedLabelTTF* body = DetLocalizedLabelTTF::createWithDimensions(
                "RESET_POPUP_T", getTypewriterFontName(), CCSize2D(size.width * 0.85f, 0), 1, 20.0f)) {
            body->setColor(CCColorRGB8{95, 86, 71});
            body->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            body->setPosition(CCPoint2D(size.width / 2, size.height - 72.0f));
            frame_->addChild(body, 1);
        }
        // One below the popup's own priority, so its buttons are asked before the layer itself.
        menu_ = addFrameMenu(kTouchPriority - 1);
        NoteButton* yes = NoteButton::create(this, static_cast<CCMenuCallback>(&ResetSkillsPopup::onYes),
                                             "kartka_settings_001.png", "MM_YES", "", CCSize2D());
        NoteButton* no = NoteButton::create(this, static_cast<CCMenuCallback>(&ResetSkillsPopup::onNo),
                                            "kartka_settings_001.png", "MM_NO", "", CCSize2D());
        if (menu_ && yes && no) {
            for (auto [button, colour] : {std::pair<NoteButton*, CCColorRGB8>{yes, {83, 110, 155}},
                                          std::pair<NoteButton*, CCColorRGB8>{no, {159, 71, 69}}}) {
                button->setCaptionColor(colour);
                button->setCaptionFontSize(static_cast<float>(button->getCaptionFontSize() + 2));
                menu_->addChild(button);
            }
            const CCSize2D b = yes->getContentSize();
            // The two buttons are stacked without a gap. At a height of 60, yes is centred at y 96
            // and no at y 36.
            yes->setPosition(CCPoint2D(b.width * 0.85f, 126.0f - b.height / 2));
            no->setPosition(CCPoint2D(yes->getPosition().x, yes->getPosition().y - b.height));
        }
    }
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

void ResetSkillsPopup::onYes(CCObject*)
{
    // Yes and no share answered_, so a further tap on either one is dropped.
    if (!takeFirstAnswer(answered_, menu_, SkillsScene::kButtonSound))
        return;
    if (scene_) {
        // The reset runs before the closing, since closing may remove this popup and nothing here
        // should use it afterwards.
        scene_->resetSkills();
        scene_->onPopupClosed(this);
    }
}

void ResetSkillsPopup::onNo(CCObject*)
{
    if (!takeFirstAnswer(answered_, menu_, SkillsScene::kButtonSound))
        return;
    if (scene_)
        scene_->onPopupClosed(this);
}

void ResetSkillsPopup::onClosed(CCNode*)
{
    // The popup stops taking touches before the scene is told, and the scene then switches its own
    // back on.
    setTouchEnabled(false);
    if (scene_)
        scene_->onPopupClosed(this);
}
