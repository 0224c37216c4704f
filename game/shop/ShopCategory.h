// One page of the shop (a row of "shop_categories"); the id equals the BuyableKind of what it lists.
#pragma once
#include <string>

class ShopCategory {
public:
    int id = -1;
    std::string titleKey;   // page title and button label
    std::string iconFrame;  // the button's icon
    int kind = 0;           // 0 paints, 1 furniture, 2 decorations; also the button's place in the grid
    bool hasNew = false;    // the last answer of the new-items check
};
