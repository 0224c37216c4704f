/*
 * Grants the candy for a reached level and presents it as a spinning newspaper that settles into a
 * page. The candy is added to the profile while the popup is built; what follows is display.
 * start() sets off a chain in which each step schedules the next through an action callback: page,
 * flash, letters, number, reward, close button. Closing is refused until the chain has ended. The
 * steps share sprites that may be null when an image is missing, and they carry on without them.
 * close() logs the level, slides the page out and then tells the owner.
 */
#include "game/shop/LevelUpPopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/DetectiveBody.h"
#include "game/office/GlobalTimer.h"
#include "game/shop/RewardCandyFlight.h"
#include "game/ui/DetNumberNode.h"
#include "game/ui/OfficeScene.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const char* const kLetters[] = {"game_flow_L.png", "game_flow_E.png", "game_flow_V.png", "game_flow_E.png",
                                "game_flow_L.png"};

// Lets the layout go on when an image is missing: a null node measures 0 by 0.
CCSize2D sizeOf(const CCNode* node)
{
    return node ? node->getContentSize() : CCSize2D(0, 0);
}

// Divides by 2 to the power 31, so a random value from 0 up to that limit lands between 0 and 1.
// Rounding to float can make the largest ones exactly 1.
float random01()
{
    return static_cast<float>(ccRandom()) / 2147483648.0f;
}

// Pulses for ever between two scales a little below and above 1, in a random order and pace.
void pulse(CCNode* node)
{
    const float r1 = random01(), r2 = random01(), r3 = random01(), r4 = random01();
    // Each half of the pulse lasts from 0.4 to about 0.57 seconds.
    const float d = (r1 / 3.0f + 0.8f) / 2.0f;
    // r2 decides whether the node shrinks or grows first; s1 and s2 take opposite sides of 1 and
    // stay within about 0.18 of it. With r2 = 0.3, r3 = 0.55 and r4 = 0.275 the node swings
    // between 0.9 and 1.05.
    const float s1 = r2 <= 0.5f ? 1.0f - r3 / 5.5f : 1.0f + r3 / 5.5f;
    const float s2 = r2 <= 0.5f ? 1.0f + r4 / 5.5f : 1.0f - r4 / 5.5f;
    node->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCScaleTo::create(d, s1), CCScaleTo::create(d, s2)))));
}

} // namespace

// False when one side is exactly 1024 and neither is 2048. So 1024 by 768 is not scaled, while
// 2048 by 1536 and 1136 by 640 are.
bool LevelUpPopup::isScaledFor(float width, float height)
{
    return (width != 1024.0f && height != 1024.0f) || width == 2048.0f || height == 2048.0f;
}

LevelUpPopup* LevelUpPopup::create(OfficeScene* owner)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // Without a current profile the popup is built for level 0.
    return create(owner, profile ? profile->level : 0);
}

LevelUpPopup* LevelUpPopup::create(OfficeScene* owner, int shownLevel)
{
    auto* popup = new LevelUpPopup(owner);
    // A popup that failed to build has not been autoreleased yet, so it is deleted directly. A
    // finished one is autoreleased, and the caller must have it retained, for instance by adding
    // it to a parent.
    if (!popup->build(shownLevel)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Prepares the blurred newspaper and pays out the reward. The candy goes into the profile here,
// before anything is shown, so building the popup twice for one level would pay twice.
bool LevelUpPopup::build(int shownLevel)
{
    if (!CCLayer::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    root = CCNode::create();
    addChild(root);
    blurred = CCSprite::createFromFrameName("game_flow_newspaper_blurr.png");
    if (blurred) {
        blurred->setPosition(CCPoint2D(win.width / 2, win.height / 2 - 60));
        // The starting size; start() enlarges the newspaper from here to 3.62.
        blurred->setScale(0.25f);
        root->addChild(blurred);
    }
    ProfileManager* profiles = ProfileManager::getInstance();
    PlayerProfile* profile = profiles->getCurrentProfile();
    level = shownLevel;
    // A level past the table grants nothing rather than taking a candy.
    reward = std::max(profiles->getLevelCandyReward(level), 0);
    if (profile && reward > 0)
        profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) + reward);
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(StandardOfficePopup::kTouchPriority);
    setTouchEnabled(true);
    if (isScaledFor(win.width, win.height)) {
        setScale(0.9f);
        // Made just to measure the page and not added to the scene. The content moves right by a
        // tenth of its width.
        CCSprite* page = CCSprite::createFromFrameName("game_flow_newspaper.png");
        root->setPositionX(0.1f * sizeOf(page).width);
    }
    return true;
}

// Begins the animation; build() does not. Until this has been called the chain does not run,
// closable stays false and the popup cannot be closed.
void LevelUpPopup::start()
{
    AudioManager::getInstance()->playEffect(kSpinSound);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, win.width, win.height);
    if (dimmer) {
        // Makes up for the popup's own scale of 0.9 on some screens: 0.9 * 1.4 = 1.26, still
        // larger than the window.
        dimmer->setScale(1.4f);
        addChild(dimmer, -10);
        dimmer->startAction(CCEaseSineInOut::create(CCFadeTo::create(0.1f, 125)));
    }
    // With no newspaper to spin there is no action to carry the callback, so the page is laid out
    // at once.
    if (!blurred) {
        layoutPage();
        return;
    }
    // Three actions run side by side for 0.4 seconds. The callback hangs on the rotation alone, so
    // the move and the scaling must not last longer than it does. -720 degrees is two full turns,
    // which brings the image back upright.
    blurred->startAction(CCMoveTo::create(0.4f, CCPoint2D(win.width / 2, win.height / 2 - 100)));
    blurred->startAction(CCScaleTo::create(0.4f, 3.62f));
    blurred->startAction(CCSequence::createFromPair(
        CCRotateBy::create(0.4f, -720.0f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::layoutPage))));
}

void LevelUpPopup::layoutPage()
{
    if (blurred) {
        blurred->removeFromParent(true);
        blurred = nullptr;
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    newspaper = CCSprite::createFromFrameName("game_flow_newspaper.png");
    const CCSize2D n = sizeOf(newspaper);
    // Centred across the window, with the page's lower edge at y 0. close() relies on this when it
    // moves the page down by its own height.
    const CCPoint2D np(win.width / 2, n.height / 2);
    if (newspaper) {
        newspaper->setPosition(np);
        root->addChild(newspaper, -6);
    }
    frame = CCSprite::createFromFrameName("game_flow_newspaper_frame.png");
    // Puts the frame's left edge at the page's width / 2.17 left of the page's centre. For a page
    // 868 wide and a frame 300 wide that is 400, so the frame's centre lies 250 left of the
    // page's.
    const CCPoint2D framePosition(np.x + sizeOf(frame).width / 2 - n.width / 2.17f, np.y + n.height / 100);
    if (frame) {
        frame->setPosition(framePosition);
        root->addChild(frame, -2);
    }
    frameBackground = CCSprite::createFromFrameName("game_flow_newspaper_frame_bg.png");
    if (frameBackground) {
        frameBackground->setPosition(framePosition);
        // flash() repeats this 2.1 in its own sizes, so the two must be changed together.
        frameBackground->setScale(2.1f);
        root->addChild(frameBackground, -4);
    }
    // Two small patches stretched over parts of the page, placed by their top left corners. The
    // letters later start at the first one's left edge and are drawn above it.
    const struct {
        float sx, sy, x, y;
    } covers[] = {{39.0f, 15.0f, np.x - n.width / 10, np.y + n.height / 6},
                  {18.5f, 21.0f, np.x + n.width / 7, np.y + n.height / 6}};
    for (const auto& c : covers) {
        CCSprite* cover = CCSprite::createFromFrameName("game_flow_newspaper_zaslepka.png");
        if (!cover)
            continue;
        cover->setAnchorPoint(CCPoint2D(0, 1));
        cover->setScaleX(c.sx);
        cover->setScaleY(c.sy);
        cover->setPosition(CCPoint2D(c.x, c.y));
        root->addChild(cover, -2);
        // Keeps the first patch that could be made; showNumber() takes its left edge as the start
        // of the underline.
        if (!firstCover)
            firstCover = cover;
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.025f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::flash))));
}

void LevelUpPopup::flash()
{
    AudioManager::getInstance()->playEffect(kFlashSound);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // A tenth larger than the window and shifted back by a twentieth, so the white spills over
    // every edge equally.
    windowFlash = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, win.width * 1.1f, win.height * 1.1f);
    if (windowFlash) {
        windowFlash->setPosition(CCPoint2D(-win.width * 0.05f, -win.height * 0.05f));
        addChild(windowFlash);
        windowFlash->startAction(CCEaseSineOut::create(CCFadeOut::create(0.3f)));
    }
    const CCPoint2D centre = frameBackground ? frameBackground->getPosition() : CCPoint2D(win.width / 2, win.height / 2);
    const CCSize2D b = sizeOf(frameBackground);
    frameFlash = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, b.width * 2.1f, b.height * 2.1f);
    if (frameFlash) {
        // A colour layer is placed by its lower left corner, so it is moved back by half of 2.1
        // times the background's size, which is 1.05.
        frameFlash->setPosition(CCPoint2D(centre.x - b.width * 1.05f, centre.y - b.height * 1.05f));
        root->addChild(frameFlash, -3);
    }
    if (DetectiveBody* body = DetectiveBody::create()) {
        body->setPosition(centre);
        body->setScale(0.9f);
        // At the background's z but added later, so the body is drawn over it. The flash at -3
        // covers both and reveals them as it fades, while the picture frame at -2 stays on top.
        root->addChild(body, -4);
    }
    CCFiniteTimeAction* then = CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::showLetters));
    // The next step follows the flash: 0.1 seconds of waiting and 0.3 of fading. Without a flash
    // layer the popup itself waits the same 0.4 seconds, so the chain is not broken.
    if (frameFlash)
        frameFlash->startAction(CCSequence::create(CCDelayTime::create(0.1f),
                                                   CCEaseSineOut::create(CCFadeOut::create(0.3f)), then, nullptr));
    else
        startAction(CCSequence::createFromPair(CCDelayTime::create(0.4f), then));
}

void LevelUpPopup::showLetters()
{
    AudioManager::getInstance()->playEffect(kLettersSound);
    if (windowFlash) {
        windowFlash->removeFromParent(true);
        windowFlash = nullptr;
    }
    if (frameFlash) {
        // Removed from inside its own action: the layer goes on the next step.
        frameFlash->setVisible(false);
        frameFlash->startAction(CCRemoveSelf::create(true));
        frameFlash = nullptr;
    }
    const CCSize2D n = sizeOf(newspaper);
    const CCPoint2D np = newspaper ? newspaper->getPosition() : CCPoint2D(0, 0);
    CCPoint2D at(np.x - n.width / 10, np.y + n.height / 5.7f);
    CCSprite* last = nullptr;
    for (int i = 0; i < 5; ++i) {
        CCSprite* letter = CCSprite::createFromFrameName(kLetters[i]);
        if (!letter)
            continue;
        if (last)
            at.x += 0.8f * last->getContentSize().width;
        letter->setAnchorPoint(CCPoint2D(0, 1));
        letter->setPosition(at);
        root->addChild(letter);
        // The first letter shows at once and the others follow 0.1 seconds apart. The fifth
        // appears after 0.4 seconds, just when showNumber() is due.
        if (i > 0) {
            letter->setOpacity(0);
            letter->startAction(CCSequence::createFromPair(CCDelayTime::create(0.1f * static_cast<float>(i)),
                                                           CCFadeTo::create(0.0f, 255)));
        }
        last = letter;
    }
    number = DetNumberNode::create(level);
    const float numberWidth = sizeOf(number).width;
    const float letterHeight = last ? last->getContentSize().height : 0.0f;
    const float lettersEnd = last ? last->getPositionX() + 0.8f * last->getContentSize().width : at.x;
    // The number's centre: a gap of an eightieth of the page after the last letter, plus half the
    // number's width. The letters hang from their top edge, so half their height is taken off to
    // reach their middle.
    numberPosition = CCPoint2D(lettersEnd + n.width / 80 + numberWidth / 2, at.y - letterHeight / 2);
    // Kept on the page, hidden, until it is stamped in.
    if (number) {
        number->setVisible(false);
        root->addChild(number);
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.4f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::showNumber))));
}

void LevelUpPopup::showNumber()
{
    const CCSize2D n = sizeOf(newspaper);
    const CCPoint2D np = newspaper ? newspaper->getPosition() : CCPoint2D(0, 0);
    if (number) {
        number->setPosition(numberPosition);
        // The number is stamped in: it starts five times too large and tilted by -7.2 degrees, and
        // in 0.2 seconds shrinks to scale 1 while turning back by 7.2 to stand level.
        number->setRotation(-7.2f);
        number->setScale(5.0f);
        number->setVisible(true);
        number->startAction(CCRotateBy::create(0.2f, 7.2f));
        number->startAction(CCScaleTo::create(0.2f, 1.0f));
    }
    CCSprite* underline = CCSprite::createFromFrameName("game_flow_underline.png");
    CCSprite* cover = CCSprite::createFromFrameName("game_flow_newspaper_zaslepka.png");
    const float coverX = firstCover ? firstCover->getPositionX() : np.x - n.width / 10;
    CCFiniteTimeAction* then = CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::showReward));
    // Both images are needed for the drawing effect. If either is missing the underline is left
    // out and a wait of 0.4 seconds, as long as the effect takes, leads to the reward.
    if (!underline || !cover) {
        startAction(CCSequence::createFromPair(CCDelayTime::create(0.4f), then));
        return;
    }
    const CCSize2D u = underline->getContentSize();
    underline->setAnchorPoint(CCPoint2D(0, 1));
    underline->setPosition(CCPoint2D(coverX + n.width / 100, np.y + n.height / 20));
    root->addChild(underline, -2);
    // The cover over the underline shrinks towards its right end: the line is drawn from left to right.
    const CCSize2D c = cover->getContentSize();
    cover->setAnchorPoint(CCPoint2D(1, 1));
    // Stretches the cover to the underline's exact size: an underline 300 wide and a cover 10 wide
    // give 30. An image with no width or height falls back to scale 1 instead of dividing by zero.
    cover->setScaleX(c.width > 0 ? u.width / c.width : 1.0f);
    cover->setScaleY(c.height > 0 ? u.height / c.height : 1.0f);
    cover->setPosition(CCPoint2D(underline->getPositionX() + u.width, underline->getPositionY()));
    root->addChild(cover, -1);
    cover->startAction(CCSequence::create(CCDelayTime::create(0.2f),
                                          CCEaseSineOut::create(CCScaleTo::create(0.2f, 0.0f, cover->getScaleY())),
                                          then, nullptr));
}

// Builds the candy sign with its "+reward" text. Returns null without a background image; the
// popup then goes on with no badge, and collect() has nothing to do.
CCNode* LevelUpPopup::createBadge()
{
    CCSprite* back = CCSprite::createFromFrameName("achiev_icon_done.png");
    if (!back)
        return nullptr;
    const CCSize2D b = back->getContentSize();
    CCNode* node = CCNode::create();
    // The node has to be given the background's size and a central anchor, since touchEnded()
    // measures its hit box from both.
    node->setContentSize(b);
    node->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    const CCPoint2D centre(b.width / 2, b.height / 2);
    back->setPosition(centre);
    node->addChild(back);
    if (CCSprite* candy = CCSprite::createFromFrameName("candy_ico_medium.png")) {
        candy->setPosition(CCPoint2D(centre.x, centre.y + b.height / 3 - candy->getContentSize().height / 2));
        // collect() finds the candy by this tag to learn where the flight starts.
        node->addChild(candy, 0, kCandyTag);
    }
    char text[24];
    std::snprintf(text, sizeof text, "+%i", reward);
    if (CCLabelTTF* label = CCLabelTTF::create(text, getBoldFontName(), 18)) {
        label->setColor(CCColorRGB8(63, 58, 57));
        label->setRotation(11.36f);
        label->setPosition(CCPoint2D(centre.x + b.width / -10,
                                     centre.y + label->getContentSize().height / 2 - b.height / 3.2f));
        node->addChild(label);
    }
    // A starting value only: the pulse scales to absolute values around 1, so it does not build on
    // this 0.9.
    node->setScale(0.9f);
    pulse(node);
    return node;
}

// Shows the reward caption with the badge beside it, or the caption alone when the level grants
// nothing.
void LevelUpPopup::showReward()
{
    const CCSize2D n = sizeOf(newspaper);
    const CCPoint2D np = newspaper ? newspaper->getPosition() : CCPoint2D(0, 0);
    CCNode* holder = CCNode::create();
    holder->setPosition(CCPoint2D(np.x + n.width / 7, np.y - n.height / 100));
    root->addChild(holder);
    CCLabelTTF* label = CCLabelTTF::create(StringDatabase::getInstance()->getText("MM_REWARD").c_str(),
                                           getRegularFontName(), 25);
    badge = reward > 0 ? createBadge() : nullptr;
    const float labelWidth = sizeOf(label).width;
    const float badgeWidth = badge ? sizeOf(badge).width * 0.9f : 0.0f;
    const float gap = badge ? n.width / 100 : 0.0f;
    // Centres the pair on the holder. With a caption 100 wide, a gap of 10 and a badge 90 wide,
    // left is -100, the caption's centre lies at -50 and the badge's at 55. The badge is measured
    // at its starting scale, not as it pulses.
    const float left = -(labelWidth + gap + badgeWidth) / 2;
    if (label) {
        label->setColor(CCColorRGB8(99, 94, 91));
        label->setPosition(CCPoint2D(left + labelWidth / 2, 0));
        holder->addChild(label);
    }
    if (badge) {
        badge->setPosition(CCPoint2D(left + labelWidth + gap + badgeWidth / 2, 0));
        holder->addChild(badge);
    }
    holder->setScale(1.2f);
    holder->startAction(CCScaleTo::create(0.1f, 1.0f));
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.3f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::showCloseButton))));
}

void LevelUpPopup::showCloseButton()
{
    const CCSize2D n = sizeOf(newspaper);
    const CCPoint2D np = newspaper ? newspaper->getPosition() : CCPoint2D(0, 0);
    // A plain sprite plays the button's entrance; onCloseButtonShown() then puts a working menu
    // item in the same spot. With no image that step is called directly, so the popup can still
    // become closable.
    closeSprite = CCSprite::createFromFrameName("x_button_01.png");
    if (!closeSprite) {
        onCloseButtonShown();
        return;
    }
    closeSprite->setPosition(CCPoint2D(np.x + n.width / 2.625f, np.y + n.height / 2.35f));
    closeSprite->setScale(1.26f);
    root->addChild(closeSprite);
    closeSprite->startAction(CCSequence::createFromPair(
        CCScaleTo::create(0.2f, 1.0f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::onCloseButtonShown))));
}

void LevelUpPopup::onCloseButtonShown()
{
    CCPoint2D at(0, 0);
    if (closeSprite) {
        at = closeSprite->getPosition();
        // This runs from the sprite's own sequence, so the sprite is hidden now and removed by an
        // action of its own.
        closeSprite->setVisible(false);
        closeSprite->startAction(CCRemoveSelf::create(true));
        closeSprite = nullptr;
    }
    CCMenuItemSprite* item = CCMenuItemSprite::create(
        CCSprite::createFromFrameName("x_button_01.png"), CCSprite::createFromFrameName("x_button_02.png"),
        CCSprite::createFromFrameName("x_button_01.png"), this,
        static_cast<CCMenuCallback>(&LevelUpPopup::onCloseButton));
    closeMenu = CCMenu::create();
    if (closeMenu) {
        closeMenu->setPosition(CCPoint2D(0, 0));
        closeMenu->setTouchPriority(StandardOfficePopup::kMenuTouchPriority);
        if (item) {
            item->setPosition(at);
            closeMenu->addChild(item);
        }
        root->addChild(closeMenu);
    }
    // Set even if the menu or its item could not be made, so that close() still works when it is
    // called from elsewhere.
    closable = true;
}

void LevelUpPopup::onCloseButton(CCObject*)
{
    // Tests the same flags as close(), so a press that close() would refuse does not collect the
    // candy either.
    if (!closable || closing)
        return;
    collect();
    AudioManager::getInstance()->playEffect(kCloseSound);
    close();
}

// A touch released on the badge collects the candy early and leaves the popup open.
void LevelUpPopup::touchEnded(CCTouch* touch, CCEvent*)
{
    if (!touch || !badge || collected || !badge->getParent())
        return;
    // The badge's position is relative to its holder, so the touch is converted to the holder's
    // space.
    const CCPoint2D point = badge->getParent()->worldToLocal(touch->getLocation());
    const CCSize2D size = badge->getContentSize();
    // Uses the scale of the moment, so the hit box pulses with the badge. A badge 100 wide at
    // scale 0.9, centred at 55, is hit from 10 to 100.
    const float w = size.width * badge->getScaleX();
    const float h = size.height * badge->getScaleY();
    const CCPoint2D c = badge->getPosition();
    if (point.x < c.x - w / 2 || point.x > c.x + w / 2 || point.y < c.y - h / 2 || point.y > c.y + h / 2)
        return;
    AudioManager::getInstance()->playEffect(kCollectSound);
    collect();
}

// Replaces the badge with a candy flight. No balance changes here, since build() has already paid
// the reward; closing without this step loses only the effect. A second call finds no badge and
// returns.
void LevelUpPopup::collect()
{
    if (!badge)
        return;
    CCNode* candy = badge->findChildByTag(kCandyTag);
    if (!candy)
        return;
    // Read before the badge is removed, as the candy's position is relative to it.
    const CCPoint2D from = badge->localToWorld(candy->getPosition());
    collected = true;
    badge->removeFromParent(true);
    badge = nullptr;
    RewardCandyFlight::fly(getParent(), kCandyFlightZ, "candy_ico_medium.png", from, 1.0f, 0.0f);
}

void LevelUpPopup::close()
{
    if (!closable || closing)
        return;
    ProfileManager* profiles = ProfileManager::getInstance();
    PlayerProfile* profile = profiles->getCurrentProfile();
    // Logged once for each popup, since the closing flag set below turns later calls away.
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeReachNewLevelAny(new AnalyticsEvent, reward));
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeReachUserLevel(
        new AnalyticsEvent, level - 1, profile ? profile->getInt(ProfileValueMoney) : 0,
        profile ? profile->getInt(ProfileValueSugar) : 0,
        static_cast<float>(static_cast<long long>(GlobalTimer::sharedTimer()->getTotalTime()))));
    closing = true;
    if (closeMenu)
        closeMenu->setEnabled(false);
    if (dimmer)
        dimmer->startAction(CCEaseSineInOut::create(CCFadeTo::create(0.25f, 0)));
    // The page stands on y 0, so moving down by its own height takes it below that edge. The owner
    // hears of the closing only when the slide has ended.
    root->startAction(CCSequence::createFromPair(
        CCEaseSineInOut::create(CCMoveBy::create(0.25f, CCPoint2D(0, -sizeOf(newspaper).height))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LevelUpPopup::onClosed))));
}

void LevelUpPopup::onClosed()
{
    closing = false;
    // Comes last because the owner may let go of the popup here, so no member should be touched
    // afterwards.
    if (owner_)
        owner_->onPopupClosed(this);
}
