// The office's promotional offer after a solved case: whether one is due, which one of the series comes next,
// and what its popup or the purchase it started leaves behind when it closes.
#include "game/foundation/Case.h"
#include "game/foundation/GameResources.h"
#include "game/foundation/GameTrace.h"
#include "game/foundation/PlayerProfile.h"
#include "game/foundation/ProfileManager.h"
#include "game/office/InAppFrame.h"
#include "game/office/Office.h"
#include "game/shop/InAppPromoPopup.h"
#include "game/shop/InAppPurchaseObject.h"
#include "platform/AnalyticsEvent.h"
#include "platform/IOSWrapper.h"

namespace {

constexpr int kNoMorePromos = 8;
constexpr int kNewspaperCaseType = 2;
constexpr int kHeadlineCase = 6;

PlayerProfile* currentProfile() { return ProfileManager::getInstance()->getCurrentProfile(); }

bool offerAvailable(int kind)
{
    InAppPurchaseObject* offer = ProfileManager::getInstance()->getInAppProduct(kind);
    return offer && offer->isInUse();
}

} // namespace

// Asking is not free of effects: the call may restart or end the offer series in the profile. The
// office must hold a case that is solved, and solved in this run.
bool Office::isPromoDue()
{
    PlayerProfile* p = currentProfile();
    if (!p)
        return false;
    // Runs once per profile, as the flag is set at the end. A series that had already ended (8)
    // starts again from 0 with the purchase forgotten.
    if (!p->hadSecondPromo) {
        if (p->lastSeenPromo == kNoMorePromos) {
            p->lastSeenPromo = 0;
            p->hasBoughtPromo = false;
        }
        p->hadSecondPromo = true;
    }
    if (p->lastSeenPromo == kNoMorePromos)
        return false;
    Case* c = caseRecord;
    if (!c)
        return false;
    for (int excluded : {11, 48, 66, 92})
        if (c->id == excluded)
            return false;
    if (c->caseTypeId == kNewspaperCaseType)
        return false;
    // Other cases have to wait until case 6 is solved; case 6 itself skips this check and can
    // bring the first offer.
    if (c->id != kHeadlineCase) {
        Case* headline = Case::getCase(kHeadlineCase);
        if (!headline || !headline->solved)
            return false;
    }
    if (!c->solved || !solvedInRun)
        return false;
    // A purchase made at the fourth offer ends the series here, without a follow-up offer.
    if (p->hasBoughtPromo && p->lastSeenPromo == 4) {
        p->lastSeenPromo = kNoMorePromos;
        return false;
    }
    return true;
}

bool Office::showPromo()
{
    PlayerProfile* p = currentProfile();
    if (!p || !IOSWrapper::areProductsLoaded())
        return false;
    // Kept so that a popup that can't be created, or a purchase that fails, can put the profile
    // back.
    keptLastSeenPromo = p->lastSeenPromo;
    int mode = 0;
    if (p->hasBoughtPromo) {
        // After a purchase one last offer follows, so the series is marked as ended before it
        // shows. Both products give mode 5, product 4 alone 6, product 5 alone 7, and neither ends
        // the matter without a popup.
        p->lastSeenPromo = kNoMorePromos;
        const bool truck = offerAvailable(4);
        const bool newspapers = offerAvailable(5);
        mode = truck && newspapers ? 5 : truck ? 6 : newspapers ? 7 : 0;
        if (mode == 0) {
            promoCaseId = -1;
            ProfileManager::getInstance()->saveCurrentProfile(false);
            return false;
        }
    } else {
        const int last = p->lastSeenPromo;
        // Without a purchase lastSeenPromo counts up: 0 gives 1, 2 gives 3, 3 gives 4. After 4 the
        // mode is 0, which is stored, so the following call starts at 1.
        mode = last >= 0 && last <= 2 ? last + 1 : last == 3 ? 4 : 0;
        p->lastSeenPromo = mode;
        // Past the series' end it starts again at the next solved case.
        if (mode == 0)
            return false;
    }
    InAppPromoPopup* popup = InAppPromoPopup::create(this, mode);
    if (!popup) {
        gameLog("office: no promotional offer for mode %d", mode);
        p->lastSeenPromo = keptLastSeenPromo;
        return false;
    }
    promoPopup = popup;
    OfficeScene::setTouchEnabled(false);
    readyForIdle = false;
    addChild(popup, popupZ());
    currentPopup = popup;
    officeState = kStatePromo;
    popup->open(0.1f);
    writeGameTrace("promo " + std::to_string(mode));
    return true;
}

bool Office::onPromoPopupClosed(OfficePopup* popup)
{
    const int type = popup->getPopupType();
    PlayerProfile* p = currentProfile();
    // The purchase frame closes while the offer popup is still held in promoPopup, so its kind
    // must be read before resumeAfterPromo() clears that pointer. True tells the caller that the
    // close was handled here.
    if (officeState == kStatePromo && type == OfficePopupInAppFrame) {
        auto* frame = static_cast<InAppFrame*>(popup);
        if (p && frame->isSuccess()) {
            p->hasBoughtPromo = true;
            const int kind = promoPopup ? promoPopup->getPromoKind() : -1;
            IOSWrapper::logAnalyticsEvent(
                AnalyticsEvent::makePromoInappBought(new AnalyticsEvent, kind, promoCaseId, p->level));
            writeGameTrace("promo bought " + std::to_string(kind));
        } else if (p) {
            // A purchase that failed or was cancelled leaves the series where it was.
            p->lastSeenPromo = keptLastSeenPromo;
            writeGameTrace("promo not bought");
        }
        // The frame removes itself.
        currentPopup = nullptr;
        resumeAfterPromo();
        return true;
    }
    if (type == OfficePopupInAppPromo) {
        currentPopup = nullptr;
        writeGameTrace("promo closed");
        resumeAfterPromo();
        return true;
    }
    return false;
}

void Office::resumeAfterPromo()
{
    // The save takes in what the closing handler wrote to the profile. The next idle popup is
    // asked for last, when the state is back to 0 and touches, buttons and furniture are on again.
    ProfileManager::getInstance()->saveCurrentProfile(false);
    if (promoPopup)
        promoPopup->removeFromParent(true);
    promoPopup = nullptr;
    promoCaseId = -1;
    officeState = 0;
    OfficeScene::setTouchEnabled(true);
    enableButtons();
    enableFurnitureTouches();
    readyForIdle = true;
    showNextIdlePopup();
}
