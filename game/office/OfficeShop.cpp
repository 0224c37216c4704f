// The office's shop button.
#include "game/office/Office.h"
#include "game/shop/ShopScreen.h"

void Office::updateShopCounter()
{
    if (shopButton)
        shopButton->updateCounter();
}
