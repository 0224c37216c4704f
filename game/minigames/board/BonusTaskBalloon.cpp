/*
 * Drives a task balloon through its states and builds the small indicator for an incoming task.
 * The balloon keeps two pictures as children, and the inherited icon_ points at the current one,
 * so a state change swaps the pointer and the visibility instead of building sprites. Each change
 * also picks the cloud frame, shows or hides the label and lays the content out again.
 */
#include "game/minigames/board/BonusTaskBalloon.h"

#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/rules/Task.h"

using namespace engine;

namespace {

// Played on each change into the active state.
constexpr int kActiveSound = 94;
constexpr int kFeverCoinKind = 17;

// A missing frame leaves the sprite with the picture it has.
void setFrame(CCSprite* sprite, const char* name)
{
    if (CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame(name))
        sprite->setDisplayFrame(frame);
}

} // namespace

BonusTaskBalloon* BonusTaskBalloon::create(Task* task)
{
    auto* balloon = new BonusTaskBalloon();
    return finishCreate(balloon, balloon->init(task));
}

// The icon made by the base class becomes the normal picture, and the incoming one is added beside
// it. Both start hidden. The closing setState takes effect because state_ starts at 0, which is
// none of the states.
bool BonusTaskBalloon::init(Task* task)
{
    if (!StreetEnemyBalloon::init(task))
        return false;
    normalIcon_ = icon_;
    incomingIcon_ = task ? kindPicture(task->getPuzzleKind(), "_inc") : nullptr;
    if (incomingIcon_) {
        incomingIcon_->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
        incomingIcon_->setPositionY(getContentSize().height / 2.0f);
        addChild(incomingIcon_, 1);
    }
    if (normalIcon_)
        normalIcon_->setVisible(false);
    if (incomingIcon_)
        incomingIcon_->setVisible(false);
    setState(kTeaser);
    return true;
}

// Setting the current state again does nothing, so the sound and the event are not repeated.
void BonusTaskBalloon::setState(int state)
{
    if (state == state_)
        return;
    state_ = state;
    if (label_)
        label_->setVisible(state == kActive);
    if (state == kTeaser) {
        setFrame(this, "story_candy_cloud_01.png");
    } else if (state == kTeased) {
        // The old picture must be hidden before icon_ moves on, because the visibility step at the
        // end reaches only the new one.
        if (icon_)
            icon_->setVisible(false);
        icon_ = incomingIcon_;
        setFrame(this, "incoming_task_bg.png");
    } else if (state == kActive) {
        if (icon_)
            icon_->setVisible(false);
        icon_ = normalIcon_;
        AudioManager::getInstance()->playEffect(kActiveSound);
        setFrame(this, "story_candy_cloud_02.png");
        MinigameEventBus::post(new MinigameEventBonusTaskBecameVisible(new EventData<BonusTaskBalloon*>(this)));
    }
    if (icon_)
        icon_->setVisible(state != kTeaser);
    layoutContent();
}

// Swaps one of the two pictures, passed by reference so that the member itself changes. A null
// picture keeps the old one.
void BonusTaskBalloon::replaceIcon(CCSprite*& slot, CCSprite* picture)
{
    if (!picture)
        return;
    // Worked out before the old sprite is removed, since that may destroy it. The new picture
    // takes over its visibility and, if it was current, its place in icon_.
    const bool current = icon_ == slot && slot;
    picture->setVisible(current && slot->isVisible());
    if (slot)
        slot->removeFromParent(true);
    slot = picture;
    addChild(slot, 1);
    if (current)
        icon_ = slot;
}

// Replaces both pictures, so later state changes show the coin too. The state itself stays the
// same.
void BonusTaskBalloon::switchToFeverIcon()
{
    replaceIcon(incomingIcon_, kindPicture(kFeverCoinKind, "_inc"));
    replaceIcon(normalIcon_, kindPicture(kFeverCoinKind, "_small"));
    layoutContent();
}

// ---- the incoming-task indicator ----

StreetNextIndicator* StreetNextIndicator::create(Task* task)
{
    auto* indicator = new StreetNextIndicator();
    return finishCreate(indicator, indicator->init(task));
}

// A missing frame gives a plain sprite, and a null task or missing picture leaves out the icon.
// The task is kept as a bare pointer with no reference taken, so it must outlive its use here.
bool StreetNextIndicator::init(Task* owner)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame("incoming_task_bg.png");
    if (!(frame ? initFromFrame(frame) : CCSprite::init()))
        return false;
    task = owner;
    // Lets the icon fade together with the indicator.
    setCascadeOpacityEnabled(true);
    if (owner) {
        icon = StreetEnemyBalloon::kindPicture(owner->getPuzzleKind(), "_inc");
        if (icon) {
            icon->setPosition(CCPoint2D(getContentSize().width / 2.0f, getContentSize().height / 2.0f));
            addChild(icon, 1);
        }
    }
    return true;
}
