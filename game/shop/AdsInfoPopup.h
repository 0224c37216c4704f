// Tells the player that no advert can be watched at the moment; any tap closes it.
#pragma once
#include "game/ui/OfficePopup.h"

class AdsInfoPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -8505;

    static AdsInfoPopup* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupAdsInfo; }
    // Every touch is claimed; the first closes the popup.
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Touch off and the owner told, once.
    void close() override;

private:
    explicit AdsInfoPopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool init() override;

    bool closed_ = false;
};
