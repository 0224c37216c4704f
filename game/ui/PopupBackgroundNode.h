// The nine-piece paper frame of the standard popups with its title; the requested size is rounded down to whole
// pieces. Pieces draw through one "gfx_gui.png" batch.
#pragma once
#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
class CCSpriteBatchNode;
class CCTouch;
}

class DetLocalizedLabelTTF;

class PopupBackgroundNode : public engine::CCNode {
public:
    static PopupBackgroundNode* create(const char* titleKey, float width, float height);

    // The whole frame rectangle, not only its inner area.
    bool containsTouch(engine::CCTouch* touch);
    void setTitleKey(const char* key);
    void setTitleFontSize(float size);

    // Piece n of 1 to 9 (the last copy placed for the repeated edges).
    engine::CCSprite* getPiece(int n) const { return (n >= 1 && n <= 9) ? pieces_[n - 1] : nullptr; }
    DetLocalizedLabelTTF* getTitle() const { return title_; }
    DetLocalizedLabelTTF* getTitleShadow() const { return titleShadow_; }
    const engine::CCSize2D& getInnerSize() const { return innerSize_; }
    const engine::CCPoint2D& getInnerCentre() const { return innerCentre_; }

private:
    void layout(const char* titleKey, float width, float height);
    engine::CCSprite* addPiece(int n, int z);

    engine::CCSprite* pieces_[9] = {};
    DetLocalizedLabelTTF* title_ = nullptr;
    DetLocalizedLabelTTF* titleShadow_ = nullptr;
    engine::CCSize2D innerSize_;
    engine::CCPoint2D innerCentre_;
    engine::CCSpriteBatchNode* batch_ = nullptr;
};
