/*
 * Lays out a paper strip so that whole tiles come as near as they can to the requested width. The
 * middle tile's width decides how many copies fit between the two ends; the strip's real width
 * follows from that count and is halved to centre it. The pieces then go down from left to right,
 * so the requested and final widths can differ.
 */
#include "game/ui/GUIHeader.h"

#include <cmath>

#include "engine/render/CCSpriteBatchNode.h"
#include "game/ui/DetSprite.h"

using namespace engine;

GUIHeader* GUIHeader::create(float width)
{
    auto* header = new GUIHeader();
    return finishCreate(header, header->initWith(width));
}

bool GUIHeader::initWith(float width)
{
    if (!CCNode::init())
        return false;
    batch_ = createGuiBatch();
    if (batch_)
        addChild(batch_);
    DetSprite* left = DetSprite::createFromFrameName("top_bar_paper_01.png");
    DetSprite* middle = DetSprite::createFromFrameName("top_bar_paper_02.png");
    DetSprite* right = DetSprite::createFromFrameName("top_bar_paper_03.png");
    addToBatchOrOwner(batch_, this, left, 0);
    addToBatchOrOwner(batch_, this, right, 0);
    addToBatchOrOwner(batch_, this, middle, -1);
    for (DetSprite* piece : {left, middle, right}) {
        piece->setAnchorPoint(CCPoint2D(0, 0.5f));
        piece->setPositionY(0);
    }
    const float leftWidth = left->getContentSize().width;
    const float rightWidth = right->getContentSize().width;
    const float middleWidth = middle->getContentSize().width;
    const float rest = width - leftWidth - rightWidth;
    int n = 0;
    if (middleWidth > 0 && rest > 0) {
        const float pieces = rest / middleWidth;
        n = static_cast<int>(pieces);
        // A leftover under a tenth of a tile is dropped, a larger one gets a tile of its own. With
        // 110 to fill and 50-wide tiles, 2.2 becomes 3; with 102, 2.04 stays 2.
        if (pieces - static_cast<float>(n) >= 0.1f)
            ++n;
    }
    const float total = leftWidth + rightWidth + static_cast<float>(n) * middleWidth;
    left->setPositionX(-total / 2);
    setContentSize(CCSize2D(total, left->getContentSize().height));
    float x = left->getPositionX() + leftWidth;
    middle->setPositionX(x);
    // The first middle piece is already placed, so the loop starts at 1 and adds only n - 1 more.
    middleCount_ = 1;
    for (int i = 1; i < n; ++i) {
        DetSprite* piece = DetSprite::createFromFrameName("top_bar_paper_02.png");
        addToBatchOrOwner(batch_, this, piece, -1);
        piece->setAnchorPoint(CCPoint2D(0, 0.5f));
        x += piece->getContentSize().width;
        piece->setPosition(CCPoint2D(x, 0));
        ++middleCount_;
    }
    right->setPositionX(x + middleWidth);
    return true;
}
