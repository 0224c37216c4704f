// The verdict on the final answer of a story minigame: the answer's picture as a photo card in the middle of a
// dimmed screen, a white flash, the card turns over and shows a thumb, up for a right answer and down for a wrong
// one. Once turned, a tap closes it, once; the owner's removal ends the minigame's play.
#pragma once
#include "engine/core/CCNode.h"
#include "game/ui/OfficePopup.h"

namespace engine {
class CCLayerColor;
class CCSprite;
}

class MinigameScene;

// The two-sided card, drawn around its own origin.
class FinalSolutionPhotoNode : public engine::CCNode {
public:
    static constexpr engine::CCColorRGB8 kRightTint{140, 160, 21};
    static constexpr engine::CCColorRGB8 kWrongTint{160, 78, 21};

    // The photo becomes the card's front; bare: the photo alone, without the card's back and frame (the line-up's
    // photo cards are whole nodes).
    static FinalSolutionPhotoNode* create(engine::CCNode* photo, bool correct, bool bare);

    void showFront();
    void showBack();

    engine::CCSprite* getBack() const { return back; }
    engine::CCSprite* getFrameBackground() const { return frameBackground; }
    engine::CCNode* getPhoto() const { return photo; }
    engine::CCSprite* getVerdict() const { return verdict; }

private:
    FinalSolutionPhotoNode() = default;
    using engine::CCNode::init;
    bool init(engine::CCNode* photo, bool correct, bool bare);

    engine::CCSprite* back = nullptr;
    engine::CCSprite* frameBackground = nullptr;
    engine::CCNode* photo = nullptr;
    engine::CCSprite* verdict = nullptr;
};

class FinalSolutionPopup : public OfficePopup {
public:
    static constexpr int kTouchPriority = -7500;
    static constexpr int kOpenSound = 23;
    static constexpr int kRightSound = 26;
    static constexpr int kWrongSound = 98;
    static constexpr int kTapSound = 63;

    // The card stands at `cardPosition`; with a return parent the card moves there, to `returnPosition`, when
    // the popup closes (the suspect line-up keeps the accused's card).
    static FinalSolutionPopup* create(MinigameScene* owner, engine::CCNode* photo, bool correct,
                                      const engine::CCPoint2D& cardPosition, bool bare, engine::CCNode* returnParent,
                                      const engine::CCPoint2D& returnPosition);

    int getPopupType() override { return OfficePopupFinalSolution; }
    bool touchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // Nothing before the card has turned, and nothing after the first close.
    void close() override;
    // The flash, the pause and the turn (1.7 s in all).
    void reveal();

    bool isTurned() const { return turned; }
    bool isCorrect() const { return correct; }
    FinalSolutionPhotoNode* getCard() const { return card; }
    engine::CCNode* getTapLabel() const { return tapLabel; }

private:
    explicit FinalSolutionPopup(MinigameScene* owner);
    using OfficePopup::init;
    bool init(engine::CCNode* photo, bool correct, const engine::CCPoint2D& cardPosition, bool bare,
              engine::CCNode* returnParent, const engine::CCPoint2D& returnPosition);
    void flipCard();
    void showCardBack();
    void onCardFlipped();
    void returnCardAndClose();

    FinalSolutionPhotoNode* card = nullptr;
    engine::CCLayerColor* dimmer = nullptr;
    engine::CCLayerColor* cardFlash = nullptr;
    engine::CCLayerColor* screenFlash = nullptr;
    engine::CCNode* tapLabel = nullptr;
    bool turned = false;
    bool correct = false;
    bool closed = false;
    engine::CCNode* returnParent = nullptr;
    engine::CCPoint2D returnPosition;
    engine::CCNode* photoSprite = nullptr;
};
