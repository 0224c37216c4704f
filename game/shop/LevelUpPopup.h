// The new-level celebration: a blurred newspaper spins in and becomes a front page with the detective, LEVEL
// printed letter by letter, the level's number, an underline and the level's candy reward on a pulsing badge.
// The candy is credited when the popup is made; tapping the badge, or the close button, flies it to the top bar
// (once). Closing logs the level's analytics and slides the page away.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCLayerColor;
class CCMenu;
class CCSprite;
}

class DetNumberNode;

class LevelUpPopup : public OfficePopup {
public:
    static constexpr int kSpinSound = 39;
    static constexpr int kFlashSound = 131;
    static constexpr int kLettersSound = 132;
    static constexpr int kCollectSound = 15;
    static constexpr int kCloseSound = 63;
    static constexpr int kCandyTag = 55432;
    static constexpr int kCandyFlightZ = 10;

    // Credits the level's candy to the profile at once. The level is the profile's, or `level` when given (one
    // of several levels gained at once, each celebrated and paid in turn).
    static LevelUpPopup* create(OfficeScene* owner);
    static LevelUpPopup* create(OfficeScene* owner, int level);

    int getPopupType() override { return OfficePopupLevelUp; }
    // Runs the animation; the owner calls it right after adding the popup.
    void start();
    // Only once the close button is shown, and not twice.
    void close() override;

    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Flies the candy to the top bar while the badge still holds it.
    void collect();

    int getReward() const { return reward; }
    int getLevel() const { return level; }
    bool isCollected() const { return collected; }
    bool isClosable() const { return closable; }
    bool isClosing() const { return closing; }
    engine::CCNode* getRoot() const { return root; }
    engine::CCNode* getBadge() const { return badge; }
    engine::CCMenu* getCloseMenu() const { return closeMenu; }
    DetNumberNode* getNumber() const { return number; }
    // The window sizes the page is drawn for at full size.
    static bool isScaledFor(float width, float height);

private:
    explicit LevelUpPopup(OfficeScene* owner) : OfficePopup(owner) {}
    bool build(int shownLevel);

    void layoutPage();
    void flash();
    void showLetters();
    void showNumber();
    void showReward();
    void showCloseButton();
    void onCloseButtonShown();
    void onCloseButton(engine::CCObject* sender);
    void onClosed();
    engine::CCNode* createBadge();

    engine::CCNode* root = nullptr;
    engine::CCSprite* blurred = nullptr;
    engine::CCSprite* newspaper = nullptr;
    engine::CCSprite* frame = nullptr;
    engine::CCSprite* frameBackground = nullptr;
    engine::CCSprite* firstCover = nullptr;
    DetNumberNode* number = nullptr;
    engine::CCPoint2D numberPosition;
    engine::CCLayerColor* dimmer = nullptr;
    engine::CCLayerColor* windowFlash = nullptr;
    engine::CCLayerColor* frameFlash = nullptr;
    engine::CCNode* badge = nullptr;
    engine::CCSprite* closeSprite = nullptr;
    engine::CCMenu* closeMenu = nullptr;
    int reward = 0;
    int level = 0;
    bool collected = false;
    bool closable = false;
    bool closing = false;
};
