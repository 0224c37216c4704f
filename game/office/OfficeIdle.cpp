// The office at rest: what the idle chain shows once nothing is queued (unlocks, a pending save, pointer hands
// over new furniture, the phone), the idle clock that lets the phone ring, and the advert's sound switches.
#include "game/office/Office.h"

#include <cstdlib>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/Case.h"
#include "game/foundation/EventData.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/FurnitureItem.h"
#include "game/office/NewspaperArticleRegistry.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {
constexpr int kStateUnlock = 10;
constexpr int kSlotAchievements = 14;
constexpr int kSlotPoster = 27;
constexpr int kPhoneCase = 4;
constexpr int kPhoneDialogueId = 3;
constexpr float kPhoneDialogueDelay = 1.1f;

PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }

float unitRandom() { return static_cast<float>(std::rand()) / 2147483648.0f; }
} // namespace

// Runs from showIdleChain once the delivered queue is empty. The steps are ranked: an unlock ends
// the pass, so the save, the hands and the phone wait for a later one with their flags still set.
void Office::showIdleRest()
{
    if (showNextUnlockPopup()) {
        // Only a popup on screen makes the office busy; its close brings the office back to rest.
        if (currentPopup)
            officeState = kStateUnlock;
        return;
    }
    if (savePending) {
        // Cleared before saving, so one request leads to one save; onPopupClosed sets it after a
        // consecutive reward.
        savePending = false;
        ProfileManager::getInstance()->saveCurrentProfile(false);
    }
    // The two arrays are paired by index, so a new hand needs its flag and its slot at the same
    // place in both.
    bool* flags[] = {&pointAtAchievements, &pointAtPoster, &pointAtBackpack};
    const int slots[] = {kSlotAchievements, kSlotPoster, kSlotBackpack};
    for (int i = 0; i < 3; ++i)
        if (*flags[i]) {
            showPointerHand(slots[i]);
            *flags[i] = false;
        }
    tryRingPhone();
}

// Only books the hand. showIdleChain calls this just before it announces a delivery, and
// showIdleRest draws the hand when the queue has run empty. The seen marks in the profile keep
// each hand to one booking per player.
void Office::notePointerFor(IBuyableObject* entry)
{
    auto* piece = dynamic_cast<SingleFurnitureItemDescription*>(entry);
    PlayerProfile* p = profile();
    if (!piece || !p)
        return;
    if (piece->slotType() == kSlotPoster && !p->seenPointerPoster) {
        p->seenPointerPoster = true;
        pointAtPoster = true;
    } else if (piece->slotType() == kSlotBackpack && !p->seenPointerSavedEvidence) {
        p->seenPointerSavedEvidence = true;
        pointAtBackpack = true;
    }
}

void Office::showPointerHand(int slotType)
{
    CCSprite* hand = CCSprite::createFromFrameName("tutorial_hand.png");
    if (!hand)
        return;
    const CCRect2D rect = getFurnitureRect(slotType);
    // Anchored at its top centre, the hand has its upper edge on the middle of the furniture: a
    // rect at (100, 200) sized 80 by 40 puts it at (140, 220).
    hand->setAnchorPoint(CCPoint2D(0.5f, 1.0f));
    hand->setPosition(CCPoint2D(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
    CCAction* pulse = hand->startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::create(
        CCEaseSineOut::create(CCScaleTo::create(0.2f, 0.9f)), CCEaseSineIn::create(CCScaleTo::create(0.2f, 1.0f)),
        CCDelayTime::create(0.2f), nullptr))));
    // Out of step with the other hands.
    for (int i = 0; i < 3; ++i)
        pulse->step(unitRandom());
    hand->setScale(0.8f);
    addChild(hand, topBar ? topBar->getZOrder() : kTopBarZ, kPointerHandTag);
    writeGameTrace("pointer hand " + std::to_string(slotType));
}

// Called both from the rest step and from the idle clock, so it checks everything itself and may
// be called at any time. It rings only with the phone case finished, a rewarded video ready,
// nothing else going on and the idle delay used up.
void Office::tryRingPhone()
{
    Case* c = Case::getCase(kPhoneCase);
    PlayerProfile* p = profile();
    if (!c || !c->finished || !IOSWrapper::isRewardedVideoAvailable() || !p)
        return;
    // The first ring ever skips the turn rule. After that a period of 3 lets visits 0, 3 and 6
    // ring.
    if (p->getInt(ProfileValueEverHeardPhoneRing) != 0) {
        const int period = TunableValues::officeEventPeriod();
        // A period of 0 (or less) lets only the first visit of the cycle ring.
        const bool onTurn = period > 0 ? getVisitCounter() % period == 0 : getVisitCounter() == 0;
        if (!onTurn)
            return;
    }
    OfficeFurnitureSlot* slot = phone ? phone->getSlot() : nullptr;
    if (!slot || !slot->hasChoice() || currentPopup || placingItem || dialogFrame || TopBar::isOptionsOpen())
        return;
    if (idleClock < static_cast<float>(TunableValues::officeEventDelay()))
        return;
    // Starts the wait afresh, so the next ring needs another full delay.
    idleClock = 0.0f;
    phone->ringPhone();
    // Still 0 on the first ring, because onPhoneRinging sets it only when the delayed dialogue
    // opens.
    if (p->getInt(ProfileValueEverHeardPhoneRing) == 0)
        startAction(CCSequence::createFromPair(
            CCDelayTime::create(kPhoneDialogueDelay),
            CCCallFunc::create(this, cc_callfunc_selector(Office::onPhoneRinging))));
}

void Office::onPhoneRinging()
{
    showDefaultDialogue("Phone", kPhoneDialogueId);
    if (PlayerProfile* p = profile())
        p->setInt(ProfileValueEverHeardPhoneRing, 1);
    OfficeFurnitureSlot* slot = phone ? phone->getSlot() : nullptr;
    if (slot && slot->hasChoice()) {
        // The wave is stopped before the highlights it runs over are rebuilt, then started on the
        // new ones.
        stopHighlightWave();
        phone->rebuildHighlights();
        startHighlightWave();
    }
}

void Office::checkIdleClock()
{
    if (idleClock < static_cast<float>(TunableValues::officeEventDelay()))
        return;
    PlayerProfile* p = profile();
    // None of these tests resets the clock, so a blocked check can succeed as soon as the office
    // is free again.
    if (caseFile || currentPopup || placingItem || dialogFrame || TopBar::isOptionsOpen() || !p ||
        p->getInt(ProfileValueShowEndGamePopup) > 0 || NewspaperArticleRegistry::sharedRegistry()->getNextArticle())
        return;
    // A new play day goes before the phone: the reward takes this check and the ring is left for a
    // later one.
    if (p->updatePlayDay()) {
        showDailyReward();
        return;
    }
    if (p->isRatePromptPostponed() && deliveredQueue.empty())
        tryRingPhone();
}

bool Office::handleAdEvent(MinigameEvent* event)
{
    AudioManager* audio = AudioManager::getInstance();
    if (event->getId() == kEventAdOpen) {
        // Remembered so that the end of the advert restores the player's own choice: with sound
        // off and music on before, sound stays off and only music comes back.
        soundWasOn = audio->isSoundOn();
        musicWasOn = audio->isMusicOn();
        audio->setSoundOn(false);
        audio->setMusicOn(false);
        return true;
    }
    // Every id other than kEventAdOpen lands here, so callers must pass only advert events, the
    // opening one first.
    audio->setSoundOn(soundWasOn);
    audio->setMusicOn(musicWasOn);
    auto* payload = event->payloadAs<EventData<int>>();
    // Without a payload the count is 0, and the switches are restored with no logging, save or
    // counter bump. A count of 3 logs three events but saves once.
    const int count = payload ? payload->getValue() : 0;
    if (count >= 1) {
        PlayerProfile* p = profile();
        for (int i = 0; i < count; ++i)
            IOSWrapper::logAnalyticsEvent(
                AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, -1, "ads", p ? p->level : 0));
        ProfileManager::getInstance()->saveCurrentProfile(false);
        TopBar::bumpCounter(true, TopBarCandy, true);
    }
    return true;
}
