/*
 * Runs the mirror scene, where the player dresses the figure, picks colours and edits the name.
 * build opens a preview on the profile, then creates the category tabs, item table, figure, name
 * plate and arrows in an order that later parts depend on. Choosing a tab changes currentCategory
 * and rebuilds the arrows and table; choosing a piece or colour goes through selectItem to the
 * figure. The name is shown by a label while a hidden edit box supplies the keyboard, and goBack
 * commits the preview. Tutorial steps lock and unlock these same controls and move on through
 * advanceTutorial.
 */
#include "game/office/CustomizationScreen.h"

#include <algorithm>

#include "engine/core/CCDirector.h"
#include "engine/core/CCLog.h"
#include "engine/core/CCTouch.h"
#include "engine/extensions/CCScale9Sprite.h"
#include "engine/platform/CCPlatformCommon.h"
#include "engine/render/CCSprite.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEvents.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/StringDatabase.h"
#include "game/frontend/TutorialArrow.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/CustomizationCategory.h"
#include "game/office/CustomizationItem.h"
#include "game/office/CustomizationItemsTable.h"
#include "game/office/CustomizationWidgets.h"
#include "game/office/DetectiveBody.h"
#include "game/office/NotepadGUI.h"
#include "game/office/Office.h"
#include "game/office/OfficeFurnitureSlot.h"
#include "game/office/SingleFurnitureItemDescription.h"
#include "game/ui/OfficePopup.h"
#include "game/ui/RVKLabelTTF.h"
#include "game/ui/TopBar.h"

using namespace engine;
using namespace engine::extension;

namespace {
constexpr int kSoundButton = 63;
constexpr int kChineseLanguage = 3;
constexpr int kTutorialDimmerTag = 7999;
const CCColorRGB8 kNameColour{115, 80, 19};

CCSize2D winSize() { return CCDirector::instance()->getWinSize(); }

// Tints the shelf by the id of the current piece in office category 0; ids outside 0 to 3 share
// the last colour.
CCColorRGB8 shelfColourFor(int pieceId)
{
    switch (pieceId) {
    case 0: return CCColorRGB8{121, 95, 71};
    case 1: return CCColorRGB8{127, 87, 64};
    case 2: return CCColorRGB8{123, 102, 65};
    case 3: return CCColorRGB8{89, 74, 64};
    default: return CCColorRGB8{121, 92, 68};
    }
}

// A missing frame counts as height 0, so the layout sums that use it still give a usable size.
float frameHeight(const char* name)
{
    CCSprite* sprite = CCSprite::createFromFrameName(name);
    return sprite ? sprite->getContentSize().height : 0.0f;
}

int maxNameLength()
{
    return StringDatabase::getInstance()->getLanguage() == kChineseLanguage ? 11 : 15;
}
} // namespace

CustomizationScreen* CustomizationScreen::create(const CCColorRGB8& colour)
{
    auto* screen = new CustomizationScreen();
    // build fails just when there is no current profile. The screen has not been autoreleased yet,
    // so it must be deleted directly.
    if (!screen->build(colour)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CustomizationScreen::~CustomizationScreen()
{
    // Also runs for a screen that left build early, before it subscribed.
    MinigameEventBus::unsubscribe(this, kEventCustomizationCategoryCheck);
}

bool CustomizationScreen::build(const CCColorRGB8& colour)
{
    ProfileManager* manager = ProfileManager::getInstance();
    PlayerProfile* profile = manager->getCurrentProfile();
    if (!profile)
        return false;
    const CCSize2D win = winSize();
    // Must come before the table is created, because the table looks up the previewed pieces to
    // mark the worn one.
    profile->beginBodyPreview();
    gender = DetectiveBody::lastLayoutGender();
    const CustomizationItem* head = DetectiveBody::activePartOf(profile, 0);
    // The colour index follows the head's type. It filters the table and is passed along when a
    // piece is put on, and falls back to 0 without a head.
    colourIndex = head ? head->headType : 0;

    background = CCSprite::createFromFrameName("Achiev_bg.png");
    if (background) {
        const CCSize2D s = background->getContentSize();
        background->setPosition(CCPoint2D(win.width / 2, win.height / 2));
        // Stretches the image to fill the window on both axes; the test avoids dividing by a zero
        // size.
        if (s.width > 0 && s.height > 0) {
            background->setScaleX(win.width / s.width);
            background->setScaleY(win.height / s.height);
        }
        background->setColor(colour);
        addChild(background, -9);
    }
    float shelfHeight = 0.0f;
    shelf = CCSprite::createFromFrameName("mirror_shelf_01.png");
    if (shelf) {
        const CCSize2D s = shelf->getContentSize();
        shelfHeight = s.height;
        shelf->setScaleX(1.7f);
        shelf->setPosition(CCPoint2D(win.width / 2, s.height / 2));
        const OfficeFurnitureSlot* floor = manager->getOfficeCategory(0);
        const SingleFurnitureItemDescription* piece = floor ? floor->currentItem() : nullptr;
        if (piece)
            shelf->setColor(shelfColourFor(piece->id));
        else
            shelf->setVisible(false);
        addChild(shelf, -8);
        const float shelfHalf = s.width * 1.7f / 2;
        for (int side = 0; side < 2; ++side) {
            CCSprite* end = CCSprite::createFromFrameName("mirror_shelf_02.png");
            if (!end)
                continue;
            const float w = end->getContentSize().width;
            end->setFlipX(side == 0);
            // The ends touch the stretched shelf. For an image 400 wide the half width is 340, so
            // an end 20 wide is centred 350 from the middle; the left one is flipped.
            end->setPosition(CCPoint2D(win.width / 2 + (side == 0 ? -1.0f : 1.0f) * (shelfHalf + w / 2),
                                       end->getContentSize().height / 2));
            end->setVisible(shelf->isVisible());
            addChild(end, -9);
        }
    }

    std::vector<CustomizationCategory*> categories;
    for (const auto& entry : manager->getConfiguratorCategories())
        categories.push_back(entry.second);
    // The tabs run by tabOrder, and equal values keep the order in which the manager listed them.
    std::stable_sort(categories.begin(), categories.end(),
                     [](const CustomizationCategory* a, const CustomizationCategory* b) { return a->tabOrder < b->tabOrder; });
    float tabY = 0.9f * win.height;
    for (size_t i = 0; i < categories.size(); ++i) {
        // The first test wins, so a lone category gets the first kind and not the last.
        const int kind = i == 0 ? CustomizationCategoryTab::kFirst
                                : i + 1 == categories.size() ? CustomizationCategoryTab::kLast
                                                             : CustomizationCategoryTab::kMiddle;
        CustomizationCategoryTab* tab = CustomizationCategoryTab::create(this, kind, categories[i]->id, i == 0);
        if (!tab)
            continue;
        // Anchored at its top left corner, a tab hangs down from tabY and the next starts at its
        // lower edge. tabRect and showColourTabs rely on this anchor.
        tab->setAnchorPoint(CCPoint2D(0, 1));
        tab->setPosition(CCPoint2D(4, tabY));
        tabY -= tab->getContentSize().height;
        addChild(tab, -6);
        categoryTabs.push_back(tab);
    }
    // The screen still opens here, but without table, figure, arrows or name box, so the handlers
    // must go on testing those pointers.
    if (categoryTabs.empty()) {
        CCLog("CustomizationScreen: no wardrobe categories");
        setTouchMode(kCCTouchesOneByOne);
        setTouchEnabled(true);
        return true;
    }
    currentTab = categoryTabs.front();
    currentTab->setSelected(true);
    // Set before the table and arrows are built, as both take the category from here.
    currentCategory = currentTab->getCategory()->id;
    MinigameEventBus::subscribe(this, kEventCustomizationCategoryCheck);

    // The body must stand before the table asks it for the worn items.
    body = DetectiveBody::create();
    const float tabWidth = currentTab->getContentSize().width;
    // What is left of the window between the bars: with height 768, a top bar of 100 and a bottom
    // bar of 50, it is 768 - 8 - 69 - 50 = 641.
    const float tableHeight = win.height - 8 - 0.69f * frameHeight("th_bar_top.png") - frameHeight("th_bar_down.png");
    itemsTable = CustomizationItemsTable::create(this, tableHeight);
    // The notepad receives the table; this scene does not add it as a child itself.
    notepad = NotepadGUI::create(itemsTable, static_cast<int>(win.height - 8));
    float notepadWidth = 420.0f;
    if (notepad) {
        notepadWidth = notepad->getContentSize().width > 0 ? notepad->getContentSize().width : notepadWidth;
        notepad->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        // Dividing by 2.12 and not 2 tucks the notepad slightly under the tabs' edge: a width of
        // 420 puts its centre at about 198 instead of 210, an overlap of 12.
        notepad->setPosition(CCPoint2D(4 + tabWidth + notepadWidth / 2.12f,
                                       background ? background->getPositionY() : win.height / 2));
        addChild(notepad, -7);
        // Moves the table right by 1/23 of the drawn background, about 44.5 in a window 1024 wide.
        if (itemsTable && background)
            itemsTable->setPositionX(itemsTable->getPositionX() + background->getContentSize().width *
                                                                      background->getScaleX() / 23);
    }

    const float topBarHeight = topBar ? topBar->getContentSize().height : 80.0f;
    // Centres the mirror in the width right of the notepad: window 1024, notepad 420 and tab 80
    // leave 524, so x is 1024 - 262 = 762. With height 768, top bar 80 and shelf 100, y is 768 -
    // 294 - 50 = 424.
    const CCPoint2D mirrorAt(win.width - (win.width - notepadWidth - tabWidth) / 2,
                             win.height - (win.height - topBarHeight - shelfHeight) / 2 - shelfHeight / 2);
    mirrorFrame = CCSprite::createFromFrameName("mirror_frame_01.png");
    float frameWidth = 360.0f;
    if (mirrorFrame) {
        frameWidth = mirrorFrame->getContentSize().width;
        mirrorFrame->setPosition(mirrorAt);
        addChild(mirrorFrame, -6);
    }
    // The z orders sandwich the figure: backing at -8, figure at -7, frame at -6.
    if (CCSprite* backing = CCSprite::createFromFrameName("mirror_frame_bg.png")) {
        backing->setPosition(mirrorAt);
        addChild(backing, -8);
    }
    if (body) {
        body->setPosition(mirrorAt);
        body->setScale(1.3f);
        addChild(body, -7);
    }

    const std::string name = profile->getString(ProfileValueName);
    nameLabel = RVKLabelTTF::createCentered(name.c_str(), getTypewriterCondensedFontName(), 42);
    if (nameLabel) {
        nameLabel->setColor(kNameColour);
        nameLabel->setPosition(CCPoint2D(mirrorAt.x + frameWidth / 120, 0.12f * win.height));
        addChild(nameLabel, 0);
    }
    plateLeft = CCSprite::createFromFrameName("mirror_nameplate_01.png");
    plateMiddle = CCSprite::createFromFrameName("mirror_nameplate_02.png");
    plateRight = CCSprite::createFromFrameName("mirror_nameplate_03.png");
    for (CCSprite* piece : {plateLeft, plateMiddle, plateRight})
        if (piece)
            addChild(piece, -1);
    // Must run before the edit box is made, since it computes the box's size and position.
    layoutNamePlate(true);

    nameBox = CCEditBox::create(nameTouchSize, CCScale9Sprite::create());
    if (nameBox) {
        // The box stays out of sight and only brings up the keyboard; nameLabel shows the text,
        // and touches are tested against the plate.
        nameBox->setScale(0);
        nameBox->setPosition(nameTouchCentre);
        nameBox->setFontColor(CCColorRGB8{0, 0, 0});
        nameBox->setPlaceholder(StringDatabase::getInstance()->getText("DEFAULT_NAME_M").c_str());
        nameBox->setText(name.c_str());
        nameBox->setMaxLength(maxNameLength());
        nameBox->setReturnType(1);
        nameBox->setDelegate(this);
        nameBox->setTouchPriority(-6);
        nameBox->setVisible(false);
        addChild(nameBox);
    }
    buildArrows(0.3f * win.height);

    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    return true;
}

// Replaces the arrow group with one for the figure and currentCategory, so the category has to be
// set first. The new group starts without the old one's settings, which is why the enabled flag
// and tutorial callback are given again.
void CustomizationScreen::buildArrows(float y)
{
    if (arrows)
        arrows->removeFromParent(true);
    arrows = CustomizationArrowButtonsGroup::create(body, currentCategory);
    if (!arrows)
        return;
    arrows->enabled = arrowsEnabled;
    arrows->onTutorialDone = [this] { advanceTutorial(); };
    arrows->setPosition(CCPoint2D(mirrorFrame ? mirrorFrame->getPositionX() : winSize().width * 0.75f, y));
    addChild(arrows, -5);
}

// Fits the three plate images around the label; call it again whenever the label's text or font
// size changes. The caps keep their size and the middle stretches: label 200, frame 360 and caps
// of 20 give a plate of 272 and a middle of 232, with the caps centred 126 to either side.
void CustomizationScreen::layoutNamePlate(bool shiftDown)
{
    if (!nameLabel || !plateMiddle)
        return;
    const float frameWidth = mirrorFrame ? mirrorFrame->getContentSize().width : 360.0f;
    const float capLeft = plateLeft ? plateLeft->getContentSize().width : 0.0f;
    const float capRight = plateRight ? plateRight->getContentSize().width : 0.0f;
    float plateWidth = nameLabel->getContentSize().width + frameWidth / 5;
    // Keeps a short name from shrinking the plate too far: with a frame of 360, an empty label
    // gives 72, which is raised to 90.
    if (!shiftDown)
        plateWidth = std::max(plateWidth, frameWidth / 4);
    const CCPoint2D at(nameLabel->getPositionX(), nameLabel->getPositionY() - 2);
    const CCSize2D middle = plateMiddle->getContentSize();
    // Caps wider than the whole plate would make this negative and flip the middle, so it stops at
    // 0.
    const float middleWidth = std::max(0.0f, plateWidth - capLeft - capRight);
    plateMiddle->setPosition(at);
    if (middle.width > 0)
        plateMiddle->setScaleX(middleWidth / middle.width);
    if (plateLeft)
        plateLeft->setPosition(CCPoint2D(at.x - plateWidth / 2 + capLeft / 2, at.y));
    if (plateRight)
        plateRight->setPosition(CCPoint2D(at.x + middleWidth / 2 + capRight / 2, at.y));
    // The first layout lowers the touch area by 0.6 of the plate's height, 30 for a height of 50;
    // layouts after an edit centre it on the plate.
    nameTouchCentre = CCPoint2D(at.x, shiftDown ? at.y - 0.6f * middle.height : at.y);
    nameTouchSize = CCSize2D(plateWidth, middle.height);
}

CCRect2D CustomizationScreen::getNameTouchRect() const
{
    return CCRect2D(nameTouchCentre.x - nameTouchSize.width / 2, nameTouchCentre.y - nameTouchSize.height / 2,
                    nameTouchSize.width, nameTouchSize.height);
}

bool CustomizationScreen::namePlateHit(CCTouch* touch) const
{
    if (!plateLeft || !touch)
        return false;
    // The left cap's box widened by the middle and the right cap.
    CCRect2D box = plateLeft->getBoundingBox();
    // The pieces stand edge to edge, so the widths add up to the whole plate: 20 + 232 + 20 = 272.
    box.size.width += (plateMiddle ? plateMiddle->getContentSize().width * plateMiddle->getScaleX() : 0.0f) +
                      (plateRight ? plateRight->getContentSize().width : 0.0f);
    return box.containsPoint(const_cast<CustomizationScreen*>(this)->touchToLocal(touch));
}

void CustomizationScreen::onEnter()
{
    OfficeScene::onEnter();
    // Picks up a step that was finished before the scene came on stage.
    advanceTutorial();
}

bool CustomizationScreen::touchBegan(CCTouch* touch, CCEvent*)
{
    // The arrows get the touch first; a press they take does not count as a press on a tab.
    arrowTouch = arrows && arrows->touchBegan(touch);
    if (!arrowTouch) {
        for (CustomizationCategoryTab* tab : categoryTabs)
            if (tab->containsTouch(touch)) {
                // Only the press is noted. The tab is chosen on release, so the finger may slide
                // to another one.
                tabPressed = true;
                break;
            }
    }
    if (nameBox && nameBox->isEnabled() && namePlateHit(touch))
        nameBox->openKeyboard(nullptr, 0);
    // Claiming the touch is what makes touchEnded arrive for it.
    return true;
}

// Makes the tab current and shows its category. A null tab, from a release outside the tabs, puts
// the highlight back on the current one and changes nothing else.
void CustomizationScreen::chooseTab(CustomizationCategoryTab* tab)
{
    for (CustomizationCategoryTab* each : categoryTabs)
        each->setSelected(false);
    if (!tab) {
        if (currentTab)
            currentTab->setSelected(true);
        return;
    }
    tab->setSelected(true);
    TutorialManager::sharedManager()->setStepStatus(2, 2);
    // Comes before the next calls, because both buildArrows and the table's refresh read the
    // current category.
    currentCategory = tab->getCategory()->id;
    buildArrows(0.26f * winSize().height);
    currentTab = tab;
    if (itemsTable)
        itemsTable->refresh(false);
    AudioManager::getInstance()->playEffect(kSoundButton);
}

void CustomizationScreen::touchEnded(CCTouch* touch, CCEvent*)
{
    if (tabPressed) {
        tabPressed = false;
        // Searched again at the release point, which may be over a different tab than the press,
        // or over none.
        CustomizationCategoryTab* under = nullptr;
        for (CustomizationCategoryTab* tab : categoryTabs)
            if (tab->containsTouch(touch)) {
                under = tab;
                break;
            }
        chooseTab(under);
    }
    if (arrows)
        arrows->touchEnded();
    arrowTouch = false;
    for (CustomizationColorTab* tab : colourTabs) {
        if (!tab->isSelected() && tab->containsTouch(touch)) {
            AudioManager::getInstance()->playEffect(kSoundButton);
            selectItem(tab->getItem());
            if (itemsTable)
                itemsTable->refresh(true);
            // Leaving the loop here is required: selectItem and refresh both rebuild colourTabs,
            // so the iterator and the tab are no longer valid.
            break;
        }
    }
    if (nameBox && getNameTouchRect().containsPoint(touchToLocal(touch)))
        nameBox->touchBegan(touch, nullptr);
    // Runs after each touch, so a step completed by this one leads straight to the next.
    advanceTutorial();
}

// Replaces the column of colour tabs with one for the given piece's group, marking that piece as
// selected. The old tabs go first, so a null or ungrouped piece leaves none.
void CustomizationScreen::showColourTabs(CustomizationItem* item)
{
    bool enabled = true;
    // A lock set by the tutorial must survive the rebuild, so the old tabs' state is carried over;
    // without old tabs the new ones start enabled.
    if (!colourTabs.empty())
        enabled = colourTabs.front()->enabled;
    for (CustomizationColorTab* tab : colourTabs)
        tab->removeFromParent(true);
    colourTabs.clear();
    if (!item || item->groupKey == -1)
        return;
    const std::vector<CustomizationItem*>* group = ProfileManager::getInstance()->getConfiguratorGroup(item->groupKey);
    // A group of one offers no choice, so it gets no tabs.
    if (!group || group->size() < 2)
        return;
    // Sorts a copy, as the manager's own group must keep its order.
    std::vector<CustomizationItem*> sorted = *group;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CustomizationItem* a, const CustomizationItem* b) { return a->colorId < b->colorId; });
    float y = categoryTabs.empty() ? 0.9f * winSize().height : categoryTabs.front()->getPositionY();
    for (CustomizationItem* each : sorted) {
        CustomizationColorTab* tab = CustomizationColorTab::create(each, each == item);
        if (!tab)
            continue;
        const CCSize2D s = tab->getContentSize();
        // y is the upper edge of the next tab: from 700, a tab 60 high is centred at 670 and the
        // next starts at 640.
        tab->setPosition(CCPoint2D(418 + s.width / 2, y - s.height / 2));
        y -= s.height;
        tab->enabled = enabled;
        addChild(tab, -5);
        colourTabs.push_back(tab);
    }
}

// Puts a piece on the figure; both the table and the colour tabs come through here. It does not
// refresh the table, which the callers do afterwards.
void CustomizationScreen::selectItem(CustomizationItem* item)
{
    if (!item)
        return;
    showColourTabs(item);
    // A new head changes the colour index before applyPart uses it; other pieces keep the index of
    // the head in place.
    if (item->categoryId == 0)
        colourIndex = item->headType;
    if (body) {
        body->applyPart(item, colourIndex);
        if (arrows)
            arrows->updateForItem(item);
        body->moveLayer(item->categoryId, CCPoint2D(0, 0));
    }
}

// Starts the next tutorial step once the one before it has status 2. At most one step starts per
// call, since the first trigger that succeeds returns.
void CustomizationScreen::advanceTutorial()
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (!tutorial)
        return;
    const int first = tutorial->stepStatus(1);
    // Being on this screen completes step 1, whether its status was 1 or already 2.
    if (first == 1 || first == 2) {
        tutorial->setStepStatus(1, 2);
        if (tutorial->trigger(2))
            return;
    }
    // With step 3 at status 2, for example, step 4 is tried; steps 2 to 4 can lead on to 3 to 5.
    for (int n = 2; n <= 4; ++n)
        if (tutorial->stepStatus(n) == 2 && tutorial->trigger(n + 1))
            return;
}

void CustomizationScreen::goBack()
{
    // An open popup takes the back action, and the screen stays.
    if (currentPopup) {
        currentPopup->onBack();
        return;
    }
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (profile)
        profile->logCosmeticChanges();
    DetectiveBody::commitChanges();
    writeGameTrace("mirror left");
    // If no office can be made the mirror stays open, though the changes are already committed.
    if (Office* office = Office::create(Office::kModePlain, nullptr, false))
        CCDirector::instance()->replaceScene(OfficeScene::sceneFor(office));
}

bool CustomizationScreen::handleEvent(MinigameEvent* event)
{
    if (event && event->getId() == kEventCustomizationCategoryCheck) {
        // Only the shown category's tab is recounted, and the event is not handed on to the base
        // class.
        if (currentTab)
            currentTab->recountNewMarker();
        return false;
    }
    return OfficeScene::handleEvent(event);
}

void CustomizationScreen::onPopupClosed(OfficePopup* popup)
{
    OfficeScene::onPopupClosed(popup);
    // Touches come back whichever popup was closed.
    if (itemsTable)
        itemsTable->setTableTouchEnabled(true);
}

void CustomizationScreen::editingBegan(CCEditBox* box)
{
    CCLog("editBox %p DidBegin !", static_cast<void*>(box));
}

void CustomizationScreen::editingEnded(CCEditBox* box)
{
    CCLog("editBox %p DidEnd !", static_cast<void*>(box));
}

// Mirrors the typing on the plate. The profile keeps the old name until returnPressed accepts the
// new one.
void CustomizationScreen::textChanged(CCEditBox* box, const std::string& text)
{
    CCLog("editBox %p TextChanged, text: %s ", static_cast<void*>(box), text.c_str());
    if (!nameLabel)
        return;
    nameLabel->setString(text.c_str());
    // The size switch counts bytes, so wide scripts shrink sooner.
    nameLabel->setFontSize(text.size() < 15 ? 40.0f : 30.0f);
    // Follows the font change because the plate is measured from the label's final size.
    layoutNamePlate(false);
}

void CustomizationScreen::returnPressed(CCEditBox* box)
{
    // A missing box or null text is treated like an empty name.
    const std::string text = box && box->getText() ? box->getText() : "";
    if (text.empty()) {
        StringDatabase* strings = StringDatabase::getInstance();
        engineMessageBox(strings->getText("P_SHORTNAME_T").c_str(), strings->getText("P_SHORTNAME_HEADER").c_str());
        // An empty name is refused: the profile is left alone, and the keyboard is reopened from a
        // timer instead of inside this callback.
        scheduleCallbackOnce(static_cast<CCTimerCallback>(&CustomizationScreen::reopenKeyboard), 0.0f);
        return;
    }
    if (nameLabel)
        nameLabel->setString(text.c_str());
    if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
        profile->setString(ProfileValueName, text);
    layoutNamePlate(false);
}

void CustomizationScreen::reopenKeyboard(float)
{
    if (nameBox)
        nameBox->openKeyboard(nullptr, 0);
}

// Covers the colour tabs shown now; later ones inherit the state in showColourTabs.
void CustomizationScreen::setAllTabsEnabled(bool on)
{
    for (CustomizationCategoryTab* tab : categoryTabs)
        tab->enabled = on;
    for (CustomizationColorTab* tab : colourTabs)
        tab->enabled = on;
}

void CustomizationScreen::setTabEnabled(int categoryId, bool on)
{
    for (CustomizationCategoryTab* tab : categoryTabs)
        if (tab->getCategory()->id == categoryId)
            tab->enabled = on;
}

CCRect2D CustomizationScreen::tabRect(int categoryId) const
{
    for (CustomizationCategoryTab* tab : categoryTabs)
        if (tab->getCategory()->id == categoryId) {
            const CCSize2D s = tab->getContentSize();
            // The tab's position is its top left corner while a rectangle starts at the lower
            // left: y 700 with height 60 gives 640. An unknown category gets an empty rectangle.
            return CCRect2D(tab->getPositionX(), tab->getPositionY() - s.height, s.width, s.height);
        }
    return CCRect2D();
}

CCRect2D CustomizationScreen::itemCellRect(int itemId) const
{
    if (!itemsTable)
        return CCRect2D();
    CCRect2D rect = itemsTable->itemRect(itemId);
    rect.origin.y += 3;
    rect.size.height += 2;
    return rect;
}

void CustomizationScreen::setTableScrollEnabled(bool on)
{
    if (itemsTable)
        itemsTable->setScrollEnabled(on);
}

void CustomizationScreen::setArrowsEnabled(bool on)
{
    // Kept here too, because changing category creates a new arrow group that must start with the
    // same setting.
    arrowsEnabled = on;
    if (arrows)
        arrows->enabled = on;
}

void CustomizationScreen::removeTutorialNodesAfter(float delay, int stepValue)
{
    // The timer callback receives only a time, so the step travels in this member; a later call
    // overwrites it.
    pendingTutorialStep = stepValue;
    scheduleCallbackOnce(static_cast<CCTimerCallback>(&CustomizationScreen::removeTutorialNodes), delay);
}

void CustomizationScreen::removeTutorialNodes(float)
{
    // Each pass removes the node it found, so the loop clears several dimmers with the same tag
    // and then ends.
    while (CCNode* dimmer = findChildByTag(kTutorialDimmerTag))
        dimmer->removeFromParent(true);
    if (pendingTutorialStep != 5)
        return;
    // The last mirror step points the way out: the pause button.
    TutorialPieces::removeAllWithTag(this, TutorialManager::kPointerTag);
    if (TutorialArrow* arrow = TutorialArrow::create(1)) {
        arrow->setPosition(TopBar::getPauseButtonPosition());
        addChild(arrow, TutorialManager::kPointerZ, TutorialManager::kPointerTag);
    }
}

// Sets which controls work during a step and points the hand at its target. Steps not listed here
// change nothing.
void CustomizationScreen::prepareTutorialStep(int stepId, TutorialPieces& pieces)
{
    constexpr int kFirstTab = 1;
    constexpr int kFirstItem = 13;
    switch (stepId) {
    case 2:
        TopBar::disableMenu();
        setAllTabsEnabled(false);
        // Must follow the call that disables all tabs, which would otherwise switch this one off
        // again.
        setTabEnabled(kFirstTab, true);
        setItemCellsEnabled(false);
        setTableScrollEnabled(false);
        pieces.windowAndHand(tabRect(kFirstTab), 1);
        break;
    case 3:
        setAllTabsEnabled(false);
        setItemCellsEnabled(false);
        // With the cells disabled, this id is the one the table still lets through; a touch on it
        // completes the step.
        setTutorialItemIndex(kFirstItem);
        // Holding the list still keeps the highlighted rectangle over its row.
        setTableScrollEnabled(false);
        setArrowsEnabled(false);
        pieces.windowAndHand(itemCellRect(kFirstItem), 1);
        break;
    case 4: {
        setAllTabsEnabled(false);
        setItemCellsEnabled(false);
        setTableScrollEnabled(false);
        setArrowsEnabled(true);
        const CCRect2D area = mirrorRect();
        pieces.windowAndHand(area, 1);
        // Lowers the hand from its default place by 0.4 of the area's height, 180 for an area 450
        // high.
        if (pieces.pointer)
            pieces.pointer->setPositionY(pieces.pointer->getPositionY() - 0.4f * area.size.height);
        break;
    }
    case 5:
        // The last step gives back what the earlier ones locked, including the menu.
        setAllTabsEnabled(true);
        setItemCellsEnabled(true);
        setTableScrollEnabled(true);
        setArrowsEnabled(true);
        TopBar::enableMenu();
        // The value 5 makes removeTutorialNodes add the arrow at the pause button after 30
        // seconds.
        removeTutorialNodesAfter(30.0f, 5);
        break;
    default:
        break;
    }
}

CCRect2D CustomizationScreen::mirrorRect()
{
    const CCSize2D win = winSize();
    // Tests both dimensions, so orientation does not matter. The match is exact: a side of 1025
    // falls through to the last rectangle.
    auto side = [&](float v) { return win.width == v || win.height == v; };
    // A 1024 by 768 window takes this branch, while 2048 by 1024 is kept out of it by the second
    // test.
    if (side(1024) && !side(2048))
        return CCRect2D(490, 155, 475, 510);
    if (side(1136) || side(2272))
        return CCRect2D(570, 127, 420, 450);
    return CCRect2D(483, 127, 420, 450);
}
