#include "game/caseflow/GameFlowFile.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCLabelTTF.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/caseflow/DialogScript.h"
#include "game/caseflow/WaitForItLabel.h"
#include "game/rules/Task.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/StringDatabase.h"
#include "game/ui/MinigameScene.h"

using namespace engine;

namespace {

constexpr float kIntroWidthFactor = 0.91f;
constexpr float kIntroTextSize = 20.0f;
constexpr int kBoardMinigame = 0;
// Transition styles: walking, by taxi, and the two returns to the office.
constexpr int kWalkStyle = 2;
constexpr int kTaxiStyle = 5;
constexpr int kCleanReturnStyle = 3;
constexpr int kPlainReturnStyle = 4;
// The office's entry for a case's end.
constexpr int kOfficeCaseEnd = 2;

} // namespace

GameFlowFile* GameFlowFile::create(Case* c, int mode)
{
    auto* file = new GameFlowFile();
    return finishCreate(file, file->init(c, mode));
}

GameFlowFile::~GameFlowFile() = default;

void GameFlowFile::onEnter()
{
    CaseFileContent::onEnter();
    // The dispatcher keeps the file alive while it is registered: only while the file is on stage.
    if (!touchRegistered && !slidOut) {
        CCDirector::instance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
        touchRegistered = true;
    }
}

void GameFlowFile::onExit()
{
    releaseTouch();
    CaseFileContent::onExit();
}

bool GameFlowFile::init(Case* c, int fileMode)
{
    if (!c || !CCNode::init())
        return false;
    build(c, true);
    mode = fileMode;
    setContentSize(getFileExtent());
    // The case's intro, typed, stands in the teaser's place.
    StringDatabase::getInstance()->loadCaseTexts(c->textFile);
    const std::vector<DialogLine>* intro = StringDatabase::getInstance()->findCaseText("FileCaseIntro");
    const size_t language = static_cast<size_t>(StringDatabase::getInstance()->getLanguage());
    std::string text;
    if (intro && !intro->empty() && language < intro->front().texts.size())
        text = getGenderText(intro->front().texts[language]);
    const float width = kIntroWidthFactor * (getNote(1) ? getNote(1)->getContentSize().width * getNote(1)->getScaleX() : 0.0f);
    introLabel = WaitForItLabel::create(text, getTypewriterFontName(), CCSize2D(width, 0), CCLabelTTF::kAlignLeft,
                                        CCLabelTTF::kAlignTop, kIntroTextSize);
    if (introLabel) {
        introLabel->setColor(CCColorRGB8{0, 0, 0});
        if (teaser)
            introLabel->setPosition(teaser->getPosition());
        addChild(introLabel, teaser ? teaser->getZOrder() : 0);
    }
    if (teaser) {
        teaser->removeFromParent(true);
        teaser = nullptr;
    }
    if (introLabel) {
        if (mode == kModeIntro) {
            introLabel->startTyping(kLetterDelay);
            typingQueue.push_back(introLabel);
            startTyping(kTypewriterSeconds);
        } else {
            introLabel->showAll();
        }
    }
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("GF_TAP_TO_CONTINUE", "Arial", 20.0f)) {
        label->setColor(CCColorRGB8{0, 0, 0});
        const CCPoint2D line = dottedLine ? dottedLine->getPosition() : CCPoint2D(0, 0);
        label->setPosition(CCPoint2D(line.x, line.y + 8.0f));
        label->startAction(
            CCRepeatForever::create(CCSequence::createFromPair(CCFadeOut::create(0.5f), CCFadeIn::create(0.5f))));
        label->setVisible(false);
        addChild(label, 5);
        tapLabel = label;
    }
    scheduleFrameUpdate();
    return true;
}

void GameFlowFile::startTyping(float seconds)
{
    AudioManager* audio = AudioManager::getInstance();
    audio->stopEffect(kTypewriterSound);
    audio->playEffect(kTypewriterSound, true);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(seconds), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&GameFlowFile::stopTypewriter))));
}

void GameFlowFile::stopTypewriter() { AudioManager::getInstance()->stopEffect(kTypewriterSound); }

void GameFlowFile::update(float)
{
    while (typingIndex < typingQueue.size() && typingQueue[typingIndex]->isFinished()) {
        ++typingIndex;
        if (typingIndex < typingQueue.size())
            typingQueue[typingIndex]->startTyping(kLetterDelay);
    }
    if (typingIndex < typingQueue.size())
        return;
    if (tapLabel)
        tapLabel->setVisible(true);
    unscheduleFrameUpdate();
}

void GameFlowFile::finishTyping()
{
    for (size_t i = typingIndex; i < typingQueue.size(); ++i)
        typingQueue[i]->showAll();
    typingIndex = typingQueue.size();
    if (tapLabel)
        tapLabel->setVisible(true);
    unscheduleFrameUpdate();
}

void GameFlowFile::releaseTouch()
{
    if (!touchRegistered)
        return;
    touchRegistered = false;
    if (CCDirector::hasInstance())
        CCDirector::instance()->getTouchDispatcher()->removeDelegate(this);
}

void GameFlowFile::prepareSlideIn()
{
    setPosition(getHiddenPosition());
    canSlideIn = true;
}

void GameFlowFile::slideIn()
{
    if (!canSlideIn)
        return;
    canSlideIn = false;
    sliding = true;
    startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kSlideSeconds, getShownPosition())),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&GameFlowFile::onSlidInDone))));
    if (CCNode* parent = getParent()) {
        const CCSize2D win = CCDirector::instance()->getWinSize();
        dimmer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 0}, win.width, win.height);
        if (dimmer) {
            parent->addChild(dimmer, getZOrder() - 1);
            dimmer->startAction(CCEaseSineIn::create(CCFadeTo::create(kSlideSeconds, 125)));
        }
    }
    AudioManager::getInstance()->playEffect(kSlideInSound);
}

void GameFlowFile::onSlidInDone()
{
    sliding = false;
}

bool GameFlowFile::touchBegan(CCTouch*, CCEvent*)
{
    // A file that lost its scene only cleans up after itself.
    if (!getParent()) {
        releaseTouch();
        return true;
    }
    if (sliding)
        return true;
    if (!isTypingDone()) {
        finishTyping();
    } else if (mode == kModeIntro) {
        getCase()->started = true;
        goToNextStep();
        if (tapLabel)
            tapLabel->setVisible(false);
    } else {
        slideOut();
    }
    AudioManager::getInstance()->stopEffect(kTypewriterSound);
    return true;
}

void GameFlowFile::goToNextStep()
{
    releaseTouch();
    Case* c = getCase();
    const int type = c->getCurrentMinigameType();
    int style = type == kBoardMinigame ? kWalkStyle : kTaxiStyle;
    if (type == MinigameScene::kNoFurtherStepDestination) {
        // Back to the office with the case: a clean return when the running minigame's tasks are all done.
        MinigameScene* scene = MinigameScene::current();
        bool allDone = scene != nullptr;
        if (scene)
            for (const Task* task : scene->getTasks())
                allDone = allDone && task->done;
        style = allDone ? kCleanReturnStyle : kPlainReturnStyle;
    }
    if (DetectiveTransition* transition = DetectiveTransition::create(type, true, c, kOfficeCaseEnd, style, false))
        CCDirector::instance()->replaceScene(transition);
}

void GameFlowFile::slideOut()
{
    if (slidingOut)
        return;
    slidingOut = true;
    sliding = true;
    if (tapLabel)
        tapLabel->setVisible(false);
    if (dimmer)
        dimmer->startAction(CCEaseSineIn::create(CCFadeTo::create(kSlideSeconds, 0)));
    startAction(CCSequence::createFromPair(
        CCEaseSineIn::create(CCMoveTo::create(kSlideSeconds, getHiddenPosition())),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&GameFlowFile::onSlidOutDone))));
    AudioManager::getInstance()->playEffect(kSlideOutSound);
}

void GameFlowFile::onSlidOutDone()
{
    if (dimmer) {
        dimmer->removeFromParent(true);
        dimmer = nullptr;
    }
    if (mode == kModeMinigame)
        if (MinigameScene* scene = MinigameScene::current())
            if (scene->getCaseFile() == this)
                scene->forgetCaseFile();
    slidOut = true;
    releaseTouch();
    // Removed once the callback that runs this is over.
    setVisible(false);
    startAction(CCRemoveSelf::create(true));
}
