// The office's reward popups: the end-game congratulations, the daily bonus, the rating request (the idle
// chain's steps after the newspaper article), the evidence backpack and the phone's rewarded video.
#include "game/office/Office.h"

#include "game/foundation/AudioManager.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/foundation/Settings.h"
#include "game/office/ConsecutiveRewardPopup.h"
#include "game/office/InAppFrame.h"
#include "game/office/ResourceBackpack.h"
#include "game/shop/AdsInfoPopup.h"
#include "game/shop/EndGamePopup.h"
#include "game/shop/RewardedAdConfirmationPopup.h"
#include "game/ui/TopBar.h"
#include "platform/IOSWrapper.h"

namespace {
constexpr int kStateBackpack = 7;
constexpr int kStateDailyReward = 11;
constexpr int kStateRating = 12;
constexpr int kStateEndGame = 13;
constexpr int kTapSound = 63;
constexpr float kOpenDelay = 0.1f;

PlayerProfile* profile() { return ProfileManager::getInstance()->getCurrentProfile(); }
} // namespace

// Tries the end-game popup, the daily bonus and the rating request in that order and returns true
// once one is open. A false result means that this rest shows none of them.
bool Office::showRewardPopupAtRest()
{
    PlayerProfile* p = profile();
    if (!p)
        return false;
    if (p->getInt(ProfileValueShowEndGamePopup) >= 1) {
        // The request is cleared before the popup is made, so one that can't be created is not
        // tried again, and the daily bonus gets its turn.
        p->setInt(ProfileValueShowEndGamePopup, 0);
        // Saved at rest, so that the popup is not shown again on the next launch.
        savePending = true;
        if (EndGamePopup* popup = EndGamePopup::create(this)) {
            showRewardPopup(popup, kStateEndGame);
            return true;
        }
    }
    // The play day is updated just when no end-game popup was shown. After one, the day is left
    // for a later rest.
    if (p->updatePlayDay() && showDailyReward())
        return true;
    if (!p->isRatePromptPostponed())
        return showRatingRequest();
    return false;
}

// Shared opening for the three idle rewards. The popup must not be null; it is recorded as
// current, together with its state, before it opens.
void Office::showRewardPopup(StandardOfficePopup* popup, int state)
{
    readyForIdle = false;
    setTouchEnabled(false);
    addChild(popup, popupZ());
    currentPopup = popup;
    officeState = state;
    popup->open(kOpenDelay);
}

bool Office::showDailyReward()
{
    ConsecutiveRewardPopup* popup = ConsecutiveRewardPopup::create(this);
    if (!popup)
        return false;
    showRewardPopup(popup, kStateDailyReward);
    return true;
}

bool Office::showRatingRequest()
{
    InAppFrame* frame = InAppFrame::create(this, InAppFrameRateGame, "");
    if (!frame)
        return false;
    showRewardPopup(frame, kStateRating);
    return true;
}

void Office::openBackpack()
{
    AudioManager::getInstance()->playEffect(kTapSound);
    ResourceBackpack* backpack = ResourceBackpack::create(this);
    // Checked before touches are turned off, so a backpack that can't be created leaves the office
    // usable.
    if (!backpack)
        return;
    setTouchEnabled(false);
    readyForIdle = false;
    addChild(backpack, popupZ());
    currentPopup = backpack;
    officeState = kStateBackpack;
    backpack->open(0.0f);
}

void Office::offerPhoneVideo()
{
    PlayerProfile* p = profile();
    // The phone offers nothing until the profile has recorded a first ring.
    if (!p || p->getInt(ProfileValueEverHeardPhoneRing) == 0)
        return;
    if (IOSWrapper::isRewardedVideoAvailable()) {
        Settings* settings = Settings::getInstance();
        // German users are asked for confirmation first; for others the video starts directly.
        if (settings && settings->isGermanUser()) {
            if (RewardedAdConfirmationPopup* confirmation = RewardedAdConfirmationPopup::create(this)) {
                addChild(confirmation, popupZ());
                currentPopup = confirmation;
                confirmation->open(0.0f);
            }
        } else {
            IOSWrapper::showRewardedVideo();
        }
    }
    // The information popup is for the case where no video can be had. It also stays away while
    // another popup, a dialogue, the options or an item being placed has the office, which
    // includes a confirmation opened just above.
    if (currentPopup || placingItem || dialogFrame || IOSWrapper::isRewardedVideoAvailable() ||
        TopBar::isOptionsOpen())
        return;
    if (AdsInfoPopup* info = AdsInfoPopup::create(this)) {
        addChild(info, 1);
        currentPopup = info;
        info->open(0.0f);
    }
}
