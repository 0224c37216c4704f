// A header under which the shop groups a category's list (a row of "shop_subgroups").
#pragma once
#include <string>

struct ShopSubgroup {
    int id = -1;
    std::string name;  // string-table key
    int value = 0;     // list order
};
