/*
 * Draws a resource icon with its count plate or check mark, and a tooltip pairing two such icons.
 * Icon and plate are laid out around the node's origin, which the hit test relies on. For a node
 * with a case, refreshFromCase compares the case's count with the one last shown and, on a change,
 * starts a pop that calls showNewCount at its peak. The popup works out the need itself, then
 * picks its anchors from the window position.
 */
#include "game/ui/ResourceGUINode.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCShaderCache.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/ui/Counter.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {
constexpr int kWildcardKind = 6;
constexpr float kSmallIconScale = 0.53f;
constexpr uint8_t kGreyedOpacity = 150;
constexpr float kPopScale = 1.4f, kPopSeconds = 0.1f;
const CCColorRGB8 kLowerNeedColor{0, 255, 0};
} // namespace

// The suffix goes before the first dot: "rope.png" becomes "rope_medium.png". A name without a dot
// stays as it is, and an id without a definition gives an empty name.
std::string ResourceGUINode::iconName(int resourceId, bool medium)
{
    PuzzleDefinition* definition = getPuzzleDefinition(resourceId);
    std::string name = definition ? definition->imageName : std::string();
    const std::string::size_type dot = name.find('.');
    if (medium && dot != std::string::npos)
        name.insert(dot, "_medium");
    return name;
}

ResourceGUINode* ResourceGUINode::createForCase(Case* caseRecord, int resourceId, bool greyed, bool medium)
{
    auto* node = new ResourceGUINode();
    // Stored before init for later refreshes; without a case the count starts at 0 and
    // refreshFromCase does nothing.
    node->case_ = caseRecord;
    const int count = caseRecord ? caseRecord->getResource(resourceId) : 0;
    return finishCreate(node, node->init(resourceId, count, greyed, medium));
}

ResourceGUINode* ResourceGUINode::create(int resourceId, int count, bool greyed, bool medium)
{
    auto* node = new ResourceGUINode();
    return finishCreate(node, node->init(resourceId, count, greyed, medium));
}

ResourceGUINode* ResourceGUINode::createChecked(int resourceId, bool medium)
{
    auto* node = new ResourceGUINode();
    return finishCreate(node, node->initChecked(resourceId, medium));
}

bool ResourceGUINode::init(int resourceId, int count, bool greyed, bool medium)
{
    if (!CCNode::init())
        return false;
    resourceId_ = resourceId;
    PuzzleDefinition* definition = getPuzzleDefinition(resourceId);
    CCSprite* underlay = nullptr;
    if (definition && definition->kind == kWildcardKind) {
        // Added before the icon at the same depth, so it is drawn beneath it; further down it gets
        // the icon's scale and position to stay aligned.
        underlay = DetSprite::createFromFrameName("puzzle_ico_gui_028.png");
        addChild(underlay);
    }
    icon_ = DetSprite::createFromFrameName(iconName(resourceId, medium));
    addChild(icon_);
    const float scale = medium ? 1.0f : kSmallIconScale;
    icon_->setScale(scale);
    if (underlay)
        underlay->setScale(scale);
    if (greyed) {
        CCGLProgram* grey = CCShaderCache::instance()->getProgram(kShaderGrey);
        for (CCSprite* sprite : {underlay, icon_}) {
            if (!sprite)
                continue;
            sprite->setOpacity(kGreyedOpacity);
            if (grey)
                sprite->setShaderProgram(grey);
        }
    }
    shownCount_ = currentCount_ = count;

    const float iconWidth = icon_->getContentSize().width * scale;
    const float iconHeight = icon_->getContentSize().height * scale;
    if (!greyed) {
        counter_ = Counter::create(count);
        if (counter_) {
            counter_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            const float plate = counter_->getContentSize().height;
            // For an icon 40 high and a plate 20 high, total is 50: the icon's centre goes to 5
            // and spans -15 to 25, the plate's goes to -15 and spans -25 to -5.
            const float total = iconHeight + plate / 2;
            // The plate overlaps the icon's lower edge by half its height.
            icon_->setPosition(CCPoint2D(0.0f, total / 2 - iconHeight / 2));
            counter_->setPosition(CCPoint2D(0.0f, -total / 2 + plate / 2));
            addChild(counter_);
            setContentSize(CCSize2D(iconWidth, total));
        }
    }
    // Covers a greyed node and a failed counter alike: the size is then the icon's own, and the
    // icon stays on the origin.
    if (!counter_)
        setContentSize(CCSize2D(iconWidth, iconHeight));
    if (underlay)
        underlay->setPosition(icon_->getPosition());
    return true;
}

// No counter is made here, so setCounterColor and showNewCount have no effect on such a node.
bool ResourceGUINode::initChecked(int resourceId, bool medium)
{
    if (!CCNode::init())
        return false;
    resourceId_ = resourceId;
    icon_ = DetSprite::createFromFrameName(iconName(resourceId, medium));
    addChild(icon_);
    if (!medium)
        icon_->setScale(kSmallIconScale);
    check_ = DetSprite::createFromFrameName("checkbox_yes.png");
    addChild(check_);
    // Measured unscaled: the callers use the medium icon.
    const CCSize2D iconSize = icon_->getContentSize();
    const float checkHeight = check_->getContentSize().height;
    const float total = iconSize.height + checkHeight / 2;
    icon_->setPosition(CCPoint2D(0.0f, total / 2 - iconSize.height / 2));
    check_->setPosition(CCPoint2D(0.0f, -total / 2 + checkHeight / 2));
    setContentSize(CCSize2D(iconSize.width, total));
    return true;
}

void ResourceGUINode::refreshFromCase()
{
    if (!case_)
        return;
    currentCount_ = case_->getResource(resourceId_);
    if (currentCount_ == shownCount_)
        return;
    // A change during a running pop drops the old sequence and restarts from scale 1, so pops do
    // not pile up. The sequence also ends at 1, which overrides a scale set from outside.
    stopAllActions();
    setScale(1.0f);
    startAction(CCSequence::create(
        CCEaseSineIn::create(CCScaleTo::create(kPopSeconds, kPopScale)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ResourceGUINode::showNewCount)),
        CCEaseSineOut::create(CCScaleTo::create(kPopSeconds, 1.0f)), nullptr));
    // Set at once, though the plate changes only after the first 0.1 seconds: showNewCount reads
    // this value then, and a repeated refresh with the same count does not restart the pop.
    shownCount_ = currentCount_;
}

void ResourceGUINode::showNewCount()
{
    if (!counter_)
        return;
    counter_->value = shownCount_;
    counter_->refresh();
}

bool ResourceGUINode::containsTouch(CCTouch* touch)
{
    if (!touch)
        return false;
    const CCPoint2D p = touchToLocal(touch);
    const CCSize2D size = getContentSize();
    return p.x >= -size.width / 2 && p.x <= size.width / 2 && p.y >= -size.height / 2 && p.y <= size.height / 2;
}

void ResourceGUINode::setCounterColor(const CCColorRGB8& color)
{
    if (counter_)
        counter_->setLabelColor(color);
}

ChainRewardPopup* ChainRewardPopup::create(int resourceKind, int rewardKind, float x)
{
    auto* popup = new ChainRewardPopup();
    return finishCreate(popup, popup->init(resourceKind, rewardKind, x));
}

bool ChainRewardPopup::init(int resourceKind, int rewardKind, float x)
{
    if (!CCNode::init())
        return false;
    bubble_ = DetSprite::createFromFrameName("resource_tooltip_info_01.png");
    bubble_->setAnchorPoint(CCPoint2D(0, 0));
    addChild(bubble_, -2);
    const CCSize2D bubble = bubble_->getContentSize();

    PuzzleDefinition* definition = getPuzzleDefinition(resourceKind);
    const int defined = definition ? definition->piecesPerReward : 0;
    need_ = defined;
    PrototypeBoard* board = PrototypeBoard::getCurrent();
    // -1 covers a missing board and leaves the defined need in place; 0 or more replaces it.
    const int running = board ? board->piecesPerReward(resourceKind) : -1;
    if (running >= 0)
        need_ = running;
    needIcon_ = ResourceGUINode::create(resourceKind, need_, false, false);
    // With 5 defined and 4 running, the plate shows 4 in green; with 6 running it shows 6 in its
    // usual colour.
    if (running >= 0 && running < defined)
        needIcon_->setCounterColor(kLowerNeedColor);
    ResourceGUINode* reward = ResourceGUINode::create(rewardKind, 1, false, false);
    needIcon_->setScale(1.2f);
    reward->setScale(1.2f);
    needIcon_->setPosition(CCPoint2D(bubble.width * 0.25f, bubble.height / 2));
    reward->setPosition(CCPoint2D(bubble.width * 0.75f, bubble.height / 2));
    bubble_->addChild(needIcon_);
    bubble_->addChild(reward);

    arrow_ = DetSprite::createFromFrameName("resource_tooltip_info_02.png");
    addChild(arrow_);
    // Raised by 70 % of the arrow's height, so the bubble overlaps the top 30 % of the arrow,
    // which is in front through the bubble's depth of -2.
    bubble_->setPosition(CCPoint2D(0.0f, arrow_->getContentSize().height * 0.7f));
    setContentSize(bubble);

    // Kept inside the window: the arrow moves towards the near edge.
    const float windowWidth = CCDirector::instance()->getWinSize().width;
    // In a window 1000 wide with a bubble 200 wide, x = 900 gives 1000 >= 996: anchor 0.9 leaves
    // 180 to the left of x and 20 to the right. At x = 100 the left test holds, 0 <= 4, and anchor
    // 0.2 leaves 40 to the left.
    if (x + bubble.width / 2 >= windowWidth - 4) {
        setAnchorPoint(CCPoint2D(0.9f, 0.0f));
        arrow_->setAnchorPoint(CCPoint2D(1.0f, 0.0f));
        arrow_->setPosition(CCPoint2D(bubble.width * 0.98f + 2, 0.0f));
    } else if (x - bubble.width / 2 <= 4) {
        setAnchorPoint(CCPoint2D(0.2f, 0.0f));
        arrow_->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        arrow_->setPosition(CCPoint2D(bubble.width * 0.1f, 0.0f));
    } else {
        setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        arrow_->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
        arrow_->setPosition(CCPoint2D(bubble.width / 2, 0.0f));
    }
    return true;
}
