// The shop: a popup whose first page is a grid of category buttons and whose pages 2 to 6 list one category's
// items (page 6 is the in-app page). The current profile points to the open screen while it lives.
#pragma once
#include <vector>

#include "game/ui/OfficePopup.h"
#include "game/ui/SimpleButton.h"

namespace engine {
class CCMenuItemSprite;
class CCSprite;
class CCTouch;
class CCEvent;
}
class DetLocalizedLabelTTF;
class IBuyableObject;
class ShopCategory;
class ShopItemsList;

// The "new" badge of a category, a row or the office's shop button.
class NewItemMarker : public engine::CCNode {
public:
    static NewItemMarker* create(bool paintForm);
};

// One button of the grid page: icon, title, new marker and the count of things the player can afford.
class ShopCategoryButton : public engine::CCNode {
public:
    static ShopCategoryButton* create(ShopCategory* category);
    // False while disabled; else whether the touch lies in the button's rectangle centred on its origin.
    bool hitTest(engine::CCTouch* touch);

    ShopCategory* getCategory() const { return category; }
    bool enabled = true;

private:
    bool build(ShopCategory* category);
    ShopCategory* category = nullptr;
};

// The office's shop button with the affordable count and the new-item marker.
class OpenShopButton : public SimpleButton {
public:
    static constexpr int kBadgeTag = 123;
    static constexpr int kMarkerTag = 124;
    static constexpr int kCountTag = 125;
    static OpenShopButton* create();
    bool init() override;
    // Recounts furniture, decorations and paints the player can afford and redraws the badges.
    void updateCounter();
    int getLastCount() const { return lastCount; }
    engine::CCSprite* getImage() const { return image; }

private:
    void addBadge(int count);
    void updateNewMarker();
    engine::CCSprite* image = nullptr;
    int lastCount = 0;
};

class ShopScreen : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -7000;
    static constexpr int kMenuTouchPriority = -7001;
    static constexpr int kCategoryButtonTag = 7260;

    static ShopScreen* create(OfficeScene* owner, bool saveOnClose, int page, bool withBackButton);
    ~ShopScreen() override;

    int getPopupType() override { return OfficePopupShop; }
    // Page 1 is the grid; 2 to 6 the category page - 2. The same category page twice does nothing.
    void showPage(int page);
    // Reloads the items of the current category into the list.
    void refresh();
    void close() override;
    // Opened over the office while a shop step points at its button: the next step points inside.
    void onOpened(engine::CCNode* node) override;
    void onBack() override;
    void setTouchEnabled(bool on) override;
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    void scrollListTo(int entry, float duration);
    void setAllItemsTouchEnabled();
    void setItemTouchEnabled(int n, bool on);
    void setListScrollEnabled(bool on);
    void disableCategoryButtons();
    void setCategoryButtonEnabled(int n, bool on);
    void setBackEnabled(bool on);
    void setCloseEnabled(bool on);
    int furnitureItemIndex(int id) const;
    // For the tutorial, in screen coordinates; zero rectangles when the page lacks the element.
    engine::CCRect2D categoryButtonRect(int n) const;
    engine::CCRect2D itemRect(int n) const;
    engine::CCRect2D buttonRect(int n) const;
    // The grid position of the category's button; 0 without it.
    int categoryButtonIndex(int categoryId) const;
    // The shown index of the office item's row entry; 0 without it.
    int rowOfItem(int itemId) const;
    void scrollListToTop();

    int getPage() const { return page_; }
    bool hasBackButton() const { return withBackButton_; }
    int getScrolledEntry() const { return scrolledEntry_; }
    ShopItemsList* getList() const { return list; }
    ShopCategory* getCurrentCategory() const { return currentCategory; }
    const std::vector<ShopCategoryButton*>& getCategoryButtons() const { return categoryButtons; }
    engine::CCMenuItemSprite* getBackItem() const { return backItem; }
    engine::CCMenuItemSprite* getCloseItem() const { return closeItem; }

private:
    ShopScreen(OfficeScene* owner, int page, bool withBackButton);
    bool build(bool saveOnClose, int page);
    void showGrid();
    void showCategory(ShopCategory* category);
    void onCloseButton(engine::CCObject*);
    void onBackButton(engine::CCObject*);

    int page_ = 0;
    bool withBackButton_;
    bool saveOnClose_ = false;
    bool closing_ = false;
    int scrolledEntry_ = -1;
    std::vector<ShopCategoryButton*> categoryButtons;
    ShopItemsList* list = nullptr;
    ShopCategory* currentCategory = nullptr;
    std::vector<IBuyableObject*> items;
    engine::CCPoint2D listPosition;
    engine::CCSize2D listSize;
    engine::CCMenuItemSprite* closeItem = nullptr;
    engine::CCMenuItemSprite* backItem = nullptr;
};
