// The newspaper page of the office: a sheet that slides up from the bottom with the case of the top newspaper,
// its headline, article, a picture of its first minigame and the money reward. Touching the article starts the
// newspaper case; the close button slides the page away. No page is made without a case to show.
#pragma once
#include "engine/core/CCGeometry.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCLayerColor;
class CCMenu;
class CCSprite;
}
class Case;

class NewspaperScreen : public OfficePopup {
public:
    static constexpr int kOpenSound = 56;
    static constexpr int kCloseSound = 57;
    static constexpr int kStartSound = 106;

    // Null when the top newspaper has no case.
    static NewspaperScreen* create(OfficeScene* owner);

    // Slides the page up (ignored while it moves).
    void open();
    // Slides it away and then tells the owner (ignored while it moves).
    void close() override;
    void setCloseEnabled(bool enabled);
    // The article's area in world space, a little wider and higher.
    engine::CCRect2D getTutorialRect();

    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void touchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    int getPopupType() override { return OfficePopupNewspaperScreen; }
    bool animatesOpen() override { return false; }

    Case* getCase() const { return caseRecord; }
    engine::CCNode* getPage() const { return page; }
    engine::CCSprite* getPicture() const { return picture; }
    engine::CCSprite* getTextPatch() const { return patch; }
    engine::CCLayerColor* getDimmer() const { return dimmer; }
    engine::CCMenu* getCloseMenu() const { return closeMenu; }
    bool isOpening() const { return opening; }
    bool isClosing() const { return closing; }
    bool hasStartedCase() const { return started; }

private:
    explicit NewspaperScreen(OfficeScene* owner) : OfficePopup(owner) {}
    bool init() override;
    void addTexts(const engine::CCSize2D& patchSize, const engine::CCPoint2D& centre);
    void addReward(const engine::CCSize2D& patchSize, const engine::CCPoint2D& centre);
    void startCase();
    void onOpened();
    void onClosed();
    void onCloseButton(engine::CCObject* sender);

    Case* caseRecord = nullptr;
    engine::CCLayerColor* dimmer = nullptr;
    engine::CCNode* page = nullptr;
    engine::CCSprite* pageSprite = nullptr;
    engine::CCSprite* picture = nullptr;
    engine::CCSprite* patch = nullptr;
    engine::CCMenu* closeMenu = nullptr;
    bool opening = false;
    bool closing = false;
    bool started = false;
};
