/*
 * Draws one task as a strip: a three-piece background, the text, the target count, a picture, the
 * amount still missing, and a box at the right end holding either a tick or the reward. Creation
 * builds the parts, measures them for the natural width, makes the box and only then lays
 * everything out, as the layout reads both. Parts that could not be made stay null and are
 * skipped. Later, setTicked swaps the box alone.
 */
#include "game/rules/ChallengeDescriptionNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/StringDatabase.h"
#include "game/rules/Ability.h"
#include "game/rules/Task.h"
#include "game/ui/Counter.h"
#include "game/ui/DetSprite.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/ResourceGUINode.h"

using namespace engine;

namespace {

constexpr float kFontSize = 18.0f;
const CCColorRGB8 kInk{94, 86, 73};
const CCColorRGB8 kDoneTint{94, 145, 72};
constexpr float kAbilityPictureScale = 0.67f;
// The reward's icon sits up and left of its box's centre, the amount down and right, 25 points apart each way.
constexpr float kRewardOffset = 12.5f;
// Left end, middle and right end; the layout relies on this order and stretches only the middle
// one.
const char* const kPieces[3] = {"ramka_l.png", "ramka_s.png", "ramka_p.png"};

RVKLabelTTF* line(const std::string& text)
{
    RVKLabelTTF* label = RVKLabelTTF::createCentered(text.c_str(), getRegularFontName(), kFontSize);
    if (label) {
        label->setColor(kInk);
        // Anchored at the left edge, so that the layout can place each part by its starting x.
        label->setAnchorPoint(CCPoint2D(0, 0.5f));
    }
    return label;
}

std::string localized(const char* key)
{
    return StringDatabase::getInstance()->getText(key);
}

float widthOf(const CCNode* node)
{
    // Uses the scaled width: an ability picture 60 wide at scale 0.67 counts as 40.2. A missing
    // part counts as 0.
    return node ? node->getContentSize().width * node->getScaleX() : 0.0f;
}

} // namespace

// An empty name means no picture. That covers a target id of -1, an ability id that is not found,
// and other task types that are not enemy tasks.
std::string ChallengeDescriptionNode::pictureName(const Task& task)
{
    if (task.targetId == -1)
        return std::string();
    switch (task.type) {
    case kTaskCollectPieces:
    case kTaskCollectInOneChain:
        return ResourceGUINode::iconName(task.targetId, true);
    case kTaskUseAbility:
    case kTaskAvoidShownAbility: {
        Ability* ability = Ability::findById(task.targetId);
        return ability ? ability->iconName : std::string();
    }
    default:
        return task.isEnemyTask() ? ResourceGUINode::iconName(task.getPuzzleKind(), true) : std::string();
    }
}

ChallengeDescriptionNode* ChallengeDescriptionNode::create(Task* task, bool done, bool ticked, float width)
{
    auto* node = new ChallengeDescriptionNode();
    return finishCreate(node, node->init(task, done, ticked, width));
}

bool ChallengeDescriptionNode::init(Task* task, bool done, bool ticked, float width)
{
    if (!task || !CCNode::init())
        return false;
    task_ = task;
    for (int i = 0; i < 3; ++i) {
        pieces_[i] = DetSprite::createFromFrameName(kPieces[i]);
        if (!pieces_[i])
            continue;
        if (done)
            pieces_[i]->setColor(kDoneTint);
        addChild(pieces_[i], -1);
    }
    text_ = line(localized(task->textKey.c_str()));
    if (text_)
        addChild(text_);
    // A target count of -1 means the task has no count, so neither number is shown.
    if (task->targetCount != -1) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%i x ", task->targetCount);
        count_ = line(buffer);
        if (count_)
            addChild(count_);
        // With a target of 10 and 7 done, the strip shows "10 x " and, between the two localized
        // texts, 3. Nothing is added once the target is reached, nor for one-chain tasks.
        const int missing = task->targetCount - task->currentCount;
        if (task->type != kTaskCollectInOneChain && missing > 0) {
            remaining_ = line(localized("TASK_LEFT_1") + std::to_string(missing) + localized("TASK_LEFT_2"));
            if (remaining_)
                addChild(remaining_);
        }
    }
    const std::string picture = pictureName(*task);
    if (!picture.empty()) {
        picture_ = DetSprite::createFromFrameName(picture);
        if (picture_) {
            if (task->type == kTaskUseAbility || task->type == kTaskAvoidShownAbility)
                picture_->setScale(kAbilityPictureScale);
            picture_->setAnchorPoint(CCPoint2D(0, 0.5f));
            addChild(picture_);
        }
    }
    // Each part after the text adds its width and one spacing, matching the steps the layout
    // takes. A text of 100 and a count of 30 make 130 plus kSpacing.
    float content = widthOf(text_);
    for (const CCNode* part : {static_cast<const CCNode*>(count_), static_cast<const CCNode*>(picture_),
                               static_cast<const CCNode*>(remaining_)})
        if (part)
            content += widthOf(part) + kSpacing;
    // The middle piece is left out because it is stretched to whatever the two ends leave over.
    naturalWidth_ = std::max(content, kMinTextWidth) + widthOf(pieces_[0]) + widthOf(pieces_[2]);
    box_ = makeBox(ticked);
    ticked_ = ticked;
    if (box_)
        addChild(box_, 1);
    layout(width);
    return true;
}

// Returns a node without a parent, which the caller must add; the ticked variant can be null if
// its frame is missing. The unticked box is built from the task's reward, with an icon for
// currencies 1 and 2 only; others show just the amount.
CCNode* ChallengeDescriptionNode::makeBox(bool ticked)
{
    if (ticked)
        return DetSprite::createFromFrameName("sheet_sqr_empty_checked.png");
    CCNode* box = CCNode::create();
    box->setContentSize(CCSize2D(kRewardBoxWidth, kRewardBoxWidth));
    box->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    const char* icon = task_->rewardCurrency == 1 ? "money_icon.png"
                       : task_->rewardCurrency == 2 ? "candy_ico_medium.png"
                                                    : nullptr;
    const float mid = kRewardBoxWidth / 2;
    if (icon)
        if (DetSprite* sprite = DetSprite::createFromFrameName(icon)) {
            sprite->setPosition(CCPoint2D(mid - kRewardOffset, mid + kRewardOffset));
            box->addChild(sprite);
        }
    if (Counter* counter = Counter::create(task_->rewardAmount)) {
        // The counter draws up and right from its origin: centred on its spot.
        const CCSize2D plate = counter->getBackground() ? counter->getBackground()->getContentSize() : CCSize2D(0, 0);
        counter->setPosition(CCPoint2D(mid + kRewardOffset - plate.width / 2, mid - kRewardOffset - plate.height / 2));
        box->addChild(counter, 1);
    }
    return box;
}

void ChallengeDescriptionNode::setTicked(bool ticked)
{
    // The position is read before the old box is removed and given to the new one, so no new
    // layout is needed. If there was no box, the new one lands at the origin.
    const CCPoint2D at = box_ ? box_->getPosition() : CCPoint2D(0, 0);
    if (box_)
        box_->removeFromParent(true);
    box_ = makeBox(ticked);
    ticked_ = ticked;
    if (box_) {
        box_->setPosition(at);
        addChild(box_, 1);
    }
}

void ChallengeDescriptionNode::layout(float width)
{
    // A width of 0 or less selects the natural width. For w = 300 with ends 20 and 40 wide, the
    // strip runs from -150 to 150, the middle starts at -130 and is stretched to 240, the box sits
    // at x = 130 and the text starts at -146.
    const float w = width > 0 ? width : naturalWidth_;
    const float leftWidth = widthOf(pieces_[0]), rightWidth = widthOf(pieces_[2]);
    const float height = pieces_[2] ? pieces_[2]->getContentSize().height : 0.0f;
    // The strip is centred on the node's origin.
    const float left = -w / 2;
    if (pieces_[0]) {
        pieces_[0]->setAnchorPoint(CCPoint2D(0, 0.5f));
        pieces_[0]->setPosition(CCPoint2D(left, 0));
    }
    if (pieces_[1]) {
        pieces_[1]->setAnchorPoint(CCPoint2D(0, 0.5f));
        pieces_[1]->setPosition(CCPoint2D(left + leftWidth, 0));
        const float piece = pieces_[1]->getContentSize().width;
        // Clamped at 0, since a width smaller than both ends together would otherwise give a
        // negative scale and mirror the piece.
        if (piece > 0)
            pieces_[1]->setScaleX(std::max(0.0f, w - leftWidth - rightWidth) / piece);
    }
    if (pieces_[2]) {
        pieces_[2]->setAnchorPoint(CCPoint2D(1, 0.5f));
        pieces_[2]->setPosition(CCPoint2D(w / 2, 0));
    }
    if (box_)
        box_->setPosition(CCPoint2D(w / 2 - rightWidth / 2, 0));
    float x = left + 0.2f * leftWidth;
    for (CCNode* part : {static_cast<CCNode*>(text_), static_cast<CCNode*>(count_), static_cast<CCNode*>(picture_),
                         static_cast<CCNode*>(remaining_)}) {
        // A missing part takes no spacing either, so the following ones close up.
        if (!part)
            continue;
        part->setPosition(CCPoint2D(x, 0));
        x += widthOf(part) + kSpacing;
    }
    // The height comes from the right end piece and is 0 without it; the completed window sizes
    // its bubble from this.
    setContentSize(CCSize2D(w, height));
}

CCPoint2D ChallengeDescriptionNode::getMarkWorldPosition()
{
    if (!box_ || !getParent())
        return CCPoint2D(0, 0);
    // The box's position is in this node's coordinates, so this node does the conversion. (0, 0)
    // is the answer when there is no box or no parent.
    return localToWorld(box_->getPosition());
}
