/*
 * Loads the game's data in one blocking step, then shows two logos on white and fades to the main
 * menu. Each stage schedules the next with a delayed call on the scene itself, not on the logo, so
 * a logo that is left out does not hold up the sequence. The delays, 1.0 s and 1.4 s, have to
 * cover the logo animations they run beside.
 */
#include "game/frontend/LoadingScene.h"

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTransitionFade.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CaseDefinitions.h"
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/TutorialManager.h"

#include <cstdio>

using namespace engine;

const char* const LoadingScene::kPublisherLogo = "Loadings//main_interface_logotype_pellmarrow.png";
const char* const LoadingScene::kDeveloperLogo = "Loadings//main_interface_logotype_RV.png";

LoadingScene* LoadingScene::create()
{
    LoadingScene* scene = new LoadingScene();
    // Deleted directly on failure, since nobody else holds the scene yet; on success the caller
    // receives an autoreleased one and must retain it to keep it.
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool LoadingScene::init()
{
    CCScene::init();
    // Everything is loaded here, synchronously; the workbook is freed before the first frame.
    StringDatabase* strings = StringDatabase::getInstance();
    loadGameDefinitions(strings);
    AudioManager::getInstance()->loadSoundTable();
    TutorialManager::sharedManager()->loadSteps();
    ProfileManager::getInstance()->loadDefinitions();
    // Comes after the loaders, so a new one that reads worksheets belongs above this call.
    releaseDefinitionsWorkbook();

    const CCSize2D win = CCDirector::instance()->getWinSize();
    addChild(CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, win.width, win.height));

    logo = addLogo(kPublisherLogo);
    if (logo) {
        // Growth and fade end together: 0.7 s of waiting plus 0.3 s of fading match the 1.0 s
        // scale and the scene's own delay.
        logo->startAction(CCSpawn::createFromPair(
            CCScaleTo::create(1.0f, 1.2f), CCSequence::createFromPair(CCDelayTime::create(0.7f), CCFadeOut::create(0.3f))));
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(1.0f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LoadingScene::showDeveloperLogo))));
    return true;
}

CCSprite* LoadingScene::addLogo(const char* file)
{
    // A missing file leaves the logo out; the timeline runs all the same.
    const std::string path = CCFileUtils::instance()->resolvePath(file);
    // Opened only to test that the file exists, and closed at once; the sprite is then created
    // from the unresolved name.
    if (FILE* f = std::fopen(path.c_str(), "rb"))
        std::fclose(f);
    else
        return nullptr;
    CCSprite* sprite = CCSprite::createFromFile(file);
    if (!sprite)
        return nullptr;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    sprite->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    sprite->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    addChild(sprite);
    return sprite;
}

void LoadingScene::showDeveloperLogo()
{
    // The first logo is taken out with its actions before the pointer is reused; either logo may
    // be null.
    if (logo)
        logo->removeFromParent(true);
    logo = addLogo(kDeveloperLogo);
    if (logo) {
        logo->setOpacity(0);
        // The fades last 0.24 + 0.72 + 0.36 = 1.32 s, slightly longer than the 1.2 s scale, and
        // are over before the 1.4 s call below.
        CCFiniteTimeAction* fades = CCSequence::create(CCFadeIn::create(0.24f), CCDelayTime::create(0.72f),
                                                       CCFadeOut::create(0.36f), nullptr);
        logo->startAction(CCSpawn::createFromPair(CCScaleTo::create(1.2f, 1.2f), fades));
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(1.4f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&LoadingScene::goToMainMenu))));
}

void LoadingScene::goToMainMenu()
{
    MainMenu* menu = MainMenu::create();
    if (!menu)
        return;
    // The menu is wrapped in a scene first, because replaceScene works on scenes. The fade runs
    // through white, the colour of this scene's background.
    CCDirector::instance()->replaceScene(CCTransitionFade::create(0.5f, OfficeScene::sceneFor(menu), CCColorRGB8{255, 255, 255}));
}
