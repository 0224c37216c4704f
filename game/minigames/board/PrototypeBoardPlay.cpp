// The board scene's bookkeeping of play: moves paid and free, the warnings of the last moves, the offer of more
// moves when they run out, gathering a collection into the case, the profile, the tasks and the challenges, the
// street's preview while a chain is drawn, the wildcard multiplier and the judgement at the end.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/core/CCLayer.h"
#include "engine/render/CCSpriteFrame.h"
#include "engine/render/CCSpriteFrameCache.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/TunableValues.h"
#include "game/minigames/board/BoardCounters.h"
#include "game/minigames/board/PrototypeBoard.h"
#include "game/minigames/board/PrototypeBoardScene.h"
#include "game/minigames/board/Puzzle.h"
#include "game/minigames/board/PuzzleDefinition.h"
#include "game/minigames/board/PuzzleGatheredData.h"
#include "game/minigames/board/StreetEnemyNode.h"
#include "game/minigames/board/StreetVisualNode.h"
#include "game/rules/Ability.h"
#include "game/rules/Action.h"
#include "game/rules/Task.h"
#include "game/ui/BuyMoreMovesPopup.h"
#include "game/ui/TabbedGUI.h"

using namespace engine;

namespace {

// Kinds index the per-kind arrays and run from 0 to 21. Three are singled out below: 6 raises the
// multiplier, 15 adds to the profile's sugar and 17 pays money.
constexpr int kWildcardKind = 6;
constexpr int kCandyKind = 15;
constexpr int kCoinKind = 17;
constexpr int kKinds = 22;
constexpr int kWarningTag = 3880;
constexpr int kWarningActionTag = 838;
constexpr int kWarningSound = 34;
constexpr int kMultiplierSound = 149;
constexpr int kNextMoveFreeAction = 40;
constexpr int kDecreaseNextPuzzleCountAction = 39;
const CCColorRGB8 kMultiplierColour{158, 47, 32};

// Kinds listed here are credited by the number of pieces gathered; the rest are scaled by the
// wildcard and thief multiplier in gatherPieces. With a multiplier of 2, three pieces of kind 12
// count 3, while three of kind 5 count 6.
bool countedPlainly(int kind)
{
    return kind == 6 || kind == 11 || kind == 12 || kind == 15 || kind == 18 || kind == 19 || kind == 20 || kind == 21;
}

bool validKind(int kind) { return kind >= 0 && kind < kKinds; }

// Stops at the first match. The board is dereferenced without a test, so the caller has to check
// it, as boardHoldsKind does.
bool boardHoldsKindOn(const PrototypeBoard* board, int kind)
{
    for (int column = 0; column < PrototypeBoard::kColumns; ++column)
        for (int row = 0; row < PrototypeBoard::kRows; ++row)
            if (const Puzzle* piece = board->pieceAtCell(column, row); piece && piece->getKind() == kind)
                return true;
    return false;
}

} // namespace

// ---- moves ----

void PrototypeBoardScene::onFreeMove()
{
    // A selected ability whose first action makes the next move free is used up here, and nothing
    // else happens. Otherwise the move costs nothing, but with the count already at 0 the end
    // conditions have to be judged again, because this move may have closed a task or taken the
    // last free piece.
    Action* first = selectedAbility ? selectedAbility->getAction(0) : nullptr;
    if (first && first->getTypeId() == kNextMoveFreeAction) {
        // The event is built before the deselect call, while selectedAbility still points to the
        // ability that was used.
        MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(selectedAbility)));
        onAbilitySelected(nullptr);
        return;
    }
    if (moves == 0)
        onMovesExhausted();
}

// Takes one move off and passes the new count to the street and to listeners. A negative count
// means moves are not counted, so nothing changes. At 0 there is nothing to take and the end is
// judged again. From 4 the count drops to 3 and shows a warning; from 1 it drops to 0 and goes to
// onMovesExhausted.
void PrototypeBoardScene::spendMove()
{
    if (moves < 0)
        return;
    if (moves == 0) {
        onMovesExhausted();
        return;
    }
    --moves;
    if (street)
        street->setMovesLeft(moves);
    MinigameEventBus::post(new MinigameEventPuzzlesMoveDone(new SpecialEventData<void*>(nullptr, -1, moves)));
    if (moves == 0) {
        if (board && board->getDimmer())
            board->getDimmer()->setVisible(true);
        onMovesExhausted();
        // With no moves left, the fever can still start here if the board holds a level 2 piece.
        checkNewspaperFever();
    } else if (moves <= 3) {
        showMovesWarning(moves);
    }
    // The counter keeps its own number beside moves, so it is lowered separately and held at 0 or
    // above. onExtraMovesBought likewise has to raise both.
    if (moveCounter) {
        moveCounter->count = std::max(0, moveCounter->count - 1);
        moveCounter->refresh();
    }
}

void PrototypeBoardScene::showMovesWarning(int left)
{
    stopActionByTag(kWarningActionTag);
    // A warning still on screen from the previous move is taken away first, so that two numbers do
    // not overlap and the tag stays unique.
    if (CCNode* old = findChildByTag(kWarningTag)) {
        old->stopAllActions();
        old->removeFromParent(true);
    }
    // The count is part of the picture's name, so 3 gives end_farm3.png. spendMove calls this with
    // 3, 2 and 1.
    const std::string name = "end_farm" + std::to_string(left) + ".png";
    if (CCSprite* warning = CCSprite::createFromFrameName(name)) {
        const CCSize2D win = CCDirector::instance()->getWinSize();
        warning->setPosition(CCPoint2D(0.7f * win.width, 0.5f * win.height));
        warning->setScale(0.0f);
        addChild(warning, 999999, kWarningTag);
        // The spawn lasts as long as its longer half, 0.7 seconds, and then the sprite removes
        // itself, so no other code has to clean it up.
        CCAction* grow = CCSequence::createFromPair(
            CCSpawn::createFromPair(CCEaseElasticInOut::create(CCScaleTo::create(0.7f, 1.0f), 0.45f), CCRotateTo::create(0.12f, 0.0f)),
            CCRemoveSelf::create(true));
        grow->setTag(kWarningActionTag);
        warning->startAction(grow);
    }
    AudioManager::getInstance()->playEffect(kWarningSound);
}

// Decides what follows when no moves are left, and may run several times in one game. The tests go
// in order: free pieces after a declined offer, then open tasks, then a finished case that may
// still lack evidence or have coins and candy to collect. Each branch returns, so one call has one
// outcome.
void PrototypeBoardScene::onMovesExhausted()
{
    writeGameTrace("moves exhausted");
    PlayerProfile* profile = currentPlayerProfile();
    // Without a profile no offer is made, and once onBuyMoreMovesClosed has set movesDeclined the
    // player is not asked again.
    const bool offersAllowed = profile && profile->buyingMoreMovesEnabled && !movesDeclined;
    const bool freePieces = board && board->hasFreePieces();
    // Uses the board without a test, so it may be called only where freePieces is true, which
    // already implies a board.
    auto coinOnly = [this]() {
        board->enterCoinOnlyMode();
        board->setTouchAllowed(true);
        if (tabBar)
            tabBar->closeCover(true, true);
    };
    auto walkToTheEnd = [this](bool success) {
        if (street)
            street->queueEndAnimation(success);
        if (board)
            board->setTouchAllowed(false);
    };
    // The player refused more moves but can go on with free pieces, so the game is not ended yet.
    // The mode is entered once; later calls just return until the free pieces are gone, and then
    // the code below settles the result.
    if (movesDeclined && freePieces) {
        if (!board->isFreeOnlyMode()) {
            board->enterCoinOnlyMode();
            if (tabBar)
                tabBar->closeCover(true, true);
        }
        return;
    }
    const int open = countOpenTasks(false);
    if (open > 0) {
        if (offersAllowed)
            offerMoreMoves();
        else
            walkToTheEnd(false);
        return;
    }
    if (offersAllowed) {
        // All tasks are closed, yet more moves are still offered while the case falls short of its
        // evidence targets. A newspaper case skips this offer.
        if (!hardEvidenceReached() && !isNewspaperCase()) {
            offerMoreMoves();
            return;
        }
        // Newspaper coins and story candy are still worth taking.
        const bool coins = boardHoldsKind(kCoinKind);
        if (freePieces && (coins || boardHoldsKind(kCandyKind))) {
            coinOnly();
            // Here candy alone keeps the game going, so the wildcard kind loses its free flag.
            // When there are coins the flag stays.
            if (!coins)
                board->clearFreeFlag(kWildcardKind);
            return;
        }
        walkToTheEnd(true);
        return;
    }
    // A declined offer with free pieces has already returned above, so this is reached when there
    // is no profile or buying is switched off.
    if (freePieces) {
        coinOnly();
        return;
    }
    walkToTheEnd(true);
}

// Counts the offer before creating the popup, so the popup receives the number of this offer, this
// one included.
void PrototypeBoardScene::offerMoreMoves()
{
    ++movesOffers;
    BuyMoreMovesPopup* popup = BuyMoreMovesPopup::create(this, movesOffers);
    if (board)
        board->setTouchAllowed(false);
    // If the popup can't be created, the offer is handled as closed without a purchase. Moves are
    // still 0 then, so it counts as declined and the game goes on to its end instead of waiting
    // for an answer.
    if (!popup) {
        onBuyMoreMovesClosed();
        return;
    }
    currentPopup = popup;
    addChild(popup, kTopBarZ + 1);
    setTouchEnabled(false);
    popup->open(0.0f);
}

void PrototypeBoardScene::onExtraMovesBought(CCNode* popup, int amount)
{
    // A purchase is credited only when it comes from the popup now on offer; a null or outdated
    // sender changes nothing.
    if (!popup || popup != currentPopup)
        return;
    moves += amount;
    if (moveCounter) {
        moveCounter->count += amount;
        moveCounter->refresh();
    }
    if (street)
        street->setMovesLeft(moves);
}

void PrototypeBoardScene::onBuyMoreMovesClosed()
{
    if (board)
        board->setTouchAllowed(true);
    // Whether the player bought is read from the count itself. A purchase of 5 has already raised
    // it from 0 to 5, so the end marker and the dimmer are cleared and play goes on; a count still
    // at 0 means the offer was refused.
    if (moves != 0) {
        if (street && street->hasEndMarker())
            street->placeEndMarker(nullptr);
        if (board && board->getDimmer())
            board->getDimmer()->setVisible(false);
        return;
    }
    movesDeclined = true;
    // Free pieces postpone the end: the board stays open to touch, and onMovesExhausted settles
    // the result later.
    if (board && board->hasFreePieces()) {
        board->enterCoinOnlyMode();
        return;
    }
    if (street) {
        street->queueEndAnimation(countOpenTasks(false) == 0);
        street->sortAndPlay();
    }
    if (board)
        board->setTouchAllowed(false);
}

bool PrototypeBoardScene::boardHoldsKind(int kind) const { return board && boardHoldsKindOn(board, kind); }

// All three resource counts must reach their targets. Without a case there is nothing to collect,
// so the answer is true and no offer is made on that ground.
bool PrototypeBoardScene::hardEvidenceReached() const
{
    if (!caseRecord)
        return true;
    return caseRecord->getResource(13) >= caseRecord->bonusTargetA && caseRecord->getResource(8) >= caseRecord->bonusTargetB &&
           caseRecord->getResource(7) >= caseRecord->bonusTargetC;
}

// ---- gathering ----

void PrototypeBoardScene::gatherPieces(const std::vector<Puzzle*>& pieces)
{
    updateTutorial();
    Action* first = selectedAbility ? selectedAbility->getAction(0) : nullptr;
    if (first && first->getTypeId() == kDecreaseNextPuzzleCountAction) {
        MinigameEventBus::post(new MinigameEventAbilityActivated(new EventData<Ability*>(selectedAbility)));
        onAbilitySelected(nullptr);
    }
    // Each wildcard in the chain adds 1 to the multiplier, and an active thief halves the result.
    // Two wildcards give 3, or 1.5 with the thief; none with the thief gives 0.5, and five pieces
    // of a scaled kind then count as 2.5 rounded up to 3.
    const long wildcards = std::count_if(pieces.begin(), pieces.end(), [](const Puzzle* p) { return p->getKind() == kWildcardKind; });
    float m = 1.0f + static_cast<float>(wildcards);
    const bool thief = street && street->isThiefActive();
    if (thief)
        m *= 0.5f;
    lastCollected = pieces;
    std::map<int, std::vector<Puzzle*>> byKind;
    for (Puzzle* piece : pieces)
        byKind[piece->getKind()].push_back(piece);
    // Three copies of the same amounts, because ordinary tasks use theirs up as they are served,
    // while type 2 tasks and challenges must each see the full amount.
    std::array<int, kKinds> forCaseTasks{}, forTypeTwo{}, forChallenges{};
    for (auto& [kind, group] : byKind) {
        const int n = static_cast<int>(group.size());
        const int g = countedPlainly(kind) ? n : static_cast<int>(std::ceil(m * static_cast<float>(n)));
        if (validKind(kind))
            forCaseTasks[kind] = forTypeTwo[kind] = forChallenges[kind] = g;
        // The amount is already multiplied, so the factor is 1; another factor here would apply
        // the multiplier twice.
        addGathered(kind, g, 1.0f);
    }
    for (Task* task : tasks) {
        if (task->done || !task->inPlay)
            continue;
        // A countedKind other than -1 replaces the task's own target. startFever uses this to make
        // tasks count coins.
        const int t = task->countedKind != -1 ? task->countedKind : task->targetId;
        if (!validKind(t)) {
            if (task->type == 1 || task->type == 2)
                writeGameTrace("task " + std::to_string(task->id) + " counts kind " + std::to_string(t) + ": none gathered");
            continue;
        }
        auto complete = [task]() {
            MinigameEventBus::post(new MinigameEventTaskCompleted(new SpecialEventData<Task*>(task, task->id, completedCaseTaskCount)));
        };
        // A type 2 task needs its whole target in one gathering, and nothing is saved between
        // gatherings. With a target of 8, two gatherings of 5 do not complete it, but one of 8
        // does.
        if (task->type == 2) {
            if (forTypeTwo[t] >= task->targetCount) {
                task->addProgress(task->targetCount);
                complete();
            }
        } else if (task->type == 1 && task->isChallenge()) {
            if (task->addProgress(forChallenges[t]))
                complete();
        } else if (task->type == 1) {
            int carry = forCaseTasks[t];
            if (carry < 1)
                continue;
            // What is left in carry goes back into the array, so the next ordinary task of the
            // same kind, in list order, gets the remainder and no piece is counted for two of
            // them.
            const bool completed = task->addProgressCarry(carry);
            forCaseTasks[t] = carry;
            if (!completed)
                continue;
            // When moves are not limited, spendMove would ignore a negative count and the game
            // would not run out. Setting 1 makes the next paid move bring it to 0 and start the
            // judgement.
            if (!movesLimited && countOpenTasks(false) == 1) {
                moves = 1;
                if (street)
                    street->setMovesLeft(1);
            }
            complete();
        }
    }
    finishAbilityAfter(board && board->isFreeOnlyMode() ? 0.5f : 1.0f);
    for (int kind = 0; kind < kKinds; ++kind)
        gatheredByKind[kind] = 0;
    if (bonusTimeOn && street) {
        // Candy is left out of the truck's load. Six pieces with two candies and a multiplier of 1
        // load 4; the casts drop fractions.
        const long candies = std::count_if(pieces.begin(), pieces.end(), [](const Puzzle* p) { return p->getKind() == kCandyKind; });
        const int kept = static_cast<int>(static_cast<float>(candies) * m);
        street->previewTruckLoad(static_cast<int>(m * static_cast<float>(static_cast<long>(pieces.size()) - kept)));
    }
    MinigameEventBus::post(new MinigameEventStoryBarCheck());
}

void PrototypeBoardScene::addGathered(int kind, int count, float factor)
{
    // The case and the coin money use the scaled amount, while sugar and the event use the count
    // as passed. gatherPieces passes a factor of 1, so there the two agree.
    const int g = static_cast<int>(std::ceil(static_cast<float>(count) * factor));
    if (caseRecord)
        caseRecord->addResource(kind, g);
    PlayerProfile* profile = currentPlayerProfile();
    if (kind == kCoinKind) {
        const int money = TunableValues::feverCoinMoney() * g;
        coinMoney += money;
        if (profile)
            profile->setInt(ProfileValueMoney, profile->getInt(ProfileValueMoney) + money);
    } else if (kind == kCandyKind && profile) {
        profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) + count);
    }
    MinigameEventBus::post(new AchievementEventResourceGathered(new PuzzleGatheredData(kind, count)));
}

// Shows what the drawn chain would bring without recording it: shownRemaining changes, but
// currentCount does not. It recomputes everything from the current chain, so shortening the chain
// also takes the preview back.
void PrototypeBoardScene::previewChain()
{
    if (!board)
        return;
    const std::vector<Puzzle*>& chain = board->getChain();
    const long wildcards = std::count_if(chain.begin(), chain.end(), [](const Puzzle* p) { return p->getKind() == kWildcardKind; });
    float m = 1.0f + static_cast<float>(wildcards);
    // The new end of the chain is stored before showMultiplier runs, because the flying icon
    // starts from it. If the multiplier fell, a wildcard has left the chain, and the former end,
    // whose picture showMultiplier may have hidden, is shown again.
    Puzzle* previous = lastChainPiece;
    lastChainPiece = chain.empty() ? nullptr : chain.back();
    if (m < shownMultiplier && previous)
        previous->setImageVisible(true);
    if (m != shownMultiplier)
        showMultiplier(m);
    // The thief's halving comes after showMultiplier, so the label keeps showing the wildcards'
    // full multiplier while the predictions use the halved one.
    if (street && street->isThiefActive())
        m *= 0.5f;
    if (!street)
        return;
    std::vector<StreetEnemyNode*> characters = street->getActiveCharacters(true);
    // Predicted pieces are handed out from left to right, so of two characters wanting the same
    // kind the left one is served first. Equal positions keep their order.
    std::stable_sort(characters.begin(), characters.end(),
                     [](const StreetEnemyNode* a, const StreetEnemyNode* b) { return a->getPositionX() < b->getPositionX(); });
    std::map<int, float> predicted;
    for (const Puzzle* piece : chain)
        predicted[piece->getKind()] += m;
    for (StreetEnemyNode* character : characters) {
        Task* task = character->task;
        if (!task)
            continue;
        const int before = task->shownRemaining;
        int t = task->targetId;
        // In the fever a bonus task of a level-2 piece counts fever coins.
        if ((task->level == 2 || task->level == 3) && feverOn && caseRecord)
            if (const PuzzleDefinition* definition = caseRecord->getPuzzleDefinitionAt(t); definition && definition->level == 2)
                t = kCoinKind;
        const int remaining = task->targetCount - task->currentCount;
        auto found = predicted.find(t);
        // A kind missing from the chain puts the display back to the true remainder, which clears
        // an earlier preview.
        if (found == predicted.end()) {
            task->shownRemaining = remaining;
        } else {
            // Takes the task's need out of the prediction and leaves the rest for the next
            // character. With 5 predicted and 3 needed, the task shows 0 and 2 pass on; with 3
            // predicted and 5 needed, it shows 2 and nothing passes on.
            const int v = static_cast<int>(std::ceil(found->second));
            if (v > remaining) {
                found->second = static_cast<float>(v - remaining);
                task->shownRemaining = 0;
            } else {
                task->shownRemaining = remaining - v;
                found->second = 0.0f;
            }
        }
        if (!task->inPlay || !character->balloon)
            continue;
        if (task->shownRemaining != before)
            character->balloon->updateCount(false, false);
        else if (task->isEnemyTask() && predicted.count(task->getPuzzleKind()))
            character->balloon->updateCount(false, true);
    }
    if (bonusTimeOn) {
        const long candies = std::count_if(chain.begin(), chain.end(), [](const Puzzle* p) { return p->getKind() == kCandyKind; });
        const int kept = static_cast<int>(static_cast<float>(candies) * m);
        street->previewTruckLoad(static_cast<int>(m * static_cast<float>(static_cast<long>(chain.size()) - kept)));
    }
}

// ---- the multiplier ----

void PrototypeBoardScene::showMultiplier(float value)
{
    // The new value is stored before anything is drawn, since updateMultiplierLabel reads it. A
    // rise sends an icon from the last piece to the label, which changes on arrival; a fall, or a
    // missing piece, label or picture, changes the label at once.
    if (value == shownMultiplier)
        return;
    const bool up = value > shownMultiplier;
    shownMultiplier = value;
    if (!up || !lastChainPiece || !multiplierLabel) {
        updateMultiplierLabel();
        return;
    }
    AudioManager::getInstance()->playEffect(kMultiplierSound);
    CCSprite* flying = CCSprite::createFromFrameName("puzzle_ico_gui_029.png");
    if (!flying) {
        updateMultiplierLabel();
        return;
    }
    // The piece and the label have different parents, so both points go through world coordinates
    // into the scene's own, where the icon is added.
    const CCPoint2D start = worldToLocal(lastChainPiece->localToWorld(lastChainPiece->centre()));
    const CCPoint2D end = multiplierNode ? worldToLocal(multiplierLabel->getParent()->localToWorld(multiplierLabel->getPosition()))
                                         : start;
    flying->setPosition(start);
    addChild(flying, 10);
    lastChainPiece->setImageVisible(false);
    const float distance = std::hypot(end.x - start.x, end.y - start.y);
    // Growing and shrinking take 0.13 seconds each, together the 0.26 of the move and the turn, so
    // the icon is smallest as it arrives. The turn grows with the distance: 320 units give -180
    // degrees.
    flying->startAction(CCSequence::createFromPair(CCEaseSineIn::create(CCScaleTo::create(0.13f, 1.5f)),
                                                   CCEaseSineOut::create(CCScaleTo::create(0.13f, 0.25f))));
    flying->startAction(CCRotateBy::create(0.26f, -0.5625f * distance));
    flying->startAction(CCSequence::create(
        CCEaseSineInOut::create(CCMoveTo::create(0.26f, end)),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&PrototypeBoardScene::updateMultiplierLabel)),
        CCRemoveSelf::create(true), nullptr));
}

void PrototypeBoardScene::updateMultiplierLabel()
{
    const int whole = static_cast<int>(shownMultiplier);
    if (multiplierLabel)
        multiplierLabel->setString(("x" + std::to_string(whole)).c_str());
    if (!multiplierNode)
        return;
    // A multiplier of 1 has no effect, so its display is hidden instead of showing x1.
    if (whole == 1) {
        multiplierNode->setVisible(false);
        return;
    }
    multiplierNode->setVisible(true);
    multiplierNode->setScale(1.2f);
    multiplierNode->startAction(CCSequence::create(CCScaleTo::create(0.1f, 0.85f), CCScaleTo::create(0.1f, 1.1f),
                                                   CCScaleTo::create(0.1f, 0.95f), CCScaleTo::create(0.1f, 1.0f), nullptr));
    if (multiplierLabel) {
        multiplierLabel->setColor(CCColorRGB8{255, 255, 255});
        multiplierLabel->startAction(CCTintTo::create(0.2f, kMultiplierColour.r, kMultiplierColour.g, kMultiplierColour.b));
    }
}

// ---- after abilities and gatherings, and the judgement ----

void PrototypeBoardScene::onAbilityFinished()
{
    // The fever and the bonus time are tested after each finished ability because the last
    // gathering may have closed the final task. A bonus time starting here is not ended by the
    // call after it, since it needs moves other than 0.
    MinigameScene::onAbilityFinished();
    updateTutorial();
    checkNewspaperFever();
    if (canStartBonusTime())
        startBonusTime();
    endBonusTimeIfNoMoves();
    if (board && board->isFreeOnlyMode() && board->getDimmer())
        board->getDimmer()->setVisible(true);
}

// ---- the newspaper fever and the candy truck's bonus time ----

void PrototypeBoardScene::checkNewspaperFever()
{
    if (!caseRecord || caseRecord->caseTypeId != kNewspaperCaseType || feverOn || countOpenTasks(false) > 0)
        return;
    // With a move left the fever starts at once. At exactly 0 it needs a level 2 piece on the
    // board, which startFever can turn into coins; a negative count does not start it here.
    if (moves >= 1) {
        startFever();
        return;
    }
    if (moves == 0 && board && boardHoldsLevel(2)) {
        if (board->getDimmer())
            board->getDimmer()->setVisible(true);
        startFever();
    }
}

bool PrototypeBoardScene::boardHoldsLevel(int level) const
{
    for (int column = 0; column < PrototypeBoard::kColumns; ++column)
        for (int row = 0; row < PrototypeBoard::kRows; ++row)
            if (const Puzzle* piece = board->pieceAtCell(column, row))
                if (const PuzzleDefinition* definition = piece->getDefinition(); definition && definition->level == level)
                    return true;
    return false;
}

void PrototypeBoardScene::startFever()
{
    // feverOn makes this happen once. Tasks are switched to counting coins before the pieces
    // themselves are turned, and the preview and later gatherings then follow the changed kind.
    if (!caseRecord || caseRecord->caseTypeId != kNewspaperCaseType || feverOn)
        return;
    feverOn = true;
    writeGameTrace("fever starts");
    for (Task* task : judgedTasks) {
        if (task->level != 2 && task->level != 3)
            continue;
        const PuzzleDefinition* definition = caseRecord->getPuzzleDefinitionAt(task->targetId);
        if (definition && definition->level >= 2)
            task->countedKind = kCoinKind;
    }
    if (board)
        board->turnLevelTwoIntoCoins();
    if (street)
        street->startFever();
    addFeverBorders();
}

void PrototypeBoardScene::addFeverBorders()
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame("puzzle_bg_02.png");
    if (!board || !frame)
        return;
    // The background frame is fetched for its size alone, which sets where the border runs around
    // the board's position.
    const CCSize2D area = frame->getUntrimmedSize();
    const CCPoint2D centre = board->getPosition();
    const float halfW = area.width / 2.0f, halfH = area.height / 2.0f;
    auto blink = [](CCNode* node) {
        node->startAction(CCRepeatForever::create(
            static_cast<CCActionInterval*>(CCSequence::createFromPair(CCFadeOut::create(0.3f), CCFadeIn::create(0.3f)))));
    };
    // Each pair holds the signs of x and y from the centre. The picture is used as it is at the
    // top left, and flipped for the right and the bottom.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& corner : corners) {
        CCSprite* piece = CCSprite::createFromFrameName("fever_border_01.png");
        if (!piece)
            continue;
        piece->setFlipX(corner[0] > 0);
        piece->setFlipY(corner[1] < 0);
        const CCSize2D size = piece->getContentSize();
        // Half the piece's size is taken off so that it lies inside the area: with a half width of
        // 300 and a piece 40 wide, its centre is 280 from the middle.
        piece->setPosition(CCPoint2D(centre.x + corner[0] * (halfW - size.width / 2.0f), centre.y + corner[1] * (halfH - size.height / 2.0f)));
        addChild(piece, kBoardZ + 1);
        blink(piece);
    }
    for (int side = 0; side < 4; ++side) {
        CCSprite* edge = CCSprite::createFromFrameName("fever_border_02.png");
        if (!edge)
            continue;
        const CCSize2D size = edge->getContentSize();
        // Sides 0 and 1 are top and bottom, 2 and 3 left and right. The strip is stretched along
        // its own length and then turned for the upright sides, so its height becomes the
        // thickness across and is used for the x offset.
        const bool vertical = side >= 2;
        const float length = vertical ? area.height : area.width;
        edge->setScaleX(size.width > 0.0f ? length / size.width : 1.0f);
        if (vertical) {
            edge->setRotation(90.0f);
            edge->setPosition(CCPoint2D(centre.x + (side == 2 ? -1.0f : 1.0f) * (halfW - size.height / 2.0f), centre.y));
        } else {
            edge->setFlipY(side == 1);
            edge->setPosition(CCPoint2D(centre.x, centre.y + (side == 0 ? 1.0f : -1.0f) * (halfH - size.height / 2.0f)));
        }
        addChild(edge, kBoardZ + 1);
        blink(edge);
    }
}

// Needs a vehicle, no earlier cash-in, all tasks closed and the evidence complete. A negative,
// uncounted number of moves also qualifies; only 0 rules it out.
bool PrototypeBoardScene::canStartBonusTime() const
{
    return caseRecord && countOpenTasks(false) == 0 && caseRecord->streetVehicleId != -1 && !caseRecord->hadCashIn &&
           caseRecord->caseTypeId != kNewspaperCaseType && hardEvidenceReached() && moves != 0;
}

void PrototypeBoardScene::startBonusTime()
{
    // canStartBonusTime does not look at bonusTimeOn, so this test keeps later calls from
    // onAbilityFinished from bringing the truck again.
    if (bonusTimeOn)
        return;
    bonusTimeOn = true;
    writeGameTrace("bonus time starts");
    if (street)
        street->showTruck();
    finishAbilityAfter(0.5f);
}

void PrototypeBoardScene::endBonusTimeIfNoMoves()
{
    if (bonusTimeOn && street && moves == 0)
        street->driveTruckAway();
}

void PrototypeBoardScene::evaluateEnd()
{
    // Reaching the evidence targets is recorded apart from success, so it stands even if tasks are
    // still open.
    if (caseRecord && hardEvidenceReached())
        caseRecord->difficultyCompleted = true;
    if (board)
        board->setTouchAllowed(false);
    const bool success = countOpenTasks(false) == 0;
    if (caseRecord)
        caseRecord->setMinigameCompleted(0, success);
    // A newspaper case ends here with step 8 whether or not it succeeded, without a dialogue and
    // without being marked as failed.
    if (isNewspaperCase()) {
        endStep(8);
        return;
    }
    Task* lastOrdinary = nullptr;
    // The loop does not stop at a match, so the last open task of type 0 in the list is kept, or
    // null if there is none.
    for (Task* task : judgedTasks)
        if (!task->done && task->type == 0)
            lastOrdinary = task;
    if (tabBar)
        tabBar->closeCover(true, true);
    if (success) {
        // Only a task of type 0 that is really there is marked: never a bonus task, never past the list.
        if (lastOrdinary)
            lastOrdinary->setDone(true);
        showDialogSection("PuzzleSuccess", 2);
        return;
    }
    if (caseRecord)
        caseRecord->setFailed(true);
    showDialogSection("PuzzleFail", 2);
    endStep(7);
}
