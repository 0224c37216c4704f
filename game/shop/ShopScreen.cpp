/*
 * Builds the shop popup, the button that opens it with its counters, and the category tiles inside
 * it. ShopScreen shows one page at a time: page 1 is the grid of categories, and a page from 2 up
 * is the item list of the category whose id is two less. Every change goes through showPage, which
 * tears down the old page before showGrid or showCategory fills the frame again. A tap on a tile
 * arrives in touchEnded, which turns it into a page number. The open popup is registered in the
 * current profile's shopScreen, and the destructor takes it out again. Opening the popup or a
 * category also moves the tutorial on through the owning Office.
 */
#include "game/shop/ShopScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "game/foundation/TunableValues.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCMenu.h"
#include "engine/core/CCMenuItem.h"
#include "engine/core/CCTouch.h"
#include "engine/render/CCLabelTTF.h"
#include "engine/render/CCShaderCache.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/frontend/TutorialManager.h"
#include "game/office/Office.h"
#include "game/shop/ShopCategory.h"
#include "game/shop/ShopItemsList.h"
#include "game/ui/DetSprite.h"
#include "game/ui/OfficeScene.h"
#include "game/ui/PopupBackgroundNode.h"
#include "game/ui/TopBar.h"

using namespace engine;

namespace {

const CCColorRGB8 kBrown{83, 61, 30};
constexpr int kTapSound = 63;

// One beat lasts 1.6 seconds: 0.8 up to scale 1.1 and 0.8 back to 1.0. It ends at the scale it
// began with, and the sine easing slows at both ends, so the loop shows no jump.
CCAction* pulseForever()
{
    return CCRepeatForever::create(CCSequence::createFromPair(CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.1f)),
                                                              CCEaseSineInOut::create(CCScaleTo::create(0.8f, 1.0f))));
}

bool anyCategoryHasNew()
{
    ProfileManager* manager = ProfileManager::getInstance();
    bool any = false;
    // The call stands to the left of the ||, so each category is asked even after one has already
    // answered yes.
    for (int i = 0; i < manager->countShopCategories(); ++i)
        if (ShopCategory* category = manager->getShopCategoryAt(i))
            any = category->hasNewItems() || any;
    return any;
}

int affordableCount(std::initializer_list<int> ids)
{
    // Ids with no category add nothing. With 2 affordable items in one category and 3 in another,
    // the result is 5.
    int count = 0;
    for (int id : ids)
        if (ShopCategory* category = ProfileManager::getInstance()->getShopCategory(id))
            count += category->countAffordable();
    return count;
}

} // namespace

// ---- NewItemMarker ----

NewItemMarker* NewItemMarker::create(bool paintForm)
{
    auto* marker = new NewItemMarker();
    if (!marker->CCNode::init()) {
        delete marker;
        return nullptr;
    }
    marker->autorelease();
    // If the frame is missing, the marker is still returned, as an empty node, so callers need to
    // check for null only for a failed init.
    if (DetSprite* sprite = DetSprite::createFromFrameName(paintForm ? "shop_new_badge_02.png" : "shop_new_badge.png")) {
        marker->setContentSize(sprite->getContentSize());
        marker->setAnchorPoint(CCPoint2D(0.5f, 0.5f));
        sprite->setPosition(CCPoint2D(sprite->getContentSize().width / 2, sprite->getContentSize().height / 2));
        marker->addChild(sprite);
    }
    return marker;
}

// ---- ShopCategoryButton ----

ShopCategoryButton* ShopCategoryButton::create(ShopCategory* category)
{
    auto* button = new ShopCategoryButton();
    // The null test comes first because build reads the category straight away. Until autorelease
    // the button is owned here, so a failure has to delete it.
    if (!category || !button->CCNode::init() || !button->build(category)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

// Children are laid out around (0, 0) as the tile's centre, and hitTest, the grid and
// categoryButtonRect all rely on that. Depth runs from the background at -2 through plate, icon
// and title to the new marker at 2 and the count badge at 3. A missing background or plate fails
// the build, while a missing icon or title is just left out.
bool ShopCategoryButton::build(ShopCategory* c)
{
    category = c;
    DetSprite* background = DetSprite::createFromFrameName("shop_slot_02.png");
    DetSprite* plate = DetSprite::createFromFrameName("shop_main_but.png");
    if (!background || !plate)
        return false;
    const CCSize2D bs = background->getContentSize();
    const CCSize2D ps = plate->getContentSize();
    addChild(background, -2);
    plate->setPosition(CCPoint2D(0, -bs.height / 15));
    addChild(plate, -1);
    DetSprite* icon = DetSprite::createFromFrameName(category->iconFrame);
    if (icon) {
        icon->setPosition(plate->getPosition());
        addChild(icon, 0);
    }
    DetLocalizedLabelTTF* title = DetLocalizedLabelTTF::createCentered(category->titleKey.c_str(), getBoldFontName(), 26);
    if (title) {
        title->setColor(kBrown);
        title->setPosition(CCPoint2D(0, bs.height / 3));
        addChild(title, 0);
    }
    if (category->hasNewItems())
        if (NewItemMarker* marker = NewItemMarker::create(false)) {
            const CCSize2D ms = marker->getContentSize();
            // Sets the marker inside the plate's lower right corner, then nudges it outwards by a
            // small share of the background size. For a plate 200 wide, a marker 40 wide and a
            // background 240 wide, x is 100 - 20 + 3 = 83 from the plate's centre.
            marker->setPosition(CCPoint2D(plate->getPositionX() + ps.width / 2 - ms.width / 2 + bs.width / 80,
                                          plate->getPositionY() - ps.height / 2 + ms.height / 2 + bs.height / 65));
            addChild(marker, 2);
        }
    // An empty category stays in the grid but is greyed, loses its plate and refuses touches. The
    // affordable count is asked for only when there are items, so such a tile gets no badge.
    if (category->getItems().empty()) {
        CCGLProgram* grey = CCShaderCache::instance()->getProgram(kShaderGrey);
        if (icon) {
            if (grey)
                icon->setShaderProgram(grey);
            icon->setOpacity(100);
        }
        if (title) {
            if (grey)
                title->setShaderProgram(grey);
            title->setOpacity(150);
        }
        plate->setVisible(false);
        enabled = false;
    } else if (const int count = category->countAffordable(); count > 0) {
        if (DetSprite* badge = DetSprite::createFromFrameName("game_flow_notification_bg.png")) {
            const CCSize2D gs = badge->getContentSize();
            // The badge's centre lies a quarter of its size inside the plate's upper left corner,
            // so a quarter of it hangs over each of the two edges.
            badge->setPosition(CCPoint2D(plate->getPositionX() + gs.width / 4 - ps.width / 2,
                                         plate->getPositionY() + ps.height / 2 - gs.height / 4));
            badge->startAction(pulseForever());
            addChild(badge, 3);
            // Sixteen characters hold any 32-bit int: at most eleven with the sign, plus the
            // terminator.
            char text[16];
            std::snprintf(text, sizeof(text), "%i", count);
            if (CCLabelTTF* label = CCLabelTTF::create(text, getBoldFontName(), 24)) {
                label->setPosition(CCPoint2D(gs.width / 2, gs.height / 2));
                // As a child of the badge, the number pulses together with it.
                badge->addChild(label);
            }
        }
    }
    // The grid uses this size as its column and row step, and hitTest as the touch area.
    setContentSize(bs);
    return true;
}

bool ShopCategoryButton::hitTest(CCTouch* touch)
{
    if (!enabled || !touch)
        return false;
    // The local origin is the tile's centre, so a tile 200 wide accepts x from -100 to 100. The
    // borders count as hits, and where two tiles share an edge the first one in categoryButtons
    // takes the touch.
    const CCPoint2D p = touchToLocal(touch);
    const CCSize2D s = getContentSize();
    return p.x >= -s.width / 2 && p.x <= s.width / 2 && p.y >= -s.height / 2 && p.y <= s.height / 2;
}

// ---- OpenShopButton ----

OpenShopButton* OpenShopButton::create()
{
    auto* button = new OpenShopButton();
    return finishCreate(button, button->init());
}

bool OpenShopButton::init()
{
    if (!SimpleButton::init())
        return false;
    // The image has to exist before the badge and the marker, because both are attached to it and
    // placed by its size.
    image = DetSprite::createFromFrameName("shop_button_all.png");
    if (!image)
        return false;
    addChild(image);
    // Counted as updateCounter counts, paints included, so the first update keeps the label.
    lastCount = affordableCount({1, 2, 0});
    if (lastCount > 0)
        addBadge(lastCount);
    updateNewMarker();
    setContentSize(image->getContentSize());
    return true;
}

// The badge and its label are found again by tag, so no pointers to them are kept. If the badge
// frame is missing nothing is added, and the next updateCounter with a count above zero tries
// again.
void OpenShopButton::addBadge(int count)
{
    DetSprite* badge = DetSprite::createFromFrameName("game_flow_notification_bg.png");
    if (!badge)
        return;
    const CCSize2D gs = badge->getContentSize();
    badge->setPosition(CCPoint2D(gs.width / 2, image->getContentSize().height - gs.height / 3));
    badge->startAction(pulseForever());
    image->addChild(badge, 0, kBadgeTag);
    char text[16];
    std::snprintf(text, sizeof(text), "%i", count);
    if (CCLabelTTF* label = CCLabelTTF::create(text, getBoldFontName(), 22)) {
        label->setPosition(CCPoint2D(gs.width / 2, gs.height / 2 + 1));
        badge->addChild(label, 0, kCountTag);
    }
}

// Brings the badge in line with the current count. Going from 0 to 3 adds it, 3 to 5 rewrites its
// label in place so the pulse goes on undisturbed, and 5 to 0 removes it. An unchanged count
// leaves the label alone.
void OpenShopButton::updateCounter()
{
    const int count = affordableCount({1, 2, 0});
    CCNode* badge = image->findChildByTag(kBadgeTag);
    if (count > 0) {
        if (!badge) {
            addBadge(count);
        } else if (count != lastCount) {
            if (auto* label = dynamic_cast<CCLabelTTF*>(badge->findChildByTag(kCountTag))) {
                char text[16];
                std::snprintf(text, sizeof(text), "%i", count);
                label->setString(text);
            }
        }
    } else if (badge) {
        badge->removeFromParent(true);
    }
    lastCount = count;
    updateNewMarker();
}

// Can be called at any time: the tag lookup keeps a second marker from being added, and the marker
// goes once no category has new items.
void OpenShopButton::updateNewMarker()
{
    if (anyCategoryHasNew()) {
        if (!image->findChildByTag(kMarkerTag))
            if (NewItemMarker* marker = NewItemMarker::create(false)) {
                const CCSize2D is = image->getContentSize();
                marker->setPosition(CCPoint2D(is.width / 2 + 12, is.height / 2 - 6));
                image->addChild(marker, 0, kMarkerTag);
            }
    } else if (CCNode* marker = image->findChildByTag(kMarkerTag)) {
        marker->removeFromParent(true);
    }
}

// ---- ShopScreen ----

ShopScreen::ShopScreen(OfficeScene* owner, int /*page*/, bool withBackButton)
    : StandardOfficePopup(owner), withBackButton_(withBackButton)
{
}

ShopScreen::~ShopScreen()
{
    // The profile may already point at a newer shop screen, so the pointer is cleared only if it
    // is still this one.
    PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile();
    if (profile && profile->shopScreen == this)
        profile->shopScreen = nullptr;
}

ShopScreen* ShopScreen::create(OfficeScene* owner, bool saveOnClose, int page, bool withBackButton)
{
    auto* shop = new ShopScreen(owner, page, withBackButton);
    // The profile is told about the screen only after build succeeds. A failed screen can then be
    // deleted without disturbing the pointer to an earlier one, since the destructor compares
    // before clearing.
    if (!shop->CCLayer::init() || !shop->build(saveOnClose, page)) {
        delete shop;
        return nullptr;
    }
    shop->autorelease();
    if (PlayerProfile* profile = ProfileManager::getInstance()->getCurrentProfile())
        profile->shopScreen = shop;
    return shop;
}

// The order matters: the frame comes first because the list area is measured from it, then the
// menu because the pages show or hide the back button, and only then the first page.
bool ShopScreen::build(bool saveOnClose, int page)
{
    saveOnClose_ = saveOnClose;
    const CCSize2D win = CCDirector::instance()->getWinSize();
    // Centres the frame in the space below the top bar. With a window 768 high and a bar of 68,
    // the centre is at 350.
    buildFrame("SHOP_NAME", CCPoint2D(win.width / 2, (win.height - TopBar::getCurrentSize().height) / 2), 920, 580);
    if (!frame_)
        return false;
    const CCSize2D inner = frame_->getInnerSize();
    const CCPoint2D centre = frame_->getInnerCentre();
    // Leaves 5 units free at each side and 2 at the top and bottom. The position is the list's
    // lower left corner, so an inner area of 900 by 560 gives a list of 890 by 556 starting 445
    // left of and 278 below the centre.
    listSize = CCSize2D(inner.width - 10, inner.height - 4);
    listPosition = CCPoint2D(centre.x - listSize.width / 2, centre.y - listSize.height / 2);

    CCMenu* menu = CCMenu::create();
    if (menu) {
        // A menu places itself at the middle of the screen by default; at zero its items can use
        // frame coordinates. Its depth of 3 keeps the buttons above the list and the tiles, which
        // are at 1.
        menu->setPosition(CCPoint2D(0, 0));
        menu->setTouchPriority(kMenuTouchPriority);
        frame_->addChild(menu, 3);
        closeItem = CCMenuItemSprite::create(DetSprite::createFromFrameName("x_button_01.png"),
                                             DetSprite::createFromFrameName("x_button_02.png"),
                                             DetSprite::createFromFrameName("x_button_01.png"), this,
                                             cc_menu_selector(ShopScreen::onCloseButton));
        if (closeItem) {
            CCSprite* piece = frame_->getPiece(3);
            const CCPoint2D at = piece ? piece->getPosition() : CCPoint2D(frame_->getContentSize().width, 0);
            closeItem->setPosition(CCPoint2D(at.x - 12, at.y));
            menu->addChild(closeItem);
        }
        if (withBackButton_) {
            backItem = CCMenuItemSprite::create(DetSprite::createFromFrameName("back_button_01.png"),
                                                DetSprite::createFromFrameName("back_button_02.png"),
                                                DetSprite::createFromFrameName("back_button_01.png"), this,
                                                cc_menu_selector(ShopScreen::onBackButton));
            if (backItem) {
                CCSprite* piece = frame_->getPiece(1);
                const CCPoint2D at = piece ? piece->getPosition() : CCPoint2D(0, 0);
                backItem->setPosition(CCPoint2D(at.x + 20, at.y));
                // Hidden until showCategory reveals it, since the grid has no page to go back to.
                backItem->setVisible(false);
                menu->addChild(backItem);
            }
        }
    }
    showPage(page);
    // Priority and mode are set before touches are switched on, so the popup is registered with
    // the right values.
    setTouchPriority(kTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    // The base version is named on purpose: this class's override would also switch the list and
    // the menu items.
    StandardOfficePopup::setTouchEnabled(true);
    return true;
}

// Asking for the category page already shown does nothing, but asking for page 1 again rebuilds
// the grid with fresh counts and markers.
void ShopScreen::showPage(int p)
{
    if (p != 1 && p == page_)
        return;
    if (page_ == 1) {
        for (ShopCategoryButton* button : categoryButtons)
            button->removeFromParent(true);
        categoryButtons.clear();
    } else if (list) {
        // A row's touch may turn the page from inside the list: the list goes once that touch returns.
        list->retain();
        list->removeFromParent(true);
        // Gives back the reference taken by the retain above, so the list is released with the
        // autorelease pool and not by this call.
        list->autorelease();
        list = nullptr;
    }
    // Set before the new page is built, because both page builders call into the office, and
    // itemRect and buttonRect answer by page_.
    page_ = p;
    if (p == 1) {
        showGrid();
        return;
    }
    // Undoes the offset added in touchEnded: page 5 is category id 3. An id with no category
    // leaves currentCategory null, and then both showCategory and refresh return early.
    ShopCategory* category = ProfileManager::getInstance()->getShopCategory(p - 2);
    currentCategory = category;
    showCategory(category);
}

void ShopScreen::showGrid()
{
    if (frame_)
        frame_->setTitleKey("SHOP_NAME");
    if (backItem)
        backItem->setVisible(false);
    ProfileManager* manager = ProfileManager::getInstance();
    std::vector<ShopCategory*> categories;
    for (int i = 0; i < manager->countShopCategories(); ++i)
        if (ShopCategory* category = manager->getShopCategoryAt(i))
            categories.push_back(category);
    // From here on a tile's index is its place in display order, not its category id. Categories
    // with equal order values have no guaranteed sequence among themselves.
    std::sort(categories.begin(), categories.end(),
              [](const ShopCategory* a, const ShopCategory* b) { return a->order < b->order; });
    const CCSize2D inner = frame_->getInnerSize();
    const CCPoint2D centre = frame_->getInnerCentre();
    CCSprite* middle = frame_->getPiece(5);
    const float middleX = middle ? middle->getPositionX() : centre.x;
    for (size_t j = 0; j < categories.size(); ++j) {
        ShopCategoryButton* button = ShopCategoryButton::create(categories[j]);
        if (!button)
            continue;
        const CCSize2D bs = button->getContentSize();
        // Three columns numbered -1, 0 and 1 around the middle, with rows filled from the top.
        // Index 4 gives column 0 and row 1: the middle of the second row, one tile height below
        // the first.
        const int column = static_cast<int>(j % 3) - 1;
        const int row = static_cast<int>(j / 3);
        button->setPosition(CCPoint2D(middleX + column * bs.width,
                                      centre.y + inner.height / 2 - 4 - bs.height / 2 - bs.height * row));
        // The tag carries the grid index, which is how setCategoryButtonEnabled and
        // categoryButtonRect find a tile.
        frame_->addChild(button, 1, kCategoryButtonTag + static_cast<int>(j));
        categoryButtons.push_back(button);
    }
    // The owner need not be an Office; other scenes simply skip the counter update.
    if (auto* office = dynamic_cast<Office*>(owner_))
        office->updateShopCounter();
}

void ShopScreen::showCategory(ShopCategory* category)
{
    if (!category)
        return;
    if (frame_)
        frame_->setTitleKey(category->titleKey.c_str());
    items = category->getItems();
    list = ShopItemsList::create(owner_, this, listPosition, items, listSize.width, listSize.height);
    if (list) {
        // The list takes touches at the same priority as the popup itself.
        list->setTouchPriority(kTouchPriority);
        frame_->addChild(list, 1);
    }
    if (withBackButton_ && backItem)
        backItem->setVisible(true);
    // The shop steps move on once the player has opened the category they point at.
    TutorialManager* tutorial = TutorialManager::sharedManager();
    // At most one step moves on per opening: 12 is looked at first, and 26 only if 12 is not at
    // status 1.
    int shown = 0;
    for (int step : {12, 26})
        if (!shown && tutorial->stepStatus(step) == 1)
            shown = step;
    if (!shown)
        return;
    // The status has to change before advanceTutorial, so that the office sees this step as
    // already passed.
    tutorial->setStepStatus(shown, 2);
    if (auto* office = dynamic_cast<Office*>(owner_))
        office->advanceTutorial();
}

// Reloads the open list in place after the category's items have changed. On the grid there is no
// list, so nothing happens even though currentCategory may still hold the last category visited.
void ShopScreen::refresh()
{
    if (!currentCategory || !list)
        return;
    items = currentCategory->getItems();
    list->reload(items);
}

// Only the grid is handled here; on a category page the list gets the row touches itself.
void ShopScreen::touchEnded(CCTouch* touch, CCEvent*)
{
    if (page_ != 1)
        return;
    for (ShopCategoryButton* button : categoryButtons)
        if (button->hitTest(touch)) {
            currentCategory = button->getCategory();
            AudioManager::getInstance()->playEffect(kTapSound);
            const int id = currentCategory->id;
            // showPage removes the tiles and clears the vector being looped over, so the id is
            // read beforehand and the return must follow at once. Id 4 opens page 6, while an id
            // of 5 or more has no page and just rebuilds the grid.
            showPage(id < 5 ? id + 2 : 1);
            return;
        }
}

// The flag is set before the owner is told, so a second call, even one made from inside
// onPopupClosed, returns at once. The tagged nodes belong to the parent and would outlive the
// popup if they were not removed here.
void ShopScreen::close()
{
    if (closing_)
        return;
    closing_ = true;
    if (CCNode* parent = getParent())
        for (int tag : {80001, 7999, 8000})
            if (CCNode* mark = parent->findChildByTag(tag))
                mark->removeFromParent(true);
    if (owner_)
        owner_->onPopupClosed(this);
}

// Moves the tutorial on only while step 11 or 25 is at status 1. Unlike showCategory, it leaves
// the step's status to the office.
void ShopScreen::onOpened(CCNode*)
{
    TutorialManager* tutorial = TutorialManager::sharedManager();
    if (tutorial->stepStatus(11) != 1 && tutorial->stepStatus(25) != 1)
        return;
    if (auto* office = dynamic_cast<Office*>(owner_))
        office->advanceTutorial();
}

// Goes from a category to the grid only if the screen was made with a back button. Otherwise, and
// from the grid, it closes the shop just as the close button does, with the sound and the optional
// save.
void ShopScreen::onBack()
{
    if (page_ != 1 && withBackButton_) {
        showPage(1);
        return;
    }
    onCloseButton(nullptr);
}

void ShopScreen::onCloseButton(CCObject*)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    // Saving happens here and not in close(), so code that calls close() directly gets no save.
    if (saveOnClose_)
        ProfileManager::getInstance()->saveCurrentProfile(false);
    close();
}

void ShopScreen::onBackButton(CCObject*)
{
    AudioManager::getInstance()->playEffect(kTapSound);
    onBack();
}

// The category tiles need no switch of their own, because their touches come through the popup's
// touchEnded.
void ShopScreen::setTouchEnabled(bool on)
{
    StandardOfficePopup::setTouchEnabled(on);
    if (list)
        list->setTouchEnabled(on);
    if (closeItem)
        closeItem->setEnabled(on);
    if (backItem)
        backItem->setEnabled(on);
}

void ShopScreen::scrollListTo(int entry, float duration)
{
    // The entry is remembered even when no list is open to scroll.
    scrolledEntry_ = entry;
    if (list)
        list->scrollToItem(entry, duration);
}

void ShopScreen::setAllItemsTouchEnabled()
{
    if (list)
        list->setAllItemsTouchEnabled();
}

void ShopScreen::setItemTouchEnabled(int n, bool on)
{
    if (list)
        list->setItemTouchEnabled(n, on);
}

void ShopScreen::setListScrollEnabled(bool on)
{
    if (list)
        list->setScrollEnabled(on);
}

// The flags live in the tiles, so the next rebuild of the grid starts again from what build chose
// for each category.
void ShopScreen::disableCategoryButtons()
{
    for (ShopCategoryButton* button : categoryButtons)
        button->enabled = false;
}

// Here n is the place in the grid, not a category id; categoryButtonIndex finds the place for an
// id. Off the grid no tile has the tag and the call does nothing.
void ShopScreen::setCategoryButtonEnabled(int n, bool on)
{
    if (auto* button = dynamic_cast<ShopCategoryButton*>(frame_ ? frame_->findChildByTag(kCategoryButtonTag + n) : nullptr))
        button->enabled = on;
}

void ShopScreen::setBackEnabled(bool on)
{
    if (backItem)
        backItem->setEnabled(on);
}

void ShopScreen::setCloseEnabled(bool on)
{
    if (closeItem)
        closeItem->setEnabled(on);
}

int ShopScreen::furnitureItemIndex(int id) const
{
    return list ? list->furnitureItemIndex(id) : 0;
}

CCRect2D ShopScreen::categoryButtonRect(int n) const
{
    CCNode* button = frame_ ? frame_->findChildByTag(kCategoryButtonTag + n) : nullptr;
    if (!button)
        return CCRect2D();
    // A tile's position is its centre, so half the size is taken off to get the lower left corner.
    // One of 200 by 160 at (300, 400) starts at (200, 320) in the frame, which is then converted
    // to world coordinates.
    const CCSize2D size = button->getContentSize();
    const CCPoint2D corner = frame_->localToWorld(
        CCPoint2D(button->getPositionX() - size.width / 2, button->getPositionY() - size.height / 2));
    return CCRect2D(corner, size);
}

namespace {
// The list's row rectangles hug the cell art; the tutorial's windows sit a little inside them.
CCRect2D insideRow(CCRect2D r)
{
    // An empty rectangle means there is nothing to show and has to stay empty; the shift would
    // turn it into one of -2 by -4.
    if (r.size.width <= 0 && r.size.height <= 0)
        return r;
    return CCRect2D(r.origin.x - 11, r.origin.y - 6, r.size.width - 2, r.size.height - 4);
}
} // namespace

CCRect2D ShopScreen::itemRect(int n) const
{
    // The grid has no rows, so there, or without a list, the answer is an empty rectangle.
    return page_ == 1 || !list ? CCRect2D() : insideRow(list->itemRect(n));
}

CCRect2D ShopScreen::buttonRect(int n) const
{
    return page_ == 1 || !list ? CCRect2D() : insideRow(list->buttonRect(n));
}

int ShopScreen::categoryButtonIndex(int categoryId) const
{
    for (size_t j = 0; j < categoryButtons.size(); ++j)
        if (categoryButtons[j]->getCategory() && categoryButtons[j]->getCategory()->id == categoryId)
            return static_cast<int>(j);
    // An unknown id gives 0, the same as the first tile.
    return 0;
}

int ShopScreen::rowOfItem(int itemId) const
{
    const int n = list ? list->shownIndexOfItem(itemId) : -1;
    // The list reports a missing item as -1; callers get the first row instead, so the result is
    // never negative.
    return n < 0 ? 0 : n;
}

void ShopScreen::scrollListToTop()
{
    if (list)
        list->scrollToTop();
}
