/*
 * Lays out one hint as a label with an optional icon and price badge. rebuild() does the work: it
 * drops the old icon and price parts, reads the hint's state and the running city scene, picks one
 * layout and sets a content size to match. The label outlives a rebuild and only gets a new key,
 * while the other parts are made afresh. create() runs it once and relocalize() again; a later
 * change to the hint shows only after another rebuild().
 */
#include "game/minigames/city/HintDescriptionNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTextureCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/StringDatabase.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/city/CityHintsTable.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/city/Hint.h"
#include "game/ui/DetSprite.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {

constexpr float kFontSize = 20.0f;
constexpr float kRowHeight = 64.0f;
// Shared centre line of a row: label, icon and price are anchored at half their height and placed
// here, so parts of different heights still line up.
constexpr float kLabelY = 35.0f;
constexpr float kPriceHeight = 29.0f;
// Room between the price and its resource's picture: the figure otherwise touches the picture's edge.
constexpr float kPriceGap = 6.0f;
constexpr uint8_t kGreyOpacity = 200;
// Empty border at each side of a sheet cell, before scaling; users multiply it by the icon's
// scale.
constexpr float kSheetMargin = 44.0f;
constexpr int kSheetWidth = 1024;
constexpr int kCellWidth = 128;
constexpr int kCellHeight = 96;
constexpr int kFirstFrameFeature = 500;

std::string text(const char* key)
{
    return StringDatabase::getInstance()->getText(key);
}

// The number always stands between the two texts with single spaces, so a translation has to be
// split around it.
std::string threeParts(const char* first, int n, const char* second)
{
    return text(first) + " " + std::to_string(n) + " " + text(second);
}

CityScene* runningCity()
{
    // Null when the current minigame is not a city; the callers then fall back to a default text
    // or to false.
    return dynamic_cast<CityScene*>(MinigameScene::currentOfType(MinigameTypeCity));
}

} // namespace

HintDescriptionNode* HintDescriptionNode::create(Hint* hint, Case* caseRecord, int index, CityHintsTable* table,
                                                 float maxWidth)
{
    // The node keeps the bare hint pointer and neither copies nor frees it, so the hint must
    // outlive the node.
    auto* node = new HintDescriptionNode(hint, caseRecord, index, table, maxWidth);
    if (!node->init() || !hint) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    node->rebuild();
    return node;
}

std::string HintDescriptionNode::conditionText(const Hint& hint)
{
    // Stays the answer for an unknown kind, a condition type outside the table, or a count hint
    // while no city scene runs.
    std::string result = "~no hint text~";
    switch (hint.kind) {
    case HintKindPlaceholder:
        return text("CITY_COND_MORE");
    case HintKindCount:
        // The number is counted on the running scene at each call, so it follows the map as it is
        // now; three tiles end the text in "3 x".
        if (CityScene* scene = runningCity())
            result = text("CITY_COND99") + " " + std::to_string(scene->countFeatureTiles(hint.featureId)) + " x";
        return result;
    case HintKindCondition:
        break;
    default:
        return result;
    }
    // The types with an "A" text say it for N = 0 ("on the feature"), the others always give the number.
    static const char* const keys[7][3] = {{"CITY_COND0_1", "CITY_COND0_2", "CITY_COND0_1A"},
                                           {"CITY_COND1_1", "CITY_COND1_2", "CITY_COND1_1A"},
                                           {"CITY_COND2_1", "CITY_COND2_2", nullptr},
                                           {"CITY_COND3_1", "CITY_COND3_2", nullptr},
                                           {"CITY_COND4_1", "CITY_COND4_2", nullptr},
                                           {"CITY_COND5_1", "CITY_COND5_2", "CITY_COND5_1A"},
                                           {"CITY_COND6_1", "CITY_COND6_2", nullptr}};
    // The type is used as a row index below, so anything outside the seven rows has to stop here.
    if (hint.conditionType < 0 || hint.conditionType > 6)
        return result;
    const char* const* row = keys[hint.conditionType];
    if (hint.distance == 0 && row[2])
        return text(row[2]);
    return threeParts(row[0], hint.distance, row[1]);
}

CCSprite* HintDescriptionNode::makeIcon(int featureId, float& marginShift)
{
    marginShift = 0.0f;
    if (featureId >= kFirstFrameFeature) {
        char name[32];
        std::snprintf(name, sizeof name, "%d.png", featureId);
        // The frame is scaled to 80 percent of the row, 51.2 high: a frame 128 high gets the scale
        // 0.4. A frame without height keeps its own scale, which avoids a division by zero.
        CCSprite* icon = DetSprite::createFromFrameName(name);
        if (icon && icon->getContentSize().height > 0)
            icon->setScale(0.8f * kRowHeight / icon->getContentSize().height);
        return icon;
    }
    CCSprite* icon = makeSheetIcon(featureId);
    if (!icon)
        return nullptr;
    // The whole cell becomes twice as high as a frame icon because much of it is empty: 51.2 / 96
    // * 2 is about 1.07, so the cell is 102.4 high and its side margin about 47.
    const float scale = 0.8f * kRowHeight / kCellHeight * 2;
    icon->setScale(scale);
    marginShift = kSheetMargin * scale;
    return icon;
}

CCSprite* HintDescriptionNode::makeSheetIcon(int featureId)
{
    CCTexture2D* sheet =
        CCTextureCache::instance() ? CCTextureCache::instance()->loadTexture("Maps/gfx_prototype_map_icons.png") : nullptr;
    if (!sheet)
        return nullptr;
    // The sheet holds 8 cells in a row, numbered from the top left. Feature 10 gives 1280, so x is
    // 1280 % 1024 = 256 and y is 1 * 96 = 96. Negative ids use cell 0.
    const int x = (std::max(featureId, 0) * kCellWidth) % kSheetWidth;
    const int y = (std::max(featureId, 0) * kCellWidth / kSheetWidth) * kCellHeight;
    return CCSprite::createFromTextureRect(sheet, CCRect2D(x, y, kCellWidth, kCellHeight));
}

std::string HintDescriptionNode::priceImageName(Case* caseRecord, int resourceId)
{
    PuzzleDefinition* definition = caseRecord ? caseRecord->findPuzzleDefinition(resourceId) : nullptr;
    if (!definition || definition->imageName.empty())
        return std::string();
    std::string name = definition->imageName;
    const size_t dot = name.rfind('.');
    // A dot followed by a slash belongs to a folder and is no extension: "a.b/key" becomes
    // "a.b/key_medium", while "a/key.png" becomes "a/key_medium.png".
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return name + "_medium";
    return name.insert(dot, "_medium");
}

bool HintDescriptionNode::extraHintsVisible() const
{
    CityScene* scene = runningCity();
    return scene && scene->areExtraHintsVisible();
}

bool HintDescriptionNode::hiddenHintIcons() const
{
    CityScene* scene = runningCity();
    return scene && scene->areHiddenHintIconsShown();
}

void HintDescriptionNode::clear()
{
    // The label is left out on purpose, since setLabelText() reuses it. The pointers are cleared
    // afterwards because removal can free the nodes they name.
    for (CCNode* node : {static_cast<CCNode*>(icon_), static_cast<CCNode*>(priceImage_),
                         static_cast<CCNode*>(priceLabel_)})
        if (node)
            node->removeFromParent(true);
    icon_ = nullptr;
    priceImage_ = nullptr;
    priceLabel_ = nullptr;
    priceGrey_ = false;
}

void HintDescriptionNode::setLabelText(const std::string& value)
{
    if (label_) {
        label_->setKey(value.c_str());
        // An earlier layout may have shrunk the label to fit its icon; the new text has to start
        // from full size.
        label_->setScale(1.0f);
        return;
    }
    label_ = DetLocalizedLabelTTF::create(value.c_str(), getRegularFontName(), CCSize2D(), CCLabelTTF::kAlignLeft,
                                          CCLabelTTF::kAlignTop, kFontSize);
    if (!label_)
        return;
    label_->setColor(CCColorRGB8{0, 0, 0});
    addChild(label_, 1);
}

void HintDescriptionNode::addIconRightOf(float gap, float y, bool fitLabel)
{
    float shift = 0.0f;
    icon_ = makeIcon(hint_->featureId, shift);
    if (!icon_ || !label_)
        return;
    // Widths here are drawn widths, content size times scale, because the icon is placed by what
    // is seen on screen.
    const float iconWidth = icon_->getContentSize().width * icon_->getScaleX();
    float labelWidth = label_->getContentSize().width;
    // The shrunk label leaves room for the icon and 10 points more. Both empty margins of the icon
    // may overlap other things, so they are given back: limit 300, icon 136 and margin 47 leave
    // 300 - 10 - 136 + 94 = 248, and a label 400 wide gets the scale 0.62.
    if (fitLabel && maxWidth_ > 0 && labelWidth > maxWidth_) {
        // Never down to nothing: a label that cannot fit stays readable and overflows instead.
        const float room = maxWidth_ - 10 - iconWidth + 2 * shift;
        const float scale = room > 0 ? room / labelWidth : 0.0f;
        label_->setScale(scale > 0.1f ? scale : 0.1f);
        labelWidth *= label_->getScale();
    }
    icon_->setAnchorPoint(CCPoint2D(0, 0.5f));
    // Moving left by the margin puts the visible picture, not the empty edge of its cell, at the
    // wanted gap from the label.
    icon_->setPosition(CCPoint2D(label_->getPositionX() + labelWidth + gap - shift, y));
    addChild(icon_, 1);
}

void HintDescriptionNode::addPriceBadge()
{
    // A discount larger than the price makes the hint free, never negative.
    const int price = std::max(0, hint_->price - hint_->discount);
    const float right = maxWidth_ > 0 ? maxWidth_ : (label_ ? label_->getContentSize().width : 0.0f);
    // Without a case nothing can be compared, so the price is then shown as affordable.
    priceGrey_ = case_ && case_->getResource(hint_->priceResource) < price;
    CCGLProgram* grey = priceGrey_ ? CCShaderCache::instance()->getProgram(kShaderGrey) : nullptr;
    // The badge is built from right to left: the picture ends at the right edge and the price ends
    // where the picture begins. With a limit of 300 and a picture drawn 29 wide, the price ends at
    // 300 - 29 - 6 = 265. Without a picture it takes the edge itself.
    float x = right;
    const std::string image = priceImageName(case_, hint_->priceResource);
    if (!image.empty()) {
        priceImage_ = DetSprite::createFromFrameName(image);
        if (priceImage_) {
            const float height = priceImage_->getContentSize().height;
            if (height > 0)
                priceImage_->setScale(kPriceHeight / height);
            priceImage_->setAnchorPoint(CCPoint2D(1, 0.5f));
            priceImage_->setPosition(CCPoint2D(x, kLabelY));
            if (priceGrey_) {
                priceImage_->setOpacity(kGreyOpacity);
                // The shader may be missing; the lowered opacity alone then marks the price as
                // unaffordable.
                if (grey)
                    priceImage_->setShaderProgram(grey);
            }
            addChild(priceImage_, 1);
            x -= priceImage_->getContentSize().width * priceImage_->getScaleX() + kPriceGap;
        }
    }
    priceLabel_ = RVKLabelTTF::create(std::to_string(price).c_str(), getRegularFontName(), CCSize2D(),
                                      CCLabelTTF::kAlignRight, CCLabelTTF::kAlignMiddle, kFontSize);
    if (priceLabel_) {
        priceLabel_->setColor(CCColorRGB8{0, 0, 0});
        priceLabel_->setAnchorPoint(CCPoint2D(1, 0.5f));
        priceLabel_->setPosition(CCPoint2D(x, kLabelY));
        if (grey)
            priceLabel_->setShaderProgram(grey);
        addChild(priceLabel_, 1);
    }
}

void HintDescriptionNode::rebuild()
{
    clear();
    if (!hint_)
        return;
    const bool extra = extraHintsVisible();
    // This test comes before the kind, so a hint of any kind shows the invitation until it is
    // owned or bought.
    if (!hint_->isUsable()) {
        const bool withIcon = hiddenHintIcons();
        setLabelText(text(withIcon ? "CITY_HINT_UPGRADE" : "CITY_HINT"));
        if (label_) {
            label_->setAnchorPoint(CCPoint2D(0, 0.5f));
            label_->setPosition(CCPoint2D(0, kLabelY));
        }
        if (withIcon)
            addIconRightOf(15, kLabelY, true);
        addPriceBadge();
        // The row takes the full limit rather than the label's width, since the price badge stands
        // at that right edge.
        const float width = maxWidth_ > 0 ? maxWidth_ : (label_ ? label_->getContentSize().width : 0.0f);
        setContentSize(CCSize2D(width, label_ ? label_->getContentSize().height : 0.0f));
        return;
    }
    setLabelText(conditionText(*hint_));
    if (!label_)
        return;
    // Measured before the icon can shrink the label, so the condition layout multiplies this width
    // by the label's scale afterwards.
    const CCSize2D labelSize = label_->getContentSize();
    if (hint_->kind == HintKindCondition) {
        label_->setAnchorPoint(CCPoint2D(0, 0.5f));
        label_->setPosition(CCPoint2D(0, kLabelY));
        addIconRightOf(15, kLabelY, true);
        const float iconWidth = icon_ ? icon_->getContentSize().width * icon_->getScaleX() : 0.0f;
        // The 25 covers the gap of 15 before the icon and 10 behind it.
        setContentSize(CCSize2D(labelSize.width * label_->getScale() + iconWidth + 25, labelSize.height));
    } else if (hint_->kind == HintKindCount && extra) {
        label_->setAnchorPoint(CCPoint2D(0, 0));
        label_->setPosition(CCPoint2D(0, 0));
        icon_ = makeSheetIcon(hint_->featureId);
        float iconWidth = 0.0f;
        if (icon_) {
            const float height = icon_->getContentSize().height;
            // Sized by the text instead of the row: a label 24 high gives (24 + 10) * 2 = 68 for
            // the cell, a scale of about 0.71 and a margin of about 31.
            if (height > 0)
                icon_->setScale((labelSize.height + 10) / height * 2);
            const float shift = kSheetMargin * icon_->getScaleX();
            iconWidth = icon_->getContentSize().width * icon_->getScaleX();
            icon_->setAnchorPoint(CCPoint2D(0, 0.5f));
            icon_->setPosition(CCPoint2D(labelSize.width + 5 - shift, labelSize.height / 2));
            addChild(icon_, 1);
        }
        setContentSize(CCSize2D((maxWidth_ > 0 ? maxWidth_ : labelSize.width) + iconWidth + 10, labelSize.height));
    } else if (hint_->kind == HintKindPlaceholder && !extra) {
        label_->setAnchorPoint(CCPoint2D(0, 0));
        label_->setPosition(CCPoint2D(0, 0));
        setContentSize(CCSize2D(maxWidth_ > 0 ? maxWidth_ : labelSize.width, labelSize.height));
    } else {
        // A hint with nothing to say at present also gets an empty size, so that it takes up no
        // room.
        label_->setVisible(false);
        setContentSize(CCSize2D());
    }
    (void)index_;
    (void)table_;
}

void HintDescriptionNode::setVisible(bool visible)
{
    DetLocalizedNodeRGBA::setVisible(visible);
    if (label_)
        label_->setVisible(visible);
    if (icon_)
        icon_->setVisible(visible);
}

void HintDescriptionNode::setOpacity(uint8_t opacity)
{
    // Kept here because getOpacity() answers from this field. The price badge is not touched, so a
    // grey picture keeps its own opacity.
    opacity_ = opacity;
    if (label_)
        label_->setOpacity(opacity);
    if (icon_)
        icon_->setOpacity(opacity);
}
