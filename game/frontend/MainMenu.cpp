#include "game/frontend/MainMenu.h"

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/DetLocalizedMenuItemLabel.h"
#include "game/foundation/DeviceLanguage.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/rules/ActionManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/NewspaperManager.h"
#include "game/shop/SkillStars.h"
#include "platform/IOSWrapper.h"

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

const char* const kMenuFont = "AmericanTypewriter-CondensedBold";
const float kMenuFontSize = 47.0f;
const CCColorRGB8 kMenuTextColor{55, 46, 29};
// Paper behind the menu's animations (and all that shows when they are missing).
const CCColorRGBA8 kMenuBackground{232, 218, 186, 255};
const char* const kMenuSheets[] = {"ipad/gfx_gui.plist",   "ipad/gfx_gui2.plist",  "ipad/gfx_animations_menu.plist",
                                   "ipad/gfx_animations.plist", "ipad/gfx_icons.plist", "ipad/gfx_suspects.plist"};
const int kForegroundId = 1;

// A menu animation under "Animations_Export_Menu/", or null when its file is missing.
SamAnim::SamAnimNode* createMenuAnimation(const char* file, int id, SamAnim::SamAnimNodeListener* listener)
{
    const std::string path = CCFileUtils::instance()->resolvePath(std::string("Animations_Export_Menu/") + file);
    return SamAnim::SamAnimNode::create(path, id, listener);
}

// Every case, office category, paint, delivery, newspaper, candy, countdown and waiting tool unlock back to
// the definitions' state before profile 0 is read.
// Continuing also forgets which trigger conditions have completed: the saved profile brings its own.
void resetGameState(bool continuing)
{
    ProfileManager* profiles = ProfileManager::getInstance();
    resetAllCaseProgress();
    if (continuing)
        ActionManager::getInstance()->resetConditions();
    profiles->resetInAppActiveFlags();
    profiles->resetOfficeCategories();
    profiles->resetPaints();
    FurnitureDeliveryManager::purge();
    NewspaperManager::sharedManager()->reset();
    CandiesInOfficeManager::sharedManager()->reset();
    CountdownTimerManager::purge();
    OfficeScene::clearToolUnlockQueue();
    ActionManager::getInstance()->clearFiredFlags();
}

} // namespace

MainMenu::MainMenu() : MinigameScene(MinigameTypeMainMenu) {}

MainMenu::~MainMenu()
{
    AudioManager* audio = AudioManager::getInstance();
    for (int sound : {65, 66, 87, 85, 86})
        audio->stopEffect(sound);
    SamAnim::purgeDefinitionCache();
    SamAnim::purgeImageCache();
}

MainMenu* MainMenu::create()
{
    MainMenu* menu = new MainMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

float MainMenu::verticalOffset() const
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    return (win.height - 768.0f) / 2 + (win.height <= 640.0f ? 25.0f : 0.0f);
}

bool MainMenu::init()
{
    for (const char* sheet : kMenuSheets)
        CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
    // Every opening starts the terms; their first "criteria met" of the run starts the sessions.
    IOSWrapper::startTerms();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    addChild(CCLayerColor::create(kMenuBackground, win.width, win.height), -3);

    background = createMenuAnimation("mainmenu_bg.sam", 0, nullptr);
    if (background) {
        addChild(background, -2);
        background->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        const CCSize2D size = background->getContentSize();
        if (win.width < 1024.0f && size.width > 0)
            background->setScale(win.width / size.width);
        else if (win.width > 1024.0f && win.height < 768.0f)
            background->setPosition(CCPoint2D(win.width / 2, size.height / 2));
        background->playSection("01", true);
    }
    foreground = createMenuAnimation("mainmenu.sam", kForegroundId, this);
    if (foreground) {
        addChild(foreground, 0);
        foreground->setPosition(CCPoint2D(win.width / 2, win.height / 2 + (win.height <= 640.0f ? 25.0f : 0.0f)));
    }

    const float offset = verticalOffset();
    startMenu = CCMenu::create();
    startMenu->setPosition(CCPoint2D(0, 0));
    startMenu->setTouchEnabled(false);
    addChild(startMenu, 5);
    refreshStartItem();

    optionsMenu = CCMenu::create();
    optionsMenu->setPosition(CCPoint2D(0, 0));
    optionsMenu->setTouchEnabled(false);
    addChild(optionsMenu, 5);
    if (DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered("MM_OPTIONS", kMenuFont, kMenuFontSize)) {
        label->setColor(kMenuTextColor);
        label->setTag(kOptionsLabelTag);
        optionsItem = DetLocalizedMenuItemLabel::create(label, this, static_cast<CCMenuCallback>(&MainMenu::onOptionsItem));
        if (optionsItem) {
            optionsItem->setPosition(CCPoint2D(win.width / 2, offset + 180.0f));
            optionsMenu->addChild(optionsItem, 0, kOptionsItemTag);
        }
    }
    startAmbientLoops();
    registerEvents();
    return true;
}

void MainMenu::startAmbientLoops()
{
    // Each loop: its first wait, then plays between waits; the waits of a pass add up to its period.
    struct Loop {
        int sound;
        float firstWait;
        std::vector<float> waits;
    };
    const Loop loops[] = {
        {83, 4.5333f, {9.6667f, 10.1667f, 9.9333f, 5.6667f}},
        {85, 2.7667f, {10.0f, 10.0f, 10.0f, 8.2f}},
        {86, 5.9667f, {10.0f, 10.0f, 10.0f, 5.0f}},
    };
    for (const Loop& loop : loops) {
        CCArray* steps = CCArray::create();
        steps->addObject(CCDelayTime::create(loop.firstWait));
        for (float wait : loop.waits) {
            steps->addObject(CCCallFuncND::create(this, static_cast<CCCallFuncNDCallback>(&MainMenu::playAmbientSound),
                                                  reinterpret_cast<void*>(static_cast<intptr_t>(loop.sound))));
            steps->addObject(CCDelayTime::create(wait));
        }
        if (auto* pass = dynamic_cast<CCActionInterval*>(CCSequence::createFromArray(steps)))
            startAction(CCRepeatForever::create(pass));
    }
    // Sound 87: ten pairs of a short and a long burst.
    CCArray* steps = CCArray::create();
    steps->addObject(CCDelayTime::create(1.4333f));
    for (int i = 0; i < 10; ++i) {
        steps->addObject(CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::playShortBurst)));
        steps->addObject(CCDelayTime::create(0.7f));
        steps->addObject(CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::playLongBurst)));
        steps->addObject(CCDelayTime::create(i == 9 ? 3.5f : 4.0f));
    }
    if (auto* pass = dynamic_cast<CCActionInterval*>(CCSequence::createFromArray(steps)))
        startAction(CCRepeatForever::create(pass));
}

void MainMenu::playAmbientSound(CCNode*, void* soundId)
{
    AudioManager::getInstance()->playEffect(static_cast<int>(reinterpret_cast<intptr_t>(soundId)));
}

void MainMenu::playShortBurst()
{
    AudioManager::getInstance()->playEffect(87);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.4f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::stopBurst))));
}

void MainMenu::playLongBurst()
{
    AudioManager::getInstance()->playEffect(87, true);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(1.967f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::stopBurst))));
}

void MainMenu::stopBurst()
{
    AudioManager::getInstance()->stopEffect(87);
}

void MainMenu::refreshStartItem()
{
    if (!startMenu)
        return;
    CCNode* old = startMenu->findChildByTag(kStartItemTag);
    saveExists = ProfileManager::getInstance()->profileExists(0);
    DetLocalizedLabelTTF* label =
        DetLocalizedLabelTTF::createCentered(saveExists ? "MM_CONTINUE" : "MM_NEW_GAME", kMenuFont, kMenuFontSize);
    if (!label)
        return;
    label->setColor(kMenuTextColor);
    label->setTag(kStartLabelTag);
    CCMenuItem* item = DetLocalizedMenuItemLabel::create(label, this, static_cast<CCMenuCallback>(&MainMenu::onStartItem));
    if (!item)
        return;
    if (old) {
        item->setPosition(old->getPosition());
        startMenu->removeChild(old, true);
    } else {
        const CCSize2D win = CCDirector::instance()->getWinSize();
        item->setPosition(CCPoint2D(win.width / 2, verticalOffset() + 300.0f));
    }
    startMenu->addChild(item, 0, kStartItemTag);
    startItem = item;
}

void MainMenu::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    AudioManager* audio = AudioManager::getInstance();
    audio->playMusic(kMenuMusic);
    audio->playEffect(kAmbienceSound, true);
    if (!foreground) {
        enableMenus();
        return;
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.5f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::playForeground))));
}

void MainMenu::playForeground()
{
    if (foreground)
        foreground->playSection("01", false);
}

void MainMenu::onSectionFinished(int nodeId, const std::string& sectionLabel)
{
    if (nodeId == kForegroundId && sectionLabel == "01")
        enableMenus();
}

void MainMenu::onTimeEvent(int, const std::string&, int) {}

void MainMenu::enableMenus()
{
    touchesOn = true;
    startMenu->setTouchEnabled(true);
    optionsMenu->setTouchEnabled(true);
}

void MainMenu::onStartItem(CCObject*)
{
    if (saveExists)
        continueGame();
    else
        startNewGame();
}

void MainMenu::onOptionsItem(CCObject*)
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    gameLog("frontend: the options popup is not built yet");
}

void MainMenu::startNewGame()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    resetGameState(false);
    ProfileManager* profiles = ProfileManager::getInstance();
    for (int pass = 0; pass < 2; ++pass) {
        profiles->resetSlotsRewardProbabilities();
        profiles->newProfile(0);
        profiles->switchProfile(0);
    }
    PlayerProfile* profile = profiles->getCurrentProfile();
    if (!profile) {
        gameLog("frontend: the new profile could not be read back; staying on the main menu");
        refreshStartItem();
        return;
    }
    profile->setInt(ProfileValueSexID, 0);
    profile->setString(ProfileValueName, "Detective");
    setSpentStars(0);
    profile->noName = true;
    profile->updatePopup = 4;
    profiles->saveCurrentProfile(false);
    refreshStartItem();
    // The intro comes with the front end; the transition opens the office in its place.
    goThroughTransition(kTransitionToIntro);
}

void MainMenu::goThroughTransition(int destination)
{
    if (DetectiveTransition* transition = DetectiveTransition::create(destination, true, nullptr, 0, 1, false))
        CCDirector::instance()->replaceScene(transition);
}

void MainMenu::continueGame()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    resetGameState(true);
    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->resetSlotsRewardProbabilities();
    ActionManager::getInstance()->clearFiredFlags();
    if (profiles->switchProfile(0) != ProfileManager::kProfileSwitched) {
        gameLog("frontend: the saved game could not be read; offering a new game");
        refreshStartItem();
        return;
    }
    PlayerProfile* profile = profiles->getCurrentProfile();
    if (!profile->chineseCheck && currentDeviceLanguage() == kDeviceLanguageChinese) {
        StringDatabase::getInstance()->setLanguage(kLanguageChinese, false);
        profile->chineseCheck = true;
    }
    if (profile->getCurrentCase())
        gameLog("frontend: continuing; a minigame was interrupted, and its offer to continue is not built yet");
    else
        goThroughTransition(kTransitionToOffice);
}

void MainMenu::abandonInterruptedMinigame()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    ProfileManager* profiles = ProfileManager::getInstance();
    PlayerProfile* profile = profiles->getCurrentProfile();
    if (!profile)
        return;
    if (Case* c = profile->getCurrentCase())
        c->setFinished(true);
    profile->setCurrentCase(nullptr);
    profiles->loadPendingPurchases();
    profiles->applyPendingPurchases();
    MinigameEventBus::post(new EventBackToOffice());
}

void MainMenu::registerEvents()
{
    MinigameScene::registerEvents();
    MinigameEventBus::subscribe(this, kEventShowContinue);
    MinigameEventBus::subscribe(this, kEventAbandonContinue);
    MinigameEventBus::subscribe(this, kEventPromoEnum);
}

bool MainMenu::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventShowContinue:
        continueGame();
        break;
    case kEventAbandonContinue:
        abandonInterruptedMinigame();
        break;
    default:
        return MinigameScene::handleEvent(event);
    }
    return false;
}
