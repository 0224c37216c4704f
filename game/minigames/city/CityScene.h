// The city map minigame (minigame type 1): the map centred in the free area right of the tab bar, the hints
// table and the hint bubble, the start, success and failure dialogues, abilities that pick blocks, the list of
// active hints, solving with a picked block and its judgement, and the city chapter of the tutorial (case 4).
// Game rules reach it through the running minigame scene and call the operations below.
#pragma once
#include "game/frontend/TutorialPresentation.h"
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/minigames/city/CityMapHost.h"
#include "game/ui/MinigameScene.h"

namespace engine {
class CCSprite;
}

class Case;
class CityBlock;
class CityHintInfoFrame;
class CityHintsTable;
class CityMap;
struct Hint;

// A text without its last character: a whole UTF-8 sequence goes, and nothing from an empty text.
std::string dropLastCharacter(const std::string& text);

class CityScene : public MinigameScene, public CityMapHost, public TutorialScreen {
public:
    static constexpr int kTutorialCaseId = 4;
    static constexpr int kTutorialNoteTag = 80001;
    static constexpr int kHandTag = 8000;
    static constexpr int kSecondHandTag = 8001;
    static constexpr int kDimmingTag = 7999;
    static constexpr int kHintBubbleZ = 13;
    static constexpr int kPhotoCell = 126;
    static constexpr int kPhotoTerrain = 504;
    // Width of the hints panel while the scene hosts the table itself (no tab bar to hold it).
    static constexpr float kHintsPanelWidth = 300.0f;

    // Autoreleased; null when the case's map cannot be loaded.
    static CityScene* create(Case* caseRecord, bool fillFlag = false);
    ~CityScene() override;

    bool init() override;
    using MinigameScene::init;

    // ---- the minigame's slots ----
    void onEnterTransitionDone() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void relocalize() override;
    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;
    void refresh() override {}
    bool isIdle() override { return true; }
    bool canShowUnlockPopup() override;
    void onUnlockPopupShown() override {}
    bool acceptsChallengeWindow(bool, Task*) override { return true; }
    void cancelAbilitySelection() override;
    void pause() override;
    void resume() override;
    void onSolved() override;
    void updateTutorial() override;
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    void onExtraMovesBought(engine::CCNode*, int) override {}
    void onBuyMoreMovesClosed() override {}
    void disableInput() override;
    void enableInput() override;
    bool canSelectAbility() override;
    void afterNewspaperSummary() override;
    void onSuccess() override;
    void onFail() override;
    void evaluateEnd() override;
    void onAbilitySelected(Ability* ability) override;
    void onDialogClosed() override;

    // ---- picking and solving ----
    void onBlockPicked(CityBlock* block);
    // A waiting ability that picks a hint takes a usable one; false when none waits for a hint.
    bool pickHint(Hint* hint);
    void solveWithBlock(CityBlock* block);
    void showFinalSolution(CityBlock* block);
    // The picture the final solution shows: the block's Buildings tile, or the photo cell for the photo terrain.
    engine::CCSprite* makeSolutionPhoto(CityBlock* block);
    void checkPlace(CityBlock* block);

    // ---- operations of the city actions ----
    void showIconsOnRiver(int featureId);
    void showIconsByType(int iconId);
    void showIconsForHint(Hint* hint);
    void searchBlock(CityBlock* block);
    void searchSquare(CityBlock* block);
    void searchRandomBlocks(int count);
    void revealNextToTerrain(int terrainId);
    int countUnsearchedBlocks() const;
    int countRiverBlocks(int terrainId) const;
    int countIconBlocks(int iconId, bool onlyUnrevealed) const;
    int countRevealableNextToTerrain(int terrainId) const;
    int countFeatureTiles(int featureId) const;
    void setHintDiscount(int count, int amount);
    void setExtraHintsVisible(bool visible) { extraHintsVisible_ = visible; }
    void setSearchDiscount(int discount) { searchDiscount_ = discount; }
    void showIconsOfHiddenHints() { hiddenHintIcons_ = true; }
    bool areHiddenHintIconsShown() const { return hiddenHintIcons_; }
    void increaseMaxActiveHints(int amount) { maxActiveHints_ += amount; }

    // ---- hints ----
    void applyHintDiscounts();
    // The answer to "Hint activated": null clears the list; a hint in the list leaves it, any other joins it.
    void onHintActivated(Hint* hint);
    void activateHint(Hint* hint);
    void deactivateHint(Hint* hint);
    void clearActiveHints();
    void resetHintDisplay(bool hideBubble);
    void reapplyActiveHints() override;
    void applyHint(Hint* hint);
    // The bubble hangs from the top edge under the top bar, or waits above the screen.
    void showHintBubble(bool animated);
    void hideHintBubble(bool animated);
    const std::vector<Hint*>& getActiveHints() const { return activeHints_; }
    void setMaxActiveHints(int count) { maxActiveHints_ = count; }
    int getMaxActiveHints() const { return maxActiveHints_; }
    const std::string& getObjectiveText() const { return objectiveText_; }

    // ---- the tutorial's hooks ----
    void setHintsTableTouch(bool on);
    void setMapTouchable(bool on);
    engine::CCRect2D getStoryRowRect();
    engine::CCRect2D getHintRowRect(int index);
    void setAllBlocksEnabled(bool enabled);
    void setPanAllowed(bool allowed);
    void setHintRowTouchable(int index, bool on);
    void showTutorialWindowAfter(int step, float delay);
    void enableUnrevealedOnly();
    void showTutorialHands(int step);
    void setKeepPanLocked(bool locked);

    CityMap* getMap() const { return map_; }
    CityHintsTable* getHintsTable() const { return hintsTable_; }
    CityHintInfoFrame* getHintBubble() const { return hintBubble_; }
    const engine::CCSize2D& getGuiSize() const { return guiSize_; }
    int getPickState() const { return picking; }
    int getPicksLeft() const { return picksRemaining; }
    int getPickTargetKind() const { return pickTargetKind; }
    // Where the final solution's card stands.
    const engine::CCPoint2D& getSolutionPosition() const { return solutionPosition_; }
    // The block the last final solution showed (null before one).
    CityBlock* getSolvedBlock() const { return solvedBlock_; }

    // ---- the map's host ----
    engine::CCNode* getHostNode() override { return this; }
    float getGuiWidth() const override { return guiSize_.width; }
    float getTopBarHeight() const override;
    int getSearchDiscount() const override { return searchDiscount_; }
    bool areExtraHintsVisible() const override { return extraHintsVisible_; }
    void refreshGui() override;
    void refreshAbilitySelection() override {}
    void focusBlock(int x, int y, float duration) override;
    engine::CCPoint2D getCandyPosition() override;
    void onCandyArrived() override;
    void addBonusCandySource(const std::string& source) override { MinigameScene::addBonusCandySource(source); }

private:
    CityScene(Case* caseRecord, bool fillFlag);

    // Where the layer goes so that the block's Buildings tile sits at the centre of the free area.
    engine::CCPoint2D positionCentring(int x, int y) const;
    void useStartUpAbilities();
    void buildHintsTable();
    void loadObjectiveText();
    void showPendingSolution();
    void showTutorialWindow();
    // Tutorial steps: shows the step when it has not been shown (status 0); true when it is shown now.
    bool offerStep(int step);
    bool tapNoteOpen() const;
    bool isTutorialCase() const;

    void moveHintBubble(float y, bool animated);

    static constexpr int kFocusActionTag = 1574;
    static constexpr int kBubbleActionTag = 1575;

    CityMap* map_ = nullptr;
    CityHintsTable* hintsTable_ = nullptr;
    CityHintInfoFrame* hintBubble_ = nullptr;
    engine::CCSize2D guiSize_;
    bool extraHintsVisible_ = false;
    int hintDiscountCount_ = 0;
    int hintDiscountAmount_ = 0;
    int searchDiscount_ = 0;
    bool hiddenHintIcons_ = false;
    int maxActiveHints_ = 1;
    std::vector<Hint*> activeHints_;
    engine::CCPoint2D solutionPosition_;
    std::string objectiveText_;
    CityBlock* pendingSolution_ = nullptr;
    CityBlock* solvedBlock_ = nullptr;
    int pendingTutorialWindow_ = 0;
};
