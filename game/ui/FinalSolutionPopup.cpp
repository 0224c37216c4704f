/*
 * Shows the player's answer as a photo card and turns it over to a thumb that gives the verdict.
 * init builds the card under two opaque white layers, so reveal has to be called before the
 * picture can be seen. From there actions drive the rest: the card's flash fades and calls
 * flipCard, which swaps the sides halfway through the turn and ends in onCardFlipped. That sets
 * the turned flag, and only then does a tap get through close to the owner.
 */
#include "game/ui/FinalSolutionPopup.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/MinigameScene.h"

using namespace engine;

// ---- the card ----

FinalSolutionPhotoNode* FinalSolutionPhotoNode::create(CCNode* photo, bool correct, bool bare)
{
    auto* node = new FinalSolutionPhotoNode();
    return finishCreate(node, node->init(photo, correct, bare));
}

// The back is made first because its scaled size becomes the card's size, from which the photo's
// place is worked out. A missing picture is skipped, so every child pointer may be null later on.
bool FinalSolutionPhotoNode::init(CCNode* picture, bool correct, bool bare)
{
    if (!CCNode::init())
        return false;
    photo = picture;
    back = CCSprite::createFromFrameName("photo_back.png");
    frameBackground = CCSprite::createFromFrameName("game_flow_people_frame_bg.png");
    if (back) {
        back->setScale(0.65f);
        addChild(back, -2);
        setContentSize(CCSize2D(back->getContentSize().width * 0.65f, back->getContentSize().height * 0.65f));
    }
    // A tenth of the card's height above the centre: a back 300 high gives a card of 195 and a
    // photo at 19.5.
    const CCPoint2D photoAt(0, getContentSize().height / 10);
    if (photo) {
        photo->setVisible(false);
        photo->setPosition(photoAt);
        addChild(photo, -1);
    }
    if (frameBackground) {
        frameBackground->setScale(1.26f);
        frameBackground->setPosition(photoAt);
        frameBackground->setVisible(false);
        // Same order as the back but added after it, so the frame draws over the back and under
        // the photo.
        addChild(frameBackground, -2);
    }
    verdict = CCSprite::createFromFrameName("finger_common.png");
    if (verdict) {
        verdict->setColor(correct ? kRightTint : kWrongTint);
        // A wrong answer's thumb points down.
        verdict->setFlipX(!correct);
        // Flipping both axes amounts to a half turn, not a mirror image.
        verdict->setFlipY(!correct);
        verdict->setPosition(photoAt);
        verdict->setVisible(false);
        addChild(verdict, -1);
    }
    if (bare) {
        // A bare photo is centred and keeps its own scale. The card still has the size of its
        // back, which the popup uses for the flash and the label.
        if (photo)
            photo->setPosition(CCPoint2D(0, 0));
        if (frameBackground)
            frameBackground->setVisible(false);
        if (back)
            back->setVisible(false);
    } else if (photo) {
        photo->setScale(1.25f);
    }
    showFront();
    return true;
}

void FinalSolutionPhotoNode::showFront()
{
    if (photo)
        photo->setVisible(true);
    if (verdict)
        verdict->setVisible(false);
    if (back)
        back->setFlipX(false);
    if (frameBackground)
        frameBackground->setVisible(true);
}

void FinalSolutionPhotoNode::showBack()
{
    if (photo)
        photo->setVisible(false);
    if (verdict)
        verdict->setVisible(true);
    if (back) {
        back->setFlipX(true);
        // A bare card had its back hidden in init; the thumb needs it behind it.
        back->setVisible(true);
    }
    if (frameBackground)
        frameBackground->setVisible(false);
}

// ---- the popup ----

FinalSolutionPopup::FinalSolutionPopup(MinigameScene* owner) : OfficePopup(owner) {}

FinalSolutionPopup* FinalSolutionPopup::create(MinigameScene* owner, CCNode* photo, bool correct,
                                               const CCPoint2D& cardPosition, bool bare, CCNode* returnParent,
                                               const CCPoint2D& returnPosition)
{
    auto* popup = new FinalSolutionPopup(owner);
    return finishCreate(popup, popup->init(photo, correct, cardPosition, bare, returnParent, returnPosition));
}

// The photo is handed to the card as a child. The return parent is kept as a plain pointer and not
// retained, so it must still exist when the popup closes.
bool FinalSolutionPopup::init(CCNode* photo, bool isCorrect, const CCPoint2D& cardPosition, bool bare,
                              CCNode* parentToReturnTo, const CCPoint2D& positionToReturnTo)
{
    if (!CCLayer::init())
        return false;
    correct = isCorrect;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 125}, win.width, win.height);
    if (dimmer)
        addChild(dimmer, -10);
    returnParent = parentToReturnTo;
    returnPosition = positionToReturnTo;
    photoSprite = photo;
    card = FinalSolutionPhotoNode::create(photo, correct, bare);
    if (card) {
        card->setPosition(cardPosition);
        addChild(card, 1);
    }
    screenFlash = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, win.width, win.height);
    if (screenFlash)
        addChild(screenFlash, 2);
    const CCSize2D cardSize = card ? card->getContentSize() : CCSize2D(0, 0);
    cardFlash = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, cardSize.width, cardSize.height);
    if (cardFlash) {
        // A colour layer is placed by its lower left corner, so half the size is taken off to
        // centre it on the card: a card of 130 by 200 at (240, 160) puts it at (175, 60).
        cardFlash->setPosition(CCPoint2D(cardPosition.x - cardSize.width / 2, cardPosition.y - cardSize.height / 2));
        addChild(cardFlash, 2);
    }
    setTouchMode(kCCTouchesOneByOne);
    // Lower numbers are served first, so the popup gets a touch ahead of layers with a higher
    // priority value.
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    AudioManager::getInstance()->playEffect(kOpenSound);
    setContentSize(cardSize);
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    return true;
}

// Both flashes start together, the card's 0.1 s later in its fade. Its sequence also carries the
// clock: 0.1 + 0.3 + 0.8 = 1.2 s pass before flipCard, and the turn takes another 0.5 s. Without a
// card flash there is nothing to run the clock, and the turn starts at once.
void FinalSolutionPopup::reveal()
{
    if (screenFlash)
        screenFlash->startAction(CCEaseSineOut::create(CCFadeOut::create(0.3f)));
    CCAction* turn = CCSequence::create(
        CCDelayTime::create(0.1f), CCEaseSineOut::create(CCFadeOut::create(0.3f)), CCDelayTime::create(0.8f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&FinalSolutionPopup::flipCard)), nullptr);
    if (cardFlash)
        cardFlash->startAction(turn);
    else
        flipCard();
}

// Clears both flash pointers, since the layers are about to be removed and must not be used again.
void FinalSolutionPopup::flipCard()
{
    // The flashes have faded; the one running this callback goes once the callback is over.
    for (CCLayerColor** flash : {&cardFlash, &screenFlash})
        if (*flash) {
            (*flash)->setVisible(false);
            (*flash)->startAction(CCRemoveSelf::create(true));
            *flash = nullptr;
        }
    // Without a card the verdict's sound and the label still come, and the popup can still be
    // closed.
    if (!card) {
        onCardFlipped();
        return;
    }
    // Narrowing to a tenth of the width looks like a card seen edge-on, which hides the swap of
    // sides. The second half returns to scale 1, so the card has to start at 1 for the turn to
    // look even.
    card->startAction(CCSequence::create(
        CCEaseSineIn::create(CCScaleTo::create(0.25f, 0.1f, 1.1f)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&FinalSolutionPopup::showCardBack)),
        CCEaseSineOut::create(CCScaleTo::create(0.25f, 1.0f)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&FinalSolutionPopup::onCardFlipped)), nullptr));
}

void FinalSolutionPopup::showCardBack()
{
    if (card)
        card->showBack();
}

void FinalSolutionPopup::onCardFlipped()
{
    // Set before the label is made, so a tap can close the popup even if the label fails.
    turned = true;
    if (DetLocalizedLabelTTF* label =
            DetLocalizedLabelTTF::createCentered("GF_TAP_TO_CONTINUE", getRegularFontName(), 20.0f)) {
        label->setColor(CCColorRGB8{0, 0, 0});
        const CCPoint2D at = card ? card->getPosition() : CCPoint2D(0, 0);
        const float cardHeight = card ? card->getContentSize().height : 0.0f;
        // Puts the text inside the lower part of the card: with the card at y 160 and 200 high and
        // a label 24 high, 160 + 12 - 80 = 92, which is 32 above the card's bottom edge.
        label->setPosition(
            CCPoint2D(at.x, at.y + label->getContentSize().height / 2 - cardHeight / 2.5f));
        label->startAction(
            CCRepeatForever::create(CCSequence::createFromPair(CCFadeOut::create(0.5f), CCFadeIn::create(0.5f))));
        addChild(label, 1);
        tapLabel = label;
    }
    AudioManager::getInstance()->playEffect(correct ? kRightSound : kWrongSound);
}

// The touch is claimed even while the card is still turning, though it does nothing then. The test
// repeats the one in close so that the tap sound plays only when the popup really closes.
bool FinalSolutionPopup::touchBegan(CCTouch*, CCEvent*)
{
    if (turned && !closed) {
        AudioManager::getInstance()->playEffect(kTapSound);
        close();
    }
    return true;
}

void FinalSolutionPopup::close()
{
    if (!turned || closed)
        return;
    // Set before the owner is told, so a close called from within its callback returns at once.
    closed = true;
    returnCardAndClose();
}

// The card has to move before the owner is told, or it would go away along with the popup. It
// arrives with its thumb side showing. Without a return parent it stays in the popup.
void FinalSolutionPopup::returnCardAndClose()
{
    if (returnParent && card) {
        // The popup may hold the last reference, and removal would then free the card before the
        // new parent takes it. Passing false leaves its actions and callbacks in place.
        card->retain();
        card->removeFromParent(false);
        returnParent->addChild(card);
        card->setPosition(returnPosition);
        card->release();
    }
    if (owner_)
        owner_->onPopupClosed(this);
}
