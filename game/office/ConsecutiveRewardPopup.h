// The daily bonus: a calendar of five day cards with today's reward. The first tap stamps today's card and pays
// the reward (money or candy); once the frame has stopped shaking the next tap closes it. The office opens it
// on the first visit of a new play day; the popup does not save the profile (the office does once at rest).
#pragma once
#include "game/foundation/TunableValues.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}

class ConsecutiveRewardNode : public engine::CCNode {
public:
    enum State { kLater = 0, kToday = 1, kTomorrow = 2, kCollected = 3 };
    static constexpr float kHeight = 200.0f;

    static ConsecutiveRewardNode* create(int day, const DailyBonusReward& reward, int state);

    int getDay() const { return day_; }
    int getState() const { return state_; }
    const DailyBonusReward& getReward() const { return reward_; }
    engine::CCSprite* getCard() const { return card_; }
    engine::CCSprite* getIcon() const { return icon_; }
    engine::CCSprite* getStamp() const { return stamp_; }
    // "D_TODAY" / "D_TOMORROW", null in the other states.
    engine::CCLabelTTF* getStateLabel() const { return stateLabel_; }
    engine::CCLabelTTF* getAmountLabel() const { return amount_; }

private:
    ConsecutiveRewardNode(int day, const DailyBonusReward& reward, int state)
        : day_(day), state_(state), reward_(reward)
    {
    }
    bool build();

    int day_;
    int state_;
    DailyBonusReward reward_;
    engine::CCSprite* card_ = nullptr;
    engine::CCSprite* icon_ = nullptr;
    engine::CCSprite* stamp_ = nullptr;
    engine::CCLabelTTF* stateLabel_ = nullptr;
    engine::CCLabelTTF* amount_ = nullptr;
};

class ConsecutiveRewardPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -8500;
    static constexpr int kClaimSound = 81;
    static constexpr int kCardCount = 5;
    // Source of the candy analytics.
    static constexpr const char* kCandySource = "daily bonus";

    // Null (logged) when the reward list is shorter than five rows or the profile's play day is outside 1-5.
    static ConsecutiveRewardPopup* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupConsecutiveReward; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Touch off and the owner told, once.
    void close() override;
    // The calendar leaves by its second tap only.
    void onBack() override {}

    ConsecutiveRewardNode* getCard(int index) const;
    ConsecutiveRewardNode* getTodayCard() const { return today_; }
    bool isStamped() const { return stamped_; }
    bool isClosable() const { return closable_; }
    int getPlayDay() const { return day_; }

private:
    ConsecutiveRewardPopup(OfficeScene* owner, int day) : StandardOfficePopup(owner), day_(day) {}
    bool init() override;
    void onStamped(engine::CCNode* stamp);
    void claim();
    void becomeClosable();

    int day_;
    ConsecutiveRewardNode* cards_[kCardCount] = {};
    ConsecutiveRewardNode* today_ = nullptr;
    bool stamped_ = false;
    bool closable_ = false;
    bool closed_ = false;
};
