/*
 * Plays the story introduction as timelines that start together once the scene has fully entered:
 * one for the animation and its sounds, one for each letterbox bar and one that offers the skip.
 * They are not linked to each other, so changing a duration in one means checking the rest by
 * hand. The top bar's timeline and the skip both end in the same handover to the office, and a
 * flag lets only the first of them through. Stopping the sounds is left to the skip and the
 * destructor.
 */
#include "game/frontend/IntroScene.h"

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCFileUtils.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"

#include <cstdint>

using namespace engine;

namespace {

struct ScheduledSound {
    float at;          // seconds after the animation starts
    int sound;
    const char* key;   // subtitle faded in with the sound, or null
    float shownFor;    // seconds until the subtitle fades out
};

// Must stay sorted by time, because each wait is computed as the difference to the entry before.
// Times count from the animation's start, not from the scene's entry.
const ScheduledSound kSchedule[] = {
    {0.43f, 89, "INTRO_1", 7.7f}, {3.23f, 116, nullptr, 0}, {3.6f, 117, nullptr, 0},
    {9.4f, 90, "INTRO_2", 8.8f},  {13.26f, 118, nullptr, 0}, {13.66f, 119, nullptr, 0},
    {18.86f, 91, "INTRO_3", 9.0f}, {19.23f, 123, nullptr, 0}, {20.2f, 120, nullptr, 0},
    {25.23f, 121, nullptr, 0},    {26.56f, 122, nullptr, 0},
};

const float kSubtitleFade = 0.5f;
const float kBarsIn = 0.3f;
const float kBarsHeld = 29.0f;

} // namespace

IntroScene* IntroScene::create()
{
    auto* scene = new IntroScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

IntroScene::~IntroScene()
{
    // When the intro runs to its end skip() has not been called, so the sounds are stopped here.
    stopIntroSounds();
    SamAnim::purgeDefinitionCache();
    SamAnim::purgeImageCache();
}

void IntroScene::stopIntroSounds()
{
    AudioManager* audio = AudioManager::getInstance();
    audio->stopMusic(kMusic);
    // Of the scheduled effects just the ones that carry a subtitle, 89, 90 and 91, are stopped by
    // name; the others are short of a stop call here.
    for (int sound : {84, 89, 90, 91})
        audio->stopEffect(sound);
}

bool IntroScene::init()
{
    if (!CCNode::init())
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCColorRGBA8 black{0, 0, 0, 255};
    // Each bar is 40 taller than half the screen. The bottom one reaches up to height / 2 + 40 and
    // the top one starts at height / 2, so together they cover the whole screen until they open.
    bottomBar = CCLayerColor::create(black, win.width, win.height / 2 + 40);
    bottomBar->setPosition(CCPoint2D(0, 0));
    addChild(bottomBar, 2);
    topBar = CCLayerColor::create(black, win.width, win.height / 2 + 40);
    topBar->setPosition(CCPoint2D(0, win.height / 2));
    addChild(topBar, 2);

    DetLocalizedLabelTTF* skipLabel = DetLocalizedLabelTTF::createCentered("I_SKIP", getTypewriterFontName(), 24);
    CCMenuItem* skipItem = nullptr;
    if (skipLabel) {
        skipLabel->setColor(CCColorRGB8{127, 127, 127});
        skipItem = CCMenuItemLabel::create(skipLabel, this, static_cast<CCMenuCallback>(&IntroScene::onSkipItem));
    }
    skipMenu = CCMenu::create();
    if (skipItem) {
        skipItem->setPosition(CCPoint2D(0, 0));
        skipMenu->addChild(skipItem);
    }
    // Starts a tenth of the height below the screen's edge, out of sight until allowSkip raises
    // it.
    skipMenu->setPosition(CCPoint2D(0.9f * win.width, -0.1f * win.height));
    addChild(skipMenu, 15);

    subtitle = DetLocalizedLabelTTF::create("", getTypewriterFontName(), CCSize2D(0.9f * win.width, 0),
                                            CCLabelTTF::kAlignLeft, CCLabelTTF::kAlignMiddle, 32);
    if (subtitle) {
        subtitle->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        subtitle->setPosition(CCPoint2D(win.width / 2, 0.3f * win.height));
        // Invisible until the first scheduled entry with a key fades it in.
        subtitle->setOpacity(0);
        addChild(subtitle, 17);
    }
    return true;
}

void IntroScene::onEnterTransitionDone()
{
    CCNode::onEnterTransitionDone();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    AudioManager::getInstance()->playMusic(kMusic);

    const std::string path = CCFileUtils::instance()->resolvePath("Animations_Export_Menu/intro.sam");
    animation = SamAnim::SamAnimNode::create(path, kAnimationId, nullptr);
    float animationHeight = 0.0f;
    if (animation) {
        addChild(animation);
        animation->playSection("intro", false);
        // Paused right after the section is chosen, so the animation is set up and measured now
        // but moves only when startAnimation resumes it.
        animation->pause();
        animation->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        animationHeight = animation->getContentSize().height;
    } else {
        gameLog("intro: no \"intro.sam\"; the bars and sounds run without it and the skip does nothing");
    }

    CCArray* steps = CCArray::create();
    steps->addObject(CCDelayTime::create(kAnimationDelay));
    steps->addObject(CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&IntroScene::startAnimation)));
    float elapsed = 0.0f;
    for (size_t i = 0; i < sizeof(kSchedule) / sizeof(kSchedule[0]); ++i) {
        // A sequence needs waits, not points in time: the second entry, at 3.23 s, follows the
        // first, at 0.43 s, after a delay of 2.8 s.
        steps->addObject(CCDelayTime::create(kSchedule[i].at - elapsed));
        // The table index itself travels in the data pointer; playScheduled casts it back and
        // never dereferences it.
        steps->addObject(CCCallFuncND::create(this, static_cast<CCCallFuncNDCallback>(&IntroScene::playScheduled),
                                              reinterpret_cast<void*>(static_cast<intptr_t>(i))));
        elapsed = kSchedule[i].at;
    }
    if (auto* schedule = dynamic_cast<CCActionInterval*>(CCSequence::createFromArray(steps)))
        startAction(schedule);

    // The bars open to the animation's band, hold, and close again; then the office.
    const CCPoint2D bottomStart = bottomBar->getPosition();
    const CCPoint2D topStart = topBar->getPosition();
    // An animation 500 high moves the bottom bar by 12 - 100 = -88 and the top bar by 100 - 40 =
    // 60. With the overlap of 40 that leaves an open band of 108.
    bottomBar->startAction(CCSequence::create(
        CCEaseSineIn::create(CCMoveBy::create(kBarsIn, CCPoint2D(0, 12 - animationHeight / 5))),
        CCDelayTime::create(kBarsHeld), CCEaseSineOut::create(CCMoveTo::create(kBarsIn, bottomStart)), nullptr));
    // This sequence also ends the scene: 0.3 s opening, 29 s held and 0.3 s closing give 29.6 s
    // before goToOffice. The last scheduled sound falls at 0.27 + 26.56 = 26.83 s, before the bars
    // close.
    topBar->startAction(CCSequence::create(
        CCEaseSineIn::create(CCMoveBy::create(kBarsIn, CCPoint2D(0, animationHeight / 5 - 40))),
        CCDelayTime::create(kBarsHeld), CCEaseSineOut::create(CCMoveTo::create(kBarsIn, topStart)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&IntroScene::goToOffice)), nullptr));

    startAction(CCSequence::createFromPair(
        CCDelayTime::create(kSkipDelay), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&IntroScene::allowSkip))));
}

void IntroScene::startAnimation()
{
    if (animation)
        animation->resume();
}

void IntroScene::allowSkip()
{
    // Once the office has been asked for, the skip is no longer offered.
    if (handedOver)
        return;
    skipAllowed = true;
    // From -0.1 of the height the menu rises by 0.2 and comes to rest at 0.1.
    const float rise = 0.2f * CCDirector::instance()->getWinSize().height;
    skipMenu->startAction(CCEaseSineOut::create(CCMoveBy::create(0.5f, CCPoint2D(0, rise))));
}

void IntroScene::playScheduled(CCNode*, void* entry)
{
    const ScheduledSound& item = kSchedule[static_cast<size_t>(reinterpret_cast<intptr_t>(entry))];
    AudioManager::getInstance()->playEffect(item.sound);
    if (!item.key || !subtitle)
        return;
    // Drops what is left of the previous line. INTRO_2 starts at 9.4 s and begins to fade out at
    // 9.4 + 0.5 + 8.8 = 18.7 s, so INTRO_3 at 18.86 s cuts that half-second fade short. Left
    // running, it would work against the new fade-in.
    subtitle->stopAllActions();
    subtitle->setKey(item.key);
    subtitle->setOpacity(0);
    subtitle->startAction(CCSequence::create(
        CCFadeIn::create(kSubtitleFade), CCDelayTime::create(item.shownFor),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&IntroScene::fadeSubtitleOut)), nullptr));
}

void IntroScene::fadeSubtitleOut()
{
    if (subtitle)
        subtitle->startAction(CCFadeOut::create(kSubtitleFade));
}

void IntroScene::onSkipItem(CCObject*)
{
    skip();
}

void IntroScene::skip()
{
    if (!animation || !skipAllowed)
        return;
    stopIntroSounds();
    animation->pause();
    // Cleared together with the menu, so a second tap during the handover finds nothing to do.
    skipAllowed = false;
    skipMenu->setEnabled(false);
    goToOffice();
}

void IntroScene::goToOffice()
{
    skipAllowed = false;
    if (handedOver)
        return;
    // The bars' timeline may still be running after a skip; with the flag set its call to
    // goToOffice returns early.
    handedOver = true;
    if (DetectiveTransition* transition =
            DetectiveTransition::create(kTransitionToOffice, true, nullptr, 0, 1, false))
        CCDirector::instance()->replaceScene(transition);
}
