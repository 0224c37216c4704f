// Shown by the case selector when the player holds fewer newspapers than a case's first play needs: buy the
// missing ones with candies and start the case at once, or, when a newspaper lies in the office, go and solve a
// newspaper case to earn one.
#pragma once
#include <vector>

#include "game/ui/OfficePopup.h"

namespace engine {
class CCMenu;
class CCMenuItemSprite;
class CCNode;
}
class Case;

class ResourceShortagePopup : public StandardOfficePopup {
public:
    static constexpr int kTouchPriority = -10000;
    static constexpr int kMenuTouchPriority = -10001;
    static constexpr int kButtonSound = 63;
    static constexpr int kContentTag = 123;

    // Null without a case.
    static ResourceShortagePopup* create(OfficeScene* owner, Case* caseRecord);

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    int getPopupType() override { return OfficePopupResourceShortage; }
    // Tells the owner at once, which removes the popup.
    void close() override;
    void onOpened(engine::CCNode*) override {}

    // Sound 63 and the office, which opens its newspapers.
    void solveNewspaper(engine::CCObject* sender = nullptr);
    // Pays the candies and starts the case in the office; too few candies: the purchase offer.
    void buyNewspapers(engine::CCObject* sender = nullptr);
    void dismiss(engine::CCObject* sender = nullptr);

    int getPrice() const { return price; }
    int getMissing() const { return missing; }
    Case* getCase() const { return caseRecord; }
    engine::CCMenu* getMenu() const { return menu; }
    engine::CCMenuItemSprite* getSolveButton() const { return solveButton; }
    engine::CCMenuItemSprite* getBuyButton() const { return buyButton; }
    engine::CCNode* getSolveText() const { return solveText; }
    // The buy row's label, count, icon and button, left to right.
    const std::vector<engine::CCNode*>& getBuyRow() const { return buyRow; }

private:
    ResourceShortagePopup(OfficeScene* owner, Case* caseRecord) : StandardOfficePopup(owner), caseRecord(caseRecord) {}
    bool init() override;
    void addSolveOption(float width, float height);
    void addBuyRow(float width);
    engine::CCNode* createPriceImage(float fontSize, float scale) const;

    Case* caseRecord;
    int missing = 0;
    int price = 0;
    bool answered = false;
    engine::CCMenu* menu = nullptr;
    engine::CCMenuItemSprite* solveButton = nullptr;
    engine::CCMenuItemSprite* buyButton = nullptr;
    engine::CCNode* solveText = nullptr;
    std::vector<engine::CCNode*> buyRow;
};
