// The strip of counters across the top of every screen. The office kind shows money, candy, newspapers, solved
// cases and the level with its experience bar, a back and a pause button; the minigame kind the case-file button
// (or a newspaper counter in a newspaper case), money, candy and a pause button. The most recently built bar is
// the current one; the game reaches it through the static operations, which do nothing without a bar.
#pragma once
#include <deque>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCLayer.h"
#include "game/foundation/MinigameEventListener.h"

namespace engine {
class CCMenu;
class CCMenuItem;
class CCProgressTimer;
class CCSprite;
class CCSpriteBatchNode;
}

class GUIHeader;
class OfficeScene;
class OptionsPopup;
class RVKLabelTTF;
class StarsOnTopBarCounter;

// Index of a top-bar counter (6 and 7 are buttons, for visibility only).
enum TopBarCounter {
    TopBarMoney = 0,
    TopBarCandy = 1,
    TopBarSolvedCases = 2,
    TopBarNewspapers = 3,
    TopBarExperience = 4,
    TopBarLevel = 5,
    TopBarBackButton = 6,
    TopBarPauseButton = 7
};

class TopBar : public engine::CCLayer, public MinigameEventListener {
public:
    static constexpr int kOfficeKind = 1;
    static constexpr int kMinigameKind = 2;
    static constexpr int kMenuTouchPriority = -6001;
    static constexpr int kOptionsZ = 10;

    // Null for a kind other than 1 or 2.
    static TopBar* create(int kind, OfficeScene* owner);
    ~TopBar() override;

    virtual bool init(int kind, OfficeScene* owner);
    void registerEvents() override;
    bool handleEvent(MinigameEvent* event) override;

    // The pause buttons: the options popup on the bar (once).
    void openOptions();
    // The options popup has gone (resumed or abandoned).
    void forgetOptions(OptionsPopup* popup)
    {
        if (optionsPopup_ == popup)
            optionsPopup_ = nullptr;
    }

    // ---- on the current bar ----
    static TopBar* current();
    static void bumpCounter(bool animate, int counter, bool withSound);
    // One after another; ignored while a queue runs; a finished queue refreshes the owner once.
    static void bumpCountersInTurn(const std::vector<int>& counters);
    static void setCounterVisible(int counter, bool visible);
    static void rebuildCurrent();
    static void disableMenu();
    static void enableMenu();
    static bool isMenuEnabled();
    static void openCurrentOptions();
    static void openOptionsIfMenuEnabled();
    static bool isOptionsOpen();
    static void closeOptions();
    static void resumeFromOptions();
    static void hidePauseButton();
    static void enableCaseFileButton();
    static engine::CCPoint2D getMoneyPosition();
    static engine::CCPoint2D getCandyPosition();
    static engine::CCPoint2D getBackButtonPosition();
    static engine::CCPoint2D getPauseButtonPosition();
    static engine::CCPoint2D getExperienceBarPosition();
    static engine::CCRect2D getMoneyRect();
    static engine::CCRect2D getCandyRect();
    static engine::CCSize2D getCurrentSize();
    // Brings the current bar's level counter up to a level it does not show yet (a level gained without the
    // experience animation reaching its level check): the counter swells to the new number; the fill is the
    // profile's progress at its own level, empty below it.
    static void showLevel(int level);
    static int getShownLevel();

    // ---- this bar ----
    int getKind() const { return kind_; }
    // The minigame bar's row (width to its last item, height of its strip); zero for the office kind.
    engine::CCSize2D getMinigameBarSize() const { return minigameBarSize_; }
    OfficeScene* getOwner() const { return owner_; }
    engine::CCMenu* getMenu() const { return menu_; }
    bool isQueueRunning() const { return queueRunning_; }
    GUIHeader* getHeader(int counter) const;
    RVKLabelTTF* getLabel(int counter) const;
    GUIHeader* getNewspaperCaseHeader() const { return counters_[kNewspaperCaseSlot].header; }
    engine::CCSprite* getBackground() const { return background_; }
    engine::CCMenuItem* getBackButton() const { return backButton_; }
    engine::CCMenuItem* getPauseButton() const { return pauseButton_; }
    engine::CCMenuItem* getMinigamePauseButton() const { return minigamePauseButton_; }
    engine::CCMenuItem* getCaseFileButton() const { return caseFileButton_; }
    engine::CCMenuItem* getMoneyPlusButton() const { return moneyPlusButton_; }
    engine::CCMenuItem* getCandyPlusButton() const { return candyPlusButton_; }
    engine::CCProgressTimer* getExperienceProgress() const { return experienceProgress_; }
    StarsOnTopBarCounter* getStarsCounter() const { return starsCounter_; }
    OptionsPopup* getOptionsPopup() const { return optionsPopup_; }
    int getShownStars() const { return shownStars_; }
    bool leveledWithProgress() const { return leveledWithProgress_; }

private:
    TopBar() = default;
    using engine::CCLayer::init;

    // Slots of the counters: 0 money, 1 candy, 2 solved cases, 3 newspapers, 4 newspaper case, 5 level group.
    static constexpr int kNewspaperCaseSlot = 4;
    static constexpr int kLevelSlot = 5;
    struct CounterParts {
        RVKLabelTTF* label = nullptr;
        GUIHeader* header = nullptr;
        engine::CCSprite* icon = nullptr;
    };

    static int slotOf(int counter);
    void buildOfficeStrip(const engine::CCSize2D& win);
    void buildCounter(int slot);
    void buildLevelGroup();
    void addHeader(int slot);
    void applyVisibilityRules(int slot);
    void layout();
    void bump(bool animate, int counter, bool withSound);
    void rebuildCounter(int slot);
    void onRebuiltCounter(engine::CCNode* node, void* slot);
    void onSwelled(engine::CCNode* node, void* slot);
    void advanceQueue();
    void bumpExperience();
    void experienceStep();
    void checkLevel();
    void addParticles(const char* file, engine::CCSprite* icon);
    int profileValue(int slot) const;
    void onBack(engine::CCObject* sender);
    void onPause(engine::CCObject* sender);
    void onCaseFile(engine::CCObject* sender);
    void onPlus(engine::CCObject* sender);

    bool queueRunning_ = false;
    bool isMinigameKind_ = false;
    engine::CCMenu* menu_ = nullptr;
    int kind_ = 0;
    CounterParts counters_[6];
    engine::CCSprite* levelIcon_ = nullptr;
    engine::CCSprite* experienceBackground_ = nullptr;
    engine::CCSprite* experienceBar_ = nullptr;
    engine::CCMenuItem* backButton_ = nullptr;
    engine::CCMenuItem* pauseButton_ = nullptr;
    engine::CCProgressTimer* experienceProgress_ = nullptr;
    StarsOnTopBarCounter* starsCounter_ = nullptr;
    engine::CCMenuItem* minigamePauseButton_ = nullptr;
    engine::CCMenuItem* caseFileButton_ = nullptr;
    engine::CCMenuItem* moneyPlusButton_ = nullptr;
    engine::CCMenuItem* candyPlusButton_ = nullptr;
    OfficeScene* owner_ = nullptr;
    std::deque<int> bumpQueue_;
    int shownLevel_ = 0;
    float levelProgress_ = 0.0f;
    int shownStars_ = 0;
    bool leveledWithProgress_ = false;
    engine::CCSprite* background_ = nullptr;
    OptionsPopup* optionsPopup_ = nullptr;
    engine::CCPoint2D minigameBarCentre_;
    engine::CCSize2D minigameBarSize_;
    engine::CCSpriteBatchNode* batch_ = nullptr;
    // Experience steps still to run and the star thresholds of the shown level and the next.
    int experienceStepsLeft_ = 0;
    int firstThreshold_ = 0;
    int nextThreshold_ = 0;
};
