/*
 * Assembles a cover of the asked size from numbered pieces: four corners at their natural size,
 * edges and a centre stretched to fill the gap between them, and two decorations on top. The
 * corners are placed first because the other frame pieces start where a corner ends.
 */
#include "game/ui/SkillsCover.h"

#include <algorithm>
#include <cstdio>

#include "game/ui/DetSprite.h"

using namespace engine;

SkillsCover* SkillsCover::create(float width, float height)
{
    auto* cover = new SkillsCover();
    return finishCreate(cover, cover->init(width, height));
}

bool SkillsCover::init(float w, float h)
{
    if (!CCNode::init())
        return false;
    // Number 7 loads th_okladka_07.png; the anchor names the piece's own corner that is pinned to
    // the given point.
    auto piece = [this](int n, const CCPoint2D& anchor, const CCPoint2D& at, int z = 0) {
        char name[32];
        std::snprintf(name, sizeof name, "th_okladka_%02d.png", n);
        DetSprite* sprite = DetSprite::createFromFrameName(name);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        addChild(sprite, z);
        return sprite;
    };
    auto width = [](CCNode* node) { return node->getContentSize().width; };
    auto height = [](CCNode* node) { return node->getContentSize().height; };

    DetSprite* lowerLeft = piece(7, CCPoint2D(0, 0), CCPoint2D(0, 0));
    DetSprite* lowerRight = piece(9, CCPoint2D(1, 0), CCPoint2D(w, 0));
    DetSprite* upperLeft = piece(4, CCPoint2D(0, 1), CCPoint2D(0, h));
    piece(6, CCPoint2D(1, 1), CCPoint2D(w, h));
    DetSprite* bottom = piece(8, CCPoint2D(0, 0), CCPoint2D(width(lowerLeft), 0));
    DetSprite* top = piece(5, CCPoint2D(0, 1), CCPoint2D(width(upperLeft), h));
    DetSprite* left = piece(1, CCPoint2D(0, 0), CCPoint2D(0, height(lowerLeft)));
    DetSprite* right = piece(3, CCPoint2D(1, 0), CCPoint2D(w, height(lowerRight)));
    DetSprite* centre = piece(2, CCPoint2D(0, 0), CCPoint2D(width(lowerLeft), height(lowerLeft)));

    // A cover smaller than its corners gets no edges rather than mirrored ones.
    if (width(bottom) > 0) {
        // At w = 300 with corners 40 wide and a bottom piece 20 wide, the factor is (300 - 80) /
        // 20 = 11. The top and centre share it, so they need the same natural width as the bottom
        // piece.
        const float sx = std::max(0.0f, (w - width(lowerLeft) - width(lowerRight)) / width(bottom));
        for (DetSprite* stretched : {bottom, top, centre})
            stretched->setScaleX(sx);
    }
    if (height(left) > 0) {
        const float sy = std::max(0.0f, (h - height(lowerLeft) - height(upperLeft)) / height(left));
        for (DetSprite* stretched : {left, centre, right})
            stretched->setScaleY(sy);
    }
    // Depth 2 keeps both above the frame pieces at depth 0.
    piece(10, CCPoint2D(0.5f, 0.5f), CCPoint2D(w / 2, h / 2), kDecorationZ);
    piece(11, CCPoint2D(1, 0.5f), CCPoint2D(w, h / 2), kDecorationZ);
    setContentSize(CCSize2D(w, h));
    return true;
}
