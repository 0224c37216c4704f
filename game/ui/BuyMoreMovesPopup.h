// The top-up offer when the puzzle board runs out of moves or the room search runs out of time: more moves or
// seconds for candies. Buying pays, tells the owner how much was bought and closes; declining just closes. The
// owner decides what follows once the popup has gone.
#pragma once
#include "engine/core/CCMenuItem.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCObject;
}

class MinigameScene;

class BuyMoreMovesPopup : public StandardOfficePopup {
public:
    static constexpr int kBuySound = 35;
    static constexpr int kDeclineSound = 36;
    static constexpr int kTouchPriority = -8500;
    static constexpr int kMenuTouchPriority = -8501;

    // Null when the owner is not a puzzle board or a room search. The offer number raises the board's price.
    static BuyMoreMovesPopup* create(MinigameScene* owner, int offerNumber);

    // A note card with a centred localised label; pressed, the label shrinks to 0.8. The exit popup uses the
    // same cards.
    static engine::CCMenuItemSprite* createLabelCard(const char* key, const engine::CCColorRGB8& colour,
                                                     engine::CCObject* target, engine::CCMenuCallback callback);
    // The offer's frame (460 x 300, centred below the top bar) with the body text and the cards' menu; null when
    // the frame cannot be built. The exit popup has the same frame.
    static engine::CCMenu* buildCardFrame(StandardOfficePopup* popup, const char* titleKey, const char* bodyKey);
    // Two cards side by side, 5 apart, centred on x, their centres at y.
    static void placeCardPair(engine::CCNode* left, engine::CCNode* right, float x, float y);

    int getPopupType() override { return OfficePopupBuyMoreMoves; }
    // Tells the owner, which runs the close animation and removes the popup.
    void close() override;
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void onBuy(engine::CCObject* sender = nullptr);
    void onDecline(engine::CCObject* sender = nullptr);

    int getPrice() const { return price; }
    int getAmount() const { return amount; }
    engine::CCMenu* getMenu() const { return menu; }
    engine::CCNode* getBuyImage() const { return buyImage; }
    engine::CCNode* getDeclineImage() const { return declineImage; }

private:
    explicit BuyMoreMovesPopup(MinigameScene* owner);
    using StandardOfficePopup::init;
    virtual bool init(int offerNumber);
    engine::CCNode* createPriceImage(float fontSize, float scale) const;

    MinigameScene* scene;
    engine::CCMenu* menu = nullptr;
    engine::CCNode* buyImage = nullptr;
    engine::CCNode* declineImage = nullptr;
    int price = 0;
    int amount = 0;
    bool closing = false;
};
