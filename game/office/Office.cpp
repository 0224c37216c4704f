/*
 * Runs the detective's office scene: it builds the furniture, buttons, badges and light, turns
 * touches into screens, and plays the dialogues that begin and end a case. The mode given at
 * creation decides what happens once the entry transition is done: a case start or end goes
 * through a dialogue phase, while a plain visit leads to the drawer, the newspapers or the idle
 * popups. The dialogue phase, the dialogue frame and the touch map are shared between the entry,
 * touch and event code. A result has to be evaluated before its dialogue is chosen, because the
 * stars and the solved flags come from there.
 */
#include "game/office/Office.h"

#include "game/frontend/StartGamePopup.h"
#include "game/office/CustomizationScreen.h"
#include "game/shop/AchievementManager.h"
#include "game/shop/SkillsScene.h"

#include <algorithm>

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/ImageSprite.h"
#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCTextureCache.h"
#include "game/caseflow/CasesSelectorScreen.h"
#include "game/caseflow/DetectiveTransition.h"
#include "game/caseflow/DialogFrame.h"
#include "game/caseflow/GameFlowFile.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/CaseTypeDefinition.h"
#include "game/foundation/EventData.h"
#include "game/foundation/Case.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CandyButtons.h"
#include "game/office/FurnitureItem.h"
#include "game/office/GlobalTimer.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficePaint.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/rules/ActionManager.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {
// The furniture lies at z -40 and up, below the popups and dialogues added at z 0 and up; the window's rays
// and the floor light lie under it.
constexpr int kRayZ = -41;
constexpr int kFloorLightZ = -42;

// One counter for the whole process, so it goes on counting when an office is destroyed and
// another is made.
int& visitCounter()
{
    static int counter = 0;
    return counter;
}

constexpr int kNewspaperCaseType = 2;
constexpr int kMaxStars = 3;
constexpr int kFirstCaseId = 2;
constexpr int kWalkStyle = 2;
constexpr int kSecretCaseType = 1;
constexpr int kComingSoonCaseType = 8;
constexpr int kDrawerItem = 57;
constexpr float kDialogueWidth = 882.0f;
constexpr float kDialogueHeight = 268.0f;

PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }

CCSize2D winSize() { return CCDirector::instance()->getWinSize(); }

// Compares either side exactly, so the answer is the same in portrait and landscape.
bool hasSide(const CCSize2D& win, float side) { return win.width == side || win.height == side; }

// A case of these that is unlocked, finished and solved shows its trophy.
bool trophyEarned(int caseId)
{
    Case* c = Case::getCase(caseId);
    return c && c->unlocked && c->finished && c->solved;
}

} // namespace

int Office::getVisitCounter() { return visitCounter(); }

Office::Office(int mode, Case* caseRecord, bool returnFlag)
    : OfficeScene(kWithTopBar), mode(mode), caseRecord(caseRecord), returnFlag(returnFlag)
{
}

// The newspaper manager outlives the office, so its countdown registrations have to be taken away
// here together with the office's own; a listener left behind for the office would point at freed
// memory.
Office::~Office()
{
    unscheduleFrameUpdate();
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    timers->removeListenerEverywhere(this);
    timers->removeListenerEverywhere(NewspaperManager::sharedManager());
    SamAnim::purgeImageCache();
    SamAnim::purgeDefinitionCache();
}

Office* Office::create(int mode, Case* caseRecord, bool returnFlag)
{
    auto* office = new Office(mode, caseRecord, returnFlag);
    return finishCreate(office, office->init());
}

// Without a profile or a paint the colour is white, which leaves a tinted sprite as it was drawn.
CCColorRGB8 Office::paintColour()
{
    PlayerProfile* p = profile();
    OfficePaint* paint = p ? p->getWallsPaint() : nullptr;
    return paint ? CCColorRGB8(paint->red, paint->green, paint->blue) : CCColorRGB8(255, 255, 255);
}

bool Office::init()
{
    // Runs through 1, 2, 3, 4, 0 and starts again, so the first office of a process sees 1.
    visitCounter() = (visitCounter() + 1) % 5;
    for (int type : {16, 1, 8, 22, 14, 15, 23, 3, 4, 27, 18, 19, 2})
        touchMap[type] = true;
    // A way in that skipped the transition's sheet loading (a new game's intro) still finds the office art.
    for (const char* sheet : {"ipad/gfx_office_1.plist", "ipad/gfx_office_2.plist"})
        if (!CCSpriteFrameCache::instance()->isSheetLoaded(sheet))
            CCSpriteFrameCache::instance()->addFramesFromFile(sheet);
    const CCSize2D win = winSize();
    setContentSize(win);
    buildCountdownTickers();
    setTouchMode(kCCTouchesOneByOne);
    // A reward waiting on the achievements board is pointed at once per profile, when the office comes to rest.
    if (PlayerProfile* p = ProfileManager::getInstance()->getCurrentProfile();
        p && !p->seenPointerAchievements && AchievementManager::sharedManager()->hasUnclaimedReward()) {
        // The profile's flag is set now and not when the pointer appears, so leaving the office
        // early does not bring the pointer back on the next visit.
        pointAtAchievements = true;
        p->seenPointerAchievements = true;
    }
    checkIdleOnEntry = false;
    // Has to come before the furniture is made from the same categories below, so that the items
    // are created with the earned trophies already selected.
    selectTrophyVariants();

    ProfileManager* profiles = ProfileManager::getInstance();
    for (const auto& entry : profiles->getOfficeCategories()) {
        FurnitureItem* item = FurnitureItem::create(entry.second, this);
        addChild(item, item->getZOrder());
        item->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        // placeItem takes the current size of furnitureItems as the item's index and shifts the
        // item from where it stands, so it runs after setPosition and before push_back.
        placeItem(item, win);
        furnitureItems.push_back(item);
    }

    OfficeFurnitureSlot* window = profiles->getOfficeCategory(kSlotWindow);
    if (window && window->currentItem()) {
        rayAnimation = SamAnim::SamAnimNode::create(resolveGameResource("Animations_Export/ray.sam"), 0, nullptr);
        if (rayAnimation) {
            addChild(rayAnimation, kRayZ);
            rayAnimation->setPosition(CCPoint2D(win.width / 2, win.height / 2));
            rayAnimation->playSection("lataja", true);
        }
    }
    updateFloorLight();
    addShopButton();
    addTimerButton();
    addCandiesButton();
    // After a case the badges wait: the result is only evaluated when the transition is done, and
    // it can change the counts they show.
    if (mode != kModeCaseEnd && mode != kModeNewspaperCaseEnd)
        refreshBadges();
    registerEvents();
    startHighlightWave();
    TopBar::setCounterVisible(TopBarPauseButton, false);
    setTouchEnabled(true);

    TutorialManager* tutorial = TutorialManager::sharedManager();
    // Unless step 41 has reached status 2, the three steps go back to 0 together, so a sequence
    // broken off halfway begins again from step 39.
    if (tutorial->stepStatus(41) != 2)
        for (int step : {39, 40, 41})
            tutorial->setStepStatus(step, 0);

    // The maker captures nothing of this office, so the selector can still use it after this scene
    // has been replaced.
    CasesSelectorScreen::setOfficeSceneMaker([](int mode, Case* c, bool returnFlag) {
        return OfficeScene::sceneFor(Office::create(mode, c, returnFlag));
    });
    return true;
}

// Remembers the items that other methods need by name and corrects the common centre position for
// single slots. The shifts are relative to the position set by the caller.
void Office::placeItem(FurnitureItem* item, const CCSize2D& win)
{
    const int type = item->slotType();
    const int index = static_cast<int>(furnitureItems.size());
    auto move = [item](float dx, float dy) {
        item->setPosition(CCPoint2D(item->getPositionX() + dx, item->getPositionY() + dy));
    };
    switch (type) {
    case FurnitureItem::kSlotNewspapers:
        newspaperPile = item;
        newspaperPileIndex = index;
        break;
    case kSlotDrawer: caseDrawer = item; break;
    case kSlotPhone: phone = item; break;
    case kSlotVentilation:
        // Only a screen with a side of 1024 and none of 2048 keeps the position: 1024 x 768 stays,
        // while 2048 x 1536 and 1136 x 640 move down by 60.
        if (!(hasSide(win, 1024) && !hasSide(win, 2048)))
            move(0.0f, -60.0f);
        break;
    case kSlotWall:
        if (item->getMainSprite())
            item->getMainSprite()->setColor(paintColour());
        wall = item;
        break;
    default: break;
    }
    if (type == kSlotWindow || type == kSlotLamp || type == kSlotCoatRack) {
        // The phone-sized art of these three sits a little off on screens of another width.
        bool known = false;
        // One matching side is enough: 1136 x 640 counts as known, while 960 x 640 matches nothing
        // and is shifted by 40 and -20.
        for (float side : {1024.0f, 2048.0f, 1136.0f, 2272.0f})
            known = known || hasSide(win, side);
        if (!known)
            move(40.0f, -20.0f);
    }
    if (type == kSlotWall || type == 13)
        item->setScale(2.0f);
}

// Variant n belongs to cases[n - 1], so case 78 stands for variant 2 and case 48 for variant 4.
// Nothing is selected unless cases 11, 78 and 92 are all known; case 48 needs no such test, as
// trophyEarned answers false for a null case.
void Office::selectTrophyVariants()
{
    if (!Case::getCase(11) || !Case::getCase(78) || !Case::getCase(92))
        return;
    OfficeFurnitureSlot* trophies = ProfileManager::getInstance()->getOfficeCategory(kSlotTrophies);
    if (!trophies)
        return;
    const int cases[] = {11, 78, 92, 48};
    for (int variant = 1; variant <= 4; ++variant) {
        // A missing case or variant only skips its trophy.
        SingleFurnitureItemDescription* item = trophies->itemAt(variant);
        if (item && trophyEarned(cases[variant - 1]))
            trophies->select(item);
    }
}

// Drops the old light first, so it can be called again after the window or lamp has changed.
// Without a window item there is no light at all; the lamp only chooses between the two pictures.
void Office::updateFloorLight()
{
    if (floorLight) {
        floorLight->removeFromParent(true);
        floorLight = nullptr;
    }
    ProfileManager* profiles = ProfileManager::getInstance();
    OfficeFurnitureSlot* window = profiles->getOfficeCategory(kSlotWindow);
    OfficeFurnitureSlot* lamp = profiles->getOfficeCategory(kSlotLamp);
    const bool windowLit = window && window->currentItem();
    const bool lampLit = lamp && lamp->currentItem();
    if (!windowLit)
        return;
    floorLight = CCSprite::createFromFrameName(lampLit ? "podloga_swiatlo.png" : "podloga_swiatlo_02.png");
    if (!floorLight)
        return;
    // The light is added to what lies under it, weighted by its alpha, so it can only brighten the
    // floor. Opacity 128 of 255 brings it to about half strength.
    CCBlendPair additive;
    additive.src = 0x0302;  // source alpha
    additive.dst = 1;       // one
    floorLight->setBlendFunc(additive);
    floorLight->setScale(2.0f);
    floorLight->setOpacity(128);
    const CCSize2D win = winSize();
    floorLight->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    addChild(floorLight, kFloorLightZ);
}

// Brings the reminders on the furniture and the shop counter up to date with the profile; without
// a profile they stay as they are. The drawer's badge is only touched while its slot offers a
// choice.
void Office::refreshBadges()
{
    PlayerProfile* p = profile();
    if (!p)
        return;
    updateStarReminder();
    updateBadge(kMirrorBadgeTag, p->countAffordableBodyParts(), "game_flow_notification_bg_4.png", kSlotMirror);
    SingleFurnitureItemDescription* drawer = ProfileManager::getInstance()->getOfficeItem(kDrawerItem);
    if (drawer && drawer->slot && drawer->slot->hasChoice())
        updateBadge(kDrawerBadgeTag, p->countPlayableCases(), "game_flow_notification_bg_2.png", kSlotDrawer);
    updateShopCounter();
}

// The badge is found again by its tag, so no pointer to it is kept. A count below 1 takes it away.
void Office::updateBadge(int tag, int count, const char* frame, int slotType)
{
    CCNode* badge = findChildByTag(tag);
    if (count < 1) {
        if (badge)
            badge->removeFromParent(true);
        return;
    }
    if (badge)
        return;
    const CCRect2D rect = getFurnitureRect(slotType);
    CCSprite* sprite = CCSprite::createFromFrameName(frame);
    if (!sprite)
        return;
    // Near the upper left corner of the furniture: a rect at (100, 200) of 200 x 100 puts the
    // badge's position at (110, 290).
    sprite->setPosition(
        CCPoint2D(rect.origin.x + rect.size.width / 20, rect.origin.y + 0.9f * rect.size.height));
    addChild(sprite, 0, tag);
    // One beat lasts 1.6 seconds, 0.8 up to 1.1 and 0.8 back to 1.0. It ends at the scale it
    // started from, so the repeats join without a jump.
    sprite->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::createFromPair(CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.1f)),
                                   CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.0f))))));
    if (RVKLabelTTF* label = RVKLabelTTF::createCentered(std::to_string(count).c_str(), getBoldFontName(), 22)) {
        const CCSize2D size = sprite->getContentSize();
        label->setPosition(CCPoint2D(size.width / 2, size.height / 2 + 1));
        sprite->addChild(label);
    }
}

// Gathers the items that can be highlighted at this moment and starts them from left to right.
// canHighlight is asked only here, so a later change shows after the wave has been stopped and
// started again.
void Office::startHighlightWave()
{
    highlightWave.clear();
    for (FurnitureItem* item : furnitureItems)
        if (item->canHighlight())
            highlightWave.push_back(item);
    // The sort is stable, so items with the same offset keep the order of the office categories.
    std::stable_sort(highlightWave.begin(), highlightWave.end(), [](FurnitureItem* a, FurnitureItem* b) {
        return a->getImageOffsetX() < b->getImageOffsetX();
    });
    const float n = static_cast<float>(highlightWave.size());
    for (size_t i = 0; i < highlightWave.size(); ++i) {
        const float fi = static_cast<float>(i);
        // With three items the first values are 5, 5.5 and 6 and the last ones 1.5, 1 and 0.5. The
        // three arguments therefore add up to the same total for each item, here 8.5; changing one
        // of the 0.5 steps without the other would break that.
        highlightWave[i]->startHighlightBlink(5.0f + 0.5f * fi, 2.0f, 0.5f * (n - fi));
    }
}

// Works on the list kept by startHighlightWave, which clears it at its start. So this has to be
// called before the wave is started again, or items that drop out of the list would go on
// blinking.
void Office::stopHighlightWave()
{
    for (FurnitureItem* item : highlightWave)
        item->stopHighlightBlink();
}

FurnitureItem* Office::getItemOfSlot(int slotType) const
{
    for (FurnitureItem* item : furnitureItems)
        if (item->slotType() == slotType)
            return item;
    return nullptr;
}

// A slot without an item gives a default rect, not an error.
CCRect2D Office::getFurnitureRect(int slotType) const
{
    FurnitureItem* item = getItemOfSlot(slotType);
    return item ? item->getTouchRect() : CCRect2D();
}

// ---- touches ----

void Office::setTouchEnabled(bool on)
{
    // The scene's own touch flag, the buttons and the furniture are switched together. Code that
    // needs only one of them, such as the case start, calls the single methods instead.
    OfficeScene::setTouchEnabled(on);
    if (on) {
        enableButtons();
        enableFurnitureTouches();
    } else {
        disableButtons();
        disableFurnitureTouches();
    }
}

// Not the exact reverse of disableFurnitureTouches: that one turns every category off, this one
// turns on only those with a choice. A slot that init had enabled without a choice thus stays off
// after the touches have been disabled once.
void Office::enableFurnitureTouches()
{
    for (const auto& entry : ProfileManager::getInstance()->getOfficeCategories())
        if (entry.second->hasChoice())
            touchMap[entry.second->id] = true;
}

void Office::disableFurnitureTouches()
{
    for (const auto& entry : ProfileManager::getInstance()->getOfficeCategories())
        touchMap[entry.second->id] = false;
}

void Office::setFurnitureTouchEnabled(int slotType, bool on) { touchMap[slotType] = on; }

// A slot that was never entered in the map counts as enabled; only a stored false blocks it.
bool Office::isFurnitureTouchEnabled(int slotType) const
{
    auto it = touchMap.find(slotType);
    return it == touchMap.end() || it->second;
}

void Office::enableButtons()
{
    TopBar::enableMenu();
    updateTimerButton();
    if (candiesButton)
        candiesButton->enabled = true;
    setShopButtonEnabled(true);
}

void Office::disableButtons()
{
    TopBar::disableMenu();
    disableTimerButton();
    if (candiesButton)
        candiesButton->enabled = false;
    setShopButtonEnabled(false);
}

// The item with the highest z under the point wins; between equal ones the earlier in
// furnitureItems stays, because the comparison is strict. Hidden items and those at z -1000 or
// lower are not hit.
FurnitureItem* Office::itemAt(const CCPoint2D& point) const
{
    FurnitureItem* best = nullptr;
    for (FurnitureItem* item : furnitureItems) {
        if (item->getZOrder() <= -1000 || !item->isVisible() || !item->containsPoint(point))
            continue;
        if (!best || item->getZOrder() > best->getZOrder())
            best = item;
    }
    return best;
}

// During a case dialogue (phase 1 or 2) the touch is claimed and moves the text on; another open
// dialogue also moves on but leaves the touch unclaimed, so no touchEnded follows for it.
// endDialogue removes the frame, so dialogFrame must not be used after it. Without a dialogue the
// item under the finger is only remembered.
bool Office::touchBegan(CCTouch* touch, CCEvent*)
{
    if (dialoguePhase == 1 || dialoguePhase == 2) {
        if (dialogFrame && dialogFrame->advance())
            endDialogue();
        return true;
    }
    if (dialogFrame) {
        if (dialogFrame->advance())
            endDialogue();
        return false;
    }
    if (placingItem)
        return false;
    touchedItem = itemAt(touchToLocal(touch));
    return true;
}

// Asks in a fixed order: an open dialogue, the candy hunt, the buttons, then the furniture, so a
// button lying over an item wins. The item is the one where the finger came down; where it is
// lifted does not matter for the furniture.
void Office::touchEnded(CCTouch* touch, CCEvent*)
{
    if (dialogFrame) {
        touchedItem = nullptr;
        return;
    }
    if (officeState == kStateCandySearch) {
        // Only the hidden candies answer during the hunt.
        touchCandyButtons(touch);
        touchedItem = nullptr;
        return;
    }
    if (touchTimerButton(touch) || touchShopButton(touch))
        return;
    if (touchCandiesButton(touch)) {
        touchedItem = nullptr;
        return;
    }
    if (touchedItem && isFurnitureTouchEnabled(touchedItem->slotType()))
        touchedItem->onTouched();
    touchedItem = nullptr;
}

// The one place where a slot type is turned into an action. A slot that is switched off answers
// false; one that is on but has no branch here still answers true and does nothing more.
bool Office::onFurnitureTouched(FurnitureItem* item)
{
    // Removes every pointer hand, also when several were added under the same tag.
    while (CCNode* hand = findChildByTag(kPointerHandTag))
        hand->removeFromParent(true);
    if (!item || !isFurnitureTouchEnabled(item->slotType()))
        return false;
    writeGameTrace("office touch " + std::to_string(item->slotType()));
    if (item->slotType() == kSlotDrawer) {
        // The selector opens 0.2 seconds later, so touches, furniture and buttons go off now;
        // otherwise a second touch in that gap could start another screen.
        OfficeScene::setTouchEnabled(false);
        disableFurnitureTouches();
        disableButtons();
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.2f), CCCallFunc::create(this, cc_callfunc_selector(Office::openCaseSelector))));
    } else if (item->slotType() == FurnitureItem::kSlotNewspapers) {
        openNewspaperScreen();
    } else if (item->slotType() == kSlotMirror) {
        openCustomisation();
    } else if (item->slotType() == kSlotSkills) {
        onSkillsButton();
    } else if (item->slotType() == kSlotBackpack) {
        openBackpack();
    } else if (item->slotType() == kSlotPhone) {
        offerPhoneVideo();
    } else if (item->slotType() == kSlotAchievementsBoard) {
        openAchievements();
    }
    return true;
}

void Office::openCustomisation()
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (profile && profile->noName) {
        // A detective without a name is created first; the popup goes on to the mirror.
        if (StartGamePopup* popup = StartGamePopup::create(this, 0)) {
            addChild(popup, 20);
            currentPopup = popup;
            popup->open(0.0f);
        }
        return;
    }
    if (CustomizationScreen* screen = CustomizationScreen::create(paintColour()))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(screen));
}

void Office::onSkillsButton()
{
    // The slot is switched off first, so a second touch before the scene has changed does not open
    // the screen again.
    setFurnitureTouchEnabled(kSlotSkills, false);
    AudioManager::getInstance()->playEffect(63);
    if (SkillsScene* screen = SkillsScene::create())
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(screen));
}

void Office::openCaseSelector()
{
    if (CasesSelectorScreen* selector = CasesSelectorScreen::create(paintColour()))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(selector));
}

// ---- entry ----

void Office::onEnterTransitionDone()
{
    OfficeScene::onEnterTransitionDone();
    CCTextureCache::instance()->dropUnusedTextures();
    AudioManager::getInstance()->onSceneChange();
    AudioManager::getInstance()->playMusic(kMusic);

    // A mode that speaks of a case counts only when there is a record; without one the entry is
    // treated as a plain visit.
    const bool withCase = caseRecord && (mode == kModeCaseStart || mode == kModeCaseEnd ||
                                         mode == kModeNewspaperCaseEnd);
    if (withCase && mode == kModeCaseStart) {
        dialoguePhase = 1;
        readyForIdle = false;
        showCaseDialogue("CaseStart", 1);
    } else if (withCase) {
        // The last minigame's "Next Minigame" has already counted its time; a newspaper case has none.
        if (mode == kModeNewspaperCaseEnd)
            caseRecord->addMinigameTime(
                static_cast<float>(static_cast<int>(GlobalTimer::sharedTimer()->getMinigameTime())));
        // Has to run before the lines below and the dialogue further down, since both read
        // solvedInRun.
        evaluateCaseResult();
        readyForIdle = false;
        if (mode == kModeCaseEnd) {
            if (solvedInRun)
                if (PlayerProfile* p = profile())
                    p->copyHigherResourcesFromCase(caseRecord);
            dialoguePhase = 2;
        } else {
            settleNewspaperCaseEnd();
        }
    } else {
        if (mode == kModeNewspapers) {
            openNewspapersOnEntry = true;
            // Forces the way through the closing drawer, so the newspaper screen opens after the
            // drawer has shut. It also keeps checkIdleOnEntry false, so no idle popup competes
            // with that screen.
            returnFlag = true;
        }
        ActionManager::getInstance()->setCurrentCase(nullptr);
        dialoguePhase = 0;
        checkIdleOnEntry = !returnFlag;
        caseRecord = nullptr;
    }
    // closeDrawer is asked only when returning, and its answer tells whether there is an animation
    // to wait for. If so, touches stay off for half a second until resumeAfterDrawer turns them on
    // again.
    if (returnFlag && caseDrawer && caseDrawer->closeDrawer()) {
        readyForIdle = false;
        setTouchEnabled(false);
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.5f), CCCallFunc::create(this, cc_callfunc_selector(Office::resumeAfterDrawer))));
    } else if (openNewspapersOnEntry) {
        // A drawer that does not animate has no close to wait for.
        openNewspapersOnEntry = false;
        openNewspaperScreen();
    }
    // init has already enabled the buttons through setTouchEnabled, so they have to be switched
    // off again while the case's opening dialogue runs.
    if (mode == kModeCaseStart && caseRecord)
        disableButtons();
    if (caseRecord && dialoguePhase == 2)
        showCaseDialogue(solvedInRun ? "CaseSuccess" : "CaseFail", 10);
    idleClock = 0.0f;
    // closedCase is cleared before the calls, so the closing work is done once even if one of them
    // leads back here. The badges that init left out for this mode are made afterwards, from the
    // settled counts.
    if (closedCase && mode == kModeNewspaperCaseEnd) {
        Case* c = closedCase;
        closedCase = nullptr;
        logCaseAnalytics(true);
        afterCaseFileClosed(c);
        refreshBadges();
    }
    if (!withCase)
        advanceTutorial();
    // Skipped while a dialogue is open. On the way through the drawer, resumeAfterDrawer asks for
    // the popup instead.
    if (checkIdleOnEntry && !(returnFlag && caseDrawer) && !dialogFrame)
        showNextIdlePopup();
}

// Ends the wait started on entry. Either the newspaper screen or an idle popup comes next, not
// both.
void Office::resumeAfterDrawer()
{
    setTouchEnabled(true);
    readyForIdle = true;
    if (openNewspapersOnEntry) {
        openNewspapersOnEntry = false;
        openNewspaperScreen();
    } else {
        showNextIdlePopup();
    }
}

// Turns the finished run into the case's lasting state and returns whether it was solved. The
// earlier finished, solved and star values are needed for the comparisons, so they are read before
// they are overwritten.
bool Office::evaluateCaseResult()
{
    if (!caseRecord)
        return false;
    Case* c = caseRecord;
    const bool wasFinished = c->finished;
    const bool wasSolved = c->solved;
    solvedBefore = wasSolved;
    c->finished = true;
    // A buyback outweighs the difficulty: with both flags set the run is worth 1 star. Otherwise
    // it is 3 with the difficulty completed and 2 without.
    int stars = c->hadBuyback ? 1 : c->difficultyCompleted ? 3 : 2;

    const bool newspaperCase = c->getCaseType().id == kNewspaperCaseType;
    const std::deque<int>& sequence = c->getMinigameSequence();
    // Counting from 0, the number of story steps is the index of the entry right after them. With
    // 3 story steps, a sequence of 4 is judged by entry 3, while a sequence of 3 falls back to
    // entry 2. A newspaper case is judged by its first entry, and an empty sequence gives step -1.
    size_t index = newspaperCase ? 0 : static_cast<size_t>(c->countStoryMinigames());
    // A case without a board step has no entry past its story steps: its last step decides.
    if (index >= sequence.size() && !sequence.empty())
        index = sequence.size() - 1;
    const int step = index < sequence.size() ? sequence[index] : -1;
    solvedInRun = c->isMinigameCompleted(step) || c->runSolvedOverride;

    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (c->id == 4)
        for (int id : {32, 33})
            tutorial->setStepStatus(id, 2);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (solvedInRun) {
        c->solvedThisRun = true;
        c->solved = true;
        // Only the first solve sets these flags; a solved case played again keeps solved but does
        // not count as a first solve.
        if (!wasSolved) {
            firstSolve = true;
            c->firstSolveThisRun = true;
            if (c->id == 4 && profile && !profile->isCashInEnabled()) {
                IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBonusCluesFix(new AnalyticsEvent));
                profile->setCashIn(true);
            }
        }
        if (c->id == 6)
            for (int id : {315, 317})
                tutorial->setStepStatus(id, 2);
    } else {
        // Counts failures in story cases not solved before, and stops at 3: the values 0, 1 and 2
        // still go up and show the note, 3 does not.
        if (!wasSolved && !newspaperCase && profile && profile->storyFailed <= 2) {
            ++profile->storyFailed;
            showSkillNote = true;
        }
        stars = 0;
    }
    // Set once, while it is still negative, and before starCount is raised below; afterwards a run
    // that has just reached the maximum would look as if it had been there before.
    if (wasNotMaxed < 0)
        wasNotMaxed = (wasSolved && c->starCount == kMaxStars) ? 0 : 1;

    // Case 2 and the newspaper cases give no stars. As starCount only ever rises below, the 0 does
    // not take anything from a stored value.
    if (c->id == 2 || newspaperCase) {
        stars = 0;
        if (newspaperCase && c->id == 60)
            for (int id : {32, 33, 34})
                tutorial->setStepStatus(id, 2);
    }
    // From 1 star to 3 the improvement is 2; a worse run gives 0, not a negative number. A second
    // evaluation of the same run finds starCount already raised, gets 0 and so leaves starsGained
    // alone.
    const int improvement = std::max(stars - c->starCount, 0);
    if (improvement > c->bestImprovement) {
        c->bestImprovement = improvement;
        starsGained = improvement;
    }
    c->runStars = stars;
    if (stars > c->starCount) {
        c->scoreImproved = true;
        c->starCount = stars;
        // Posted only when the case had been finished or solved before. A first play that earns 2
        // stars posts nothing, while a failed case later solved with 2 stars does.
        if (wasFinished || wasSolved)
            MinigameEventBus::post(new AchievementEventCaseScoreImproved(nullptr));
    }
    return solvedInRun;
}

// Answers whether something has taken over the screen. On false, endDialogue goes on and gives the
// touches back, so nothing is disabled before the file is known to exist.
bool Office::openCaseIntro()
{
    Case* c = caseRecord;
    const CaseTypeDefinition type = c->getCaseType();
    // The chapter is remembered only for a listed type with at least one unlocked case; a
    // newspaper case leaves the stored chapter as it is.
    if (type.id != kNewspaperCaseType) {
        int state = 0;
        PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
        if (profile && type.listed && !getUnlockedCasesOfType(type.id, &state).empty())
            profile->setInt(ProfileValueLastCaseCategoryID, type.id);
    }
    if (c->id == kFirstCaseId) {
        // The first case goes straight to its board, without a file.
        c->started = true;
        if (DetectiveTransition* transition =
                DetectiveTransition::create(c->getCurrentMinigameType(), true, c, kModeCaseEnd, kWalkStyle, false))
            CCDirector::instance()->replaceScene(transition);
        return true;
    }
    caseFile = GameFlowFile::create(c, GameFlowFile::kModeIntro);
    if (!caseFile)
        return false;
    disableFurnitureTouches();
    disableButtons();
    addChild(caseFile, GameFlowFile::kZ);
    caseFile->prepareSlideIn();
    caseFile->slideIn();
    return true;
}

// Looks for the last real chapter and stores whether its unlocked cases are all solved. The value
// is written as 0 too, so an earlier 1 is taken back when a new unsolved case has been unlocked
// there.
void Office::checkEndOfGame(PlayerProfile* profile)
{
    const std::vector<const CaseTypeDefinition*> types = listCaseTypesWithCases();
    if (types.empty())
        return;
    // From the last chapter back, the first that is not the secret or the coming-soon one (else the first).
    size_t i = types.size() - 1;
    while (i > 0 && (types[i]->id == kSecretCaseType || types[i]->id == kComingSoonCaseType))
        --i;
    const int last = types[i]->id;
    // The search stops at index 0 without checking that type, so it is checked here. With the ids
    // 3, 1, 8 the search ends at 3; with 1, 8 it ends at 1 and nothing is stored.
    if (last == kSecretCaseType || last == kComingSoonCaseType)
        return;
    int state = 0;
    const std::vector<Case*> unlocked = getUnlockedCasesOfType(last, &state);
    // A last chapter with nothing unlocked yet is not finished: the story's end is not reached by any first solve.
    const bool allSolved = !unlocked.empty() &&
                           std::all_of(unlocked.begin(), unlocked.end(), [](const Case* u) { return u->solved; });
    profile->setInt(ProfileValueShowEndGamePopup, allSolved ? 1 : 0);
}

// Needs a case record. Its texts are loaded before the section is looked up. The menu switched off
// here comes back when handleEvent receives the event that endDialogue posts.
void Office::showCaseDialogue(const std::string& section, int z)
{
    TopBar::closeOptions();
    TopBar::disableMenu();
    StringDatabase* strings = StringDatabase::getInstance();
    strings->loadCaseTexts(caseRecord->textFile);
    const std::vector<DialogLine>* lines = strings->findCaseText(section);
    if (!lines)
        gameLog("office: dialogue section %s is missing; it ends at once", section.c_str());
    DialogFrame* frame = DialogFrame::create(DialogFrame::kStyleDarken, kDialogueWidth, kDialogueHeight);
    if (!frame)
        return;
    const CCSize2D win = winSize();
    frame->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    addChild(frame, z);
    frame->setDialogue(lines, false);
    setDialogFrame(frame);
    // Kept because endDialogue sends the section's name along with its event, after the frame is
    // gone.
    dialogueSection = section;
    writeGameTrace("dialogue " + section);
}

// Shared end of the case dialogues and the default ones. The frame goes first, so listeners of the
// event already find the office without a dialogue.
void Office::endDialogue()
{
    if (dialogFrame) {
        dialogFrame->removeFromParent(true);
        setDialogFrame(nullptr);
    }
    defaultDialogueId = 0;
    MinigameEventBus::post(new MinigameEventDialogSectionFinished(
        new MinigameEventDialogSectionFinished::Payload(dialogueSection)));
    // The phase is copied and cleared before anything follows, so touches no longer count as
    // dialogue touches while the intro or the result opens. Without a case record it counts as 0,
    // a default dialogue.
    const int phase = caseRecord ? dialoguePhase : 0;
    dialoguePhase = 0;
    // If the intro cannot be opened, control falls through to the lines below and the office
    // becomes usable again instead of staying locked.
    if (phase == 1 && openCaseIntro())
        return;
    if (phase == 2) {
        settleCaseEnd();
        // The result file, or the first case's finish, carries the case's end on.
        return;
    }
    readyForIdle = true;
    setTouchEnabled(true);
    if (phase == 0 && mode != kModeCaseStart) {
        // A default dialogue: the tutorial's next step comes with the tutorial; the popups at rest go on.
        advanceTutorial();
        showNextIdlePopup();
    }
}

// ---- events, back and the idle clock ----

void Office::registerEvents()
{
    OfficeScene::registerEvents();
    for (int id : {45, 67, 69, 38, 49, 21, 126, 127})
        MinigameEventBus::subscribe(this, id);
}

// Events that the office answers itself return from their own branch; the rest go on to the base
// class. Several branches end in advanceTutorial, because the thing the tutorial may have waited
// for has just happened.
bool Office::handleEvent(MinigameEvent* event)
{
    if (event && event->getId() == kEventDialogSectionFinished) {
        TopBar::enableMenu();
        return false;
    }
    if (event && event->getId() == kEventNewspapersUnlocked) {
        // The countdown handling can change the pile, and the wave asks canHighlight only at its
        // start, so it is stopped before and built anew after.
        stopHighlightWave();
        countdownFinished(NewspaperManager::sharedManager());
        startHighlightWave();
        return false;
    }
    if (event && (event->getId() == kEventAdOpen || event->getId() == kEventAdClosed))
        return handleAdEvent(event);
    if (event && event->getId() == kEventGameResumed) {
        advanceTutorial();
        showNextIdlePopup();
        return false;
    }
    if (event && event->getId() == kEventTutorialNoteClosed) {
        advanceTutorial();
        return false;
    }
    if (event && event->getId() == kEventFurnitureBought) {
        // Only when step 13 has status 1 does a purchase move the tutorial on; other purchases
        // leave it where it is.
        if (TutorialManager::sharedManager()->stepStatus(13) == 1)
            advanceTutorial();
        return false;
    }
    if (event && event->getId() == kEventNewspapersMaxCountChanged) {
        // The old tickers go before new ones are built for the changed maximum; otherwise both
        // sets would be there together.
        removeCountdownTickers();
        readyForIdle = false;
        buildCountdownTickers();
        return false;
    }
    return OfficeScene::handleEvent(event);
}

// While the office is in another state or an item is being placed, back belongs to the open popup,
// and without a popup it does nothing. Otherwise the profile is saved before the transition to the
// main menu starts.
void Office::goBack()
{
    if (officeState != 0 || placingItem) {
        if (currentPopup)
            currentPopup->onBack();
        return;
    }
    ProfileManager::getInstance()->saveCurrentProfile(false);
    if (DetectiveTransition* transition =
            DetectiveTransition::create(kTransitionToMainMenu, true, nullptr, 0, 1, false))
        CCDirector::instance()->replaceScene(transition);
}

void Office::refresh()
{
    refreshBadges();
    setTouchEnabled(true);
}

// State 2 counts as busy even without a dialogue or an item being placed; other states do not
// matter here.
bool Office::isIdle()
{
    return !placingItem && !dialogFrame && officeState != 2;
}

bool Office::canShowUnlockPopup() { return !placingItem; }

void Office::update(float dt)
{
    OfficeScene::update(dt);
    // Adds up the frame times since the entry, which sets the clock to 0. The check comes after
    // the addition, so it already sees the current frame.
    idleClock += dt;
    checkIdleClock();
}
