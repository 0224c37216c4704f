// The office's real-time side for the newspapers: the hidden displays that tick their countdowns, what an ended
// countdown announces (at once, or queued while the office is busy), the delivered newspaper landing on the
// pile, the newspaper page and the article among the idle popups.
#include "game/office/Office.h"

#include <algorithm>

#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCDirector.h"
#include "game/caseflow/NewspaperScreen.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/frontend/TutorialNote.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CandyButtons.h"
#include "game/office/FurnitureItem.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/ItemDeliveredPopup.h"
#include "game/office/NewspaperArticlePopup.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/NewspaperManager.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/TopBar.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

// Office states of the popups handled here.
constexpr int kStateRest = 0;
constexpr int kStateNewspaperScreen = 1;
constexpr int kStateItemDelivered = 4;
constexpr int kStateArticle = 8;
constexpr float kPileDropTime = 0.42f;

SingleFurnitureItemDescription* asFurniture(IBuyableObject* item)
{
    // A null item gives null here, so isNewspaperEntry is false for null and needs no check of its
    // own.
    return dynamic_cast<SingleFurnitureItemDescription*>(item);
}

bool isNewspaperEntry(IBuyableObject* item)
{
    SingleFurnitureItemDescription* piece = asFurniture(item);
    return piece && piece->slotType() == FurnitureItem::kSlotNewspapers;
}

// Furniture before anything else; among furniture the newspapers first, then what is not a decoration.
int announcementRank(IBuyableObject* item)
{
    SingleFurnitureItemDescription* piece = asFurniture(item);
    if (!piece)
        return 3;
    if (piece->slotType() == FurnitureItem::kSlotNewspapers)
        return 0;
    return piece->isDecoration() ? 2 : 1;
}

} // namespace

// Sets up one hidden display per awaited newspaper. The queue is filled first so that newspapers
// added by it get a display too.
void Office::buildCountdownTickers()
{
    NewspaperManager* news = NewspaperManager::sharedManager();
    news->fillQueue();
    CountdownTimerManager* timers = CountdownTimerManager::sharedManager();
    // A copy: a countdown that has already ended may be booked while its display starts.
    const std::vector<Newspaper*> waiting = news->getAwaitingNewspapers();
    for (Newspaper* newspaper : waiting) {
        CountdownTimer* timer = timers->getReloadedTimer(newspaper);
        // Both listeners are added before the display starts, so a countdown that has already
        // ended still reaches the manager and the office.
        timer->addListener(news);
        timer->addListener(this);
        GraphicalCountdownTimer* ticker = GraphicalCountdownTimer::create(timer, CCColorRGB8{255, 255, 0}, 18);
        if (!ticker)
            continue;
        // Never meant to be seen: the display is in the scene only to drive the countdown.
        ticker->setVisible(false);
        addChild(ticker);
        countdownTickers.push_back(ticker);
        ticker->start();
    }
    buildDeliveryTickers();
}

void Office::removeCountdownTickers()
{
    for (GraphicalCountdownTimer* ticker : countdownTickers)
        ticker->removeFromParent(true);
    countdownTickers.clear();
}

// Leaves out currentPopup on purpose of its callers' order: countdownFinished tests it separately,
// after this.
bool Office::canAnnounce() const
{
    // Not before the office is on screen: its pile and popups are not there yet.
    return readyForIdle && officeState == kStateRest && !TopBar::isOptionsOpen() && isRunning();
}

// Sorts an ended countdown by its source: the newspaper manager rebuilds the pile, the candy
// manager readies its button, and the rest are deliveries. Those are announced now or queued, and
// showIdleChain sends queued ones through here again.
void Office::countdownFinished(ICountdownTimerDataSource* source)
{
    NewspaperManager* news = NewspaperManager::sharedManager();
    if (!source) {
        gameLog("Countdown finished and data source is null");
        return;
    }
    if (source == news) {
        gameLog("Countdown finished, NewspaperManager is the source");
        rebuildNewspaperPile();
        return;
    }
    if (source == CandiesInOfficeManager::sharedManager()) {
        gameLog(canAnnounce() ? "Countdown finished, CandiesInOfficeManager is the source"
                              : "Countdown finished,CANNOT_ANIMATE,CandiesInOfficeManager is the source");
        // Busy or not, the button shows the candy; the hunt waits for its touch.
        if (candiesButton)
            candiesButton->setReady(true);
        updateTimerButton();
        return;
    }
    // Every newspaper is replaced by the one office item kNewspaperItem, so the queue and the
    // popup handle newspapers and furniture through the same type.
    IBuyableObject* item = source->isNewspaper() ? ProfileManager::getInstance()->getOfficeItem(kNewspaperItem)
                                                 : dynamic_cast<IBuyableObject*>(source);
    if (!item) {
        gameLog("Countdown finished, the source is no delivery the office knows");
        return;
    }
    if (!canAnnounce()) {
        gameLog(source->isNewspaper() ? "Countdown finished, CANNOT_ANIMATE, Newspaper is the source"
                                      : "Countdown finished,CANNOT_ANIMATE, IBuyableObject is the source with name: %s",
                item->getName().c_str());
        // Kept until the office is at rest, when showIdleChain takes it out again.
        queueAnnouncement(item);
        return;
    }
    if (currentPopup) {
        currentPopup->onCountdownEnded();
        return;
    }
    gameLog(source->isNewspaper() ? "Countdown finished, Newspaper is the source"
                                  : "Countdown finished, BuyableObject is the source");
    announceDelivery(item);
}

void Office::queueAnnouncement(IBuyableObject* item)
{
    // Other items are queued once however often they are reported. Newspapers share one item, so
    // the same pointer may stand in the queue several times, once per newspaper.
    if (!isNewspaperEntry(item)) {
        if (std::find(deliveredQueue.begin(), deliveredQueue.end(), item) == deliveredQueue.end())
            deliveredQueue.push_back(item);
        return;
    }
    // With those on the pile, queued newspapers never go past the maximum.
    NewspaperManager* news = NewspaperManager::sharedManager();
    const auto queued = std::count_if(deliveredQueue.begin(), deliveredQueue.end(), isNewspaperEntry);
    // With a maximum of 5, 3 on the pile and 1 queued, 3 + 1 + 1 = 5 still fits; the next one
    // would make 6 and is not queued.
    if (news->stackSize + static_cast<int>(queued) + 1 <= news->getMaxNewspapers())
        deliveredQueue.push_back(item);
}

void Office::announceDelivery(IBuyableObject* item)
{
    // Not while packages are still to come: their van has its own sound.
    if (placementQueue.empty() && !isNewspaperEntry(item) && asFurniture(item))
        AudioManager::getInstance()->playEffect(kDeliveredSound);
    ItemDeliveredPopup* popup = ItemDeliveredPopup::create(this, item);
    if (!popup)
        return;
    // From here canAnnounce is false, so countdowns that end while the popup is up are queued
    // instead of opening a second one.
    readyForIdle = false;
    showPopup(popup);
    officeState = kStateItemDelivered;
    popup->onCountdownEnded();
}

// Decides where the office goes after a popup. Cases with their own continuation return early; the
// others put the office back to rest, close through OfficeScene and go on with the idle chain.
void Office::onPopupClosed(OfficePopup* popup)
{
    if (!popup)
        return;
    if (popup->getPopupType() != OfficePopupSummary && popup->getPopupType() != OfficePopupLevelUp &&
        popup->getPopupType() != OfficePopupShop)
        refreshBadges();
    // Not the popup the office is tracking, so its state and the idle chain are left alone.
    if (popup != currentPopup) {
        OfficeScene::onPopupClosed(popup);
        return;
    }
    if (onPromoPopupClosed(popup))
        return;
    const int type = popup->getPopupType();
    if (type == OfficePopupSummary) {
        // The case file that opened it goes on with the case's end.
        OfficeScene::onPopupClosed(popup);
        return;
    }
    if (type == OfficePopupLevelUp) {
        onLevelUpPopupClosed(popup);
        return;
    }
    if (type == OfficePopupBoostDelivery && suspendedPopup) {
        // A paid boost: what it covered comes back, as when it is closed.
        restoreSuspendedPopup();
        return;
    }
    // Only requested here; showIdleRest does the save once the idle chain has nothing left to
    // show.
    if (type == OfficePopupConsecutiveReward)
        savePending = true;
    // Read before OfficeScene::onPopupClosed, after which the popup should no longer be touched;
    // the type was copied above for the same reason.
    IBuyableObject* delivered =
        type == OfficePopupItemDelivered ? static_cast<ItemDeliveredPopup*>(popup)->getItem() : nullptr;
    officeState = kStateRest;
    readyForIdle = true;
    // Closes it and gives the touches back.
    OfficeScene::onPopupClosed(popup);
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (!currentPopup && tutorial->stepStatus(35) == 1 && tutorial->stepStatus(36) == 0) {
        // Step 35 waits for the case drawer alone.
        disableButtons();
        disableFurnitureTouches();
        setFurnitureTouchEnabled(kSlotDrawer, true);
    }
    // A copy, because advanceTutorial may move the step on and the shop test below must still see
    // the one at closing time.
    const int step = tutorial->currentStep;
    if (type == OfficePopupTimers && step == 48)
        advanceTutorial();
    if (type == OfficePopupShop && (step == 19 || step == 32 || step == 47 || step == 48))
        onShopClosedInTutorial();
    if (type == OfficePopupItemDelivered) {
        // The idle chain is not continued here: the delivery has to be placed first. For a
        // newspaper onNewspaperPlaced continues it.
        onDeliveredPopupClosed(delivered);
        return;
    }
    showNextIdlePopup();
    if (type == OfficePopupUnlock)
        advanceTutorial();
}

void Office::onDeliveredPopupClosed(IBuyableObject* item)
{
    // Furniture goes to the placement queue, and so does a newspaper when there is no pile to land
    // on.
    if (!isNewspaperEntry(item) || !newspaperPile) {
        queuePlacement(item);
        return;
    }
    // The newspaper lands on the pile at once.
    placingItem = true;
    readyForIdle = false;
    setTouchEnabled(false);
    newspaperPile->prepareSwap();
    newspaperPile->swapToCurrent(true);
    // Waits 0.42 seconds for the drop before the office is released.
    startAction(CCSequence::createFromPair(CCDelayTime::create(kPileDropTime),
                                           CCCallFunc::create(this, cc_callfunc_selector(Office::onNewspaperPlaced))));
}

void Office::onNewspaperPlaced()
{
    refreshBadges();
    // Must be cleared before showNextIdlePopup below, which returns at once while an item is being
    // placed.
    placingItem = false;
    stopHighlightWave();
    startHighlightWave();
    setTouchEnabled(true);
    readyForIdle = true;
    showNextIdlePopup();
}

// Replaces the pile with a new one made from the same slot, keeping its place in furnitureItems.
void Office::rebuildNewspaperPile()
{
    if (!newspaperPile)
        return;
    auto it = std::find(furnitureItems.begin(), furnitureItems.end(), newspaperPile);
    OfficeFurnitureSlot* slot = newspaperPile->getSlot();
    FurnitureItem* rebuilt = FurnitureItem::create(slot, this);
    // Checked before the old pile is removed, so a failure leaves the office with the pile it had.
    if (!rebuilt || it == furnitureItems.end())
        return;
    newspaperPile->removeFromParent(true);
    addChild(rebuilt, rebuilt->getZOrder());
    // The pile is placed at the middle of the window: 1024 by 768 gives (512, 384).
    const CCSize2D win = CCDirector::instance()->getWinSize();
    rebuilt->setPosition(CCPoint2D(win.width / 2, win.height / 2));
    *it = rebuilt;
    // The list entry and this pointer must change together, or one of them would keep the removed
    // pile.
    newspaperPile = rebuilt;
}

void Office::openNewspaperScreen()
{
    // With an empty pile there is nothing to read, and the office state stays untouched.
    if (NewspaperManager::sharedManager()->stackSize <= 0)
        return;
    NewspaperScreen* screen = NewspaperScreen::create(this);
    if (!screen)
        return;
    setTouchEnabled(false);
    readyForIdle = false;
    showPopup(screen);
    officeState = kStateNewspaperScreen;
    screen->open();
    // Read after the screen is open, so the tutorial moves on only when there really is a
    // newspaper page.
    const int step = TutorialManager::sharedManager()->currentStep;
    if (step == 43 || step == 32)
        advanceTutorial();
}

// The common way back into the idle chain after a popup or a placement. It does nothing while
// something else holds the office, so whatever holds it has to call this when done.
void Office::showNextIdlePopup()
{
    if (currentPopup || placingItem || dialogFrame || TopBar::isOptionsOpen())
        return;
    showIdleChain();
    showSkillNoteIfDue();
}

void Office::showSkillNoteIfDue()
{
    if (!showSkillNote)
        return;
    // Cleared before the lookup, so the request is used up even when the step has no note.
    showSkillNote = false;
    // With a skill the player can afford the note says so; else what skills are for.
    const TutorialStep* row = TutorialManager::sharedManager()->findStep(countAffordableSkills() > 0 ? 49 : 50);
    if (!row || !row->hasNote)
        return;
    // Removes a note that is still up, so two never overlap under the same tag.
    TutorialPieces::removeAllWithTag(this, TutorialManager::kNoteTag);
    if (TutorialNote* note = TutorialNote::create(const_cast<TutorialStep*>(row))) {
        TutorialNote::popIn(note);
        addChild(note, TutorialManager::kNoteZ, TutorialManager::kNoteTag);
    }
}

// Shows at most one thing per pass, in order: an article, a reward, a queued delivery, then the
// rest step. Closing a popup leads back here for the next one.
void Office::showIdleChain()
{
    if (NewspaperArticleRegistry::sharedRegistry()->getNextArticle()) {
        if (NewspaperArticlePopup* article = NewspaperArticlePopup::create(this)) {
            readyForIdle = false;
            showPopup(article);
            officeState = kStateArticle;
            article->show();
        }
        return;
    }
    if (showRewardPopupAtRest())
        return;
    if (!IOSWrapper::isGameCenterLoggedIn())
        IOSWrapper::initGameCenter();
    // Needed before countdownFinished below: with it false, canAnnounce would fail and the
    // delivery would go straight back into the queue.
    readyForIdle = true;
    if (deliveredQueue.empty()) {
        showIdleRest();
        return;
    }
    // A queue of decoration, newspaper, sofa has ranks 2, 0, 1 and becomes newspaper, sofa,
    // decoration. The stable sort keeps equal ranks in order of arrival.
    std::stable_sort(deliveredQueue.begin(), deliveredQueue.end(),
                     [](IBuyableObject* a, IBuyableObject* b) { return announcementRank(a) < announcementRank(b); });
    IBuyableObject* next = deliveredQueue.front();
    // Taken out before it is announced, so queueAnnouncement can put it back if the office turns
    // out to be busy; otherwise the duplicate check would find it.
    deliveredQueue.erase(deliveredQueue.begin());
    notePointerFor(next);
    // The shared newspaper item does not say which newspaper it stands for, so the first waiting
    // one serves as the source. A null source is logged and dropped by countdownFinished.
    ICountdownTimerDataSource* source = isNewspaperEntry(next)
                                            ? NewspaperManager::sharedManager()->waitingNewspaperAt(0)
                                            : dynamic_cast<ICountdownTimerDataSource*>(next);
    countdownFinished(source);
}
