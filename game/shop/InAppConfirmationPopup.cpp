#include "game/shop/InAppConfirmationPopup.h"

#include "game/foundation/AudioManager.h"
#include "game/ui/OfficeScene.h"

InAppConfirmationPopup::InAppConfirmationPopup(OfficeScene* owner, bool toInAppPage)
    : TapClosingPopup(owner, OfficePopupInAppConfirmation), toInAppPage_(toInAppPage)
{
}

InAppConfirmationPopup* InAppConfirmationPopup::create(OfficeScene* owner, bool toInAppPage)
{
    auto* popup = new InAppConfirmationPopup(owner, toInAppPage);
    return engine::finishCreate(popup, popup->initPopup(""));
}

void InAppConfirmationPopup::accept()
{
    AudioManager::getInstance()->playEffect(63);
    OfficeScene* owner = owner_;
    if (!owner)
        return;
    retain();
    owner->onPopupClosed(this);
    if (owner->isIdle())
        owner->openShop(toInAppPage_);
    release();
}
