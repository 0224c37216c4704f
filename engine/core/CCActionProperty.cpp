/*
 * Implements actions that turn a progress value into a node's position, rotation, scale, opacity
 * or colour. The init methods store only what the caller asked for; startWithTarget() reads the
 * node's current state where the action depends on it, and update() computes the new value from
 * that start and the progress. An action therefore has to be started before it is updated, and
 * each start takes fresh values. Moves and bezier paths shift their start by outside changes to
 * the position, while the other actions overwrite their property on each update.
 */
#include "engine/core/CCActionProperty.h"

#include <cmath>

#include "engine/core/CCActionCopy.h"
#include "engine/core/CCNode.h"
#include "engine/core/CCRGBAProtocol.h"

namespace engine {

// The limits are tested before the cast because converting an out-of-range float to an integer
// type is undefined. The first test is written as a negation so that not-a-number, which fails
// every comparison, also returns 0. 127.5 gives 127.
uint8_t actionByteFromFloat(float value)
{
    if (!(value > 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    return static_cast<uint8_t>(value);
}

namespace {

// Hands the creating reference to the autorelease pool, so a caller that wants to keep the action
// must retain it or give it to an owner that does.
template <class T>
T* autoreleased(T* action)
{
    action->autorelease();
    return action;
}

// Null for a null target and for a node without the colour interface; the fades and the tint then
// do nothing.
CCRGBAProtocol* colourOf(CCNode* target) { return dynamic_cast<CCRGBAProtocol*>(target); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Moves

CCMoveBy* CCMoveBy::create(float duration, const CCPoint2D& delta)
{
    auto* action = new CCMoveBy();
    action->initWithDuration(duration, delta);
    return autoreleased(action);
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint2D& delta)
{
    CCActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

// Only the duration and the delta are set on the copy. The position fields belong to a run and are
// filled when the copy is started.
CCObject* CCMoveBy::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCMoveBy* copy = actionCopyTarget<CCMoveBy>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithDuration(m_duration, m_delta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Both positions begin equal, so the first update sees no outside movement.
    m_startPosition = m_previousPosition = target ? target->getPosition() : CCPoint2D();
}

// Works from the start position instead of adding small steps, so rounding does not build up. With
// start x 100 and delta 50, progress 0.5 sets 125. If another action then moves the node to 135,
// the next update shifts the start to 110, and progress 1 ends at 160.
void CCMoveBy::update(float t)
{
    if (!m_target) return;
    // Whatever moved the node since the last update (another move) is kept.
    m_startPosition += m_target->getPosition() - m_previousPosition;
    CCPoint2D p = m_startPosition + m_delta * t;
    m_target->setPosition(p);
    // Has to be the position just set; otherwise the next update would count this action's own
    // movement as someone else's.
    m_previousPosition = p;
}

CCFiniteTimeAction* CCMoveBy::reverse() { return CCMoveBy::create(m_duration, -m_delta); }

CCMoveTo* CCMoveTo::create(float duration, const CCPoint2D& position)
{
    auto* action = new CCMoveTo();
    action->initWithDuration(duration, position);
    return autoreleased(action);
}

// Leaves the inherited delta alone, since it cannot be known until the node's position is read at
// the start.
bool CCMoveTo::initWithDuration(float duration, const CCPoint2D& position)
{
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCMoveTo* copy = actionCopyTarget<CCMoveTo>(zone, local);
    // Calls the interval base directly, passing over the CCMoveBy copy: the delta belongs to one
    // run and is worked out again when the copy starts.
    CCActionInterval::copyIntoZone(zone);
    copy->initWithDuration(m_duration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* target)
{
    CCMoveBy::startWithTarget(target);
    // From x 30 to an end of 100 the delta is 70. The inherited update() still carries over
    // outside movement, so a push of 5 during the run ends the node at 105, not 100.
    if (target) m_delta = m_endPosition - target->getPosition();
}

// ---------------------------------------------------------------------------------------------
// Bezier paths

CCBezierBy* CCBezierBy::create(float duration, const CCBezierControlPoints& points)
{
    auto* action = new CCBezierBy();
    action->initWithPoints(duration, points);
    return autoreleased(action);
}

bool CCBezierBy::initWithPoints(float duration, const CCBezierControlPoints& points)
{
    CCActionInterval::initWithDuration(duration);
    m_points = points;
    return true;
}

CCObject* CCBezierBy::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCBezierBy* copy = actionCopyTarget<CCBezierBy>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithPoints(m_duration, m_points);
    return copy;
}

void CCBezierBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_startPosition = m_previousPosition = target ? target->getPosition() : CCPoint2D();
}

// A cubic bezier curve whose first point is the start itself, so its term is zero and is left out.
// At progress 0.5 the weights are 0.375, 0.375 and 0.125: control points at x 0 and 100 with an
// end at 100 give an offset of 50. At progress 1 only the end point counts. Outside movement is
// carried over as in CCMoveBy.
void CCBezierBy::update(float t)
{
    if (!m_target) return;
    float u = 1.0f - t;
    float a = 3.0f * t * u * u;
    float b = 3.0f * t * t * u;
    float c = t * t * t;
    float x = a * m_points.controlPoint1.x + b * m_points.controlPoint2.x + c * m_points.endPosition.x;
    float y = a * m_points.controlPoint1.y + b * m_points.controlPoint2.y + c * m_points.endPosition.y;
    m_startPosition += m_target->getPosition() - m_previousPosition;
    CCPoint2D p = m_startPosition + CCPoint2D(x, y);
    m_target->setPosition(p);
    m_previousPosition = p;
}

// The reversed path starts at the old end, so every point is made relative to it and the control
// points change places. With control points at x 20 and 70 and an end at 100, the result has
// control points at -30 and -80 and an end at -100.
CCFiniteTimeAction* CCBezierBy::reverse()
{
    CCBezierControlPoints r;
    r.endPosition = -m_points.endPosition;
    r.controlPoint1 = m_points.controlPoint2 - m_points.endPosition;
    r.controlPoint2 = m_points.controlPoint1 - m_points.endPosition;
    return CCBezierBy::create(m_duration, r);
}

CCBezierTo* CCBezierTo::create(float duration, const CCBezierControlPoints& points)
{
    auto* action = new CCBezierTo();
    action->initWithPoints(duration, points);
    return autoreleased(action);
}

// Stores the absolute points apart from the relative ones that update() uses, so that a later
// start from another position can convert them again.
bool CCBezierTo::initWithPoints(float duration, const CCBezierControlPoints& points)
{
    CCActionInterval::initWithDuration(duration);
    m_absolutePoints = points;
    return true;
}

CCObject* CCBezierTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCBezierTo* copy = actionCopyTarget<CCBezierTo>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithPoints(m_duration, m_absolutePoints);
    return copy;
}

void CCBezierTo::startWithTarget(CCNode* target)
{
    // Must come first, because it records the start position subtracted below. Starting at x 40,
    // an absolute end of 100 becomes a relative 60.
    CCBezierBy::startWithTarget(target);
    m_points.endPosition = m_absolutePoints.endPosition - m_startPosition;
    m_points.controlPoint1 = m_absolutePoints.controlPoint1 - m_startPosition;
    m_points.controlPoint2 = m_absolutePoints.controlPoint2 - m_startPosition;
}

// ---------------------------------------------------------------------------------------------
// Rotations and scale

CCRotateTo* CCRotateTo::create(float duration, float angle)
{
    auto* action = new CCRotateTo();
    action->initWithAngles(duration, angle, angle);
    return autoreleased(action);
}

bool CCRotateTo::initWithAngles(float duration, float angleX, float angleY)
{
    CCActionInterval::initWithDuration(duration);
    m_destinationX = angleX;
    m_destinationY = angleY;
    return true;
}

CCObject* CCRotateTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCRotateTo* copy = actionCopyTarget<CCRotateTo>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithAngles(m_duration, m_destinationX, m_destinationY);
    return copy;
}

namespace {
// The start reduced into one turn, and the difference taken the short way round (one 360 at most).
void shortestTurn(float current, float destination, float& start, float& difference)
{
    // fmod keeps the sign of its first argument, so the start lies strictly between -360 and 360:
    // 730 becomes 10 and -370 becomes -10.
    start = current > 0.0f ? std::fmod(current, 360.0f) : std::fmod(current, -360.0f);
    difference = destination - start;
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns on to 370 instead
    // of going back almost a full circle. A difference of exactly 180 or -180 is kept. The second
    // test cannot undo the first, since anything above 180 stays above -180 after the subtraction.
    if (difference > 180.0f) difference -= 360.0f;
    if (difference < -180.0f) difference += 360.0f;
}
} // namespace

// Each axis is solved separately, so the two may turn in opposite directions.
void CCRotateTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (!target) return;
    shortestTurn(target->getRotationX(), m_destinationX, m_startX, m_differenceX);
    shortestTurn(target->getRotationY(), m_destinationY, m_startY, m_differenceY);
}

// Writes the reduced start at progress 0: a node at 370 is set to 10, which looks the same but
// changes the stored angle.
void CCRotateTo::update(float t)
{
    if (!m_target) return;
    m_target->setRotationX(m_startX + m_differenceX * t);
    m_target->setRotationY(m_startY + m_differenceY * t);
}

CCRotateBy* CCRotateBy::create(float duration, float angle) { return create(duration, angle, angle); }

CCRotateBy* CCRotateBy::create(float duration, float angleX, float angleY)
{
    auto* action = new CCRotateBy();
    action->initWithAngles(duration, angleX, angleY);
    return autoreleased(action);
}

bool CCRotateBy::initWithAngles(float duration, float angleX, float angleY)
{
    CCActionInterval::initWithDuration(duration);
    m_angleX = angleX;
    m_angleY = angleY;
    return true;
}

CCObject* CCRotateBy::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCRotateBy* copy = actionCopyTarget<CCRotateBy>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithAngles(m_duration, m_angleX, m_angleY);
    return copy;
}

// The start angles are kept as they are, without reduction to one turn, so a rotation by 720
// really makes two turns.
void CCRotateBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->getRotationX();
    m_startY = target->getRotationY();
}

// Sets the angle from the stored start, so changes made by others during the run are overwritten.
// Of two rotations running on one node, the one stepped later decides the result.
void CCRotateBy::update(float t)
{
    if (!m_target) return;
    m_target->setRotationX(m_startX + m_angleX * t);
    m_target->setRotationY(m_startY + m_angleY * t);
}

// Needs only the stored angles, so it can be called before the action has ever been started.
CCFiniteTimeAction* CCRotateBy::reverse() { return create(m_duration, -m_angleX, -m_angleY); }

CCScaleTo* CCScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

CCScaleTo* CCScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* action = new CCScaleTo();
    action->initWithScales(duration, scaleX, scaleY);
    return autoreleased(action);
}

bool CCScaleTo::initWithScales(float duration, float scaleX, float scaleY)
{
    CCActionInterval::initWithDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

CCObject* CCScaleTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCScaleTo* copy = actionCopyTarget<CCScaleTo>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithScales(m_duration, m_endX, m_endY);
    return copy;
}

// The end scale is absolute, so the deltas depend on the node's scale at this moment and are
// worked out on each start.
void CCScaleTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (!target) return;
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
    m_deltaX = m_endX - m_startX;
    m_deltaY = m_endY - m_startY;
}

// From 1 to 3, progress 0.5 gives 2. Nothing is clamped: progress 1.1 gives 3.2, so an
// overshooting ease shows.
void CCScaleTo::update(float t)
{
    if (!m_target) return;
    m_target->setScaleX(m_startX + m_deltaX * t);
    m_target->setScaleY(m_startY + m_deltaY * t);
}

// ---------------------------------------------------------------------------------------------
// Opacity and colour

CCFadeIn* CCFadeIn::create(float duration)
{
    auto* action = new CCFadeIn();
    action->initWithDuration(duration);
    return autoreleased(action);
}

CCObject* CCFadeIn::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCFadeIn* copy = actionCopyTarget<CCFadeIn>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    // This class adds no fields, so nothing is left to set after the base copy.
    return copy;
}

// Runs from 0 whatever the node's opacity was, so a node at 200 drops to 0 at progress 0. Progress
// 0.5 gives 127.
void CCFadeIn::update(float t)
{
    if (CCRGBAProtocol* rgba = colourOf(m_target)) rgba->setOpacity(actionByteFromFloat(255.0f * t));
}

CCFiniteTimeAction* CCFadeIn::reverse() { return CCFadeOut::create(m_duration); }

CCFadeOut* CCFadeOut::create(float duration)
{
    auto* action = new CCFadeOut();
    action->initWithDuration(duration);
    return autoreleased(action);
}

CCObject* CCFadeOut::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCFadeOut* copy = actionCopyTarget<CCFadeOut>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    return copy;
}

// Starts from full opacity, not from the node's own: progress 0 sets 255 even on a
// half-transparent node, and 0.25 sets 191.
void CCFadeOut::update(float t)
{
    if (CCRGBAProtocol* rgba = colourOf(m_target)) rgba->setOpacity(actionByteFromFloat(255.0f * (1.0f - t)));
}

CCFiniteTimeAction* CCFadeOut::reverse() { return CCFadeIn::create(m_duration); }

CCFadeTo* CCFadeTo::create(float duration, uint8_t opacity)
{
    auto* action = new CCFadeTo();
    action->initWithOpacity(duration, opacity);
    return autoreleased(action);
}

bool CCFadeTo::initWithOpacity(float duration, uint8_t opacity)
{
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCFadeTo* copy = actionCopyTarget<CCFadeTo>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithOpacity(m_duration, m_toOpacity);
    return copy;
}

// Reads the starting opacity, so unlike the other two fades this one begins without a jump.
// Without the colour interface the old value stays, which has no effect because update() tests for
// the interface too.
void CCFadeTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = colourOf(target)) m_fromOpacity = rgba->getOpacity();
}

// From 200 to 50, progress 0.5 gives 125. From 200 to 250, progress 1.2 would give 260, which the
// conversion limits to 255 instead of letting the byte wrap round.
void CCFadeTo::update(float t)
{
    if (CCRGBAProtocol* rgba = colourOf(m_target))
        rgba->setOpacity(actionByteFromFloat(m_fromOpacity + (static_cast<float>(m_toOpacity) - m_fromOpacity) * t));
}

CCTintTo* CCTintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    auto* action = new CCTintTo();
    action->initWithColor(duration, red, green, blue);
    return autoreleased(action);
}

bool CCTintTo::initWithColor(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    CCActionInterval::initWithDuration(duration);
    m_to = CCColorRGB8(red, green, blue);
    return true;
}

CCObject* CCTintTo::copyIntoZone(CCCopyZone* zone)
{
    CCCopyZone local;
    CCTintTo* copy = actionCopyTarget<CCTintTo>(zone, local);
    CCActionInterval::copyIntoZone(zone);
    copy->initWithColor(m_duration, m_to.r, m_to.g, m_to.b);
    return copy;
}

// Takes the node's present colour as the start, so running the action again tints from wherever
// the node is by then.
void CCTintTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = colourOf(target)) m_from = rgba->getColor();
}

void CCTintTo::update(float t)
{
    CCRGBAProtocol* rgba = colourOf(m_target);
    if (!rgba) return;
    // Each channel is interpolated and clamped by itself: from 100 to 200, progress 0.25 gives
    // 125, and an overshoot in one channel leaves the others untouched.
    auto channel = [t](uint8_t from, uint8_t to) {
        return actionByteFromFloat(from + (static_cast<float>(to) - from) * t);
    };
    rgba->setColor(CCColorRGB8(channel(m_from.r, m_to.r), channel(m_from.g, m_to.g), channel(m_from.b, m_to.b)));
}

} // namespace engine
