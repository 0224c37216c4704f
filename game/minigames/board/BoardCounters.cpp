/*
 * Builds four small display nodes, each made in two steps: create allocates the node and init
 * assembles its sprites and label. A background or task counter whose required pictures can't be
 * made fails its init, while the move and evidence counters carry on without theirs. The move
 * counter is told its number through a public field and then refreshed. The other two counters
 * take new numbers through a setter that stores them first and updates the picture from the stored
 * values, at once or at the middle of a pulse.
 */
#include "game/minigames/board/BoardCounters.h"

#include <algorithm>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/FontNames.h"
#include "game/minigames/board/PuzzleDefinition.h"

using namespace engine;

namespace {

// Marks the evidence counter's pulse so that a newer count can find it and stop it.
constexpr int kPulseTag = 123;
constexpr int kCountSound = 112;

// A frame of the loaded sheets, or null (no error texture: the counters are built without the piece).
CCSprite* frameSprite(const std::string& name)
{
    return CCSpriteFrameCache::instance()->getFrame(name) ? CCSprite::createFromFrameName(name) : nullptr;
}

std::string number(int value) { return std::to_string(value); }

} // namespace

// ---- BlackBoardBackground ----

BlackBoardBackground* BlackBoardBackground::create(float height)
{
    auto* node = new BlackBoardBackground();
    return finishCreate(node, node->init(height));
}

bool BlackBoardBackground::init(float height)
{
    if (!CCNode::init())
        return false;
    CCSprite* body = CCSprite::createFromFrameName("puzzle_bg_02.png");
    CCSprite* base = CCSprite::createFromFrameName("puzzle_bg_01.png");
    if (!body || !base)
        return false;
    const CCSize2D bodySize = body->getContentSize();
    const float baseHeight = base->getContentSize().height;
    setContentSize(CCSize2D(bodySize.width, height));
    // A body of zero height keeps its scale, which avoids a division by zero.
    if (bodySize.height > 0.0f)
        body->setScaleY((height - baseHeight) / bodySize.height);
    body->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    base->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    body->setPosition(CCPoint2D(bodySize.width / 2.0f, baseHeight));
    base->setPosition(CCPoint2D(bodySize.width / 2.0f, 0.0f));
    addChild(body);
    addChild(base);
    return true;
}

// ---- BlackMoveCounter ----

BlackMoveCounter* BlackMoveCounter::create(int count)
{
    auto* node = new BlackMoveCounter();
    return finishCreate(node, node->init(count));
}

// Without the background frame the counter is still a valid plain sprite. The label is centred on
// the content size, so the frame has to be applied first.
bool BlackMoveCounter::init(int n)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame("story_move_bg.png");
    if (!(frame ? initFromFrame(frame) : CCSprite::init()))
        return false;
    label_ = CCLabelTTF::create(number(n).c_str(), getBoldFontName(), 24.0f);
    if (label_) {
        label_->setColor(CCColorRGB8{238, 226, 211});
        label_->setPosition(CCPoint2D(getContentSize().width / 2.0f, getContentSize().height / 2.0f));
        addChild(label_);
    }
    count = n;
    return true;
}

// Reads the public count, so the caller must assign it before the call. Both scales are absolute,
// so repeated pulses do not add up and each one ends at scale 1.
void BlackMoveCounter::refresh()
{
    if (label_)
        label_->setString(number(count).c_str());
    startAction(CCSequence::createFromPair(CCScaleTo::create(0.15f, 1.3f), CCScaleTo::create(0.15f, 1.0f)));
}

// ---- TasksCompletedCounter ----

TasksCompletedCounter* TasksCompletedCounter::create()
{
    auto* node = new TasksCompletedCounter();
    return finishCreate(node, node->init());
}

// All three pieces are required, because refresh uses them without null checks. The closing
// refresh(false) writes "0/0" and sizes the node before any counts arrive.
bool TasksCompletedCounter::init()
{
    if (!CCNode::init())
        return false;
    label_ = CCLabelTTF::create("", getRegularFontName(), 24.0f);
    cap_ = CCSprite::createFromFrameName("story_task_counter_bg_02.png");
    body_ = CCSprite::createFromFrameName("story_task_counter_bg_01.png");
    if (!label_ || !cap_ || !body_)
        return false;
    label_->setColor(CCColorRGB8{51, 41, 57});
    cap_->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    body_->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    addChild(body_);
    addChild(cap_);
    addChild(label_);
    refresh(false);
    return true;
}

void TasksCompletedCounter::setCounts(int total, int done, bool burst)
{
    total_ = total;
    // Done never shows above the total: setCounts(5, 7, false) displays "5/5".
    done_ = std::min(done, total);
    refresh(burst);
}

// Fits the background to the text, so the string must be set before the label is measured. With a
// label 40 wide and a body 10 wide, s is 40 * 1.25 / 10 = 5: the body becomes 50 wide and the cap
// starts at x 50. A cap 12 wide then makes the node 62 wide and puts the label at x 31.
void TasksCompletedCounter::refresh(bool burst)
{
    label_->setString((number(done_) + "/" + number(total_)).c_str());
    const float bodyWidth = body_->getContentSize().width;
    const float s = bodyWidth > 0.0f ? label_->getContentSize().width * 1.25f / bodyWidth : 0.0f;
    body_->setScaleX(s);
    cap_->setPositionX(s * bodyWidth);
    const CCSize2D capSize = cap_->getContentSize();
    setContentSize(CCSize2D(capSize.width + s * bodyWidth, capSize.height));
    label_->setPosition(CCPoint2D(getContentSize().width / 2.0f, getContentSize().height / 2.0f));
    if (!burst)
        return;
    if (CCParticleSystemQuad* particles = CCParticleSystemQuad::create("Particles/task_particle.plist")) {
        // The burst removes itself when it ends, so repeated bursts do not pile up as children.
        particles->setAutoRemoveOnFinish(true);
        particles->setPosition(label_->getPosition());
        addChild(particles, 2);
    }
}

// ---- HardEvidenceCounter ----

HardEvidenceCounter* HardEvidenceCounter::create(int kind, int count)
{
    auto* node = new HardEvidenceCounter();
    return finishCreate(node, node->init(kind, count));
}

// Stacks the icon above the number frame with an overlap of 5. An icon 60 high over a frame 40
// high and 80 wide gives a node 66 by 95: the frame covers y 0 to 40 and the icon y 35 to 95. The
// z orders put the icon behind the frame and the label in front of it. An unknown kind or a
// missing picture just leaves the icon out.
bool HardEvidenceCounter::init(int kind, int n)
{
    if (!CCNode::init())
        return false;
    count_ = n;
    setAnchorPoint(CCPoint2D(0.0f, 0.0f));
    float height = 0.0f, width = 0.0f;
    PuzzleDefinition* definition = getPuzzleDefinition(kind);
    icon_ = definition ? frameSprite(pictureVariant(definition->imageName, "_story")) : nullptr;
    if (icon_) {
        addChild(icon_, -4);
        height += icon_->getContentSize().height;
    }
    frame_ = frameSprite("th_counter_bg_02.png");
    if (frame_) {
        addChild(frame_, -2);
        height += frame_->getContentSize().height - 5.0f;
        width = frame_->getContentSize().width - 14.0f;
    }
    // The icon hangs from the top edge, so it can be placed only after the frame has added its
    // share to the height.
    setContentSize(CCSize2D(width, height));
    if (icon_)
        icon_->setPosition(CCPoint2D(width / 2.0f, height - icon_->getContentSize().height / 2.0f));
    // Without its frame the counter has no number to show.
    if (!frame_)
        return true;
    frame_->setPosition(CCPoint2D(width / 2.0f, frame_->getContentSize().height / 2.0f));
    label_ = CCLabelTTF::create(number(count_).c_str(), getRegularFontName(), 20.0f);
    if (label_) {
        label_->setColor(CCColorRGB8{0, 0, 0});
        label_->setPosition(frame_->getPosition());
        addChild(label_, -1);
    }
    return true;
}

// Stores the new count at once, so getCount is already right while the label waits for the pulse.
// An unchanged count returns early, without sound or pulse.
void HardEvidenceCounter::setCount(int n, bool animated, float delay, float pitch)
{
    if (n == count_)
        return;
    count_ = n;
    pitch_ = pitch;
    delayed_ = delay > 0.0f;
    // The check mark is created once, at the first zero, and stays hidden until showCount reveals
    // it. That way it appears at the peak of the pulse and not before the delay has passed.
    if (n == 0 && !check_) {
        check_ = frameSprite("sheet_sqr_empty_checked.png");
        if (check_) {
            const CCPoint2D at = frame_ ? frame_->getPosition() : CCPoint2D(getContentSize().width / 2.0f, 0.0f);
            check_->setPosition(CCPoint2D(at.x, at.y + 1.0f));
            check_->setVisible(false);
            check_->setScale(0.5f);
            addChild(check_);
        }
    }
    if (!animated) {
        showCount();
        return;
    }
    // A pulse still waiting is dropped, so its sound and update do not run as well. Nothing is
    // lost, because showCount reads the latest count_.
    stopActionByTag(kPulseTag);
    CCAction* pulse = startAction(CCSequence::create(
        CCDelayTime::create(delay), CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.4f)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&HardEvidenceCounter::showCount)),
        CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.0f)), nullptr));
    pulse->setTag(kPulseTag);
}

// Runs directly from setCount or in the middle of the pulse, at scale 1.4. At zero the check mark
// takes the place of the number; a check that is already visible is left alone.
void HardEvidenceCounter::showCount()
{
    if (delayed_)
        AudioManager::getInstance()->playEffect(kCountSound, false, 0.0f, pitch_);
    if (count_ != 0) {
        if (label_)
            label_->setString(number(count_).c_str());
    } else if (check_ && !check_->isVisible()) {
        check_->setVisible(true);
        if (label_)
            label_->setVisible(false);
    }
}
