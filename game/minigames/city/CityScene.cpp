/*
 * Plays the city step of a case: the player reads hints, reveals map blocks and names one block as
 * the solution. The scene sits between the map, the hints table, the hint bubble and the
 * abilities. Picked blocks and hints are handed to the waiting ability, and abilities act back on
 * the map through the scene's forwarding methods. A solution passes from solveWithBlock over a
 * short glide to showFinalSolution, which stores the verdict that the end steps read. Picks and
 * active hints share the map's highlights, so starting a pick clears the hints first. In the
 * tutorial case updateTutorial is called again after player steps and finds its place from the
 * stored step statuses.
 */
#include "game/minigames/city/CityScene.h"

#include <algorithm>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCScene.h"
#include "engine/render/CCSprite.h"
#include "engine/render/CCTMXLayer.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/CCTextureCache.h"
#include "game/caseflow/DialogScript.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialNote.h"
#include "game/minigames/city/CityHintInfoFrame.h"
#include "game/minigames/city/CityHintsTable.h"
#include "game/minigames/city/CityMap.h"
#include "game/minigames/city/CityMapDefinition.h"
#include "game/minigames/city/CityPick.h"
#include "game/minigames/city/DetectiveTMXTiledMap.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/ActionManager.h"
#include "game/rules/FlowActions.h"
#include "game/rules/Task.h"
#include "game/ui/FinalSolutionPopup.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/TabbedGUITopPart.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

// Statuses of a tutorial step; 0 means that it has not been offered yet, which is what offerStep
// tests for.
constexpr int kStepShown = 1;
constexpr int kStepDone = 2;
constexpr int kTutorialWindowZ = 29;
constexpr int kTutorialHandZ = 30;
constexpr float kFocusDuration = 0.5f;
// Slightly longer than kFocusDuration, so the solution card opens after the map has stopped
// gliding.
constexpr float kSolutionDelay = 0.51f;
constexpr int kPlaceCheckZ = 100;

TutorialManager* tutorial()
{
    return TutorialManager::sharedManager();
}

int status(int step)
{
    return tutorial()->stepStatus(step);
}

void markDone(int step)
{
    tutorial()->setStepStatus(step, kStepDone);
}

bool isShownNow(int step)
{
    // Both tests are needed: a step that is done may still be the current one, and a shown one may
    // have been followed by another.
    return tutorial()->currentStep == step && status(step) == kStepShown;
}

// The first line of a case text entry in the current language and the detective's gender.
std::string firstCaseLine(const std::string& key)
{
    const std::vector<DialogLine>* lines = StringDatabase::getInstance()->findCaseText(key);
    // A missing key, an entry without lines and a line without texts all give an empty string, so
    // callers need no check of their own.
    if (!lines || lines->empty() || lines->front().texts.empty())
        return std::string();
    const std::vector<DialogText>& texts = lines->front().texts;
    const size_t language = static_cast<size_t>(StringDatabase::getInstance()->getLanguage());
    // A language without its own text falls back on the first one: with two texts, language 3
    // reads text 0.
    return getGenderText(texts[language < texts.size() ? language : 0]);
}

} // namespace

// Works on UTF-8. Bytes of the form 10xxxxxx continue a character, so the loop steps back to the
// character's first byte before cutting. For "ab" followed by a two-byte character the size is 4,
// end goes from 3 to 2, and "ab" is left. A text of one character becomes empty.
std::string dropLastCharacter(const std::string& text)
{
    if (text.empty())
        return text;
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CityScene::CityScene(Case* caseRecord, bool fillFlag) : MinigameScene(MinigameTypeCity, caseRecord, fillFlag) {}

CityScene* CityScene::create(Case* caseRecord, bool fillFlag)
{
    // The tab bar's hints tab holds the case's hints; the scene takes the table over once it is built.
    TabbedGUIBotPart::hintsTableMaker() = [](Case* c, int, float width, float height) -> DetectiveTableNode* {
        // The lambda captures nothing, so it can stay installed after this scene is gone. It
        // passes a null scene to the table; buildHintsTable sets the real one later.
        CityMapDefinition* definition = c->getCityMapDefinition();
        const std::vector<Hint*> hints = definition ? definition->getHints() : std::vector<Hint*>();
        return CityHintsTable::create(c, nullptr, hints, width, height);
    };
    auto* scene = new CityScene(caseRecord, fillFlag);
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    scene->release();
    return nullptr;
}

CityScene::~CityScene()
{
    // The hints belong to the map definition and not to the scene, so active and shown flags left
    // set here would still be set when the map is played again.
    clearActiveHints();
}

bool CityScene::init()
{
    Case* caseRecord = getCase();
    if (!caseRecord)
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    setContentSize(win);
    // Skills that set the discounts and flags act before the map is built.
    useStartUpAbilities();

    guiSize_ = CCSize2D(kHintsPanelWidth, win.height);
    // The real panel's size replaces the default width. This must come before positionCentring,
    // which uses guiSize_ to find the middle of the free area.
    if (auto* panel = dynamic_cast<CCNode*>(getTabBar()))
        guiSize_ = panel->getContentSize();
    map_ = CityMap::create(caseRecord, this);
    if (!map_)
        return false;
    // The map starts with its middle block centred; positionCentring reads the tile's place from
    // map_, so the map must exist by now.
    map_->setPosition(positionCentring(map_->getMapWidth() / 2, map_->getMapHeight() / 2));
    map_->computePanBounds();
    addChild(map_, 1);

    if (CityMapDefinition* definition = caseRecord->getCityMapDefinition()) {
        // The order matters: resetRun sets each hint's discount to 0, so applying the discounts
        // first would lose them.
        definition->resetRun();
        if (hintDiscountAmount_ > 0)
            applyHintDiscounts();
    }

    endStep(1);
    registerEvents();
    if (TabbedGUI* bar = getTabBar())
        if (TabbedGUITopPart* top = bar->getTopPart())
            top->refresh();
    buildHintsTable();
    loadObjectiveText();
    if (hintsTable_) {
        hintsTable_->setStoryText(objectiveText_);
        hintsTable_->reloadTable();
        hintsTable_->scrollToTop();
    }
    refreshGui();

    CityMapDefinition* definition = caseRecord->getCityMapDefinition();
    Hint* first = nullptr;
    // The list returned by getHints is a temporary copy, but the hint itself is owned by the
    // definition, so the pointer stays good after the copy is gone.
    if (definition && definition->getHintCount() > 0)
        first = definition->getHints().front();
    hintBubble_ = CityHintInfoFrame::create(dropLastCharacter(objectiveText_), first, caseRecord);
    if (hintBubble_) {
        hintBubble_->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        // The anchor is the top edge, so the bubble starts just above the screen: with a window
        // 640 high and a bubble 60 high its top is at 700 and its bottom at 640. showHintBubble
        // slides it down from there.
        hintBubble_->setPosition(CCPoint2D(guiSize_.width + (win.width - guiSize_.width) / 2,
                                           win.height + hintBubble_->getContentSize().height));
        addChild(hintBubble_, kHintBubbleZ);
    }
    setTouchEnabled(true);
    return true;
}

// Runs before map_ exists, so whatever a passive ability sets has to be kept in the scene until
// init uses it, as setHintDiscount does with its two numbers.
void CityScene::useStartUpAbilities()
{
    for (Ability* ability : getPassiveAbilities())
        ability->use();
}

void CityScene::buildHintsTable()
{
    CityMapDefinition* definition = getCase()->getCityMapDefinition();
    const std::vector<Hint*> hints = definition ? definition->getHints() : std::vector<Hint*>();
    // The hints tab of the tab bar holds the table when it makes one; otherwise the scene hosts it on the left,
    // under the top bar.
    if (TabbedGUI* bar = getTabBar())
        if (TabbedGUIBotPart* bottom = bar->getBotPart()) {
            bottom->selectCategory(TabCategoryHints, false);
            // The cast gives null when the tab holds no table or one of another type; the code
            // then goes on to build the scene's own table below.
            hintsTable_ = dynamic_cast<CityHintsTable*>(bottom->getCurrentTable());
            if (hintsTable_) {
                hintsTable_->setScene(this);
                return;
            }
        }
    const float height = guiSize_.height - getTopBarHeight();
    hintsTable_ = CityHintsTable::create(getCase(), this, hints, guiSize_.width, height);
    if (hintsTable_) {
        hintsTable_->setPosition(CCPoint2D(0, 0));
        addChild(hintsTable_, kTabBarZ);
    }
}

void CityScene::loadObjectiveText()
{
    Case* caseRecord = getCase();
    // A newspaper case has an objective of its own: case 12 looks for "12_OBJECTIVE", while other
    // cases share the key "CityGoal".
    const std::string key = isNewspaperCase() ? std::to_string(caseRecord->id) + "_OBJECTIVE" : "CityGoal";
    // The transition has loaded the script the step plays (the newspapers' own for a newspaper case).
    if (!StringDatabase::getInstance()->findCaseText(key))
        StringDatabase::getInstance()->loadCaseTexts(caseRecord->textFile);
    objectiveText_ = firstCaseLine(key);
}

void CityScene::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    // When this dialogue closes, onDialogClosed calls updateTutorial, so the first tutorial step
    // or unlock popup waits until the player has read it.
    showDialogSection("CityStart", 1);
    if (isNewspaperCase())
        flyResourcesToGui();
}

bool CityScene::touchBegan(CCTouch*, CCEvent*)
{
    // An open dialogue frame takes its own taps: each advances it, the last closes it.
    if (hasDialogueOpen())
        return true;
    if (!isTutorialCase())
        return false;
    // Step 318 ends with a tap anywhere, and that tap is used up here by returning true.
    if (tutorial()->currentStep == 318) {
        markDone(318);
        updateTutorial();
        return true;
    }
    // Step 313 ends with a tap too, but only after step 305 is done, and the method still returns
    // false, so the touch is not claimed and can go on to the map.
    if (status(305) == kStepDone && isShownNow(313)) {
        markDone(313);
        updateTutorial();
    }
    return false;
}

void CityScene::onDialogClosed()
{
    MinigameScene::onDialogClosed();
    // The result dialogues and those of the end steps lead on to the end; any other goes back to the map.
    const std::string& section = getLastDialogSection();
    if (section != "CitySuccess" && section != "CityFail" && getCurrentEndStep() < 5)
        updateTutorial();
}

void CityScene::relocalize()
{
    MinigameScene::relocalize();
    if (!hintsTable_)
        return;
    // The text has to be fetched in the new language before the table is reloaded, or the story
    // row would be drawn with the old one.
    loadObjectiveText();
    hintsTable_->setStoryText(objectiveText_);
    hintsTable_->reloadTable();
}

// Unlock popups wait while a tutorial note is on screen.
bool CityScene::canShowUnlockPopup()
{
    return findChildByTag(kTutorialNoteTag) == nullptr;
}

void CityScene::registerEvents()
{
    for (int id : {kEventAbilityActivated, kEventAbilityWaiting, kEventCityBlockSelected, kEventHintActivated,
                   kEventResourceChanged, kEventHintBought})
        MinigameEventBus::subscribe(this, id);
}

bool CityScene::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventAbilityActivated:
    case kEventAbilityWaiting:
        takeAbilityEvent(event);
        return false;
    case kEventHintBought:
        // Step 302 asks for two purchases, the second and the third hint, in either order. After
        // each one its row is locked and its own hand removed; the step ends once both are usable.
        // If only the third is bought, its hand goes and the one at the second stays.
        if (isTutorialCase() && tutorial()->currentStep == 302) {
            const std::vector<Hint*> hints = getCase()->getCityMapDefinition()
                                                 ? getCase()->getCityMapDefinition()->getHints()
                                                 : std::vector<Hint*>();
            const bool second = hints.size() > 1 && hints[1]->isUsable();
            const bool third = hints.size() > 2 && hints[2]->isUsable();
            if (second) {
                setHintRowTouchable(1, false);
                removeChildByTag(kHandTag, true);
            }
            if (third) {
                setHintRowTouchable(2, false);
                removeChildByTag(kSecondHandTag, true);
            }
            if (second && third) {
                markDone(302);
                updateTutorial();
            }
        }
        return false;
    case kEventHintActivated: {
        auto* payload = event->payloadAs<EventData<Hint*>>();
        // A missing payload is passed on as null, which onHintActivated takes as a request to
        // switch off the active hints.
        onHintActivated(payload ? payload->getValue() : nullptr);
        return false;
    }
    case kEventCityBlockSelected:
        if (auto* payload = event->payloadAs<EventData<CityBlock*>>())
            onBlockPicked(payload->getValue());
        return false;
    case kEventResourceChanged:
        if (TabbedGUI* bar = getTabBar())
            if (TabbedGUITopPart* top = bar->getTopPart())
                if (auto* payload = event->payloadAs<EventData<int>>())
                    top->refreshResource(payload->getValue());
        return false;
    default:
        return MinigameScene::handleEvent(event);
    }
}

// ---- input ----

void CityScene::cancelAbilitySelection()
{
    MinigameScene::cancelAbilitySelection();
    if (map_)
        map_->clearHighlights();
}

// Stops the scene's own touches as well as the map's. disableInput, by contrast, leaves the scene
// listening, so touchBegan still runs there.
void CityScene::pause()
{
    setTouchEnabled(false);
    if (map_)
        map_->setTouchEnabled(false);
}

void CityScene::resume()
{
    setTouchEnabled(true);
    if (map_)
        map_->setTouchEnabled(true);
}

void CityScene::disableInput()
{
    if (hintsTable_)
        hintsTable_->setTouchEnabled(false);
    if (map_)
        map_->setTouchEnabled(false);
}

void CityScene::enableInput()
{
    if (hintsTable_)
        hintsTable_->setTouchEnabled(true);
    if (map_)
        map_->setTouchEnabled(true);
}

bool CityScene::canSelectAbility()
{
    // While a reveal is still running no ability may be chosen, as it could start a second one on
    // the same map. Without a map there is nothing to wait for.
    return !map_ || map_->isRevealIdle();
}

void CityScene::refreshGui()
{
    MinigameScene::refreshGui();
    if (hintsTable_)
        hintsTable_->reloadTable();
}

// ---- picking ----

void CityScene::onAbilitySelected(Ability* ability)
{
    if (!ability) {
        // Reads pickTargetKind before it is zeroed below. Highlights of a kind 7 pick are left
        // standing; those of other kinds are removed with the selection.
        if (pickTargetKind != 7 && map_)
            map_->clearHighlights();
        selectedAbility = nullptr;
        picking = 0;
        pickTargetKind = 0;
        if (map_)
            map_->setMode(CityMapModeNone);
        return;
    }
    // Hint highlights would mix with the marks of pickable blocks, so hints and their bubble go
    // before the ability marks anything.
    clearActiveHints();
    resetHintDisplay(true);
    selectedAbility = ability;
    ability->beginPicking();
    // An ability that needs no pick stays selected but leaves picking and the map's mode as they
    // are.
    if (!ability->isInteractive())
        return;
    picking = 1;
    picksRemaining = ability->getPickCount();
    // The first action alone decides what kind of target is picked, for however many picks the
    // ability takes.
    Action* first = ability->getAction(0);
    pickTargetKind = first ? first->getTargetKind() : 0;
    if (!map_ || !first)
        return;
    // The target kind chooses the map's touch mode: 6 and 11 accept a tap on a highlighted block,
    // 7 a tap on an enabled one, and 12 needs a held touch. Kind 5 falls to the default, because
    // its picks are hint rows and arrive through pickHint.
    switch (pickTargetKind) {
    case 6:
        map_->setMode(CityMapModeSearchPick);
        map_->clearHighlights();
        map_->highlightForAction(first->getTypeId());
        break;
    case 7:
        map_->setMode(CityMapModeAnyPick);
        map_->highlightForAction(first->getTypeId());
        break;
    case 11:
        map_->setMode(CityMapModePlacePick);
        map_->highlightForAction(first->getTypeId());
        break;
    case 12:
        map_->setMode(CityMapModeSolvePick);
        map_->clearHighlights();
        map_->highlightForAction(first->getTypeId());
        if (isTutorialCase()) {
            // Choosing the solving ability ends whichever of these steps is current. The flag
            // delays updateTutorial until the loop is over, so the statuses are settled before the
            // next step is looked for.
            bool advanced = false;
            for (int step : {306, 314, 307})
                if (tutorial()->currentStep == step) {
                    markDone(step);
                    advanced = true;
                }
            if (advanced)
                updateTutorial();
        }
        break;
    default:
        break;
    }
}

void CityScene::onBlockPicked(CityBlock* block)
{
    if (picking != 1 || !selectedAbility || !block)
        return;
    Ability* ability = selectedAbility;
    // Targets are handed over one at a time, as they are picked. With two picks to make, the first
    // brings picksRemaining to 1 and returns; the second brings it to 0, announces the ability as
    // activated and ends the selection.
    ability->passPickedTargets({CityPick::create(block)});
    if (--picksRemaining > 0)
        return;
    MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
    onAbilitySelected(nullptr);
}

// A waiting ability that picks a hint (target kind 5) takes a tap on a usable hint row.
bool CityScene::pickHint(Hint* hint)
{
    // Returns true only when the tap was used as a pick, so the caller can tell it from an
    // ordinary tap on the row. A hint that is not usable cannot be picked.
    if (picking != 1 || !selectedAbility || pickTargetKind != 5 || !hint || !hint->isUsable())
        return false;
    Ability* ability = selectedAbility;
    ability->passPickedTargets({CityPick::create(nullptr, hint)});
    if (--picksRemaining <= 0) {
        MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(ability)));
        onAbilitySelected(nullptr);
    }
    return true;
}

// ---- solving ----

void CityScene::solveWithBlock(CityBlock* block)
{
    if (!block)
        return;
    TopBar::disableMenu();
    if (isTutorialCase()) {
        removeChildByTag(kTutorialNoteTag, true);
        // In step 308 a right answer goes on to the solution card, and the steps that would lead
        // the player to it are marked done so that they are not offered later. A wrong answer
        // judges nothing: it offers step 310 and the player stays on the map.
        if (isShownNow(308)) {
            markDone(308);
            if (block->isTarget) {
                focusBlock(block->x, block->y, kFocusDuration);
                pendingSolution_ = block;
                startAction(CCSequence::createFromPair(
                    CCDelayTime::create(kSolutionDelay),
                    CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CityScene::showPendingSolution))));
                for (int step : {310, 312, 311})
                    markDone(step);
            } else {
                offerStep(310);
            }
            cancelAbilitySelection();
            return;
        }
        // In step 312 a wrong block ends here without a verdict. The right one marks the remaining
        // steps done and falls through to the normal solution below.
        if (isShownNow(312)) {
            markDone(312);
            for (int tag : {kTutorialNoteTag, kHandTag, CityMap::kTutorialHandTag, kDimmingTag})
                removeChildByTag(tag, true);
            if (map_)
                map_->removeChildByTag(CityMap::kTutorialHandTag, true);
            if (!block->isTarget)
                return;
            for (int step : {310, 312, 311})
                markDone(step);
        }
    } else {
        // From here until the card opens the player must not change the view or start something
        // else, so the page buttons, the hint rows, the blocks and panning are locked.
        hideHintBubble(true);
        if (getTabBar())
            getTabBar()->setPageButtonsTouchEnabled(false);
        if (hintsTable_) {
            hintsTable_->setScrollEnabled(false);
            hintsTable_->setAllCellsTouchable(false);
        }
        setAllBlocksEnabled(false);
        setPanAllowed(false);
    }
    focusBlock(block->x, block->y, kFocusDuration);
    // The delayed callback takes no argument, so the block waits in this member until
    // showPendingSolution collects it.
    pendingSolution_ = block;
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(kSolutionDelay),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CityScene::showPendingSolution))));
}

void CityScene::showPendingSolution()
{
    CityBlock* block = pendingSolution_;
    // Cleared before use, so a second callback finds null and does not open another card.
    pendingSolution_ = nullptr;
    if (block)
        showFinalSolution(block);
}

CCSprite* CityScene::makeSolutionPhoto(CityBlock* block)
{
    if (!block || !map_)
        return nullptr;
    if (block->hasTerrain(kPhotoTerrain)) {
        // The photo cell of the map's own picture sheet; a missing sheet falls back on the Buildings tile.
        CCTexture2D* sheet = CCTextureCache::instance() ? CCTextureCache::instance()->loadTexture(
                                                              "Maps/gfx_prototype_map.png")
                                                        : nullptr;
        const int width = sheet ? static_cast<int>(sheet->widthInPixels()) : 0;
        if (width > 0) {
            // Cells are 128 by 96 and counted row by row. In a sheet 1024 wide, which has 8 cells
            // a row, cell 10 is at x = 1280 % 1024 = 256 and y = 1 * 96 = 96. This needs a width
            // that is a multiple of 128.
            const int x = (kPhotoCell * 128) % width;
            const int y = (kPhotoCell * 128 / width) * 96;
            if (CCSprite* photo = CCSprite::createFromTextureRect(sheet, CCRect2D(x, y, 128, 96)))
                return photo;
        }
        gameLog("city: the photo sheet is missing; the solution shows the block's tile");
    }
    return map_->makeBlockPhoto(block->x, block->y);
}

void CityScene::showFinalSolution(CityBlock* block)
{
    if (!block)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    if (getTasks().empty()) {
        // Nothing to judge the answer by: the step cannot end well, so it ends failed instead of leaving the
        // player on a map without input.
        gameLog("city: case %d has no task for its city step; the step ends failed", getCase()->id);
        if (CCLayerColor* layer = CCLayerColor::create(CCColorRGBA8{0, 0, 0, 125}, 400, 400)) {
            if (RVKLabelTTF* label = RVKLabelTTF::createCentered("NIE MA TASKOW", getArialFontName(), 30))
                layer->addChild(label);
            if (CCScene* running = CCDirector::instance()->getRunningScene())
                running->addChild(layer, 40);
        }
        // The case is marked failed before endStep, so that the end step already finds the result.
        getCase()->setFailed(true);
        failurePath = true;
        failureStands = true;
        endStep(7);
        return;
    }
    solvedBlock_ = block;
    CCSprite* photo = makeSolutionPhoto(block);
    const float photoHeight = photo ? photo->getContentSize().height : 0.0f;
    // Centred in the area right of the panel and lowered by a quarter of the photo's height: with
    // a window 640 high and a photo 96 high, y is 320 - 24 = 296. Without a photo it is the plain
    // middle.
    solutionPosition_ = CCPoint2D(guiSize_.width + (win.width - guiSize_.width) / 2, win.height / 2 - photoHeight / 4);
    writeGameTrace(std::string("final solution ") + (block->isTarget ? "right" : "wrong") + " block " +
                   std::to_string(block->x) + "," + std::to_string(block->y));
    if (FinalSolutionPopup* popup = FinalSolutionPopup::create(this, photo, block->isTarget, solutionPosition_, false,
                                                               nullptr, CCPoint2D(0, 0))) {
        addChild(popup, popupZ());
        currentPopup = popup;
        popup->reveal();
    } else {
        // Without its card the verdict is taken as read at once, as its tap would.
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(0.0f), CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CityScene::onSolved))));
    }
    setTouchEnabled(false);
    // The answer is stored on the first task, and evaluateEnd later asks whether the whole list is
    // done. The case records the same result for its city step.
    getTasks().front()->setDone(block->isTarget);
    getCase()->setMinigameCompleted(1, block->isTarget);
    if (getTabBar())
        getTabBar()->closeCover(true, true);
}

void CityScene::onSolved()
{
    ActionManager::getInstance()->enqueue(new EndMinigameAction());
    // A wrong block solves nothing: the achievements come for the target only.
    if (!solvedBlock_ || !solvedBlock_->isTarget)
        return;
    MinigameEventBus::post(new AchievementEventCitySolved());
    // Looks at purchases of this run, so a hint owned from earlier does not cost the achievement.
    // This relies on resetRun at the start of the scene: the placeholder hint is created with its
    // bought flag set and would otherwise count as a purchase.
    bool bought = false;
    if (CityMapDefinition* definition = getCase()->getCityMapDefinition())
        for (Hint* hint : definition->getHints())
            bought = bought || hint->boughtThisRun;
    if (!bought)
        MinigameEventBus::post(new AchievementEventCitySolvedWithoutHint());
}

void CityScene::evaluateEnd()
{
    if (map_)
        map_->setTouchEnabled(false);
    // With no tasks this would stay true; showFinalSolution handles an empty list itself and ends
    // the step as failed.
    bool allDone = true;
    for (const Task* task : getTasks())
        allDone = allDone && task->done;
    if (!allDone) {
        endOrOfferBuyback();
        getCase()->setFailed(true);
        return;
    }
    // A newspaper case has no closing dialogue and goes straight to end step 8. Other cases show
    // "CitySuccess", whose closing does not lead back to the tutorial.
    if (isNewspaperCase()) {
        getCase()->setMinigameCompleted(1, true);
        getCase()->setFailed(false);
        endStep(8);
        return;
    }
    showDialogSection("CitySuccess", 2);
}

void CityScene::onSuccess()
{
    getCase()->setFailed(false);
    showDialogSection("CitySuccess", 2);
}

void CityScene::onFail()
{
    // As in evaluateEnd, the failure dialogue is for ordinary cases and a newspaper case goes to
    // its end step at once.
    if (!isNewspaperCase()) {
        showDialogSection("CityFail", 2);
        return;
    }
    getCase()->setFailed(true);
    endStep(8);
}

void CityScene::afterNewspaperSummary()
{
    Case* caseRecord = getCase();
    leaveFor(kNoFurtherStepDestination, caseRecord, 4, caseRecord->failed ? 4 : 3, false);
}

void CityScene::checkPlace(CityBlock* block)
{
    if (!block || !map_)
        return;
    CCSprite* background = CCSprite::createFromFrameName("searching_thumb_bg.png");
    CCSprite* thumb = CCSprite::createFromFrameName("searching_thumb.png");
    // Both pictures are checked before anything changes, so if one is missing no voice plays and
    // the block is not marked as checked.
    if (!background || !thumb)
        return;
    thumb->setAnchorPoint(CCPoint2D(0, 0));
    thumb->setPosition(CCPoint2D(0, 0));
    background->addChild(thumb);
    // The tile's position is in its parent's space. It goes through world space into the map's,
    // because the badge becomes a child of the map and has to pan and zoom with it.
    if (CCSprite* tile = map_->getBuildingTile(block->x, block->y))
        background->setPosition(map_->worldToLocal(tile->getParent()->localToWorld(tile->getPosition())));
    playVerdictVoice(block->isTarget);
    if (block->isTarget) {
        // The right place pulses without end: half a second up to 1.2 times its size, half a
        // second back.
        background->startAction(CCRepeatForever::create(
            CCSequence::createFromPair(CCScaleTo::create(0.5f, 1.2f), CCScaleTo::create(0.5f, 1.0f))));
        thumb->setColor(CCColorRGB8{129, 174, 8});
    } else {
        thumb->setColor(CCColorRGB8{177, 72, 55});
        // Flipping on both axes turns the picture by 180 degrees, so one image serves both
        // verdicts.
        thumb->setFlipX(true);
        thumb->setFlipY(true);
    }
    map_->addChild(background, kPlaceCheckZ);
    block->checkedAsPlace = true;
}

// ---- operations of the city actions ----

void CityScene::showIconsOnRiver(int featureId)
{
    // The map check in this group of methods matters at start-up: passive abilities are used
    // before the map is created, and their calls must then do nothing.
    if (map_)
        map_->revealFeatureTiles(featureId);
}

void CityScene::showIconsByType(int iconId)
{
    if (map_)
        map_->revealIconsOfType(iconId);
}

void CityScene::showIconsForHint(Hint* hint)
{
    // The hint's featureId is used as the icon id here, unlike in showIconsOnRiver, where the id
    // is looked up as a feature.
    if (map_ && hint)
        map_->revealIconsOfType(hint->featureId);
}

void CityScene::searchBlock(CityBlock* block)
{
    if (map_ && block)
        map_->revealBlock(block->x, block->y);
}

void CityScene::searchSquare(CityBlock* block)
{
    if (map_ && block)
        map_->revealSquare(block);
}

void CityScene::searchRandomBlocks(int count)
{
    if (map_)
        map_->revealRandom(count);
}

void CityScene::revealNextToTerrain(int terrainId)
{
    if (map_)
        map_->revealNextToTerrain(terrainId);
}

int CityScene::countUnsearchedBlocks() const
{
    // The counting methods answer 0 while there is no map, so a caller sees nothing left to
    // reveal.
    return map_ ? map_->countUnrevealed() : 0;
}

int CityScene::countRiverBlocks(int terrainId) const
{
    return map_ ? map_->countUnrevealedWithTerrain(terrainId) : 0;
}

int CityScene::countIconBlocks(int iconId, bool onlyUnrevealed) const
{
    return map_ ? map_->countIconBlocks(iconId, onlyUnrevealed) : 0;
}

int CityScene::countRevealableNextToTerrain(int terrainId) const
{
    return map_ ? map_->countRevealableNextToTerrain(terrainId) : 0;
}

int CityScene::countFeatureTiles(int featureId) const
{
    return map_ ? map_->countFeatureTiles(featureId) : 0;
}

// ---- the tutorial ----

bool CityScene::isTutorialCase() const
{
    return getCase() && getCase()->id == kTutorialCaseId;
}

bool CityScene::offerStep(int step)
{
    // A step is triggered only from status 0, so repeated calls do not restart it. The result is
    // true as long as the step is on screen and false once it is done, which lets updateTutorial
    // stop at the step it is waiting for and pass over finished ones.
    if (status(step) == 0)
        tutorial()->trigger(step);
    return isShownNow(step);
}

// A note waiting for its tap holds the chapter; closing it calls the routine again.
bool CityScene::tapNoteOpen() const
{
    // The cast gives null both when no child has the tag and when the child is no tutorial note,
    // and either counts as no open note.
    const auto* note = dynamic_cast<TutorialNote*>(findChildByTag(kTutorialNoteTag));
    return note && note->getStep() && note->getStep()->tapToContinue;
}

void CityScene::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    // Stretches a rectangle down over the first three hint rows. Since y grows upwards, the origin
    // moves down by as much as the height grows: a story row at y 400, 50 high, over three rows of
    // 60 becomes y 220, height 230.
    const auto rowsBelow = [this](CCRect2D rect) {
        for (int row = 0; row < 3; ++row) {
            const float height = getHintRowRect(row).size.height;
            rect.origin.y -= height;
            rect.size.height += height;
        }
        return rect;
    };
    // The hand sits on the row's right half.
    const auto rowHand = [](CCRect2D row) {
        TutorialArrow* hand = TutorialArrow::createHand(row, 1);
        // Moves the hand by half the row's width less its own width: on a row 300 wide a hand 40
        // wide goes 110 to the right.
        if (hand)
            hand->setPositionX(hand->getPositionX() + row.size.width / 2 - hand->getContentSize().width);
        return hand;
    };
    // The GUI's own buttons; the hints table inside it keeps its touches.
    const auto gui = [this](bool on) {
        setFinalAbilityEnabled(on);
        setGuiPageButtonsTouchEnabled(on);
    };
    switch (stepId) {
    // While the story row is explained, the menu, the GUI buttons, the hints table and the map are
    // locked; step 306 opens the last three again.
    case 301:
        TopBar::disableMenu();
        TopBar::setCounterVisible(TopBarPauseButton, false);
        gui(false);
        setHintsTableTouch(false);
        setMapTouchable(false);
        pieces.windowAndArrow(rowsBelow(getStoryRowRect()), 0);
        break;
    case 302: {
        setHintRowTouchable(1, true);
        setHintRowTouchable(2, true);
        // Row 2 lies below row 1, so its rectangle with the height doubled covers both. With row 2
        // at y 100 and 60 high, the window reaches up to 220. This holds while the two rows are
        // equally high.
        CCRect2D rows = getHintRowRect(2);
        rows.size.height *= 2;
        pieces.window(rows);
        pieces.pointer = rowHand(getHintRowRect(1));
        // The second hand has its own tag, so that buying one of the two hints removes the hand at
        // that row and leaves the other.
        if (TutorialArrow* second = rowHand(getHintRowRect(2)))
            addChild(second, TutorialManager::kPointerZ, kSecondHandTag);
        break;
    }
    case 303:
        setHintRowTouchable(0, true);
        pieces.window(getHintRowRect(0));
        pieces.pointer = rowHand(getHintRowRect(0));
        break;
    case 304:
        pieces.pointer = rowHand(getHintRowRect(0));
        break;
    case 305:
        // The glide takes 0.79 s and the window follows after 0.8 s. showTutorialWindow reads
        // where the street tile is on the screen, so it must not run while the map is still
        // moving.
        focusBlock(1, 3, 0.79f);
        pieces.window(CCRect2D());
        showTutorialWindowAfter(305, 0.8f);
        break;
    case 306:
        setHintsTableTouch(true);
        setMapTouchable(true);
        gui(true);
        break;
    case 307:
        gui(true);
        break;
    case 310:
        gui(false);
        pieces.window(CCRect2D());
        break;
    case 311: {
        gui(true);
        const CCRect2D entry = getGuiHighlightRect();
        pieces.hand(entry, 2);
        if (pieces.pointer)
            pieces.pointer->setPositionX(pieces.pointer->getPositionX() + pieces.pointer->getContentSize().height);
        break;
    }
    case 312:
        // The whole map is locked for this step; showTutorialWindow later opens the single block
        // at (5, 0). The delay is again a little longer than the glide.
        setMapTouchable(false);
        setHintsTableTouch(false);
        gui(false);
        focusBlock(5, 0, 1.49f);
        pieces.window(CCRect2D());
        showTutorialWindowAfter(312, 1.5f);
        break;
    case 315:
        setMapTouchable(false);
        setHintsTableTouch(false);
        gui(false);
        showTutorialHands(315);
        break;
    case 317:
        setMapTouchable(true);
        setHintsTableTouch(true);
        gui(true);
        break;
    default:
        break;
    }
}

// Walks the chapter from the top on each call. Finished steps are passed over, and the first step
// that still waits for the player ends the walk, so it can be called after any change without
// remembering a place. In other cases it just moves on to the next unlock popup.
void CityScene::updateTutorial()
{
    if (hasDialogueOpen() || (isTutorialCase() && tapNoteOpen()))
        return;
    if (!isTutorialCase()) {
        showNextUnlockPopup();
        return;
    }
    if (offerStep(301)) {
        // Step 301 waits for its tap if its note asks for one; otherwise it counts as done at once
        // and 302 follows in the same call.
        if (tapNoteOpen())
            return;
        markDone(301);
        offerStep(302);
    }
    // Left through handleEvent, which marks the step done when both hints have been bought.
    if (isShownNow(302))
        return;
    if (offerStep(303))
        return;
    if (offerStep(304))
        return;
    // The result is ignored on purpose here and for 313 and 306: these steps are offered but do
    // not hold up the ones after them.
    offerStep(318);
    if (offerStep(305))
        return;
    offerStep(313);
    offerStep(306);
    // The activatedOnce flags are cleared as step 314 begins, so the first three hints must be
    // tapped again; onHintActivated ends the step when all three are set. The status test keeps a
    // later call from clearing the flags halfway.
    if (status(314) == 0 && offerStep(314)) {
        if (CityMapDefinition* definition = getCase()->getCityMapDefinition())
            for (Hint* hint : definition->getHints())
                hint->activatedOnce = false;
        return;
    }
    if (status(314) != kStepDone)
        return;
    if (offerStep(307)) {
        if (CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png")) {
            const CCRect2D rect = getGuiHighlightRect();
            hand->setPosition(CCPoint2D(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
            addChild(hand, kTutorialHandZ, kHandTag);
        }
        // Marked done as soon as it is shown, so the next call goes on to 308, which takes the
        // hand away.
        markDone(307);
        return;
    }
    if (offerStep(308)) {
        removeChildByTag(kHandTag, true);
        return;
    }
    // Step 308 waits for an answer through solveWithBlock, and once the case is solved there is
    // nothing left to guide.
    if (isShownNow(308) || getCase()->solved)
        return;
    if (offerStep(310) && tapNoteOpen())
        return;
    // These two steps are given out one per call: the first call offers 311, and a later one,
    // finding 311 no longer at 0, offers 312. When both have been used, unlock popups get their
    // turn.
    if (status(311) == 0) {
        markDone(310);
        offerStep(311);
    } else if (status(312) == 0) {
        markDone(310);
        offerStep(312);
    } else {
        showNextUnlockPopup();
    }
}

void CityScene::setHintsTableTouch(bool on)
{
    if (!hintsTable_)
        return;
    // Changes scrolling and the cells, not the table's own touch switch, which disableInput and
    // enableInput turn.
    hintsTable_->setScrollEnabled(on);
    hintsTable_->setAllCellsTouchable(on);
}

void CityScene::setMapTouchable(bool on)
{
    if (!map_)
        return;
    // Blocks and panning are locked while the map layer keeps its touch switch, so a single block
    // can be opened again with setBlockEnabled.
    map_->setAllBlocksEnabled(on);
    map_->setPanAllowed(on);
}

CCRect2D CityScene::getStoryRowRect()
{
    return hintsTable_ ? hintsTable_->cellRect(0) : CCRect2D();
}

CCRect2D CityScene::getHintRowRect(int index)
{
    // Cell 0 holds the story, so hint index 0 is in cell 1 and index 2 in cell 3.
    // setHintRowTouchable uses the same shift.
    return hintsTable_ ? hintsTable_->cellRect(index + 1) : CCRect2D();
}

void CityScene::setAllBlocksEnabled(bool enabled)
{
    if (map_)
        map_->setAllBlocksEnabled(enabled);
}

void CityScene::setPanAllowed(bool allowed)
{
    if (map_)
        map_->setPanAllowed(allowed);
}

void CityScene::setHintRowTouchable(int index, bool on)
{
    if (hintsTable_)
        hintsTable_->setCellTouchable(index + 1, on);
}

void CityScene::showTutorialWindowAfter(int step, float delay)
{
    // There is room for one waiting step: a second call before the delay is over replaces the
    // first, and both callbacks then see the later step.
    pendingTutorialWindow_ = step;
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(delay),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&CityScene::showTutorialWindow))));
}

void CityScene::showTutorialWindow()
{
    removeChildByTag(kDimmingTag, true);
    const int step = pendingTutorialWindow_;
    if ((step != 312 && step != 305) || !map_)
        return;
    // These blocks must be the ones prepareTutorialStep glides to: (5, 0) for step 312 and (1, 3)
    // for step 305.
    const int x = step == 312 ? 5 : 1, y = step == 312 ? 0 : 3;
    const CCRect2D window = map_->getStreetTileRect(x, y);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Four dark bands around the window over the street tile.
    if (CCLayer* dimming = CCLayer::create()) {
        const CCColorRGBA8 dark{0, 0, 0, 150};
        // The left and right bands are as high as the screen, and the other two fill the gap
        // between them. On a 960 by 640 screen with a 128 by 96 window at (400, 200), the left
        // band is 400 wide, the right one starts at 528 and is 432 wide, the lower one is 200 high
        // and the upper one 344.
        const float right = window.origin.x + window.size.width, top = window.origin.y + window.size.height;
        const CCRect2D bands[] = {{0, 0, window.origin.x, win.height},
                                  {right, 0, win.width - right, win.height},
                                  {window.origin.x, 0, window.size.width, window.origin.y},
                                  {window.origin.x, top, window.size.width, win.height - top}};
        // A window that touches or crosses the screen's edge gives a band of zero or negative
        // size, which is left out.
        for (const CCRect2D& band : bands)
            if (band.size.width > 0 && band.size.height > 0)
                if (CCLayerColor* piece = CCLayerColor::create(dark, band.size.width, band.size.height)) {
                    piece->setPosition(band.origin);
                    dimming->addChild(piece);
                }
        addChild(dimming, kTutorialWindowZ, kDimmingTag);
    }
    removeChildByTag(kHandTag, true);
    if (CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png")) {
        hand->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        hand->setPosition(CCPoint2D(window.origin.x + window.size.width / 2, window.origin.y + window.size.height / 2));
        addChild(hand, kTutorialHandZ, kHandTag);
    }
    if (step == 312) {
        // Step 312 wants an answer on this one block, so touches come back for it while the others
        // stay locked. Step 305 just points.
        map_->setTouchEnabled(true);
        map_->setBlockEnabled(5, 0, true);
    }
}

void CityScene::enableUnrevealedOnly()
{
    if (map_)
        map_->enableUnrevealedOnly();
}

void CityScene::showTutorialHands(int step)
{
    if (step != 315 || !map_)
        return;
    for (int x = 0; x < map_->getMapWidth(); ++x)
        for (int y = 0; y < map_->getMapHeight(); ++y) {
            CityBlock* block = map_->blockAt(x, y);
            // A hand goes on each enabled block that has an icon tile; the disabled ones are
            // passed over.
            CCSprite* icon = block && block->enabled ? map_->getIconTile(x, y) : nullptr;
            CCSprite* hand = icon ? CCSprite::createFromFrameName("tutorial_hand.png") : nullptr;
            if (!hand)
                continue;
            hand->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
            const CCSize2D size = icon->getContentSize();
            const CCPoint2D at = map_->worldToLocal(icon->getParent()->localToWorld(icon->getPosition()));
            // The hand's top middle is set 0.6 of the icon's size from the icon's position: for an
            // icon at (200, 100) of 100 by 50 that is (260, 130).
            hand->setPosition(CCPoint2D(at.x + 0.6f * size.width, at.y + 0.6f * size.height));
            map_->addChild(hand, kPlaceCheckZ, CityMap::kTutorialHandTag);
        }
}

void CityScene::setKeepPanLocked(bool locked)
{
    if (map_)
        map_->setKeepPanLocked(locked);
}

// ---- layout ----

CCPoint2D CityScene::positionCentring(int x, int y) const
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The middle of the area right of the panel: with a window 960 wide and a panel of 260 it is x
    // = 260 + 350 = 610.
    const CCPoint2D centre(guiSize_.width + (win.width - guiSize_.width) / 2, win.height / 2);
    CCPoint2D tile;
    if (map_ && map_->getTileMap())
        if (CCTMXLayer* buildings = map_->getTileMap()->findLayer("Buildings"))
            tile = map_->getTileMap()->getPosition() + buildings->getPosition() +
                   buildings->positionAt(static_cast<uint32_t>(std::max(x, 0)), static_cast<uint32_t>(std::max(y, 0)));
    // The layer keeps its anchor for scaling only; at scale s a local point lands at position + point x s.
    const float s = map_ ? map_->getScale() : 1.0f;
    // With the centre at (610, 320), a tile at (500, 300) and scale 0.5, the map goes to (360,
    // 170). If the map or its Buildings layer is missing, tile stays at the origin and the result
    // is the centre itself.
    return CCPoint2D(centre.x - tile.x * s, centre.y - tile.y * s);
}

void CityScene::focusBlock(int x, int y, float duration)
{
    if (!map_)
        return;
    // An earlier glide is stopped first, or two moves would pull the map towards different places.
    // The target is worked out now, with the present scale.
    map_->stopActionByTag(kFocusActionTag);
    CCAction* move = CCEaseSineOut::create(CCMoveTo::create(duration, positionCentring(x, y)));
    move->setTag(kFocusActionTag);
    map_->startAction(move);
}

float CityScene::getTopBarHeight() const
{
    return getTopBar() ? getTopBar()->getContentSize().height : 0.0f;
}

CCPoint2D CityScene::getCandyPosition()
{
    // The counter's position is given in world space, while the candy flies inside the scene's
    // node.
    return worldToLocal(TopBar::getCandyPosition());
}

void CityScene::onCandyArrived()
{
    TopBar::bumpCounter(true, TopBarCandy, true);
}

// ---- hints ----

void CityScene::setHintDiscount(int count, int amount)
{
    // Only stores the numbers; init applies them once resetRun has cleared the old discounts.
    hintDiscountCount_ = count;
    hintDiscountAmount_ = amount;
}

void CityScene::applyHintDiscounts()
{
    CityMapDefinition* definition = getCase() ? getCase()->getCityMapDefinition() : nullptr;
    if (!definition || hintDiscountAmount_ <= 0)
        return;
    // Hints the player already owns are left out, and with them the placeholder, which is created
    // as owned.
    std::vector<Hint*> candidates;
    for (Hint* hint : definition->getHints())
        if (!hint->owned)
            candidates.push_back(hint);
    for (int i = 0; i < hintDiscountCount_ && !candidates.empty(); ++i) {
        // The dearest; on a tie the later one in the list.
        auto dearest = candidates.begin();
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if ((*it)->price >= (*dearest)->price)
                dearest = it;
        (*dearest)->discount = hintDiscountAmount_;
        // Taken out so that the next round finds the next dearest. With prices 30, 50, 50 and a
        // count of 1 the last hint gets the discount; with a count of 2 both at 50 do.
        candidates.erase(dearest);
    }
}

void CityScene::onHintActivated(Hint* hint)
{
    if (!hint) {
        clearActiveHints();
        resetHintDisplay(true);
        return;
    }
    hint->activatedOnce = true;
    // A tap on an active hint switches it off, and on another one switches it on.
    if (std::find(activeHints_.begin(), activeHints_.end(), hint) != activeHints_.end())
        deactivateHint(hint);
    else
        activateHint(hint);
    if (isTutorialCase()) {
        for (int step : {303, 304, 305})
            if (tutorial()->currentStep == step)
                markDone(step);
        if (tutorial()->currentStep == 314 && getCase()->getCityMapDefinition()) {
            const std::vector<Hint*> hints = getCase()->getCityMapDefinition()->getHints();
            if (hints.size() >= 3 && hints[0]->activatedOnce && hints[1]->activatedOnce && hints[2]->activatedOnce)
                markDone(314);
        }
        updateTutorial();
    }
    refreshGui();
}

void CityScene::activateHint(Hint* hint)
{
    // A count hint is shown alone, so the active ones are cleared before it and, further down, it
    // is cleared before a hint of another kind.
    if (hint->kind == HintKindCount) {
        clearActiveHints();
        resetHintDisplay(true);
        hint->active = true;
        activeHints_.push_back(hint);
        showHintBubble(true);
        applyHint(hint);
        return;
    }
    if (activeHints_.size() == 1 && activeHints_.front()->kind == HintKindCount) {
        clearActiveHints();
        resetHintDisplay(true);
    }
    // At the limit the whole set is dropped, not just the oldest: with a limit of 2, a third hint
    // leaves itself as the single active one.
    if (static_cast<int>(activeHints_.size()) >= maxActiveHints_) {
        clearActiveHints();
        resetHintDisplay(true);
    }
    hint->active = true;
    // Only the newest hint carries the shown flag; applyHint sets it for the one added here.
    if (!activeHints_.empty())
        activeHints_.back()->shown = false;
    activeHints_.push_back(hint);
    if (activeHints_.size() == 1)
        showHintBubble(true);
    applyHint(hint);
}

void CityScene::deactivateHint(Hint* hint)
{
    hint->active = false;
    if (map_)
        map_->clearHintHighlight(hint->index);
    // Tested before the erase, so a size of 1 means that the last active hint is going and the
    // bubble goes with it.
    if (activeHints_.size() == 1) {
        if (map_)
            map_->clearHighlights();
        hideHintBubble(true);
    }
    activeHints_.erase(std::remove(activeHints_.begin(), activeHints_.end(), hint), activeHints_.end());
    hint->shown = false;
    // The map is cleared completely and the remaining hints are drawn again; the bubble is left
    // alone, since it may still be needed for them.
    resetHintDisplay(false);
    reapplyActiveHints();
}

// Touches the flags and the list, not the map, so callers that want the highlights gone as well
// follow it with resetHintDisplay.
void CityScene::clearActiveHints()
{
    for (Hint* hint : activeHints_) {
        hint->active = false;
        hint->shown = false;
    }
    activeHints_.clear();
}

void CityScene::resetHintDisplay(bool hideBubble)
{
    const int step = tutorial()->currentStep;
    // During steps 315 and 316 the highlights and the bubble stay as they are, whoever asks for
    // the reset.
    if (step == 315 || step == 316)
        return;
    if (map_)
        map_->clearHighlights();
    if (hideBubble)
        hideHintBubble(true);
}

void CityScene::reapplyActiveHints()
{
    if (activeHints_.empty() || !map_)
        return;
    // Earlier hints are drawn first and the last goes through applyHint, so the bubble ends up
    // with the newest hint that has matches.
    for (size_t i = 0; i + 1 < activeHints_.size(); ++i)
        if (map_->showHintMatches(activeHints_[i]->index) && hintBubble_)
            hintBubble_->setHint(activeHints_[i]);
    applyHint(activeHints_.back());
}

void CityScene::applyHint(Hint* hint)
{
    if (!map_ || !hint)
        return;
    const bool highlighted = map_->showHintMatches(hint->index);
    hint->shown = true;
    if (!hintBubble_)
        return;
    // Without a match the bubble changes its mode and keeps the hint it was last given; the hint
    // still counts as shown.
    hintBubble_->setNoIconMode(!highlighted);
    if (highlighted)
        hintBubble_->setHint(hint);
}

void CityScene::showHintBubble(bool animated)
{
    if (!hintBubble_)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // The bubble hangs by its top edge, so this puts it right under the top bar: 640 - 50 = 590
    // for a bar 50 high.
    moveHintBubble(win.height - getTopBarHeight(), animated);
}

void CityScene::hideHintBubble(bool animated)
{
    if (!hintBubble_)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    moveHintBubble(win.height + hintBubble_->getContentSize().height, animated);
}

// Callers must have checked hintBubble_. The running slide is stopped by its tag first, so a hide
// followed at once by a show turns the bubble round from where it is.
void CityScene::moveHintBubble(float y, bool animated)
{
    hintBubble_->stopActionByTag(kBubbleActionTag);
    const CCPoint2D to(hintBubble_->getPositionX(), y);
    if (!animated) {
        hintBubble_->setPosition(to);
        return;
    }
    CCAction* move = CCEaseSineOut::create(CCMoveTo::create(0.3f, to));
    move->setTag(kBubbleActionTag);
    hintBubble_->startAction(move);
}
