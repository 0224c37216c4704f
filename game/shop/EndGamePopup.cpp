/*
 * Builds the story's closing popup from the top down, each text placed under what was laid out
 * before it, and runs its confetti. init only builds the layout and turns touch on; the sound and
 * the repeating confetti action wait for onOpened. The action keeps calling burstConfetti until
 * close stops it, and a finished touch is what leads to close.
 */
#include "game/shop/EndGamePopup.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {
const CCColorRGB8 kThanksColour{118, 62, 90};
const CCColorRGB8 kTextColour{95, 86, 71};
const char* const kFont = "HelveticaNeue";
} // namespace

EndGamePopup* EndGamePopup::create(OfficeScene* owner)
{
    auto* popup = new EndGamePopup(owner);
    return finishCreate(popup, popup->init());
}

bool EndGamePopup::init()
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Centred in the space below the top bar, not in the window: a height of 768 with a bar of 68
    // puts the centre at y 350.
    buildFrame("CONGRAT_H", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 784, 566);
    if (!frame_)
        return false;
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    const CCSize2D inner = frame_->getInnerSize();
    const CCPoint2D innerCentre = frame_->getInnerCentre();
    const float innerTop = innerCentre.y + inner.height / 2;
    const float innerBottom = innerCentre.y - inner.height / 2;
    const float x = frame_->getContentSize().width / 2;

    float pictureTop = innerTop - 25;
    // Without a picture its bottom equals its top, so the paragraphs move up into its place.
    float pictureBottom = pictureTop;
    if (CCSprite* picture = CCSprite::createFromFile("game_ending_popup.jpg")) {
        const float h = picture->getContentSize().height;
        picture->setPosition(CCPoint2D(x, innerTop - h / 2 - 25));
        frame_->addChild(picture, 1);
        pictureBottom = pictureTop - h;
    }
    // Lies over the picture's upper part, hence z 2 against the picture's 1.
    if (DetLocalizedLabelTTF* thanks = DetLocalizedLabelTTF::createCentered("CONGRAT_THANK_YOU", kFont, 40)) {
        thanks->setColor(kThanksColour);
        thanks->setPosition(CCPoint2D(x, pictureTop - 54));
        frame_->addChild(thanks, 2);
    }
    const CCSize2D textBox(inner.width - 20, 0);
    DetLocalizedLabelTTF* first =
        DetLocalizedLabelTTF::createWithDimensions("CONGRAT_1", kFont, textBox, CCLabelTTF::kAlignCenter, 20);
    // Running top edge for the paragraphs. Both are anchored at their top centre, so a first
    // paragraph 60 high puts the second 65 lower, counting the gap of 5.
    float below = pictureBottom - 18;
    if (first) {
        first->setColor(kTextColour);
        first->setAnchorPoint(CCPoint2D(0.5f, 1));
        first->setPosition(CCPoint2D(x, below));
        frame_->addChild(first, 1);
        below -= first->getContentSize().height;
    }
    if (DetLocalizedLabelTTF* second =
            DetLocalizedLabelTTF::createWithDimensions("CONGRAT_2", kFont, textBox, CCLabelTTF::kAlignCenter, 20)) {
        second->setColor(kTextColour);
        second->setAnchorPoint(CCPoint2D(0.5f, 1));
        second->setPosition(CCPoint2D(x, below - 5));
        frame_->addChild(second, 1);
    }
    if (CCNode* tap = createTapToContinueLabel()) {
        tap->setPosition(CCPoint2D(x, innerBottom + 45));
        frame_->addChild(tap, 1);
    }
    return true;
}

void EndGamePopup::onOpened(CCNode*)
{
    AudioManager::getInstance()->playEffect(kOpenedSound);
    // The call comes before the delay, so the first burst appears at once and the next follows
    // half a second later.
    startAction(CCRepeatForever::create(CCSequence::createFromPair(
        CCCallFunc::create(this, cc_callfunc_selector(EndGamePopup::burstConfetti)),
        CCDelayTime::create(kConfettiPeriod))));
}

void EndGamePopup::burstConfetti()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Dividing by 2^31 in double scales the random number to a fraction of the window: 1073741824
    // gives 0.5, or x 512 in a window 1024 wide.
    const float x = static_cast<float>(static_cast<double>(ccRandom()) / 2147483648.0 * win.width);
    const float y = static_cast<float>(static_cast<double>(ccRandom()) / 2147483648.0 * win.height);
    lastConfettiPoint_ = CCPoint2D(x, y);
    ++bursts_;
    if (CCParticleSystemQuad* confetti = CCParticleSystemQuad::create("Particles/confetti_particle.plist")) {
        // Each burst removes itself when it ends; otherwise two nodes a second would pile up as
        // children while the popup is open.
        confetti->setAutoRemoveOnFinish(true);
        confetti->setPosition(lastConfettiPoint_);
        addChild(confetti, kConfettiZ);
    }
}

void EndGamePopup::touchEnded(CCTouch*, CCEvent*)
{
    close();
}

void EndGamePopup::close()
{
    if (closed_)
        return;
    closed_ = true;
    // Ends the endless confetti action; bursts already added are separate children and are not
    // stopped by this.
    stopAllActions();
    setTouchEnabled(false);
    if (owner_)
        owner_->onPopupClosed(this);
}
