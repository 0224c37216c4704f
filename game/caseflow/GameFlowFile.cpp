#include "game/caseflow/GameFlowFile.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouchDispatcher.h"
#include "engine/render/CCLabelTTF.h"
#include "game/caseflow/DialogScript.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/StringDatabase.h"
#include "game/ui/MinigameScene.h"

using namespace engine;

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
    // The case's intro stands in the teaser's place, whole.
    if (teaser) {
        StringDatabase::getInstance()->loadCaseTexts(c->textFile);
        const std::vector<DialogLine>* intro = StringDatabase::getInstance()->findCaseText("FileCaseIntro");
        const size_t language = static_cast<size_t>(StringDatabase::getInstance()->getLanguage());
        if (intro && language < intro->front().texts.size())
            teaser->setString(getGenderText(intro->front().texts[language]).c_str());
    }
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("GF_TAP_TO_CONTINUE", "Arial", 20.0f)) {
        label->setColor(CCColorRGB8{0, 0, 0});
        const CCPoint2D line = dottedLine ? dottedLine->getPosition() : CCPoint2D(0, 0);
        label->setPosition(CCPoint2D(line.x, line.y + 8.0f));
        label->startAction(
            CCRepeatForever::create(CCSequence::createFromPair(CCFadeOut::create(0.5f), CCFadeIn::create(0.5f))));
        addChild(label, 5);
        tapLabel = label;
    }
    return true;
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
    if (!sliding)
        slideOut();
    return true;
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
