// The offer after a failed minigame to buy the failure back through a contact: the police for candy or the
// criminals for money, each a portrait over its price button. A contact the player cannot afford opens the
// purchase offer instead; one the case does not allow is veiled and cannot be pressed (with neither, a tap on
// the frame declines). Declining asks for confirmation.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCMenuItemSprite;
class CCObject;
}

class Case;
class GameCharacter;
class MinigameScene;

class MinigameBuybackPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -9000;
    static constexpr int kMenuTouchPriority = -9001;
    static constexpr int kTapSound = 63;
    static constexpr int kPoliceCharacter = 10;
    static constexpr int kCriminalCharacter = 11;
    static constexpr float kPortraitScale = 0.85f;
    static constexpr int kPriceGroupTag = 123;

    static MinigameBuybackPopup* create(Case* caseRecord, MinigameScene* owner);

    int getPopupType() override { return OfficePopupMinigameBuyback; }
    void close() override {}
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onClosed(engine::CCNode* node) override;

    void contactPolice(engine::CCObject* sender);
    void contactCriminals(engine::CCObject* sender);
    void decline(engine::CCObject* sender);

    int getPolicePrice() const { return policePrice; }
    int getCriminalPrice() const { return criminalPrice; }
    bool isDeclined() const { return declined; }
    bool isPoliceAvailable() const { return policeAvailable; }
    bool isCriminalAvailable() const { return criminalAvailable; }
    // 0 the police, 1 the criminals.
    GameCharacter* getPortrait(int contact) const { return contact == 0 || contact == 1 ? portraits[contact] : nullptr; }
    engine::CCMenuItemSprite* getPriceButton(int contact) const
    {
        return contact == 0 || contact == 1 ? priceButtons[contact] : nullptr;
    }
    engine::CCNode* getTapLabel() const { return tapLabel; }
    engine::CCMenu* getMenu() const { return menu; }

private:
    MinigameBuybackPopup(Case* caseRecord, MinigameScene* owner);
    bool init() override;
    void buildContent();
    // The price card (only for an available contact) with the price and its currency at `groupScale`.
    engine::CCNode* priceImage(int price, bool police, bool available, float groupScale);
    // True when the balance covers the price; otherwise the purchase offer opens.
    bool canPay(int balanceKey, int price, bool moneyPage);

    MinigameScene* scene;
    Case* caseRecord;
    engine::CCMenu* menu = nullptr;
    int policePrice = 0;
    int criminalPrice = 0;
    bool declined = false;
    bool policeAvailable = true;
    bool criminalAvailable = true;
    GameCharacter* portraits[2] = {};
    engine::CCMenuItemSprite* priceButtons[2] = {};
    engine::CCNode* tapLabel = nullptr;
    bool answered = false;
};
