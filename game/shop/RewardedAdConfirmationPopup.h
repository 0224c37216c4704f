// Asks before a rewarded advert plays (players under the German rule). Only its buttons end it: Yes starts the
// video when one is still available, No does nothing more; the back action leaves it open.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
}

class RewardedAdConfirmationPopup : public StandardOfficePopup {
public:
    static RewardedAdConfirmationPopup* create(OfficeScene* owner);

    int getPopupType() override { return OfficePopupRewardedAdConfirmation; }
    void close() override {}
    void onBack() override {}
    void onClosed(engine::CCNode* node) override;
    void setTouchEnabled(bool on) override;
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }

    // Sound 63, the owner removes the popup, then the video when available. Once.
    void accept();
    // Sound 63, the owner removes the popup. Once.
    void decline();
    engine::CCMenu* getMenu() const { return menu_; }

private:
    explicit RewardedAdConfirmationPopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool build();
    void onYes(engine::CCObject*) { accept(); }
    void onNo(engine::CCObject*) { decline(); }

    bool answered_ = false;
    engine::CCMenu* menu_ = nullptr;
};
