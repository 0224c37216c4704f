// The mirror's pieces: item cells of the items table, category tabs, the arrows that shift a part of the
// figure while held, and the colour swatches of an item that comes in several colours.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/CCNode.h"
#include "game/ui/SimpleButton.h"

namespace engine {
class CCSprite;
class CCTouch;
}

class CustomizationCategory;
class CustomizationItem;
class DetectiveBody;

// Told when an object it listens to is going away.
class IObjectDestructionEventReceiver {
public:
    virtual ~IObjectDestructionEventReceiver() = default;
    virtual void onObjectDestroyed(engine::CCNode* object) = 0;
};

class CustomizationItemCell : public engine::CCNode {
public:
    static constexpr float kWidth = 156.0f;
    static constexpr float kHeight = 101.0f;

    static CustomizationItemCell* create(CustomizationItem* item, IObjectDestructionEventReceiver* receiver);
    ~CustomizationItemCell() override;

    // A point relative to the cell's position: on the price plate, or anywhere for an owned item.
    bool hitsButton(const engine::CCPoint2D& point) const;
    // Selects (a bought item becomes owned with its variants, and the profile is saved once); false when
    // already selected.
    bool select();
    void deselect();

    CustomizationItem* getItem() const { return item; }
    bool isSelected() const { return selected; }
    engine::CCNode* getPricePlate() const { return pricePlate; }
    engine::CCSprite* getCheckMark() const { return checkMark; }
    engine::CCSprite* getNewMarker() const { return newMarker; }
    // Stops telling the receiver (the table is going first).
    void forgetReceiver() { receiver = nullptr; }

private:
    CustomizationItemCell(CustomizationItem* item, IObjectDestructionEventReceiver* receiver)
        : item(item), receiver(receiver) {}
    bool init() override;
    void addCheckBox();

    CustomizationItem* item;
    IObjectDestructionEventReceiver* receiver;
    engine::CCSprite* preview = nullptr;
    engine::CCSprite* checkBox = nullptr;
    engine::CCSprite* checkMark = nullptr;
    engine::CCSprite* newMarker = nullptr;
    engine::CCNode* pricePlate = nullptr;
    bool selected = false;
};

class CustomizationCategoryTab : public engine::CCNode {
public:
    enum Kind { kFirst = 0, kMiddle = 1, kLast = 2 };

    static CustomizationCategoryTab* create(engine::CCNode* owner, int kind, int categoryId, bool selected);

    bool containsTouch(engine::CCTouch* touch);
    engine::CCRect2D getBounds() const { return engine::CCRect2D(engine::CCPoint2D(0, 0), getContentSize()); }
    void setSelected(bool value);
    // Shows or drops the "new" marker as the category's new items stand now.
    void recountNewMarker();

    CustomizationCategory* getCategory() const { return category; }
    bool isSelected() const { return selected; }
    engine::CCSprite* getNewMarker() const { return newMarker; }
    bool enabled = true;

private:
    CustomizationCategoryTab(engine::CCNode* /*owner*/, int kind, CustomizationCategory* category)
        : kind(kind), category(category) {}
    bool initTab(bool selected);
    void showImage(bool selected);

    int kind;
    CustomizationCategory* category;
    engine::CCSprite* image = nullptr;
    engine::CCSprite* icon = nullptr;
    engine::CCSprite* newMarker = nullptr;
    bool selected = false;
};

class CustomizationArrowButton : public engine::CCNode {
public:
    enum Direction { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
    static CustomizationArrowButton* create(int direction);
    engine::CCPoint2D getStep() const;
    int getDirection() const { return direction; }

private:
    explicit CustomizationArrowButton(int direction) : direction(direction) {}
    bool init() override;
    int direction;
};

class CustomizationArrowButtonsGroup : public engine::CCNode {
public:
    static CustomizationArrowButtonsGroup* create(DetectiveBody* body, int categoryId);

    // Claims the touch when enabled and it lies on a button; the layer then moves a point a frame.
    bool touchBegan(engine::CCTouch* touch);
    void touchEnded();
    // Rebuilds the buttons when the item's own bounds differ from the ones in use.
    void updateForItem(CustomizationItem* item);
    // One frame of a held button.
    void update(float dt) override;

    const std::vector<CustomizationArrowButton*>& getButtons() const { return buttons; }
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool enabled = true;
    int pressCount = 0;
    // The screen's tutorial check, run when the arrows' tutorial step is done.
    std::function<void()> onTutorialDone;

private:
    CustomizationArrowButtonsGroup(DetectiveBody* body, int categoryId) : body(body), categoryId(categoryId) {}
    bool init() override;
    void buildButtons();

    DetectiveBody* body;
    int categoryId;
    std::vector<CustomizationArrowButton*> buttons;
    engine::CCPoint2D step;
    bool moving = false;
};

class CustomizationColorTab : public SimpleButton {
public:
    static CustomizationColorTab* create(CustomizationItem* item, bool selected);
    CustomizationItem* getItem() const { return item; }
    int getColourId() const { return colourId; }
    bool isSelected() const { return selected; }

private:
    CustomizationColorTab(CustomizationItem* item, bool selected);
    bool init() override;

    CustomizationItem* item;
    int colourId;
    bool selected;
};
