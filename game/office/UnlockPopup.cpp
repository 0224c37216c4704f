#include "game/office/UnlockPopup.h"

#include "game/ui/OfficeScene.h"

UnlockPopup::UnlockPopup(OfficeScene* screen, int kind, int id)
    : TapClosingPopup(screen, OfficePopupUnlock), kind_(kind), id_(id)
{
}

UnlockPopup* UnlockPopup::create(OfficeScene* screen, int kind, int id)
{
    auto* popup = new UnlockPopup(screen, kind, id);
    return engine::finishCreate(popup, popup->initPopup(""));
}

void UnlockPopup::onClosed(engine::CCNode* node)
{
    OfficeScene* screen = owner_;
    // The screen may remove this popup; keep it for the rest of the call.
    retain();
    StandardOfficePopup::onClosed(node);
    if (screen)
        screen->showNextUnlockPopup();
    release();
}
