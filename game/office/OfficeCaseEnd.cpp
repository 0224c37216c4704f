// The office's side of a case's end once its dialogue is over: the result file, the money, the file into the
// drawer, the counters, the stars flying to the experience bar and "Finish Case"; the newspaper case's end, which
// has neither dialogue nor file; and the office's default dialogues.
#include <algorithm>
#include <cmath>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/core/SmoothPath.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/caseflow/DialogFrame.h"
#include "game/caseflow/GameFlowFile.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/CaseTypeDefinition.h"
#include "game/foundation/CaseWithClothesOnData.h"
#include "game/foundation/EventData.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/office/CustomizationItem.h"
#include "game/office/FurnitureItem.h"
#include "game/office/Office.h"
#include "game/rules/ActionManager.h"
#include "game/shop/SlotsMachine.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

constexpr int kNewspaperCaseType = 2;
// Compared with a case's id, whereas kNewspaperCaseType is compared with caseTypeId; that both are
// 2 links nothing. The case with this id gets no result file, so settleCaseEnd has to finish it
// itself.
constexpr int kFirstCaseId = 2;
constexpr int kMaxStars = 3;
constexpr int kStarArrivedSound = 101;
constexpr float kDropIntoDrawerSeconds = 0.61f;
constexpr float kStarInterval = 0.13f;
// The flight time of one star: a nudge of 0.1 s and two curve legs of 0.365 s make 0.83 s. It must
// follow a change of kCurveSeconds, or the experience would start out of step with the first
// arrival.
constexpr float kFirstExperienceStep = 0.83f;
constexpr float kLevelCheckDelay = 0.26f;
constexpr float kCurveSeconds = 0.365f;
constexpr float kStarScale = 0.42f;
constexpr float kDialogueWidth = 882.0f;
constexpr float kDialogueHeight = 268.0f;

PlayerProfile* currentProfile() { return ProfileManager::getInstance()->getCurrentProfile(); }

// Adds in 64 bits and clamps to 0..2147483647 before storing: 2147483000 plus 1000 is stored as
// 2147483647, and 50 minus 80 as 0. The profile is used unchecked, so callers test it first.
int addMoney(PlayerProfile* p, long long amount)
{
    const long long sum = static_cast<long long>(p->getInt(ProfileValueMoney)) + amount;
    const int money = static_cast<int>(std::min<long long>(std::max<long long>(sum, 0), 2147483647LL));
    p->setInt(ProfileValueMoney, money);
    return money;
}

bool isNewspaperCase(const Case* c) { return c && c->caseTypeId == kNewspaperCaseType; }

} // namespace

// Needs caseRecord set, as it is read without a check. The reward and the counts are settled here
// at once, while the cash-in waits for onCaseFileClosed. What the player is to see is left in
// flags such as bumpMoney and starsChanged, which finishCase reads later.
void Office::settleCaseEnd()
{
    Case* c = caseRecord;
    PlayerProfile* p = currentProfile();
    // The offer is only noted here. finishCase shows it when no stars are due, and postFinishCase
    // after the stars otherwise.
    if (isPromoDue()) {
        IOSWrapper::requestProducts();
        promoPending = true;
        promoCaseId = c->id;
    }
    if (c->id != kFirstCaseId) {
        disableFurnitureTouches();
        disableButtons();
        // The file is handed the case before the code below pays the reward and sets solved;
        // whether it had been solved earlier goes in as a separate argument.
        caseFile = GameFlowFile::create(c, GameFlowFile::kModeResult, solvedInRun, solvedBefore);
        if (caseFile) {
            // Closing the file is what carries the case's end on, so the handler is in place
            // before the file slides in.
            caseFile->setClosedHandler([this](Case* closed) { onCaseFileClosed(closed); });
            addChild(caseFile, GameFlowFile::kZ);
            caseFile->prepareSlideIn();
            caseFile->slideIn();
        }
        if (solvedInRun) {
            std::vector<int> parts;
            // A missing item still yields an entry, with id 0, so the list keeps the length of the
            // profile's list.
            if (p)
                for (const CustomizationItem* item : p->getActiveBodyParts())
                    parts.push_back(item ? item->id : 0);
            MinigameEventBus::post(new EventCaseCompletedWithClothesOn(new CaseWithClothesOnData(c->id, parts)));
        }
    }
    if (solvedInRun) {
        MinigameEventBus::post(new MinigameEventCaseSuccess(new SpecialEventData<int>(c->id, -1, c->id)));
        // The reward belongs to the first solve: a replay skips this block and can gain through
        // its stars and the cash-in.
        if (firstSolve && p) {
            addMoney(p, c->getRewardMoney());
            c->propagateSolution();
            c->solved = true;
            p->onCaseSolved();
            bumpSolved = true;
            bumpMoney = true;
            // Types 1 and 8 do not count as a reason to look for the end of the game.
            const int type = c->getCaseType().id;
            if (type != 1 && type != 8)
                checkEndOfGame(p);
        }
        // Stars and level are recounted on every solve, so that an improved replay raises the level too.
        if (p) {
            const int before = getTotalStars();
            updateTotalStars();
            const int after = getTotalStars();
            // Has to be read before updateLevel changes it: checkLevelAfterStars compares the two.
            // With 4 stored here and 5 after the update, the level-up popup follows the stars.
            levelBeforeStars = p->level;
            p->updateLevel();
            starsChanged = after != before;
        }
    } else {
        ++c->timesFailed;
        MinigameEventBus::post(new MinigameEventCaseFailed(new SpecialEventData<int>(c->id, -1, c->id)));
        MinigameEventBus::post(new AchievementEventCaseFailed(new EventData<Case*>(c)));
        // Tells postCaseAchievements, which runs for the same case later, that the failure
        // achievement event is already out; without it the event would be posted twice.
        failurePosted = true;
    }
    // No file will be closed for this case, so the steps that otherwise follow the closing happen
    // here, and the profile is saved once they are done.
    if (c->id == kFirstCaseId) {
        postCaseAchievements(c);
        finishCase();
        ProfileManager::getInstance()->saveCurrentProfile(false);
    }
    advanceTutorial();
    // Must come before caseRecord is cleared, because logCaseAnalytics reads that member and
    // returns at once when it is null.
    logCaseAnalytics(false);
    caseRecord = nullptr;
    ActionManager::getInstance()->setCurrentCase(nullptr);
    if (!caseFile) {
        // Without a file (the first case, or none could be made) the office goes on at once; a file that
        // could not be made still pays its cash-in.
        readyForIdle = true;
        setTouchEnabled(true);
        // caseRecord is already null, so the local pointer carries the case on. The first case is
        // left out because finishCase has run for it above; a second run would post
        // EventFinishCase again.
        if (c->id != kFirstCaseId)
            onCaseFileClosed(c);
    }
}

// Pays reward and cash-in in one step, since no file will be closed to pay the second part. With a
// reward of 300 and a cash-in of 120, a solved case adds 420 and a failed one 120. Unlike
// settleCaseEnd it leaves caseRecord set, and it parks the case in closedCase, where
// afterDrawerDrop picks it up.
void Office::settleNewspaperCaseEnd()
{
    Case* c = caseRecord;
    PlayerProfile* p = currentProfile();
    // Without a profile nothing is paid and no success event goes out, but the office state below
    // still moves on.
    if (p) {
        // Worked out before onCaseSolved and the newspaper count change the profile, and used by
        // both outcomes.
        const long long cashIn = c->computeCashIn(1);
        if (solvedInRun) {
            MinigameEventBus::post(new MinigameEventCaseSuccess(new SpecialEventData<int>(c->id, -1, c->id)));
            addMoney(p, c->getRewardMoney() + cashIn);
            p->onCaseSolved();
            p->newspapers += 1;
            bumpSolved = true;
            p->copyHigherResourcesFromCase(c);
        } else {
            addMoney(p, cashIn);
        }
        bumpMoney = true;
    }
    readyForIdle = false;
    ActionManager::getInstance()->setCurrentCase(nullptr);
    dialoguePhase = 0;
    closedCase = c;
    writeGameTrace("newspaper case end " + std::to_string(c->id) + (solvedInRun ? " solved" : " failed"));
}

// Reached from the file's closed handler, or straight from settleCaseEnd when no file could be
// made. It pays the cash-in, sends the file to the drawer and leaves touches and buttons off until
// afterCaseFileClosed turns them on.
void Office::onCaseFileClosed(Case* c)
{
    disableFurnitureTouches();
    disableButtons();
    caseFile = nullptr;
    if (!c)
        return;
    PlayerProfile* p = currentProfile();
    // hadCashIn keeps an ordinary case from paying twice when its file is closed again; it is set
    // before the money is added.
    if (p && p->isCashInEnabled() && !c->hadCashIn) {
        if (isNewspaperCase(c))
            MinigameEventBus::post(new MinigameEventCaseSuccess(new SpecialEventData<int>(c->id, -1, c->id)));
        else
            c->hadCashIn = true;
        addMoney(p, c->computeCashIn(1));
        bumpMoney = true;
    }
    // The delayed callback takes no argument, so the case travels in this member. It has to be set
    // before the drop, because without a drawer afterDrawerDrop runs within this very call.
    closedCase = c;
    writeGameTrace("case file closed " + std::to_string(c->id));
    // A true result means the drop is under way, and the rest waits 0.61 s for it. With no drawer,
    // or a refused drop, the office goes on at once.
    if (caseDrawer && caseDrawer->dropCaseFileIntoDrawer())
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(kDropIntoDrawerSeconds),
            CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&Office::afterDrawerDrop))));
    else
        afterDrawerDrop();
    wasNotMaxed = -1;
    // While the file is still dropping, the money counter runs here and the cleared flag keeps
    // finishCase from running it again. If finishCase has already run above, it has queued the
    // counter and cleared the flag itself, so nothing happens here.
    if (bumpMoney) {
        TopBar::bumpCounter(true, TopBarMoney, true);
        bumpMoney = false;
    }
}

// Empties closedCase before going on, so that a second call finds null and does nothing.
void Office::afterDrawerDrop()
{
    Case* c = closedCase;
    closedCase = nullptr;
    if (c)
        afterCaseFileClosed(c);
}

// Gives the controls back, then either brings in the slot machine or finishes the case. With a
// machine on screen finishCase is not called from here, since its prizes have to be counted into
// the same finish.
void Office::afterCaseFileClosed(Case* c)
{
    enableFurnitureTouches();
    enableButtons();
    PlayerProfile* p = currentProfile();
    SlotsMachine* machine = nullptr;
    // Needs tokens earned in the case as well as a profile with slotMachine set. If the machine
    // cannot be made, machine stays null and the case finishes as though there were no tokens.
    if (c && c->casinoTokens > 0 && p && p->slotMachine) {
        machine = SlotsMachine::create(c->casinoTokens);
        if (!machine)
            gameLog("office: no slot machine for %d chips; the case goes on", c->casinoTokens);
    }
    if (machine) {
        addChild(machine, 100);
        machine->placeAboveScreen();
        machine->slideIn();
        writeGameTrace("slot machine " + std::to_string(c->casinoTokens));
    } else {
        finishCase();
    }
    postCaseAchievements(c);
    if (isNewspaperCase(c))
        refreshBadges();
}

// Turns the collected flags into what the player sees: the counters in a fixed order, the star
// flight, the pending offer or the next idle popup. A slot machine passed in adds its prizes to
// those flags first; null means there are none.
void Office::finishCase(SlotsMachine* prizeSource)
{
    readyForIdle = true;
    if (prizeSource) {
        int stars = 0;
        for (const SlotsRewardDefinition* prize : prizeSource->getWonRewards()) {
            // The old value is kept in the expression, so a prize of another kind does not wipe
            // out a bump the case itself has earned.
            bumpMoney = bumpMoney || prize->kind == SlotsRewardMoney;
            bumpCandies = bumpCandies || prize->kind == SlotsRewardCandy;
            if (prize->kind == SlotsRewardStars)
                stars += prize->amount;
        }
        PlayerProfile* p = currentProfile();
        if (stars > 0 && p) {
            // If the case has already changed the stars, levelBeforeStars holds the level from
            // before it and must stay. Going from 4 to 5 by the case and to 6 by the prize, the
            // later check then compares 6 with 4 and not with 5.
            if (!starsChanged)
                levelBeforeStars = p->level;
            p->updateLevel();
            starsChanged = true;
        }
    }
    std::vector<int> counters;
    if (bumpMoney)
        counters.push_back(TopBarMoney);
    if (bumpCandies)
        counters.push_back(TopBarCandy);
    if (bumpSolved) {
        if (mode == kModeNewspaperCaseEnd)
            counters.push_back(TopBarNewspapers);
        counters.push_back(TopBarSolvedCases);
    }
    // Experience joins the queue as its last step when other counters run. With no other counter
    // it is left out, and bumpExperience runs it alone when the first star arrives.
    if (starsChanged && !counters.empty())
        counters.push_back(TopBarExperience);
    // With stars due, EventFinishCase has to wait for postFinishCase at the end of the flight, and
    // touches stay off until then. Without stars it is posted right away.
    if (starsChanged) {
        OfficeScene::setTouchEnabled(false);
        disableButtons();
        flyStars();
    } else {
        writeGameTrace("finish case");
        MinigameEventBus::post(new EventFinishCase());
    }
    // The flags are used up: counters now holds what they asked for, and the next case must not
    // inherit them.
    bumpMoney = bumpCandies = bumpSolved = false;
    // With no star flight nothing reaches postFinishCase, which shows a pending offer: it shows here.
    if (!starsChanged && promoPending) {
        promoPending = false;
        // A shown offer takes the place of the idle popup, hence the early return, but the
        // counters still have to run behind it.
        if (showPromo()) {
            if (!counters.empty()) {
                disableFurnitureTouches();
                TopBar::bumpCountersInTurn(counters);
            }
            return;
        }
    }
    // Stars without counters match neither branch: the idle popup then comes from postFinishCase,
    // once the flight has ended.
    if (counters.empty() && !starsChanged) {
        showNextIdlePopup();
    } else if (!counters.empty()) {
        disableFurnitureTouches();
        TopBar::bumpCountersInTurn(counters);
    }
}

// Posts the achievement events for a finished case; null or an unfinished one posts nothing. A
// failed case stops after the failure event, which failurePosted limits to one.
void Office::postCaseAchievements(Case* c)
{
    if (!c || !c->finished)
        return;
    if (!c->solved) {
        if (!failurePosted)
            MinigameEventBus::post(new AchievementEventCaseFailed(new EventData<Case*>(c)));
        failurePosted = true;
        return;
    }
    if (c->firstSolveThisRun)
        MinigameEventBus::post(new AchievementEventCaseFinished(new EventData<int>(c->id)));
    // Three stars alone are not enough: the score must have improved too, so a replay that merely
    // repeats the result posts nothing.
    if (c->scoreImproved && c->starCount == kMaxStars)
        MinigameEventBus::post(new AchievementEventCaseMaxed(new EventData<int>(c->caseTypeId)));
    const CaseTypeDefinition type = c->getCaseType();
    if (!type.listed || type.id < 3)
        return;
    PlayerProfile* p = currentProfile();
    const std::vector<Case*> cases = getCasesOfType(type.id);
    // The empty list is tested separately because all_of is true for an empty range, which would
    // announce a chapter without cases. A first solve is not required, so replaying a case of a
    // completed type posts the event again.
    if (cases.empty() || !std::all_of(cases.begin(), cases.end(), [](const Case* o) { return o->solved; }))
        return;
    // The value 2 selects the woman's event; other values, and a missing profile, lead to the
    // man's.
    if (p && p->getInt(ProfileValueSexID) == 2)
        MinigameEventBus::post(new AchievementEventChapterAsWoman(new EventData<int>(type.id)));
    else
        MinigameEventBus::post(new AchievementEventChapterAsMan(new EventData<int>(type.id)));
}

// Sends one sprite per gained star along a bent path from the drawer to the experience bar, then
// hands over to checkLevelAfterStars by a timer of its own, not by counting arrivals. The early
// exits call it directly.
void Office::flyStars()
{
    const int count = std::max(getStarsGained(), 0);
    TopBar* bar = TopBar::current();
    // Nothing to fly still leads to the level check, or the office would wait for ever.
    if (count == 0 || !caseDrawer || !bar) {
        checkLevelAfterStars();
        return;
    }
    const CCPoint2D start = caseDrawer->getPosition() + caseDrawer->drawerCaseFilePosition();
    if (CCParticleSystemQuad* burst = CCParticleSystemQuad::create("Particles/star_dropped.plist")) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(start);
        addChild(burst, 5);
    }
    // The bar reports its place in world coordinates, while the stars are children of the office,
    // so the point has to be converted.
    const CCPoint2D end = worldToLocal(TopBar::getExperienceBarPosition());
    const CCPoint2D direction = end - start;
    // The lower bound of 1 keeps the division below from dividing by zero when start and end
    // coincide.
    const float length = std::max(std::sqrt(direction.x * direction.x + direction.y * direction.y), 1.0f);
    const CCPoint2D unit(direction.x / length, direction.y / length);
    // The halfway point, pushed 100 units at right angles to the flight so that the path bends.
    // From (200, 100) to (600, 100) the unit vector is (1, 0), and the middle becomes (400, 200).
    const CCPoint2D middle((start.x + end.x) / 2.0f - unit.y * 100.0f, (start.y + end.y) / 2.0f + unit.x * 100.0f);
    const CCPoint2D points[3] = {start, middle, end};
    std::vector<CCPoint2D> first, second;
    computeSmoothPathControlPoints(points, 3, first, second);
    // Three points make two legs, and each leg needs an entry from both lists; with fewer, the
    // indexing below would run past the end.
    if (first.size() < 2 || second.size() < 2) {
        checkLevelAfterStars();
        return;
    }
    const CCBezierControlPoints firstCurve{middle, first[0], second[0]};
    const CCBezierControlPoints secondCurve{end, first[1], second[1]};
    starsArrived = 0;
    const int z = bar->getZOrder() + 1;
    for (int i = 0; i < count; ++i) {
        CCSprite* star = CCSprite::createFromFrameName("case_star_02.png");
        star->setPosition(start);
        // Has to start hidden, since CCToggleVisibility merely flips the state: it shows the star
        // when its delay is over. Until then the waiting stars would be seen lying at the start.
        star->setVisible(false);
        star->setScale(kStarScale);
        addChild(star, z);
        // A random turn of up to 5 degrees either way, in radians. The nudge is the flight
        // direction turned by it and stretched to 10 units, so the stars do not leave on quite the
        // same line.
        const float angle = ccRandomMinus1To1() * 5.0f * 3.14159265f / 180.0f;
        const CCPoint2D nudge(10.0f * (unit.x * std::cos(angle) - unit.y * std::sin(angle)),
                              10.0f * (unit.x * std::sin(angle) + unit.y * std::cos(angle)));
        const float delay = kStarInterval * static_cast<float>(i);
        star->startAction(CCSequence::create(
            CCDelayTime::create(delay), CCToggleVisibility::create(),
            CCEaseSineOut::create(CCMoveBy::create(0.1f, nudge)),
            CCEaseSineIn::create(CCBezierTo::create(kCurveSeconds, firstCurve)),
            CCEaseSineOut::create(CCBezierTo::create(kCurveSeconds, secondCurve)),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&Office::onStarArrived)), nullptr));
        // Runs beside the flight and starts after the 0.1 s nudge, so its two halves match the
        // curve legs: the star is largest, at 2.25, at the middle point and back at 0.42 on
        // arrival.
        star->startAction(CCSequence::create(CCDelayTime::create(delay + 0.1f),
                                             CCEaseSineIn::create(CCScaleTo::create(kCurveSeconds, 2.25f)),
                                             CCEaseSineOut::create(CCScaleTo::create(kCurveSeconds, kStarScale)),
                                             nullptr));
        star->startAction(CCSequence::create(CCDelayTime::create(delay + 0.1f),
                                             CCRotateBy::create(kCurveSeconds, -90.0f),
                                             CCRotateBy::create(kCurveSeconds, -90.0f), nullptr));
    }
    // The bar's experience runs from the first star's arrival; the level check after the last one's.
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(kFirstExperienceStep),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&Office::bumpExperience))));
    // For three stars the arrivals fall at 0.83, 0.96 and 1.09 s; this adds 0.26 s to the last and
    // checks the level at 1.35 s.
    startAction(CCSequence::createFromPair(
        CCDelayTime::create(kStarInterval * static_cast<float>(count - 1) + kFirstExperienceStep + kLevelCheckDelay),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&Office::checkLevelAfterStars))));
    writeGameTrace("stars fly " + std::to_string(count));
}

void Office::bumpExperience()
{
    // A bar still running the case's counters takes the experience as their last step: bumped on its own, its
    // level check would move that queue on early.
    if (TopBar* bar = TopBar::current(); bar && bar->isQueueRunning())
        return;
    TopBar::bumpCounter(true, TopBarExperience, false);
}

void Office::onStarArrived(CCNode* star)
{
    // The last argument rises by 0.1 with each arrival, giving 1.0, 1.1 and 1.2 for three stars.
    // flyStars resets the count, so the next flight begins at 1.0 again.
    AudioManager::getInstance()->playEffect(kStarArrivedSound, false, 0.0f, 1.0f + 0.1f * starsArrived);
    ++starsArrived;
    if (!star)
        return;
    // The burst takes the star's position and parent, so it has to be made before the star is
    // removed.
    if (CCParticleSystemQuad* burst = CCParticleSystemQuad::create("Particles/star_dropped.plist")) {
        burst->setAutoRemoveOnFinish(true);
        burst->setPosition(star->getPosition());
        if (star->getParent())
            star->getParent()->addChild(burst, 5);
    }
    star->removeFromParent(true);
}

void Office::checkLevelAfterStars()
{
    PlayerProfile* p = currentProfile();
    // A negative levelBeforeStars means no level was recorded. When the level rose, the popup
    // takes over and postFinishCase is not called from here; otherwise it follows at once.
    if (p && levelBeforeStars >= 0 && p->level > levelBeforeStars) {
        levelUpShown = levelBeforeStars;
        showLevelUpPopup(false);
        return;
    }
    postFinishCase();
}

// The end of the star route: posts the finish event that finishCase held back, clears starsChanged
// and gives the controls back. If an offer is shown, it returns first and leaves touches and
// buttons off.
void Office::postFinishCase()
{
    refreshBadges();
    writeGameTrace("finish case");
    MinigameEventBus::post(new EventFinishCase());
    starsChanged = false;
    if (promoPending) {
        promoPending = false;
        if (showPromo())
            return;
    }
    OfficeScene::setTouchEnabled(true);
    enableButtons();
    enableFurnitureTouches();
    readyForIdle = true;
    showNextIdlePopup();
}

// Uses caseRecord, so it has to run while that is still set. The minor event is logged for solved
// and failed cases alike, the major one for solved cases alone.
void Office::logCaseAnalytics(bool minor)
{
    Case* c = caseRecord;
    if (!c)
        return;
    // Computed from the case and not from the change in the balance, so a replay reports the
    // reward as well.
    const int earned = c->getRewardMoney() + static_cast<int>(c->computeCashIn(1));
    PlayerProfile* p = currentProfile();
    if (minor) {
        IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeMinorCaseCompleted(
            new AnalyticsEvent, c->id, solvedInRun, c->getClientName(), c->getTeaserText(), earned,
            c->candiesSpentOnMoreMoves, c->attempts, c->minigameTime));
        return;
    }
    if (!solvedInRun)
        return;
    auto* data = new FlurryMajorCaseCompletedData;
    data->attempts = c->attempts;
    data->unlockedWithCandies = c->unlockedWithCandies;
    data->starsEarned = c->runStars;
    // toolsUsed carries the client's name and skillsUsed the teaser text, the same two strings
    // that the minor event sends.
    data->toolsUsed = c->getClientName();
    data->skillsUsed = c->getTeaserText();
    data->totalCashEarned = earned;
    data->candiesSpentOnMoves = c->candiesSpentOnMoreMoves;
    data->gameplayTime = static_cast<int>(c->minigameTime);
    data->majorCaseNumber = c->getDisplayNumber();
    data->userLevel = p ? p->level : 0;
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeMajorCaseCompleted(new AnalyticsEvent, data));
}

// Options are closed and the menu is disabled even when no dialogue follows. A dialogue is refused
// if one is on screen or if this id was the last one shown.
void Office::showDefaultDialogue(const std::string& name, int id)
{
    TopBar::closeOptions();
    TopBar::disableMenu();
    if (id == defaultDialogueId || dialogFrame)
        return;
    StringDatabase* strings = StringDatabase::getInstance();
    // The texts must be loaded before findCaseText looks the name up: the running case's own file,
    // or the default one when there is no case.
    if (caseRecord) {
        if (isNewspaperCase(caseRecord))
            return;
        strings->loadCaseTexts(caseRecord->textFile);
    } else {
        strings->loadCaseTexts("Dialogues//dialog_default.csv");
    }
    DialogFrame* frame = DialogFrame::create(DialogFrame::kStyleDarken, kDialogueWidth, kDialogueHeight);
    if (!frame)
        return;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    frame->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    addChild(frame, 10);
    const std::vector<DialogLine>* lines = strings->findCaseText(name);
    if (!lines)
        gameLog("office: default dialogue %s is missing; it ends at once", name.c_str());
    // A missing text arrives as null and still goes through the frame, so the dialogue ends by the
    // usual route. The second argument is true for GameStart alone.
    frame->setDialogue(lines, name == "GameStart");
    setDialogFrame(frame);
    defaultDialogueId = id;
    dialogueSection = name;
    writeGameTrace("dialogue " + name);
}
