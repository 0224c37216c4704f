// The detective's mirror: category tabs and the items table in a notepad on the left, the framed figure with
// the arrows, the colour tabs and the name plate on the right. Leaving applies the look and saves.
#pragma once
#include <string>
#include <vector>

#include "engine/extensions/CCEditBox.h"
#include "game/ui/OfficeScene.h"
#include "game/frontend/TutorialPresentation.h"

namespace engine {
class CCSprite;
class CCTouch;
class CCEvent;
}

class CustomizationArrowButtonsGroup;
class CustomizationCategoryTab;
class CustomizationColorTab;
class CustomizationItem;
class CustomizationItemsTable;
class DetectiveBody;
class NotepadGUI;
class RVKLabelTTF;

class CustomizationScreen : public OfficeScene, public engine::extension::CCEditBoxDelegate, public TutorialScreen {
public:
    // Null when building fails; the office passes its wall paint's colour.
    static CustomizationScreen* create(const engine::CCColorRGB8& colour);
    ~CustomizationScreen() override;

    void onEnter() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void goBack() override;
    bool handleEvent(MinigameEvent* event) override;
    void onPopupClosed(OfficePopup* popup) override;

    void editingBegan(engine::extension::CCEditBox* box) override;
    void editingEnded(engine::extension::CCEditBox* box) override;
    void textChanged(engine::extension::CCEditBox* box, const std::string& text) override;
    void returnPressed(engine::extension::CCEditBox* box) override;

    // Shows an item on the figure, with its colour tabs and the arrows' bounds.
    void selectItem(CustomizationItem* item);
    // Rebuilds the colour tabs for an item (none for an item with fewer than two colours).
    void showColourTabs(CustomizationItem* item);
    // Moves the mirror tutorial on (steps 1 to 5).
    void advanceTutorial();
    // The mirror steps' switches and highlights.
    void prepareTutorialStep(int stepId, TutorialPieces& pieces) override;
    // Selects the tab of a category as a touch on it would.
    void chooseTab(CustomizationCategoryTab* tab);

    // Tutorial switches.
    void setAllTabsEnabled(bool on);
    void setTabEnabled(int categoryId, bool on);
    engine::CCRect2D tabRect(int categoryId) const;
    engine::CCRect2D itemCellRect(int itemId) const;
    void setItemCellsEnabled(bool on) { itemCellsEnabled = on; }
    void setTutorialItemIndex(int id) { tutorialItemIndex = id; }
    void setTableScrollEnabled(bool on);
    void setArrowsEnabled(bool on);
    static engine::CCRect2D mirrorRect();
    // After a delay the dimming goes; the pointer of step 5 waits on the tutorial's presentation.
    void removeTutorialNodesAfter(float delay, int stepValue);

    int getCurrentCategory() const { return currentCategory; }
    int getGender() const { return gender; }
    int getColourIndex() const { return colourIndex; }
    bool areItemCellsEnabled() const { return itemCellsEnabled; }
    int getTutorialItemIndex() const { return tutorialItemIndex; }
    CustomizationItemsTable* getItemsTable() const { return itemsTable; }
    DetectiveBody* getBody() const { return body; }
    CustomizationArrowButtonsGroup* getArrows() const { return arrows; }
    const std::vector<CustomizationCategoryTab*>& getCategoryTabs() const { return categoryTabs; }
    CustomizationCategoryTab* getCurrentTab() const { return currentTab; }
    const std::vector<CustomizationColorTab*>& getColourTabs() const { return colourTabs; }
    engine::CCSprite* getShelf() const { return shelf; }
    engine::CCSprite* getBackground() const { return background; }
    RVKLabelTTF* getNameLabel() const { return nameLabel; }
    engine::extension::CCEditBox* getNameBox() const { return nameBox; }
    engine::CCRect2D getNameTouchRect() const;

private:
    CustomizationScreen() : OfficeScene(kWithTopBar) {}
    bool build(const engine::CCColorRGB8& colour);
    void buildArrows(float y);
    void layoutNamePlate(bool shiftDown);
    void reopenKeyboard(float dt);
    void removeTutorialNodes(float dt);
    bool namePlateHit(engine::CCTouch* touch) const;

    engine::CCSprite* background = nullptr;
    engine::CCSprite* shelf = nullptr;
    std::vector<CustomizationCategoryTab*> categoryTabs;
    CustomizationCategoryTab* currentTab = nullptr;
    int currentCategory = 0;
    CustomizationItemsTable* itemsTable = nullptr;
    NotepadGUI* notepad = nullptr;
    engine::CCSprite* mirrorFrame = nullptr;
    DetectiveBody* body = nullptr;
    CustomizationArrowButtonsGroup* arrows = nullptr;
    std::vector<CustomizationColorTab*> colourTabs;
    int colourIndex = 0;
    RVKLabelTTF* nameLabel = nullptr;
    engine::CCSprite* plateLeft = nullptr;
    engine::CCSprite* plateMiddle = nullptr;
    engine::CCSprite* plateRight = nullptr;
    engine::CCPoint2D nameTouchCentre;
    engine::CCSize2D nameTouchSize;
    engine::extension::CCEditBox* nameBox = nullptr;
    int gender = 1;
    bool tabPressed = false;
    bool arrowTouch = false;
    bool itemCellsEnabled = true;
    int tutorialItemIndex = -1;
    bool arrowsEnabled = true;
    int pendingTutorialStep = 0;
};
