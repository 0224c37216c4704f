/*
 * Makes two kinds of tutorial pointer, a pulsing hand and a bobbing arrow, and places them around
 * a target rectangle. Both take a side number: 0 is right, 1 below, 2 left and 3 above. The hand
 * gets its picture, turn and place in one init, while the arrow is first built for its side and
 * then placed by createArrow, so create alone leaves the position to the caller.
 */
#include "game/frontend/TutorialArrow.h"

#include "engine/core/CCActionEase.h"
#include "engine/core/CCActionInterval.h"
#include "engine/core/CCActionProperty.h"
#include "engine/render/CCSpriteFrameCache.h"

using namespace engine;

TutorialArrow* TutorialArrow::createHand(const CCRect2D& rect, int side)
{
    auto* hand = new TutorialArrow();
    return finishCreate(hand, hand->initHand(rect, side));
}

// Fails if the image is not in the frame cache. Otherwise side 3 mirrors the image and sides 0 and
// 2 turn it; other values keep the basic pose.
bool TutorialArrow::initHand(const CCRect2D& rect, int side)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame("tutorial_hand.png");
    if (!frame || !initFromFrame(frame))
        return false;
    float rotation = 0.0f;
    if (side == 3)
        setFlipY(true);
    else if (side == 2)
        rotation = 290.0f;
    else if (side == 0)
        rotation = 110.0f;
    setAnchorPoint(CCPoint2D(0.5f, 0.5f));
    // The extra tilt applies to each side: side 0 ends at 90 degrees, side 2 at 270, sides 1 and 3
    // at -20.
    setRotation(rotation - 20.0f);
    // One pulse lasts 0.5 seconds: 0.2 down to 90 percent, 0.2 back and a 0.1 rest. The null ends
    // the action list.
    startAction(CCRepeatForever::create(static_cast<CCActionInterval*>(
        CCSequence::create(CCEaseSineInOut::create(CCScaleTo::create(0.2f, 0.9f)),
                           CCEaseSineInOut::create(CCScaleTo::create(0.2f, 1.0f)), CCDelayTime::create(0.1f), nullptr))));
    const float w = getContentSize().width, h = getContentSize().height;
    // Starts with the unrotated hand's top left corner on the target's centre, then shifts it by
    // side. For a target at (100, 200) sized 40 by 20 and a hand 60 by 80, the start is (150,
    // 170); side 3 moves it to (120, 250), straight above the centre.
    float x = rect.origin.x + rect.size.width / 2 + w / 2;
    float y = rect.origin.y + rect.size.height / 2 - h / 2;
    if (side == 0) {
        y += 0.6f * w;
        x -= 0.75f * h;
    } else if (side == 2) {
        y += w;
        x += 0.25f * h;
    } else if (side == 3) {
        y += h;
        x -= 0.5f * w;
    }
    setPosition(CCPoint2D(x, y));
    return true;
}

TutorialArrow* TutorialArrow::create(int side)
{
    auto* arrow = new TutorialArrow();
    return finishCreate(arrow, arrow->initArrow(side));
}

// Puts the tip on the middle of the chosen edge: for a target at (100, 200) sized 40 by 20, side 0
// gives (140, 210) and side 3 gives (120, 220). An unknown side leaves the position unchanged.
TutorialArrow* TutorialArrow::createArrow(int side, const CCRect2D& rect)
{
    TutorialArrow* arrow = create(side);
    if (!arrow)
        return nullptr;
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    switch (side) {
    case 0:
        arrow->setPosition(CCPoint2D(x + w, y + h / 2));
        break;
    case 1:
        arrow->setPosition(CCPoint2D(x + w / 2, y));
        break;
    case 2:
        arrow->setPosition(CCPoint2D(x, y + h / 2));
        break;
    case 3:
        arrow->setPosition(CCPoint2D(x + w / 2, y + h));
        break;
    default:
        break;
    }
    return arrow;
}

bool TutorialArrow::initArrow(int side)
{
    CCSpriteFrame* frame = CCSpriteFrameCache::instance()->getFrame("tutorial_arrow.png");
    if (!frame || !initFromFrame(frame))
        return false;
    // The image points down; the arrow stands on the target's side and points at it.
    CCPoint2D bob(0, 20);
    // The anchor is at the tip, so the node's position is the point touched and rotation turns
    // around it. Side 1 flips the image, which moves the tip to the top and the anchor with it.
    setAnchorPoint(CCPoint2D(0.5f, 0.0f));
    switch (side) {
    case 0:
        setRotation(90.0f);
        bob = CCPoint2D(20, 0);
        break;
    case 1:
        setFlipY(true);
        setAnchorPoint(CCPoint2D(0.5f, 1.0f));
        bob = CCPoint2D(0, -20);
        break;
    case 2:
        setRotation(270.0f);
        bob = CCPoint2D(-20, 0);
        break;
    default:
        break;
    }
    // The bob leads away from the target and back by the same amount, so the 1.2 second cycle ends
    // where it began and the arrow does not drift.
    CCActionInterval* move = CCEaseSineInOut::create(CCMoveBy::create(0.6f, bob));
    CCActionInterval* back = CCEaseSineInOut::create(CCMoveBy::create(0.6f, CCPoint2D(-bob.x, -bob.y)));
    startAction(CCRepeatForever::create(CCSequence::createFromPair(move, back)));
    return true;
}
