// The office's candy delivery: its corner button and the hunt that a ready delivery starts, with hidden candies
// on the furniture, their flights to the candy counter and the next delivery once the last one is used.
#include "game/office/Office.h"
#include "game/foundation/Case.h"
#include "game/shop/ShopScreen.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/render/CCParticleSystemQuad.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CandiesInOfficeManager.h"
#include "game/office/CandyButtons.h"
#include "game/office/FurnitureItem.h"
#include "game/office/GraphicalCountdownTimer.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/office/TimersPopup.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {
constexpr int kTapSound = 63;
// Ten below the largest int, so flying candies draw over the office's other children; the trail
// sits one lower and stays beneath its candy.
constexpr int kFlightZ = 2147483637;
constexpr int kTrailZ = 2147483636;
constexpr int kCandyButtonZ = 1;
constexpr int kRestActionTag = 125728;
constexpr int kTutorialHandTag = 4018;
constexpr int kCandyTutorialStep = 41;
constexpr float kFlightTime = 0.9f;
// Delay between candies of one tap: with three, they set off at 0, 0.1 and 0.2 s and land at 0.9,
// 1.0 and 1.1 s.
constexpr float kCandyStagger = 0.1f;

// A rectangle at (10, 20) of size 40 by 60 gives (30, 50).
CCPoint2D centreOf(const CCRect2D& r)
{
    return CCPoint2D(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}
} // namespace

void Office::addCandiesButton()
{
    candiesButton = CandiesDeliveryButton::create();
    if (!candiesButton)
        return;
    const CCSize2D size = candiesButton->getContentSize();
    // The button is centred on its position, so 0.55 of its size leaves a margin of a twentieth: a
    // 100 wide button sits at x = 55 and starts 5 from the edge.
    candiesButton->setPosition(CCPoint2D(0.55f * size.width, 0.55f * size.height));
    addChild(candiesButton, -1);
    // A delivery that ended while the office was away is ready at once.
    GraphicalCountdownTimer* countdown = candiesButton->getCountdown();
    if (countdown && countdown->getTimer()->getRemaining() <= 0.0)
        candiesButton->setReady(true);
}

bool Office::touchCandiesButton(CCTouch* touch)
{
    // A touch counts only on a button that is both ready and visible; the hunt hides the button,
    // so a second hunt can't start during the first. The touch is used up even when no candy spot
    // is found.
    if (!candiesButton || !candiesButton->isReady() || !candiesButton->isVisible() ||
        !candiesButton->containsTouch(touch))
        return false;
    startCandySearch();
    return true;
}

// Collects the candy spots before changing anything, then puts the office into the search state,
// clears the screen of other buttons and lays one hidden button on each spot. From there
// touchCandyButtons and onCandyArrived carry the hunt until the last button is gone and
// endCandySearch restores the office.
void Office::startCandySearch()
{
    // The hidden candies first: with no candy spot there is nothing to hunt and the button stays ready.
    struct Spot {
        SingleFurnitureItemDescription* piece;
        CCPoint2D at;
    };
    std::vector<Spot> spots;
    for (FurnitureItem* item : furnitureItems) {
        OfficeFurnitureSlot* slot = item->getSlot();
        if (!slot)
            continue;
        // A multi-choice slot shows several pieces at once, and each has its own sprite: index i
        // in the chosen list must match sprite i of the item. Other slots have one piece, placed
        // by the item's touch rectangle. A negative candyChance means no spot, while 0 still gives
        // one.
        if (slot->multiChoice) {
            const std::vector<SingleFurnitureItemDescription*>& chosen = slot->chosenItems();
            for (size_t i = 0; i < chosen.size(); ++i)
                if (chosen[i]->candyChance >= 0.0f)
                    spots.push_back({chosen[i], centreOf(item->getSpriteRect(static_cast<int>(i)))});
        } else if (SingleFurnitureItemDescription* piece = slot->currentItem()) {
            if (piece->candyChance >= 0.0f)
                spots.push_back({piece, centreOf(item->getTouchRect())});
        }
    }
    if (spots.empty()) {
        gameLog("office: no furniture offers a candy spot; the candies wait");
        return;
    }

    // Removing a hand takes it out of the children, so the next lookup finds the next one and the
    // loop ends.
    while (CCNode* hand = findChildByTag(kPointerHandTag))
        hand->removeFromParent(true);
    AudioManager::getInstance()->playEffect(kTapSound);
    officeState = kStateCandySearch;
    stopActionByTag(kRestActionTag);
    TopBar::disableMenu();
    // The candy steps go on with the hunt (39's hand has been followed).
    advanceTutorial();
    readyForIdle = false;

    // Buttons are children of the office, so they must be detached before the list forgets them.
    // The in-flight counts are keyed by these pointers and are cleared with them.
    for (FurnitureCandyButton* button : candyButtons)
        button->removeFromParent(true);
    candyButtons.clear();
    candiesInFlight.clear();
    candySearchEnded = false;
    stopHighlightWave();
    candiesButton->setVisible(false);
    for (int tag : {kMirrorBadgeTag, kDrawerBadgeTag})
        if (CCNode* badge = findChildByTag(tag))
            badge->setVisible(false);
    if (timerButton)
        timerButton->setVisible(false);
    if (shopButton)
        shopButton->setVisible(false);
    TopBar::setCounterVisible(TopBarBackButton, false);

    for (const Spot& spot : spots) {
        FurnitureCandyButton* button = FurnitureCandyButton::create(spot.piece);
        if (!button)
            continue;
        button->setPosition(spot.at);
        addChild(button, kCandyButtonZ);
        candyButtons.push_back(button);
    }
    if (candyButtons.empty()) {
        // The hidden candy art is missing: the hunt ends as it started.
        endCandySearch();
        return;
    }
    // The modulo needs a list that isn't empty, which the return above ensures.
    candyButtons[static_cast<size_t>(std::rand()) % candyButtons.size()]->setGuaranteed(true);
}

// Handles a tap in three stages: find the button, settle its number of candies, then either count
// an empty tap as arrived at once or send the candies off. The hunt ends only when every button
// has been tapped and its candies have landed.
bool Office::touchCandyButtons(CCTouch* touch)
{
    FurnitureCandyButton* hit = nullptr;
    // The first match wins, so a tap where two spots overlap opens just one of them.
    for (FurnitureCandyButton* button : candyButtons)
        if (button->isVisible() && button->containsTouch(touch)) {
            hit = button;
            break;
        }
    if (!hit)
        return false;
    // Hidden at once, which keeps it from being tapped again and leaves it out of the bonus
    // changes below. It stays in candyButtons until its last candy lands.
    hit->setVisible(false);
    hit->enabled = false;
    int count = hit->candyCount();
    TutorialManager* tutorial = TutorialManager::sharedManager();
    // While the tutorial's hands are up, a tap on a candy spot finds at least one candy. The hands
    // go with that tap, so later taps follow the normal count.
    if (tutorial->currentStep == kCandyTutorialStep && findChildByTag(kTutorialHandTag)) {
        while (CCNode* hand = findChildByTag(kTutorialHandTag))
            hand->removeFromParent(true);
        count = std::max(count, 1);
    }
    if (count < 1) {
        if (CCParticleSystemQuad* puff =
                CCParticleSystemQuad::create("Particles/candy_particle_clicked_in_office_empty.plist")) {
            puff->setPosition(hit->getPosition());
            addChild(puff, kTrailZ);
        }
        AudioManager::getInstance()->playEffect(kEmptyCandySound);
        // Each miss raises the bonus of the buttons still hidden in the room by 0.05, and a find
        // sets it back to 0: two misses after a find leave it at 0.10.
        for (FurnitureCandyButton* other : candyButtons)
            if (other->isVisible())
                other->bonusChance += kCandyChanceStep;
        // An empty tap is entered as one flight, so onCandyArrived brings it to 0 and removes the
        // button by the usual path. The button may be gone after that call and must not be used
        // again.
        candiesInFlight[hit] = 1;
        onCandyArrived(hit);
        return true;
    }
    // The full count is set before the first flight, so the button can't leave while later candies
    // still point to it.
    candiesInFlight[hit] = count;
    for (int j = 0; j < count; ++j) {
        flyCandy(hit, kCandyStagger * static_cast<float>(j));
        for (FurnitureCandyButton* other : candyButtons)
            if (other->isVisible())
                other->bonusChance = 0.0f;
    }
    return true;
}

void Office::flyCandy(FurnitureCandyButton* button, float delay)
{
    // One candy counts once: the found count is what "Free candies" reports.
    ++candiesFound;
    const CCPoint2D from = button->getPosition();
    const CCPoint2D to = TopBar::getCandyPosition();
    if (CCParticleSystemQuad* burst = CCParticleSystemQuad::create("Particles/candy_particle_clicked_in_office.plist")) {
        burst->setPosition(from);
        addChild(burst, kFlightZ);
    }
    AudioManager::getInstance()->playEffect(kCandySound);
    CCSprite* candy = CCSprite::createFromFrameName("candy_ico_medium.png");
    // Without the art an empty sprite flies instead: its arrival is still needed to credit the
    // candy and to let the hunt end.
    if (!candy) {
        candy = CCSprite::create();
    }
    candy->setPosition(from);
    // A plain pointer, valid because the button stays until its in-flight count reaches 0.
    candy->setUserData(button);
    addChild(candy, kFlightZ);
    candy->startAction(CCEaseExponentialIn::create(CCRotateBy::create(kFlightTime, 360.0f)));
    candy->startAction(CCSequence::create(CCDelayTime::create(delay),
                                          CCEaseBackIn::create(CCMoveTo::create(kFlightTime, to)),
                                          CCCallFuncN::create(this, cc_callfuncN_selector(Office::onCandyArrived)),
                                          nullptr));
    if (CCParticleSystemQuad* trail = CCParticleSystemQuad::create("Particles/tray_particle.plist")) {
        trail->setPosition(from);
        addChild(trail, kTrailZ);
        trail->startAction(CCSequence::createFromPair(CCEaseBackIn::create(CCMoveTo::create(kFlightTime, to)),
                                                      CCRemoveSelf::create(true)));
    }
}

void Office::onCandyArrived(CCNode* node)
{
    // A flown candy carries its button; an empty tap hands over the button itself.
    auto* candy = dynamic_cast<CCSprite*>(node);
    // The cast tells the two cases apart, so this relies on FurnitureCandyButton not being a
    // CCSprite.
    FurnitureCandyButton* button =
        candy ? static_cast<FurnitureCandyButton*>(candy->getUserData()) : dynamic_cast<FurnitureCandyButton*>(node);
    if (candy)
        if (PlayerProfile* p = ProfileManager::getInstance()->getCurrentProfile())
            p->addSweets(1, false);
    auto flight = candiesInFlight.find(button);
    // With three candies in flight the count goes 3, 2, 1, 0, and only the third arrival removes
    // the button.
    if (flight != candiesInFlight.end() && --flight->second <= 0) {
        candiesInFlight.erase(flight);
        // The tapped button leaves after its last candy, never an untapped one.
        auto it = std::find(candyButtons.begin(), candyButtons.end(), button);
        if (it != candyButtons.end()) {
            candyButtons.erase(it);
            button->removeFromParent(true);
        }
        if (candyButtons.empty() && !candySearchEnded)
            endCandySearch();
    }
    if (candy) {
        TopBar::bumpCounter(true, TopBarCandy, true);
        candy->removeFromParent(true);
    }
}

void Office::endCandySearch()
{
    candySearchEnded = true;
    TopBar::enableMenu();
    CandiesInOfficeManager* candies = CandiesInOfficeManager::sharedManager();
    candies->setStartTime(-1);
    officeState = 0;
    PlayerProfile* p = ProfileManager::getInstance()->getCurrentProfile();
    // Must be logged before the count is reset on the next line; without a profile the level is
    // given as 0.
    IOSWrapper::logAnalyticsEvent(AnalyticsEvent::makeFreeCandies(new AnalyticsEvent, p ? p->level : 0, candiesFound));
    candiesFound = 0;
    for (int tag : {kMirrorBadgeTag, kDrawerBadgeTag})
        if (CCNode* badge = findChildByTag(tag))
            badge->setVisible(true);
    // The hunt hid this button whatever its state, so it comes back only if its own condition
    // holds; the shop button below does the same with case 2.
    if (timerButton) {
        SingleFurnitureItemDescription* timersItem = ProfileManager::getInstance()->getOfficeItem(45);
        timerButton->setVisible(timersItem && timersItem->isOwned());
    }
    if (shopButton) {
        Case* second = Case::getCase(2);
        shopButton->setVisible(second && second->finished);
    }
    TopBar::setCounterVisible(TopBarBackButton, true);
    // The old tickers go before the new request and are built again once the timer is reloaded, so
    // none is left showing the ended countdown.
    removeCountdownTickers();
    candies->requestCandyDelivery();
    // The ended countdown starts over from the new request before its ticker reads it.
    CountdownTimerManager::sharedManager()->getReloadedTimer(candies);
    buildCountdownTickers();
    if (candiesButton)
        candiesButton->setReady(false);
    updateTimerButton();
    startHighlightWave();
    ProfileManager::getInstance()->saveCurrentProfile(false);
    // Set before the idle chain is called, which does nothing while the office is busy.
    readyForIdle = true;
    showNextIdlePopup();
    advanceTutorial();
}
