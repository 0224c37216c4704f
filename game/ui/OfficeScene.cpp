/*
 * Carries the popup, unlock and notice traffic common to the screens derived from it. Bus events
 * arrive in handleEvent, which queues unlock ids and finished challenges and then tries to show
 * the next one. A popup enters through showPopup or showAsCurrent and leaves through
 * onPopupClosed, while currentPopup and suspendedPopup record which one is open and which waits
 * hidden. Unlock ids sit in static queues that outlive a screen; challenge windows queue per
 * screen, and update pulls queued achievement notices when none is up.
 */
#include "game/ui/OfficeScene.h"

#include <algorithm>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScene.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEvent.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/GameTrace.h"
#include "game/office/AchievementUnlockedPopup.h"
#include "game/shop/AchievementDefinition.h"
#include "game/office/UnlockPopup.h"
#include "game/rules/ChallengeCompletedWindow.h"
#include "game/rules/Task.h"
#include "game/shop/InAppConfirmationPopup.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/MinigameScene.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

const int kTapSound = 63;
const int kAchievementSound = 113;
const int kChallengeSound = 129;
const int kSecondsPerDay = 86400;

// Drops an id that is still waiting. An id leaves its queue when its popup is shown, so the same
// id can be queued again after that.
void queueOnce(std::deque<int>& queue, int id)
{
    if (std::find(queue.begin(), queue.end(), id) == queue.end())
        queue.push_back(id);
}

template <class T>
bool intPayload(MinigameEvent* event, int& out)
{
    if (auto* payload = event->payloadAs<T>()) {
        out = payload->getValue();
        return true;
    }
    return false;
}

// Unlock ids come in either of two payload types, tried in turn. On false `out` keeps its old
// value, so callers use the id only after true.
bool readId(MinigameEvent* event, int& out)
{
    return intPayload<SpecialEventData<int>>(event, out) || intPayload<EventData<int>>(event, out);
}

} // namespace

// registerEvents is virtual, but called from here it runs this class's version, not an override of
// a derived screen.
OfficeScene::OfficeScene(int flags)
{
    CCLayer::init();
    registerEvents();
    if (flags & kWithTopBar) {
        topBar = TopBar::create(TopBar::kOfficeKind, this);
        if (topBar)
            addChild(topBar, kTopBarZ);
    }
    scheduleFrameUpdate();
    if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile()) {
        // Whole days: a time of 172900 seconds gives 172900 / 86400 = day 2. The ad count is kept
        // while the profile's day is the same and starts again at 0 on any other day.
        const int today = static_cast<int>(profileNow() / kSecondsPerDay);
        if (today != profile->adDay)
            profile->watchedAdsToday = 0;
    }
}

// The subscriptions must go with the screen, or the bus would keep a listener that no longer
// exists. Clearing the queue frees no task: it holds plain pointers that the screen does not own.
OfficeScene::~OfficeScene()
{
    challengeWindowQueue.clear();
    unscheduleFrameUpdate();
    MinigameEventBus::unsubscribeAll(this);
}

// A screen that already sits in a scene gets that same scene back, so calling this twice does not
// try to give it a second parent.
CCScene* OfficeScene::sceneFor(OfficeScene* screen)
{
    if (!screen)
        return nullptr;
    if (auto* holder = dynamic_cast<CCScene*>(screen->getParent()))
        return holder;
    CCScene* scene = CCScene::create();
    if (scene)
        scene->addChild(screen);
    return scene;
}

// Looks through the direct children of the running scene and takes the first screen; one nested
// deeper is not found.
OfficeScene* OfficeScene::getRunning()
{
    CCScene* scene = CCDirector::instance()->getRunningScene();
    if (!scene || !scene->getChildren())
        return nullptr;
    CCArray* children = scene->getChildren();
    for (uint32_t i = 0; i < children->count(); ++i)
        if (auto* screen = dynamic_cast<OfficeScene*>(children->objectAtIndex(i)))
            return screen;
    return nullptr;
}

// A function-local static: built on first use and kept when screens are replaced, so an unlock
// earned in a minigame can still be shown by the screen that follows.
std::deque<int>& OfficeScene::toolUnlockQueue()
{
    static std::deque<int> queue;
    return queue;
}

std::deque<int>& OfficeScene::bonusCaseUnlockQueue()
{
    static std::deque<int> queue;
    return queue;
}

std::deque<int>& OfficeScene::posterUnlockQueue()
{
    static std::deque<int> queue;
    return queue;
}

void OfficeScene::clearToolUnlockQueue()
{
    toolUnlockQueue().clear();
}

// Every id here has its case in handleEvent; a new case there also needs its id in this list to be
// delivered.
void OfficeScene::registerEvents()
{
    for (int id : {kEventGoBack, kEventToolUnlocked, kEventTaskCompleted, kEventBonusUnlocked, kEventPosterUnlocked,
                   kEventAchievementNotice, kEventDialogueSkipped})
        MinigameEventBus::subscribe(this, id);
}

// Returns true for "Go back" alone. The other events are acted on too, but answer false.
bool OfficeScene::handleEvent(MinigameEvent* event)
{
    if (!event)
        return false;
    int id = 0;
    switch (event->getId()) {
    case kEventTaskCompleted: {
        auto* payload = event->payloadAs<SpecialEventData<Task*>>();
        Task* task = payload ? payload->getValue() : nullptr;
        // The screen's own veto comes last, so acceptsChallengeWindow sees only challenge tasks of
        // level -1 and never a null task.
        if (task && task->level == -1 && task->kind == kTaskKindChallenge && acceptsChallengeWindow(false, task)) {
            challengeWindowQueue.push_back(task);
            showNextChallengeWindow();
        }
        return false;
    }
    case kEventGoBack:
        TopBar::disableMenu();
        goBack();
        return true;
    case kEventToolUnlocked:
        if (readId(event, id)) {
            queueOnce(toolUnlockQueue(), id);
            showNextUnlockPopup();
        }
        return false;
    case kEventAchievementNotice:
        if (auto* payload = event->payloadAs<EventData<AchievementDefinition*>>())
            if (payload->getValue())
                showAchievementToast(payload->getValue());
        return false;
    case kEventBonusUnlocked:
        if (readId(event, id)) {
            queueOnce(bonusCaseUnlockQueue(), id);
            // The case is marked as soon as the event arrives, even if the popup has to wait
            // behind a dialogue or another popup.
            if (auto* minigame = dynamic_cast<MinigameScene*>(this))
                if (Case* c = minigame->getCase())
                    c->secretCaseFoundThisPass = true;
            showNextUnlockPopup();
        }
        return false;
    case kEventPosterUnlocked:
        if (readId(event, id)) {
            queueOnce(posterUnlockQueue(), id);
            showNextUnlockPopup();
        }
        return false;
    case kEventDialogueSkipped:
        // A skip advances the dialogue as a tap does; handlers take the missing touch.
        if (dialogFrame)
            touchBegan(nullptr, nullptr);
        return false;
    default:
        return false;
    }
}

// With the bar at z 1 the default gives 2 and popupZ(10) gives 11. Without a bar kTopBarZ stands
// in for it, so the layers keep the same order.
int OfficeScene::popupZ(int above) const
{
    return (topBar ? topBar->getZOrder() : kTopBarZ) + above;
}

// Order of service: tools, then posters, then bonus cases, one popup per call. While a dialogue or
// popup is open, or the screen refuses, the ids stay queued for a later call.
bool OfficeScene::showNextUnlockPopup()
{
    std::deque<int>& tools = toolUnlockQueue();
    std::deque<int>& posters = posterUnlockQueue();
    std::deque<int>& bonusCases = bonusCaseUnlockQueue();
    if ((tools.empty() && posters.empty() && bonusCases.empty()) || dialogFrame || currentPopup)
        return false;
    if (!canShowUnlockPopup())
        return false;
    // Bonus cases are the default once the other two queues are empty. In a minigame, posters {5}
    // and bonus cases {9} show nothing and return true; with no posters waiting, 9 is shown there
    // at once.
    std::deque<int>* queue = &bonusCases;
    int kind = UnlockPopup::kBonusCase;
    if (!tools.empty()) {
        queue = &tools;
        kind = UnlockPopup::kTool;
    } else if (!posters.empty()) {
        // Posters, and the bonus cases behind them, wait for an office screen.
        if (dynamic_cast<MinigameScene*>(this))
            return true;
        queue = &posters;
        kind = UnlockPopup::kPoster;
    }
    // The front id is only read here and popped after the popup exists or has failed, so each path
    // removes it exactly once.
    UnlockPopup* popup = UnlockPopup::create(this, kind, queue->front());
    if (!popup) {
        // An id naming nothing is dropped; the queue goes on.
        queue->pop_front();
        // The recursion ends because every failed id has already shortened a queue by one.
        return showNextUnlockPopup();
    }
    addChild(popup, popupZ());
    if (popup->animatesOpen())
        popup->open(0.1f);
    // Set before onUnlockPopupShown, so that hook already finds the new popup as the current one.
    currentPopup = popup;
    queue->pop_front();
    setTouchEnabled(false);
    onUnlockPopupShown();
    return true;
}

bool OfficeScene::acceptsChallengeWindow(bool, Task*)
{
    return true;
}

// Unlike showPopup it leaves the screen's own touches as they are and opens without delay.
void OfficeScene::showAsCurrent(OfficePopup* popup, int z)
{
    addChild(popup, z);
    currentPopup = popup;
    if (auto* standard = dynamic_cast<StandardOfficePopup*>(popup))
        standard->open(0.0f);
}

// Handles both a new popup and the return of a suspended one. If A is open and B is shown, A is
// suspended and B is added. When B has closed, showPopup(A) finds A in suspendedPopup, makes it
// visible again and empties the slot; A is still a child, so it must not be added twice.
void OfficeScene::showPopup(OfficePopup* popup)
{
    if (!popup)
        return;
    OfficePopup* compare = suspendedPopup;
    if (currentPopup) {
        OfficePopup* current = currentPopup;
        suspendPopup(current);
        current->setTouchEnabled(false);
        suspendedPopup = current;
        compare = current;
    }
    currentPopup = popup;
    if (popup == compare) {
        popup->setVisible(true);
        popup->setTouchEnabled(true);
        suspendedPopup = nullptr;
    } else {
        addChild(popup, popupZ());
    }
    // The 0.1 s delay matches the shrink of a popup being suspended, so the new frame comes in as
    // the old one is gone.
    if (popup->animatesOpen())
        if (auto* standard = dynamic_cast<StandardOfficePopup*>(popup))
            standard->open(0.1f);
    setTouchEnabled(false);
}

// The popup's type is read after closePopup, which removes a popup without animation at once; the
// retain keeps it valid until then.
void OfficeScene::onPopupClosed(OfficePopup* popup)
{
    if (!popup)
        return;
    // Kept alive while the popup it had suspended comes back.
    popup->retain();
    if (popup == currentPopup) {
        closePopup(popup);
        // Must be cleared before showPopup below, which would otherwise suspend the popup that is
        // just closing.
        currentPopup = nullptr;
        setTouchEnabled(true);
    }
    // What the shop or a declined purchase offer covered comes back.
    if (bringsBackSuspended(popup->getPopupType()))
        showPopup(suspendedPopup);
    popup->release();
}

bool OfficeScene::bringsBackSuspended(int popupType) const
{
    return popupType == OfficePopupShop || popupType == OfficePopupInAppConfirmation;
}

void OfficeScene::closePopup(OfficePopup* popup)
{
    if (!popup)
        return;
    auto* standard = dynamic_cast<StandardOfficePopup*>(popup);
    if (!popup->animatesOpen() || !standard) {
        removePopup(popup);
        return;
    }
    // One step up keeps the shrinking popup above another one added at its old z: at 2 it moves to
    // 3. It needs no step back, since it is removed afterwards.
    if (popup->getParent())
        popup->getParent()->reorderChild(popup, popup->getZOrder() + 1);
    standard->close(this, static_cast<CCCallFuncNCallback>(&OfficeScene::removePopupNode));
}

// The popup is hidden but stays a child of the screen, which is what lets showPopup bring it back
// later.
void OfficeScene::suspendPopup(OfficePopup* popup)
{
    if (!popup)
        return;
    auto* standard = dynamic_cast<StandardOfficePopup*>(popup);
    if (!popup->animatesOpen() || !standard) {
        popup->setVisible(false);
        return;
    }
    if (popup->getParent())
        popup->getParent()->reorderChild(popup, popup->getZOrder() + 1);
    standard->close(this, static_cast<CCCallFuncNCallback>(&OfficeScene::finishSuspend));
}

// Takes back the step that suspendPopup added (3 returns to 2); otherwise the popup would climb by
// one with each suspension.
void OfficeScene::finishSuspend(CCNode* node)
{
    node->setVisible(false);
    if (node->getParent())
        node->getParent()->reorderChild(node, node->getZOrder() - 1);
}

// Adapts the animation's node callback to removePopup, which is virtual, so a screen's override
// also runs for animated popups.
void OfficeScene::removePopupNode(CCNode* node)
{
    if (auto* popup = dynamic_cast<OfficePopup*>(node))
        removePopup(popup);
}

void OfficeScene::removePopup(OfficePopup* popup)
{
    if (popup)
        popup->removeFromParent(true);
}

void OfficeScene::requestPurchase(bool toInAppPage)
{
    if (currentPopup && currentPopup->getPopupType() == OfficePopupShop)
        return;
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (profile && profile->coppaMet) {
        openShop(toInAppPage);
        return;
    }
    InAppConfirmationPopup* offer = InAppConfirmationPopup::create(this, toInAppPage);
    if (!offer)
        return;
    // Over an open popup the offer suspends it, so that popup comes back and can still close.
    if (currentPopup)
        showPopup(offer);
    else
        showAsCurrent(offer, popupZ(10));
}

// Over an open popup the shop goes in at popupZ(), with that popup suspended; otherwise it goes in
// at popupZ(10) and nothing waits beneath it.
void OfficeScene::openShop(bool toInAppPage)
{
    ShopScreen* shop = ShopScreen::create(this, false, 6, false);
    if (!shop)
        return;
    if (currentPopup)
        showPopup(shop);
    else
        showAsCurrent(shop, popupZ(10));
    if (toInAppPage)
        shop->scrollListTo(isCaseSixSolved() ? 7 : 6, 0.0f);
}

void OfficeScene::openShopFromOffice()
{
    AudioManager::getInstance()->playEffect(kTapSound);
    showPopup(ShopScreen::create(this, false, 1, true));
}

void OfficeScene::update(float)
{
    // Checked before popping, because a popped achievement is out of the queue and would be lost
    // if it could not be shown now.
    if (findChildByTag(kAchievementNoticeTag))
        return;
    if (AchievementDefinition* next = ProfileManager::getInstance()->popQueuedAchievement())
        showAchievementToast(next);
}

// Anchored at its bottom centre, a notice 80 high starts at y -80, just under the window, rises to
// 0, rests and sinks back. It is removed after 0.33 + 1.5 + 0.33 = 2.16 s.
void OfficeScene::showAchievementToast(AchievementDefinition* achievement)
{
    AchievementUnlockedPopup* notice = AchievementUnlockedPopup::create(achievement);
    if (!notice)
        return;
    writeGameTrace("achievement notice " + std::to_string(achievement->id));
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const float height = notice->getContentSize().height;
    addChild(notice, kAchievementNoticeZ, kAchievementNoticeTag);
    notice->setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    notice->setPosition(CCPoint2D(win.width / 2, -height));
    notice->startAction(CCSequence::create(
        CCEaseSineOut::create(CCMoveTo::create(0.33f, CCPoint2D(win.width / 2, 0))), CCDelayTime::create(1.5f),
        CCEaseSineIn::create(CCMoveTo::create(0.33f, CCPoint2D(win.width / 2, -height))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&OfficeScene::removeAchievementNotice)), nullptr));
    AudioManager::getInstance()->playEffect(kAchievementSound);
}

void OfficeScene::removeAchievementNotice()
{
    removeChildByTag(kAchievementNoticeTag, true);
}

// The task stays at the front of the queue while its window is open, and onChallengeWindowDone
// pops it. New tasks join at the back, so the front remains the one on display.
void OfficeScene::showNextChallengeWindow()
{
    if (challengeWindow || challengeWindowQueue.empty())
        return;
    auto* window = static_cast<ChallengeCompletedWindow*>(
        NotificationWindow::create(this, NotificationWindow::kChallengeCompleted, {challengeWindowQueue.front()}));
    if (!window) {
        // A notice that cannot be made must not hold up the ones behind it.
        challengeWindowQueue.pop_front();
        showNextChallengeWindow();
        return;
    }
    addChild(window, kChallengeWindowZ);
    window->show();
    AudioManager::getInstance()->playEffect(kChallengeSound);
    challengeWindow = window;
}

// The pointer must be null before the next call, which does nothing while a window is set. The
// window itself is not used after removeChild, which may have freed it.
void OfficeScene::onChallengeWindowDone(ChallengeCompletedWindow* window)
{
    if (!challengeWindowQueue.empty())
        challengeWindowQueue.pop_front();
    if (window && window->getParent() == this)
        removeChild(window, true);
    challengeWindow = nullptr;
    showNextChallengeWindow();
}
