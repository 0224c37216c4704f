// The office's one-time offer after a solved case: a promotional store offer set against the regular offer it
// undercuts, with its discount, the saving and a buy button that starts the purchase through the store.
#pragma once
#include "game/ui/OfficePopup.h"

namespace engine {
class CCSprite;
class CCTouch;
class CCEvent;
}

class InAppPurchaseObject;

class InAppPromoPopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -8500;
    static constexpr int kMenuPriority = -8501;

    // Modes 1 to 7 offer kinds 17 to 23; null for another mode or when the promotional offer is missing.
    static InAppPromoPopup* create(OfficeScene* owner, int mode);

    int getPopupType() override { return OfficePopupInAppPromo; }
    // Back leaves the offer open: only its close item ends it.
    void close() override {}
    void onBack() override {}
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // One purchase through the status frame; the popup hides and stops taking touches.
    void buy();
    void onCloseItem(engine::CCObject* sender);

    int getMode() const { return mode_; }
    int getPromoKind() const { return promoKind_; }
    InAppPurchaseObject* getPromoOffer() const { return promoOffer_; }
    engine::CCSprite* getBuyButton() const { return buyButton_; }
    engine::CCSprite* getReferenceSlot() const { return referenceSlot_; }
    // The saving line's text ("SAVE $0.99").
    const std::string& getSavingText() const { return savingText_; }
    int getRowCount() const { return rows_; }

private:
    explicit InAppPromoPopup(OfficeScene* owner) : StandardOfficePopup(owner) {}
    bool initWith(int mode);
    void addOfferRow(InAppPurchaseObject* offer, const engine::CCPoint2D& offset);
    engine::CCPoint2D toFrame(const engine::CCPoint2D& windowPoint) const;

    int mode_ = 0;
    int promoKind_ = -1;
    InAppPurchaseObject* promoOffer_ = nullptr;
    engine::CCSprite* referenceSlot_ = nullptr;
    engine::CCSprite* buyButton_ = nullptr;
    std::string savingText_;
    int rows_ = 0;
    bool bought_ = false;
    bool closing_ = false;
};
