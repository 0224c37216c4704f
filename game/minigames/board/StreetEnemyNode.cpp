#include "game/minigames/board/StreetEnemyNode.h"

#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/rules/Task.h"

using namespace engine;

namespace {

constexpr float kLeaveSeconds = 3.0f;
constexpr float kCandyLeaveSeconds = 1.2f;

bool policeType(int streetType) { return streetType == 2 || streetType == 4; }

PuzzleDefinition* definitionFor(int kind)
{
    PlayerProfile* profile = currentPlayerProfile();
    Case* current = profile ? profile->getCurrentCase() : nullptr;
    if (PuzzleDefinition* own = current ? current->findPuzzleDefinition(kind) : nullptr)
        return own;
    return getPuzzleDefinition(kind);
}

} // namespace

// ---- the character ----

StreetEnemyNode* StreetEnemyNode::create(Task* task, int streetType, int step)
{
    auto* node = new StreetEnemyNode();
    return finishCreate(node, node->init(task, streetType, step));
}

bool StreetEnemyNode::init(Task* owner, int type, int at)
{
    const char* figure = policeType(type) ? "story_cop.png" : "story_badass.png";
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(figure);
    if (!(frame ? initFromFrame(frame) : CCSprite::init()))
        return false;
    task = owner;
    streetType = type;
    step = at;
    isBonusLevel = owner && (owner->level == 2 || owner->level == 3);
    setCascadeOpacityEnabled(true);
    return true;
}

void StreetEnemyNode::playStop() { lastSection_ = "stop"; }

void StreetEnemyNode::playDone(bool inFront) { lastSection_ = inFront ? "done" : "done_02"; }

void StreetEnemyNode::playAppear() { lastSection_ = "appear"; }

bool StreetEnemyNode::leaveIfDone()
{
    if (balloon)
        balloon->updateCount(false, false);
    if (!task || !task->done)
        return false;
    const float seconds = streetType == 1 ? kCandyLeaveSeconds : kLeaveSeconds;
    if (balloon) {
        // The balloon goes to the tasks counter's corner, keeping its height.
        balloon->startAction(CCSequence::createFromPair(
            CCEaseSineIn::create(CCMoveTo::create(0.5f, CCPoint2D(0.0f, balloon->getPositionY()))), CCRemoveSelf::create(true)));
        balloon = nullptr;
    }
    startAction(CCFadeOut::create(seconds));
    startAction(CCSequence::createFromPair(CCDelayTime::create(seconds), CCRemoveSelf::create(true)));
    return true;
}

// ---- the balloon ----

StreetEnemyBalloon* StreetEnemyBalloon::create(Task* task)
{
    auto* balloon = new StreetEnemyBalloon();
    return finishCreate(balloon, balloon->init(task));
}

bool StreetEnemyBalloon::init(Task* task)
{
    const char* frameName = task && task->type == 2 ? "story_task_bubble_02a.png" : "story_task_bubble_01a.png";
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(frameName);
    if (!(frame ? initFromFrame(frame) : CCSprite::init()))
        return false;
    task_ = task;
    setCascadeOpacityEnabled(true);
    const int target = task ? task->targetCount : 0;
    confirmedRemaining_ = lastShownRemaining_ = target;
    if (task && !task->isEnemyTask()) {
        label_ = CCLabelTTF::create(std::to_string(target).c_str(), getRegularFontName(), 18.0f);
        if (label_) {
            label_->setColor(CCColorRGB8{0, 0, 0});
            label_->setAnchorPoint(CCPoint2D(1.0f, 0.5f));
            addChild(label_, 1);
        }
    }
    PuzzleDefinition* definition = task ? definitionFor(task->getPuzzleKind()) : nullptr;
    if (definition) {
        const std::string name = pictureVariant(definition->imageName, "_story");
        if (CCSpriteFrameCache::instance()->getFrame(name))
            icon_ = CCSprite::createFromFrameName(name);
        if (icon_) {
            icon_->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
            addChild(icon_, 1);
        }
    }
    layoutContent();
    return true;
}

void StreetEnemyBalloon::layoutContent()
{
    const CCSize2D size = getContentSize();
    const CCPoint2D centre(size.width / 2.0f + 2.0f, size.height / 2.0f + 5.0f);
    const bool withLabel = label_ && label_->isVisible();
    if (icon_ && !withLabel) {
        icon_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        icon_->setPosition(centre);
        return;
    }
    const float labelWidth = withLabel ? label_->getContentSize().width : 0.0f;
    const float iconWidth = icon_ ? icon_->getContentSize().width : 0.0f;
    const float gap = withLabel && icon_ ? 3.0f : 0.0f;
    const float left = centre.x - (labelWidth + gap + iconWidth) / 2.0f;
    if (withLabel)
        label_->setPosition(CCPoint2D(left + labelWidth, centre.y));
    if (icon_) {
        icon_->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        icon_->setPosition(CCPoint2D(left + labelWidth + gap, centre.y));
    }
}

void StreetEnemyBalloon::pop()
{
    if (label_)
        label_->startAction(CCSequence::createFromPair(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.4f)),
                                                       CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f))));
}

void StreetEnemyBalloon::updateCount(bool noAnimation, bool force)
{
    if (!task_)
        return;
    const int shown = task_->shownRemaining;
    if (shown == lastShownRemaining_ && !force)
        return;
    if (!noAnimation) {
        if (lastShownRemaining_ == confirmedRemaining_)
            startAction(CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.2f)));
        else if (shown == confirmedRemaining_ && !task_->isEnemyTask())
            startAction(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
    }
    if (label_) {
        label_->setString(std::to_string(shown).c_str());
        layoutContent();
        if (!noAnimation)
            pop();
    }
    lastShownRemaining_ = shown;
}

void StreetEnemyBalloon::confirmPreview()
{
    confirmedRemaining_ = lastShownRemaining_;
    startAction(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
    updateCount(true, false);
}

void StreetEnemyBalloon::revertPreview()
{
    if (task_)
        task_->shownRemaining = confirmedRemaining_;
    startAction(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)));
    updateCount(true, false);
}

bool StreetEnemyBalloon::needsCommit() const
{
    return task_ && confirmedRemaining_ != task_->targetCount - task_->currentCount;
}

void StreetEnemyBalloon::commitCount(bool noAnimation)
{
    if (!task_)
        return;
    const int remaining = task_->targetCount - task_->currentCount;
    if (label_) {
        label_->setString(std::to_string(remaining).c_str());
        layoutContent();
        if (!noAnimation)
            pop();
    }
    task_->shownRemaining = remaining;
    lastShownRemaining_ = remaining;
}

void StreetEnemyBalloon::fadeIn(float seconds)
{
    setOpacity(0);
    startAction(CCFadeIn::create(seconds));
}
