// The heads-up panel on the left of every case minigame scene. From top to bottom: the case's resource icons
// (TabbedGUITopPart), a strip with the current tab's title and the page buttons, the current table
// (TabbedGUIBotPart), the tab row with one page indicator per tab and, off the puzzle board, the final-ability
// button showing the minigame's objective. A book cover (SkillsCover) slides over the tables while a page turns.
// The minigame scene base builds the panel in its constructor; the panel answers the scenes' and the tutorial's
// questions about where its pieces are, and rebuilds its tabs when a tool is unlocked.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCTouchDelegate.h"
#include "game/foundation/MinigameEventListener.h"

namespace engine {
class CCMenu;
class CCMenuItemSprite;
class CCObject;
class CCSprite;
}

class Ability;
class Case;
class DetLocalizedLabelTTF;
class DetectiveTableNode;
class SkillsCover;
class TabbedGUIBotPart;
class TabbedGUITopPart;
class Task;

class TabbedGUI : public engine::CCNode, public engine::CCTouchDelegate, public MinigameEventListener {
public:
    static constexpr int kTouchPriority = -6;
    static constexpr int kPageMenuPriority = -3;
    static constexpr int kCoverZ = 150;
    static constexpr int kFinalAbilitySound = 22;
    static constexpr int kFlipSound = 53;
    // The play area lies right of the panel: the panel is the window's width less this.
    static constexpr float kPlayAreaWidth = 604;
    static constexpr float kCoverSlideSeconds = 0.35f;
    static constexpr float kFlipSlideSeconds = 0.2f;

    // The whole panel for the case's minigame of the type under a top bar of that height; null without a case.
    static TabbedGUI* create(Case* caseRecord, int minigameType, float topBarHeight);
    // A panel with no pieces yet: the owner of tables and parts made on their own (tests). Subscribes to its
    // events like any panel.
    TabbedGUI();

    void registerEvents() override;
    bool handleEvent(MinigameEvent* event) override;
    // Only while the final ability is selected: a tap on the panel cancels it and is kept.
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Takes the panel's and its parts' handlers out of the touch dispatcher: it holds them, so the panel cannot
    // go before this has run (the scene's destruction runs it).
    void releaseTouch();

    void refresh(bool top, bool bottom);
    void addTask(Task* task);
    void addChallenge(Task* task);

    // Selects or cancels the minigame's final ability ("Ability Selected" with it); nothing while the button is
    // disabled or when the ability registry lacks the ability.
    void toggleFinalAbility();
    void onFinalAbilityButton(engine::CCObject* sender);
    void deselectFinalAbility();
    // The button shows the final ability's own name and description while it is selected, the objective
    // otherwise.
    void showFinalAbilityText(int abilityId);
    void showObjective(int abilityId);
    void showBombNotice();
    void setFinalAbilityEnabled(bool enabled);
    void setPageButtonsTouchEnabled(bool enabled);
    // The current table's touch; the top part has nothing to switch.
    void setTouchEnabled(bool enabled);
    void selectCategory(int category);
    // The line-up's questions tab, made by its scene (see TabbedGUIBotPart::addQuestionsTab); the page indicators
    // and buttons follow the new tab count.
    bool addQuestionsTab(DetectiveTableNode* questions, engine::CCNode* remaining);
    void setBottomLocked(bool locked);
    void highlightTool(int abilityId);
    void setSwipeAllowed(bool allowed);

    // Turns the page: the cover slides over the tables, the bottom part shows its current tab and the cover
    // slides back (sound 53).
    void playCoverFlip(TabbedGUIBotPart* bottom);
    // The cover over the tables (built taller when raised); the tables and page buttons stop taking touches.
    void closeCover(bool animated, bool raised);
    void openCover(bool animated);

    // Rectangles and points for highlights and flying pieces; zero when the piece does not exist.
    engine::CCRect2D getFinalAbilityRect();
    engine::CCRect2D getTopPartRect();
    engine::CCRect2D getBottomPartRect();
    engine::CCRect2D getToolCellRect(int abilityId);
    engine::CCPoint2D getTitleAnchor();

    void rebuildPageIndicators();
    void updatePageIndicators();

    // The objective shown on the final-ability button for the ability id: the first line of the case's dialogue
    // entry ("<case id>_BUTTON" in a newspaper case); empty when the entry is missing or has no line.
    std::string objectiveText(int abilityId) const;
    // The final ability of the minigame type: 33 city map, 34 suspects, 35 room search; 0 on the board.
    static int finalAbilityId(int minigameType);

    TabbedGUIBotPart* getBotPart() const { return botPart_; }
    void setBotPart(TabbedGUIBotPart* botPart) { botPart_ = botPart; }
    TabbedGUITopPart* getTopPart() const { return topPart_; }
    void setTopPart(TabbedGUITopPart* topPart) { topPart_ = topPart; }
    int getMinigameType() const { return minigameType_; }
    // The final ability whose text is shown, or -1 for the objective.
    int getFinalAbilityShown() const { return finalAbilityShown_; }
    bool isFinalAbilitySelected() const { return finalAbilitySelected_; }
    engine::CCMenuItemSprite* getFinalAbilityItem() const { return finalAbilityItem_; }
    engine::CCMenu* getPageMenu() const { return pageMenu_; }
    engine::CCMenuItemSprite* getPreviousItem() const { return previousItem_; }
    engine::CCMenuItemSprite* getNextItem() const { return nextItem_; }
    DetLocalizedLabelTTF* getTabTitle() const { return tabTitle_; }
    DetLocalizedLabelTTF* getObjectiveTitle() const { return objectiveTitle_; }
    DetLocalizedLabelTTF* getObjectiveDescription() const { return objectiveDescription_; }
    const std::vector<engine::CCSprite*>& getPageIndicators() const { return pageIndicators_; }
    // The frames of the final-ability button's left, middle and right pieces (empty without a button).
    std::vector<std::string> getFinalAbilityFrames() const;
    SkillsCover* getCover() const { return cover_; }
    bool isCoverRaised() const { return coverRaised_; }

private:
    using engine::CCNode::init;
    bool init(Case* caseRecord, int minigameType, float topBarHeight);
    void buildFinalAbilityButton(float x1, float x3, float y);
    void removeObjectiveLabels();
    // The title (wrapped at the width) and the hidden description of the objective.
    void buildObjectiveLabels(int abilityId, float wrapWidth);
    void showPreviousTab(engine::CCObject* sender);
    void showNextTab(engine::CCObject* sender);
    void setFinalAbilityFrames(bool selected);
    SkillsCover* makeCover(float height, float y);
    // Pieces of the cover's slides.
    void coverTablesOff();
    void coverTablesOn();
    void coverShowsTab();

    int minigameType_ = 0;
    Case* case_ = nullptr;
    TabbedGUITopPart* topPart_ = nullptr;
    TabbedGUIBotPart* botPart_ = nullptr;
    SkillsCover* cover_ = nullptr;
    bool coverRaised_ = false;
    engine::CCNode* highlightNode_ = nullptr;
    bool finalAbilitySelected_ = false;
    engine::CCSprite* finalBackground_[3] = {nullptr, nullptr, nullptr};
    std::string finalFrames_[3];
    DetLocalizedLabelTTF* objectiveTitle_ = nullptr;
    DetLocalizedLabelTTF* objectiveDescription_ = nullptr;
    std::vector<engine::CCSprite*> pageIndicators_;
    engine::CCPoint2D indicatorCentre_;
    engine::CCMenuItemSprite* finalAbilityItem_ = nullptr;
    float coverWidth_ = 0;
    float coverHeight_ = 0;
    engine::CCSprite* coverReference_ = nullptr;
    engine::CCMenuItemSprite* previousItem_ = nullptr;
    engine::CCMenuItemSprite* nextItem_ = nullptr;
    DetLocalizedLabelTTF* tabTitle_ = nullptr;
    engine::CCMenu* pageMenu_ = nullptr;
    engine::CCSize2D buttonSize_{55, 54};
    engine::CCPoint2D objectiveAt_;
    int finalAbilityShown_ = -1;
    bool built_ = false;
    bool touchRegistered_ = false;
};
