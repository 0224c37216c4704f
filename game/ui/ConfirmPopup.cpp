/*
 * Asks one yes/no question and carries out the answer; the mode given at creation picks the texts
 * and both outcomes. init builds the frame first, then the body text and buttons inside it. Both
 * button handlers go through takeAnswer, so a single answer is acted on. Yes acts at once, while
 * No runs the base class's closing and leaves its follow-up to onClosed, which opens the screen
 * that fits the mode.
 */
#include "game/ui/ConfirmPopup.h"

#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/NoteButton.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

ConfirmPopup::ConfirmPopup(MinigameScene* scene) : StandardOfficePopup(nullptr), scene(scene) {}

ConfirmPopup* ConfirmPopup::create(MinigameScene* scene, int mode)
{
    auto* popup = new ConfirmPopup(scene);
    return finishCreate(popup, popup->init(mode));
}

bool ConfirmPopup::init(int newMode)
{
    if (!CCLayer::init())
        return false;
    // Stored before the title is chosen and buildContent runs, since both read it. The two abandon
    // modes share their texts; buyback has its own.
    mode = newMode;
    setTouchPriority(kTouchPriority);
    const char* title = mode == kModeBuyback ? "MM_CONFIRM_BUYBACK_H" : "MM_ABANDON_H";
    const CCSize2D win = CCDirector::instance()->getWinSize();
    buildFrame(title, CCPoint2D(win.width / 2, win.height / 2), 448.0f, 300.0f);
    buildContent();
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

void ConfirmPopup::buildContent()
{
    if (!frame_)
        return;
    const CCSize2D size = frame_->getContentSize();
    menu = addFrameMenu(kMenuTouchPriority);
    if (!menu)
        return;

    const bool buyback = mode == kModeBuyback;
    // Height 0 lets the label grow as tall as its wrapped text, and the top-centre anchor makes
    // longer translations run downwards from 72 points below the frame's top, which is y 228 in a
    // frame 300 high.
    if (DetLocalizedLabelTTF* body = DetLocalizedLabelTTF::createWithDimensions(
            buyback ? "MM_CONFIRM_BUYBACK_TEXT" : "MM_ABANDON_T",
            buyback ? getRegularFontName() : getTypewriterFontName(), CCSize2D(size.width * 0.85f, 0), 1, 20.0f)) {
        body->setColor(CCColorRGB8{95, 86, 71});
        body->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        body->setPosition(CCPoint2D(size.width / 2, size.height - 72.0f));
        frame_->addChild(body, 1);
    }
    NoteButton* yes = NoteButton::create(this, static_cast<CCMenuCallback>(&ConfirmPopup::onYes),
                                         "kartka_settings_001.png", "MM_YES", "", CCSize2D());
    NoteButton* no = NoteButton::create(this, static_cast<CCMenuCallback>(&ConfirmPopup::onNo),
                                        "kartka_settings_001.png", "MM_NO", "", CCSize2D());
    if (!yes || !no)
        return;
    for (auto [button, colour] : {std::pair<NoteButton*, CCColorRGB8>{yes, {83, 110, 155}},
                                  std::pair<NoteButton*, CCColorRGB8>{no, {159, 71, 69}}}) {
        button->setCaptionColor(colour);
        button->setCaptionFontSize(static_cast<float>(button->getCaptionFontSize() + 2));
        menu->addChild(button);
    }
    // No sits one button height below Yes: with buttons 40 high, Yes is placed at y 106 and No at
    // y 66.
    const CCSize2D buttonSize = yes->getContentSize();
    yes->setPosition(CCPoint2D(buttonSize.width * 0.85f, 126.0f - buttonSize.height / 2));
    no->setPosition(CCPoint2D(yes->getPosition().x, yes->getPosition().y - buttonSize.height));
}

bool ConfirmPopup::touchBegan(CCTouch*, CCEvent*)
{
    // Claims each touch the popup is offered. The menu has the lower priority number, which
    // cocos2d asks first, so the buttons still get their taps.
    return true;
}

bool ConfirmPopup::takeAnswer()
{
    return takeFirstAnswer(answered, menu, kAnswerSound);
}

void ConfirmPopup::onYes(CCObject*)
{
    if (!takeAnswer())
        return;
    switch (mode) {
    case kModeAbandon:
        if (scene) {
            if (scene->getMinigameType() == MinigameTypeBoard)
                IOSWrapper::logAnalyticsEvent(
                    AnalyticsEvent::makeDistanceTraced(new AnalyticsEvent, scene->getFingerDistance()));
            scene->backToOffice();
        }
        break;
    case kModeAbandonContinue:
        MinigameEventBus::post(new EventAbandonContinue());
        break;
    case kModeBuyback: {
        MinigameScene* owner = scene;
        // Leaving the parent may drop the last reference, so the popup holds itself until the
        // owner has been told.
        retain();
        if (owner)
            owner->forgetPopup(this);
        removeFromParent(true);
        if (owner)
            owner->onBuybackDeclined();
        release();
        break;
    }
    default:
        break;
    }
}

void ConfirmPopup::onNo(CCObject*)
{
    if (!takeAnswer())
        return;
    // This class's own close is empty to block the back key, so the base version has to be named.
    StandardOfficePopup::close();
    // The screen that comes back stays dimmed.
    if (dimmer_)
        dimmer_->setVisible(true);
}

// Finishes a No. The popup is forgotten by its owner and removed before the next screen opens, and
// the extra reference keeps it alive through that until the last line.
void ConfirmPopup::onClosed(CCNode*)
{
    setTouchEnabled(false);
    MinigameScene* owner = scene;
    const int answeredMode = mode;
    retain();
    if (owner)
        owner->forgetPopup(this);
    removeFromParent(true);
    switch (answeredMode) {
    case kModeAbandon:
        TopBar::openCurrentOptions();
        break;
    case kModeAbandonContinue:
        MinigameEventBus::post(new EventShowContinuePopup());
        break;
    case kModeBuyback:
        if (owner)
            owner->showBuybackPopup();
        break;
    default:
        break;
    }
    release();
}
