/*
 * Puts a Yes or No question to the player and, on Yes, reports the popup closed before asking an
 * idle owner to open the shop.
 */
#include "game/shop/InAppConfirmationPopup.h"

#include "game/ui/OfficeScene.h"

using namespace engine;

namespace {
const CCColorRGB8 kYesColour{83, 110, 155};
const CCColorRGB8 kNoColour{159, 71, 69};
} // namespace

InAppConfirmationPopup::InAppConfirmationPopup(OfficeScene* owner, bool toInAppPage)
    : YesNoOfficePopup(owner), toInAppPage_(toInAppPage)
{
}

InAppConfirmationPopup* InAppConfirmationPopup::create(OfficeScene* owner, bool toInAppPage)
{
    auto* popup = new InAppConfirmationPopup(owner, toInAppPage);
    return finishCreate(popup,
                        popup->buildQuestion("IN_APP_CONFIRMATION_H", "IN_APP_CONFIRMATION_T", kYesColour, kNoColour));
}

void InAppConfirmationPopup::accept()
{
    if (!answerOnce())
        return;
    // The owner may drop this popup: what Yes needs is read first.
    OfficeScene* owner = owner_;
    const bool toInAppPage = toInAppPage_;
    if (!owner)
        return;
    // Holds an extra reference across the calls below, because onPopupClosed may give up the one
    // that kept this object alive.
    retain();
    owner->onPopupClosed(this);
    if (owner->isIdle())
        owner->openShop(toInAppPage);
    release();
}
