// One page of the shop (a row of "shop_categories"); the id equals the BuyableKind of what it lists.
#pragma once
#include <string>
#include <vector>

class IBuyableObject;

class ShopCategory {
public:
    // 0 unlocked paints, 1 furniture, 2 decorations, 3 visible tools, 4 in-app offers (asking the store for
    // its product list); empty for any other id.
    std::vector<IBuyableObject*> getItems() const;
    // Recomputes hasNew: some listed object is not seen yet.
    bool hasNewItems();
    // Paints, furniture and decorations the player could buy right now; 0 for other categories.
    int countAffordable() const;

    int id = -1;
    std::string titleKey;   // page title and button label
    std::string iconFrame;  // the button's icon
    int order = 0;          // the button's place in the grid
    bool hasNew = false;    // the last answer of hasNewItems
};
