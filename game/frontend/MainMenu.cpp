/*
 * Runs the main menu: it lays two buttons over a pair of animations, lets the foreground animation
 * carry them into place and turns their touches on when that is done. The start button sets up a
 * fresh profile 0 or loads the saved one, after clearing the game state kept outside the profile;
 * from there the way leads to a transition, to a popup or back to the menu. Popups report to
 * onPopupClosed, which carries on where the popup interrupted. Sound loops, the credits and the
 * promo button run beside this as actions on the scene and its nodes.
 */
#include "game/frontend/MainMenu.h"

#include "game/caseflow/ContinueMinigamePopup.h"
#include "game/office/GlobalTimer.h"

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
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCClippingNode.h"
#include "engine/render/CCSprite.h"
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
#include "game/frontend/ICloudPopup.h"
#include "game/frontend/LoopedTable.h"
#include "engine/core/CCTransitionFade.h"
#include "engine/core/CCScene.h"
#include "game/frontend/MainMenuOptions.h"
#include "game/caseflow/GameCharacter.h"
#include "engine/core/CCRandom.h"
#include "game/frontend/UpdatePopup.h"
#include "game/ui/ConfirmPopup.h"
#include "game/shop/PromoConfig.h"
#include "platform/AnalyticsEvent.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CountdownTimerManager.h"
#include "game/rules/ActionManager.h"
#include "game/office/FurnitureDeliveryManager.h"
#include "game/office/NewspaperManager.h"
#include "game/shop/SkillStars.h"
#include "platform/IOSWrapper.h"

#include <algorithm>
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
// How high the bands are above the design offset that clip the start and the options item.
const float kStartBand = 390.0f;
const float kOptionsBand = 247.0f;
// Where the items rest once the foreground has brought them in, above the design offset.
const float kOptionsRestY = 180.0f;
const float kStartRestY = 300.0f;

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

const char* const MainMenu::kItemPlate = "Animations_Export_Menu/mainmenu_280x120.png";
const char* const MainMenu::kPromoImages[2] = {"main_menu_crosspromo_tl1.png", "main_menu_crosspromo_tl2.png"};

MainMenu::MainMenu() : MinigameScene(MinigameTypeMainMenu) {}

MainMenu::~MainMenu()
{
    // Sound 87 is played looped by playLongBurst, and its stop is an action of this scene. That
    // action no longer comes once the scene is gone, so the sound has to be stopped here.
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
    // The layout is designed for a height of 768, and this is how far its lower edge moves to keep
    // it centred. A window 768 high gives 0; one 640 high gives -64, raised by 25 to -39.
    const CCSize2D win = CCDirector::instance()->getWinSize();
    return (win.height - 768.0f) / 2 + (win.height <= 640.0f ? 25.0f : 0.0f);
}

bool MainMenu::init()
{
    // The sheets come first because later parts, such as the promo button, look up their images by
    // frame name.
    for (const char* sheet : kMenuSheets)
        CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
    // Every opening starts the terms; their first "criteria met" of the run starts the sessions.
    IOSWrapper::startTerms();
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Layers from back to front: paper colour at -3, background animation at -2, foreground
    // animation at 0, the clipped menus at 5 and the credits at 10.
    addChild(CCLayerColor::create(kMenuBackground, win.width, win.height), -3);

    background = createMenuAnimation("mainmenu_bg.sam", 0, nullptr);
    if (background) {
        addChild(background, -2);
        background->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        const CCSize2D size = background->getContentSize();
        // A window narrower than 1024 shrinks the picture to its own width. A wide but low one,
        // such as 1136 x 640, keeps the scale and places the picture by half of its own height
        // instead of half of the window's. At exactly 1024 wide the picture stays centred and
        // unscaled.
        if (win.width < 1024.0f && size.width > 0)
            background->setScale(win.width / size.width);
        else if (win.width > 1024.0f && win.height < 768.0f)
            background->setPosition(CCPoint2D(win.width / 2, size.height / 2));
        background->playSection("01", true);
    }
    // The answer does not come back from this call: it arrives as a promo event, which handleEvent
    // passes to showPromo.
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.75f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::queryPromo))));

    // The id and the listener belong together: onSectionFinished compares the id to know that it
    // was this animation that ended, and that is what opens the menus for touches.
    foreground = createMenuAnimation("mainmenu.sam", kForegroundId, this);
    if (foreground) {
        addChild(foreground, 0);
        foreground->setPosition(CCPoint2D(win.width / 2, win.height / 2 + (win.height <= 640.0f ? 25.0f : 0.0f)));
    }

    const float offset = verticalOffset();
    // The menu has to exist before refreshStartItem runs, because that method returns at once
    // without one. In a window 768 high this band ends at 390 and the item rests at 300; the
    // options band ends at 247 for a rest at 180.
    startMenu = addClippedMenu(offset + kStartBand);
    refreshStartItem();
    optionsMenu = addClippedMenu(offset + kOptionsBand);
    optionsItem = makeItem("MM_OPTIONS", kOptionsLabelTag, static_cast<CCMenuCallback>(&MainMenu::onOptionsItem));
    if (optionsItem) {
        // Hidden until onImagesDrawn finds the item's plate in the animation, or until
        // placeItemsAtRest puts it in place.
        optionsItem->setVisible(false);
        optionsMenu->addChild(optionsItem, 0, kOptionsItemTag);
    }
    // Without the animation no image is ever drawn and no section ends, so nothing else would show
    // the items. Their touches follow in onEnterTransitionDone.
    if (!foreground) {
        gameLog("frontend: no \"mainmenu.sam\"; the menu's items stand at their places and take touches at once");
        placeItemsAtRest();
    }
    startAmbientLoops();
    registerEvents();
    // The scene takes touches itself because a tap anywhere has to close the credits.
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

CCMenu* MainMenu::addClippedMenu(float height)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The black layer is the stencil, not something to be seen: it reaches from the window's
    // bottom up to the given height, and the menu inside is drawn only where the stencil covers
    // it. An item above that line is cut off. The band and the menu both sit at the origin, so
    // item positions are window positions.
    CCClippingNode* band = CCClippingNode::create(CCLayerColor::create(CCColorRGBA8{0, 0, 0, 255}, win.width, height));
    band->setPosition(CCPoint2D(0, 0));
    addChild(band, 5);
    CCMenu* menu = CCMenu::create();
    menu->setPosition(CCPoint2D(0, 0));
    // Touches stay off until enableMenus, so an item cannot be pressed while it is still moving.
    menu->setTouchEnabled(false);
    band->addChild(menu, 2);
    return menu;
}

CCMenuItem* MainMenu::makeItem(const char* key, int labelTag, CCMenuCallback callback)
{
    // The label carries a string key, not finished text, and relocalize reads that key back later.
    // A label that cannot be made gives null, which the callers check.
    DetLocalizedLabelTTF* label = DetLocalizedLabelTTF::createCentered(key, kMenuFont, kMenuFontSize);
    if (!label)
        return nullptr;
    label->setColor(kMenuTextColor);
    label->setTag(labelTag);
    return DetLocalizedMenuItemLabel::create(label, this, callback);
}

void MainMenu::placeItemsAtRest()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float offset = verticalOffset();
    // The fallback for a missing animation, a missing section or a plate that never showed. With a
    // window 768 high the options item comes to 180 and the start item to 300, both centred across
    // the window.
    for (auto [item, y] : {std::pair<CCMenuItem*, float>{optionsItem, kOptionsRestY}, {startItem, kStartRestY}}) {
        if (!item)
            continue;
        item->setPosition(CCPoint2D(win.width / 2, offset + y));
        item->setScale(1.0f);
        item->setVisible(true);
    }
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
        // The first wait is inside the repeated pass, so it returns between two passes. For sound
        // 83 the gap there is 5.6667 + 4.5333 = 10.2 s, and the whole pass takes 39.9667 s.
        steps->addObject(CCDelayTime::create(loop.firstWait));
        for (float wait : loop.waits) {
            // The sound number travels in the pointer argument itself; playAmbientSound turns it
            // back into an int, and it must never be dereferenced.
            steps->addObject(CCCallFuncND::create(this, static_cast<CCCallFuncNDCallback>(&MainMenu::playAmbientSound),
                                                  reinterpret_cast<void*>(static_cast<intptr_t>(loop.sound))));
            steps->addObject(CCDelayTime::create(wait));
        }
        // Only an interval action can be repeated forever, hence the cast; if it fails, this one
        // loop is left out and the others still run.
        if (auto* pass = dynamic_cast<CCActionInterval*>(CCSequence::createFromArray(steps)))
            startAction(CCRepeatForever::create(pass));
    }
    // Sound 87: ten pairs of a short and a long burst.
    CCArray* steps = CCArray::create();
    // A pass lasts 1.4333 + 10 x 0.7 + 9 x 4.0 + 3.5 = 47.9333 s. The last wait is shorter because
    // the first wait of the next pass follows it.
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
    // The burst is cut after 0.4 s. The long one starts 0.7 s after this one, so its sound is not
    // hit by this stop. Changing either time must keep that order.
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.4f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::stopBurst))));
}

void MainMenu::playLongBurst()
{
    // Looped, so that the sound fills the whole 1.967 s whatever the length of its file. The next
    // short burst is at least 4.0 s away, well after the stop.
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
    // The old item is looked up by its tag before the new one, which gets the same tag, is added.
    // It is removed only once the new item exists, so a label that fails leaves the menu with its
    // old item.
    CCNode* old = startMenu->findChildByTag(kStartItemTag);
    // This flag picks the label here and also decides in onStartItem whether a press continues or
    // starts anew, so it has to be read again after each change to the save.
    saveExists = ProfileManager::getInstance()->profileExists(0);
    CCMenuItem* item = makeItem(saveExists ? "MM_CONTINUE" : "MM_NEW_GAME", kStartLabelTag,
                                static_cast<CCMenuCallback>(&MainMenu::onStartItem));
    if (!item)
        return;
    if (old) {
        // Where the animation has brought the old one.
        item->setPosition(old->getPosition());
        item->setScale(old->getScale());
        item->setVisible(old->isVisible());
        startMenu->removeChild(old, true);
    } else {
        // On the first call there is no place to take over yet; the animation or the fallback
        // shows the item later.
        item->setVisible(false);
    }
    startMenu->addChild(item, 0, kStartItemTag);
    // The old item may be freed by its removal, so the pointer has to move on before onImagesDrawn
    // or placeItemsAtRest uses it again.
    startItem = item;
}

void MainMenu::relocalize()
{
    // Items are rebuilt rather than changed in place. The start item also picks up a save that has
    // appeared or gone since it was made.
    refreshStartItem();
    if (!optionsItem || !optionsMenu)
        return;
    auto* oldItem = dynamic_cast<CCMenuItemLabel*>(optionsItem);
    auto* oldLabel = oldItem ? dynamic_cast<DetLocalizedLabelTTF*>(oldItem->getLabel()) : nullptr;
    // Takes the key from the label on show and falls back to the usual one if the item or its
    // label is of another type.
    const std::string key = oldLabel ? oldLabel->getKey() : std::string("MM_OPTIONS");
    CCMenuItem* item = makeItem(key.c_str(), kOptionsLabelTag, static_cast<CCMenuCallback>(&MainMenu::onOptionsItem));
    if (!item)
        return;
    // Place, scale and visibility are copied before the removal below, which can free the old
    // item. Without them a rebuild during the opening animation would make the item jump.
    item->setPosition(optionsItem->getPosition());
    item->setScale(optionsItem->getScale());
    item->setVisible(optionsItem->isVisible());
    optionsMenu->removeChild(optionsItem, true);
    optionsMenu->addChild(item, 0, kOptionsItemTag);
    optionsItem = item;
}

void MainMenu::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    AudioManager* audio = AudioManager::getInstance();
    audio->playMusic(kMenuMusic);
    audio->playEffect(kAmbienceSound, true);
    // With no animation there is no section end to wait for, so touches are switched on right
    // here. Otherwise playForeground follows half a second later.
    if (!foreground) {
        enableMenus();
        return;
    }
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.5f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::playForeground))));
}

void MainMenu::playForeground()
{
    if (!foreground)
        return;
    // Set only now, so the items start to follow the plates when the section starts and not while
    // the animation is still waiting.
    foreground->setDrawListener(this);
    // If the section does not start, its end will not be reported either; the items and their
    // touches have to be dealt with on the spot.
    if (!foreground->playSection("01", false)) {
        gameLog("frontend: \"mainmenu.sam\" has no section \"01\"; the menu's items stand at their places");
        placeItemsAtRest();
        enableMenus();
    }
}

void MainMenu::onImagesDrawn(SamAnim::SamAnimNode* node, const std::vector<SamAnim::DrawnImage>& images)
{
    if (node != foreground)
        return;
    // A path counts as the plate if it is the plate's relative path or ends in a slash followed by
    // it, which covers a path resolved to a full one. The slash keeps a folder whose name merely
    // ends the same way from matching.
    const std::string plate = std::string("/") + kItemPlate;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    int instance = 0;
    for (const SamAnim::DrawnImage& image : images) {
        const std::string& path = image.path;
        const bool isPlate = path == kItemPlate || (path.size() > plate.size() &&
                                                    path.compare(path.size() - plate.size(), plate.size(), plate) == 0);
        if (!isPlate)
            continue;
        // Instance 0 carries Options, instance 1 the start item.
        CCMenuItem* item = instance == 0 ? optionsItem : instance == 1 ? startItem : nullptr;
        // Counted before the null test, so a missing options item does not make the start item
        // take the first plate.
        ++instance;
        if (!item)
            continue;
        const CCRect2D& box = image.rect;
        // Turns the middle of the drawn plate into window coordinates, with the design area of
        // 1024 x 768 centred and a fixed shift of 60 to the left. In a window of just that size a
        // plate at (432, 120) measuring 280 x 120 gives x = 432 + 140 - 60 = 512 and y = 120 + 60
        // = 180, the resting place of the options item. The node's y adds the 25 points that low
        // windows get.
        CCPoint2D position((win.width - 1024.0f) / 2 + box.origin.x + box.size.width / 2 - 60.0f,
                           node->getPosition().y - win.height / 2 + (win.height - 768.0f) / 2 + box.origin.y +
                               box.size.height / 2);
        // An item's position is relative to its menu, so the menu's own position is taken off
        // again.
        if (CCNode* parent = item->getParent())
            position = CCPoint2D(position.x - parent->getPosition().x, position.y - parent->getPosition().y);
        item->setVisible(true);
        item->setPosition(position);
        // The label grows and shrinks with its plate: one drawn 60 high from an image 120 high
        // gives a scale of 0.5. An image without height leaves the scale as it was.
        if (image.imageSize.height > 0)
            item->setScale(box.size.height / image.imageSize.height);
    }
}

void MainMenu::onSectionFinished(int nodeId, const std::string& sectionLabel)
{
    if (nodeId != kForegroundId || sectionLabel != "01")
        return;
    // An item whose plate never showed (its image missing) still comes to its place.
    if ((optionsItem && !optionsItem->isVisible()) || (startItem && !startItem->isVisible()))
        placeItemsAtRest();
    enableMenus();
}

void MainMenu::onTimeEvent(int, const std::string&, int) {}

void MainMenu::enableMenus()
{
    // Two flags work together: this one records that the opening is over, and leaving records that
    // a game is being started. The menus take touches only when the first is set and the second is
    // not.
    touchesOn = true;
    startMenu->setTouchEnabled(!leaving);
    optionsMenu->setTouchEnabled(!leaving);
}

void MainMenu::disableMenus()
{
    // The handlers of all three buttons test this flag, and showPromo reads it too, so a promo
    // menu created later also starts without touches.
    leaving = true;
    startMenu->setTouchEnabled(false);
    optionsMenu->setTouchEnabled(false);
    if (promoMenu)
        promoMenu->setTouchEnabled(false);
}

void MainMenu::stayOnMenu()
{
    // Must be cleared first, since enableMenus reads it. If the opening is still running, the
    // menus stay closed until it ends.
    leaving = false;
    if (touchesOn)
        enableMenus();
    if (promoMenu)
        promoMenu->setTouchEnabled(true);
}

bool MainMenu::touchBegan(CCTouch*, CCEvent*)
{
    // Claiming the touch is what makes touchEnded arrive in one-by-one mode.
    return true;
}

void MainMenu::touchEnded(CCTouch*, CCEvent*)
{
    if (credits)
        closeCredits();
}

void MainMenu::closeCredits()
{
    if (!credits)
        return;
    // Takes the table and the waiting rollCredits action along, as that action runs on this layer
    // and not on the scene.
    credits->removeFromParent(true);
    credits = nullptr;
    if (touchesOn)
        enableMenus();
    if (promoMenu)
        promoMenu->setTouchEnabled(!leaving);
    // Brings the promo button back up. Stopping its actions first keeps an unfinished slide out of
    // the window from pulling against this one. Its final height puts its lower edge on the
    // window's bottom.
    if (promoItem) {
        const float x = promoItem->getPositionX();
        promoItem->stopAllActions();
        promoItem->startAction(CCEaseSineInOut::create(
            CCMoveTo::create(0.3f, CCPoint2D(x, promoItem->getContentSize().height / 2 * promoItem->getScaleY()))));
    }
}

void MainMenu::onStartItem(CCObject*)
{
    if (leaving)
        return;
    if (saveExists)
        continueGame();
    else
        startNewGame();
}

void MainMenu::onOptionsItem(CCObject*)
{
    if (leaving)
        return;
    AudioManager::getInstance()->playEffect(kButtonSound);
    openOptions();
}

void MainMenu::openOptions()
{
    // The tag doubles as the sign that the options are open, so a second call adds no second
    // popup.
    if (findChildByTag(kOptionsPopupTag))
        return;
    MainMenuOptions* popup = MainMenuOptions::create(this, saveExists);
    if (!popup)
        return;
    addChild(popup, kOptionsPopupZ, kOptionsPopupTag);
    popup->open(0.0f);
}

void MainMenu::removeOptions()
{
    removeChildByTag(kOptionsPopupTag, true);
}

namespace {

// One block of the credits, from the top of the column: its heading, its name lines (keys, or literal names
// that are no key) and the characters of its portraits.
struct CreditsBlock {
    const char* heading;
    std::vector<const char*> names;
    bool sideBySide;
    std::vector<int> portraits;
};

const std::vector<CreditsBlock>& creditsBlocks()
{
    // Built once, on the first call, and listed in reading order. showCredits walks the list
    // backwards because it stacks the rows from the bottom up.
    static const std::vector<CreditsBlock> blocks = {
        {"CR_STUDIO_LEAD", {"CR_NAME_STUDIO_LEAD"}, false, {173}},
        {"CR_LEAD_GAME_DESIGNER", {"CR_NAME_LEAD_GAME_DESIGNER"}, false, {164}},
        {"CR_GAME_DESIGNER", {"CR_NAME_GAME_DESIGNER"}, false, {165}},
        {"CR_LEAD_GAME_PROGRAMMER", {"CR_NAME_LEAD_GAME_PROGRAMMER"}, false, {168}},
        {"CR_GAME_PROGRAMMER", {"CR_NAME_GAME_PROGRAMMER_1", "CR_NAME_GAME_PROGRAMMER_2"}, true, {170, 169}},
        {"CR_ART_DIRECTOR", {"CR_NAME_ART_DIRECTOR"}, false, {171}},
        {"CR_ART", {"CR_NAME_ART"}, false, {167}},
        {"CR_ADDITIONAL_ART", {"CR_NAME_ADDITIONAL_ART_1", "CR_NAME_ADDITIONAL_ART_2"}, true, {166, 172}},
        {"CR_QA", {"CR_NAME_QA"}, false, {190}},
        {"CR_TRANSLATION", {"CR_NAME_TRANSLATION"}, false, {221}},
        {"CR_PRODUCER13", {"CR_NAME_PRODUCER13"}, false, {222}},
        {"CR_SOUND", {"CR_NAME_SOUND"}, false, {}},
        {"CR_PRODUCER", {"CR_NAME_PRODUCER"}, false, {}},
        {"CR_BABIES", {"CR_NAME_BABIES_1", "CR_NAME_BABIES_2"}, false, {}},
        {"CR_SPECIAL_THANKS",
         {"CR_SPECIAL_THANKS_1", "CR_SPECIAL_THANKS_2", "CR_SPECIAL_THANKS_3", "CR_SPECIAL_THANKS_4",
          "CR_SPECIAL_THANKS_5", "CR_SPECIAL_THANKS_6", "CR_SPECIAL_THANKS_7", "CR_SPECIAL_THANKS_8",
          "CR_SPECIAL_THANKS_9", "CR_SPECIAL_THANKS_10", "CR_SPECIAL_THANKS_11", "CR_SPECIAL_THANKS_12",
          "CR_SPECIAL_THANKS_13", "CR_SPECIAL_THANKS_14", "CR_SPECIAL_THANKS_15", "CR_SPECIAL_THANKS_16",
          "CR_SPECIAL_THANKS_17", "CR_SPECIAL_THANKS_18"},
         false,
         {}},
        {"CR_SUPPORT", {"CR_SUPPORT_MAIL"}, false, {}},
    };
    return blocks;
}

CCNode* creditsLabel(const char* key, bool heading)
{
    DetLocalizedLabelTTF* label =
        DetLocalizedLabelTTF::createCentered(key, heading ? getRegularFontName() : getBoldFontName(), heading ? 35 : 24);
    if (label)
        label->setColor(heading ? CCColorRGB8{198, 156, 109} : CCColorRGB8{226, 217, 198});
    return label;
}

CCNode* creditsPortrait(int character)
{
    GameCharacter* portrait = GameCharacter::create("ramka_01.png");
    if (!portrait)
        return nullptr;
    portrait->setCharacter(character, false);
    portrait->setScale(0.9f);
    // A random tilt of up to 5 degrees either way, drawn anew each time the credits are opened.
    portrait->setRotation(5.0f * ccRandomMinus1To1());
    return portrait;
}

// One row of the column: one node, or two side by side.
struct CreditsRow {
    std::vector<CCNode*> nodes;
    float height() const
    {
        float tallest = 0;
        // Uses the scaled content height and ignores the tilt: a portrait 200 high at scale 0.9
        // counts as 180.
        for (CCNode* node : nodes)
            tallest = std::max(tallest, node->getContentSize().height * node->getScaleY());
        return tallest;
    }
};

} // namespace

void MainMenu::showCredits()
{
    if (credits)
        return;
    // The leaving flag is left alone here, so closeCredits can restore each menu to the state that
    // flag allows.
    startMenu->setTouchEnabled(false);
    optionsMenu->setTouchEnabled(false);
    if (promoMenu)
        promoMenu->setTouchEnabled(false);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    credits = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 190}, win.width, win.height);
    addChild(credits, 10, kCreditsTag);
    // In a window 1024 wide the table is 614.4 wide and starts at x = 409.6, which leaves the left
    // part free for the hint that rollCredits adds at x = 256.
    LoopedTable* table = LoopedTable::create(0.6f * win.width, kCreditsSpeed);
    if (!table)
        return;
    credits->addChild(table, 10, kCreditsTableTag);
    table->setPosition(CCPoint2D(win.width - table->getWidth(), 0));

    // From the bottom block upwards; within a block portraits, names (bottom first), heading.
    const float centre = table->getWidth() / 2;
    float y = 0;
    float previousHeight = -1;  // none placed yet
    const auto place = [&](const CreditsRow& row, float gap) {
        if (row.nodes.empty())
            return;
        const float height = row.height();
        // y is the middle of the row. A first row 30 high lies at 15; a row 40 high with a gap of
        // 15 then goes to 15 + 15 + 15 + 20 = 65, so its lower edge at 45 is 15 above the first
        // row's top.
        y = previousHeight < 0 ? height / 2 : y + previousHeight / 2 + gap + height / 2;
        previousHeight = height;
        if (row.nodes.size() == 1) {
            table->addItem(row.nodes[0], CCPoint2D(centre, y));
            return;
        }
        // Two nodes stand at a quarter and three quarters of the width. Nodes beyond the second
        // would not be added, so callers pass at most two.
        table->addItem(row.nodes[0], CCPoint2D(centre - table->getWidth() / 4, y));
        table->addItem(row.nodes[1], CCPoint2D(centre + table->getWidth() / 4, y));
    };
    const auto& blocks = creditsBlocks();
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block) {
        // The wide gap parts this block from the one below it. It drops to 15 only after a row was
        // really placed, so a block whose lowest parts are missing keeps its distance.
        float gap = 60.0f;
        const auto addRow = [&](const CreditsRow& row) {
            place(row, gap);
            if (!row.nodes.empty())
                gap = 15.0f;
        };
        CreditsRow portraits;
        for (int character : block->portraits)
            if (CCNode* portrait = creditsPortrait(character))
                portraits.nodes.push_back(portrait);
        // When one portrait of a pair could not be made, the other gets a centred row of its own.
        // The names below are treated in the same way.
        if (block->sideBySide && portraits.nodes.size() == 2) {
            addRow(portraits);
        } else {
            for (CCNode* portrait : portraits.nodes)
                addRow(CreditsRow{{portrait}});
        }
        if (block->sideBySide) {
            CreditsRow names;
            for (const char* name : block->names)
                if (CCNode* label = creditsLabel(name, false))
                    names.nodes.push_back(label);
            if (names.nodes.size() == 2)
                addRow(names);
            else
                for (CCNode* label : names.nodes)
                    addRow(CreditsRow{{label}});
        } else {
            // Backwards again, so that the first name ends up highest, right under the portraits
            // or the heading.
            for (auto name = block->names.rbegin(); name != block->names.rend(); ++name)
                if (CCNode* label = creditsLabel(*name, false))
                    addRow(CreditsRow{{label}});
        }
        if (CCNode* heading = creditsLabel(block->heading, true))
            addRow(CreditsRow{{heading}});
    }
    // Empty space before the first heading.
    CCNode* space = CCNode::create();
    // A node without size still counts when the table measures its column. Placed 560 above the
    // first heading, it makes the column that much taller, so the same empty stretch follows the
    // last line before the credits begin again.
    space->setContentSize(CCSize2D(0, 0));
    place(CreditsRow{{space}}, 60.0f + 500.0f);

    // Hidden because the table gets its starting place only in startScrolling; until then the
    // column would show at the wrong height.
    table->setVisible(false);
    credits->startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.1f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::rollCredits))));
}

void MainMenu::rollCredits()
{
    if (!credits)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    if (DetLocalizedLabelTTF* back = DetLocalizedLabelTTF::createCentered("TAP_GO_BACK", getRegularFontName(), 24)) {
        back->setColor(CCColorRGB8{226, 217, 198});
        back->setPosition(CCPoint2D(win.width * 0.25f, 50));
        credits->addChild(back, 11);
    }
    if (promoItem) {
        // Moves the promo button down until its upper edge meets the window's bottom, out of the
        // way of the credits. closeCredits reverses this.
        promoItem->stopAllActions();
        promoItem->startAction(CCEaseSineIn::create(CCMoveTo::create(
            0.3f, CCPoint2D(promoItem->getPositionX(),
                            -(promoItem->getContentSize().height / 2) * promoItem->getScaleY()))));
    }
    if (auto* table = dynamic_cast<LoopedTable*>(credits->findChildByTag(kCreditsTableTag))) {
        table->setVisible(true);
        // The window's height cancels out in startScrolling, so the column's top, the empty node,
        // starts at 500 in any window. The first heading's upper edge is 560 lower, at -60, just
        // out of sight.
        table->startScrolling(500.0f - win.height);
    }
}

void MainMenu::showAbandonConfirm()
{
    showConfirm(ConfirmPopup::kModeAbandonContinue);
}

void MainMenu::startNewGame()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    // Comes before the slow work, so a second press cannot start another game.
    disableMenus();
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
        // Reads again whether a save exists, since the attempt may have changed that, and then
        // gives the menu its touches back.
        refreshStartItem();
        stayOnMenu();
        return;
    }
    profile->setInt(ProfileValueSexID, 0);
    profile->setString(ProfileValueName, "Detective");
    setSpentStars(0);
    profile->noName = true;
    // A new game starts with the current marker, so continuing it does not bring up the update
    // notes.
    profile->updatePopup = kUpdateMarker;
    profiles->saveCurrentProfile(false);
    GlobalTimer::sharedTimer()->startCounting();
    // From here on a save exists, and the start item should say so while the transition begins.
    refreshStartItem();
    goThroughTransition(kTransitionToIntro, true);
}

void MainMenu::goThroughTransition(int destination, bool saveFlag)
{
    if (DetectiveTransition* transition = DetectiveTransition::create(destination, saveFlag, nullptr, 0, 1, false))
        CCDirector::instance()->replaceScene(transition);
}

void MainMenu::continueGame()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    disableMenus();
    // Has to come before switchProfile: the saved progress is laid over the definitions' state,
    // and a reset afterwards would wipe out what was just loaded.
    resetGameState(true);
    ProfileManager* profiles = ProfileManager::getInstance();
    profiles->resetSlotsRewardProbabilities();
    ActionManager::getInstance()->clearFiredFlags();
    if (profiles->switchProfile(0) != ProfileManager::kProfileSwitched) {
        // The save was set aside; the menu offers a new game instead.
        gameLog("frontend: the saved game could not be read; offering a new game");
        refreshStartItem();
        stayOnMenu();
        return;
    }
    GlobalTimer::sharedTimer()->startCounting();
    PlayerProfile* profile = profiles->getCurrentProfile();
    // Done once per profile: a Chinese device switches the game's language on the first continue,
    // and a language the player picks later is not overruled.
    if (!profile->chineseCheck && currentDeviceLanguage() == kDeviceLanguageChinese) {
        StringDatabase::getInstance()->setLanguage(kLanguageChinese, false);
        profile->chineseCheck = true;
    }
    if (profile->updatePopup < kUpdateMarker) {
        // Saved by an older version: the update notes first.
        if (currentDeviceLanguage() == kDeviceLanguageGerman)
            StringDatabase::getInstance()->setLanguage(kLanguageGerman, false);
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.4f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MainMenu::showUpdatePopup))));
        // The way into the game goes on in onPopupClosed when the notes are closed, or in
        // showUpdatePopup if they cannot be made.
        return;
    }
    enterGame();
}

void MainMenu::showUpdatePopup()
{
    UpdatePopup* popup = UpdatePopup::create(this);
    if (!popup) {
        enterGame();
        return;
    }
    addChild(popup, kUpdatePopupZ);
    currentPopup = popup;
    popup->open(0.0f);
}

void MainMenu::enterGame()
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    // A current case in the profile means that the player left in the middle of a minigame. The
    // popup then asks whether to continue it; without one the office opens directly.
    if (profile && profile->getCurrentCase()) {
        showContinuePopup();
        return;
    }
    goThroughTransition(kTransitionToOffice, true);
}

void MainMenu::showContinuePopup()
{
    ContinueMinigamePopup* popup = ContinueMinigamePopup::create(this);
    if (!popup)
        return;
    // An earlier popup with this tag goes first, so two calls never leave two of them on top of
    // each other.
    removeChildByTag(kContinuePopupTag, true);
    addChild(popup, kContinuePopupZ, kContinuePopupTag);
    currentPopup = popup;
    popup->open(0.0f);
}

void MainMenu::onPopupClosed(OfficePopup* popup)
{
    if (popup && popup->getPopupType() == OfficePopupICloud) {
        auto* message = dynamic_cast<ICloudPopup*>(popup);
        // Cleared only when it points to this popup; another one that is open meanwhile stays the
        // current one.
        if (popup == currentPopup)
            currentPopup = nullptr;
        popup->removeFromParent(true);
        if (message && message->getMessageType() == ICloudPopup::kDownloaded) {
            // The profile behind the menu has changed: a new menu shows it.
            IOSWrapper::resetICloudStatus();
            if (CCScene* scene = OfficeScene::sceneFor(MainMenu::create()))
                CCDirector::instance()->replaceScene(CCTransitionFade::create(0.5f, scene, CCColorRGB8{255, 255, 255}));
        }
        return;
    }
    // Popups of other types are left to the base class; the update notes are handled below because
    // the game has to be entered after them.
    if (!popup || popup->getPopupType() != OfficePopupUpdate) {
        MinigameScene::onPopupClosed(popup);
        return;
    }
    ProfileManager* profiles = ProfileManager::getInstance();
    if (PlayerProfile* profile = profiles->getCurrentProfile()) {
        // Raised and saved before the game is entered, so the notes do not come back at the next
        // continue even if the game ends soon after.
        profile->updatePopup = kUpdateMarker;
        profiles->saveCurrentProfile(false);
    }
    if (popup == currentPopup)
        currentPopup = nullptr;
    popup->removeFromParent(true);
    enterGame();
}

void MainMenu::abandonInterruptedMinigame()
{
    AudioManager::getInstance()->playEffect(kButtonSound);
    ProfileManager* profiles = ProfileManager::getInstance();
    PlayerProfile* profile = profiles->getCurrentProfile();
    if (!profile)
        return;
    // The case is fetched and marked as finished before the profile lets go of it in the next
    // step. With no current case left, enterGame leads to the office and not to the continue
    // popup.
    if (Case* c = profile->getCurrentCase())
        c->setFinished(true);
    profile->setCurrentCase(nullptr);
    profiles->loadPendingPurchases();
    profiles->applyPendingPurchases();
    MinigameEventBus::post(new EventBackToOffice());
    goThroughTransition(kTransitionToCaseOffice, false);
}

void MainMenu::queryPromo()
{
    // The configuration exists once the player has accepted the terms; it answers with "Promo enum".
    if (PromoConfig* config = PromoConfig::instance())
        config->postPromoEvent();
}

void MainMenu::showPromo(int value, float delay)
{
    promoValue = value;
    // A promo menu that already exists is kept, so repeated answers never stack up buttons. The
    // value 0 stands for no promo.
    if (value == 0 || promoMenu)
        return;
    promoMenu = CCMenu::create();
    promoMenu->setPosition(CCPoint2D(0, 0));
    promoMenu->setTouchEnabled(!leaving);
    addChild(promoMenu);
    // Only the two promoted games have a button.
    if (value != kPromoFirst && value != kPromoSecond)
        return;
    // The index fits the two images only as long as the two constants are 1 and 2; the test above
    // keeps other values away from the array.
    const char* image = kPromoImages[value - 1];
    // Two sprites from the same image, because the item needs one for each state and a node can
    // have only one parent.
    CCSprite* normal = CCSprite::createFromFrameName(image);
    CCSprite* selected = CCSprite::createFromFrameName(image);
    if (!normal || !selected)
        return;
    promoItem = CCMenuItemSprite::create(normal, selected, this, static_cast<CCMenuCallback>(&MainMenu::onPromoItem));
    if (!promoItem)
        return;
    promoMenu->addChild(promoItem);
    // Just below the bottom right corner, then up into the window.
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCSize2D size = promoItem->getContentSize();
    const float x = win.width - size.width / 2;
    // A button 100 high at scale 1 waits at y = -50, fully below the window, and slides to 50,
    // where its lower edge meets the window's bottom.
    promoItem->setPosition(CCPoint2D(x, -(size.height / 2) * promoItem->getScaleY()));
    promoItem->stopAllActions();
    promoItem->startAction(CCSequence::createFromPair(
        CCDelayTime::create(delay),
        CCEaseSineInOut::create(CCMoveTo::create(0.3f, CCPoint2D(x, size.height / 2 * promoItem->getScaleY())))));
}

void MainMenu::onPromoItem(CCObject*)
{
    if (leaving)
        return;
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeCrossPromo(new AnalyticsEvent));
    if (promoValue == kPromoFirst)
        IOSWrapper::openCrossPromoGame1();
    else if (promoValue == kPromoSecond)
        IOSWrapper::openCrossPromoGame2();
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
    // The same path as a press on the start item with a save, including the reset and the reading
    // of the profile.
    case kEventShowContinue:
        continueGame();
        break;
    case kEventAbandonContinue:
        abandonInterruptedMinigame();
        break;
    case kEventPromoEnum:
        // An event whose payload is of another type is dropped without effect. The 1.9 s are the
        // wait before the button slides in.
        if (auto* payload = event->payloadAs<EventData<PromoEnum>>())
            showPromo(payload->getValue(), 1.9f);
        break;
    default:
        return MinigameScene::handleEvent(event);
    }
    return false;
}
