// The node of one office furniture place: the sprite of its current piece (or of every chosen decoration), the
// animation of a piece that moves, the newspapers of the pile and the faint glow copies the office makes blink.
// Office art is drawn full screen and trimmed, so the node works with each sprite's visible rectangle.
#pragma once
#include <vector>

#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"
#include "engine/core/CCNode.h"

namespace engine {
class CCSprite;
}
namespace SamAnim {
class SamAnimNode;
}
class Office;
class OfficeFurnitureSlot;
class SingleFurnitureItemDescription;

class FurnitureItem : public engine::CCNode {
public:
    static constexpr int kSlotBackWall = 2;
    static constexpr int kSlotNewspapers = 3;
    static constexpr int kSlotDrawer = 15;
    static constexpr int kSlotPhone = 17;
    static constexpr int kSlotWall = 22;
    static constexpr int kAnimationId = 7;

    // Autoreleased; the owner (not retained) hears of touches.
    static FurnitureItem* create(OfficeFurnitureSlot* slot, Office* owner);
    ~FurnitureItem() override;

    // The piece's own reaction, then the owner's; false without an owner.
    bool onTouched();
    // Hit test in the parent's space.
    bool containsPoint(const engine::CCPoint2D& point) const;
    engine::CCRect2D getTouchRect() const;
    // The rectangle of a sprite of the list (decorations, extra newspapers); empty outside the list.
    engine::CCRect2D getSpriteRect(int index) const;
    float getImageOffsetX() const { return imageOffset.x; }

    // A piece change in two halves: the office equips the new piece, prepares, then swaps (animated: on the
    // next frame with a bounce, or the drop of the top newspaper). Returns the new piece's world position.
    engine::CCPoint2D prepareSwap();
    void swapToCurrent(bool animated);
    void rebuildHighlights();
    void startHighlightBlink(float delay, float period, float pause);
    void stopHighlightBlink();
    bool canHighlight() const;

    bool openDrawer(bool closeAfter);
    bool closeDrawer();
    bool dropCaseFileIntoDrawer();
    engine::CCPoint2D drawerCaseFilePosition() const;
    bool ringPhone();

    OfficeFurnitureSlot* getSlot() const { return slot; }
    int slotType() const;
    // The piece shown by a single-choice slot, else the last chosen one; null when none.
    SingleFurnitureItemDescription* shownPiece() const;
    engine::CCSprite* getMainSprite() const { return mainSprite; }
    const std::vector<engine::CCSprite*>& getSprites() const { return sprites; }
    const std::vector<engine::CCSprite*>& getHighlights() const { return highlights; }
    SamAnim::SamAnimNode* getAnimation() const { return animation; }
    bool isTouchable() const { return touchable; }
    bool isAnimated() const { return animated; }
    bool isSwapRunning() const { return swapRunning; }
    const engine::CCColorRGB8& getColour() const { return colour; }

    // Keeps the sprite in place but turns it about the middle of its visible image.
    static void centreAnchorOnImage(engine::CCSprite* sprite);
    // The visible rectangle of a sprite inside its untrimmed frame (the whole frame when it has none).
    static engine::CCRect2D visibleRect(engine::CCSprite* sprite);

private:
    FurnitureItem() = default;
    using engine::CCNode::init;
    bool init(OfficeFurnitureSlot* slot, Office* owner);

    engine::CCSprite* addPieceSprite(SingleFurnitureItemDescription* piece, int z);
    void takeSizeFrom(engine::CCSprite* sprite);
    void attachAnimation(SingleFurnitureItemDescription* piece, engine::CCSprite* sprite);
    void playPieceReaction();
    void addNewspaperCopies(const std::vector<float>& rotations, int zBase);
    float newspaperTilt() const;
    bool isDrawerPiece() const;
    void finishSwap(engine::CCNode* node, void* serial);
    void dropTopNewspaper(engine::CCSprite* top);
    void onNewspaperLanded(engine::CCNode* sprite);
    void endSwap(engine::CCNode* node, void* serial);
    void recomputeTouchable();
    void closeDrawerNow();
    void openDrawerAndClose();
    void playGlobeRest();

    OfficeFurnitureSlot* slot = nullptr;
    Office* owner = nullptr;
    engine::CCSprite* mainSprite = nullptr;
    std::vector<engine::CCSprite*> sprites;
    std::vector<engine::CCSprite*> highlights;
    bool multiChoice = false;
    engine::CCPoint2D imageOffset;
    engine::CCColorRGB8 colour;
    bool touchable = false;
    bool animated = false;
    SamAnim::SamAnimNode* animation = nullptr;
    bool animationPaused = false;
    bool swapAnimated = false;
    SamAnim::SamAnimNode* previousAnimation = nullptr;
    engine::CCSprite* nextSprite = nullptr;
    bool nextSpriteVisible = true;
    bool swapRunning = false;
    // Every swap has a number; only the latest one restores the node at its end. Nodes that a newer swap
    // replaced before the older one finished wait here to go with the newer swap's finish.
    intptr_t swapSerial = 0;
    std::vector<engine::CCNode*> staleNodes;
};
