// Asks before a rewarded advert plays (players under the German rule). Only its buttons end it: Yes starts the
// video when one is still available, No does nothing more; the back action leaves it open.
#pragma once
#include "game/shop/YesNoOfficePopup.h"

class RewardedAdConfirmationPopup : public YesNoOfficePopup {
public:
    static RewardedAdConfirmationPopup* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupRewardedAdConfirmation; }
    void onBack() override {}

    // Sound 63, the owner removes the popup, then the video when available. Once.
    void accept() override;

private:
    explicit RewardedAdConfirmationPopup(OfficeScene* owner) : YesNoOfficePopup(owner) {}
};
