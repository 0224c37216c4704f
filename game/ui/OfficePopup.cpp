/*
 * Gives popups a shared frame over a dimming layer, an opening and closing motion, and a way to
 * tell the owner scene that they are done. The frame is built first; open then pops it in and ends
 * with a callback, and close shrinks it and calls back once the shrink is over, by default to
 * onClosed, which reports to the owner. closeThroughOwner reports at once, without the motion.
 */
#include "game/ui/OfficePopup.h"

#include "engine/core/CCMenu.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"

using namespace engine;

namespace {

const int kOpenSound = 114;

} // namespace

OfficePopup::OfficePopup(OfficeScene* owner) : owner_(owner) {}

CCNode* OfficePopup::createTapToContinueLabel()
{
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("GF_TAP_TO_CONTINUE", getRegularFontName(), 20);
    if (!label)
        return nullptr;
    label->setColor(CCColorRGB8{65, 54, 50});
    // Half a second out and half a second in make a one-second blink that repeats until the action
    // is stopped.
    label->startAction(CCRepeatForever::create(CCSequence::createFromPair(CCFadeOut::create(0.5f), CCFadeIn::create(0.5f))));
    return label;
}

void StandardOfficePopup::onOpened(CCNode*) {}

CCMenu* StandardOfficePopup::addFrameMenu(int priority)
{
    // Without a frame there is no menu, so callers must be ready for null.
    CCMenu* created = frame_ ? CCMenu::create() : nullptr;
    if (!created)
        return nullptr;
    created->setPosition(CCPoint2D(0, 0));
    created->setTouchPriority(priority);
    frame_->addChild(created, 1);
    return created;
}

bool StandardOfficePopup::takeFirstAnswer(bool& answered, CCMenu* menu, int sound)
{
    // The flag belongs to the caller and latches on the first call, so a second tap gets false and
    // neither plays the sound nor acts again. A negative sound means silence; 0 is still played.
    if (answered)
        return false;
    answered = true;
    if (menu)
        menu->setEnabled(false);
    if (sound >= 0)
        AudioManager::getInstance()->playEffect(sound);
    return true;
}

void StandardOfficePopup::closeThroughOwner(bool& closing, CCMenu* menu)
{
    // The flag is taken before the owner is tested, so it latches even when there is no owner to
    // tell.
    if (takeFirstAnswer(closing, menu, -1) && owner_)
        owner_->onPopupClosed(this);
}

void StandardOfficePopup::onClosed(CCNode*)
{
    if (owner_)
        owner_->onPopupClosed(this);
}

bool StandardOfficePopup::initWithCentredFrame(const char* titleKey, float width, float height)
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame(titleKey, CCPoint2D(win.width / 2, win.height / 2), width, height);
    return frame_ != nullptr;
}

void StandardOfficePopup::buildFrame(const char* titleKey, const CCPoint2D& position, float width, float height)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Black at alpha 125 of 255 darkens the scene by about half; z -5 keeps it behind the frame at
    // 0.
    dimmer_ = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 125}, win.width, win.height);
    if (dimmer_)
        addChild(dimmer_, -5);
    frame_ = PopupBackgroundNode::create(titleKey, width, height);
    if (frame_) {
        addChild(frame_, 0);
        frame_->setPosition(position);
        frame_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    }
}

void StandardOfficePopup::open(float delay)
{
    open(delay, this, static_cast<CCCallFuncNCallback>(&StandardOfficePopup::onOpened));
}

void StandardOfficePopup::open(float delay, CCObject* target, CCCallFuncNCallback callback)
{
    AudioManager::getInstance()->playEffect(kOpenSound);
    if (dimmer_)
        dimmer_->setVisible(true);
    // With no frame to run the motion, the callback comes at once, whatever the delay, and gets a
    // null node.
    if (!frame_) {
        if (target && callback)
            (target->*callback)(nullptr);
        return;
    }
    // Dropping the running actions keeps an earlier opening or closing motion from fighting this
    // one over the scale.
    frame_->stopAllActions();
    frame_->setScale(0.5f);
    CCFiniteTimeAction* pop = CCSequence::create(CCScaleTo::create(0.1f, 1.05f), CCScaleTo::create(0.1f, 1.0f),
                                                 CCCallFuncN::create(target, callback), nullptr);
    // The toggle shows the frame only because it is hidden just before. With a delay of 0.5 the
    // callback comes after about 0.7 seconds, while the sound and the dimming have already started
    // at once.
    if (delay > 0) {
        frame_->setVisible(false);
        pop = CCSequence::create(CCDelayTime::create(delay), CCToggleVisibility::create(), pop, nullptr);
    }
    frame_->startAction(pop);
}

void StandardOfficePopup::close()
{
    close(this, static_cast<CCCallFuncNCallback>(&StandardOfficePopup::onClosed));
}

void StandardOfficePopup::close(CCObject* target, CCCallFuncNCallback callback)
{
    if (dimmer_)
        dimmer_->setVisible(false);
    if (frame_) {
        frame_->stopAllActions();
        frame_->startAction(CCScaleTo::create(0.1f, 0.5f));
    }
    // The wait matches the 0.1 second shrink and runs on the popup itself, so the callback also
    // comes without a frame and receives the popup as its node. Nothing here removes the popup.
    if (target && callback)
        startAction(CCSequence::createFromPair(CCDelayTime::create(0.1f), CCCallFuncN::create(target, callback)));
}
