/*
 * Keeps the fingers that are down in one shared list and turns their movement into changes of
 * position and scale. A finger joins the list when it lands and leaves it when it is lifted or
 * cancelled. While one is listed a move drags the layer; with two or more, the first two drive a
 * pinch. The travel total and the stored pinch points last from one move to the next and are
 * cleared in removeTouches.
 */
#include "game/minigames/city/CCLayerPanZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/CCArray.h"
#include "engine/core/CCDirector.h"
#include "engine/core/CCScheduler.h"
#include "engine/core/CCSet.h"
#include "engine/core/CCTouch.h"

using namespace engine;

namespace {

float distance(const CCPoint2D& a, const CCPoint2D& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool isOrigin(const CCPoint2D& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

// Two fingers closer than this give no usable ratio (on one point it would divide by zero).
constexpr float kMinPinchSpan = 1.0f;

} // namespace

CCLayerPanZoom::~CCLayerPanZoom()
{
    CC_SAFE_RELEASE(touches_);
}

bool CCLayerPanZoom::init()
{
    if (!CCLayer::init())
        return false;
    setTouches(CCArray::createWithCapacity(10));
    clickTravelLimit_ = 315.0f;
    touchTravel_ = 0.0f;
    previousPinch_[0] = previousPinch_[1] = CCPoint2D();
    recoveryDuration_ = 0.2f;
    setTouchEnabled(true);
    return true;
}

void CCLayerPanZoom::setTouches(CCArray* touches)
{
    // Retaining before releasing keeps the array alive when the one already held is passed in
    // again.
    CC_SAFE_RETAIN(touches);
    CC_SAFE_RELEASE(touches_);
    touches_ = touches;
}

void CCLayerPanZoom::setScale(float scale)
{
    CCLayer::setScale(std::min(std::max(scale, minScale_), maxScale_));
}

void CCLayerPanZoom::setMaxScale(float value)
{
    maxScale_ = value;
    // Applies the new limit at once: at scale 1.8, lowering the maximum from 2 to 1.5 brings the
    // layer to 1.5.
    setScale(getScale());
}

void CCLayerPanZoom::setMinScale(float value)
{
    minScale_ = value;
    setScale(getScale());
}

void CCLayerPanZoom::setPosition(const CCPoint2D& position)
{
    CCLayer::setPosition(position);
}

void CCLayerPanZoom::onEnter()
{
    CCLayer::onEnter();
    CCDirector::instance()->getScheduler()->scheduleFrameUpdateForTarget(this, 0, false);
}

void CCLayerPanZoom::onExit()
{
    CCDirector::instance()->getScheduler()->unscheduleFrameUpdate(this);
    CCLayer::onExit();
}

void CCLayerPanZoom::update(float) {}

void CCLayerPanZoom::touchesBegan(CCSet* touches, CCEvent*)
{
    if (!touches || !touches_)
        return;
    // A finger listed twice would raise the count to 2 and turn a drag into a pinch of that finger
    // with itself.
    for (CCObject* object : *touches)
        if (!touches_->containsObject(object))
            touches_->addObject(object);
}

// The set passed in is ignored; positions are read from the listed touches.
void CCLayerPanZoom::touchesMoved(CCSet*, CCEvent*)
{
    if (!touches_ || touches_->count() == 0)
        return;
    if (touches_->count() == 1) {
        auto* touch = static_cast<CCTouch*>(touches_->objectAtIndex(0));
        const CCPoint2D current = touch->getLocation(), previous = touch->getPreviousLocation();
        setPosition(getPosition() + (current - previous));
        // Adds up path length, not displacement: 30 to the right and 30 back count as 60.
        touchTravel_ += distance(current, previous);
        return;
    }
    auto* first = static_cast<CCTouch*>(touches_->objectAtIndex(0));
    auto* second = static_cast<CCTouch*>(touches_->objectAtIndex(1));
    pinch(first->getLocation(), second->getLocation());
}

void CCLayerPanZoom::pinch(CCPoint2D a, CCPoint2D b)
{
    // A stored point at the origin means none: the first step of a gesture neither zooms nor pans.
    const CCPoint2D previousA = isOrigin(previousPinch_[0]) ? a : previousPinch_[0];
    const CCPoint2D previousB = isOrigin(previousPinch_[1]) ? b : previousPinch_[1];
    const CCPoint2D currentCentre = (a + b) * 0.5f, previousCentre = (previousA + previousB) * 0.5f;

    const float oldScale = getScale();
    // The centre in the node space of the scale before this step, so that it stays under the fingers.
    const CCPoint2D p = worldToLocal(currentCentre);
    const float previousSpan = distance(previousA, previousB);
    // Below the minimum span only the zoom is skipped; the pan further down still runs.
    if (previousSpan >= kMinPinchSpan) {
        setScale(oldScale * distance(a, b) / previousSpan);
        setScale(std::max(getScale(), minScale_));
    }
    // Read back because setScale may have limited the value; at a limit nothing changed and no
    // shift is due.
    const float newScale = getScale();
    if (newScale != oldScale) {
        const CCSize2D size = getContentSize();
        const CCPoint2D anchor = getAnchorPoint();
        const float delta = newScale - oldScale;
        // Scaling moves a point away from the anchor, and this shift cancels it. With p.x 300,
        // anchor 0.5, width 400 and delta 0.5, x drops by (300 - 200) * 0.5 = 50.
        setPosition(CCPoint2D(getPosition().x - (p.x - anchor.x * size.width) * delta,
                              getPosition().y - (p.y - anchor.y * size.height) * delta));
    }
    if (currentCentre.x != previousCentre.x || currentCentre.y != previousCentre.y)
        setPosition(getPosition() + (currentCentre - previousCentre));
    // Exceeds any finite limit, and later drag steps cannot lower it, so the gesture stays marked
    // until the last finger is gone.
    touchTravel_ = std::numeric_limits<float>::infinity();
    previousPinch_[0] = a;
    previousPinch_[1] = b;
}

void CCLayerPanZoom::removeTouches(CCSet* touches)
{
    if (touches && touches_)
        for (CCObject* object : *touches)
            touches_->removeObject(object);
    if (!touches_ || touches_->count() == 0)
        touchTravel_ = 0.0f;
    // Cleared on every lift, or the next pair of fingers would be measured against the old pair
    // and the layer would jump.
    previousPinch_[0] = previousPinch_[1] = CCPoint2D();
}

void CCLayerPanZoom::touchesEnded(CCSet* touches, CCEvent*)
{
    removeTouches(touches);
}

void CCLayerPanZoom::touchesCancelled(CCSet* touches, CCEvent*)
{
    removeTouches(touches);
}
