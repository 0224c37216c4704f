#include "game/frontend/UpdatePopup.h"

UpdatePopup::UpdatePopup(OfficeScene* owner) : TapClosingPopup(owner, OfficePopupUpdate) {}

UpdatePopup* UpdatePopup::create(OfficeScene* owner)
{
    auto* popup = new UpdatePopup(owner);
    return engine::finishCreate(popup, popup->initPopup("UPDATE_POPUP_H", 700.0f, 580.0f));
}
