// The offer after a failed minigame to buy the failure back through a contact: the police for candy or the
// criminals for money. A contact the player cannot afford opens the purchase offer instead; declining asks
// for confirmation. Least form: the frame, the two price buttons and the close button, without portraits.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCObject;
}

class Case;
class MinigameScene;

class MinigameBuybackPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -9000;
    static constexpr int kMenuTouchPriority = -9001;
    static constexpr int kTapSound = 63;

    static MinigameBuybackPopup* create(Case* caseRecord, MinigameScene* owner);

    int getPopupType() override { return OfficePopupMinigameBuyback; }
    void close() override {}
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onClosed(engine::CCNode* node) override;

    void contactPolice(engine::CCObject* sender);
    void contactCriminals(engine::CCObject* sender);
    void decline(engine::CCObject* sender);

    int getPolicePrice() const { return policePrice; }
    int getCriminalPrice() const { return criminalPrice; }
    bool isDeclined() const { return declined; }
    engine::CCMenu* getMenu() const { return menu; }

private:
    MinigameBuybackPopup(Case* caseRecord, MinigameScene* owner);
    bool init() override;
    // True when the balance covers the price; otherwise the purchase offer opens.
    bool canPay(int balanceKey, int price, bool moneyPage);

    MinigameScene* scene;
    Case* caseRecord;
    engine::CCMenu* menu = nullptr;
    int policePrice = 0;
    int criminalPrice = 0;
    bool declined = false;
    bool answered = false;
};
