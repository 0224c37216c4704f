/*
 * Celebrates the challenges finished in a minigame: a tick lands on a done line, its reward flies
 * to the top bar, and new challenges slide in where the done ones stood. init gathers the scene's
 * challenges into lines and doneLines and picks the replacements; onOpened then schedules the
 * ticks, and their callbacks drive the rest. doneLines and replacements are paired by index, so
 * their order must not change after init. The profile is paid in payReward, not when the tick
 * lands. closingAllowed and pendingPayments together hold back the closing tap until the show and
 * the payments are through.
 */
#include "game/ui/ChallengesSummaryPopup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCLayer.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCClippingNode.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/rules/ChallengeDescriptionNode.h"
#include "game/rules/Task.h"
#include "game/rules/TaskManager.h"
#include "game/ui/DetSprite.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kFirstLineDrop = 59.0f;
constexpr float kLineGap = 5.0f;
constexpr float kStartTickScale = 4.17f;
constexpr float kSlideSeconds = 0.3f;
constexpr float kReplacementWait = 0.15f;

float uniform(float low, float high)
{
    // The product is already a float when it is divided, so the fraction survives. Both ends can
    // come up, and a draw half way between 30 and 40 gives 35.
    return low + (high - low) * static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
}

bool isChallenge(const Task* task)
{
    return task && task->level == -1 && task->kind == kTaskKindChallenge;
}

} // namespace

int ChallengesSummaryPopup::flightIcons(int currency, int amount)
{
    // Candies fly one icon apiece up to ten, and none for a zero or negative amount. Money flies
    // one icon per ten, at least one and at most ten: 5 gives 1, 45 gives 4, 250 gives 10.
    if (currency == 2)
        return std::max(0, std::min(amount, 10));
    if (currency == 1)
        return amount < 100 ? std::max(1, amount / 10) : 10;
    return 0;
}

ChallengesSummaryPopup::ChallengesSummaryPopup(MinigameScene* owner, bool leave)
    : StandardOfficePopup(owner), scene(owner), leaveToOffice(leave)
{
}

ChallengesSummaryPopup* ChallengesSummaryPopup::create(MinigameScene* owner, bool leaveToOffice)
{
    auto* popup = new ChallengesSummaryPopup(owner, leaveToOffice);
    return finishCreate(popup, popup->init());
}

bool ChallengesSummaryPopup::init()
{
    if (!scene || !CCLayer::init())
        return false;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile || !profile->getCurrentCase())
        return false;
    int completed = 0;
    std::vector<bool> doneBits;
    for (Task* task : scene->getTasks()) {
        if (!isChallenge(task))
            continue;
        if (task->done) {
            // A "do not use" challenge starts done without being marked finished: it would be its own replacement.
            task->setDone(true);
            // The active mark moves on to the replacement, which receives it in
            // slideInReplacements.
            task->active = false;
            ++completed;
        }
        ChallengeDescriptionNode* line = ChallengeDescriptionNode::create(task, task->done, false, 0.0f);
        if (!line)
            continue;
        lines.push_back(line);
        // Pushed together with the line and after the null check, so index i means the same
        // challenge in both lists.
        doneBits.push_back(task->done);
        lineWidth = std::max(lineWidth, line->getNaturalWidth());
    }
    // With nothing finished there is no reward to show, so init fails before any event is posted
    // or any replacement is picked.
    if (completed == 0)
        return false;
    for (bool done : doneBits)
        if (done)
            MinigameEventBus::post(new kAchievementEventChallangeFinished());
    // Two done lines and one open line post two single events above, but not this one.
    if (std::all_of(doneBits.begin(), doneBits.end(), [](bool done) { return done; }))
        MinigameEventBus::post(new AchievementEventAllChallangeInMinigame(new EventData<int>(scene->getMinigameType())));
    for (size_t i = 0; i < lines.size(); ++i)
        if (doneBits[i])
            doneLines.push_back(lines[i]);
    // Must run after the lines are gathered, because it looks at their number, and before the
    // layout, because a replacement may widen lineWidth. With lines of 300 and a replacement of
    // 340, they are all laid out at 340 and the frame becomes 440 wide.
    pickReplacements(completed);
    for (ChallengeDescriptionNode* line : lines)
        line->layout(lineWidth);
    for (ChallengeDescriptionNode* line : replacements)
        line->layout(lineWidth);

    const CCSize2D win = CCDirector::instance()->getWinSize();
    TopBar* bar = TopBar::current();
    const float barHeight = bar ? bar->getContentSize().height : 0.0f;
    // Kept in a field because shakeFrame returns the frame to this point.
    framePlace = CCPoint2D(win.width / 2, (win.height - barHeight) / 2);
    buildFrame("P_CHALLENGES_REWARD_HEADER", framePlace, lineWidth + 100.0f, kFrameHeight);
    placeLines();
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void ChallengesSummaryPopup::pickReplacements(int completed)
{
    TaskManager* manager = TaskManager::getInstance();
    std::vector<Task*> picked = manager->pickNewTasks(scene->getMinigameType(), completed);
    // Asking for 2 and getting 1 forgets the finished tasks and picks afresh; so does a summary of
    // fewer than three lines, even if the first pick was full. The second pick replaces the first
    // and is accepted even when it is still short.
    if (lines.size() < 3 || static_cast<int>(picked.size()) < completed) {
        manager->resetFinishedTasks();
        picked = manager->pickNewTasks(scene->getMinigameType(), completed);
    }
    // Shuffles from the back: the entry at i - 1 swaps with a random one at or before it, possibly
    // itself. Lists of none or one skip the loop.
    for (size_t i = picked.size(); i > 1; --i)
        std::swap(picked[i - 1], picked[static_cast<size_t>(std::rand()) % i]);
    for (Task* task : picked) {
        // Old progress is wiped before the line is built, so the line starts from a fresh task.
        task->clearProgress();
        if (ChallengeDescriptionNode* line = ChallengeDescriptionNode::create(task, false, false, 0.0f)) {
            replacements.push_back(line);
            lineWidth = std::max(lineWidth, line->getNaturalWidth());
        }
    }
}

void ChallengesSummaryPopup::placeLines()
{
    if (!frame_)
        return;
    const CCSize2D inner = frame_->getInnerSize();
    const CCPoint2D centre = frame_->getInnerCentre();
    // The lines slide in from outside the frame's content, where the clip hides them.
    CCLayerColor* stencil = CCLayerColor::create(CCColorRGBA8{255, 255, 255, 255}, inner.width, inner.height);
    if (stencil)
        stencil->setPosition(CCPoint2D(centre.x - inner.width / 2, centre.y - inner.height / 2));
    CCClippingNode* clipping = CCClippingNode::create(stencil);
    // Without a clipping node a plain one carries the lines; they still show, just without being
    // cut at the frame's inner edge.
    clip = clipping ? static_cast<CCNode*>(clipping) : CCNode::create();
    frame_->addChild(clip, 1);
    float y = centre.y + inner.height / 2 - kFirstLineDrop;
    size_t next = 0;
    for (ChallengeDescriptionNode* line : lines) {
        line->setPosition(CCPoint2D(centre.x, y));
        clip->addChild(line);
        // Done lines meet replacements in doneLines order, so slideInReplacements can pair them by
        // index. When the replacements run out, the remaining done lines simply get none.
        const bool done = std::find(doneLines.begin(), doneLines.end(), line) != doneLines.end();
        if (done && next < replacements.size()) {
            replacements[next]->setPosition(CCPoint2D(-16.0f - lineWidth / 2, y));
            clip->addChild(replacements[next]);
            ++next;
        }
        y -= line->getContentSize().height + kLineGap;
    }
}

void ChallengesSummaryPopup::onOpened(CCNode*)
{
    const int done = static_cast<int>(doneLines.size());
    const int incoming = static_cast<int>(replacements.size());
    for (int k = 0; k < done; ++k) {
        DetSprite* tick = DetSprite::createFromFrameName("sheet_sqr_empty_checked.png");
        // Later ticks start later, so the callbacks arrive in doneLines order; onTick relies on
        // this to know which line it serves.
        const float delay = kFirstTick + kTickGap * k;
        if (tick) {
            tick->setVisible(false);
            tick->setScale(kStartTickScale);
            // The mark lies deep inside the frame while the tick is a child of this layer, so its
            // position has to go through world space.
            tick->setPosition(worldToLocal(doneLines[k]->getMarkWorldPosition()));
            addChild(tick, 5);
            tickSprites.push_back(tick);
            // The tick waits unseen, appears at 4.17 times its size, shrinks to normal in 0.1 s,
            // and only then reports its landing.
            tick->startAction(CCSequence::create(
                CCDelayTime::create(delay), CCToggleVisibility::create(),
                CCEaseIn::create(CCScaleTo::create(0.1f, 1.0f), 2.0f),
                CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ChallengesSummaryPopup::onTick)), nullptr));
        } else {
            // Without a sprite the callback keeps the same moment, delay plus the 0.1 s of
            // shrinking, so the sound and the reward are not lost.
            startAction(CCSequence::createFromPair(
                CCDelayTime::create(delay + 0.1f),
                CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ChallengesSummaryPopup::onTick))));
        }
        // Leaves 0.35 s after the tick has landed. With two done lines and two replacements, the
        // slide is scheduled by the second tick, k = 1.
        const float after = delay + 0.1f + 0.35f;
        if (k + 1 == incoming)
            startAction(CCSequence::createFromPair(
                CCDelayTime::create(after),
                CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ChallengesSummaryPopup::slideInReplacements))));
        else if (incoming == 0 && k + 1 == done)
            // Nothing to slide in: the popup may close once the last tick has landed.
            startAction(CCSequence::createFromPair(
                CCDelayTime::create(after),
                CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ChallengesSummaryPopup::allowClosing))));
    }
}

void ChallengesSummaryPopup::onTick()
{
    AudioManager::getInstance()->playEffect(kTickSound);
    // ticks is the index of the next line to serve; a call beyond the last line plays the sound
    // and stops.
    if (ticks >= static_cast<int>(doneLines.size()))
        return;
    ChallengeDescriptionNode* line = doneLines[static_cast<size_t>(ticks)];
    // The flying tick vanishes as the line turns on its own mark, so the two are not drawn over
    // each other.
    if (ticks < static_cast<int>(tickSprites.size()))
        tickSprites[static_cast<size_t>(ticks)]->setVisible(false);
    ++ticks;
    line->setTicked(true);
    flyReward(line);
    shakeFrame();
}

void ChallengesSummaryPopup::flyReward(ChallengeDescriptionNode* line)
{
    Task* task = line->getTask();
    const int icons = flightIcons(task->rewardCurrency, task->rewardAmount);
    if (icons == 0)
        return;
    const bool candy = task->rewardCurrency == 2;
    const CCPoint2D start = worldToLocal(line->getMarkWorldPosition());
    const CCPoint2D target = worldToLocal(candy ? TopBar::getCandyPosition() : TopBar::getMoneyPosition());
    const float radius = uniform(30.0f, 40.0f);
    const float sector = 2 * kPi / icons;
    const float first = uniform(0.0f, 2 * kPi);
    // Counted before any icon takes off and taken back in payReward, so a tap cannot close the
    // popup while this reward is in the air.
    ++pendingPayments;
    for (int i = 0; i < icons; ++i) {
        DetSprite* icon = DetSprite::createFromFrameName(candy ? "candy_ico_medium.png" : "money_icon.png");
        if (!icon) {
            // The last icon carries the payment. If it cannot be made, the reward is paid at once;
            // an earlier missing icon costs nothing but its picture.
            if (i + 1 == icons)
                payReward(task);
            continue;
        }
        icon->setPosition(start);
        icon->setRotation(uniform(0.0f, 360.0f));
        addChild(icon, 6);
        // Every icon has its own slice of the circle and strays at most half a slice from its
        // centre line: with four icons that is 45 degrees either way, so they scatter without
        // bunching up.
        const float angle = first + sector * i + uniform(-sector / 2, sector / 2);
        const CCPoint2D spot(start.x + radius * std::cos(angle), start.y + radius * std::sin(angle));
        const float spread = uniform(0.2f, 0.3f);
        // The first control point is straight above or below the spot and the second is level with
        // the target, so the path leaves vertically and arrives horizontally. From (100, 100) to
        // (300, 500) they are (100, 300) and (200, 500).
        CCBezierControlPoints curve{target, CCPoint2D(spot.x, (spot.y + target.y) / 2),
                                    CCPoint2D((spot.x + target.x) / 2, target.y)};
        icon->startAction(CCSequence::create(
            CCSpawn::createFromPair(CCRotateBy::create(spread, uniform(-40.0f, 40.0f)),
                                    CCEaseOut::create(CCMoveTo::create(spread, spot), 2.0f)),
            CCEaseIn::create(CCBezierTo::create(uniform(0.3f, 0.5f), curve), 2.0f),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&ChallengesSummaryPopup::onIconArrived)),
            nullptr));
        // This is the last icon made, not necessarily the last to land: flights take between 0.5
        // and 0.8 s, so others may still be moving when the reward is paid.
        if (i + 1 == icons)
            lastIcons.emplace_back(icon, task);
    }
}

void ChallengesSummaryPopup::onIconArrived(CCNode* icon)
{
    if (!icon)
        return;
    icon->setVisible(false);
    // The icon is still inside its own action's callback here, so it is hidden now and its removal
    // is left to a further action.
    icon->startAction(CCRemoveSelf::create(true));
    for (auto it = lastIcons.begin(); it != lastIcons.end(); ++it)
        if (it->first == icon) {
            // The task is copied out first because erase invalidates the iterator. Icons not found
            // in lastIcons just disappear without paying.
            Task* task = it->second;
            lastIcons.erase(it);
            payReward(task);
            return;
        }
}

void ChallengesSummaryPopup::payReward(Task* task)
{
    // Lowered before the checks below, so a missing profile cannot leave the popup waiting for
    // ever.
    pendingPayments = std::max(0, pendingPayments - 1);
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile || !task)
        return;
    const int amount = task->rewardAmount;
    if (task->rewardCurrency == 2) {
        profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) + amount);
        TopBar::bumpCounter(true, TopBarCandy, true);
        Case* current = profile->getCurrentCase();
        // Candies are logged one by one: a reward of 3 sends three events.
        for (int i = 0; i < amount; ++i)
            IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, current ? current->id : -1,
                                                                         "challenge", profile->level));
    } else if (task->rewardCurrency == 1) {
        profile->setInt(ProfileValueMoney, profile->getInt(ProfileValueMoney) + amount);
        TopBar::bumpCounter(true, TopBarMoney, true);
    }
}

void ChallengesSummaryPopup::shakeFrame()
{
    if (!frame_)
        return;
    // A tick may land while the previous 0.5 s shake is still running; stopping it and going back
    // to framePlace keeps the frame from being pulled by two shakes at once.
    frame_->stopAllActions();
    frame_->setPosition(framePlace);
    const float x = framePlace.x, y = framePlace.y;
    frame_->startAction(CCSequence::create(
        CCMoveTo::create(0.1f, CCPoint2D(x + 14, y)), CCMoveTo::create(0.1f, CCPoint2D(x - 10, y)),
        CCMoveTo::create(0.1f, CCPoint2D(x + 6, y)), CCMoveTo::create(0.1f, CCPoint2D(x - 2, y)),
        CCMoveTo::create(0.1f, framePlace), nullptr));
}

void ChallengesSummaryPopup::slideInReplacements()
{
    const size_t count = std::min(doneLines.size(), replacements.size());
    const float frameWidth = frame_ ? frame_->getContentSize().width : lineWidth + 100.0f;
    for (size_t j = 0; j < count; ++j) {
        ChallengeDescriptionNode* out = doneLines[j];
        ChallengeDescriptionNode* in = replacements[j];
        in->getTask()->active = true;
        // Half the frame plus half the line carries it just past the right edge: in a frame 440
        // wide a line of 340 moves 390, so its left edge ends at 220 from the centre. The toggle
        // then hides it.
        out->startAction(CCSequence::createFromPair(
            CCEaseIn::create(CCMoveBy::create(kSlideSeconds,
                                              CCPoint2D(frameWidth / 2 + out->getContentSize().width / 2, 0)),
                             2.0f),
            CCToggleVisibility::create()));
        // The target is read while the outgoing line still stands in its slot, so the replacement
        // stops exactly there.
        CCFiniteTimeAction* arrive = CCEaseOut::create(CCMoveTo::create(kSlideSeconds, out->getPosition()), 2.0f);
        // The replacements move in step, so the last one alone reports the arrival for the whole
        // group.
        if (j + 1 == count)
            in->startAction(CCSequence::create(
                CCDelayTime::create(kReplacementWait), arrive,
                CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ChallengesSummaryPopup::onReplacementsArrived)),
                nullptr));
        else
            in->startAction(CCSequence::createFromPair(CCDelayTime::create(kReplacementWait), arrive));
    }
    // With no pair there is no arrival callback, so closing has to be allowed here.
    if (count == 0)
        allowClosing();
}

void ChallengesSummaryPopup::onReplacementsArrived()
{
    // The index is that of the last pair that slid in; the callback is attached only when there
    // was at least one pair, so it cannot drop below zero.
    if (!replacements.empty())
        replacements[std::min(doneLines.size(), replacements.size()) - 1]->getTask()->setDone(false);
    allowClosing();
}

void ChallengesSummaryPopup::allowClosing()
{
    if (closingAllowed)
        return;
    // Set before the label is tried, so the popup can be closed even if the label or the frame is
    // missing. The check above keeps a second call from adding another label.
    closingAllowed = true;
    if (!frame_)
        return;
    if (CCNode* label = createTapToContinueLabel()) {
        label->setPosition(CCPoint2D(frame_->getInnerCentre().x, 30.0f));
        frame_->addChild(label, 2);
    }
}

bool ChallengesSummaryPopup::touchBegan(CCTouch* touch, CCEvent*)
{
    // Closing waits for the tap-to-continue and for every reward to be paid.
    if (closed || !closingAllowed || pendingPayments > 0 || !frame_ || !touch)
        return true;
    // The bounding box is in the space of the frame's parent, so the touch is converted to that
    // space. A tap outside the frame is claimed but closes nothing.
    if (!frame_->getBoundingBox().containsPoint(frame_->getParent()->worldToLocal(touch->getLocation())))
        return true;
    // Set before leaving, so another tap during the exit cannot end the popup twice.
    closed = true;
    AudioManager::getInstance()->playEffect(kTapSound);
    if (leaveToOffice)
        scene->MinigameScene::backToOffice();  // the board's own way would open this summary again
    else if (owner_)
        owner_->onPopupClosed(this);
    return true;
}
