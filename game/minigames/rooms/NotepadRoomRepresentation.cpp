/*
 * Composes a page of a requested height from mirrored strips, and decides which screen layout is
 * in use. init first works out how many middle strips fit between top and bottom, then takes the
 * resulting height as the node's size and places the strips from the bottom up. The used height
 * can differ from the requested one, and the difference is kept for the caller.
 */
#include "game/minigames/rooms/NotepadRoomRepresentation.h"

#include "engine/core/CCDirector.h"
#include "engine/render/CCSprite.h"

using namespace engine;

namespace {

// Two copies of a frame side by side, the right one mirrored, in a node twice the frame's width.
CCNode* mirroredPair(const char* frame)
{
    CCNode* pair = CCNode::create();
    CCSprite* left = CCSprite::createFromFrameName(frame);
    CCSprite* right = CCSprite::createFromFrameName(frame);
    const CCSize2D size = left->getContentSize();
    pair->setContentSize(CCSize2D(2 * size.width, size.height));
    // Both halves are placed at the middle of the pair, x = width: the left one hangs from its
    // right edge and the right one from its left edge, so they meet without a gap.
    left->setAnchorPoint(CCPoint2D(1, 0));
    right->setAnchorPoint(CCPoint2D(0, 0));
    right->setFlipX(true);
    left->setPosition(CCPoint2D(size.width, 0));
    right->setPosition(CCPoint2D(size.width, 0));
    pair->addChild(left);
    pair->addChild(right);
    return pair;
}

} // namespace

bool isPhoneLayout()
{
    const CCSize2D size = CCDirector::instance()->getWinSize();
    const bool side1024 = size.width == 1024 || size.height == 1024;
    const bool side2048 = size.width == 2048 || size.height == 2048;
    // A window of 1024x768 is not the phone layout; 1136x640 and 2048x1536 are. The second test
    // matters only for 2048x1024, where one side would otherwise rule it out.
    return !side1024 || side2048;
}

NotepadRoomRepresentation* NotepadRoomRepresentation::create(float height)
{
    auto* page = new NotepadRoomRepresentation();
    if (page->init(height)) {
        page->autorelease();
        return page;
    }
    page->release();
    return nullptr;
}

bool NotepadRoomRepresentation::init(float height)
{
    if (!CCNode::init())
        return false;
    CCNode* top = mirroredPair("searching_screen_top.png");
    CCNode* bottom = mirroredPair("searching_screen_down.png");
    const float middleHeight = CCSprite::createFromFrameName("searching_screen_middle.png")->getContentSize().height;
    const float topHeight = top->getContentSize().height;
    const float bottomHeight = bottom->getContentSize().height;
    // Rounds down: for a height of 700 with a top of 100, a bottom of 80 and strips of 50, 520 /
    // 50 gives 10 strips, 680 used and 20 left over.
    middleCount_ = middleHeight > 0 ? static_cast<int>((height - topHeight - bottomHeight) / middleHeight) : 0;
    // A height below that of top and bottom together would give a negative count. The clamp comes
    // before the extra phone strip, so that layout has at least one.
    if (middleCount_ < 0)
        middleCount_ = 0;
    if (isPhoneLayout())
        ++middleCount_;
    usedHeight_ = topHeight + bottomHeight + middleCount_ * middleHeight;
    leftOver_ = height - usedHeight_;
    const float width = top->getContentSize().width;
    setContentSize(CCSize2D(width, usedHeight_));
    top->setAnchorPoint(CCPoint2D(0.5f, 1));
    top->setPosition(CCPoint2D(width / 2, usedHeight_));
    addChild(top);
    bottom->setAnchorPoint(CCPoint2D(0.5f, 0));
    bottom->setPosition(CCPoint2D(width / 2, 0));
    addChild(bottom);
    for (int i = 0; i < middleCount_; ++i) {
        CCNode* middle = mirroredPair("searching_screen_middle.png");
        middle->setAnchorPoint(CCPoint2D(0.5f, 0));
        // The strips start on the bottom piece, and the last one ends where the top piece begins,
        // because usedHeight_ was summed from the same heights.
        middle->setPosition(CCPoint2D(width / 2, bottomHeight + i * middleHeight));
        addChild(middle);
    }
    return true;
}
