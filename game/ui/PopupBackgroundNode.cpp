/*
 * Assembles a paper frame from numbered sprites and puts a shadowed title on it. Layout runs once,
 * in create, and its order matters: the bottom row fixes the right edge, the sides fix the height,
 * and only then can the top corners, the top row, the centre and the title be placed. The
 * resulting content size, not the requested one, is what the touch test and the inner area are
 * based on.
 */
#include "game/ui/PopupBackgroundNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/CCSpriteBatchNode.h"
#include "game/foundation/DetLocalizedLabelTTF.h"
#include "game/foundation/FontNames.h"
#include "game/ui/DetSprite.h"

using namespace engine;

namespace {

float pieceWidth(CCSprite* s)
{
    return s->getContentSize().width;
}

float pieceHeight(CCSprite* s)
{
    return s->getContentSize().height;
}

// Whole pieces that fit in `room`; none for no room (or a piece without size).
int wholePieces(float room, float piece)
{
    if (!(piece > 0.0f) || !(room > 0.0f))
        return 0;
    return static_cast<int>(std::floor(room / piece));
}

} // namespace

PopupBackgroundNode* PopupBackgroundNode::create(const char* titleKey, float width, float height)
{
    auto* node = new PopupBackgroundNode();
    // A node whose init fails is not yet autoreleased, so it is deleted here. A finished one is
    // autoreleased, and the caller must add it to a parent or retain it to keep it.
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->layout(titleKey, width, height);
    node->autorelease();
    return node;
}

// Piece numbers start at 1 and the array at 0: n = 7 loads "shop_popup_07.png" and is stored in
// pieces_[6]. An n outside 1 to 9 would write past the array.
CCSprite* PopupBackgroundNode::addPiece(int n, int z)
{
    char name[32];
    std::snprintf(name, sizeof name, "shop_popup_%02d.png", n);
    CCSprite* piece = DetSprite::createFromFrameName(name);
    addToBatchOrOwner(batch_, this, piece, z);
    pieces_[n - 1] = piece;
    return piece;
}

void PopupBackgroundNode::layout(const char* titleKey, float width, float height)
{
    batch_ = createGuiBatch();
    if (batch_)
        addChild(batch_, -2);
    setAnchorPoint(CCPoint2D(0, 0));

    CCSprite* p1 = addPiece(1, -4);
    CCSprite* p3 = addPiece(3, -4);
    CCSprite* p5 = addPiece(5, -5);
    CCSprite* p7 = addPiece(7, -3);
    CCSprite* p9 = addPiece(9, -3);

    // Bottom row.
    CCSprite* bottomEdge = DetSprite::createFromFrameName("shop_popup_08.png");
    const float w8 = pieceWidth(bottomEdge), h8 = pieceHeight(bottomEdge);
    // The corners are taken off first and the rest is filled with whole pieces. For a width of 448
    // with corners 50 wide and edges 40 wide, 348 / 40 gives 8 pieces, and the frame becomes 50 +
    // 320 + 50 = 420 wide.
    const int n = wholePieces(width - pieceWidth(p7) - pieceWidth(p9), w8);
    p7->setPosition(CCPoint2D(pieceWidth(p7) / 2, pieceHeight(p7) / 2));
    float x = p7->getPositionX() + pieceWidth(p7) / 2 + w8 / 2;
    for (int i = 0; i < n; ++i) {
        // The sprite made for measuring serves as the first piece; further copies are created only
        // when needed.
        CCSprite* piece = i == 0 ? bottomEdge : DetSprite::createFromFrameName("shop_popup_08.png");
        addToBatchOrOwner(batch_, this, piece, -5);
        piece->setPosition(CCPoint2D(x, h8 / 2));
        pieces_[7] = piece;
        x += w8;
    }
    // After the loop x is the centre of the piece that would come next, so x - w8 / 2 is the right
    // end of the row. With no edge pieces the two corners simply touch.
    p9->setPosition(CCPoint2D(x - w8 / 2 + pieceWidth(p9) / 2, pieceHeight(p9) / 2));
    const float rightEdge = p9->getPositionX() + pieceWidth(p9) / 2;

    // Sides.
    CCSprite* leftEdge = DetSprite::createFromFrameName("shop_popup_04.png");
    const float w4 = pieceWidth(leftEdge), h4 = pieceHeight(leftEdge);
    const int m = wholePieces(height - pieceHeight(p1) - pieceHeight(p7), h4);
    // Sprites are placed by their centres, hence the half heights. With a bottom corner 50 high
    // and side pieces 40 high, three pieces stand at y 70, 110 and 150, and p.y ends at 190.
    CCPoint2D p(w4 / 2, p7->getPositionY() + pieceHeight(p7) / 2 + h4 / 2);
    for (int i = 0; i < m; ++i) {
        CCSprite* left = i == 0 ? leftEdge : DetSprite::createFromFrameName("shop_popup_04.png");
        addToBatchOrOwner(batch_, this, left, -5);
        left->setPosition(p);
        pieces_[3] = left;
        CCSprite* right = DetSprite::createFromFrameName("shop_popup_06.png");
        addToBatchOrOwner(batch_, this, right, -5);
        // Aligned by its own width, so it may differ in width from the left piece; its height must
        // match, since both sides advance by h4.
        right->setPosition(CCPoint2D(rightEdge - pieceWidth(right) / 2, p.y));
        pieces_[5] = right;
        p.y += h4;
    }

    // p.y is one step past the last side piece, so p.y - h4 / 2 is the top of the sides, where the
    // corner begins: 190 - 20 = 170 in the example above.
    p1->setPosition(CCPoint2D(pieceWidth(p1) / 2, p.y - h4 / 2 + pieceHeight(p1) / 2));
    p3->setPosition(CCPoint2D(rightEdge - pieceWidth(p3) / 2, p1->getPositionY()));
    setContentSize(CCSize2D(rightEdge, p1->getPositionY() + pieceHeight(p1) / 2));
    const CCSize2D size = getContentSize();

    // Top row, as many pieces as the bottom row.
    CCSprite* topEdge = DetSprite::createFromFrameName("shop_popup_02.png");
    const float w2 = pieceWidth(topEdge), h2 = pieceHeight(topEdge);
    // The row hangs from the upper edge of the corners, so a top piece lower than the corner still
    // lines up with the frame's top.
    CCPoint2D q(p1->getPositionX() + pieceWidth(p1) / 2 + w2 / 2, p1->getPositionY() + pieceHeight(p1) / 2 - h2 / 2);
    // The top right corner already stands at the right edge set by the bottom row. The row meets
    // it without gap or overlap only if pieces 1, 2 and 3 together span the same width as 7, 8 and
    // 9.
    for (int i = 0; i < n; ++i) {
        CCSprite* piece = i == 0 ? topEdge : DetSprite::createFromFrameName("shop_popup_02.png");
        addToBatchOrOwner(batch_, this, piece, -4);
        piece->setPosition(q);
        pieces_[1] = piece;
        q.x += w2;
    }

    // The centre stretches over the inside; a frame smaller than its rim gets no centre rather than a mirror.
    p5->setPosition(CCPoint2D(size.width / 2, size.height / 2));
    // The centre leaves 16 points free on the left and right, and 17 above and below. At a frame
    // width of 420, a piece 97 wide is scaled by 388 / 97 = 4. The size test avoids a division by
    // zero.
    if (pieceWidth(p5) > 0 && pieceHeight(p5) > 0)
        p5->setScaleX(std::max(0.0f, (size.width - 32) / pieceWidth(p5)));
    if (pieceHeight(p5) > 0)
        p5->setScaleY(std::max(0.0f, (size.height - 34) / pieceHeight(p5)));

    title_ = DetLocalizedLabelTTF::createCentered(titleKey ? titleKey : "", getTypewriterCondensedFontName(), 44);
    if (title_) {
        // The loop moved only q.x, so q.y is still the centre line of the top row.
        title_->setPosition(CCPoint2D(p5->getPositionX(), q.y + 4));
        addChild(title_);
        titleShadow_ = DetLocalizedLabelTTF::createCentered(titleKey ? titleKey : "", getTypewriterCondensedFontName(), 44);
        if (titleShadow_) {
            titleShadow_->setPosition(CCPoint2D(title_->getPositionX() + 1, title_->getPositionY() - 1));
            titleShadow_->setColor(CCColorRGB8{83, 61, 30});
            // Depth -1 puts the shadow behind the title at 0 but in front of the batch at -2.
            addChild(titleShadow_, -1);
        }
    }
    // The rim takes 17 points at the left, right and bottom and 62 at the top, where the title is.
    // A frame 400 high has an inner height of 321 and its centre at 177.5, so the inside runs from
    // 17 to 338.
    innerSize_ = CCSize2D(size.width - 34, size.height - 79);
    innerCentre_ = CCPoint2D(size.width / 2, innerSize_.height / 2 + 17);
}

// The touch is compared in the node's own coordinates, whose origin is the lower left corner.
// Points exactly on the border count as inside, and a null touch as outside.
bool PopupBackgroundNode::containsTouch(CCTouch* touch)
{
    if (!touch)
        return false;
    const CCPoint2D p = touchToLocal(touch);
    const CCSize2D s = getContentSize();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// Title and shadow are separate labels and must change together. A shadow exists only if the title
// does, so without a title there is nothing to do.
void PopupBackgroundNode::setTitleKey(const char* key)
{
    if (!title_)
        return;
    title_->setKey(key);
    if (titleShadow_)
        titleShadow_->setKey(key);
}

void PopupBackgroundNode::setTitleFontSize(float size)
{
    if (!title_)
        return;
    title_->setFontSize(size);
    if (titleShadow_)
        titleShadow_->setFontSize(size);
}
