// The city map minigame (minigame type 1). Least form: the map centred in the free area with its pan bounds,
// the hints' run reset and discounts, and the list of active hints that the hint taps and the hints table
// toggle. The start dialogue, start-up abilities, picking, solving, the tab bar and the hint bubble come with
// the minigame factory and the HUD.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/minigames/city/CityMapHost.h"
#include "game/ui/MinigameScene.h"

class Case;
class CityMap;
struct Hint;

class CityScene : public MinigameScene, public CityMapHost {
public:
    // Autoreleased; null when the case's map cannot be loaded.
    static CityScene* create(Case* caseRecord);
    ~CityScene() override;

    bool init() override;

    // ---- hints ----
    // Set by the hint-discount skill before set-up; applied at set-up when the amount is above 0.
    void setHintDiscount(int count, int amount);
    void applyHintDiscounts();
    // The answer to "Hint activated": null clears the list; a hint in the list leaves it, any other joins it.
    void onHintActivated(Hint* hint);
    void activateHint(Hint* hint);
    void deactivateHint(Hint* hint);
    void clearActiveHints();
    void resetHintDisplay(bool hideBubble);
    void reapplyActiveHints() override;
    void applyHint(Hint* hint);
    const std::vector<Hint*>& getActiveHints() const { return activeHints_; }
    void setMaxActiveHints(int count) { maxActiveHints_ = count; }
    int getMaxActiveHints() const { return maxActiveHints_; }
    void setExtraHintsVisible(bool visible) { extraHintsVisible_ = visible; }
    void setSearchDiscount(int discount) { searchDiscount_ = discount; }

    CityMap* getMap() const { return map_; }

    // ---- the map's host ----
    engine::CCNode* getHostNode() override { return this; }
    float getGuiWidth() const override { return guiSize_.width; }
    float getTopBarHeight() const override;
    int getSearchDiscount() const override { return searchDiscount_; }
    bool areExtraHintsVisible() const override { return extraHintsVisible_; }
    void refreshGui() override {}
    void refreshAbilitySelection() override {}
    void focusBlock(int x, int y, float duration) override;
    void updateTutorial() override {}
    engine::CCPoint2D getCandyPosition() override;
    void onCandyArrived() override;
    void addBonusCandySource(const std::string& source) override { bonusCandySources_.push_back(source); }
    const std::vector<std::string>& getBonusCandySources() const { return bonusCandySources_; }

    bool handleEvent(MinigameEvent* event) override;
    void registerEvents() override;

private:
    explicit CityScene(Case* caseRecord);

    // Where the layer goes so that the block's Buildings tile sits at the centre of the free area.
    engine::CCPoint2D positionCentring(int x, int y) const;

    static constexpr int kFocusActionTag = 1574;

    CityMap* map_ = nullptr;
    engine::CCSize2D guiSize_;
    bool extraHintsVisible_ = false;
    int hintDiscountCount_ = 0;
    int hintDiscountAmount_ = 0;
    int searchDiscount_ = 0;
    int maxActiveHints_ = 1;
    std::vector<Hint*> activeHints_;
    std::vector<std::string> bonusCandySources_;
};
