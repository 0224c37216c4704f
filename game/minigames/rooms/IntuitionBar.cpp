/*
 * Draws a vertical meter that shows two things at once: the opacity of its pieces tells how far
 * the cap has been raised, and their picture tells how high the magnifier stands. init stacks the
 * pieces and starts the frame updates. setValue and raiseCap move the magnifier and the marker,
 * and update reads the positions of both and repaints the pieces, so the colours follow a running
 * movement. value_ keeps the last value unclamped and shown_ the clamped one on display, which
 * lets raiseCap replay value_ after it has changed cap_. A button press takes a token from the
 * case and then goes through raiseCap.
 */
#include "game/minigames/rooms/IntuitionBar.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/minigames/rooms/NotepadRoomRepresentation.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/TabbedGUI.h"

using namespace engine;

namespace {
constexpr int kPulseTag = 123;
constexpr int kMarkerMoveTag = 197;
constexpr int kIntuitionTokens = 7;
constexpr int kSegmentData = 1;
constexpr int kTopCapData = 2;

// An absent frame gives an empty sprite instead of null, because init measures and positions the
// results without checking them.
CCSprite* barSprite(const char* frame)
{
    CCSprite* sprite = CCSprite::createFromFrameName(frame);
    return sprite ? sprite : CCSprite::create();
}

// Without a case the count is 0, so the button is treated as having nothing to spend.
int tokens(Case* caseRecord)
{
    return caseRecord ? caseRecord->getResource(kIntuitionTokens) : 0;
}
} // namespace

IntuitionBar* IntuitionBar::create(Case* caseRecord, float height, int maximum)
{
    auto* bar = new IntuitionBar();
    if (bar->init(caseRecord, height, maximum)) {
        bar->autorelease();
        return bar;
    }
    bar->release();
    return nullptr;
}

bool IntuitionBar::init(Case* caseRecord, float height, int maximum)
{
    if (!CCNode::init())
        return false;
    // The correction must come before maximum_ is stored, since yOf divides by it.
    if (maximum <= 0) {
        gameLog("rooms: target intuition %d is not positive; the bar takes 1", maximum);
        maximum = 1;
    }
    CCSprite* base = barSprite("searching_screen_pasek_01.png");
    if (isPhoneLayout())
        setScale(0.9f);
    case_ = caseRecord;
    maximum_ = maximum;
    const float baseWidth = base->getContentSize().width;
    halfWidth_ = baseWidth / 2;
    setContentSize(CCSize2D(baseWidth, height));

    CCSprite* buttonNormal = barSprite("searching_screen_intuition_button.png");
    CCSprite* buttonPressed = barSprite("searching_screen_intuition_button.png");
    const float buttonHeight = buttonNormal->getContentSize().height;
    // The scale starts a little above the button, at 1.3 times its height, and takes the rest of
    // the height in whole points. With a button of 50 and a height of 400, bottom_ is 65 and
    // length_ is 335.
    bottom_ = 1.3f * buttonHeight;
    length_ = static_cast<float>(static_cast<int>(height - bottom_));
    CCMenuItemSprite* button = CCMenuItemSprite::create(buttonNormal, buttonPressed, nullptr, this,
                                                        static_cast<CCMenuCallback>(&IntuitionBar::onButton));
    button->setAnchorPoint(CCPoint2D(0.5f, 0));
    buttonMenu_ = CCMenu::create(button, nullptr);
    buttonMenu_->setAnchorPoint(CCPoint2D(0.5f, 0));
    buttonMenu_->setPosition(CCPoint2D(halfWidth_, 0));
    addChild(buttonMenu_);
    buttonMenu_->setVisible(false);
    buttonMenu_->setEnabled(false);

    base->setPosition(CCPoint2D(halfWidth_, bottom_));
    addChild(base, 0, 1025);
    magnifier_ = barSprite("searching_screen_lupa.png");
    magnifier_->setAnchorPoint(CCPoint2D(0.58f, 0.72f));
    magnifier_->setPosition(CCPoint2D(halfWidth_, bottom_));
    addChild(magnifier_, 1, 1024);

    const float segmentHeight = barSprite("searching_screen_pasek_02.png")->getContentSize().height;
    topCap_ = barSprite("searching_screen_pasek_04.png");
    topCap_->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(kTopCapData)));
    topCap_->setOpacity(50);
    // Only whole segments are stacked: a length of 335 with segments of 40 gives 8. The test on
    // the height avoids a division by zero when the sprite is empty.
    const int count = segmentHeight > 0 ? static_cast<int>(length_ / segmentHeight) : 0;
    float segmentWidth = 0;
    for (int i = 0; i < count; ++i) {
        CCSprite* segment = barSprite("searching_screen_pasek_02.png");
        segment->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(kSegmentData)));
        segment->setPosition(CCPoint2D(halfWidth_, 0.65f * segmentHeight + bottom_ + i * segmentHeight));
        // The lowest segment starts fully opaque; the ones above stay faint until update finds
        // them below the marker.
        if (i > 0)
            segment->setOpacity(75);
        segmentWidth = segment->getContentSize().width;
        addChild(segment, 0);
        segments_.push_back(segment);
    }
    topCap_->setPosition(CCPoint2D(halfWidth_, length_ + bottom_));
    addChild(topCap_, 0);

    levelMarker_ = barSprite("searching_screen_intuition_lvl.png");
    levelMarker_->setRotation(0);
    levelMarker_->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    // The marker starts beside the column at the bottom of the scale. The move in raiseCap takes
    // it to the centre x as well as upwards.
    levelMarker_->setPosition(CCPoint2D(baseWidth - segmentWidth, bottom_));
    addChild(levelMarker_, 2);

    scheduleFrameUpdate();
    if (tokens(case_) == 0) {
        buttonMenu_->setEnabled(false);
        buttonMenu_->setVisible(false);
    }

    if (DetLocalizedLabelTTF* notHere = DetLocalizedLabelTTF::create("SEARCH_NOTHERE", getRegularFontName(),
                                                                     CCSize2D(50, 0), 1, 0, 18)) {
        notHere->setColor(CCColorRGB8(0, 0, 0));
        notHere->setAnchorPoint(CCPoint2D(0.5f, 0));
        notHere->setPosition(CCPoint2D(baseWidth / 2, 0));
        addChild(notHere, 3);
    }
    if (DetLocalizedLabelTTF* here = DetLocalizedLabelTTF::createCentered("SEARCH_HERE", getRegularFontName(), 18)) {
        here->setColor(CCColorRGB8(0, 0, 0));
        here->setAnchorPoint(CCPoint2D(0.5f, 0));
        here->setPosition(CCPoint2D(baseWidth / 2, 1.05f * height));
        addChild(here, 3);
    }
    return true;
}

// Linear scale: 0 lies at bottom_ and the maximum at bottom_ + length_. With bottom_ 65, length_
// 335 and a maximum of 5, the value 2 lies at 65 + 2 * 67 = 199.
float IntuitionBar::yOf(int value) const
{
    return bottom_ + value * (length_ / maximum_);
}

void IntuitionBar::setValue(int value, bool immediate)
{
    // The raw value is kept before clamping, so a value above the cap is not lost: with a cap of 2
    // and a value of 4 the magnifier stands at 2, and goes on to 3 once the cap is 3.
    value_ = value;
    // A room without a clue row reads -1: the magnifier stays at the bottom of the scale.
    const int shown = std::max(0, std::min(cap_, value));
    if (shown != shown_ || immediate) {
        // An earlier move still running would pull the magnifier to its old target, so it is
        // stopped first.
        magnifier_->stopAllActions();
        const CCPoint2D target(halfWidth_, yOf(shown));
        if (immediate)
            magnifier_->setPosition(target);
        else
            magnifier_->startAction(CCEaseSineInOut::create(CCMoveTo::create(0.5f, target)));
        shown_ = shown;
        return;
    }
    // The shown value is the same as before, so there is nowhere to move; a short swell still
    // tells the player that a reading was made.
    CCAction* pulse = CCSequence::createFromPair(CCScaleTo::create(0.2f, 1.2f), CCScaleTo::create(0.2f, 1.0f));
    pulse->setTag(kPulseTag);
    magnifier_->startAction(pulse);
}

void IntuitionBar::raiseCap(int amount)
{
    // At the maximum nothing more happens: the marker does not move and the magnifier does not
    // pulse.
    if (cap_ == maximum_)
        return;
    // The sum is formed in long long so that a large amount cannot overflow int, then clamped to
    // 0..maximum_. With a maximum of 5, a cap of 3 and an amount of 4, 7 becomes 5.
    cap_ = static_cast<int>(std::max<long long>(0, std::min<long long>(maximum_, static_cast<long long>(cap_) + amount)));
    float y = yOf(cap_);
    if (topCap_)
        y = std::min(y, topCap_->getPositionY() + topCap_->getContentSize().height / 2);
    // Raises in quick succession replace the running move, which is found by its tag; other
    // actions of the marker go on.
    levelMarker_->stopActionByTag(kMarkerMoveTag);
    CCAction* move = CCEaseSineInOut::create(CCMoveTo::create(0.4f, CCPoint2D(halfWidth_, y)));
    move->setTag(kMarkerMoveTag);
    levelMarker_->startAction(move);
    // Must follow the change of cap_, because setValue clamps against it.
    setValue(value_, false);
    if ((cap_ == maximum_ || tokens(case_) == 0) && buttonMenu_) {
        buttonMenu_->setEnabled(false);
        buttonMenu_->setVisible(false);
    }
}

void IntuitionBar::update(float)
{
    // Both lines lie a tenth of the sprite's height above its position, and a piece counts as
    // reached when its own position is below the line.
    const float markerLine = levelMarker_->getPositionY() + 0.1f * levelMarker_->getContentSize().height;
    const float magnifierLine = magnifier_->getPositionY() + 0.1f * magnifier_->getContentSize().height;
    auto refresh = [&](CCSprite* piece, const char* lit, const char* dim) {
        // The tag check keeps a new fade from being started on each frame while one is still
        // running; at 255 the piece is left alone.
        if (piece->getPositionY() < markerLine && piece->getOpacity() < 255 &&
            !piece->findActionByTag(kSegmentFadeTag)) {
            CCAction* fade = CCFadeTo::create(0.2f, 255);
            fade->setTag(kSegmentFadeTag);
            piece->startAction(fade);
        }
        // The picture depends on the magnifier alone, so a piece can be opaque and still show the
        // dim frame: the cap has passed it but the value has not. The frame is set only when it
        // differs from the one displayed.
        if (CCSpriteFrame* frame =
                CCSpriteFrameCache::instance()->getFrame(piece->getPositionY() < magnifierLine ? lit : dim))
            if (!piece->isFrameDisplayed(frame))
                piece->setDisplayFrame(frame);
    };
    // Once the marker reaches the top it has nothing more to show and fades out. markerAlive_
    // makes this happen once, though the condition stays true on later frames.
    if (markerAlive_ && levelMarker_->getPositionY() >= yOf(maximum_)) {
        markerAlive_ = false;
        levelMarker_->startAction(CCFadeOut::create(0.3f));
    }
    for (CCSprite* segment : segments_)
        refresh(segment, "searching_screen_pasek_02.png", "searching_screen_pasek_03.png");
    if (topCap_)
        refresh(topCap_, "searching_screen_pasek_04.png", "searching_screen_pasek_05.png");
}

void IntuitionBar::onButton(CCObject*)
{
    if (tokens(case_) > 0) {
        // The token is taken before raiseCap, which reads the count again: spending the last one
        // leaves 0, and raiseCap then hides the button.
        case_->subtractResource(kIntuitionTokens, 1);
        raiseCap(1);
        if (MinigameScene* scene = MinigameScene::current())
            if (TabbedGUI* bar = scene->getTabBar())
                bar->refresh(true, false);
        return;
    }
    buttonMenu_->setEnabled(false);
    buttonMenu_->setVisible(false);
}
