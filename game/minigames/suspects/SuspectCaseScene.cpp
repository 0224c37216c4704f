/*
 * Runs a case's suspect line-up, from building the screen to choosing how it ends. initWithCase
 * finds the culprit, then builds the questions tab and the photo table; after that, bought
 * questions, picked cards and flipped cards arrive as bus events, and handleEvent turns them into
 * recorded answers, gui refreshes and tutorial moves. An accusation runs through solveWithPhoto,
 * which shows the verdict, onSolved, which marks the task and queues the end, and evaluateEnd,
 * which reads the tasks. The tools share culprit_, culpritMarked_, the answered groups in
 * catalogue_ and the question discounts. updateTutorial is the common entry to both tutorials and
 * waits while a dialogue is open.
 */
#include "game/minigames/suspects/SuspectCaseScene.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/DialogFrame.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CharacterDefinitions.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/TunableValues.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/minigames/suspects/SuspectCasePhotoTable.h"
#include "game/minigames/suspects/SuspectCaseQuestionsTable.h"
#include "game/minigames/suspects/SuspectRecord.h"
#include "game/rules/Ability.h"
#include "game/rules/ActionManager.h"
#include "game/rules/FlowActions.h"
#include "game/rules/Task.h"
#include "game/ui/LayerWithWindows.h"
#include "game/ui/SkillsTable.h"
#include "game/ui/TabbedGUI.h"
#include "game/ui/TabbedGUIBotPart.h"
#include "game/ui/FinalSolutionPopup.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

constexpr int kMinigameSuspects = MinigameTypeSuspects;

// Uniform shuffle through the engine's one seeded generator.
template <class T>
void shuffleInPlace(std::vector<T>& items)
{
    // Walks from the back: with 3 items, the last swaps with one of indexes 0 to 2, then the
    // middle one with 0 or 1. An item may swap with itself, which the even spread needs. Lists of
    // 0 or 1 items draw no random number, so they leave the generator's sequence as it was.
    for (size_t i = items.size(); i > 1; --i)
        std::swap(items[i - 1], items[static_cast<size_t>(ccRandom()) % i]);
}

// The tutorial's dimmed layer and its hand are found again by these tags. onAbilitySelected and
// solveWithPhoto remove them by the plain numbers 7999 and 8000, so a change here has to be made
// there too.
constexpr int kHighlightTag = 7999;
constexpr int kHandTag = 8000;
constexpr int kHighlightZ = 29;
constexpr int kHandZ = 30;
constexpr int kHighlightActionTag = 107;

// Status 0 is the one value that counts as open. A step that is under way (1) or finished (2)
// gives false, so !stepOpen(217) already holds while step 217 is running.
bool stepOpen(int step)
{
    return TutorialManager::sharedManager()->stepStatus(step) == 0;
}

} // namespace

SuspectPhotoTarget* SuspectPhotoTarget::create(SuspectPhotoHelpStructure* photo)
{
    // The target is autoreleased, so whoever needs it beyond the current frame has to retain it.
    auto* target = new SuspectPhotoTarget(photo);
    target->autorelease();
    return target;
}

// ------------------------------------------------------------------------------------------------ creation

SuspectCaseScene::SuspectCaseScene(Case* caseRecord, bool fillFlag)
    : MinigameScene(kMinigameSuspects, caseRecord, fillFlag)
{
    // Subscribes before initWithCase has built the tables, so event handlers must cope with null
    // table pointers. The qualified name fits a constructor, where a virtual call would not reach
    // a subclass anyway.
    SuspectCaseScene::registerEvents();
}

SuspectCaseScene::~SuspectCaseScene()
{
    // Gives back the reference solveWithPhoto took on the accused card's parent. That reference is
    // kept until the next accusation or the end of the scene.
    if (accusedCardParent_)
        accusedCardParent_->release();
}

SuspectCaseScene* SuspectCaseScene::create(Case* caseRecord, bool fillFlag)
{
    auto* scene = new SuspectCaseScene(caseRecord, fillFlag);
    return finishCreate(scene, scene->initWithCase(caseRecord));
}

SuspectCaseScene* SuspectCaseScene::running()
{
    // Gives null when no line-up is running or when the scene found is of another class, so
    // callers have to test the result.
    return dynamic_cast<SuspectCaseScene*>(MinigameScene::currentOfType(kMinigameSuspects));
}

bool SuspectCaseScene::initWithCase(Case* caseRecord)
{
    // The base is initialised first, even for a null case. A null case, an empty line-up and a
    // line-up without a culprit all make the creation fail.
    if (!MinigameScene::init() || !caseRecord)
        return false;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    CCSprite* background = CCSprite::createFromFrameName("bg_01.png");
    if (background) {
        background->setPosition(CCPoint2D(win.width * 0.5f, win.height * 0.5f));
        // Scales by width alone and keeps the proportions: a 512 wide picture in a 1024 wide
        // window gets scale 2. A width of 0 is left unscaled rather than divided by.
        const float width = background->getContentSize().width;
        if (width > 0)
            background->setScale(win.width / width);
        addChild(background, -1);
    }

    // The culprit is the workbook's: the last flagged suspect of the line-up in its current order.
    std::vector<SuspectRecord*>* lineup = const_cast<std::vector<SuspectRecord*>*>(getCaseSuspects(caseRecord));
    if (!lineup || lineup->empty()) {
        gameLog("suspects: case %d has no line-up", caseRecord->id);
        return false;
    }
    // Fills catalogue_ as well as naming the culprit, so it has to run before the question table
    // is created: that table is built from both.
    culprit_ = readLineupDefinitions(*lineup, catalogue_);
    if (!culprit_) {
        gameLog("suspects: the line-up of case %d names no culprit", caseRecord->id);
        return false;
    }

    usePassiveAbilities();
    refreshGui();

    // The questions tab of the tab bar: the remaining line over the list, at the bottom part's width.
    if (TabbedGUIBotPart* bottom = tabBar ? tabBar->getBotPart() : nullptr) {
        const CCSize2D size = bottom->getContentSize();
        SuspectCaseQuestionsRemaining* remaining = SuspectCaseQuestionsRemaining::create(size.width);
        // The list gets the height the remaining line leaves over: 400 less a line of 40 gives
        // 360. The floor of 0 below keeps a part lower than the line from producing a negative
        // height.
        const float lineHeight = remaining ? remaining->getContentSize().height : 0.0f;
        // The table receives the address of catalogue_.answerKeys, not a copy made here.
        // catalogue_ therefore has to live as long as the table and must not be rebuilt under it.
        SuspectCaseQuestionsTable* questions = SuspectCaseQuestionsTable::create(
            caseRecord, &catalogue_.answerKeys, culprit_, size.width, std::max(0.0f, size.height - lineHeight));
        // The two pointers are kept only when the tab bar accepts the tab. Otherwise both stay
        // unset, and the question methods below fall back to doing nothing, an empty result or -1.
        if (tabBar->addQuestionsTab(questions, remaining)) {
            questionsTable_ = questions;
            remaining_ = remaining;
            remaining_->refresh();
        }
    }

    const CCRect2D playArea = getPlayAreaRect();
    photoTable_ = SuspectCasePhotoTable::create(lineup, caseRecord->id != kTutorialCase, playArea.size.width,
                                                playArea.size.height);
    if (photoTable_) {
        // Scripts find the culprit's card by this line: the npc ids in card order.
        std::string order = "suspects: line-up";
        // The star marks the culprit, as in "suspects: line-up 12 7* 31". The line-up is read
        // after the photo table was created from it, so a change of order made during that
        // creation shows up in the trace.
        for (const SuspectRecord* record : *lineup)
            order += " " + std::to_string(record->npcId) + (record == culprit_ ? "*" : "");
        writeGameTrace(order);
        photoTable_->setAnchorPoint(CCPoint2D(0, 0));
        photoTable_->setPosition(playArea.origin);
        addChild(photoTable_);
    }
    endStep(1);
    setTouchEnabled(true);
    // The cover stays closed during the scene transition; onEnterTransitionDone opens it.
    if (tabBar)
        tabBar->closeCover(false, caseRecord->id == kRaisedCoverCase && caseRecord->solved);
    return true;
}

void SuspectCaseScene::registerEvents()
{
    MinigameScene::registerEvents();
    // Each id listed here has its own case in handleEvent. An id subscribed without one would go
    // to the base's handler.
    for (int id : {kEventAbilityActivated, kEventAbilityWaiting, kEventSuspectPhotoSelected,
                   kEventSuspectQuestionBought, kEventPhotoFlipped})
        MinigameEventBus::subscribe(this, id);
}

void SuspectCaseScene::onEnterTransitionDone()
{
    MinigameScene::onEnterTransitionDone();
    // A newspaper case opens without a dialogue, so its candy is placed at once. Other cases show
    // the start dialogue, and the candy waits for onDialogClosed.
    if (isNewspaperCase()) {
        if (photoTable_ && !stepOpen(217))
            photoTable_->placeCandy();
        flyResourcesToGui();
    } else {
        showDialogSection("SuspectsStart", 1);
    }
    // With the start dialogue open this call returns without doing anything; onDialogClosed
    // repeats it when the dialogue has ended.
    updateTutorial();
    if (tabBar)
        tabBar->openCover(true);
}

// ------------------------------------------------------------------------------------------------ dialogue

void SuspectCaseScene::showDialogSection(const std::string& section, int index)
{
    // Remembers which dialogue is open, 1 for the start and 2 for the end, so that onDialogClosed
    // can tell them apart. It is set before the base opens the dialogue.
    dialogIndex_ = index;
    MinigameScene::showDialogSection(section, index);
}

bool SuspectCaseScene::touchBegan(CCTouch*, CCEvent*)
{
    // The open dialogue takes its taps before the scene (the base's tap layer).
    if (tutorialRecheckPending_) {
        // Step 215 waits for a tap anywhere: runCandyTutorial raises the flag, and the next touch
        // moves the tutorial on from here. That touch is claimed; without the flag touches are
        // left to others.
        updateTutorial();
        tutorialRecheckPending_ = false;
        return true;
    }
    return false;
}

void SuspectCaseScene::onDialogClosed()
{
    MinigameScene::onDialogClosed();
    // A boss sequence goes on by itself, so its dialogues place no candy and start no tutorial
    // step.
    if (isBossSequence())
        return;
    // The start dialogue's end hides the candy once the candy tutorial has been met.
    if (photoTable_ && !stepOpen(217) && dialogIndex_ != 2)
        photoTable_->placeCandy();
    // Reset only after the candy test above has read it: an end dialogue, index 2, must not place
    // a candy in a line-up that is already over.
    dialogIndex_ = 0;
    updateTutorial();
}

void SuspectCaseScene::refreshGui()
{
    MinigameScene::refreshGui();
    if (remaining_)
        remaining_->refresh();
}

// -------------------------------------------------------------------------------------------------- events

bool SuspectCaseScene::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    switch (event->getId()) {
    case kEventAbilityActivated:
        takeAbilityEvent(event);
        refreshGui();  // a tool may have cost question tokens
        return false;
    case kEventAbilityWaiting:
        takeAbilityEvent(event);
        return false;
    case kEventSuspectQuestionBought:
        // The discount holds for a single purchase. It is cleared before refreshGui below, so
        // countAffordableQuestions no longer takes it off the question that comes next.
        nextQuestionDiscount_ = 0;
        // The answer is recorded before the refresh and the tutorial update, so both already see
        // the rows a YES has settled.
        if (auto* data = event->payloadAs<SuspectQuestionData>())
            recordAnswer(data->getValue(), data->getFirstParameter(), data->getSecondParameter() != 0);
        if (caseRecord && caseRecord->id == kTutorialCase) {
            TutorialManager* tutorial = TutorialManager::sharedManager();
            if (tutorial->currentStep == 201 && tutorial->stepStatus(201) == 1)
                tutorial->setStepStatus(201, 2);
        }
        refreshGui();
        updateTutorial();
        return false;
    case kEventSuspectPhotoSelected:
        if (auto* payload = event->payloadAs<MinigameEventPhotoSelected::Payload>())
            onPhotoPicked(payload->getValue());
        return false;
    case kEventPhotoFlipped:
        onPhotoFlipped();
        return false;
    default:
        return MinigameScene::handleEvent(event);
    }
}

void SuspectCaseScene::recordAnswer(const std::string&, int group, bool yes)
{
    // A NO rules out just its own row, while a YES can settle a whole group, so only a YES is
    // passed on from here.
    if (!yes)
        return;
    // Looks the group up without inserting it, so a header's group of -1 adds no entry. After a
    // YES in group 3, for instance, countTestableQuestions(3, ...) gives 0, provided the map holds
    // that group.
    auto entry = catalogue_.yesAnswered.find(group);
    if (entry != catalogue_.yesAnswered.end())
        entry->second = true;
    if (questionsTable_)
        questionsTable_->markGroupAnswered(group);
}

// ------------------------------------------------------------------------------------------- abilities

void SuspectCaseScene::onAbilitySelected(Ability* ability)
{
    if (ability) {
        selectedAbility = ability;
        // Called for each selected ability, interactive or not. One that needs no target stops
        // after this and never enters pick mode.
        ability->beginPicking();
        if (!ability->isInteractive())
            return;
        picking = 1;
        picksRemaining = ability->getPickCount();
        // The first action alone decides what is picked, and an ability without actions gets kind
        // 0. Cards become pickable for just the two kinds tested below.
        Action* first = ability->getActionCount() > 0 ? ability->getAction(0) : nullptr;
        pickTargetKind = first ? first->getTargetKind() : 0;
        if (pickTargetKind == kTargetGuiltCheck || pickTargetKind == kTargetAccusation) {
            if (photoTable_)
                photoTable_->setPickMode(1);
            if (caseRecord && caseRecord->id == kTutorialCase) {
                // Takes down the tutorial's dimmed layer and hand before the player picks a card.
                removeChildByTag(8000, true);
                removeChildByTag(7999, true);
            }
        }
        return;
    }
    // Ends a selection, reached with a null ability. selectedAbility keeps its value; picking at 0
    // is what makes onPhotoPicked ignore later taps.
    picking = 0;
    pickTargetKind = 0;
    if (photoTable_)
        photoTable_->setPickMode(0);
}

void SuspectCaseScene::cancelAbilitySelection()
{
    MinigameScene::cancelAbilitySelection();
    if (photoTable_)
        photoTable_->setPickMode(0);
}

void SuspectCaseScene::onPhotoPicked(SuspectPhotoHelpStructure* photo)
{
    // Taps count only during a pick for a guilt check or an accusation. The other cases return
    // before picksRemaining is touched, so a stray event can't use up a pick.
    if (!photo || !picking || !selectedAbility ||
        (pickTargetKind != kTargetGuiltCheck && pickTargetKind != kTargetAccusation))
        return;
    // The local copy keeps the ability at hand for the event, even if passing on the target
    // changes selectedAbility.
    Ability* ability = selectedAbility;
    ability->passPickedTargets({SuspectPhotoTarget::create(photo)});
    // With 2 picks the first tap leaves 1 and waits; the second leaves 0, posts the event and ends
    // the selection. With 1 pick the first tap already finishes.
    if (--picksRemaining > 0)
        return;
    MinigameEventBus::post(new MinigameEventAbilityActivated("Ability Selected", new EventData<Ability*>(ability)));
    onAbilitySelected(nullptr);
}

// ---------------------------------------------------------------------------------------- the accusation

void SuspectCaseScene::solveWithPhoto(SuspectPhotoHelpStructure* photo)
{
    if (!photo)
        return;
    TopBar::disableMenu();
    if (caseRecord && caseRecord->id == kTutorialCase) {
        for (int tag : {80001, 7999, 8000, 4018})
            removeChildByTag(tag, true);
        TutorialManager::sharedManager()->setStepStatus(207, 2);
    }
    // A plain pointer that onSolved reads after the verdict, so the photo's entry must stay at its
    // address until then.
    accusedPhoto_ = photo;
    writeGameTrace(std::string("suspects: accused ") + (photo->isCulprit ? "the culprit" : "an innocent"));

    // The verdict shows the accused card, taken off the table; it goes back to its place once the popup closes.
    PhotoNode* card = photo->card;
    CCPoint2D cardPosition;
    if (card) {
        // Position and parent have to be read while the card still hangs in the table; both go to
        // the popup for the way back.
        cardPosition = card->getPosition();
        // An earlier accusation in the same scene may still hold its card's parent, so that
        // reference is dropped before the new one is taken.
        if (accusedCardParent_)
            accusedCardParent_->release();
        accusedCardParent_ = card->getParent();
        if (accusedCardParent_)
            accusedCardParent_->retain();
        // Taking the card off its parent drops the parent's reference, which may be the last one.
        // This extra one keeps the card alive until the popup has been created and is released
        // right after.
        card->retain();
        card->removeFromParent(false);
        card->setRotation(0);
        // Cuts the table's link to the card while the popup shows it, so code working through the
        // photo doesn't reach it there.
        photo->card = nullptr;
    }
    FinalSolutionPopup* popup = FinalSolutionPopup::create(this, card, photo->isCulprit, photo->worldPosition, true,
                                                           accusedCardParent_, cardPosition);
    if (card)
        card->release();
    // Without a popup there is no verdict to wait for, so the accusation is settled at once.
    if (!popup) {
        onSolved();
        return;
    }
    currentPopup = popup;
    // One level above the top bar, so the bar can't cover the verdict. The scene's own touches go
    // off below for as long as the popup is up.
    addChild(popup, kTopBarZ + 1);
    setTouchEnabled(false);
    popup->reveal();
    if (tabBar)
        tabBar->closeCover(true, true);
}

void SuspectCaseScene::onSolved()
{
    // Without an accused photo the result counts as wrong instead of reading a null pointer.
    const bool right = accusedPhoto_ && accusedPhoto_->isCulprit;
    if (right) {
        MinigameEventBus::post(new AchievementEventSuspectSolved());
        // The second achievement needs a right accusation with no row answered; a scene without a
        // question table qualifies too.
        if (!questionsTable_ || questionsTable_->countAnswered() == 0)
            MinigameEventBus::post(new AchievementEventSuspectsSolvedWithoutHint());
    }
    // A line-up without a task has nothing to mark; the shipped tasks always give one.
    if (!tasks.empty())
        tasks.front()->setDone(right);
    if (caseRecord)
        caseRecord->setMinigameCompleted(kMinigameSuspects, right);
    // The end is queued as an action rather than evaluated here. The task and the case's result
    // are therefore set first, ready for evaluateEnd to read.
    ActionManager::getInstance()->enqueue(new EndMinigameAction());
}

void SuspectCaseScene::evaluateEnd()
{
    if (photoTable_)
        photoTable_->setTouchEnabled(false);
    // One unfinished task is enough to leave the line-up open. An empty task list leaves open at
    // false and takes the success path.
    bool open = false;
    for (const Task* task : tasks)
        open = open || !task->done;
    if (open) {
        endOrOfferBuyback();
        if (caseRecord)
            caseRecord->setFailed(true);
        return;
    }
    // A newspaper case ends without a dialogue. Its failed flag must be written before endStep(8),
    // since leaveToOffice picks its last step by it.
    if (isNewspaperCase()) {
        if (caseRecord) {
            caseRecord->setMinigameCompleted(kMinigameSuspects, true);
            caseRecord->setFailed(false);
        }
        endStep(8);
        return;
    }
    if (caseRecord && caseRecord->id == kBossCase) {
        startBossDialog();
        return;
    }
    showDialogSection("SuspectsSuccess", 2);
}

void SuspectCaseScene::onSuccess()
{
    // Cleared for boss cases too, as evaluateEnd sets the flag when an accusation has failed.
    if (caseRecord)
        caseRecord->setFailed(false);
    if (caseRecord && caseRecord->id == kBossCase)
        startBossDialog();
    else
        showDialogSection("SuspectsSuccess", 2);
}

void SuspectCaseScene::onFail()
{
    if (isNewspaperCase()) {
        // Set before endStep(8) for the same reason as in evaluateEnd: leaveToOffice reads it.
        if (caseRecord)
            caseRecord->setFailed(true);
        endStep(8);
        return;
    }
    showDialogSection("SuspectsFail", 2);
}

void SuspectCaseScene::leaveToOffice()
{
    if (!isNewspaperCase() || !caseRecord)
        return;
    // Passes 4 for a failed case and 3 for one that was not failed. Cases that aren't newspaper
    // cases return above and don't leave by this way.
    leaveFor(kNoFurtherStepDestination, caseRecord, 4, caseRecord->failed ? 4 : 3, false);
}

void SuspectCaseScene::disableInput()
{
    // Mind the flag's direction: setSkillsTableLocked(false) goes with taking input away, here and
    // in lockAll, and true goes with giving it back, as in enableInput and tutorial step 217.
    setSkillsTableLocked(false);
    setQuestionsTouchable(false);
    setPhotoScrollEnabled(false);
    setPhotosFlippable(false);
}

void SuspectCaseScene::enableInput()
{
    setSkillsTableLocked(true);
    setQuestionsTouchable(true);
    setPhotoScrollEnabled(true);
    setPhotosFlippable(true);
}

// ----------------------------------------------------------------------------------------------- the tools

int SuspectCaseScene::countNotRejected(bool excludeCulprit) const
{
    if (!photoTable_)
        return 0;
    // A photo finds its suspect through its index into the line-up, and the culprit is recognised
    // by the record's address. The index must therefore stay valid for the line-up the table
    // holds.
    int count = 0;
    for (const SuspectPhotoHelpStructure& photo : photoTable_->getPhotos())
        if (!photo.rejected && !(excludeCulprit && photoTable_->getLineup()[static_cast<size_t>(photo.index)] == culprit_))
            ++count;
    return count;
}

int SuspectCaseScene::countRemainingSuspects() const
{
    if (!photoTable_)
        return 0;
    // One open card gives 0 if it is the marked culprit, but 1 if it is an innocent or the culprit
    // is still unmarked. Three open cards give 3 either way.
    const int open = countNotRejected(false);
    // The marked culprit alone is no suspect left to test.
    if (open == 1 && culpritMarked_ && countNotRejected(true) == 0)
        return 0;
    return open;
}

bool SuspectCaseScene::isCulpritAmongRemaining() const
{
    if (!culpritMarked_ || !photoTable_)
        return false;
    // The two counts differ only while the culprit's card is still open: 4 against 3 gives true,
    // while 3 against 3 means the culprit was rejected and gives false.
    return countNotRejected(false) != countNotRejected(true);
}

void SuspectCaseScene::hideInnocents(int count)
{
    std::vector<int> innocents;
    if (photoTable_)
        for (const SuspectPhotoHelpStructure& photo : photoTable_->getPhotos())
            if (!photo.rejected && photoTable_->getLineup()[static_cast<size_t>(photo.index)] != culprit_)
                innocents.push_back(photo.index);
    // With 5 open innocents and a count of 3, three random ones are flipped; with 2 left, both
    // are. The culprit was filtered out above and can't be among them.
    const int k = std::min(static_cast<int>(innocents.size()), count);
    if (k > 0) {
        shuffleInPlace(innocents);
        for (int i = 0; i < k; ++i)
            photoTable_->flipPhoto(innocents[static_cast<size_t>(i)], i == 0, false);
        return;
    }
    // Reached when there was nothing to flip, as when no open innocent is left: the tool marks the
    // culprit instead. The mark is set before the reload, so the redrawn cards can show it.
    if (!culpritMarked_) {
        culpritMarked_ = true;
        if (photoTable_)
            photoTable_->reloadTable();
    }
}

void SuspectCaseScene::startGuiltyCheck()
{
    // A second check changes nothing and saves the reload.
    if (culpritMarked_)
        return;
    culpritMarked_ = true;
    if (photoTable_)
        photoTable_->reloadTable();
}

void SuspectCaseScene::rejectAllOthers(SuspectPhotoHelpStructure* photo)
{
    if (photoTable_ && photo)
        photoTable_->rejectAllExcept(photo->index);
}

void SuspectCaseScene::flipPhoto(SuspectPhotoHelpStructure* photo, bool reward)
{
    if (photoTable_ && photo)
        photoTable_->flipPhoto(photo->index, true, reward);
}

std::vector<int> SuspectCaseScene::testableRows(int category, bool onlyNo) const
{
    std::vector<int> found;
    if (!questionsTable_)
        return found;
    // The rows form one flat list in which a header opens its category and the next header closes
    // it. Take a header of category 5 at row 10, then row 11 answered, 12 open with NO, 13 open
    // with YES, and another header at 14: the result is 12 and 13, or just 12 with onlyNo.
    const std::vector<SuspectQuestionRow>& rows = questionsTable_->getRows();
    // Categories 5 and 6 span several groups, so the category number can't stand for the group;
    // each row's own group has to be looked up.
    const bool multiGroup = category == 5 || category == 6;
    bool inside = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const SuspectQuestionRow& row = rows[i];
        if (row.header) {
            inside = row.category == category;
            continue;
        }
        if (!inside || row.answered)
            continue;
        if (onlyNo) {
            if (row.answer)
                continue;
            if (multiGroup) {
                // Leaves out rows whose group already has its YES. This matters for the groups
                // above 7, where a YES doesn't mark the other rows as answered.
                auto yes = catalogue_.yesAnswered.find(row.group);
                if (yes != catalogue_.yesAnswered.end() && yes->second)
                    continue;
            }
        }
        found.push_back(static_cast<int>(i));
    }
    return found;
}

int SuspectCaseScene::countTestableQuestions(int category, bool onlyNo) const
{
    const bool singleGroup = category >= 1 && category <= 4;
    if (singleGroup) {
        // Gender to mouth are groups 1 to 4: a YES there settles the category.
        auto yes = catalogue_.yesAnswered.find(category);
        if (yes != catalogue_.yesAnswered.end() && yes->second)
            return 0;
    }
    // Counts the same rows testHintCategory draws from, so a count above 0 means that tool has a
    // row to reveal.
    return static_cast<int>(testableRows(category, onlyNo).size());
}

void SuspectCaseScene::testHintCategory(int category, bool onlyNo)
{
    std::vector<int> rows = testableRows(category, onlyNo);
    // Nothing left to answer ends here, before the cover flip and the delay.
    if (rows.empty() || !questionsTable_)
        return;
    shuffleInPlace(rows);
    // Kept in a field because the delayed callback carries no argument; revealFreeAnswer reads it
    // 0.2 s later and resets it to -1.
    freeAnswerRow_ = rows.front();
    playCoverFlip();
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(0.2f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SuspectCaseScene::revealFreeAnswer))));
}

void SuspectCaseScene::revealFreeAnswer()
{
    // The tab is switched first, so the row scrolls and gets its answer in a list the player can
    // see.
    selectQuestionsTab();
    if (questionsTable_ && freeAnswerRow_ >= 0)
        questionsTable_->revealRow(freeAnswerRow_);
    freeAnswerRow_ = -1;
}

void SuspectCaseScene::selectQuestionsTab()
{
    if (TabbedGUIBotPart* bottom = tabBar ? tabBar->getBotPart() : nullptr)
        bottom->selectCategory(kQuestionsCategory, false);
}

void SuspectCaseScene::playCoverFlip()
{
    if (tabBar)
        tabBar->playCoverFlip(tabBar->getBotPart());
}

bool SuspectCaseScene::canDiscountNextQuestion(int amount) const
{
    // Also refused while a discount waits to apply, or the first one would be lost.
    if (nextQuestionDiscount_ != 0 || pendingQuestionDiscount_ != 0 || !questionsTable_ || !caseRecord)
        return false;
    // The price already contains the running all-questions discount. At price 5 and amount 2,
    // holding 3 is enough and holding 2 is not: a discount is refused if the question would stay
    // out of reach.
    return caseRecord->getResource(kQuestionResource) >= questionsTable_->getQuestionPrice() - amount;
}

void SuspectCaseScene::applyNextQuestionDiscount()
{
    if (!questionsTable_)
        return;
    playCoverFlip();
    // The tab changes 0.2 s into the cover flip and the discount starts 0.3 s after that, so the
    // price is seen to drop in the open list. The amount must already be in
    // pendingQuestionDiscount_ when this runs.
    startAction(CCSequence::create(
        CCDelayTime::create(0.2f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SuspectCaseScene::selectQuestionsTab)),
        CCDelayTime::create(0.3f),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SuspectCaseScene::activateNextQuestionDiscount)),
        nullptr));
}

void SuspectCaseScene::activateNextQuestionDiscount()
{
    // Moved before the refresh and the reload below, which would otherwise still work with the old
    // price.
    nextQuestionDiscount_ = pendingQuestionDiscount_;
    pendingQuestionDiscount_ = 0;
    if (remaining_) {
        remaining_->refresh();
        remaining_->pulse();
    }
    if (questionsTable_) {
        // The reload brings the new prices into the rows before they pulse.
        questionsTable_->reloadTable();
        questionsTable_->pulsePrices();
    }
}

int SuspectCaseScene::countAffordableQuestions() const
{
    if (!questionsTable_ || !caseRecord)
        return -1;
    // Adds the real prices one purchase after another: the first with both discounts, the later ones at the
    // risen base with the all-questions discount. A rise of 0 would never end; the count stops at the rows
    // still open.
    const int open = static_cast<int>(std::count_if(questionsTable_->getRows().begin(), questionsTable_->getRows().end(),
                                                    [](const SuspectQuestionRow& row) { return !row.header && !row.answered; }));
    // Holding 10 with base 2, rise 1 and no discounts, the prices are 2, 3 and 4; the 1 left
    // doesn't pay for the 5, so the count is 3. An all-questions discount of 1 makes them 1, 2, 3
    // and 4, and the count is 4.
    const int rise = TunableValues::questionsPerPhoto();
    int base = questionsTable_->getBasePrice();
    long long budget = caseRecord->getResource(kQuestionResource);
    int count = 0;
    int nextDiscount = nextQuestionDiscount_;
    while (count < open) {
        // Follows the same rule as getQuestionPrice and has to change along with it. The
        // all-questions discount stops at 1, so only the next-question discount can make a
        // question free: base 2 less 5 gives 1, and a further 2 gives 0.
        const int price = std::max(0, std::max(1, base - allQuestionsDiscount_) - nextDiscount);
        if (price > budget)
            break;
        budget -= price;
        ++count;
        base += rise;
        // From the second question on, the next-question discount is used up.
        nextDiscount = 0;
    }
    return count;
}

// ------------------------------------------------------------------------------------------ tutorial hooks

CCRect2D SuspectCaseScene::getQuestionRowRect(int row)
{
    return questionsTable_ ? questionsTable_->cellRect(row) : CCRect2D();
}

void SuspectCaseScene::setQuestionsTouchable(bool flag)
{
    if (questionsTable_)
        questionsTable_->setAllCellsTouchable(flag);
}

void SuspectCaseScene::setQuestionTouchable(int row, bool flag)
{
    if (!questionsTable_)
        return;
    questionsTable_->setCellTouchable(row, flag);
    // Swiping goes off whether the row is opened or closed, which keeps the list from moving away
    // from under the tutorial's window.
    questionsTable_->setSwipeDetection(false);
}

void SuspectCaseScene::scrollQuestionsTo(int row, float duration)
{
    if (questionsTable_)
        questionsTable_->scrollToCell(row, duration);
}

void SuspectCaseScene::setPhotosFlippable(bool flag)
{
    if (photoTable_)
        photoTable_->setAllFlippable(flag);
}

void SuspectCaseScene::setPhotoFlippable(int index, bool flag)
{
    if (photoTable_)
        photoTable_->setFlippable(index, flag);
}

void SuspectCaseScene::setPhotosSelectable(bool flag)
{
    if (photoTable_)
        photoTable_->setAllSelectable(flag);
}

void SuspectCaseScene::setPhotoScrollEnabled(bool flag)
{
    if (photoTable_)
        photoTable_->setScrollEnabled(flag);
}

void SuspectCaseScene::setSkillsSwipeDetection(bool flag)
{
    TabbedGUIBotPart* bottom = tabBar ? tabBar->getBotPart() : nullptr;
    if (bottom && bottom->getSkillsTable())
        bottom->getSkillsTable()->setSwipeDetection(flag);
}

void SuspectCaseScene::openSkillsTab()
{
    if (TabbedGUIBotPart* bottom = tabBar ? tabBar->getBotPart() : nullptr)
        bottom->showCategoryAt(0, true);
}

void SuspectCaseScene::placeTutorialCandy()
{
    if (photoTable_)
        photoTable_->placeCandyInFirstRow();
}

void SuspectCaseScene::shakeCandyPhotoNow()
{
    if (!photoTable_)
        return;
    // The shake comes first; updateTutorial may then show the next candy step.
    photoTable_->shakeCandyNow();
    updateTutorial();
}

void SuspectCaseScene::showTutorialHighlight(int step)
{
    // The old layer goes first, even for a step without a highlight, so layers don't pile up under
    // the one tag. Rows and photos below are fixed positions and rely on the tutorial case keeping
    // its order.
    removeChildByTag(kHighlightTag, true);
    int row = -1;
    std::vector<int> photos;
    switch (step) {
    case 206:
        row = 22;
        photos = {5};
        break;
    case 204:
        row = 4;
        photos = {4};
        break;
    case 202:
        row = 1;
        photos = {0, 1, 3};
        break;
    default:
        return;
    }
    // The question row gets the first window, the photos theirs after it. At step 202 with photo 1
    // already rejected, the windows are row 1 and photos 0 and 3.
    std::vector<CCRect2D> windows;
    if (questionsTable_)
        windows.push_back(questionsTable_->cellRect(row));
    if (photoTable_)
        for (int index : photos) {
            // A photo already rejected needs no window and stays as it is.
            if (photoTable_->isRejected(index))
                photoTable_->setFlippable(index, false);
            else
                windows.push_back(photoTable_->getPhotoRect(index));
        }
    if (LayerWithWindows* layer = LayerWithWindows::create(windows))
        addChild(layer, kHighlightZ, kHighlightTag);
}

void SuspectCaseScene::scheduleTutorialHighlight(int step, float delay)
{
    // Just the steps runScheduledHighlight knows are accepted. One field holds the pending step,
    // so there is room for one at a time.
    if (step != 205 && step != 210 && step != 216)
        return;
    scheduledHighlight_ = step;
    CCAction* later = CCSequence::createFromPair(
        CCDelayTime::create(delay),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SuspectCaseScene::runScheduledHighlight)));
    later->setTag(kHighlightActionTag);
    startAction(later);
}

void SuspectCaseScene::highlightQuestionRow(int row)
{
    if (!questionsTable_)
        return;
    // Measured at the moment of the call, so a scroll to the row must have ended by then. That is
    // why the delayed steps wait slightly longer than their scroll takes.
    const CCRect2D rect = questionsTable_->cellRect(row);
    removeChildByTag(kHighlightTag, true);
    removeChildByTag(kHandTag, true);
    if (LayerWithWindows* layer = LayerWithWindows::createWithWindow(rect))
        addChild(layer, kHighlightZ, kHighlightTag);
    if (TutorialArrow* hand = TutorialArrow::createHand(rect, 1))
        addChild(hand, kHandZ, kHandTag);
    // The row opens for taps together with its window; the steps that scroll first leave it locked
    // until this point.
    setQuestionTouchable(row, true);
}

void SuspectCaseScene::runScheduledHighlight()
{
    switch (scheduledHighlight_) {
    case 205:
        highlightQuestionRow(22);
        break;
    case 210:
        highlightQuestionRow(4);
        break;
    case 216: {
        setSkillsTableLocked(false);
        setSkillsSwipeDetection(false);
        std::vector<CCRect2D> windows;
        // The candy skill's button and the candy photo.
        if (TabbedGUIBotPart* bottom = tabBar ? tabBar->getBotPart() : nullptr) {
            // An empty rectangle means there is no button to point at, and an empty window is not
            // added for it.
            const CCRect2D button = bottom->getSkillCellRect(kCandyAbility);
            if (button.size.width > 0 && button.size.height > 0)
                windows.push_back(button);
        }
        if (photoTable_) {
            // Everything is locked first and the candy's photo opened after; the other way round,
            // the lock would take the candy photo with it.
            photoTable_->setAllFlippable(false);
            photoTable_->setAllSelectable(false);
            if (photoTable_->isCandyPlaced()) {
                photoTable_->setSelectable(photoTable_->getCandyIndex(), true);
                windows.push_back(photoTable_->getCandyPhotoRect());
            }
        }
        removeChildByTag(kHighlightTag, true);
        if (LayerWithWindows* layer = LayerWithWindows::create(windows))
            addChild(layer, kHighlightZ, kHighlightTag);
        break;
    }
    default:
        break;
    }
    // Cleared once handled, so a late callback falls through to the default.
    scheduledHighlight_ = 0;
}

// Rows of the tutorial steps. The scene's multi-window layers (209, 211, 213) and its delayed highlights (210 and
// 212 on other windows than the iPad's) put their pieces on the scene themselves.
void SuspectCaseScene::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Compares either side, so the test holds in both portrait and landscape.
    const auto side = [&win](float points) { return win.width == points || win.height == points; };
    const bool ipad = side(1024) || side(2048);
    const auto flippable = [this](std::initializer_list<int> photos, bool flag) {
        for (int index : photos)
            setPhotoFlippable(index, flag);
    };
    // Everything but what the step names is locked: the menus, the tab switch, the lists and the solve button.
    const auto lockAll = [this] {
        TopBar::disableMenu();
        setGuiPageButtonsTouchEnabled(false);
        setSkillsTableLocked(false);
        setQuestionsTouchable(false);
        setPhotoScrollEnabled(false);
        setPhotosFlippable(false);
        setFinalAbilityEnabled(false);
    };
    switch (stepId) {
    case 201:
        lockAll();
        TopBar::setCounterVisible(TopBarPauseButton, false);
        setQuestionTouchable(1, true);
        break;
    case 202:
        // The question has been bought, so its row locks again and the three photos it rules out
        // open. Steps 203 to 206 repeat this change between rows and photos.
        setQuestionTouchable(1, false);
        flippable({0, 1, 3}, true);
        break;
    case 203:
        flippable({0, 1, 3}, false);
        setQuestionTouchable(4, true);
        break;
    case 204:
        flippable({4}, true);
        break;
    case 205:
        // Only the photo closes here. Row 22 opens later, when step 212's delayed highlight
        // reaches highlightQuestionRow.
        flippable({4}, false);
        break;
    case 206:
        flippable({5}, true);
        break;
    case 207: {
        setFinalAbilityEnabled(true);
        pieces.windowAndHand(getGuiHighlightRect(), 2);
        if (pieces.pointer)
            pieces.pointer->setPositionX(pieces.pointer->getPositionX() + pieces.pointer->getContentSize().height / 2);
        break;
    }
    case 208:
        pieces.windowAndHand(getQuestionRowRect(1), 1);
        break;
    case 209:
        showTutorialHighlight(202);
        break;
    case 210:
        if (ipad) {
            pieces.windowAndHand(getQuestionRowRect(4), 1);
            break;
        }
        // The row is below the list's fold: it scrolls in under a dimmed screen, then gets its window.
        pieces.window(CCRect2D());
        // The scroll takes 1.49 s and the highlight comes at 1.5 s, so the row's place is measured
        // after it has stopped moving. Keep the delay the longer of the two.
        scrollQuestionsTo(4, 1.49f);
        scheduleTutorialHighlight(210, 1.5f);
        break;
    case 211:
        showTutorialHighlight(204);
        break;
    case 212:
        pieces.window(CCRect2D());
        // The scroll target depends on the screen, but the delayed highlight points at row 22 on
        // both.
        scrollQuestionsTo(ipad ? 18 : 21, 1.49f);
        scheduleTutorialHighlight(205, 1.5f);
        break;
    case 213:
        showTutorialHighlight(206);
        break;
    case 214:
        lockAll();
        // Goes further than lockAll: the gui's touches and swipes are off as well, until step 216
        // returns the touches and step 217 the swipes.
        setGuiTouchEnabled(false);
        setGuiSwipeAllowed(false);
        // The candy hides in the first row, and its card shakes at once to be seen.
        placeTutorialCandy();
        if (photoTable_)
            photoTable_->shakeCandyNow();
        break;
    case 216:
        setSkillsTableLocked(true);
        setGuiTouchEnabled(true);
        openSkillsTab();
        // The short wait gives the skills tab time to open before the candy button's place is
        // measured.
        scheduleTutorialHighlight(216, 0.3f);
        break;
    case 217:
        // Undoes each lock from lockAll and from step 214. A lock added to either needs its
        // release here, or it would outlast the candy tutorial.
        TopBar::enableMenu();
        setGuiPageButtonsTouchEnabled(true);
        setSkillsTableLocked(true);
        setSkillsSwipeDetection(true);
        setQuestionsTouchable(true);
        setPhotoScrollEnabled(true);
        setPhotosFlippable(true);
        setPhotosSelectable(true);
        setFinalAbilityEnabled(true);
        setGuiTouchEnabled(true);
        setGuiSwipeAllowed(true);
        break;
    default:
        break;
    }
}

bool SuspectCaseScene::showTutorialStep(int step)
{
    // A step that was already shown is not triggered again. The result is true only if the step
    // really started, which the callers take as the sign to stop there.
    return stepOpen(step) && TutorialManager::sharedManager()->trigger(step);
}

bool SuspectCaseScene::runCaseThreeTutorial()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    // Each stage is a question, its highlight, the photos to reject and their highlight. A call
    // starts at most one step; the stage after it waits until the gate has status 2, which
    // onPhotoFlipped sets when the photos are rejected.
    const int stages[3][4] = {{201, 208, 202, 209}, {203, 210, 204, 211}, {205, 212, 206, 213}};
    const int gates[3] = {202, 204, 206};
    for (int stage = 0; stage < 3; ++stage) {
        for (int step : stages[stage])
            if (showTutorialStep(step))
                return true;
        // Returning true while waiting keeps updateTutorial from showing an unlock popup in the
        // middle of a stage.
        if (tutorial->stepStatus(gates[stage]) != 2)
            return true;
    }
    return showTutorialStep(207);
}

void SuspectCaseScene::runCandyTutorial()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (tutorial->stepStatus(214) == 0) {
        // The candy tutorial starts only if a candy can be hidden and the player can pay every
        // cost of its tool. With a cost of 2 and a holding of 1 it is put off, and the test is
        // made again at a later update.
        bool covered = photoTable_ && photoTable_->canHideCandy();
        if (covered && caseRecord)
            if (Ability* candyTool = Ability::findById(kCandyAbility))
                for (const auto& [resource, amount] : candyTool->getResourceCosts())
                    covered = covered && caseRecord->getResource(resource) >= amount;
        if (covered && showTutorialStep(214))
            return;
        showNextUnlockPopup();
        return;
    }
    if (showTutorialStep(215)) {
        // Step 215 has no action of its own to wait for, so touchBegan takes the next tap as the
        // signal to go on.
        tutorialRecheckPending_ = true;
        return;
    }
    if (showTutorialStep(216))
        return;
    showNextUnlockPopup();
}

void SuspectCaseScene::updateTutorial()
{
    // Steps must not start under an open dialogue; onDialogClosed calls again once it is gone.
    if (hasDialogueOpen())
        return;
    if (caseRecord && caseRecord->id == kTutorialCase) {
        if (!runCaseThreeTutorial())
            showNextUnlockPopup();
        return;
    }
    runCandyTutorial();
}

void SuspectCaseScene::onPhotoFlipped()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (!caseRecord || caseRecord->id != kTutorialCase) {
        // Outside the tutorial case, a flip during step 216 completes it, and step 217 then lifts
        // the locks.
        if (tutorial->currentStep == 216) {
            tutorial->setStepStatus(216, 2);
            if (stepOpen(217))
                tutorial->trigger(217);
        }
        return;
    }
    auto rejected = [this](int index) { return photoTable_ && photoTable_->isRejected(index); };
    // The current step is the highlight step (209, 211 or 213), but the status is set on the photo
    // step before it (202, 204 or 206), because that is the gate runCaseThreeTutorial checks.
    switch (tutorial->currentStep) {
    case 213:
        if (rejected(5)) {
            // Locked once rejected, so the player can't turn the card back during the tutorial.
            setPhotoFlippable(5, false);
            tutorial->setStepStatus(206, 2);
        }
        break;
    case 211:
        if (rejected(4)) {
            setPhotoFlippable(4, false);
            tutorial->setStepStatus(204, 2);
        }
        break;
    case 209:
        // All three photos have to be rejected, in whatever order. Until then the highlight is
        // rebuilt after each flip, which drops the windows of the photos already done.
        if (rejected(0) && rejected(1) && rejected(3)) {
            for (int index : {0, 1, 3})
                setPhotoFlippable(index, false);
            tutorial->setStepStatus(202, 2);
        } else {
            showTutorialHighlight(202);
        }
        break;
    default:
        break;
    }
    // Runs after the gates are set, so the flip that completes a stage also starts the next one.
    updateTutorial();
}
