/*
 * Runs a three-reel slot machine that is played with chips and can turn the remaining chips into
 * money. A pull on the arm draws a prize, takes one chip, plans how far each reel turns, then
 * steps the reels symbol by symbol through action callbacks. When the third reel stops, the result
 * is read from the payline symbols, credited to the profile and shown as sprites flying to the top
 * bar. The flags spinning, inputEnabled and sold keep touches from starting a spin or a sale in
 * the middle of these stages. With no chips left, a touch closes the machine.
 */
#include "game/shop/SlotsMachine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCRandom.h"
#include "engine/core/CCTouch.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/TunableValues.h"
#include "game/office/Office.h"
#include "game/rules/Ability.h"
#include "game/shop/SlotsMachineWidgets.h"
#include "game/shop/SlotsRewardDefinition.h"
#include "game/ui/DetSprite.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TextButton.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

// Serves both as the spacing between neighbouring symbols and as the distance a reel travels per
// step, so the strip stays evenly spaced.
constexpr float kSymbolHeight = SingleSlotItem::kHeight;
constexpr float kSlideSeconds = 0.5f;
constexpr float kChipSeconds = 0.2f;
constexpr float kChaseSeconds = 0.6f;
constexpr float kBlinkSeconds = 0.1f;
const CCColorRGB8 kBlack{0, 0, 0};

// Lamp positions on the background, x from its left, y from its top.
constexpr float kLampX[SlotsMachine::kLamps] = {73,  136, 201, 271, 338, 414, 488, 560, 627, 700, 719, 719,
                                               719, 719, 719, 647, 476, 315, 136, 71,  71,  71,  66,  66};
constexpr float kLampY[SlotsMachine::kLamps] = {545, 545, 545, 545, 545, 545, 545, 545, 545, 545, 485, 417,
                                               285, 219, 154, 140, 140, 140, 140, 156, 219, 284, 425, 484};

// Can be null when there is no current profile; callers check before using it.
PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }

// Adds in 64 bits and clamps to the int range, so a large prize on a large balance stops at
// 2147483647 instead of wrapping to a negative amount.
int saturatedAdd(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::max<long long>(std::min<long long>(sum, 2147483647LL), -2147483647LL - 1));
}

// Wraps negative values too, which plain % does not: with n = 8, -1 gives 7. Reel indices below
// zero rely on it.
int positiveMod(int value, int n) { return ((value % n) + n) % n; }

} // namespace

SlotsMachine* SlotsMachine::create(int chips)
{
    auto* machine = new SlotsMachine();
    return finishCreate(machine, machine->initWith(chips));
}

// Fills and shuffles the strips first, because the symbols are made from them; buildMachine must
// come before buildReels, which reads the window positions it computes.
bool SlotsMachine::initWith(int chipCount)
{
    if (!CCLayer::init())
        return false;
    ProfileManager* manager = ProfileManager::getInstance();
    const int rows = manager->countSlotsRewards();
    // The first row in id order never goes on the reels.
    if (rows - 1 < 2) {
        // Two different prizes are the minimum: on a loss, planReels redraws the third reel until
        // it differs from the second, which could never end with a single prize.
        gameLog("slots: %d prizes on the reels, too few for a machine", std::max(rows - 1, 0));
        return false;
    }
    chips = std::max(chipCount, 0);
    for (auto& strip : reels) {
        for (int n = 1; n < rows; ++n)
            strip.push_back(manager->getSlotsRewardAt(n));
        // Fisher-Yates shuffle, done separately for each reel: the strips hold the same prizes in
        // different orders.
        for (int i = static_cast<int>(strip.size()) - 1; i > 0; --i)
            std::swap(strip[static_cast<size_t>(i)], strip[static_cast<size_t>(ccRandom() % (i + 1))]);
    }
    loadWeights();
    buildMachine();
    buildReels();
    // Toggling every third lamp lays down the pattern that chaseLamps moves along; chasePhase 0
    // names the group toggled here.
    for (int i = 0; i < kLamps; ++i)
        if (i % 3 == 0)
            lamps[static_cast<size_t>(i)]->toggle();
    chasePhase = 0;
    startChase();
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// Weighs every row, including the first one that is kept off the reels; drawing that row plays as
// a loss. Negative probabilities count as 0 and the rest are scaled to add up to 1, so 3, 1 and -2
// become 0.75, 0.25 and 0. If nothing weighs, the zeros stay and only queued prizes can win.
void SlotsMachine::loadWeights()
{
    ProfileManager* manager = ProfileManager::getInstance();
    const int rows = manager->countSlotsRewards();
    weights.assign(static_cast<size_t>(rows), 0.0f);
    float sum = 0.0f;
    for (int n = 0; n < rows; ++n) {
        weights[static_cast<size_t>(n)] = std::max(manager->getSlotsRewardAt(n)->getProbability(), 0.0f);
        sum += weights[static_cast<size_t>(n)];
    }
    if (sum > 0.0f)
        for (float& w : weights)
            w /= sum;
}

// Layers the machine by z order: white windows at -2, symbols and chip labels at -1, the
// background at 0, the tray cover at 1 and the lamps at 2. The moving symbols therefore pass
// behind the background.
void SlotsMachine::buildMachine()
{
    const CCSize2D win = CCDirector::instance()->getWinSize();
    background = DetSprite::createFromFrameName("slotmachine_bg.png");
    const CCPoint2D p(win.width / 2, win.height / 2);
    background->setPosition(p);
    addChild(background, 0);
    const CCSize2D s = background->getContentSize();

    arm = SlotsMachineArm::create();
    arm->setPosition(CCPoint2D(p.x + s.width / 2.87f, p.y + s.height / -7.7f));
    addChild(arm, 0);

    const CCPoint2D first(p.x - s.width / 3.6f, p.y + s.height / 20);
    for (int r = 0; r < kReels; ++r) {
        reelPositions[static_cast<size_t>(r)] = CCPoint2D(first.x + static_cast<float>(r) * s.width / 6.1f, first.y);
        CCSprite* window = DetSprite::createFromFrameName("slotmachine_bg_white.png");
        window->setPosition(reelPositions[static_cast<size_t>(r)]);
        addChild(window, -2);
    }
    CCSprite* chipWindow = DetSprite::createFromFrameName("slotmachine_bg_white.png");
    chipWindow->setPosition(CCPoint2D(p.x + s.width / 6, p.y + s.height / -3));
    addChild(chipWindow, -2);
    CCSprite* chipIcon = DetSprite::createFromFrameName("slotmachine_chip.png");
    chipIcon->setPosition(CCPoint2D(p.x + s.width / 90, p.y + s.height / -2.7f));
    addChild(chipIcon, 0);
    trayCover = DetSprite::createFromFrameName("slotmachine_cover.png");
    trayCover->setPosition(CCPoint2D(win.width / 3.88f, win.height / 3.7f));
    addChild(trayCover, 1);

    sellButton = TextButton::create("SELL CHIPS", 30, CCColorRGB8{255, 0, 0});
    // The sell button is optional; touchEnded makes the same null check.
    if (sellButton) {
        sellButton->setPosition(CCPoint2D(sellButton->getContentSize().width / 2, win.height / 20));
        addChild(sellButton, 0);
    }

    chipLabelHome = CCPoint2D(p.x + s.width / 6, p.y + s.height / -2.7f);
    chipLabel = RVKLabelTTF::createCentered(std::to_string(chips).c_str(), getRegularFontName(), 70.0f);
    chipLabel->setColor(kBlack);
    chipLabel->setPosition(chipLabelHome);
    addChild(chipLabel, -1);

    const CCPoint2D corner(p.x - s.width / 2, p.y - s.height / 2);
    for (int i = 0; i < kLamps; ++i) {
        SlotsMachineLamp* lamp = SlotsMachineLamp::create();
        // The lamp table measures y from the top while the layer's y grows upward, hence the
        // height minus kLampY.
        lamp->setPosition(CCPoint2D(corner.x + kLampX[i], corner.y + s.height - kLampY[i]));
        addChild(lamp, 2);
        lamps.push_back(lamp);
    }
}

// Accepts an index outside the strip and wraps it, so callers can ask for the neighbours l + 1 and
// l - 1 at either end. The reel number is stored in the symbol because onReelStepped receives only
// the node.
SingleSlotItem* SlotsMachine::makeSymbol(int reel, int stripIndex)
{
    const auto& strip = reels[static_cast<size_t>(reel)];
    const int n = static_cast<int>(strip.size());
    SingleSlotItem* item = SingleSlotItem::create(strip[static_cast<size_t>(positiveMod(stripIndex, n))]);
    item->setReel(reel);
    return item;
}

// Strip indices grow upward on screen: l + 1 sits above the payline and l - 1 below. As the
// symbols move down, each step brings the next higher index onto the payline.
void SlotsMachine::buildReels()
{
    for (int r = 0; r < kReels; ++r) {
        const CCPoint2D at = reelPositions[static_cast<size_t>(r)];
        const int l = paylineIndex[static_cast<size_t>(r)];
        paylineSymbols[static_cast<size_t>(r)] = makeSymbol(r, l);
        upperSymbols[static_cast<size_t>(r)] = makeSymbol(r, l + 1);
        lowerSymbols[static_cast<size_t>(r)] = makeSymbol(r, l - 1);
        paylineSymbols[static_cast<size_t>(r)]->setPosition(at);
        upperSymbols[static_cast<size_t>(r)]->setPosition(CCPoint2D(at.x, at.y + kSymbolHeight));
        lowerSymbols[static_cast<size_t>(r)]->setPosition(CCPoint2D(at.x, at.y - kSymbolHeight));
        addChild(paylineSymbols[static_cast<size_t>(r)], -1);
        addChild(upperSymbols[static_cast<size_t>(r)], -1);
        addChild(lowerSymbols[static_cast<size_t>(r)], -1);
    }
}

// Parks the layer one screen height up and marks it hidden, which slideIn requires before it will
// move.
void SlotsMachine::placeAboveScreen()
{
    hidden = true;
    setAnchorPoint(CCPoint2D(0, 0));
    setPosition(CCPoint2D(0, CCDirector::instance()->getWinSize().height));
}

void SlotsMachine::slideIn()
{
    if (!hidden)
        return;
    startAction(CCEaseSineInOut::create(CCMoveTo::create(kSlideSeconds, CCPoint2D(0, 0))));
    hidden = false;
}

// ---- the prize ----

void SlotsMachine::chooseReward()
{
    // Queued prizes come before the weighted draw. Each pass either returns or removes something,
    // a queue entry or the weight of the star rows, so the loop ends. On return chosenReward is
    // null for a loss, and fromQueue tells whether the prize still has to be popped once the spin
    // is over.
    PlayerProfile* p = profile();
    ProfileManager* manager = ProfileManager::getInstance();
    const int rows = manager->countSlotsRewards();
    const int cap = TunableValues::slotsStarCap();
    for (;;) {
        chosenReward = nullptr;
        fromQueue = false;
        const int queued = p ? p->getQueuedSlotsReward() : -1;
        if (queued != -1) {
            chosenReward = manager->getSlotsReward(queued);
            if (!chosenReward) {
                gameLog("slots: queued prize %d names no prize; dropped", queued);
                p->popQueuedSlotsReward();
                continue;
            }
            fromQueue = true;
        } else {
            // Only rows that still weigh take part; with none left the spin is a loss.
            float total = 0.0f;
            for (float w : weights)
                total += w > 0.0f ? w : 0.0f;
            if (total <= 0.0f)
                return;
            // Maps the random number onto 0 to total, then walks the running sum. With weights
            // 0.5, 0.3 and 0.2 and r = 0.6, the sum reaches 0.5, then 0.8, and the second row is
            // taken.
            const float r = static_cast<float>(static_cast<double>(ccRandom()) / 2147483648.0) * total;
            float running = 0.0f;
            int last = -1;
            for (int n = 0; n < rows; ++n) {
                const float w = weights[static_cast<size_t>(n)];
                if (w <= 0.0f)
                    continue;
                last = n;
                running += w;
                if (running > r) {
                    chosenReward = manager->getSlotsRewardAt(n);
                    break;
                }
            }
            // Rounding can leave the running sum a hair short: the last weighing row takes the draw.
            if (!chosenReward && last >= 0)
                chosenReward = manager->getSlotsRewardAt(last);
        }
        // Only star prizes have a cap to respect; any other result stands as drawn.
        if (!chosenReward || chosenReward->kind != SlotsRewardStars)
            return;
        const int stars = p ? p->getInt(ProfileValueCheatedStarsCount) : 0;
        // The sum is taken in 64 bits so that it cannot overflow before the comparison; landing
        // exactly on the cap is allowed.
        if (static_cast<long long>(stars) + chosenReward->amount <= cap)
            return;
        // Stars past the cap are refused for the rest of this visit.
        for (int n = 0; n < rows; ++n)
            if (manager->getSlotsRewardAt(n)->kind == SlotsRewardStars)
                weights[static_cast<size_t>(n)] = 0.0f;
        // A refused star prize must leave the queue, or the next pass would fetch the same one
        // again.
        if (fromQueue && p)
            p->popQueuedSlotsReward();
    }
}

// Looking at the first reel is enough, since all strips are filled with the same prizes. The
// search compares pointers, not ids.
bool SlotsMachine::isOnReels(const SlotsRewardDefinition* reward) const
{
    return reward && std::find(reels[0].begin(), reels[0].end(), reward) != reels[0].end();
}

// Searches upward from the symbol after the payline and tests the current payline symbol last, so
// a match there means a full turn. Returns -1 when the id is not on the strip.
int SlotsMachine::firstOccurrence(int reel, int id) const
{
    const auto& strip = reels[static_cast<size_t>(reel)];
    const int n = static_cast<int>(strip.size());
    const int l = paylineIndex[static_cast<size_t>(reel)];
    for (int k = 1; k <= n; ++k) {
        const int index = (l + k) % n;
        if (strip[static_cast<size_t>(index)]->id == id)
            return index;
    }
    return -1;
}

// Can land on any strip position, the current one included.
int SlotsMachine::randomIndex(int reel) const
{
    const int n = static_cast<int>(reels[static_cast<size_t>(reel)].size());
    return (paylineIndex[static_cast<size_t>(reel)] + 1 + ccRandom() % n) % n;
}

// ---- the spin ----

void SlotsMachine::spin()
{
    // The prize is settled before anything moves; the reels are then planned to show it. suspense
    // has to be drawn before planReels, which reads it and may switch it on.
    if (chips <= 0 || spinning)
        return;
    chooseReward();
    // A prize the reels cannot show plays as a loss.
    if (chosenReward && chosenReward->kind != SlotsRewardNone && !isOnReels(chosenReward)) {
        gameLog("slots: prize %d is not on the reels; the spin is lost", chosenReward->id);
        chosenReward = nullptr;
    }
    changeChips(-1, kChipSeconds);
    spinning = true;
    suspense = ccRandom() % 2 == 0;
    planReels();
    writeGameTrace("slots spin " + std::to_string(chosenReward ? chosenReward->id : -1) +
                   (fromQueue ? " queued" : ""));
    for (int r = 0; r < kReels; ++r)
        stepReel(r);
}

// Picks a target index e for each reel and turns it into a step count. A win targets the prize on
// all three reels. A loss with suspense matches the first two reels and makes the third differ, a
// near miss; without suspense the first two already differ.
void SlotsMachine::planReels()
{
    const bool win = chosenReward && chosenReward->kind != SlotsRewardNone;
    int shown = -1;
    int previousSteps = 0;
    for (int r = 0; r < kReels; ++r) {
        const auto& strip = reels[static_cast<size_t>(r)];
        const int n = static_cast<int>(strip.size());
        const int l = paylineIndex[static_cast<size_t>(r)];
        auto idAt = [&strip](int index) { return strip[static_cast<size_t>(index)]->id; };
        int e = 0;
        if (win) {
            e = firstOccurrence(r, chosenReward->id);
        } else if (r == 0) {
            e = randomIndex(r);
            shown = idAt(e);
        } else if (r == 1) {
            if (suspense) {
                e = firstOccurrence(r, shown);
            } else {
                // A random draw can match the first reel by chance; the spin then becomes a
                // suspense spin, so the third reel is slowed as well.
                e = randomIndex(r);
                if (idAt(e) == shown)
                    suspense = true;
            }
            shown = idAt(e);
        } else {
            // Redraws until the symbol differs from the second reel's, so that a near miss cannot
            // turn into three of a kind.
            e = randomIndex(r);
            while (idAt(e) == shown)
                e = (e + ccRandom() % n) % n;
        }
        if (e < 0)
            e = (l + 1) % n;
        // Steps from the current index to the target, from 1 to n: with n = 8 and l = 0, e = 3
        // gives 3, and e = l gives a full turn of 8.
        const int d = positiveMod(e - l - 1, n) + 1;
        // Stands for 3 + r full turns plus d, less one; the one is added back when the count is
        // stored. Later reels get more turns and so stop later.
        int t = (3 + r) * n + d - 1;
        // The first two reels already differ here, so the spin is lost whatever the third shows;
        // it simply runs a little longer than the second.
        if (!win && r == 2 && !suspense)
            t = previousSteps + d;
        // At 0.05 seconds a step, the first reel aims at about 0.5 seconds and each later one at
        // 0.3 seconds past the reel before it.
        const double limit = r == 0 ? 0.5 : 0.05 * previousSteps + 0.3;
        const double time = 0.05 * t;
        if (time > limit + 1e-9) {
            // Counts the steps over the limit but removes only whole turns, which leaves the
            // landing symbol unchanged. With n = 8, l = 0, e = 3 on the first reel, t = 26 takes
            // 1.3 seconds, k = 16, and two turns go: t = 10, so 11 steps, which still end on index
            // 3. The 1e-9 absorbs rounding.
            const int k = static_cast<int>(std::ceil((time - limit) / 0.05 - 1e-9));
            t -= n * (k / n);
        }
        plannedSteps[static_cast<size_t>(r)] = t + 1;
        stepsLeft[static_cast<size_t>(r)] = t + 1;
        previousSteps = t + 1;
    }
}

// Moves a reel down by one symbol and is called again from onReelStepped until stepsLeft runs out.
// paylineIndex advances at once, while the symbol arrays keep their old roles until the movement
// ends.
void SlotsMachine::stepReel(int reel)
{
    const size_t r = static_cast<size_t>(reel);
    const int n = static_cast<int>(reels[r].size());
    paylineIndex[r] = (paylineIndex[r] + 1) % n;
    // The index has already advanced, so + 1 is two above the symbol still on the payline; it
    // starts out of view above the upper symbol.
    SingleSlotItem* incoming = makeSymbol(reel, paylineIndex[r] + 1);
    const CCPoint2D above = upperSymbols[r]->getPosition();
    incoming->setPosition(CCPoint2D(above.x, above.y + kSymbolHeight));
    addChild(incoming, -1);
    incomingSymbols[r] = incoming;

    const bool slowLast = reel == 2 && suspense;
    SingleSlotItem* moving[4] = {incoming, upperSymbols[r], paylineSymbols[r], lowerSymbols[r]};
    auto stepped = CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&SlotsMachine::onReelStepped));
    for (SingleSlotItem* symbol : moving) {
        CCFiniteTimeAction* move = nullptr;
        // Every step but the last is a plain move; in a suspense spin the third reel takes 0.45
        // seconds for the last but one.
        if (stepsLeft[r] >= 2) {
            const float seconds = slowLast && stepsLeft[r] == 2 ? (3 - 2) * 0.25f + 0.2f : kStepSeconds;
            move = CCMoveBy::create(seconds, CCPoint2D(0, -kSymbolHeight));
        } else if (slowLast) {
            // The slowed final step overshoots by 0.3 of a symbol and eases back: -1.3 + 0.3 is
            // still exactly one symbol height.
            move = CCSequence::createFromPair(
                CCMoveBy::create(0.63f, CCPoint2D(0, -1.3f * kSymbolHeight)),
                CCEaseSineOut::create(CCMoveBy::create(0.27f, CCPoint2D(0, 0.3f * kSymbolHeight))));
        } else {
            move = CCEaseBounceOut::create(CCMoveBy::create(0.5f, CCPoint2D(0, -kSymbolHeight)));
        }
        // Only the payline symbol carries the callback, so a step is completed once rather than
        // four times.
        if (symbol == paylineSymbols[r])
            symbol->startAction(CCSequence::createFromPair(move, stepped));
        else
            symbol->startAction(move);
    }
}

void SlotsMachine::onReelStepped(CCNode* node)
{
    auto* symbol = static_cast<SingleSlotItem*>(node);
    const int reel = symbol->getReel();
    const size_t r = static_cast<size_t>(reel);
    if (symbol != paylineSymbols[r])
        return;
    // The other symbols run their own actions and may not have finished when this callback
    // arrives. They are stopped and set relative to the payline symbol, so gaps cannot creep in
    // over many steps.
    for (SingleSlotItem* other : {lowerSymbols[r], upperSymbols[r], incomingSymbols[r]})
        if (other)
            other->stopAllActions();
    const CCPoint2D at = symbol->getPosition();
    upperSymbols[r]->setPosition(CCPoint2D(at.x, at.y + kSymbolHeight));
    if (incomingSymbols[r])
        incomingSymbols[r]->setPosition(CCPoint2D(at.x, at.y + 2 * kSymbolHeight));
    // Shifts the roles down by one: the lowest symbol is removed, the payline symbol becomes the
    // lower one, and the incoming one becomes the upper. The removal must come first, while
    // lowerSymbols still points to the old symbol.
    lowerSymbols[r]->removeFromParent(true);
    lowerSymbols[r] = paylineSymbols[r];
    paylineSymbols[r] = upperSymbols[r];
    upperSymbols[r] = incomingSymbols[r];
    incomingSymbols[r] = nullptr;
    if (--stepsLeft[r] > 0) {
        stepReel(reel);
        return;
    }
    // planReels gives the third reel the most steps, so its stop ends the whole spin; the first
    // two just rest.
    if (reel != 2)
        return;
    suspense = false;
    spinning = false;
    payOut();
}

// ---- the payout ----

void SlotsMachine::popQueuedPrize()
{
    // Clearing fromQueue afterwards makes a second call harmless: one spin removes at most one
    // queue entry.
    if (!fromQueue)
        return;
    if (PlayerProfile* p = profile())
        p->popQueuedSlotsReward();
    fromQueue = false;
}

// Judges by the ids on the payline rather than by chosenReward, so the player gets what the reels
// show. The prize is credited before its animation starts; input stays off until onPrizeCollected
// sees the last sprite arrive.
void SlotsMachine::payOut()
{
    SlotsRewardDefinition* shown = paylineSymbols[0]->getReward();
    const bool win = shown && shown->kind != SlotsRewardNone &&
                     paylineSymbols[1]->getReward() && paylineSymbols[2]->getReward() &&
                     paylineSymbols[1]->getReward()->id == shown->id && paylineSymbols[2]->getReward()->id == shown->id;
    if (!win) {
        writeGameTrace("slots lost");
        MinigameEventBus::post(new AchievementEventSlotsLost());
        // A forced prize is played once, whatever it showed.
        popQueuedPrize();
        return;
    }
    writeGameTrace("slots won " + std::to_string(shown->id));
    MinigameEventBus::post(new AchievementEventSlotsWin());
    inputEnabled = false;
    startWinBlink();
    wonRewards.push_back(shown);
    applyPrize(shown);
    popQueuedPrize();
    flyPrizes(shown);
}

// Credits the prize to the profile, the chip counter or the tool. Sums saturate, and stars are
// also held at the cap. Without a profile, money, candies and stars are not credited.
void SlotsMachine::applyPrize(SlotsRewardDefinition* reward)
{
    PlayerProfile* p = profile();
    switch (reward->kind) {
    case SlotsRewardMoney:
        if (p)
            p->setInt(ProfileValueMoney, saturatedAdd(p->getInt(ProfileValueMoney), reward->amount));
        break;
    case SlotsRewardCandy:
        if (p)
            p->setInt(ProfileValueSugar, saturatedAdd(p->getInt(ProfileValueSugar), reward->amount));
        break;
    case SlotsRewardStars:
        if (p)
            p->setInt(ProfileValueCheatedStarsCount,
                      std::min(saturatedAdd(p->getInt(ProfileValueCheatedStarsCount), reward->amount),
                               TunableValues::slotsStarCap()));
        MinigameEventBus::post(new AchievementEventSlotsStar());
        break;
    case SlotsRewardChip:
        changeChips(1, kChipSeconds);
        break;
    case SlotsRewardTool:
        if (Ability* tool = Ability::findById(reward->toolId))
            tool->setQuantity(saturatedAdd(tool->getQuantity(), reward->amount));
        else
            gameLog("slots: tool prize %d names no ability %d", reward->id, reward->toolId);
        break;
    default:
        break;
    }
}

// Drops the sprites behind the tray cover, 0.3 seconds apart: the first at once, the third after
// 0.6 seconds. Each one is counted in flyingPrizes, and the last to be collected ends the win.
void SlotsMachine::flyPrizes(SlotsRewardDefinition* reward)
{
    // At least one symbol flies: its arrival gives the input back.
    int count = std::max(reward->amount, 1);
    if (reward->kind == SlotsRewardMoney)
        count = std::min(count, kMaxMoneySymbols);
    const CCPoint2D from = trayCover->getPosition();
    const CCPoint2D to(from.x, from.y - trayCover->getContentSize().height / 1.5f);
    for (int j = 0; j < count; ++j) {
        CCSprite* symbol = DetSprite::createFromFrameName(reward->imageName);
        if (reward->kind != SlotsRewardChip)
            symbol->setScale(2.0f);
        symbol->setPosition(from);
        addChild(symbol, 0);
        ++flyingPrizes;
        auto drop = CCSequence::createFromPair(
            CCEaseSineInOut::create(CCMoveTo::create(0.6f, to)),
            CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&SlotsMachine::onPrizeDropped)));
        if (j == 0)
            symbol->startAction(drop);
        else
            symbol->startAction(CCSequence::createFromPair(CCDelayTime::create(0.3f * static_cast<float>(j)), drop));
    }
    writeGameTrace("slots prizes fly " + std::to_string(count));
}

void SlotsMachine::onPrizeDropped(CCNode* symbol)
{
    // Lifts the sprite from behind the tray cover to in front of it before it flies up.
    if (symbol->getParent())
        symbol->getParent()->reorderChild(symbol, 2);
    const CCSize2D win = CCDirector::instance()->getWinSize();
    const CCPoint2D candy = TopBar::getCandyPosition();
    // The top bar position is in world coordinates, while the sprite moves in this layer's space.
    const CCPoint2D target = worldToLocal(CCPoint2D(candy.x, candy.y + win.height / 20));
    symbol->startAction(CCEaseExponentialIn::create(CCRotateBy::create(0.9f, 360.0f)));
    symbol->startAction(CCSequence::createFromPair(
        CCEaseBackIn::create(CCMoveTo::create(0.9f, target)),
        CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&SlotsMachine::onPrizeCollected))));
}

void SlotsMachine::onPrizeCollected(CCNode* symbol)
{
    symbol->removeFromParent(true);
    if (--flyingPrizes > 0)
        return;
    flyingPrizes = 0;
    if (lampAction)
        stopAction(lampAction);
    lampAction = nullptr;
    // After an odd number of blinks the lamps are inverted; one more toggle restores the pattern
    // the chase left, so it can go on from the same chasePhase.
    if (blinkPhase == 1)
        blinkAllLamps();
    startChase();
    inputEnabled = true;
}

// ---- the chip counter ----

void SlotsMachine::settleChipLabel()
{
    // Ends a slide early by dropping the old label and putting the new one in its place. Stopping
    // the old label's actions first keeps its callback from firing later.
    if (!nextChipLabel)
        return;
    chipLabel->stopAllActions();
    nextChipLabel->stopAllActions();
    chipLabel->removeFromParent(true);
    chipLabel = nextChipLabel;
    nextChipLabel = nullptr;
    chipLabel->setPosition(chipLabelHome);
}

// Changes the count by one in the direction of delta, whatever its size, and never below zero. A
// gain slides up and a loss down: from 5 with delta -1, the label 4 starts one height above home
// and moves down while 5 leaves.
void SlotsMachine::changeChips(int delta, float seconds)
{
    if (delta == 0)
        return;
    // A change still sliding is finished first, so the counter always shows the count.
    settleChipLabel();
    const int sign = delta > 0 ? 1 : -1;
    chips = std::max(chips + sign, 0);
    RVKLabelTTF* next = RVKLabelTTF::createCentered(std::to_string(chips).c_str(), getRegularFontName(), 70.0f);
    next->setColor(kBlack);
    const float h = chipLabel->getContentSize().height;
    next->setPosition(CCPoint2D(chipLabelHome.x, chipLabelHome.y - sign * h));
    addChild(next, -1);
    nextChipLabel = next;
    const CCPoint2D shift(0, sign * h);
    next->startAction(CCMoveBy::create(seconds, shift));
    chipLabel->startAction(CCSequence::createFromPair(
        CCMoveBy::create(seconds, shift),
        CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&SlotsMachine::onChipLabelMoved))));
}

void SlotsMachine::onChipLabelMoved(CCNode* label)
{
    if (label != chipLabel)
        return;
    settleChipLabel();
    // Continues the count-down started by sell. With 3 chips the step time is 0.033: the first
    // slide takes 0.1 seconds, the next two about 0.13 and 0.17, so the counter slows towards
    // zero.
    if (chipCountdown == 0)
        return;
    chipCountdown += chipCountdown > 0 ? -1 : 1;
    if (chipCountdown != 0)
        changeChips(chipCountdown > 0 ? 1 : -1,
                    kChipSeconds - static_cast<float>(std::abs(chipCountdown)) * chipStepTime);
}

// Pays for all chips at once, with the product taken in 64 bits and clamped, and leaves the
// counter to run down afterwards. sold is not reset here, so a second tap cannot pay again.
void SlotsMachine::sell()
{
    if (chips < 1 || spinning || !inputEnabled || sold)
        return;
    sold = true;
    if (PlayerProfile* p = profile()) {
        const long long paid = static_cast<long long>(chips) * TunableValues::slotsChipPrice();
        p->setInt(ProfileValueMoney,
                  saturatedAdd(p->getInt(ProfileValueMoney), static_cast<int>(std::min<long long>(paid, 2147483647LL))));
    }
    writeGameTrace("slots sold " + std::to_string(chips));
    // The count is negative to mean downwards; onChipLabelMoved brings it back to 0 one chip at a
    // time.
    chipCountdown = -chips;
    chipStepTime = 0.1f / static_cast<float>(chips);
    changeChips(-1, 0.1f);
}

// ---- touches ----

bool SlotsMachine::touchBegan(CCTouch*, CCEvent*)
{
    // Waits for the reels to stop and the prizes to land, since the last chip may still win
    // something. Returning true claims the touch, which is what makes touchEnded arrive.
    if (chips == 0 && !spinning && inputEnabled)
        close();
    return true;
}

void SlotsMachine::touchEnded(CCTouch* touch, CCEvent*)
{
    if (sold || !touch)
        return;
    // The knob is tested before the sell button, so one touch cannot both spin and sell.
    if (chips >= 1 && !spinning && inputEnabled && arm->isKnobTouched(touch)) {
        arm->pull();
        spin();
        return;
    }
    if (sellButton && sellButton->containsTouch(touch))
        sell();
}

// ---- the lamps ----

int SlotsMachine::countLitLamps() const
{
    return static_cast<int>(std::count_if(lamps.begin(), lamps.end(), [](SlotsMachineLamp* l) { return l->isLit(); }));
}

// Keeps the running action in lampAction so it can be stopped; chase and blink share that field
// and must not run together.
void SlotsMachine::startChase()
{
    lampAction = startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::createFromPair(
        CCDelayTime::create(kChaseSeconds),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SlotsMachine::chaseLamps))))));
}

// Toggles each lamp of the current group together with its right-hand neighbour, which moves the
// light on by one: in phase 0 it passes from lamps 0, 3, 6 to 1, 4, 7. The modulo pairs the last
// lamp with lamp 0.
void SlotsMachine::chaseLamps()
{
    for (int i = 0; i < kLamps; ++i)
        if (i % 3 == chasePhase) {
            lamps[static_cast<size_t>(i)]->toggle();
            lamps[static_cast<size_t>((i + 1) % kLamps)]->toggle();
        }
    chasePhase = (chasePhase + 1) % 3;
}

// Stops the chase first, then inverts all lamps at every tick. blinkPhase starts at 0, meaning the
// chase pattern is still as it was.
void SlotsMachine::startWinBlink()
{
    if (lampAction)
        stopAction(lampAction);
    blinkPhase = 0;
    lampAction = startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::createFromPair(
        CCDelayTime::create(kBlinkSeconds),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SlotsMachine::blinkAllLamps))))));
}

void SlotsMachine::blinkAllLamps()
{
    blinkPhase = (blinkPhase + 1) % 2;
    for (SlotsMachineLamp* lamp : lamps)
        lamp->toggle();
}

// ---- closing ----

void SlotsMachine::close()
{
    // hidden is set before the slide begins, so further touches during it cannot start a second
    // close.
    if (hidden)
        return;
    if (!wonRewards.empty())
        ProfileManager::getInstance()->saveCurrentProfile(false);
    hidden = true;
    writeGameTrace("slots close");
    startAction(CCSequence::createFromPair(
        CCEaseSineInOut::create(
            CCMoveTo::create(kSlideSeconds, CCPoint2D(0, CCDirector::instance()->getWinSize().height))),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&SlotsMachine::onSlidOut))));
}

void SlotsMachine::onSlidOut()
{
    // The extra reference keeps the machine alive while finishCase and removeFromParent let go of
    // it. autorelease gives that reference back later, once this callback has returned.
    retain();
    if (auto* office = dynamic_cast<Office*>(getParent()))
        office->finishCase(this);
    removeFromParent(true);
    autorelease();
}
