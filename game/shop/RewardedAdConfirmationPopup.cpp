#include "game/shop/RewardedAdConfirmationPopup.h"

#include "game/ui/OfficeScene.h"
#include "platform/IOSWrapper.h"

using namespace engine;

namespace {
// The reverse of the purchase confirmation's pair.
const CCColorRGB8 kYesColour{155, 110, 83};
const CCColorRGB8 kNoColour{69, 71, 159};
} // namespace

RewardedAdConfirmationPopup* RewardedAdConfirmationPopup::create(OfficeScene* owner)
{
    auto* popup = new RewardedAdConfirmationPopup(owner);
    return finishCreate(popup, popup->buildQuestion("REWARDED_AD_CONFIRMATION_H", "REWARDED_AD_CONFIRMATION_T",
                                                    kYesColour, kNoColour));
}

void RewardedAdConfirmationPopup::accept()
{
    if (!answerOnce())
        return;
    // The owner may free this popup: nothing of it is read after telling it.
    if (owner_)
        owner_->onPopupClosed(this);
    if (IOSWrapper::isRewardedVideoAvailable())
        IOSWrapper::showRewardedVideo();
}
