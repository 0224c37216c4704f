/*
 * Shows a candy truck whose load bar earns deliveries, and a banner whose letters bounce one after
 * another. A load first goes through previewLoad, which displays the outcome and keeps the amount;
 * commitLoad then turns it into fill, level and deliveries, or revertPreview drops it. Preview and
 * commit both count with countDeliveries, so they agree on the result. A delivery raises the
 * level, and the capacity is baseCapacity times level plus one, so the bars get longer as the
 * truck delivers.
 */
#include "game/minigames/board/StreetTruck.h"

#include <algorithm>
#include <string>

#include "engine/animation/SamAnimNode.h"
#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/core/CCProgressTimer.h"
#include "engine/core/CCRandom.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/StringDatabase.h"
#include "game/ui/Counter.h"

using namespace engine;

namespace {

const CCColorRGB8 kDark{25, 15, 29};
const CCColorRGB8 kRed{255, 0, 0};
constexpr int kMaxFlyingCandies = 5;

std::string loadText(int shown, int capacity) { return std::to_string(shown) + "/" + std::to_string(capacity); }

// The characters of a UTF-8 text, one string each.
std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 0xC3 shifted right by 5 is 6, so two bytes. A byte that
        // fits no pattern counts as one character, which keeps the loop moving.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        // A text that ends in the middle of a character yields the bytes that are left.
        length = std::min(length, text.size() - i);
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

// ---- the truck ----

int StreetTruck::countDeliveries(int base, int from, int load, int* remaining)
{
    // Set before the early return, so the caller gets the whole load back when nothing can be
    // delivered.
    if (remaining)
        *remaining = load;
    if (base <= 0 || load <= 0)
        return 0;
    int deliveries = 0;
    long long passed = 0;
    // next is the total load at which one more bar is full. With base 10, from 0 and load 35, the
    // bars end at 10 and 30 and the next at 60, so there are two deliveries and 5 remain. A load
    // that just reaches the end of a bar counts as delivered. The sums are 64 bits wide because
    // next runs past the load and could overflow an int.
    for (long long next = static_cast<long long>(base) * (from + 1); next <= load;
         next = passed + static_cast<long long>(base) * (from + deliveries + 1)) {
        passed = next;
        ++deliveries;
    }
    if (remaining)
        *remaining = static_cast<int>(load - passed);
    return deliveries;
}

StreetTruck* StreetTruck::create(int base)
{
    auto* truck = new StreetTruck();
    return finishCreate(truck, truck->init(base));
}

StreetTruck::~StreetTruck()
{
    // The animation reports to this truck and need not be destroyed together with it, so it must
    // forget the truck first.
    if (animation)
        animation->setListener(nullptr);
}

bool StreetTruck::init(int base)
{
    if (!CCNode::init())
        return false;
    baseCapacity = base;
    const std::string path = CCFileUtils::instance()->resolvePath("Animations_Export/candy_truck_anim.sam");
    animation = SamAnim::SamAnimNode::create(path, 0, this);
    // Bar, badge and label hang on the animation when it loaded and on the truck itself otherwise.
    // showLoad makes the same choice for the label, so the two must stay alike.
    CCNode* holder = animation ? static_cast<CCNode*>(animation) : this;
    if (animation) {
        animation->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        animation->setPosition(CCPoint2D(0.0f, 0.0f));
        addChild(animation, 0);
        setContentSize(animation->getContentSize());
    }
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    const CCSize2D size = holder->getContentSize();
    barBackground = CCSprite::createFromFrameName("story_truck_bar_bg.png");
    if (barBackground) {
        barBackground->setPosition(CCPoint2D(size.width * 0.44f, size.height * 0.4f));
        holder->addChild(barBackground, 1);
    }
    if (CCSprite* full = CCSprite::createFromFrameName("story_truck_bar_full.png")) {
        bar = CCProgressTimer::create(full);
        if (bar) {
            bar->setType(kCCProgressTimerBar);
            // A midpoint at x 0 and a change rate along x alone let the bar fill from left to
            // right. It is anchored at its left edge, so its position is the background's centre
            // less half its width.
            bar->setMidpoint(CCPoint2D(0.0f, 0.5f));
            bar->setBarChangeRate(CCPoint2D(1.0f, 0.0f));
            bar->setAnchorPoint(CCPoint2D(0.0f, 0.5f));
            const float left = barBackground ? barBackground->getPositionX() - barBackground->getContentSize().width / 2.0f
                                             : size.width * 0.44f;
            bar->setPosition(CCPoint2D(left, size.height * 0.4f));
            holder->addChild(bar, 2);
        }
    }
    deliveryBadge = Counter::create(0);
    if (deliveryBadge) {
        deliveryBadge->setPosition(CCPoint2D(size.width * 0.32f, size.height * 0.55f));
        deliveryBadge->setScale(0.9f);
        deliveryBadge->setVisible(false);
        holder->addChild(deliveryBadge, 4);
    }
    // This first refresh creates the load label, which copies the background's position at that
    // moment only, so the background has to exist already.
    refresh();
    if (animation)
        animation->playSection("01", true);
    return true;
}

void StreetTruck::showLoad(int shown, int capacity, bool red)
{
    if (!loadLabel) {
        CCNode* holder = animation ? static_cast<CCNode*>(animation) : this;
        loadLabel = CCLabelTTF::create("", getHelveticaBoldFontName(), 16.0f);
        if (loadLabel) {
            if (barBackground)
                loadLabel->setPosition(barBackground->getPosition());
            holder->addChild(loadLabel, 3);
        }
    }
    if (loadLabel) {
        loadLabel->setString(loadText(shown, capacity).c_str());
        loadLabel->setColor(red ? kRed : kDark);
    }
    // A capacity of zero shows an empty bar instead of dividing by zero.
    if (bar)
        bar->setPercentage(capacity > 0 ? static_cast<float>(shown) / static_cast<float>(capacity) * 100.0f : 0.0f);
}

void StreetTruck::refresh()
{
    showLoad(fill, baseCapacity * (1 + level), false);
    lastShownFill = fill;
}

void StreetTruck::previewLoad(int amount)
{
    // The amount replaces the earlier one, and the count starts from the unchanged fill, so
    // repeated previews do not add up.
    pendingAmount = amount;
    int remaining = 0;
    const int deliveries = countDeliveries(baseCapacity, level, fill + amount, &remaining);
    previewLevel = level + deliveries;
    // With base 10, level 0 and load 10, one delivery leaves 0 and the bar would read 0/20.
    // Stepping back one level makes it 10/10, in red. The lowered previewLevel serves the display;
    // commitLoad works out its own.
    if (amount > 0 && remaining == 0 && deliveries > 0) {
        // A bar just filled shows full rather than empty.
        remaining = baseCapacity * previewLevel;
        --previewLevel;
    }
    showLoad(remaining, baseCapacity * (1 + previewLevel), deliveries > 0);
    if (deliveryBadge) {
        deliveryBadge->setVisible(deliveries > 0);
        if (deliveries > 0) {
            deliveryBadge->value = deliveries;
            deliveryBadge->refresh();
        }
    }
}

int StreetTruck::commitLoad()
{
    const int load = fill + pendingAmount;
    // The load is taken: a second commit without a new preview adds nothing.
    pendingAmount = 0;
    int remaining = 0;
    const int deliveries = countDeliveries(baseCapacity, level, load, &remaining);
    if (deliveries > 0) {
        previewLevel = level + deliveries;
        fill = remaining;
        if (animation)
            animation->playSection("02", false);
        // However many deliveries there are, at most five candies fly; the returned number is not
        // limited.
        for (int j = 0; j < std::min(deliveries, kMaxFlyingCandies); ++j) {
            CCSprite* candy = CCSprite::createFromFrameName("candy_ico_medium.png");
            if (!candy)
                continue;
            const CCSize2D size = getContentSize();
            candy->setRotation(static_cast<float>(ccRandom()) / 2147483648.0f * 360.0f);
            candy->setPosition(CCPoint2D(1.1f * size.width, 1.3f * size.height));
            // Hidden first, because the action toggles visibility: a visible candy would vanish
            // when its turn comes. The turns are 0.05 seconds apart, and each candy removes itself
            // after its flight.
            candy->setVisible(false);
            addChild(candy, -1);
            candy->startAction(CCSequence::create(CCDelayTime::create(0.05f * static_cast<float>(j)), CCToggleVisibility::create(),
                                                  CCEaseSineOut::create(CCMoveBy::create(0.3f, CCPoint2D(-size.width, -1.2f * size.height))),
                                                  CCRemoveSelf::create(true), nullptr));
        }
        AudioManager::getInstance()->playEffect(kDeliverSound);
    } else {
        fill = load;
        previewLevel = level;
    }
    // Both branches have set previewLevel by now. The level must change before refresh, which
    // computes the capacity from it.
    level = previewLevel;
    refresh();
    if (deliveryBadge)
        deliveryBadge->setVisible(false);
    return deliveries;
}

void StreetTruck::revertPreview()
{
    // A preview leaves fill and level alone, so dropping the amount and redrawing from them is
    // enough.
    pendingAmount = 0;
    previewLevel = level;
    refresh();
    if (deliveryBadge)
        deliveryBadge->setVisible(false);
}

void StreetTruck::onSectionFinished(const std::string& label)
{
    // Leads back to the repeating section after the delivery section that commitLoad started;
    // other labels are ignored.
    if (label == "02" && animation)
        animation->playSection("01", true);
}

// ---- the fever banner ----

FeverMoneyTime* FeverMoneyTime::create()
{
    auto* banner = new FeverMoneyTime();
    return finishCreate(banner, banner->init());
}

bool FeverMoneyTime::init()
{
    if (!CCNode::init())
        return false;
    const std::string text = StringDatabase::getInstance()->getText("MONEY_TIME");
    const char* font = getTypewriterCondensedFontName();
    letters = CCNode::create();
    CCSize2D textSize;
    // Made only to measure the text; what is drawn are the single letters below.
    if (CCLabelTTF* whole = CCLabelTTF::create(text.c_str(), font, 34.0f))
        textSize = whole->getContentSize();
    letters->setContentSize(textSize);
    letters->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    float x = 0.0f;
    int index = 0;
    for (const std::string& character : characters(text)) {
        CCLabelTTF* letter = CCLabelTTF::create(character.c_str(), font, 34.0f);
        if (!letter)
            continue;
        const CCSize2D size = letter->getContentSize();
        letter->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        letter->setPosition(CCPoint2D(x + size.width / 2.0f, size.height / 2.0f));
        x += size.width;
        // The index is also the tag and grows only for letters that were made, so the tags run
        // without gaps, which bounceLetters relies on.
        letters->addChild(letter, 0, index++);
    }
    letterCount_ = index;
    float end = 0.0f, height = 0.0f;
    if (CCSprite* first = CCSprite::createFromFrameName("fever_red_bg_01.png")) {
        const CCSize2D piece = first->getContentSize();
        first->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
        addChild(first, 0);
        height = piece.height;
        end = piece.width;
        if (CCSprite* middle = CCSprite::createFromFrameName("fever_red_bg_02.png")) {
            // The text reaches over three quarters of each end piece. With text 200 and pieces of
            // 40, the middle is stretched to 140 and the banner is 220 wide. A short text gives a
            // middle of width 0, not a negative one.
            const float stretch = std::max(0.0f, textSize.width - 1.5f * piece.width);
            const float width = middle->getContentSize().width;
            middle->setScaleX(width > 0.0f ? stretch / width : 0.0f);
            middle->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
            middle->setPosition(CCPoint2D(end, 0.0f));
            addChild(middle, 0);
            end += stretch;
        }
        if (CCSprite* last = CCSprite::createFromFrameName("fever_red_bg_01.png")) {
            // The right end is the left end's picture mirrored.
            last->setFlipX(true);
            last->setAnchorPoint(CCPoint2D(0.0f, 0.0f));
            last->setPosition(CCPoint2D(end, 0.0f));
            addChild(last, 0);
            end += piece.width;
        }
    }
    setContentSize(CCSize2D(end, height));
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    // Centring has to wait until all background pieces have added to the width.
    letters->setPosition(CCPoint2D(end / 2.0f, height / 2.0f));
    addChild(letters, 1);
    return true;
}

void FeverMoneyTime::bounceLetters()
{
    // Each letter starts 0.035 seconds after the one before it, so the bounce runs along the text
    // as a wave.
    for (int i = 0; i < letterCount_; ++i)
        if (CCNode* letter = letters->findChildByTag(i))
            letter->startAction(CCSequence::create(CCDelayTime::create(0.035f * static_cast<float>(i)),
                                                   CCEaseSineOut::create(CCScaleTo::create(0.09f, 1.45f)),
                                                   CCEaseSineIn::create(CCScaleTo::create(0.125f, 1.0f)), nullptr));
}

float FeverMoneyTime::bounceDuration() const { return static_cast<float>(letterCount_ - 1) * 0.035f + 0.09f + 0.125f; }
