/*
 * Builds a popup whose content is thrown away and made anew for each state. Creation ends in
 * setState, which can be called again on a living frame and leads to rebuild; only the connecting
 * state also starts a time-out, which comes back as the error state. Message states go out through
 * leave and the base class's closing, while the rate buttons tell the owner directly. Each way out
 * first withdraws the frame from the platform bridge.
 */
#include "game/office/InAppFrame.h"

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/StringDatabase.h"
#include "game/ui/DetSprite.h"
#include "game/ui/NoteButton.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const CCColorRGB8 kTextColour{97, 85, 71};
const CCColorRGB8 kRateCaptionColour{83, 110, 155};

const char* titleKeyFor(int state)
{
    switch (state) {
    case InAppFrameConnecting:
        return "IAP_CONNECTING";
    case InAppFrameError:
        return "INAPP_HEADER_ERROR";
    case InAppFrameSuccess:
        return "INAPP_HEADER_SUCCESS";
    case InAppFrameSocialReward:
        return "INAPP_HEADER_FB";
    // The rate state ends here too and has an empty title.
    default:
        return "";
    }
}

std::string localised(const char* key)
{
    // Without a string database the key itself becomes the visible text.
    StringDatabase* strings = StringDatabase::getInstance();
    return strings ? strings->getText(key) : std::string(key);
}

void addContent(CCNode* frame, CCNode* node, const CCPoint2D& position, int z = 1)
{
    // Callers may pass the result of a failed create: a null node is skipped. The tag given below
    // is what rebuild searches for when it clears the old content.
    if (!node)
        return;
    node->setPosition(position);
    frame->addChild(node, z, InAppFrame::kContentTag);
}

} // namespace

InAppFrame* InAppFrame::create(OfficeScene* owner, int state, const std::string& iconName)
{
    auto* frame = new InAppFrame(owner);
    if (!frame->initFrame(state, iconName)) {
        // Not autoreleased yet, so a failed frame is deleted directly.
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

InAppFrame::~InAppFrame()
{
    // The bridge must not answer into a frame that is gone.
    IOSWrapper::clearPendingFrame(this);
}

bool InAppFrame::initFrame(int state, const std::string& iconName)
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const bool rate = state == InAppFrameRateGame;
    // The size is chosen once, from the first state; a later setState changes the content but not
    // these measures.
    buildFrame("", CCPoint2D(win.width / 2, win.height / 2), rate ? 420.0f : 460.0f, rate ? 390.0f : 350.0f);
    if (frame_) {
        setContentSize(frame_->getContentSize());
        setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    }
    setState(state, iconName, std::string());
    setTouchMode(kCCTouchesOneByOne);
    // Lower numbers are served first, so the menu at -9001 gets a touch before the frame at -8500
    // can claim it.
    setTouchPriority(kPopupTouchPriority);
    setTouchEnabled(true);
    return true;
}

void InAppFrame::setState(int state, const std::string& iconName, const std::string& text)
{
    // Must come first: if the store answers after 12 s, a time-out still running would turn the
    // success into an error at 30 s. A repeated connecting state also gets its full 30 s again.
    unscheduleCallback(static_cast<CCTimerCallback>(&InAppFrame::timeOut));
    state_ = state;
    iconName_ = iconName;
    text_ = text;
    rebuild();
    if (state == InAppFrameConnecting)
        scheduleCallbackOnce(static_cast<CCTimerCallback>(&InAppFrame::timeOut), kTimeoutSeconds);
}

void InAppFrame::timeOut(float)
{
    // No icon name is needed, because the error state brings its own icon.
    setState(InAppFrameError, std::string(), localised("INAPP_RESTORE_FAILED"));
}

void InAppFrame::rebuild()
{
    // Forgotten before its node is removed below, so getTapLabel cannot return a dead node; it
    // stays null in the connecting and rate states.
    tapLabel_ = nullptr;
    buttons_ = nullptr;
    if (!frame_)
        return;
    // Several nodes share the tag and each search yields one, so this repeats until none is left.
    // The cleanup flag also stops their actions, such as the endless spinner.
    while (CCNode* old = frame_->findChildByTag(kContentTag))
        frame_->removeChild(old, true);
    frame_->setTitleKey(titleKeyFor(state_));
    const CCSize2D size = frame_->getContentSize();
    const float w = size.width;
    const float h = size.height;

    if (state_ == InAppFrameConnecting) {
        CCSprite* spinner = DetSprite::createFromFrameName("inapp_loading_icon.png");
        if (spinner)
            spinner->startAction(CCRepeatForever::create(CCRotateBy::create(1.0f, 360.0f)));
        addContent(frame_, spinner, CCPoint2D(w * 0.5f, h * 0.46f));
        return;
    }

    if (state_ == InAppFrameRateGame) {
        addContent(frame_, CCSprite::createFromFile("rate_our_game.jpg"), CCPoint2D(w * 0.5f, h * 0.45f));
        buttons_ = CCMenu::create();
        if (!buttons_)
            return;
        // With the menu at the origin, the button positions below are plain frame coordinates.
        buttons_->setPosition(CCPoint2D(0, 0));
        buttons_->setTouchPriority(kButtonsTouchPriority);
        frame_->addChild(buttons_, 10);
        CCMenuItemSprite* closeButton = CCMenuItemSprite::create(
            DetSprite::createFromFrameName("x_button_01.png"), DetSprite::createFromFrameName("x_button_02.png"), this,
            static_cast<CCMenuCallback>(&InAppFrame::onRateClose));
        if (closeButton) {
            // The top right corner is the fallback when the frame has no piece 3. For a 420 by 390
            // frame the button then sits at (415, 402), slightly over the edge.
            CCPoint2D corner(w, h);
            if (CCSprite* piece = frame_->getPiece(3))
                corner = piece->getPosition();
            closeButton->setPosition(CCPoint2D(corner.x - 5.0f, corner.y + 12.0f));
            buttons_->addChild(closeButton);
        }
        NoteButton* rateButton = NoteButton::create(this, static_cast<CCMenuCallback>(&InAppFrame::onRate),
                                                    "kartka_settings_001.png", "MM_RATE_GAME", "", CCSize2D(0, 0));
        if (rateButton) {
            rateButton->setCaptionColor(kRateCaptionColour);
            rateButton->setPosition(CCPoint2D(w * 0.5f, h * 0.15f));
            buttons_->addChild(rateButton);
        }
        return;
    }

    // The message frames: a slot with the icon, the text beside it, "tap to continue" below.
    const float m = w * 0.075f;
    CCSprite* slot = DetSprite::createFromFrameName("shop_slot_popup.png");
    if (slot) {
        slot->setAnchorPoint(CCPoint2D(0, 0.5f));
        addContent(frame_, slot, CCPoint2D(m, h * 0.55f));
        // Only the remaining states use the name given to setState; error and social reward have
        // fixed icons.
        const char* icon = state_ == InAppFrameError          ? "I_EMPTY.png"
                           : state_ == InAppFrameSocialReward ? "inapp_icon7_FB.png"
                                                              : iconName_.c_str();
        const CCSize2D slotSize = slot->getContentSize();
        if (CCSprite* iconSprite = DetSprite::createFromFrameName(icon)) {
            iconSprite->setPosition(CCPoint2D(slotSize.width / 2, slotSize.height / 2));
            slot->addChild(iconSprite);
        }
        const std::string shown = state_ == InAppFrameSocialReward ? localised("INAPP_TEXT_FB") : text_;
        // The 2.5 margins are one left of the slot, half between slot and text, and one at the
        // right. With w = 460 the margin is 34.5; a slot 100 wide leaves 273.75 for text, from
        // 151.75 to 425.5, which is w - m.
        const float textWidth = w - 2.5f * m - slotSize.width;
        CCLabelTTF* label = CCLabelTTF::create(shown.c_str(), getRegularFontName(), CCSize2D(textWidth, 0),
                                               CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignTop, 20);
        if (label) {
            label->setColor(kTextColour);
            // Height 0 lets the label grow with its lines. Anchored at its top left, it grows
            // downwards from 3 units above the slot's top edge, whatever the text length.
            label->setAnchorPoint(CCPoint2D(0, 1));
            addContent(frame_, label,
                       CCPoint2D(m + slotSize.width + m / 2, h * 0.55f + slotSize.height / 2 + 3.0f));
        }
    }
    CCLabelTTF* tap = CCLabelTTF::create(localised("GF_TAP_TO_CONTINUE").c_str(), getRegularFontName(), 20);
    if (tap) {
        tap->setColor(kTextColour);
        addContent(frame_, tap, CCPoint2D(w * 0.5f, h * 0.15f));
        tapLabel_ = tap;
    }
}

bool InAppFrame::touchBegan(CCTouch*, CCEvent*)
{
    if (state_ == InAppFrameConnecting)
        return false;
    // Claimed without leaving, so a tap beside the buttons does not close the rate frame.
    if (state_ == InAppFrameRateGame)
        return true;
    leave();
    return true;
}

void InAppFrame::leave()
{
    // A second tap while the frame is closing must not start the closing again.
    if (leaving_)
        return;
    leaving_ = true;
    // Withdrawn before the closing starts, so that a late store answer does not rebuild a frame on
    // its way out.
    IOSWrapper::clearPendingFrame(this);
    setTouchEnabled(false);
    // The base version is named explicitly because this class overrides close with an empty body.
    StandardOfficePopup::close();
}

void InAppFrame::onClosed(CCNode*)
{
    if (owner_)
        owner_->onPopupClosed(this);
    // Last on purpose: removal may release the final reference to the frame, so no member may be
    // used after it.
    removeFromParent(true);
}

void InAppFrame::onRateClose(CCObject*)
{
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->postponeRatePrompt();
    IOSWrapper::clearPendingFrame(this);
    if (owner_)
        owner_->onPopupClosed(this);
}

void InAppFrame::onRate(CCObject*)
{
    // Marked as done at the tap itself; whether a rating follows is not known here.
    if (PlayerProfile* profile = currentPlayerProfile())
        profile->setRateDone(true);
    IOSWrapper::clearPendingFrame(this);
    if (owner_)
        owner_->onPopupClosed(this);
    // Needs no member of the frame, so it can still run after the owner has dealt with the closed
    // popup.
    IOSWrapper::openRateGame();
}
