// The achievements screen, opened from the office's achievements board: the detective's card with the two Game
// Center buttons, then every achievement two a row, drawn by its state (locked by level, secret, in progress,
// completed); a completed achievement's badge pays its candy once when tapped.
#pragma once
#include "engine/core/CCNode.h"
#include "engine/render/CCSprite.h"
#include "game/ui/DetectiveTableNode.h"
#include "game/ui/OfficeScene.h"

class AchievementDefinition;
class AchievementList;

// One achievement's card, or the detective's header card. Its children lie around its origin, the card's centre.
class AchievementCell : public engine::CCNode {
public:
    static constexpr int kCandyTag = 55432;
    enum HitResult { kHitNothing = 0, kHitReward = 1, kHitAchievementsView = 2, kHitLeaderboards = 3 };

    // Null when the card cannot be built (a tier outside 0 to 5).
    static AchievementCell* create(AchievementDefinition* definition);
    static AchievementCell* createHeader();

    // The point in the card's space. A completed, unclaimed reward's badge pays the reward and saves.
    int hitTest(const engine::CCPoint2D& point);
    engine::CCNode* getRewardCandy() const;
    void removeRewardButton();

    AchievementDefinition* getDefinition() const { return definition_; }
    engine::CCNode* getRewardButton() const { return reward_; }
    engine::CCNode* getTrophy() const { return trophy_; }
    engine::CCNode* getProgressBar() const { return progress_; }
    engine::CCNode* getLockedLabel() const { return locked_; }
    engine::CCNode* getSecretFrame() const { return secret_; }
    engine::CCNode* getTitle() const { return title_; }
    engine::CCNode* getGameCenterIcon(int n) const { return n == 0 ? gameCenter_[0] : gameCenter_[1]; }

private:
    bool initWithAchievement(AchievementDefinition* definition);
    bool initHeader();
    engine::CCNode* createRewardButton();

    AchievementDefinition* definition_ = nullptr;
    engine::CCNode* frame_ = nullptr;
    engine::CCSprite* lowerFrame_ = nullptr;
    engine::CCNode* trophy_ = nullptr;
    engine::CCNode* progress_ = nullptr;
    engine::CCNode* locked_ = nullptr;
    engine::CCNode* secret_ = nullptr;
    engine::CCNode* title_ = nullptr;
    engine::CCNode* description_ = nullptr;
    engine::CCNode* reward_ = nullptr;
    engine::CCSprite* gameCenter_[2] = {nullptr, nullptr};
};

class AchievementsScreen : public OfficeScene {
public:
    static constexpr int kClaimSound = 15;
    static constexpr int kFlightZ = 10;

    // The office passes its wall paint's colour. Null without a profile.
    static AchievementsScreen* create(const engine::CCColorRGB8& colour);
    ~AchievementsScreen() override;

    void goBack() override;
    bool handleEvent(MinigameEvent* event) override;
    void onPopupClosed(OfficePopup* popup) override;
    // Sound, then the badge's candy flies to the top bar and the badge goes.
    void playRewardFlight(AchievementCell* cell);

    AchievementList* getList() const { return list; }
    engine::CCSprite* getBackground() const { return background; }

private:
    AchievementsScreen() : OfficeScene(kWithTopBar) {}
    bool build(const engine::CCColorRGB8& colour);

    engine::CCSprite* background = nullptr;
    AchievementList* list = nullptr;
};

class AchievementList : public DetectiveTableNode {
public:
    static constexpr int kHeaderTag = 123;
    static constexpr int kLeftTag = 666;
    static constexpr int kRightTag = 777;
    static constexpr float kHeaderHeight = 400.0f;
    static constexpr float kRowHeight = 200.0f;

    static AchievementList* create(AchievementsScreen* owner);

    engine::CCSize2D cellSize(engine::extension::CCModTableView* table) override;
    engine::CCSize2D cellSizeAt(engine::extension::CCModTableView* table, uint32_t index) override;
    engine::extension::CCTableViewCell* cellAtIndex(engine::extension::CCModTableView* table,
                                                    uint32_t index) override;
    uint32_t numberOfCells(engine::extension::CCModTableView* table) override;
    void cellTouched(engine::extension::CCModTableView* table, engine::extension::CCTableViewCell* cell,
                     const engine::CCPoint2D& point) override;
    void didScroll(engine::extension::CCScrollView*) override {}
    void didZoom(engine::extension::CCScrollView*) override {}

private:
    AchievementList() : DetectiveTableNode(true) {}

    AchievementsScreen* owner = nullptr;
};
