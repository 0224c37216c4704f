// The skill tree screen: the tree on the left (SkillsButtonsTable), the selected skill's panel on the right
// (free stars, name, description, what a use costs, the price and the buy button; a bought level with a next
// one shows both levels), and, once the player has earned it, the reset button with its confirmation popup.
// Buying charges the free stars (earned minus spent) and the candies; too few candies only offer a purchase.
#pragma once
#include <map>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/ui/OfficePopup.h"
#include "game/frontend/TutorialPresentation.h"
#include "game/ui/OfficeScene.h"

namespace engine {
class CCMenu;
class CCMenuItem;
class CCSprite;
class CCTouch;
class CCEvent;
}

class PopupBackgroundNode;
class SkillButton;
class SkillsButtonsTable;
struct SkillRecord;

class SkillsScene : public OfficeScene, public TutorialScreen {
public:
    static constexpr int kRootSkill = 21;
    static constexpr int kRootFollower = 44;
    static constexpr int kAngleCount = 50;
    static constexpr int kButtonSound = 63;
    static constexpr int kBoughtSound = 95;
    static constexpr int kTopBarZ = 10;
    static constexpr int kResetZ = 14;
    static constexpr int kPopupZ = 15;
    static constexpr float kPanelWidth = 370;
    static constexpr float kPanelHeight = 580;

    static SkillsScene* create();
    ~SkillsScene() override;

    void selectSkill(int skillId);
    void onBuyTapped(engine::CCObject* sender);
    void onResetTapped(engine::CCObject* sender);
    void resetSkills();
    void registerButton(int skillId, SkillButton* button);
    void clearButtons();
    void runTutorialSteps();

    // The skills rows: the buy menu and the tree locked or opened, windows over the stars and the buy button.
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    // Tutorial hooks.
    void setBuyMenuEnabled(bool on);
    engine::CCRect2D getStarCounterRect() const;
    engine::CCRect2D getBuyButtonRect() const;
    void lockTree();

    void goBack() override;
    void onEnter() override;
    bool handleEvent(MinigameEvent* event) override;
    void onPopupClosed(OfficePopup* popup) override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // Earned stars minus the stars spent on skills.
    static int freeStars();

    const std::vector<float>& getAngles() const { return angles_; }
    PopupBackgroundNode* getPanel() const { return panel_; }
    SkillsButtonsTable* getTree() const { return tree_; }
    engine::CCSprite* getStarSprite() const { return star_; }
    engine::CCMenu* getBuyMenu() const { return buyMenu_; }
    engine::CCMenuItem* getBuyButton() const { return buyButton_; }
    engine::CCMenu* getResetMenu() const { return resetMenu_; }
    SkillButton* getSelected() const { return selected_; }
    SkillButton* buttonFor(int skillId) const;
    // The panel's details: the shown levels' buttons (one, or two for an upgrade) and whether the arrow shows.
    const std::vector<SkillButton*>& getPanelButtons() const { return panelButtons_; }
    bool showsUpgradeArrow() const { return upgradeArrow_ != nullptr; }
    // The price line's star cost label (null when the price shows no stars) and the level need (null when met).
    engine::CCNode* getStarPriceLabel() const { return starPriceLabel_; }
    engine::CCNode* getLevelNeedLabel() const { return levelNeedLabel_; }
    engine::CCNode* getColumnHeaders() const { return headers_; }

private:
    SkillsScene() : OfficeScene(kWithTopBar) {}
    bool build();
    void buildPanel();
    void rebuildTree();
    void buildColumnHeaders();
    void buildResetButton();
    void showSkillDetails(SkillRecord* record);
    void showUpgradeDetails(SkillRecord* record, SkillRecord* next);
    // Adds the level's details below `top` (title excluded); returns the lower edge of its use line.
    float addDescription(SkillRecord* record, float top, float width);
    float addUseLine(SkillRecord* record, float top);
    void addDashedLine();
    void addPriceAndBuy(SkillRecord* record, bool needsUnlocked);
    void setTouchesOn(bool on);
    float topBarHeight() const;

    std::vector<float> angles_;
    PopupBackgroundNode* panel_ = nullptr;
    engine::CCSprite* star_ = nullptr;
    engine::CCMenu* buyMenu_ = nullptr;
    engine::CCMenuItem* buyButton_ = nullptr;
    engine::CCMenu* resetMenu_ = nullptr;
    engine::CCNode* headers_ = nullptr;
    SkillsButtonsTable* tree_ = nullptr;
    std::map<int, SkillButton*> buttons_;
    SkillButton* selected_ = nullptr;
    std::vector<SkillButton*> panelButtons_;
    engine::CCSprite* upgradeArrow_ = nullptr;
    engine::CCNode* starPriceLabel_ = nullptr;
    engine::CCNode* levelNeedLabel_ = nullptr;
    float dashedLineWidth_ = 0;
};

// Asks before every bought skill is given back for its stars and candies. The back key does not close it; the
// first answer switches its buttons off.
class ResetSkillsPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -2147483647;

    static ResetSkillsPopup* create(SkillsScene* owner);

    int getPopupType() override { return OfficePopupResetSkills; }
    void close() override {}
    void onClosed(engine::CCNode* node) override;
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void onYes(engine::CCObject* sender);
    void onNo(engine::CCObject* sender);
    engine::CCMenu* getMenu() const { return menu_; }

private:
    explicit ResetSkillsPopup(SkillsScene* owner) : StandardOfficePopup(owner), scene_(owner) {}
    using StandardOfficePopup::init;
    bool initPopup();

    SkillsScene* scene_;
    engine::CCMenu* menu_ = nullptr;
    bool answered_ = false;
};
