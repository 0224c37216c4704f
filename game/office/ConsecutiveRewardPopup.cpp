/*
 * Shows the daily bonus as a row of day cards and pays today's reward after a tap. The first touch
 * drops a stamp onto today's card; when it lands, claim swaps in a collected card, pays, saves the
 * profile and shakes the frame. The end of the shake makes the popup closable, and a later touch
 * closes it. The flags stamped_, closable_ and closed_ are only ever set here, so one popup starts
 * its claim and reports its closing once. A card is drawn for a fixed state, so a change of state
 * needs a new card.
 */
#include "game/office/ConsecutiveRewardPopup.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInstant.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {

// The kinds of reward that have an icon and a payout here. Any other kind gets a placeholder frame
// name and pays nothing.
constexpr int kMoney = 0;
constexpr int kCandy = 1;
const CCColorRGB8 kCardText{117, 98, 83};
const CCColorRGB8 kTodayText{253, 237, 225};
const CCColorRGB8 kAmountText{97, 85, 71};
const CCColorRGB8 kHeaderText{97, 85, 71};
const CCColorRGB8 kRewardLabelText{100, 125, 95};
const CCColorRGB8 kRewardAmountText{68, 54, 51};
constexpr float kCardScale = 0.85f;
constexpr float kStampScale = 0.5f;
// About six times the final scale, so the stamp seems to fall onto the card from above.
constexpr float kStampStartScale = 3.08f;
constexpr float kStampTime = 0.15f;
constexpr float kShakeStep = 0.066f;
constexpr float kSettleTime = 0.2f;
constexpr uint8_t kCollectedOpacity = 100;

// Without a string database the key itself is shown.
std::string localised(const char* key)
{
    StringDatabase* strings = StringDatabase::getInstance();
    return strings ? strings->getText(key) : std::string(key);
}

CCSprite* sprite(const char* name, const CCPoint2D& anchor)
{
    CCSprite* s = CCSprite::createFromFrameName(name);
    if (s)
        s->setAnchorPoint(anchor);
    return s;
}

CCLabelTTF* label(const std::string& text, const char* font, float size, const CCColorRGB8& colour)
{
    CCLabelTTF* l = CCLabelTTF::create(text.c_str(), font, size);
    if (l)
        l->setColor(colour);
    return l;
}

std::string number(int value)
{
    // The longest 32-bit value, -2147483648, needs 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    return text;
}

} // namespace

// ---- the day card ----

ConsecutiveRewardNode* ConsecutiveRewardNode::create(int day, const DailyBonusReward& reward, int state)
{
    auto* node = new ConsecutiveRewardNode(day, reward, state);
    return finishCreate(node, node->build());
}

// Draws the card for the state it was constructed with. Missing pictures or labels only leave
// their place empty; the card fails only when the node's own init does.
bool ConsecutiveRewardNode::build()
{
    if (!CCNode::init())
        return false;
    const bool today = state_ == kToday;
    const char* capName = today ? "daily_today_01.png" : "daily_day_01.png";
    const char* middleName = today ? "daily_today_02.png" : "daily_day_02.png";
    // The probe is not added to the card. It only supplies the measures of a middle piece; without
    // it the card has no width and no middle.
    CCSprite* probe = CCSprite::createFromFrameName(middleName);
    const float width = probe ? probe->getContentSize().width : 0.0f;
    const float c = width / 2;
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    setContentSize(CCSize2D(width, kHeight));

    // The card's paper: a mirrored cap at the bottom, middle pieces up to the height, the cap on top.
    if (CCSprite* bottom = sprite(capName, CCPoint2D(0, 0))) {
        bottom->setFlipY(true);
        addChild(bottom);
        const float capHeight = bottom->getContentSize().height;
        float y = capHeight;
        if (probe && probe->getContentSize().height > 0) {
            const float middleHeight = probe->getContentSize().height;
            const float needed = (kHeight - 2 * capHeight) / middleHeight;
            // The count is rounded up, so the paper is not shorter than kHeight: 2.4 pieces needed
            // become 3, and the top cap sits 0.6 of a piece higher. When two caps already fill the
            // height, no middle is placed.
            for (int placed = 0; needed > placed; ++placed) {
                CCSprite* middle = sprite(middleName, CCPoint2D(0, 0));
                if (!middle)
                    break;
                middle->setPosition(CCPoint2D(0, y));
                addChild(middle);
                y += middleHeight;
            }
        }
        if (CCSprite* top = sprite(capName, CCPoint2D(0, 0))) {
            top->setPosition(CCPoint2D(0, y));
            addChild(top);
        }
    }

    const CCColorRGB8 colour = today ? kTodayText : kCardText;
    // Order 2 keeps the stamp above the reward card, which is added later but at order 1.
    if (state_ == kCollected)
        if ((stamp_ = CCSprite::createFromFrameName("case_stamp_solved.png"))) {
            stamp_->setRotation(-45.0f);
            stamp_->setScale(kStampScale);
            stamp_->setPosition(CCPoint2D(c, 100));
            addChild(stamp_, 2);
        }
    card_ = CCSprite::createFromFrameName("kartka_duza_001.png");
    if (card_) {
        card_->setScale(kCardScale);
        card_->setPosition(CCPoint2D(c, 100));
        addChild(card_, 1);
    }
    if (state_ == kToday || state_ == kTomorrow)
        if ((stateLabel_ = label(localised(today ? "D_TODAY" : "D_TOMORROW"), getRegularFontName(), 18, colour))) {
            stateLabel_->setPosition(CCPoint2D(c, 30));
            addChild(stateLabel_, 1);
        }

    if (card_) {
        const CCSize2D cardSize = card_->getContentSize();
        const char* iconName = reward_.kind == kCandy ? "candy_ico_medium.png"
                               : reward_.kind == kMoney ? "inapp_icon2.png"
                                                        : "invalid_filename.png";
        icon_ = CCSprite::createFromFrameName(iconName);
        if (icon_) {
            // The icon inherits the scale of card_, and the division cancels it. A money icon gets
            // about 0.88, which times 0.85 is the intended 0.75; the amount below is corrected the
            // same way.
            icon_->setScale((reward_.kind == kMoney ? 0.75f : 1.0f) / kCardScale);
            icon_->setPosition(CCPoint2D(cardSize.width * 0.5f, cardSize.height * 0.4f));
            card_->addChild(icon_);
        }
        if ((amount_ = label(number(reward_.amount), getRegularFontName(), 24, kAmountText))) {
            amount_->setScale(1.0f / kCardScale);
            amount_->setPosition(CCPoint2D(cardSize.width * 0.5f, cardSize.height * 0.78f));
            card_->addChild(amount_);
        }
        // Only the reward is dimmed, to 100 of 255, while the card behind it keeps its full
        // strength.
        if (state_ == kCollected) {
            if (icon_)
                icon_->setOpacity(kCollectedOpacity);
            if (amount_)
                amount_->setOpacity(kCollectedOpacity);
        }
    }
    char dayText[64];
    // A long translation is cut to fit the 64 bytes, terminator included.
    std::snprintf(dayText, sizeof dayText, "%s %i", localised("D_DAY").c_str(), day_);
    if (CCLabelTTF* dayLabel = label(dayText, getRegularFontName(), 24, colour)) {
        dayLabel->setPosition(CCPoint2D(c, 180));
        addChild(dayLabel, 1);
    }
    return true;
}

// ---- the calendar ----

ConsecutiveRewardPopup* ConsecutiveRewardPopup::create(OfficeScene* owner)
{
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (!profile)
        return nullptr;
    const size_t rows = getDailyBonusRewards().size();
    // init reads one row per card and the row of today without checking, so a short table or a day
    // outside the cards is refused here.
    if (rows < kCardCount || profile->playDay < 1 || profile->playDay > kCardCount) {
        gameLog("Daily bonus: no calendar for play day %i over %zu reward rows", profile->playDay, rows);
        return nullptr;
    }
    auto* popup = new ConsecutiveRewardPopup(owner, profile->playDay);
    return finishCreate(popup, popup->init());
}

// Lays out everything as fractions of the frame's size, from the congratulations at the top to the
// tap label at the bottom. It relies on the checks in create for its table and day.
bool ConsecutiveRewardPopup::init()
{
    if (!initWithCentredFrame("D_BONUS_HEADER", 840, 522))
        return false;
    const CCSize2D size = frame_->getContentSize();
    const float W = size.width;
    const float H = size.height;
    // The reward below refers into this copy, which therefore has to last until init returns.
    const std::vector<DailyBonusReward> rewards = getDailyBonusRewards();
    const DailyBonusReward& reward = rewards[day_ - 1];

    if (CCLabelTTF* congratulations = label(localised("D_CONGRATULATIONS"), getBoldFontName(), 32, kHeaderText)) {
        congratulations->setPosition(CCPoint2D(W / 2, H * 0.8f));
        frame_->addChild(congratulations, 1);
    }

    // Today's reward in one row: the label, the amount, the icon.
    CCNode* row = CCNode::create();
    CCLabelTTF* rewardLabel = label(localised("D_REWARD"), getRegularFontName(), 26, kRewardLabelText);
    CCLabelTTF* amount = label(number(reward.amount), getRegularFontName(), 28, kRewardAmountText);
    const char* iconName = reward.kind == kMoney ? "dolar_icon.png" : reward.kind == kCandy ? "candy_ico_medium.png"
                                                                                          : "error.png";
    CCSprite* icon = CCSprite::createFromFrameName(iconName);
    // The row needs the label and the amount. The icon is optional and takes no width when it is
    // missing.
    if (row && rewardLabel && amount) {
        const float labelWidth = rewardLabel->getContentSize().width;
        const float amountWidth = amount->getContentSize().width;
        float iconWidth = 0.0f;
        float iconHeight = std::max(rewardLabel->getContentSize().height, amount->getContentSize().height);
        if (icon) {
            icon->setScale(0.85f);
            // The content size leaves out the node's scale, so the scaled size is worked out here.
            iconWidth = icon->getContentSize().width * 0.85f;
            iconHeight = icon->getContentSize().height * 0.85f;
        }
        const float rowHeight = iconHeight;
        rewardLabel->setAnchorPoint(CCPoint2D(0, 0.5f));
        rewardLabel->setPosition(CCPoint2D(0, rowHeight / 2));
        amount->setAnchorPoint(CCPoint2D(0, 0.5f));
        // The gaps are a tenth of the text before them. With a label of 100 and an amount of 50,
        // the amount starts at 110 and the icon at 165.
        amount->setPosition(CCPoint2D(labelWidth * 1.1f, rowHeight / 2));
        row->addChild(rewardLabel);
        row->addChild(amount);
        if (icon) {
            icon->setAnchorPoint(CCPoint2D(0, 0.5f));
            icon->setPosition(CCPoint2D(labelWidth * 1.1f + amountWidth * 1.1f, rowHeight / 2));
            row->addChild(icon);
        }
        // The same sum as the positions above, so the middle anchor centres the row in the frame.
        row->setContentSize(CCSize2D(iconWidth + 1.1f * (labelWidth + amountWidth), rowHeight));
        row->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        row->setPosition(CCPoint2D(W / 2, H * 0.7f));
        frame_->addChild(row, 1);
    }

    CCSprite* arrowProbe = CCSprite::createFromFrameName("daily_arrow.png");
    // Neighbouring cards stand half an arrow apart, or touch when there is no arrow picture.
    const float arrowHalf = arrowProbe ? arrowProbe->getContentSize().width / 2 : 0.0f;
    float x = W * 0.035f;
    for (int i = 0; i < kCardCount; ++i) {
        // day_ counts from 1 and i from 0. On day 3 the cards at 0 and 1 are collected, 2 is
        // today, 3 is tomorrow and any after that are later. On the last day no card is
        // tomorrow's.
        const int state = i < day_ - 1                ? ConsecutiveRewardNode::kCollected
                          : i == day_ - 1             ? ConsecutiveRewardNode::kToday
                          : i == day_                 ? ConsecutiveRewardNode::kTomorrow
                                                      : ConsecutiveRewardNode::kLater;
        ConsecutiveRewardNode* card = ConsecutiveRewardNode::create(i + 1, rewards[i], state);
        // x is not advanced for a card that fails, so the next one takes its place in the row.
        if (!card)
            continue;
        cards_[i] = card;
        if (state == ConsecutiveRewardNode::kToday)
            today_ = card;
        // Replaces the centre anchor set by the card itself, because x is the card's left edge
        // here.
        card->setAnchorPoint(CCPoint2D(0, 0.5f));
        card->setPosition(CCPoint2D(x, H * 0.425f));
        frame_->addChild(card, 1);
        const float cardWidth = card->getContentSize().width;
        // Arrows lead on from today and the days after it, but only from the first four cards. On
        // day 3 they follow the third and fourth card. The factor 0.98 lets an arrow overlap its
        // card slightly.
        if (i <= 3 && state != ConsecutiveRewardNode::kCollected)
            if (CCSprite* arrow = sprite("daily_arrow.png", CCPoint2D(0, 0.5f))) {
                arrow->setPosition(CCPoint2D(x + 0.98f * cardWidth, H * 0.425f));
                frame_->addChild(arrow, 1);
            }
        x += cardWidth + arrowHalf;
    }

    if (CCLabelTTF* everyDay = label(localised("D_PLAYEVERYDAY"), getRegularFontName(), 32, kHeaderText)) {
        everyDay->setPosition(CCPoint2D(W / 2, H * 0.15f));
        frame_->addChild(everyDay, 1);
    }
    if (CCNode* tap = createTapToContinueLabel()) {
        tap->setPosition(CCPoint2D(W / 2, H * 0.075f));
        frame_->addChild(tap, 1);
    }
    setContentSize(CCSize2D(840, 522));
    setTouchMode(kCCTouchesOneByOne);
    setTouchPriority(kTouchPriority);
    // Touches are switched on last, when the cards they act on are in place.
    setTouchEnabled(true);
    return true;
}

// Null outside the row. claim replaces today's card, so a pointer fetched before it should not be
// kept.
ConsecutiveRewardNode* ConsecutiveRewardPopup::getCard(int index) const
{
    return index >= 0 && index < kCardCount ? cards_[index] : nullptr;
}

// A touch means one of three things: close once the shake has ended, nothing while the stamp or
// shake runs, or start the claim. Each path returns true, so the popup claims the touch even when
// it does nothing with it.
bool ConsecutiveRewardPopup::touchBegan(CCTouch*, CCEvent*)
{
    if (closable_) {
        close();
        return true;
    }
    if (stamped_)
        return true;
    // Set before the stamp starts, so a second tap during the animation cannot start another
    // claim.
    stamped_ = true;
    if (!today_ || !frame_)
        return true;
    CCSprite* stamp = CCSprite::createFromFrameName("case_stamp_solved.png");
    // The reward does not depend on the picture: without a stamp it is paid at once.
    if (!stamp) {
        claim();
        return true;
    }
    stamp->setRotation(-45.0f);
    stamp->setScale(kStampStartScale);
    // Today's card is anchored at the middle of its left edge, so half its width leads to its
    // centre and its y is already right.
    stamp->setPosition(CCPoint2D(today_->getPositionX() + today_->getContentSize().width * 0.5f,
                                 today_->getPositionY()));
    frame_->addChild(stamp, 3);
    // The callback is the second step of the sequence, so the claim waits until the stamp has
    // shrunk to its final size. The easing starts slowly and speeds up towards the landing.
    stamp->startAction(CCSequence::createFromPair(
        CCEaseExponentialIn::create(CCScaleTo::create(kStampTime, kStampScale)),
        CCCallFuncN::create(this, static_cast<CCCallFuncNCallback>(&ConsecutiveRewardPopup::onStamped))));
    return true;
}

void ConsecutiveRewardPopup::onStamped(CCNode* stamp)
{
    // Hidden and not removed, because the stamp's own action is still making this call. The
    // collected card brings a stamp of its own.
    if (stamp)
        stamp->setVisible(false);
    claim();
}

// Swaps today's card, pays, saves, and then plays the sound and the shake. The table is read again
// and the day checked against it; when the day has no row, nothing is shown or paid.
void ConsecutiveRewardPopup::claim()
{
    const std::vector<DailyBonusReward> rewards = getDailyBonusRewards();
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (day_ < 1 || static_cast<size_t>(day_) > rewards.size() || !frame_)
        return;
    const DailyBonusReward reward = rewards[day_ - 1];

    if (today_)
        if (ConsecutiveRewardNode* collected =
                ConsecutiveRewardNode::create(day_, reward, ConsecutiveRewardNode::kCollected)) {
            // The new card takes today's anchor and position while the old one still exists.
            // cards_ is redirected before the removal, so no entry keeps a pointer to the removed
            // card. If no new card can be made, the old one stays and the payment goes on.
            collected->setAnchorPoint(CCPoint2D(0, 0.5f));
            collected->setPosition(today_->getPosition());
            frame_->addChild(collected, 1);
            for (ConsecutiveRewardNode*& card : cards_)
                if (card == today_)
                    card = collected;
            today_->removeFromParent(true);
            today_ = nullptr;
        }

    // The profile's value is raised before the top bar is told about it. Without a profile nothing
    // is paid, but the sound and the shake still follow.
    if (profile && reward.kind == kMoney) {
        profile->setInt(ProfileValueMoney, profile->getInt(ProfileValueMoney) + reward.amount);
        TopBar::bumpCounter(true, TopBarMoney, true);
    } else if (profile && reward.kind == kCandy) {
        profile->setInt(ProfileValueSugar, profile->getInt(ProfileValueSugar) + reward.amount);
        TopBar::bumpCounter(true, TopBarCandy, true);
        // One event is logged for each candy, so a reward of 3 logs three.
        for (int i = 0; i < reward.amount; ++i)
            IOSWrapper::logAnalyticsEvent(
                AnalyticsEvent::makeBonusCandy(new AnalyticsEvent, -1, kCandySource, profile->level));
    }
    // Paid is saved: quitting before the office saves again would lose the bonus, or let it be claimed twice.
    if (profile)
        ProfileManager::getInstance()->saveCurrentProfile(false);
    AudioManager::getInstance()->playEffect(kClaimSound);

    // The resting place is read before the frame jumps 10 to the left. The swings of 7, -5, 4 and
    // -2 shrink towards it, and the last step returns exactly to x. Five steps of 0.066 seconds
    // and the pause of 0.2 make about 0.53 seconds before the popup can be closed.
    const float x = frame_->getPositionX();
    const float y = frame_->getPositionY();
    frame_->setPositionX(x - 10);
    frame_->startAction(CCSequence::create(
        CCMoveTo::create(kShakeStep, CCPoint2D(x + 7, y)), CCMoveTo::create(kShakeStep, CCPoint2D(x - 5, y)),
        CCMoveTo::create(kShakeStep, CCPoint2D(x + 4, y)), CCMoveTo::create(kShakeStep, CCPoint2D(x - 2, y)),
        CCMoveTo::create(kShakeStep, CCPoint2D(x, y)), CCDelayTime::create(kSettleTime),
        CCCallFunc::create(this, static_cast<CCCallFuncCallback>(&ConsecutiveRewardPopup::becomeClosable)),
        nullptr));
}

// Called at the end of the shake, so a quick second tap cannot dismiss the popup before the
// collected card has been seen.
void ConsecutiveRewardPopup::becomeClosable()
{
    closable_ = true;
}

// Leaves the removal to the owner; without one, the popup only stops taking touches. closed_ is
// set before the owner is called, so a repeated or nested close returns at once. Nothing may use
// the popup after that call, as the owner may have released it.
void ConsecutiveRewardPopup::close()
{
    if (closed_)
        return;
    closed_ = true;
    setTouchEnabled(false);
    if (owner_)
        owner_->onPopupClosed(this);
}
