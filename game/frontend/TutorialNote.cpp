/*
 * Builds, animates and closes the bubble of one tutorial step. Creation chooses a background by
 * the length of the text, lays out the parts and leaves the bubble at half scale with text and
 * pictures transparent; popIn then grows it and fades them in. On tap steps a touch inside runs
 * close, which removes the note with its linked pieces and then tells the bus. The step belongs to
 * TutorialManager and must outlive the note.
 */
#include "game/frontend/TutorialNote.h"

#include <algorithm>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouch.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/ui/Counter.h"

using namespace engine;

namespace {

constexpr const char* kFont = "HelveticaNeue";
constexpr float kTextSize = 18.0f;
constexpr float kTapSize = 16.0f;
constexpr int kPopInSound = 104;
constexpr int kCloseSound = 96;
constexpr int kMaxSmallLines = 3;

// A key without a text is shown as it is, so the bubble is not left empty.
std::string localized(const std::string& key)
{
    const std::string text = StringDatabase::getInstance()->getText(key);
    return text.empty() ? key : text;
}

} // namespace

TutorialNote* TutorialNote::create(TutorialStep* step)
{
    auto* note = new TutorialNote();
    return finishCreate(note, note->initWithStep(step));
}

TutorialNote::~TutorialNote()
{
    // Does nothing if onExit or close already left the dispatcher. The two releases below balance
    // the references link took.
    releaseTouch();
    if (linkedWindows)
        linkedWindows->release();
    if (linkedPointer)
        linkedPointer->release();
}

// Placements run like a numeric keypad, 1 at the bottom left and 9 at the top right, with margins
// of 8.8% of the width and 9.1% of the height. A 200 by 100 note on a 1000 by 500 window has its
// centre at (188, 95.5) for 1 and at (812, 404.5) for 9. Other numbers give the origin, which
// centres the note on the window's corner.
CCPoint2D TutorialNote::placementCentre(int placement, const CCSize2D& note, const CCSize2D& window)
{
    const float w = window.width, h = window.height, nw = note.width, nh = note.height;
    const float mx = 0.088f * w, my = 0.091f * h;
    const float left = mx + nw / 2, centre = w / 2, right = w - mx - nw / 2;
    const float bottom = my + nh / 2, middle = h / 2, top = h - my - nh / 2;
    switch (placement) {
    case 1: return CCPoint2D(left, bottom);
    case 2: return CCPoint2D(centre, bottom);
    case 3: return CCPoint2D(right, bottom);
    case 4: return CCPoint2D(left, middle);
    case 5: return CCPoint2D(centre, middle);
    case 6: return CCPoint2D(right, middle);
    case 7: return CCPoint2D(left, top);
    case 8: return CCPoint2D(centre, top);
    case 9: return CCPoint2D(right, top);
    default: return CCPoint2D(0, 0);
    }
}

bool TutorialNote::initWithStep(TutorialStep* shown)
{
    if (!shown || !CCNode::init())
        return false;
    step = shown;
    CCSprite* background = CCSprite::createFromFrameName("tutorial_bg.png");
    CCLabelTTF* reference = CCLabelTTF::create("A", kFont, kTextSize);
    if (!background || !reference)
        return false;
    background->setAnchorPoint(CCPoint2D(0, 0));
    const float lineHeight = reference->getContentSize().height;
    CCSize2D size = background->getContentSize();
    const std::string text = localized(step->noteKey);
    // The width is fixed and the height left at 0, so the text wraps and its measured height tells
    // how many lines it takes.
    textLabel = CCLabelTTF::create(text.c_str(), kFont, CCSize2D(0.84f * size.width, 0), CCLabelTTF::kAlignCenter,
                                   CCLabelTTF::kAlignTop, kTextSize);
    if (!textLabel)
        return false;
    // Up to three lines without counters fit the small background. With a line height of 22 the
    // limit is 66.5; the extra half absorbs rounding in the measured height. Without the small
    // image the large one stays.
    if (step->counters.empty() && textLabel->getContentSize().height <= kMaxSmallLines * lineHeight + 0.5f) {
        if (CCSprite* small = CCSprite::createFromFrameName("tutorial_bg_small.png")) {
            background = small;
            background->setAnchorPoint(CCPoint2D(0, 0));
            size = background->getContentSize();
            smallBackground = true;
            // The label is made anew because its wrapping width depends on the background, which
            // has just changed.
            textLabel = CCLabelTTF::create(text.c_str(), kFont, CCSize2D(0.8f * size.width, 0),
                                           CCLabelTTF::kAlignCenter, CCLabelTTF::kAlignTop, kTextSize);
            if (!textLabel)
                return false;
            textLabel->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            textLabel->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        }
    }
    if (!smallBackground) {
        // Hung from its top edge, so longer text grows downwards from 86% of the height.
        textLabel->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        textLabel->setPosition(CCPoint2D(size.width / 2, 0.86f * size.height));
    }
    textLabel->setColor(CCColorRGB8(0, 0, 0));
    // popIn fades the text in; a note shown without it would keep its text invisible.
    textLabel->setOpacity(0);
    addChild(textLabel);
    // The negative z order draws the background behind the text, which is added at 0.
    addChild(background, -1);

    if (step->tapToContinue) {
        const std::string tap = localized("GF_TAP_TO_CONTINUE");
        // If this label cannot be made the note still closes on a tap, since touch registration
        // below depends on the step's flag.
        if ((tapLabel = CCLabelTTF::create(tap.c_str(), kFont, kTapSize))) {
            tapLabel->setColor(CCColorRGB8(0, 0, 0));
            tapLabel->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
            tapLabel->setPosition(CCPoint2D(size.width / 2, 0.08f * size.height));
            tapLabel->startAction(CCRepeatForever::create(
                CCSequence::createFromPair(CCFadeOut::create(0.5f), CCFadeIn::create(0.5f))));
            addChild(tapLabel);
        }
    }

    if (!step->pictures.empty()) {
        CCNodeRGBA* row = CCNodeRGBA::create();
        if (row) {
            row->setCascadeOpacityEnabled(true);
            float width = 0, height = 0;
            std::vector<CCSprite*> sprites;
            // A picture whose image is missing is left out without a gap, because the width grows
            // just for those placed. Tags keep the table index: with the second of three missing,
            // the tags are 0 and 2.
            for (size_t i = 0; i < step->pictures.size(); ++i) {
                CCSprite* picture = CCSprite::createFromFrameName(step->pictures[i]);
                if (!picture)
                    continue;
                const float scale = i < step->pictureScales.size() ? step->pictureScales[i] : 1.0f;
                picture->setAnchorPoint(CCPoint2D(0, 0));
                picture->setScale(scale);
                picture->setPosition(CCPoint2D(width, 0));
                picture->setCascadeOpacityEnabled(true);
                picture->setOpacity(0);
                const int counter = i < step->counters.size() ? step->counters[i] : -1;
                if (counter != -1)
                    if (Counter* number = Counter::create(counter)) {
                        number->setAnchorPoint(CCPoint2D(1, 0));
                        // The number sits in the picture's lower right corner. Positions inside
                        // the picture are unscaled, so its plain content width is right here.
                        number->setPosition(CCPoint2D(picture->getContentSize().width, 0));
                        // The number inherits the picture's scale; the inverse cancels it, so on a
                        // picture at 0.5 it gets 2 and keeps its own size. A scale of 0, as a
                        // non-numeric table entry gives, has no inverse.
                        if (scale != 0)
                            number->setScale(1.0f / scale);
                        picture->addChild(number);
                    }
                row->addChild(picture, 1, static_cast<int>(i));
                sprites.push_back(picture);
                width += picture->getContentSize().width * scale;
                height = std::max(height, picture->getContentSize().height * scale);
            }
            // A second pass, because the row's height is known after the last picture: one 40 high
            // in a row of 60 moves up by 10.
            for (CCSprite* picture : sprites)
                picture->setPositionY((height - picture->getContentSize().height * picture->getScale()) / 2);
            row->setContentSize(CCSize2D(width, height));
            row->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
            float y = size.height - textLabel->getContentSize().height;
            if (tapLabel)
                y += tapLabel->getPositionY() - tapLabel->getContentSize().height;
            row->setPosition(CCPoint2D(size.width / 2, y / 2));
            addChild(row, 0, kPicturesTag);
        }
    }

    setContentSize(size);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    setPosition(placementCentre(step->notePlacement, size, win));
    // popIn starts from exactly this scale and ignores a note at any other, so the two values must
    // change together.
    setScale(0.5f);
    if (step->tapToContinue) {
        CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
        touchRegistered = true;
    }
    return true;
}

void TutorialNote::popIn(TutorialNote* note)
{
    // 0.5 is exact in a float, so comparing for equality works. A note that has grown or is
    // growing is not started again.
    if (!note || note->getScale() != 0.5f || note->findActionByTag(kPopInTag))
        return;
    AudioManager::getInstance()->playEffect(kPopInSound);
    CCAction* grow = CCSequence::createFromPair(CCEaseSineOut::create(CCScaleTo::create(0.125f, 1.3f)),
                                                CCEaseSineIn::create(CCScaleTo::create(0.0625f, 1.0f)));
    grow->setTag(kPopInTag);
    note->startAction(grow);
    // The length of the growth, 0.125 + 0.0625, so text and pictures appear once the bubble has
    // settled.
    const float delay = 0.1875f;
    if (note->textLabel) {
        CCAction* show = CCSequence::createFromPair(CCDelayTime::create(delay), CCFadeIn::create(0.2f));
        show->setTag(kPopInTag);
        note->textLabel->startAction(show);
    }
    if (CCNode* row = note->findChildByTag(kPicturesTag))
        for (size_t i = 0; i < note->step->counters.size(); ++i)
            if (CCNode* picture = row->findChildByTag(static_cast<int>(i))) {
                CCAction* show = CCSequence::createFromPair(CCDelayTime::create(delay), CCFadeIn::create(0.2f));
                show->setTag(kPopInTag);
                picture->startAction(show);
            }
}

void TutorialNote::pulse(CCNode* note)
{
    if (!note)
        return;
    // Quick taps restart the beat instead of stacking. The scales are absolute, so a beat cut
    // short still ends at 1.
    note->stopActionByTag(kPulseTag);
    CCAction* beat = CCSequence::createFromPair(CCEaseSineOut::create(CCScaleTo::create(0.1f, 1.12f)),
                                                CCEaseSineIn::create(CCScaleTo::create(0.1f, 1.0f)));
    beat->setTag(kPulseTag);
    note->startAction(beat);
}

void TutorialNote::link(CCNode* windows, CCNode* pointer)
{
    // The new nodes are retained before the old ones are released, so linking the same nodes again
    // cannot drop their count to zero.
    if (windows)
        windows->retain();
    if (pointer)
        pointer->retain();
    if (linkedWindows)
        linkedWindows->release();
    if (linkedPointer)
        linkedPointer->release();
    linkedWindows = windows;
    linkedPointer = pointer;
}

void TutorialNote::relocalize()
{
    if (textLabel && step)
        textLabel->setString(localized(step->noteKey).c_str());
    if (tapLabel)
        tapLabel->setString(localized("GF_TAP_TO_CONTINUE").c_str());
}

bool TutorialNote::touchBegan(CCTouch* touch, CCEvent*)
{
    if (!getParent() || !touch)
        return false;
    // The bounding box is in the parent's coordinates and includes the note's scale, so the touch
    // is converted to the parent's space, not the note's.
    const CCPoint2D at = getParent()->worldToLocal(touch->getLocation());
    if (getBoundingBox().containsPoint(at))
        close();
    else
        pulse(this);
    // A touch outside is claimed as well: it makes the note pulse and does not reach what lies
    // below.
    return true;
}

void TutorialNote::close()
{
    // The handlers of both events read the note's step: keep it alive until the last one is through.
    retain();
    if (linkedWindows)
        linkedWindows->removeFromParent(true);
    if (linkedPointer)
        linkedPointer->removeFromParent(true);
    // The old pieces have to go before the event is posted: closing step 103 makes the manager
    // show 104 at once, on the same screen and under the same tags.
    removeFromParent(true);
    MinigameEventBus::post(new MinigameEventTutorialPopupClosed(new SpecialEventData<TutorialNote*>(this, -1)));
    releaseTouch();
    const int id = step ? step->id : 0;
    MinigameEventBus::post(new EventTutorialNoteClosed(new EventData<int>(id)));
    AudioManager::getInstance()->playEffect(kCloseSound);
    release();
}

void TutorialNote::onExit()
{
    // A note taken off the screen by the next step must not keep every touch.
    releaseTouch();
    DetLocalizedNode::onExit();
}

void TutorialNote::releaseTouch()
{
    if (!touchRegistered)
        return;
    // Cleared first, which makes further calls from close, onExit and the destructor do nothing.
    touchRegistered = false;
    if (CCDirector::hasInstance())
        if (CCTouchDispatcher* dispatcher = CCDirector::instance()->getTouchDispatcher())
            dispatcher->removeDelegate(this);
}
