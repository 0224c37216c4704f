/*
 * Covers a change of scene with two black panels, exchanges the sprite sheets behind them and,
 * unless the change is quick, plays a short story strip before the new scene is revealed. Timed
 * callbacks and a per-frame state machine share the work: update releases the old scene, swaps and
 * loads sheets, then builds the strip or the target. The strip's steps run as delayed actions from
 * openPanels to removeStrip, which hands control back to update. Old and new scene are held by
 * reference, not as children, and draw visits them by hand.
 */
#include "game/caseflow/DetectiveTransition.h"

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/core/CCTransitionScene.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "game/caseflow/DialogScript.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/IntroScene.h"
#include "game/frontend/MainMenu.h"
#include "game/office/Office.h"
#include "game/ui/MinigameScene.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

const char* const kRooms = "ipad/gfx_rooms_elements.plist";
const char* const kMenuAnimations = "ipad/gfx_animations_menu.plist";
const char* const kOffice1 = "ipad/gfx_office_1.plist";
const char* const kOffice2 = "ipad/gfx_office_2.plist";
const char* const kMapIcons = "Maps/gfx_prototype_map_icons.png";
const char* const kMap = "Maps/gfx_prototype_map.png";
const char* const kNewspaperScript = "Dialogues/dialog_newspaper.csv";
const char* const kDetectiveAnimation = "Animations_Export/detective_trans.sam";
const char* const kTaxiAnimation = "Animations_Export/taxicab.sam";
const int kNewspaperCaseType = 2;
const float kTextSize = 27.0f;
const int kCityLocation = 5;

bool isNewspaperCase(const Case* c)
{
    return c && c->getCaseType().id == kNewspaperCaseType;
}

// Drops a sheet's frames and then its texture.
void dropSheet(const char* plist)
{
    // The frames go first because they refer to the texture. The texture is expected beside the
    // sheet under the same name: "ipad/gfx_office_1.plist" leads to "ipad/gfx_office_1.png".
    CCSpriteFrameCache::instance()->removeFramesFromFile(plist);
    std::string texture(plist);
    texture = texture.substr(0, texture.rfind('.')) + ".png";
    CCTextureCache::instance()->removeTexture(texture.c_str());
}

CCSprite* scaledToHeight(const char* frame, float height)
{
    CCSprite* sprite = CCSprite::createFromFrameName(frame);
    // Content size ignores the scale, so a picture 600 high shown at height 300 gets the factor
    // 0.5. A missing frame yields null, and callers must test for it.
    if (sprite && sprite->getContentSize().height > 0)
        sprite->setScale(height / sprite->getContentSize().height);
    return sprite;
}

CCFiniteTimeAction* call(CCObject* target, void (DetectiveTransition::*callback)())
{
    return CCCallFunc::create(target, static_cast<CCCallFuncCallback>(callback));
}

} // namespace

DetectiveTransition* DetectiveTransition::create(int destination, bool saveFlag, Case* caseRecord, int officeMode,
                                                 int style, bool fillFlag)
{
    auto* transition = new DetectiveTransition();
    return finishCreate(transition, transition->init(destination, saveFlag, caseRecord, fillFlag, officeMode, style));
}

DetectiveTransition::~DetectiveTransition()
{
    // A skipped or interrupted ride may leave the effect playing, so it ends with the transition.
    // The animation caches are emptied as well, since the walker and the taxi were loaded for this
    // scene.
    AudioManager::getInstance()->stopEffect(kRideSound);
    SamAnim::purgeImageCache();
    SamAnim::purgeDefinitionCache();
    if (target)
        target->release();
    // update gives up this reference early in a normal run; the flag prevents a second release
    // here.
    if (outgoing && !outgoingReleased)
        outgoing->release();
}

// A destination without an entry, such as the intro, gives -1, and startMusic then plays nothing.
int DetectiveTransition::destinationMusic(int code)
{
    switch (code) {
    case kTransitionToBoard:
        return 1;
    case kTransitionToCity:
    case kTransitionToOffice:
    case kTransitionToCaseOffice:
    case kTransitionToCaseOfficeAlt:
        return 32;
    case kTransitionToSuspects:
        return 18;
    case kTransitionToRoom:
        return 31;
    case kTransitionToMainMenu:
        return 33;
    default:
        return -1;
    }
}

const char* DetectiveTransition::locationPicture(int location)
{
    switch (location) {
    case 1:
        return "transition_apartment.png";
    case 2:
        return "transition_industrial.png";
    case 3:
        return "transition_museum.png";
    case 4:
        return "transition_park.png";
    case 5:
        return "transition_city.png";
    // Used as the departure picture of a first ride, when the case has no earlier location to
    // show.
    case kNoPreviousLocation:
        return "story_taxi.png";
    default:
        return "";
    }
}

namespace {

// A minigame's end leads on through a new transition (saving on the way).
void leaveMinigame(int destination, Case* c, int mode, int style, bool fill)
{
    if (DetectiveTransition* transition = DetectiveTransition::create(destination, true, c, mode, style, fill))
        CCDirector::instance()->replaceScene(transition);
}

} // namespace

bool DetectiveTransition::init(int destinationCode, bool save, Case* c, bool fill, int mode, int styleCode)
{
    // Installed by every transition, so a minigame reached through one can leave through
    // leaveMinigame without knowing this class.
    MinigameScene::leaveHandler() = &leaveMinigame;
    destination = destinationCode;
    saveFlag = save;
    caseRecord = c;
    fillFlag = fill;
    officeMode = mode;
    style = styleCode;
    state = kTransitionEntering;
    frameCounter = 0;
    // A quick change never builds the strip: the panels close, the sheets are swapped and the
    // target is revealed. A style outside the walk to taxi ride range asks for this, and the
    // platform setting forces it for any style.
    quick = style < kTransitionWalk || style > kTransitionTaxiRide || IOSWrapper::getSkipTransitions();
    writeGameTrace("transition to " + std::to_string(destination) + " mode " + std::to_string(officeMode) + " style " +
                   std::to_string(style));
    if (!CCScene::init())
        return false;
    CCDirector* director = CCDirector::instance();
    // The running scene is retained because it must still be drawn while the panels slide over it.
    // Without one an empty scene stands in; if that fails too, the flag is set so that later steps
    // leave the pointer alone.
    outgoing = director->getRunningScene();
    if (!outgoing)
        outgoing = CCScene::create();
    if (outgoing)
        outgoing->retain();
    else
        outgoingReleased = true;
    director->getTouchDispatcher()->setDispatchEvents(true);
    text.clear();

    StringDatabase* strings = StringDatabase::getInstance();
    // The case's texts must be loaded before the section lookup below, which searches them.
    if (caseRecord)
        strings->loadCaseTexts(isNewspaperCase(caseRecord) ? kNewspaperScript : caseRecord->textFile);

    std::string section;
    // The destination decides the caption and whether the minigame slot is emptied. Menu and
    // office show the loading text, the intro shows none, and case destinations name a dialogue
    // section whose first line becomes the caption.
    switch (destination) {
    case kTransitionToMainMenu:
    case kTransitionToOffice:
        text = strings->getText("L_LOADING");
        MinigameScene::currentSlot() = nullptr;
        break;
    case kTransitionToIntro:
        break;
    case kTransitionToCaseOffice:
    case kTransitionToCaseOfficeAlt:
        // Mode 2 uses the case's closing dialogue and announces the end of the minigame; mode 0
        // has no caption, and other modes use the puzzle introduction. The slot survives in mode 1
        // alone.
        if (officeMode == 2) {
            MinigameEventBus::post(new EventNextMinigame(new EventNextMinigame::Payload(saveFlag)));
            section = "CaseOutro";
        } else if (officeMode != 0) {
            section = "PuzzleIntro";
        }
        if (officeMode != 1)
            MinigameScene::currentSlot() = nullptr;
        break;
    default:
        MinigameEventBus::post(new EventNextMinigame(new EventNextMinigame::Payload(saveFlag)));
        if (caseRecord)
            section = caseRecord->getIntroDialogName();
        break;
    }
    // The caption stays empty when the case is a newspaper case, the section is missing or the
    // line has no text in the current language.
    if (!section.empty() && caseRecord && !isNewspaperCase(caseRecord)) {
        if (const std::vector<DialogLine>* lines = strings->findCaseText(section)) {
            const DialogLine& first = lines->front();
            const size_t language = static_cast<size_t>(strings->getLanguage());
            if (language < first.texts.size())
                text = getGenderText(first.texts[language]);
        }
    }

    const CCSize2D win = director->getWinSize();
    CCMenuItemSprite* item = nullptr;
    CCNode* images[2] = {};
    // Two separate nodes are built because a node can have only one parent and the item needs a
    // normal and a pressed image. Each is three times the label's size to enlarge the touch area:
    // a label of 60 by 20 gives 180 by 60.
    for (CCNode*& image : images) {
        DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("T_SKIP", getTypewriterFontName(), 24.0f);
        image = CCNode::create();
        if (!label || !image)
            continue;
        label->setColor(CCColorRGB8{127, 127, 127});
        const CCSize2D size = label->getContentSize();
        image->setContentSize(CCSize2D(size.width * 3, size.height * 3));
        label->setPosition(CCPoint2D(size.width * 1.5f, size.height * 1.5f));
        image->addChild(label);
    }
    if (images[0] && images[1])
        item = CCMenuItemSprite::create(images[0], images[1], this,
                                        static_cast<CCMenuCallback>(&DetectiveTransition::onSkip));
    skipMenu = item ? CCMenu::create(item, nullptr) : CCMenu::create();
    if (skipMenu) {
        // The menu starts below the screen; showSkipButton lifts it by 0.2 of the height, to 0.1
        // above the bottom edge.
        skipMenu->setPosition(CCPoint2D(0.9f * win.width, -0.1f * win.height));
        addChild(skipMenu, 15);
        skipMenu->setEnabled(true);
    }

    const CCColorRGBA8 black{0, 0, 0, 255};
    // Each panel is 40 higher than half the screen, so the closed panels overlap. At height 768
    // they are 424 high: the top one rests on y 344 to 768 and the bottom one on 0 to 424.
    topPanel = CCLayerColor::create(black, win.width, win.height / 2 + 40.0f);
    bottomPanel = CCLayerColor::create(black, win.width, win.height / 2 + 40.0f);
    if (!topPanel || !bottomPanel)
        return false;
    topPanel->setPosition(CCPoint2D(0, win.height));
    bottomPanel->setPosition(CCPoint2D(0, -win.height / 2));
    addChild(topPanel, 2);
    addChild(bottomPanel, 2);
    drivesRight = style != kTransitionTaxiArrives && style != kTransitionSadWalk;
    return true;
}

// The delay runs as an action on the transition itself, so stopAllActions in onSkip cancels every
// step still waiting.
void DetectiveTransition::after(float delay, void (DetectiveTransition::*callback)())
{
    startAction(CCSequence::createFromPair(CCDelayTime::create(delay), call(this, callback)));
}

void DetectiveTransition::onEnter()
{
    CCScene::onEnter();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    topPanel->startAction(CCEaseSineOut::create(CCMoveTo::create(0.5f, CCPoint2D(0, win.height / 2 - 40.0f))));
    bottomPanel->startAction(CCEaseSineOut::create(CCMoveTo::create(0.5f, CCPoint2D(0, 0))));
    // The caption waits for the panels to close, and the heavy work starts half a second later,
    // one second after entry. Until then update is not scheduled and the old scene remains alive.
    startAction(CCSequence::create(CCDelayTime::create(0.5f), call(this, &DetectiveTransition::showText),
                                   CCDelayTime::create(0.5f), call(this, &DetectiveTransition::startUpdates),
                                   nullptr));
}

void DetectiveTransition::startUpdates()
{
    state = kTransitionReleaseOld;
    scheduleFrameUpdate();
}

void DetectiveTransition::showText()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // A plain label measures the caption on one line, and that width becomes the box of the typed
    // label, which keeps it from wrapping.
    CCLabelTTF* measure = CCLabelTTF::create(text.c_str(), getTypewriterFontName(), kTextSize);
    const float width = measure ? measure->getContentSize().width : 0.0f;
    textLabel = WaitForItLabel::create(text, getTypewriterFontName(), CCSize2D(width, 0), CCLabelTTF::kAlignLeft,
                                       CCLabelTTF::kAlignTop, kTextSize);
    if (!textLabel)
        return;
    addChild(textLabel, 3);
    textLabel->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    textLabel->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    textLabel->startTyping(0.01f);
    // Typing is started and completed at once, so the full caption is present but transparent. A
    // quick change fades it in here; otherwise openPanels does so once the strip stands.
    textLabel->showAll();
    textLabel->setOpacity(0);
    if (quick)
        textLabel->startAction(CCEaseSineIn::create(CCFadeIn::create(0.3f)));
}

void DetectiveTransition::update(float)
{
    // Each step before the strip takes at least one frame of its own, so the panels stay on screen
    // while memory is freed and filled. The old scene goes before the new sheets are loaded, which
    // keeps both sets from being held together.
    switch (state) {
    case kTransitionReleaseOld:
        AudioManager::getInstance()->stopAllMusic();
        if (outgoing && !outgoingReleased) {
            outgoing->setVisible(false);
            // The flag is set before the reference is given up, since draw, onExit, cleanup and
            // the destructor rely on it to know whether the pointer may still be used.
            outgoingReleased = true;
            CCScene* old = outgoing;
            old->release();
        }
        state = kTransitionSwapSheets;
        break;
    case kTransitionSwapSheets:
        swapSheets();
        AudioManager::getInstance()->onSceneChange();
        state = kTransitionLoadSheets;
        break;
    case kTransitionLoadSheets:
        if (!sheetQueue.empty()) {
            // At most one sheet is loaded per kFramesPerSheet frames, and the state moves on once
            // the queue is empty.
            if (++frameCounter >= kFramesPerSheet) {
                CCSpriteFrameCache::instance()->addFramesFromFile(sheetQueue.front());
                sheetQueue.pop_front();
                frameCounter = 0;
            }
            break;
        }
        if (quick) {
            if (textLabel)
                textLabel->startAction(CCEaseSineOut::create(CCFadeOut::create(0.3f)));
            state = kTransitionBuildTarget;
            // The strip normally starts the music. When the setting suppresses the strip it starts
            // here; a change that is quick by style alone starts none.
            if (IOSWrapper::getSkipTransitions())
                startMusic();
        } else {
            state = kTransitionBuildStrip;
        }
        break;
    case kTransitionBuildStrip:
        buildStrip();
        break;
    case kTransitionBuildTarget:
        // Updates stop first, so the target is built once.
        unscheduleFrameUpdate();
        buildTarget();
        break;
    default:
        break;
    }
}

// Drops the sheets the destination does not use and queues those it does; update loads them
// afterwards. An unlisted destination drops and queues nothing. Unused slots of the table stay
// null and are skipped.
void DetectiveTransition::swapSheets()
{
    const char* dropped[4] = {};
    bool dropMaps = true;
    switch (destination) {
    case kTransitionToBoard:
    case kTransitionToSuspects:
        dropped[0] = kRooms, dropped[1] = kMenuAnimations, dropped[2] = kOffice1, dropped[3] = kOffice2;
        break;
    case kTransitionToCity:
        dropped[0] = kRooms, dropped[1] = kMenuAnimations, dropped[2] = kOffice1, dropped[3] = kOffice2;
        // The map textures are spared here because they are loaded again below for this
        // destination.
        dropMaps = false;
        break;
    case kTransitionToRoom:
        dropped[0] = kMenuAnimations, dropped[1] = kOffice1, dropped[2] = kOffice2;
        sheetQueue = {kRooms};
        break;
    case kTransitionToMainMenu:
    case kTransitionToIntro:
        dropped[0] = kRooms, dropped[1] = kOffice1, dropped[2] = kOffice2;
        sheetQueue = {kMenuAnimations};
        break;
    case kTransitionToOffice:
    case kTransitionToCaseOffice:
    case kTransitionToCaseOfficeAlt:
        dropped[0] = kRooms, dropped[1] = kMenuAnimations;
        sheetQueue = {kOffice1, kOffice2};
        break;
    default:
        dropMaps = false;
        break;
    }
    for (const char* sheet : dropped)
        if (sheet)
            dropSheet(sheet);
    if (dropMaps) {
        CCTextureCache::instance()->removeTexture(kMapIcons);
        CCTextureCache::instance()->removeTexture(kMap);
    }
    // Nothing holds the map textures yet: they are loaded after the unused ones are dropped, not before.
    CCTextureCache::instance()->dropUnusedTextures();
    if (destination == kTransitionToCity) {
        CCTextureCache::instance()->loadTexture(kMapIcons);
        CCTextureCache::instance()->loadTexture(kMap);
    }
}

void DetectiveTransition::startMusic()
{
    const int music = destinationMusic(destination);
    if (music >= 0)
        AudioManager::getInstance()->playMusic(music);
}

int DetectiveTransition::previousLocation() const
{
    // Without a case the ride counts as a first one, since this value is tested before the two
    // locations are compared.
    return caseRecord ? caseRecord->getPreviousStepParam() : kNoPreviousLocation;
}

int DetectiveTransition::currentLocation() const
{
    return caseRecord ? caseRecord->getCurrentStepParam() : -1;
}

CCNode* DetectiveTransition::addSam(CCNode* holder, const char* file, int tag)
{
    const std::string path = CCFileUtils::instance()->resolvePath(file);
    // A failed load leaves the holder empty and is only logged. The rest of the sequence goes on,
    // which is why users of the animations test for null.
    SamAnim::SamAnimNode* animation = SamAnim::SamAnimNode::create(path, kAnimationTag, nullptr);
    if (animation)
        holder->addChild(animation, 0, tag);
    else
        gameLog("transition: the animation '%s' does not load; nothing plays", file);
    return animation;
}

SamAnim::SamAnimNode* DetectiveTransition::taxiAnimation() const
{
    // The node is looked up on each call rather than stored, so the result becomes null as soon as
    // removeStrip has cleared the holder.
    return taxiNode ? dynamic_cast<SamAnim::SamAnimNode*>(taxiNode->findChildByTag(kTaxiAnimationTag)) : nullptr;
}

SamAnim::SamAnimNode* DetectiveTransition::detectiveAnimation() const
{
    return detectiveNode ? dynamic_cast<SamAnim::SamAnimNode*>(detectiveNode->findChildByTag(kAnimationTag))
                         : nullptr;
}

void DetectiveTransition::buildStrip()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const int previous = previousLocation();
    const int current = currentLocation();
    // Previous 3 and current 3 is the same place, 5 and 2 a ride, and no previous location a first
    // ride whatever the current one is. This choice governs the pictures, the walker and the
    // timing in playStyle.
    if (style == kTransitionTaxiRide)
        taxiRideKind = previous == kNoPreviousLocation ? kTaxiFirstRide : previous == current ? kTaxiSamePlace : kTaxiRide;
    const bool twoCopies = style == kTransitionTaxiArrives || style == kTransitionTaxiRide;

    // The strip, centred on the screen's middle line.
    backgroundNode = CCNode::create();
    backgroundNode->setPosition(CCPoint2D(0, win.height / 2));
    addChild(backgroundNode, 1);
    CCSprite* background = CCSprite::createFromFrameName("story_bg.png");
    float stripScale = 1.0f;
    if (background) {
        const CCSize2D size = background->getContentSize();
        stripScale = size.width > 0 ? win.width / size.width : 1.0f;
        background->setScale(stripScale);
        background->setAnchorPoint(CCPoint2D(0, 0.5f));
        backgroundNode->addChild(background);
        stripHeight = size.height * stripScale;
        if (twoCopies) {
            if (CCSprite* copy = CCSprite::createFromFrameName("story_bg.png")) {
                copy->setScale(stripScale);
                copy->setAnchorPoint(CCPoint2D(0, 0.5f));
                copy->setPosition(CCPoint2D(size.width, 0));
                backgroundNode->addChild(copy);
            }
        }
    }
    const float h = stripHeight;
    const float stripBottom = win.height / 2 - h / 2;
    middleNode = CCNode::create();
    // This node and the location node have their origin at the strip's bottom left, while the
    // background is centred on the middle line. Separate nodes let scrollStrip move them at
    // different speeds.
    middleNode->setPosition(CCPoint2D(0, stripBottom));
    addChild(middleNode, 1);
    // A ride scrolls this layer to the left, so a second piece follows the first to fill the space
    // that opens on the right.
    for (int n = 0; n < (style == kTransitionTaxiRide ? 2 : 1); ++n) {
        CCSprite* middle = CCSprite::createFromFrameName("story_bg_middle_01.png");
        if (!middle)
            break;
        middle->setScale(stripScale);
        middle->setAnchorPoint(CCPoint2D(0, 0));
        middle->setPosition(CCPoint2D(n * middle->getContentSize().width * stripScale, 0));
        middleNode->addChild(middle);
    }
    if (textLabel) {
        textLabel->setOpacity(0);
        // The caption moves above the strip: with a window 768 high and a strip of 300 it sits at
        // 384 + 225 = 609, while the strip ends at 534.
        textLabel->setPosition(CCPoint2D(win.width / 2, win.height / 2 + 0.75f * h));
    }

    locationNode = CCNode::create();
    locationNode->setPosition(CCPoint2D(0, stripBottom));
    addChild(locationNode, 1);
    if (style == kTransitionTaxiRide) {
        CCSprite* currentPicture = scaledToHeight(locationPicture(current), h);
        if (taxiRideKind != kTaxiSamePlace) {
            if (CCSprite* previousPicture = CCSprite::createFromFrameName(locationPicture(previous))) {
                previousPicture->setAnchorPoint(CCPoint2D(0, 0));
                const float currentHeight = currentPicture ? currentPicture->getContentSize().height : 0.0f;
                if (taxiRideKind == kTaxiFirstRide) {
                    previousPicture->setPosition(CCPoint2D(0.06f * win.width, 0));
                    // The first ride's picture takes the factor of the destination picture, not
                    // one from its own height, so both are drawn to the same scale. Without a
                    // destination picture it keeps its natural size.
                    if (currentHeight > 0)
                        previousPicture->setScale(h / currentHeight);
                } else {
                    // The departure picture is mirrored, because the same image otherwise stands
                    // at the right edge as an arrival.
                    previousPicture->setFlipX(true);
                    if (previousPicture->getContentSize().height > 0)
                        previousPicture->setScale(h / previousPicture->getContentSize().height);
                }
                locationNode->addChild(previousPicture, 1351);
            }
        }
        if (currentPicture) {
            currentPicture->setAnchorPoint(CCPoint2D(1, 0));
            // The right edge starts at 2.2 screen widths and scrollStrip moves it by 1.2, so it
            // ends flush with the screen's right edge. For the same place nothing scrolls, so it
            // stands there from the start.
            currentPicture->setPosition(CCPoint2D(taxiRideKind == kTaxiSamePlace ? win.width : 2.2f * win.width, 0));
            locationNode->addChild(currentPicture);
        }
    } else if (CCSprite* picture = scaledToHeight("transition_detective.png", h)) {
        picture->setAnchorPoint(CCPoint2D(0, 0));
        locationNode->addChild(picture);
    }

    if (style == kTransitionWalk || style == kTransitionSadWalk || style == kTransitionTaxiRide) {
        detectiveNode = CCNode::create();
        addChild(detectiveNode, 1);
        addSam(detectiveNode, kDetectiveAnimation, kAnimationTag);
        SamAnim::SamAnimNode* walker = detectiveAnimation();
        if (style == kTransitionWalk) {
            detectiveNode->setPosition(CCPoint2D(120.0f, stripBottom - 2.0f));
            if (walker)
                walker->playSection("walk", true);
            // The walk is cut off on purpose of timing: the strip is covered about 2.5 seconds
            // after this point (0.5 + 1.7 + 0.3), well before the 4.5 seconds are over, so the
            // detective is still moving when the panels meet.
            detectiveNode->startAction(CCMoveBy::create(4.5f, CCPoint2D(h, 0)));
        } else if (style == kTransitionSadWalk) {
            detectiveNode->setPosition(CCPoint2D(0.8f * win.width, stripBottom));
            if (walker) {
                walker->playSection("sad_walk", false);
                // Held in the first pose until the panels are open; playStyle restarts the section
                // as a loop and begins the movement.
                walker->pause();
            }
        } else {
            detectiveNode->setPosition(CCPoint2D(0.19f * win.width, stripBottom));
            if (walker)
                walker->setSpeedFactor(0.8f);
            if (taxiRideKind == kTaxiSamePlace) {
                detectiveNode->setPositionX(0.81f * win.width);
                if (walker)
                    walker->playSection("late", false);
            } else {
                if (walker)
                    walker->playSection("taxi", false);
                // When leaving the city the detective already sits in the taxi, which arrives with
                // its full section, so the walker is not shown.
                if (previous == kCityLocation)
                    detectiveNode->setVisible(false);
            }
        }
    }
    openPanels();
    startMusic();
}

// The moves are relative, so opening and closing must use the same distance. With height 768 and a
// strip of 300 the distance is 190: the panel edges go from 344 to 534 and from 424 to 234,
// leaving a gap of exactly 300.
void DetectiveTransition::movePanelsApart(float distance)
{
    topPanel->startAction(CCEaseSineIn::create(CCMoveBy::create(0.3f, CCPoint2D(0, distance))));
    bottomPanel->startAction(CCEaseSineIn::create(CCMoveBy::create(0.3f, CCPoint2D(0, -distance))));
}

void DetectiveTransition::openPanels()
{
    if (state != kTransitionBuildStrip)
        return;
    // Leaving the build state within the same call keeps the next update from building a second
    // strip.
    state = kTransitionPanelsOpening;
    movePanelsApart(stripHeight / 2 + 40.0f);
    // The panels need 0.3 seconds to open; the style starts 0.2 seconds later, and the skip button
    // slides in as soon as they are open.
    after(0.5f, &DetectiveTransition::playStyle);
    if (textLabel)
        textLabel->startAction(CCEaseSineIn::create(CCFadeIn::create(0.3f)));
    after(0.3f, &DetectiveTransition::showSkipButton);
}

void DetectiveTransition::showSkipButton()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    if (skipMenu)
        skipMenu->startAction(CCEaseSineOut::create(CCMoveBy::create(0.5f, CCPoint2D(0, 0.2f * win.height))));
}

void DetectiveTransition::playStyle()
{
    if (state != kTransitionPanelsOpening)
        return;
    state = kTransitionPlaying;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float stripBottom = win.height / 2 - stripHeight / 2;
    const int previous = previousLocation();
    // Seconds from now until the panels close. The cases below change it to suit their own
    // schedule, so a changed step time usually needs a matching change here.
    float d = 1.7f;
    switch (style) {
    case kTransitionTaxiArrives: {
        drivesRight = false;
        taxiNode = CCNode::create();
        addChild(taxiNode, 1);
        addSam(taxiNode, kTaxiAnimation, kTaxiAnimationTag);
        SamAnim::SamAnimNode* taxi = taxiAnimation();
        const float width = taxi ? taxi->getContentSize().width : 0.0f;
        taxiNode->setPosition(CCPoint2D(win.width + width / 2, stripBottom));
        if (taxi) {
            taxi->playSection("taxi_full_drive", true);
            taxi->pause();
            taxi->setFlipX(true);
            taxi->resume();
        }
        // The taxi sets off at 0.5 and needs 2.2 seconds, so it stops at 2.7, just when the panels
        // start to close. The strip is removed at 3.0; the pause at 3.1 then finds no taxi and
        // does nothing.
        after(0.5f, &DetectiveTransition::driveTaxiAway);
        after(3.1f, &DetectiveTransition::pauseTaxi);
        d = 2.7f;
        break;
    }
    case kTransitionSadWalk:
        if (SamAnim::SamAnimNode* walker = detectiveAnimation())
            walker->playSection("sad_walk", true);
        // The movement would last 6.2 seconds, but the panels begin to close after 1.7, so only
        // part of the distance is seen.
        if (detectiveNode)
            detectiveNode->startAction(CCMoveBy::create(6.2f, CCPoint2D(-stripHeight, 0)));
        break;
    case kTransitionTaxiRide:
        // No taxi comes and nothing scrolls: the "late" section started in buildStrip has the time
        // to itself.
        if (taxiRideKind == kTaxiSamePlace) {
            d = 3.5f;
        } else if (taxiRideKind == kTaxiRide && previous == kCityLocation) {
            // Leaving the city: the taxi drives straight in for 1.08 seconds, the scenery scrolls
            // for one second from that moment, and at 2.08 the taxi goes on to its stop.
            // moveTaxiOn adds no movement in this case.
            addTaxi(true, false);
            if (SamAnim::SamAnimNode* taxi = taxiAnimation())
                taxi->resume();
            after(0.58f, &DetectiveTransition::moveTaxiOn);
            after(1.08f, &DetectiveTransition::scrollStrip);
            after(2.08f, &DetectiveTransition::driveTaxiAway);
            d = 3.0f;
        } else {
            // The empty taxi arrives at 0.7, the detective gets in from 0.8, and at 1.3 the taxi
            // is full and moves on. It is in place at 1.8, when the scroll starts, and leaves when
            // the scroll ends at 2.8.
            addTaxi(false, true);
            after(0.8f, &DetectiveTransition::detectiveGetsIn);
            after(1.3f, &DetectiveTransition::boardTaxi);
            after(1.8f, &DetectiveTransition::scrollStrip);
            after(2.8f, &DetectiveTransition::driveTaxiAway);
            // An ordinary ride closes at 3.66, while the taxi is still rolling to a halt; a first
            // ride leaves longer, 4.3 to the city and 4.86 elsewhere.
            d = taxiRideKind == kTaxiRide ? 3.66f : currentLocation() == kCityLocation ? 4.3f : 4.86f;
        }
        break;
    default:
        break;
    }
    after(d, &DetectiveTransition::closePanels);
}

void DetectiveTransition::pauseTaxi()
{
    if (SamAnim::SamAnimNode* taxi = taxiAnimation())
        taxi->pause();
}

void DetectiveTransition::detectiveGetsIn()
{
    if (SamAnim::SamAnimNode* walker = detectiveAnimation())
        walker->playSection("taxi_wsiada", false);
}

void DetectiveTransition::boardTaxi()
{
    // The walker disappears at the moment the taxi changes to its full section, so the detective
    // seems to be inside.
    if (detectiveNode)
        detectiveNode->setVisible(false);
    if (SamAnim::SamAnimNode* taxi = taxiAnimation()) {
        const bool paused = taxi->isPaused();
        taxi->playSection("taxi_full_drive", true);
        if (paused)
            taxi->pause();
    }
    moveTaxiOn();
    if (SamAnim::SamAnimNode* taxi = taxiAnimation())
        taxi->resume();
}

void DetectiveTransition::addTaxi(bool full, bool eased)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float y = win.height / 2 - stripHeight / 2;
    taxiNode = CCNode::create();
    addChild(taxiNode, 1);
    addSam(taxiNode, kTaxiAnimation, kTaxiAnimationTag);
    SamAnim::SamAnimNode* taxi = taxiAnimation();
    const float width = taxi ? taxi->getContentSize().width : 0.0f;
    taxiNode->setPosition(CCPoint2D(-width / 6, y));
    if (taxi) {
        taxi->setSpeedFactor(0.8f);
        taxi->playSection(full ? "taxi_full_drive" : "taxi_empty_drive", true);
        // The animation is left paused; the caller resumes it, at once when leaving the city and
        // otherwise in boardTaxi.
        taxi->pause();
    }
    // From elsewhere the taxi stops at 0.23 of the width for boarding and moveTaxiOn adds 0.15,
    // giving 0.38. From the city it goes to 0.38 directly, so both rides scroll with the taxi at
    // the same spot.
    const CCPoint2D stop((previousLocation() == kCityLocation ? 0.38f : 0.23f) * win.width, y);
    if (eased)
        taxiNode->startAction(CCEaseOut::create(CCMoveTo::create(0.7f, stop), 1.5f));
    else
        taxiNode->startAction(CCMoveTo::create(1.08f, stop));
    if (full)
        playRideSound();
}

void DetectiveTransition::playRideSound()
{
    // Several steps ask for the sound, and the flag lets it start once per transition. It is never
    // reset, so a skipped ride cannot start it again.
    if (rideSound)
        return;
    rideSound = true;
    AudioManager::getInstance()->playEffect(kRideSound, false);
}

void DetectiveTransition::moveTaxiOn()
{
    if (!taxiAnimation())
        return;
    const float width = CCDirector::instance()->getWinSize().width;
    const float dx = drivesRight ? 0.15f * width : -0.15f * width;
    // From the city the taxi is still on its way to its final spot, and a second move on the same
    // node would disturb that. The easing rate of 1 makes this move linear.
    if (previousLocation() != kCityLocation)
        taxiNode->startAction(CCEaseIn::create(CCMoveBy::create(0.5f, CCPoint2D(dx, 0)), 1.0f));
    playRideSound();
}

void DetectiveTransition::scrollStrip()
{
    // The layers travel different distances in the same second, which gives depth: the far
    // background 0.2 of the width, the middle 0.6 and the location pictures 1.2.
    const float width = CCDirector::instance()->getWinSize().width;
    if (middleNode)
        middleNode->startAction(CCMoveBy::create(1.0f, CCPoint2D(-0.6f * width, 0)));
    if (backgroundNode)
        backgroundNode->startAction(CCMoveBy::create(1.0f, CCPoint2D(-0.2f * width, 0)));
    if (locationNode)
        locationNode->startAction(CCMoveBy::create(1.0f, CCPoint2D(-1.2f * width, 0)));
}

void DetectiveTransition::driveTaxiAway()
{
    if (!caseRecord || !taxiNode)
        return;
    const float width = CCDirector::instance()->getWinSize().width;
    const float y = taxiNode->getPositionY();
    // Away from the city the taxi halts in front of the destination, at 0.75 of the width or at
    // 0.25 when driving left. An arriving taxi takes this branch for any location.
    if (currentLocation() != kCityLocation || style == kTransitionTaxiArrives) {
        CCMoveTo* move = drivesRight ? CCMoveTo::create(1.16f, CCPoint2D(0.75f * width, y))
                                     : CCMoveTo::create(2.2f, CCPoint2D(0.25f * width, y));
        taxiNode->startAction(CCEaseSineOut::create(move));
        if (style == kTransitionTaxiArrives)
            playRideSound();
    } else if (style == kTransitionTaxiRide) {
        // In the city the taxi does not stop but drives past the edge, to 1.13 of the width.
        taxiNode->startAction(CCMoveTo::create(1.1f, CCPoint2D((drivesRight ? 1.13f : -0.13f) * width, y)));
        playRideSound();
    }
}

void DetectiveTransition::closePanels()
{
    if (state != kTransitionPlaying)
        return;
    state = kTransitionClosing;
    movePanelsApart(-(stripHeight / 2 + 40.0f));
    // The delay equals the panels' closing time, so the strip is removed only once it is covered.
    after(0.3f, &DetectiveTransition::removeStrip);
    if (textLabel)
        textLabel->startAction(CCEaseSineOut::create(CCFadeOut::create(0.3f)));
    if (skipMenu)
        skipMenu->setVisible(false);
}

void DetectiveTransition::removeStrip()
{
    // update is still scheduled and picks this state up on its next call.
    state = kTransitionBuildTarget;
    // The pointers are cleared along with the nodes, because steps still waiting, such as
    // pauseTaxi, test them.
    for (CCNode** node : {&backgroundNode, &middleNode, &locationNode, &detectiveNode, &taxiNode}) {
        if (*node)
            (*node)->removeFromParent(true);
        *node = nullptr;
    }
}

void DetectiveTransition::onSkip(CCObject*)
{
    // Outside these two states there is either no strip yet or it is already closing.
    if (state != kTransitionPanelsOpening && state != kTransitionPlaying)
        return;
    AudioManager::getInstance()->stopEffect(kRideSound);
    // This drops the waiting steps, including the regular closePanels, which would otherwise
    // follow later. The panels are not stopped: closing is a relative move and needs the opening
    // distance covered in full.
    stopAllActions();
    for (CCNode* node : {backgroundNode, middleNode, locationNode})
        if (node)
            node->stopAllActions();
    if (taxiNode) {
        taxiNode->stopAllActions();
        if (SamAnim::SamAnimNode* taxi = taxiAnimation())
            taxi->pause();
    }
    if (detectiveNode) {
        detectiveNode->stopAllActions();
        if (SamAnim::SamAnimNode* walker = detectiveAnimation())
            walker->pause();
    }
    if (skipMenu)
        skipMenu->setEnabled(false);
    // closePanels accepts this state alone, so a skip before playStyle has run must set it first.
    state = kTransitionPlaying;
    closePanels();
}

void DetectiveTransition::buildTarget()
{
    switch (destination) {
    case kTransitionToMainMenu:
        target = OfficeScene::sceneFor(MainMenu::create());
        break;
    case kTransitionToOffice:
        target = OfficeScene::sceneFor(Office::create(0, nullptr, false));
        break;
    case kTransitionToIntro:
        if (IntroScene* intro = IntroScene::create()) {
            target = CCScene::create();
            target->addChild(intro);
        }
        break;
    case kTransitionToCaseOffice:
    case kTransitionToCaseOfficeAlt:
        target = OfficeScene::sceneFor(Office::create(officeMode, caseRecord, false));
        break;
    default:
        target = MinigameScene::createForType(caseRecord, destination, fillFlag);
        // The step advances after the minigame has been created from the case as it stood, and it
        // advances even when the creation failed and the office takes over.
        if (caseRecord)
            caseRecord->setCurrentStep(caseRecord->getCurrentStep() + 1);
        if (!target) {
            // A minigame that cannot be built (a city map without its tile map) is never shown half made.
            gameLog("transition: destination %d could not be built; going to the office", destination);
            target = OfficeScene::sceneFor(Office::create(0, nullptr, false));
        }
        break;
    }
    if (!target)
        return;
    // The target is not a child of this scene, so this reference keeps it alive until the
    // destructor; draw shows it from now on behind the closed panels.
    target->retain();
    target->setVisible(true);
    // The panels take half a second to open, so finish at 1.0 comes when they have left the view
    // of the target.
    after(0.5f, &DetectiveTransition::revealTarget);
    after(1.0f, &DetectiveTransition::finish);
}

void DetectiveTransition::revealTarget()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    topPanel->startAction(CCEaseSineIn::create(CCMoveTo::create(0.5f, CCPoint2D(0, win.height))));
    bottomPanel->startAction(CCEaseSineIn::create(CCMoveTo::create(0.5f, CCPoint2D(0, -win.height / 2))));
}

void DetectiveTransition::finish()
{
    if (!target)
        return;
    CCTransitionScene::resetForDisplay(target, true);
    if (outgoing && !outgoingReleased)
        CCTransitionScene::resetForDisplay(outgoing, false);
    // The exchange waits for the next timer tick, so this scene is not replaced from within one of
    // its own running actions.
    scheduleCallback(cc_timer_selector(DetectiveTransition::setNewScene), 0.0f);
}

void DetectiveTransition::setNewScene(float)
{
    unscheduleCallback(cc_timer_selector(DetectiveTransition::setNewScene));
    CCDirector* director = CCDirector::instance();
    // Read before the replacement, because cleanup depends on it and may run as a result of it.
    cleanupFlag = director->isCleanUpOldScene();
    director->replaceScene(target);
    // Dropping comes after the replacement so that textures used only by the departing scene have
    // a chance to go.
    CCTextureCache::instance()->dropUnusedTextures();
    AudioManager::getInstance()->onSceneChange();
    director->getTouchDispatcher()->setDispatchEvents(true);
}

void DetectiveTransition::draw()
{
    CCScene::draw();
    // Drawn from this scene's own draw step, the old or new scene lies beneath the strip and the
    // panels, which are children with positive z order. Between the release and buildTarget
    // neither is drawn.
    if (outgoing && !outgoingReleased)
        outgoing->visit();
    else if (target)
        target->visit();
}

void DetectiveTransition::onExit()
{
    CCScene::onExit();
    // If the transition ends before the old scene was given up, that scene may still be running
    // and has to be told to exit. After the release there is nothing to forward.
    if (outgoing && !outgoingReleased && outgoing->isRunning())
        outgoing->onExit();
}

void DetectiveTransition::cleanup()
{
    CCScene::cleanup();
    if (outgoing && !outgoingReleased && cleanupFlag)
        outgoing->cleanup();
}
