/*
 * Builds the mirror's touchable nodes and turns presses into changes of the profile's items and of
 * the figure's layers. Categories, items and colours come from ProfileManager and are held here as
 * plain pointers, so the nodes show shared state rather than copies. Selecting a cell can take
 * ownership of its item and save the profile, while destroying a cell marks the item as viewed,
 * which tabs notice the next time they ask their category about new items. The arrows group works
 * out its movement bounds from the current profile and then passes steps to the body, one on the
 * press and one per frame until touchEnded.
 */
#include "game/office/CustomizationWidgets.h"

#include <cstdio>

#include "engine/core/CCTouch.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/DetectiveBody.h"
#include "game/office/DetectiveColor.h"
#include "game/ui/RVKLabelTTF.h"

using namespace engine;

namespace {
// The tutorial step whose status touchBegan reads and sets; the two tags below must match those
// given to the nodes it removes from the group's parent.
constexpr int kArrowsTutorialStep = 4;
constexpr int kTutorialNoteTag = 80001;
constexpr int kTutorialDimmerTag = 7999;
const CCColorRGB8 kPriceColour{83, 61, 30};
} // namespace

// ---- item cell ----

CustomizationItemCell* CustomizationItemCell::create(CustomizationItem* item, IObjectDestructionEventReceiver* receiver)
{
    // Both init and the destructor use the item without a check, so a cell never exists without
    // one.
    if (!item)
        return nullptr;
    auto* cell = new CustomizationItemCell(item, receiver);
    return finishCreate(cell, cell->init());
}

CustomizationItemCell::~CustomizationItemCell()
{
    // The receiver must outlive the cell or be dropped first through forgetReceiver, otherwise
    // this call goes through a dangling pointer.
    if (receiver)
        receiver->onObjectDestroyed(this);
    // Every item whose cell was once built counts as seen.
    item->setViewed(true);
}

// Children are placed around the cell's centre, so x runs from -78 to 78 and y from -50.5 to 50.5.
// Owned items get a check box and return early; the others get a price plate.
bool CustomizationItemCell::init()
{
    if (!CCNode::init())
        return false;
    setContentSize(CCSize2D(kWidth, kHeight));
    preview = item->buildSprite();
    if (preview) {
        // An item scale of exactly 1 counts as not set and gives way to the category's scale, so
        // an item cannot ask for 1 when its category uses another value.
        const float scale = item->previewScale == 1.0f && item->category ? item->category->previewScale
                                                                         : item->previewScale;
        preview->setScale(scale);
        addChild(preview);
        preview->setZOrder(-1);
    }
    if (!item->viewed) {
        newMarker = CCSprite::createFromFrameName("custom_new.png");
        if (newMarker) {
            const CCSize2D s = newMarker->getContentSize();
            // Puts the marker flush with the top right corner: a 20 by 20 marker lands at (68,
            // 40.5).
            newMarker->setPosition(CCPoint2D((kWidth - s.width) / 2, (kHeight - s.height) / 2));
            addChild(newMarker, 1);
        }
    }
    if (item->owned) {
        addCheckBox();
        return true;
    }
    CCSprite* plateImage = CCSprite::createFromFrameName("custom_but_money.png");
    pricePlate = CCNode::create();
    if (!pricePlate)
        return false;
    const CCSize2D plateSize = plateImage ? plateImage->getContentSize() : CCSize2D(110, 34);
    pricePlate->setContentSize(plateSize);
    // With the fallback height of 34 the centre is at 17 - 56.1 = -39.1, so the plate hangs about
    // 5.6 points below the cell's bottom edge.
    pricePlate->setPosition(CCPoint2D(0, plateSize.height / 2 - kHeight / 1.8f));
    if (plateImage)
        pricePlate->addChild(plateImage, -1);
    addChild(pricePlate);
    char text[16];
    std::snprintf(text, sizeof text, "%i", item->price);
    RVKLabelTTF* label = RVKLabelTTF::createCentered(text, getRegularFontName(), 18);
    const bool money = item->currency == 1;
    CCSprite* icon = CCSprite::createFromFrameName(money ? "money_icon.png" : "candy_ico_small.png");
    const float iconScale = money ? 0.85f : 1.0f;
    const float labelWidth = label ? label->getContentSize().width : 0.0f;
    const float iconWidth = icon ? icon->getContentSize().width * iconScale : 0.0f;
    // Half the width of label, gap and icon together, used to centre the pair on the plate. With a
    // label of 40 and an icon of 30, half is about 36.1, so the label sits at -16.1 and the icon
    // at 21.1, leaving a gap of about 2.2.
    const float half = (kWidth / 70 + labelWidth + iconWidth) / 2;
    if (label) {
        label->setColor(kPriceColour);
        label->setPosition(CCPoint2D(-half + labelWidth / 2, 0));
        pricePlate->addChild(label);
    }
    if (icon) {
        icon->setScale(iconScale);
        icon->setPosition(CCPoint2D(half - iconWidth / 2, 0));
        pricePlate->addChild(icon);
    }
    return true;
}

void CustomizationItemCell::addCheckBox()
{
    const CCPoint2D at(kWidth / 2.7f, kHeight / -2.9f);
    checkBox = CCSprite::createFromFrameName("custom_checkbox.png");
    if (checkBox) {
        checkBox->setPosition(at);
        addChild(checkBox);
    }
    checkMark = CCSprite::createFromFrameName("custom_checked.png");
    if (checkMark) {
        checkMark->setPosition(at);
        // During a purchase this runs before selected is set, so the mark starts hidden and select
        // shows it afterwards.
        checkMark->setVisible(selected);
        addChild(checkMark, 1);
    }
}

// The plate's position is its centre, and points on its edges count as hits. Without a plate every
// point is accepted, even one outside the cell, so the caller must already know that the point
// belongs to this cell.
bool CustomizationItemCell::hitsButton(const CCPoint2D& point) const
{
    if (!pricePlate)
        return true;
    const CCSize2D s = pricePlate->getContentSize();
    const CCPoint2D c = pricePlate->getPosition();
    return point.x >= c.x - s.width / 2 && point.x <= c.x + s.width / 2 && point.y >= c.y - s.height / 2 &&
           point.y <= c.y + s.height / 2;
}

// The early return keeps a repeated call from saving again. For an item not yet owned, the plate
// is swapped for a check box first, and from then on hitsButton accepts the whole cell.
bool CustomizationItemCell::select()
{
    if (selected)
        return false;
    if (!item->owned) {
        if (pricePlate) {
            pricePlate->removeFromParent(true);
            // Removal may free the node, and hitsButton and getPricePlate still read this pointer,
            // so it has to be cleared.
            pricePlate = nullptr;
        }
        addCheckBox();
        if (newMarker) {
            newMarker->removeFromParent(true);
            newMarker = nullptr;
        }
        item->takeOwnership();
        // Saving comes after takeOwnership so that the stored profile includes the new item.
        ProfileManager::getInstance()->saveCurrentProfile(false);
    }
    selected = true;
    if (checkMark)
        checkMark->setVisible(true);
    return true;
}

void CustomizationItemCell::deselect()
{
    if (!selected)
        return;
    selected = false;
    if (checkMark)
        checkMark->setVisible(false);
}

// ---- category tab ----

CustomizationCategoryTab* CustomizationCategoryTab::create(CCNode* owner, int kind, int categoryId, bool selected)
{
    CustomizationCategory* category = ProfileManager::getInstance()->getConfiguratorCategory(categoryId);
    if (!category)
        return nullptr;
    auto* tab = new CustomizationCategoryTab(owner, kind, category);
    return finishCreate(tab, tab->initTab(selected));
}

bool CustomizationCategoryTab::initTab(bool isSelected)
{
    if (!CCNode::init())
        return false;
    selected = isSelected;
    // The image must come first because it sets the content size from which the icon and the
    // marker are placed.
    showImage(selected);
    const CCSize2D size = getContentSize();
    icon = CCSprite::createFromFrameName(category->name);
    if (icon) {
        icon->setPosition(CCPoint2D(size.width / 2, size.height / 2));
        addChild(icon);
    }
    recountNewMarker();
    return true;
}

// Replaces the background and takes over its size. If the frame cannot be loaded, image stays null
// and the previous size is kept. The last tab uses the same art flipped vertically.
void CustomizationCategoryTab::showImage(bool isSelected)
{
    if (image)
        image->removeFromParent(true);
    image = CCSprite::createFromFrameName(isSelected ? "th_tab_01.png" : "th_tab_02.png");
    if (!image)
        return;
    image->setFlipY(kind == kLast);
    image->setAnchorPoint(CCPoint2D(0, 0));
    image->setPosition(CCPoint2D(0, 0));
    addChild(image, -1);
    setContentSize(image->getContentSize());
}

void CustomizationCategoryTab::recountNewMarker()
{
    const bool hasNew = category->hasNewItems();
    if (hasNew && !newMarker) {
        newMarker = CCSprite::createFromFrameName("custom_new.png");
        if (newMarker) {
            const CCSize2D size = getContentSize();
            const CCSize2D s = newMarker->getContentSize();
            // Lets the marker stick out slightly above the tab: on a 100 by 50 tab a 20 by 20
            // marker is centred at (89, 42.9), with its top at 52.9.
            newMarker->setPosition(CCPoint2D(size.width * 0.99f - s.width / 2, size.height * 1.058f - s.height / 2));
            addChild(newMarker, 1);
        }
    } else if (!hasNew && newMarker) {
        newMarker->removeFromParent(true);
        newMarker = nullptr;
    }
}

bool CustomizationCategoryTab::containsTouch(CCTouch* touch)
{
    if (!enabled || !touch)
        return false;
    // The tab's origin is its bottom left corner, unlike the cells, so local points are tested
    // from (0, 0) up to the content size.
    return getBounds().containsPoint(touchToLocal(touch));
}

void CustomizationCategoryTab::setSelected(bool value)
{
    if (value && !selected) {
        showImage(true);
    } else if (!value && selected) {
        showImage(false);
        // Cells mark their items as viewed when destroyed, so the category may have run out of new
        // items while this tab was open. A marker is only dropped here; recountNewMarker can also
        // add one.
        if (newMarker && !category->hasNewItems()) {
            newMarker->removeFromParent(true);
            newMarker = nullptr;
        }
    }
    selected = value;
}

// ---- arrows ----

CustomizationArrowButton* CustomizationArrowButton::create(int direction)
{
    auto* button = new CustomizationArrowButton(direction);
    return finishCreate(button, button->init());
}

bool CustomizationArrowButton::init()
{
    if (!CCNode::init())
        return false;
    if (CCSprite* back = CCSprite::createFromFrameName("mirror_arrow_02.png")) {
        const CCSize2D s = back->getContentSize();
        // The group uses this size both for spacing and for hit tests, so the art of neighbouring
        // buttons overlaps by a tenth of its width.
        setContentSize(CCSize2D(s.width * 0.9f, s.height * 0.9f));
        addChild(back, -1);
    }
    if (CCSprite* arrow = CCSprite::createFromFrameName("mirror_arrow_01.png")) {
        // The art is used as it is for kUp, and the other directions are made by flipping or
        // turning it.
        if (direction == kDown)
            arrow->setFlipY(true);
        else if (direction == kRight)
            arrow->setRotation(90.0f);
        else if (direction == kLeft)
            arrow->setRotation(-90.0f);
        addChild(arrow);
    }
    return true;
}

CCPoint2D CustomizationArrowButton::getStep() const
{
    switch (direction) {
    case kLeft: return CCPoint2D(-1, 0);
    case kRight: return CCPoint2D(1, 0);
    case kUp: return CCPoint2D(0, 1);
    case kDown: return CCPoint2D(0, -1);
    default: return CCPoint2D(0, 0);
    }
}

CustomizationArrowButtonsGroup* CustomizationArrowButtonsGroup::create(DetectiveBody* body, int categoryId)
{
    auto* group = new CustomizationArrowButtonsGroup(body, categoryId);
    return finishCreate(group, group->init());
}

bool CustomizationArrowButtonsGroup::init()
{
    if (!CCNode::init())
        return false;
    buildButtons();
    return true;
}

// Resolves the bounds and creates arrows only for axes that can move. For an unknown category it
// returns early, leaving the group without new buttons.
void CustomizationArrowButtonsGroup::buildButtons()
{
    ProfileManager* manager = ProfileManager::getInstance();
    CustomizationCategory* category = manager->getConfiguratorCategory(categoryId);
    if (!category)
        return;
    const CustomizationItem* item = DetectiveBody::previewPartOf(manager->getCurrentProfile(), categoryId);
    // Zero means that the item sets no bound of its own: with a category maxX of 30, an item value
    // of 12 gives 12 and an item value of 0 gives 30. Each of the four bounds is resolved
    // separately.
    auto pick = [](int own, float fallback) { return own != 0 ? static_cast<float>(own) : fallback; };
    minX = pick(item ? item->minX : 0, category->minX);
    maxX = pick(item ? item->maxX : 0, category->maxX);
    minY = pick(item ? item->minY : 0, category->minY);
    maxY = pick(item ? item->maxY : 0, category->maxY);
    // The category is shared, so its bounds follow the part worn in the current profile and are
    // overwritten on each rebuild.
    category->boundMinX = minX;
    category->boundMaxX = maxX;
    category->boundMinY = minY;
    category->boundMaxY = maxY;

    std::vector<int> directions;
    if (minY != 0 || maxY != 0) {
        directions.push_back(CustomizationArrowButton::kUp);
        directions.push_back(CustomizationArrowButton::kDown);
    }
    if (minX != 0 || maxX != 0) {
        directions.push_back(CustomizationArrowButton::kLeft);
        directions.push_back(CustomizationArrowButton::kRight);
    }
    for (int direction : directions)
        if (CustomizationArrowButton* button = CustomizationArrowButton::create(direction)) {
            buttons.push_back(button);
            addChild(button);
        }
    const float n = static_cast<float>(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        const float w = buttons[i]->getContentSize().width;
        // Centres the row on the group's origin: four buttons 50 wide stand at -75, -25, 25 and
        // 75.
        buttons[i]->setPosition(CCPoint2D((1 - n) * w / 2 + static_cast<float>(i) * w, 0));
    }
}

bool CustomizationArrowButtonsGroup::touchBegan(CCTouch* touch)
{
    if (!enabled || !touch)
        return false;
    const CCPoint2D p = touchToLocal(touch);
    CustomizationArrowButton* pressed = nullptr;
    for (CustomizationArrowButton* button : buttons) {
        const CCSize2D s = button->getContentSize();
        const CCPoint2D c = button->getPosition();
        if (p.x >= c.x - s.width / 2 && p.x <= c.x + s.width / 2 && p.y >= c.y - s.height / 2 &&
            p.y <= c.y + s.height / 2) {
            pressed = button;
            // Where buttons touch or overlap, the first one in build order takes the press.
            break;
        }
    }
    if (!pressed)
        return false;
    pressed->setScale(0.8f);
    step = pressed->getStep();
    // The first step is made at once, so even a tap shorter than a frame moves the layer.
    if (body)
        body->moveLayer(categoryId, step);
    moving = true;
    scheduleFrameUpdate();
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (tutorial && tutorial->stepStatus(kArrowsTutorialStep) == 1) {
        if (pressCount == 0 && getParent()) {
            // Loops because several nodes may carry the same tag; each pass detaches one until
            // none is found.
            while (CCNode* note = getParent()->findChildByTag(kTutorialNoteTag))
                note->removeFromParent(true);
            while (CCNode* dimmer = getParent()->findChildByTag(kTutorialDimmerTag))
                dimmer->removeFromParent(true);
        }
        // pressCount is raised only at the end, so 2 here means the third press since the group
        // was created. Rebuilding the buttons does not reset it.
        if (pressCount == 2) {
            tutorial->setStepStatus(kArrowsTutorialStep, 2);
            if (onTutorialDone)
                onTutorialDone();
        }
    }
    // Runs after onTutorialDone, so that callback must not destroy this group.
    ++pressCount;
    return true;
}

void CustomizationArrowButtonsGroup::update(float)
{
    if (moving && body)
        body->moveLayer(categoryId, step);
}

// Can be called when nothing is held. The pressed button is not remembered, so all of them get
// their full scale back.
void CustomizationArrowButtonsGroup::touchEnded()
{
    if (moving) {
        moving = false;
        unscheduleFrameUpdate();
    }
    for (CustomizationArrowButton* button : buttons)
        button->setScale(1.0f);
}

// The item only decides whether to rebuild; the new bounds come from the current profile, which
// must therefore already hold the item. A null item forces a rebuild, as does an item with a zero
// bound where the category's nonzero one is in use.
void CustomizationArrowButtonsGroup::updateForItem(CustomizationItem* item)
{
    if (item && item->maxX == maxX && item->minX == minX && item->minY == minY && item->maxY == maxY)
        return;
    // Ends a held press before its button is removed, so the layer does not go on moving by the
    // old step.
    touchEnded();
    for (CustomizationArrowButton* button : buttons)
        button->removeFromParent(true);
    buttons.clear();
    buildButtons();
}

// ---- colour tab ----

CustomizationColorTab::CustomizationColorTab(CustomizationItem* item, bool selected)
    : item(item), colourId(item ? item->colorId : -1), selected(selected)
{
}

CustomizationColorTab* CustomizationColorTab::create(CustomizationItem* item, bool selected)
{
    if (!item)
        return nullptr;
    auto* tab = new CustomizationColorTab(item, selected);
    return finishCreate(tab, tab->init());
}

bool CustomizationColorTab::init()
{
    if (!SimpleButton::init())
        return false;
    if (CCSprite* frame = CCSprite::createFromFrameName(selected ? "mirror_color_01.png" : "mirror_color_02.png")) {
        setContentSize(frame->getContentSize());
        addChild(frame, -2);
    }
    if (CCSprite* swatch = CCSprite::createFromFrameName("mirror_color_03.png")) {
        // An unknown colour id leaves the swatch untinted, and the tab is still created.
        if (const DetectiveColor* colour = ProfileManager::getInstance()->getDetectiveColor(colourId))
            swatch->setColor(CCColorRGB8{colour->red, colour->green, colour->blue});
        addChild(swatch, -1);
    }
    return true;
}
