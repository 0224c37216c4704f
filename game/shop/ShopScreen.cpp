#include "game/shop/ShopScreen.h"

ShopScreen::ShopScreen(OfficeScene* owner, int page, bool withBackButton)
    : TapClosingPopup(owner, OfficePopupShop), page_(page), withBackButton_(withBackButton)
{
}

ShopScreen* ShopScreen::create(OfficeScene* owner, bool, int page, bool withBackButton)
{
    auto* shop = new ShopScreen(owner, page, withBackButton);
    return engine::finishCreate(shop, shop->initPopup("", 640.0f, 480.0f));
}

void ShopScreen::scrollListTo(int entry, float)
{
    scrolledEntry_ = entry;
}
