/*
 * Holds what the case minigames share: abilities and their costs, the tab bar, popups, dialogues
 * and the way out. Events enter through handleEvent, which routes them to abilities, popups or the
 * dialogue code. The ending is a small state machine: endStep records the current step, and a
 * closing popup or a finished dialogue moves it on until stepFinish picks a destination. leaveFor
 * records that choice and hands it to a handler set from outside. The flags failurePath and
 * failureStands carry the outcome of a buyback offer between these stages.
 */
#include "game/ui/MinigameScene.h"

#include "game/minigames/board/PrototypeBoardScene.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCTextureCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/SkillTree.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/GlobalTimer.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/rules/Ability.h"
#include "game/rules/Task.h"
#include "game/rules/TaskManager.h"
#include "game/minigames/board/BossDecision.h"
#include "game/minigames/city/CityScene.h"
#include "game/minigames/rooms/RoomScene.h"
#include "game/minigames/suspects/BossFightDialogue.h"
#include "game/minigames/suspects/SuspectCaseScene.h"
#include "game/ui/ChallengesSummaryPopup.h"
#include "game/ui/ConfirmPopup.h"
#include "game/ui/DetSprite.h"
#include "game/caseflow/DialogFrame.h"
#include "game/caseflow/GameFlowFile.h"
#include "game/caseflow/MinigameBuybackPopup.h"
#include "game/ui/SummaryPopup.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/TabbedGUITopPart.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

constexpr int kLastResource = 21;
constexpr int kToolKind = 3;
constexpr int kPassiveKind = 2;
// When the case with this id finishes a minigame, stepFinish asks for the next one with the fill
// flag set and skips its check for open tasks.
constexpr int kCaseWithFilledFollowers = 2;
constexpr int kNoFurtherStep = MinigameScene::kNoFurtherStepDestination;
constexpr int kBossDecisions = 3;
// The newspaper's resources flying into the tab bar.
constexpr int kFlySound = 109;
// A piece waits kFlyLead plus its own multiple of kFlyStagger, then flies two legs of kFlyLeg
// seconds. The third piece lands after 0.15 + 0.06 + 0.68 = 0.89 s.
constexpr float kFlyStagger = 0.03f;
constexpr float kFlyLead = 0.15f;
constexpr float kFlyLeg = 0.34f;

// The two cubic legs of the smooth curve through a, b and c (continuous slope and bend at b).
void smoothLegs(const CCPoint2D& a, const CCPoint2D& b, const CCPoint2D& c, CCBezierControlPoints& first,
                CCBezierControlPoints& second)
{
    auto combine = [](const CCPoint2D& p, float f, const CCPoint2D& q, float g) {
        return CCPoint2D(p.x * f + q.x * g, p.y * f + q.y * g);
    };
    // Equal slope and bend at b, with no bend at the outer ends, give two equations for the first
    // control points: 2 c0 + c1 = a + 2b and c0 + 3.5 c1 = 4b + c / 2. For 0, 6 and 12 on one
    // axis, r0 is 12 and r1 is 30, so c1 = 8 and c0 = 2; the legs become 0, 2, 4, 6 and 6, 8, 10,
    // 12, an even straight line.
    const CCPoint2D r0 = combine(a, 1, b, 2);
    const CCPoint2D r1 = combine(b, 4, c, 0.5f);
    const CCPoint2D c1 = combine(r1, 1.0f / 3, r0, -1.0f / 6);
    const CCPoint2D c0 = combine(r0, 0.5f, c1, -0.5f);
    first = CCBezierControlPoints{b, c0, combine(b, 2, c1, -1)};
    second = CCBezierControlPoints{c, c1, combine(c, 0.5f, c1, 0.5f)};
}

int userLevel()
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    return profile ? profile->level : 0;
}

void postTaskCompleted(Task* task)
{
    MinigameEventBus::post(new MinigameEventTaskCompleted(
        new MinigameEventTaskCompleted::Payload(task, task->id, completedCaseTaskCount)));
}

} // namespace

// Prepares a full case minigame. While this constructor runs, calls reach this class's own methods
// and not a derived scene's overrides, so a derived scene has to do its own setup afterwards. The
// top bar comes before the tab bar because buildTabBar needs its height.
MinigameScene::MinigameScene(int minigameType, Case* caseRecord, bool filled)
    : OfficeScene(0), minigameType(minigameType), caseRecord(caseRecord), filled(filled)
{
    currentSlot() = this;
    ProfileManager::getInstance()->loadPendingPurchases();
    ProfileManager::getInstance()->applyPendingPurchases();
    collectAbilities();
    // A scene made without a window (the rules' and the case model's tests) has no bar to draw.
    if (CCDirector::hasInstance() && CCDirector::instance()->getGLView()) {
        topBar = TopBar::create(TopBar::kMinigameKind, this);
        if (topBar)
            addChild(topBar, kTopBarZ);
        buildTabBar();
    }
    if (filled && caseRecord) {
        // The tab bar already exists at this point, so it has to be refreshed to show the filled
        // amounts.
        for (int id = 1; id <= kLastResource; ++id)
            caseRecord->setResource(id, kFillAmount);
        refreshGui();
    }
    registerEvents();
    setTouchPriority(-5);
    setTouchMode(kCCTouchesOneByOne);
    if (caseRecord && caseRecord->caseTypeId == kNewspaperCaseType)
        caseRecord->applyNewsStartResources();
    if (caseRecord)
        for (Task* task : TaskManager::getInstance()->getCaseTasks(caseRecord->id, minigameType)) {
            // Both lists start out equal but serve different ends: tasks follow ability use and
            // supply the challenges summary, while judgedTasks decide whether the minigame was
            // won.
            tasks.push_back(task);
            judgedTasks.push_back(task);
        }
    // This counter lives outside the scene and postTaskCompleted reports it, so a value left by an
    // earlier minigame has to be cleared here.
    completedCaseTaskCount = 0;
    caseMinigame = true;
}

// A light variant without bars, abilities or tasks. It leaves the current-scene cell alone, and
// noTabBar makes the destructor skip the tab bar.
MinigameScene::MinigameScene(int minigameType) : OfficeScene(0), minigameType(minigameType), noTabBar(true)
{
    registerEvents();
}

// The next scene may be constructed before this one dies. The cell then names the newer scene and
// has to keep it, hence the comparison before clearing.
MinigameScene::~MinigameScene()
{
    // Never leave the cell pointing at a destroyed scene.
    if (currentSlot() == this)
        currentSlot() = nullptr;
    // The touch dispatcher holds the tab bar until it lets go.
    if (!noTabBar && tabBar)
        tabBar->releaseTouch();
    if (caseMinigame) {
        if (CCTextureCache* cache = CCTextureCache::instance())
            cache->dropUnusedTextures();
        SimpleAudioEngine::sharedEngine()->stopAllEffects();
    }
}

// Returns null both for a type outside the board-to-room range and for a scene that could not be
// made; only the second case is logged. The loaded event is posted after the scene is complete,
// because listeners may look for it.
CCScene* MinigameScene::createForType(Case* caseRecord, int type, bool fillFlag)
{
    // The main menu (type 10) is built by the transition that leads to it.
    if (type < MinigameTypeBoard || type > MinigameTypeRoom)
        return nullptr;
    CCScene* scene = nullptr;
    switch (type) {
    case MinigameTypeBoard:
        scene = OfficeScene::sceneFor(PrototypeBoardScene::create(caseRecord, fillFlag));
        break;
    case MinigameTypeCity:
        scene = OfficeScene::sceneFor(CityScene::create(caseRecord, fillFlag));
        break;
    case MinigameTypeSuspects:
        scene = OfficeScene::sceneFor(SuspectCaseScene::create(caseRecord, fillFlag));
        break;
    case MinigameTypeRoom:
        scene = OfficeScene::sceneFor(RoomScene::create(caseRecord, fillFlag));
        break;
    default:
        break;
    }
    // "Minigame loaded" announces a scene that exists.
    if (scene)
        MinigameEventBus::post(new MinigameLoadedEvent(new MinigameLoadedEvent::Payload(type, type)));
    else
        gameLog("minigame: the scene of type %d could not be made", type);
    return scene;
}

// The handler is returned by reference so that the code that switches scenes can install itself.
// It is null until then, and leaveFor only records the departure.
MinigameScene::LeaveHandler& MinigameScene::leaveHandler()
{
    static LeaveHandler handler = nullptr;
    return handler;
}

// The one cell behind current() and currentOfType(). It is handed out by reference because the
// constructor and the destructor write to it.
MinigameScene*& MinigameScene::currentSlot()
{
    static MinigameScene* cell = nullptr;
    return cell;
}

void MinigameScene::playVerdictVoice(bool yes)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    const bool male = profile && profile->getInt(ProfileValueSexID) == 1;
    // A profile whose sex value is 1 picks 125 for yes and 127 for no. Any other value, or no
    // profile at all, picks 126 and 128.
    AudioManager::getInstance()->playEffect(yes ? (male ? 125 : 126) : (male ? 127 : 128));
}

MinigameScene* MinigameScene::current()
{
    return currentSlot();
}

MinigameScene* MinigameScene::currentOfType(int type)
{
    MinigameScene* scene = currentSlot();
    return scene && scene->minigameType == type ? scene : nullptr;
}

bool MinigameScene::isNewspaperCase() const
{
    return caseRecord && caseRecord->caseTypeId == kNewspaperCaseType;
}

// Splits the bought skills' abilities for this minigame type into passive and active ones. In a
// line whose first two skills are bought and whose third is not, the first is skipped because its
// successor is bought, and the second is taken.
void MinigameScene::collectAbilities()
{
    // Only the highest bought skill of each line counts: a bought skill whose next skill is bought too is dropped.
    for (const auto& [treeId, tiers] : getSkillTree())
        for (const auto& [tierId, tier] : tiers)
            for (size_t i = 0; i < tier.size(); ++i) {
                const SkillRecord* skill = tier[i].get();
                if (!skill->bought || (i + 1 < tier.size() && tier[i + 1]->bought))
                    continue;
                Ability* ability = Ability::findById(skill->abilityId);
                if (!ability || ability->getMinigameType() != minigameType)
                    continue;
                if (ability->getKind() == kPassiveKind) {
                    passiveAbilities.push_back(ability);
                } else {
                    // Active abilities start the scene with a cleared use count; afterAbilityUsed
                    // raises it for those that cost neither resources nor stock.
                    ability->resetUseCount();
                    activeAbilities.push_back(ability);
                }
            }
}

// Costs and task progress are settled only for an ability whose use() reports success, the same
// rule as for one activated by an event.
void MinigameScene::usePassiveAbilities()
{
    for (Ability* ability : passiveAbilities)
        if (ability->use())
            afterAbilityUsed(ability);
}

void MinigameScene::takeAbilityEvent(MinigameEvent* event)
{
    auto* payload = event ? event->payloadAs<EventData<Ability*>>() : nullptr;
    Ability* ability = payload ? payload->getValue() : nullptr;
    if (event && event->getId() == kEventAbilityWaiting) {
        // A null ability is passed on deliberately: cancelAbilitySelection uses the same call with
        // null to mean that nothing is selected. Activation below needs a real ability.
        onAbilitySelected(ability);
    } else if (event && event->getId() == kEventAbilityActivated && ability) {
        if (ability->use())
            afterAbilityUsed(ability);
    }
}

// An id added here needs its own case in handleEvent, or the event falls through to OfficeScene's
// handler.
void MinigameScene::registerEvents()
{
    OfficeScene::registerEvents();
    for (int id : {kEventAbilityCancelled, 20, kEventGameResumed, kEventBackToOffice, kEventRewardPopupClosed,
                   kEventTutorialNoteClosed, kEventDialogSectionFinished, kEventShowConfirmAbandon,
                   kEventBoingTutorialNote, kEventBossFightAnswer})
        MinigameEventBus::subscribe(this, id);
}

bool MinigameScene::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventAbilityCancelled:
        cancelAbilitySelection();
        return false;
    case 20:
        pause();
        return false;
    case kEventGameResumed:
        resume();
        return false;
    case kEventBackToOffice:
        setTouchEnabled(false);
        return false;
    case kEventRewardPopupClosed:
        // Two different summaries end with this one event. The flag, set only while a challenges
        // summary is up, sends the flow to the judgement; otherwise the newspaper's ending
        // follows.
        if (challengeSummaryShown)
            endStep(4);
        else
            afterNewspaperSummary();
        return false;
    case kEventDialogSectionFinished:
        onDialogClosed();
        return false;
    case kEventTutorialNoteClosed:
        updateTutorial();
        return false;
    case kEventShowConfirmAbandon:
        confirmAbandon();
        return false;
    case kEventBoingTutorialNote:
        // The note swells by a tenth and shrinks back, 0.2 s in all. Without a note on screen
        // nothing happens.
        if (CCNode* note = findChildByTag(80001))
            note->startAction(CCSequence::createFromPair(CCScaleTo::create(0.1f, 1.1f), CCScaleTo::create(0.1f, 1.0f)));
        return false;
    case kEventDialogueSkipped:
        // The skip button moves the dialogue on as a tap does.
        advanceDialogue();
        return false;
    case kEventBossFightAnswer:
        if (auto* payload = event->payloadAs<EventData<bool>>())
            onBossAnswer(payload->getValue());
        return false;
    default:
        return OfficeScene::handleEvent(event);
    }
}

// ---- abilities ----

void MinigameScene::afterAbilityUsed(Ability* ability)
{
    // Settles one successful use in a fixed order: payment, the case's record, task progress, then
    // the tab bar, which is refreshed last so that it shows the new amounts. Exactly one form of
    // payment applies. Resource costs come first, so a tool that has them does not lose stock as
    // well.
    if (!ability)
        return;
    if (!ability->getResourceCosts().empty()) {
        if (caseRecord)
            for (const auto& [resource, amount] : ability->getResourceCosts())
                // A counter never goes below 0, whatever the skills table offered.
                caseRecord->setResource(resource, std::max(0, caseRecord->getResource(resource) - amount));
    } else if (ability->getKind() == kToolKind) {
        // Bonus uses are spent before owned stock: with 1 bonus use and a quantity of 4, the first
        // use leaves 0 and 4, the second 0 and 3.
        if (ability->bonusUses > 0)
            --ability->bonusUses;
        else
            ability->setQuantity(std::max(0, ability->getQuantity() - 1));
    } else {
        ability->countUse();
    }
    if (caseRecord)
        caseRecord->recordAbilityUse(ability);
    for (Task* task : tasks) {
        // A target of -1 makes the task respond to any ability.
        const bool aimed = task->targetId == ability->getId() || task->targetId == -1;
        if (!aimed)
            continue;
        if (task->type == kTaskUseAbility && !task->done) {
            // Completion is announced only when addProgress reports it, and a task already done
            // takes no further progress, so it is not announced again from here.
            if (task->addProgress(1))
                postTaskCompleted(task);
        } else if ((task->type == kTaskAvoidAbility || task->type == kTaskAvoidShownAbility) && task->done) {
            // Avoid tasks work the other way round: done means still kept, so using the ability
            // while it is set announces a failure. The flag itself is not changed here.
            MinigameEventBus::post(new MinigameEventTaskFailed(new MinigameEventTaskFailed::Payload(task)));
        }
    }
    if (tabBar && ability->needsGuiRefresh())
        refreshGui();
}

void MinigameScene::cancelAbilitySelection()
{
    if (!selectedAbility)
        return;
    selectedAbility->cancelTargets();
    // The null selection is announced while selectedAbility still names the old ability; the
    // member is cleared last.
    onAbilitySelected(nullptr);
    selectedAbility = nullptr;
}

// Starts or restarts the wait after an ability. Stopping the tagged action first leaves just one
// pending end: a call for 1 s followed 0.4 s later by a call for 2 s ends at 2.4 s, not at 1 s.
void MinigameScene::finishAbilityAfter(float seconds)
{
    stopActionByTag(kAbilityWaitTag);
    abilityWait = true;
    CCAction* wait = CCSequence::createFromPair(
        CCDelayTime::create(seconds),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MinigameScene::onAbilityFinished)));
    wait->setTag(kAbilityWaitTag);
    startAction(wait);
}

void MinigameScene::onAbilityFinished()
{
    abilityWait = false;
    refreshGui();
}

// ---- the tab bar ----

void MinigameScene::buildTabBar()
{
    // The bar is given the top bar's height, or 0 when there is no top bar. If it cannot be made,
    // tabBar stays null and the scene runs without it.
    tabBar = TabbedGUI::create(caseRecord, minigameType, topBar ? topBar->getMinigameBarSize().height : 0.0f);
    if (!tabBar)
        return;
    tabBar->setPosition(CCPoint2D(kGuiX, kGuiY));
    addChild(tabBar, kTabBarZ);
}

CCRect2D MinigameScene::getGuiRect() const
{
    return tabBar ? tabBar->getBoundingBox() : CCRect2D(0, 0, 0, 0);
}

CCRect2D MinigameScene::getPlayAreaRect() const
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The area reaches the window's right edge, so its width comes to kPlayAreaWidth - kGuiX
    // whatever the window's width. Its height is the tab bar's, or the whole window's when there
    // is no bar.
    const float left = kGuiX + win.width - TabbedGUI::kPlayAreaWidth;
    const float height = tabBar ? tabBar->getContentSize().height : win.height;
    return CCRect2D(left, 0, win.width - left, height);
}

// Does nothing without a tab bar, as do the forwarding methods that follow; the rectangle getters
// then return an empty rectangle. This lets game logic call them in a scene built without a
// window.
void MinigameScene::refreshGui()
{
    if (tabBar)
        tabBar->refresh(true, true);
}

void MinigameScene::deselectFinalAbility()
{
    if (tabBar)
        tabBar->deselectFinalAbility();
}

void MinigameScene::setGuiTouchEnabled(bool on)
{
    if (tabBar)
        tabBar->setTouchEnabled(on);
}

void MinigameScene::setGuiPageButtonsTouchEnabled(bool on)
{
    if (tabBar)
        tabBar->setPageButtonsTouchEnabled(on);
}

void MinigameScene::highlightGuiTool(int abilityId)
{
    if (tabBar)
        tabBar->highlightTool(abilityId);
}

void MinigameScene::setSkillsTableLocked(bool locked)
{
    if (tabBar && tabBar->getBotPart())
        tabBar->getBotPart()->setTableLocked(locked);
}

void MinigameScene::setFinalAbilityEnabled(bool on)
{
    if (tabBar)
        tabBar->setFinalAbilityEnabled(on);
}

CCRect2D MinigameScene::getGuiHighlightRect() const
{
    return tabBar ? tabBar->getFinalAbilityRect() : CCRect2D(0, 0, 0, 0);
}

CCRect2D MinigameScene::getGuiToolCellRect(int abilityId) const
{
    return tabBar ? tabBar->getToolCellRect(abilityId) : CCRect2D(0, 0, 0, 0);
}

void MinigameScene::setGuiSwipeAllowed(bool allowed)
{
    if (tabBar)
        tabBar->setSwipeAllowed(allowed);
}

void MinigameScene::onExtraMovesBought(CCNode*, int) {}

void MinigameScene::onEnterTransitionDone()
{
    OfficeScene::onEnterTransitionDone();
    // The segment restarts once the transition has ended, not when the scene is constructed. The
    // main menu is left out.
    if (minigameType != MinigameTypeMainMenu)
        GlobalTimer::sharedTimer()->restartSegment();
}

void MinigameScene::removeOverlays()
{
    // Step 41 leaves several hands under one tag: take every one.
    for (int tag : {8000, 80001, 7999, 4018})
        while (findChildByTag(tag))
            removeChildByTag(tag, true);
}

// Opens at most one case file: while caseFile is set, further calls are ignored. The file is
// attached to the current minigame, which need not be this object, and without a current one
// nothing is created.
void MinigameScene::openCaseFile()
{
    if (caseFile || !caseRecord)
        return;
    MinigameScene* running = current();
    if (!running)
        return;
    caseFile = GameFlowFile::create(caseRecord, GameFlowFile::kModeMinigame);
    if (!caseFile)
        return;
    running->addChild(caseFile, kCaseFileZ);
    caseFile->prepareSlideIn();
    caseFile->slideIn();
}

// Launches one flying piece for each resource unit and keeps input off until they have landed.
// flyList holds the ids in launch order; onResourceArrived takes them off again and credits the
// case, so a counter rises only when its piece arrives.
void MinigameScene::flyResourcesToGui()
{
    if (!caseRecord)
        return;
    if (minigameType != MinigameTypeBoard && isNewspaperCase()) {
        // Counts are unrolled into single units: two of id 4 and one of id 7 give 4, 4, 7. The
        // source is cleared afterwards so that a second call does not launch them again.
        for (const auto& [id, count] : caseRecord->toBeSpawned)
            for (int k = 0; k < count; ++k)
                flyList.push_back(id);
        caseRecord->toBeSpawned.clear();
    }
    disableInput();
    if (flyList.empty()) {
        restoreInput();
        return;
    }
    const size_t n = flyList.size();
    // Input returns 0.2 s after the last landing. For five pieces that is 0.12 + 0.15 + 0.68 + 0.2
    // = 1.15 s.
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(static_cast<float>(n - 1) * kFlyStagger + kFlyLead + 2 * kFlyLeg + 0.2f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MinigameScene::restoreInput))));
    AudioManager::getInstance()->playEffect(kFlySound);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The start lies 27 points above the window's upper edge, so the pieces come in from outside.
    const CCPoint2D start(0.4f * win.width + 22, win.height + 27);
    TabbedGUITopPart* icons = tabBar ? tabBar->getTopPart() : nullptr;
    // One step below the top bar, so the pieces pass behind it.
    const int z = (topBar ? topBar->getZOrder() : kTopBarZ) - 1;
    for (size_t k = 0; k < n; ++k) {
        const float delay = kFlyStagger * static_cast<float>(k);
        const CCPoint2D end = worldToLocal(icons ? icons->getResourceIconPosition(flyList[k]) : CCPoint2D(0, 0));
        // An id without a picture still flies (unseen) so that its unit arrives.
        PuzzleDefinition* definition = caseRecord->getPuzzleDefinitionAt(flyList[k]);
        CCNode* image = definition ? static_cast<CCNode*>(DetSprite::createFromFrameName(definition->imageName))
                                   : CCNode::create();
        // Two nodes share the work: the outer one follows the path, while its child grows, shrinks
        // and spins about itself. The outer node stays hidden until the lead time is over.
        CCNode* piece = CCNode::create();
        piece->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        piece->setVisible(false);
        piece->setPosition(start);
        piece->addChild(image);
        image->setScale(0.1f);
        addChild(piece, z);

        // Through a point off the straight line, to the left of the way.
        const CCPoint2D way = end - start;
        // The perpendicular is the way turned a quarter to the left and scaled to length 1; a zero
        // length is caught before the division. For a way of (300, -400) the length is 500 and
        // left is (0.8, 0.6). The bulge is 500 * 0.1 + 200 = 250, so mid lies at start + (150,
        // -200) + (200, 150) = start + (350, -50).
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        const CCPoint2D left = length > 0 ? CCPoint2D(-way.y / length, way.x / length) : CCPoint2D(0, 0);
        const CCPoint2D mid = start + CCPoint2D(way.x / 2, way.y / 2) +
                              CCPoint2D(left.x * (length * 0.1f + 200), left.y * (length * 0.1f + 200));
        CCBezierControlPoints legA, legB;
        smoothLegs(start, mid, end, legA, legB);
        // Easing in on the first leg and out on the second makes the piece fastest at the middle
        // point, so it does not pause where the legs meet.
        piece->startAction(CCSequence::create(
            CCDelayTime::create(kFlyLead), CCToggleVisibility::create(), CCDelayTime::create(delay),
            CCEaseSineIn::create(CCBezierTo::create(kFlyLeg, legA)),
            CCEaseSineOut::create(CCBezierTo::create(kFlyLeg, legB)),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&MinigameScene::onResourceArrived)), nullptr));
        // The image waits delay + kFlyLead in one go, the same total as its parent's two waits;
        // change one and the other has to follow, or growth and flight drift apart.
        image->startAction(CCSequence::create(CCDelayTime::create(delay + kFlyLead),
                                              CCEaseSineIn::create(CCScaleTo::create(kFlyLeg, 1.5f)),
                                              CCEaseSineOut::create(CCScaleTo::create(kFlyLeg, 1.0f)), nullptr));
        // Runs beside the scaling: two full turns spread over both legs.
        image->startAction(CCSequence::createFromPair(CCDelayTime::create(delay + kFlyLead),
                                                      CCRotateBy::create(2 * kFlyLeg, 720)));
    }
}

// Credits the front of flyList without asking which piece arrived. This works because all flights
// last equally long and start in list order, so a change to a single piece's timing would credit
// the wrong resource.
void MinigameScene::onResourceArrived(CCNode* piece)
{
    if (flyList.empty())
        return;
    if (piece)
        piece->removeFromParent(true);
    const int id = flyList.front();
    flyList.erase(flyList.begin());
    caseRecord->setResource(id, caseRecord->getResource(id) + 1);
    if (tabBar && tabBar->getTopPart())
        tabBar->getTopPart()->refreshResource(id);
}

// ---- popups ----

void MinigameScene::showPopup(OfficePopup* popup)
{
    OfficeScene::showPopup(popup);
}

bool MinigameScene::bringsBackSuspended(int popupType) const
{
    // The shop and the purchase offer bring back the popup they covered (a buyback offer waiting for its answer).
    return popupType == OfficePopupShop || popupType == OfficePopupInAppConfirmation;
}

void MinigameScene::removePopup(OfficePopup* popup)
{
    if (!popup)
        return;
    // The handlers below may take the popup out of the tree, so an extra reference keeps it alive
    // until the last line.
    popup->retain();
    switch (popup->getPopupType()) {
    case OfficePopupFinalSolution:
        onSolved();
        break;
    case OfficePopupBuyMoreMoves:
        onBuyMoreMovesClosed();
        break;
    case OfficePopupChallengesSummary:
        MinigameEventBus::post(new MinigameEventSummaryPopupClosed());
        break;
    default:
        break;
    }
    // Checked after the handlers, since one of them may have opened another popup and made it
    // current; that one has to stay.
    if (currentPopup == popup)
        currentPopup = nullptr;
    popup->removeFromParent(true);
    popup->release();
}

// Clears the scene's plain pointers to a popup and leaves the node itself in the tree. Call it
// before the popup is removed, or the pointers could outlive it.
void MinigameScene::forgetPopup(OfficePopup* popup)
{
    if (popup && popup == currentPopup)
        currentPopup = nullptr;
    if (popup && popup == suspendedPopup)
        suspendedPopup = nullptr;
}

void MinigameScene::removeCurrentPopupByTag(int tag)
{
    // A popup removed by its tag is not the current one any more.
    forgetPopup(dynamic_cast<OfficePopup*>(findChildByTag(tag)));
    removeChildByTag(tag, true);
}

void MinigameScene::confirmAbandon()
{
    showConfirm(ConfirmPopup::kModeAbandon);
}

// The new popup is created before the old one with the same tag is removed, so a failed creation
// leaves the old one in place, and two confirmations never stand together.
void MinigameScene::showConfirm(int mode)
{
    ConfirmPopup* popup = ConfirmPopup::create(this, mode);
    if (!popup)
        return;
    removeCurrentPopupByTag(kConfirmPopupTag);
    addChild(popup, kConfirmPopupZ, kConfirmPopupTag);
    popup->open(0.0f);
    currentPopup = popup;
}

// ---- end steps ----

bool MinigameScene::allTasksDone() const
{
    // Open tasks of level 2 or 3 do not count against the player here, whereas endOrOfferBuyback
    // accepts no open judged task. An empty list counts as done.
    for (const Task* task : judgedTasks)
        if (!task->done && task->level != 2 && task->level != 3)
            return false;
    return true;
}

// The steps are: 3 shows the challenges summary, 4 judges the result, 5 lets a contact speak, 6 is
// success, 7 is failure and 8 leaves. The step is stored before it is carried out because
// finishDialogSection reads it later to decide what follows the dialogue that a step opened.
void MinigameScene::endStep(int step)
{
    currentEndStep = step;
    writeGameTrace("end step " + std::to_string(step));
    switch (step) {
    case 3:
        // A summary that cannot be made would leave the end steps stuck here: the judgement follows at once.
        if (!showChallengesSummary(false))
            endStep(4);
        break;
    case 4:
        removeChildByTag(7999, true);
        removeChildByTag(8000, true);
        // Once the judgement begins, a later reward-popup event must no longer be taken for the
        // end of the challenges summary.
        challengeSummaryShown = false;
        evaluateEnd();
        break;
    case 5:
        setTouchEnabled(true);
        break;
    case 6:
        onSuccess();
        break;
    case 7:
        onFail();
        break;
    case 8:
        stepFinish();
        break;
    default:
        break;
    }
}

// Returns true only when a popup is really up and the caller can wait for it to close. With no
// finished challenge, or no popup, the flag stays false and endStep goes straight to the
// judgement.
bool MinigameScene::showChallengesSummary(bool leaveToOffice)
{
    challengeSummaryShown = false;
    const bool anyDone = std::any_of(tasks.begin(), tasks.end(),
                                     [](const Task* task) { return task->kind == kTaskKindChallenge && task->done; });
    ChallengesSummaryPopup* popup = anyDone ? ChallengesSummaryPopup::create(this, leaveToOffice) : nullptr;
    if (!popup)
        return false;
    challengeSummaryShown = true;
    addChild(popup, popupZ());
    currentPopup = popup;
    popup->open(0.0f);
    return true;
}

void MinigameScene::stepFinish()
{
    // The two flags together tell the outcome: failurePath alone means a failure that was bought
    // back, both mean one that stands. Closing the open tasks here lets the allTasksDone test
    // further down pass.
    if (failurePath && !failureStands) {
        // A paid buyback solves the minigame: every open judged task counts as done.
        for (Task* task : judgedTasks)
            if (!task->done)
                task->setDone(true);
        if (caseRecord)
            caseRecord->hadBuyback = true;
    }
    setTouchEnabled(false);
    // A filled minigame leaves before any failure, analytics or follow-up is considered.
    if (filled) {
        leaveFor(kNoFurtherStep, caseRecord, 0, 3, false);
        return;
    }
    // A newspaper case skips this exit even when it failed, because it still has its summary to
    // show.
    if (failurePath && failureStands && !isNewspaperCase()) {
        if (caseRecord)
            caseRecord->setFailed(true);
        leaveFor(kNoFurtherStep, caseRecord, 2, 4, false);
        return;
    }
    if (minigameType == MinigameTypeBoard && fingerDistance > 0)
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeDistanceTraced(new AnalyticsEvent, fingerDistance));
    for (const std::string& source : bonusCandySources)
        IOSWrapper::logAnalyticsEvent(
            AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, caseRecord ? caseRecord->id : -1, source, userLevel()));
    // Emptied after logging, so that another pass through this step does not report the same
    // sources twice.
    bonusCandySources.clear();
    if (!caseRecord)
        return;
    if (isNewspaperCase()) {
        // A newspaper case does not leave from here; it waits under its summary, and the
        // reward-popup event continues in afterNewspaperSummary.
        SummaryPopup* summary = SummaryPopup::create(this, caseRecord);
        if (summary) {
            addChild(summary, popupZ());
            currentPopup = summary;
            summary->open();
        }
        return;
    }
    // The branches below are tried in order. The special case wins over open tasks, open tasks end
    // in the same style 4 as a failure, and only then does the next type count: style 2 for a
    // board, 5 for another minigame, 3 when no step is left.
    const int next = caseRecord->getCurrentMinigameType();
    if (caseRecord->id == kCaseWithFilledFollowers)
        leaveFor(next, caseRecord, 2, 3, true);
    else if (!allTasksDone())
        leaveFor(kNoFurtherStep, caseRecord, 2, 4, false);
    else if (next == MinigameTypeBoard)
        leaveFor(MinigameTypeBoard, caseRecord, 2, 2, false);
    else if (next != kNoFurtherStep)
        leaveFor(next, caseRecord, 2, 5, false);
    else
        leaveFor(kNoFurtherStep, caseRecord, 2, 3, false);
}

// Decides between finishing, offering a buyback and failing. With nothing judged, or everything
// done, it finishes at once. Newspaper cases never get the offer, and neither does a player for
// whom isCaseSixSolved is false.
void MinigameScene::endOrOfferBuyback()
{
    bool allDone = true;
    for (const Task* task : judgedTasks)
        allDone = allDone && task->done;
    if (allDone) {
        endStep(8);
        return;
    }
    if (!isNewspaperCase() && isCaseSixSolved()) {
        showBuybackPopup();
        return;
    }
    // Both flags have to be set before step 7, because the failure's dialogue leads on to
    // stepFinish, which reads them.
    failureStands = true;
    failurePath = true;
    endStep(7);
}

void MinigameScene::showBuybackPopup()
{
    MinigameBuybackPopup* popup = MinigameBuybackPopup::create(caseRecord, this);
    // Only the path is marked here; the answer settles the rest. contact clears failureStands and
    // onBuybackDeclined sets it.
    failurePath = true;
    if (!popup)
        return;
    removeCurrentPopupByTag(kBuybackPopupTag);
    addChild(popup, popupZ(), kBuybackPopupTag);
    popup->open(0.0f);
    currentPopup = popup;
    // Play stays untouchable while the offer is open. Both answers turn touches on again, a
    // purchase through step 5 and a refusal directly.
    setTouchEnabled(false);
}

// Shared by both ways of buying back. balanceKey names the profile value that pays and counter the
// top bar's display of it, so the two must belong together.
void MinigameScene::contact(int contactKind, int price, int balanceKey, int counter, const char* textKey)
{
    if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile()) {
        const int balance = profile->getInt(balanceKey);
        if (balance >= price) {
            profile->setInt(balanceKey, balance - price);
            TopBar::bumpCounter(true, counter, true);
        }
    }
    failureStands = false;
    TopBar::closeOptions();
    removeCurrentPopupByTag(kBuybackPopupTag);
    // With no further minigame in the case, this was its last one, and the case remembers that it
    // ended through a buyback.
    if (caseRecord && caseRecord->getCurrentMinigameType() == kNoFurtherStep)
        caseRecord->lastGameBoughtBack = true;
    // The line opens before step 5 is set, which works because a dialogue never ends inside the
    // call that opens it, not even when its frame cannot be made. When it does end,
    // finishDialogSection finds step 5 and goes on to success.
    showContactLine(contactKind, textKey);
    endStep(5);
}

// The police are paid in sugar and the criminals, below, in money. Without a case the price is 0.
void MinigameScene::contactPolice()
{
    contact(DialogFrame::kContactPolice, caseRecord ? caseRecord->getPoliceBuybackPrice() : 0, ProfileValueSugar, TopBarCandy,
            "SOLVE_CONTACT_POLICE");
}

void MinigameScene::contactCriminals()
{
    contact(DialogFrame::kContactCriminal, caseRecord ? caseRecord->getThiefBuybackPrice() : 0, ProfileValueMoney, TopBarMoney,
            "SOLVE_CONTACT_CRIME");
}

void MinigameScene::onBuybackDeclined()
{
    removeCurrentPopupByTag(kBuybackPopupTag);
    setTouchEnabled(true);
    // Makes the failure final, so that stepFinish takes the failure exit instead of closing the
    // open tasks.
    failureStands = true;
    endStep(7);
}

void MinigameScene::confirmBuybackRefusal()
{
    showConfirm(ConfirmPopup::kModeBuyback);
}

void MinigameScene::backToOffice()
{
    MinigameEventBus::post(new EventBackToOffice());
    // No case is passed on, and the departure records that.
    leaveFor(kNoFurtherStep, nullptr, 0, 4, false);
}

void MinigameScene::leaveFor(int destination, Case* forCase, int officeMode, int style, bool fillFlag)
{
    // Recorded before any check, so the outcome can be read even when no handler or director
    // exists to act on it.
    departure = {destination, officeMode, style, fillFlag, forCase != nullptr};
    writeGameTrace("minigame leaves for " + std::to_string(destination) + " mode " + std::to_string(officeMode) +
                   " style " + std::to_string(style));
    if (!leaveHandler() || !CCDirector::hasInstance())
        return;
    CCScene* running = CCDirector::instance()->getRunningScene();
    // The handler is called only while this scene hangs directly under the running one, so a scene
    // already replaced or never shown cannot cause a switch.
    if (running && getParent() == running)
        leaveHandler()(destination, forCase, officeMode, style, fillFlag);
}

// ---- dialogue ----

namespace {

// Over the minigame while a dialogue is open: every tap reaches the frame, none the play below it. Popups opened
// over the dialogue still come first.
class DialogTapLayer : public CCLayer {
public:
    explicit DialogTapLayer(MinigameScene* owner) : owner(owner) {}
    static DialogTapLayer* create(MinigameScene* owner)
    {
        auto* layer = new DialogTapLayer(owner);
        if (!layer->init()) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchPriority(MinigameScene::kDialogTouchPriority);
        layer->setTouchEnabled(true);
        return layer;
    }
    bool touchBegan(CCTouch*, CCEvent*) override
    {
        owner->advanceDialogue();
        return true;
    }

private:
    // Not retained. The layer is a child of the dialogue frame, which is a child of this scene, so
    // the owner normally outlives it.
    MinigameScene* owner;
};

} // namespace

void MinigameScene::showDialogSection(const std::string& section, int index)
{
    // Refuses a second dialogue while one is open or waiting to end, and a repeat of the index
    // being shown. finishDialogSection resets that index to 0, so callers need a non-zero one;
    // showContactLine can use 0 because it bypasses this test.
    if (index == shownDialogIndex || dialogFrame || dialogPending || isNewspaperCase())
        return;
    if (caseRecord)
        StringDatabase::getInstance()->loadCaseTexts(caseRecord->textFile);
    const std::vector<DialogLine>* lines = StringDatabase::getInstance()->findCaseText(section);
    if (!lines) {
        // The end steps wait for the section's end: a missing one ends on the next frame, as if read.
        gameLog("minigame: dialogue section %s is missing; it ends at once", section.c_str());
        openDialogue(section, index, nullptr);
        return;
    }
    if (DialogFrame* frame = openDialogue(section, index, lines))
        frame->setDialogue(lines, false);
}

// Common start for case sections and contact lines. It switches off the menu and the final
// ability, which onDialogClosed gives back. Null lines, or a frame that cannot be made, lead to a
// null result and an end on the next frame, so the caller fills in text only when it gets a frame.
DialogFrame* MinigameScene::openDialogue(const std::string& name, int index, const std::vector<DialogLine>* lines)
{
    TopBar::disableMenu();
    TopBar::closeOptions();
    setFinalAbilityEnabled(false);
    shownDialogIndex = index;
    shownDialogSection = name;
    // A second copy of the index: shownDialogIndex can be reset early, while this one is kept for
    // finishDialogSection.
    pendingDialogIndex = index;
    writeGameTrace("dialogue " + name);
    DialogFrame* frame = lines ? DialogFrame::create(DialogFrame::kStyleDarken, kDialogWidth, kDialogHeight) : nullptr;
    if (!frame) {
        dialogPending = true;
        // An action, not a one-shot timer: a dialogue opened while the last one ends keeps its own.
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.0f),
            CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MinigameScene::runPendingDialogEnd))));
        return nullptr;
    }
    const CCSize2D win = CCDirector::instance()->getWinSize();
    frame->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    if (DialogTapLayer* taps = DialogTapLayer::create(this)) {
        // The frame stands at the window's middle, so the layer is moved back by half a window to
        // cover all of it: in a 1024 x 768 window the frame is at (512, 384) and the layer at
        // (-512, -384) inside it.
        taps->setPosition(CCPoint2D(-win.width / 2, -win.height / 2));
        frame->addChild(taps, -10);
    }
    addChild(frame, kDialogZ);
    dialogFrame = frame;
    dialogClosing = false;
    return frame;
}

void MinigameScene::showContactLine(int contact, const char* textKey)
{
    // Empty but not null: null would make openDialogue skip the frame and end the dialogue unseen.
    static const std::vector<DialogLine> noLines;
    // The contact speaks one literal line; the frame is the same as a section's.
    if (DialogFrame* frame = openDialogue(textKey, 0, &noLines))
        frame->showSingleLine(contact, StringDatabase::getInstance()->getText(textKey));
}

// Serves both taps and the skip button. Nothing more happens until advance() returns true, which
// ends the section; dialogClosing then swallows further taps until the frame is gone.
void MinigameScene::advanceDialogue()
{
    if (!dialogFrame || dialogClosing || !dialogFrame->advance())
        return;
    // The frame goes on the next frame: the tap or the skip button that ended it is still being served.
    dialogClosing = true;
    dialogFrame->setVisible(false);
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.0f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&MinigameScene::closeDialogFrame))));
}

void MinigameScene::closeDialogFrame()
{
    if (!dialogFrame)
        return;
    dialogFrame->removeFromParent(true);
    // Cleared before the section is finished, because whatever follows may open the next dialogue
    // and showDialogSection refuses while a frame is set.
    dialogFrame = nullptr;
    dialogClosing = false;
    finishDialogSection();
}

void MinigameScene::runPendingDialogEnd()
{
    if (dialogPending)
        finishDialogSection();
}

// Both endings meet here, the closed frame and the dialogue that never had one. The index and the
// name are copied and the state reset before the event is posted, since a listener may open
// another dialogue and overwrite the members.
void MinigameScene::finishDialogSection()
{
    dialogPending = false;
    const int index = pendingDialogIndex;
    const std::string section = shownDialogSection;
    shownDialogIndex = 0;
    MinigameEventBus::post(new MinigameEventDialogSectionFinished(
        new MinigameEventDialogSectionFinished::Payload(section)));
    // In the boss sequence the next move comes from onDialogClosed, so the end steps below must
    // not run as well.
    if (bossSequence)
        return;
    // After a buyback the contact's line ends in step 5 and leads to 6; the success dialogue then
    // ends in step 6 and leads to 8. Index 2 matters only outside these steps.
    if (currentEndStep == 5)
        endStep(6);
    else if (currentEndStep == 6 || currentEndStep == 7)
        endStep(8);
    else if (index == 2)
        afterEndDialogue();
}

// Reached through the finished-section event. Outside the boss sequence it returns the controls
// that openDialogue took. Inside it they stay off, and either the sequence ends after its last
// section or the next question appears.
void MinigameScene::onDialogClosed()
{
    if (!bossSequence) {
        TopBar::enableMenu();
        setFinalAbilityEnabled(true);
        return;
    }
    // The frame has gone already (closeDialogFrame).
    if (lastBossDialogue) {
        shownDialogIndex = 0;
        endStep(8);
        return;
    }
    showBossFightDialogue();
}

void MinigameScene::startBossDialog()
{
    if (caseRecord)
        StringDatabase::getInstance()->loadCaseTexts(caseRecord->textFile);
    // Set before the section is shown, so that its end is already treated as part of the sequence,
    // even if its text is missing.
    bossSequence = true;
    showDialogSection("BossDialog1", 1);
}

// bossAnswers counts the right answers and is also the index of the next decision to ask. An
// answer comes back as an event to onBossAnswer, which removes this dialogue by its tag.
void MinigameScene::showBossFightDialogue()
{
    ProfileManager* profiles = ProfileManager::getInstance();
    // A workbook with fewer decisions than the sequence asks ends the sequence as won.
    if (bossAnswers >= profiles->countBossDecisions() || bossAnswers >= kBossDecisions) {
        gameLog("minigame: boss decision %d is missing; the boss sequence ends", bossAnswers);
        endStep(8);
        return;
    }
    // A decision no answer wins would hold every touch for ever: treated as missing.
    BossDecision* decision = profiles->getBossDecision(bossAnswers);
    if (!decision || !decision->canBeWon()) {
        gameLog("minigame: boss decision %d cannot be answered right; the boss sequence ends", bossAnswers);
        endStep(8);
        return;
    }
    BossFightDialogue* dialogue = BossFightDialogue::create(decision);
    TopBar::disableMenu();
    TopBar::closeOptions();
    setFinalAbilityEnabled(false);
    if (!dialogue)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    dialogue->setPosition({win.width / 2, win.height / 2});
    addChild(dialogue, kDialogZ, kBossFightTag);
}

void MinigameScene::onBossAnswer(bool correct)
{
    // All boss sections use index 1, and showDialogSection would refuse a repeat of the index
    // still marked as shown.
    shownDialogIndex = 0;
    removeChildByTag(kBossFightTag, true);
    char section[32];
    if (correct) {
        // The first right answer leads to BossDialog2. The third leads to BossDialog4 and marks it
        // as the last, after which onDialogClosed ends the minigame.
        ++bossAnswers;
        lastBossDialogue = bossAnswers == kBossDecisions;
        std::snprintf(section, sizeof section, "BossDialog%i", bossAnswers + 1);
    } else {
        // A wrong answer leaves the count alone: failing the second question shows BossFail2, and
        // then the same question returns. The case is also marked as if it had been bought back.
        if (caseRecord)
            caseRecord->hadBuyback = true;
        std::snprintf(section, sizeof section, "BossFail%i", bossAnswers + 1);
    }
    showDialogSection(section, 1);
}
