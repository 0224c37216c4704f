// The next newspaper article, shown when the office is idle: a small newspaper spins in and unfolds into a front
// page with a photo, a headline, a column and a side story, revealed with a camera flash. Once its close button
// has appeared the article counts as read (cleared and saved), so leaving during the entrance shows it again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCLabelTTF;
class CCLayerColor;
class CCMenu;
class CCSprite;
}
struct NewspaperArticle;

class NewspaperArticlePopup : public OfficePopup {
public:
    static constexpr int kTouchPriority = -8500;
    static constexpr int kMenuTouchPriority = -9001;
    static constexpr int kEntranceSound = 39;
    static constexpr int kFlashSound = 131;
    static constexpr int kButtonShownSound = 132;
    static constexpr int kButtonSound = 63;

    // Null without a next article.
    static NewspaperArticlePopup* create(OfficeScene* owner);

    // The entrance; the owner calls it right after showing the popup.
    void show();
    // Only once readable, and not twice.
    void close() override;
    int getPopupType() override { return OfficePopupNewspaperArticle; }
    bool touchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }

    NewspaperArticle* getArticle() const { return article; }
    bool isClosable() const { return closable; }
    bool isClosing() const { return closing; }
    engine::CCNode* getRoot() const { return root; }
    engine::CCSprite* getFrontPage() const { return frontPage; }
    engine::CCSprite* getPhoto() const { return photo; }
    engine::CCSprite* getPhotoBackground() const { return photoBackground; }
    engine::CCLabelTTF* getColumnText() const { return columnText; }
    // The column's spill-over, or null when the text fits.
    engine::CCLabelTTF* getSecondColumnText() const { return secondColumnText; }
    engine::CCLabelTTF* getHeadline() const { return headline; }
    engine::CCLabelTTF* getSideTitle() const { return sideTitle; }
    engine::CCMenu* getCloseMenu() const { return closeMenu; }

private:
    explicit NewspaperArticlePopup(OfficeScene* owner) : OfficePopup(owner) {}
    bool init() override;
    engine::CCSprite* addArea(float scaleX, float scaleY, const engine::CCPoint2D& offset);
    engine::CCLabelTTF* addText(const std::string& text, const char* font, float size, float width,
                                const engine::CCPoint2D& topLeft);
    void buildColumn();
    void spillColumn(engine::CCSprite* area, float titleY);
    void buildHeadline();
    void buildSide();
    void unfold();
    void flash();
    void showButton();
    void makeReadable();
    void onCloseButton(engine::CCObject* sender);
    void onClosed();
    engine::CCPoint2D fromPage(float x, float y) const;

    NewspaperArticle* article = nullptr;
    engine::CCNode* root = nullptr;
    engine::CCSprite* smallNewspaper = nullptr;
    engine::CCSprite* frontPage = nullptr;
    engine::CCSize2D page;
    engine::CCSprite* photoFrame = nullptr;
    engine::CCSprite* photoBackground = nullptr;
    engine::CCSprite* photo = nullptr;
    engine::CCLayerColor* dimmer = nullptr;
    engine::CCLayerColor* windowFlash = nullptr;
    engine::CCLayerColor* photoFlash = nullptr;
    engine::CCSprite* provisionalButton = nullptr;
    engine::CCMenu* closeMenu = nullptr;
    std::vector<engine::CCNode*> columnBlock;
    engine::CCLabelTTF* columnText = nullptr;
    engine::CCLabelTTF* secondColumnText = nullptr;
    engine::CCLabelTTF* headline = nullptr;
    engine::CCLabelTTF* sideTitle = nullptr;
    bool closable = false;
    bool closing = false;
};
