// The timed property actions: move, bezier path, rotate, scale, fade and tint. Each maps its
// progress onto one property of its target node. Moves add up: a move carries over changes made
// by others to the position during its run. Byte results (opacity, colour) are truncated and
// clamped to 0..255, since eases may push progress outside 0..1.
#pragma once
#include <cstdint>

#include "engine/core/CCActionInterval.h"
#include "engine/core/CCColor.h"
#include "engine/core/CCGeometry.h"

namespace engine {

class CCMoveBy : public CCActionInterval {
public:
    static CCMoveBy* create(float duration, const CCPoint2D& delta);
    bool initWithDuration(float duration, const CCPoint2D& delta);
    using CCActionInterval::initWithDuration;

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    const CCPoint2D& getDelta() const { return m_delta; }

protected:
    CCPoint2D m_delta;
    CCPoint2D m_startPosition;
    CCPoint2D m_previousPosition;
};

class CCMoveTo : public CCMoveBy {
public:
    static CCMoveTo* create(float duration, const CCPoint2D& position);
    bool initWithDuration(float duration, const CCPoint2D& position);
    using CCActionInterval::initWithDuration;

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    // The delta is taken from the target's position at the start.
    void startWithTarget(CCNode* target) override;

private:
    CCPoint2D m_endPosition;
};

// End point, then the two control points. Relative to the start for CCBezierBy, absolute (in
// the parent's space) for CCBezierTo.
struct CCBezierControlPoints {
    CCPoint2D endPosition;
    CCPoint2D controlPoint1;
    CCPoint2D controlPoint2;
};

class CCBezierBy : public CCActionInterval {
public:
    static CCBezierBy* create(float duration, const CCBezierControlPoints& points);
    bool initWithPoints(float duration, const CCBezierControlPoints& points);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

    const CCBezierControlPoints& getPoints() const { return m_points; }

protected:
    CCBezierControlPoints m_points;
    CCPoint2D m_startPosition;
    CCPoint2D m_previousPosition;
};

class CCBezierTo : public CCBezierBy {
public:
    static CCBezierTo* create(float duration, const CCBezierControlPoints& points);
    bool initWithPoints(float duration, const CCBezierControlPoints& points);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    // The relative points are the absolute ones minus the start position.
    void startWithTarget(CCNode* target) override;

private:
    CCBezierControlPoints m_absolutePoints;
};

// Turns the shortest way (at most 180 degrees either way) from the start rotation.
class CCRotateTo : public CCActionInterval {
public:
    static CCRotateTo* create(float duration, float angle);
    virtual bool initWithAngles(float duration, float angleX, float angleY);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_destinationX = 0.0f, m_startX = 0.0f, m_differenceX = 0.0f;
    float m_destinationY = 0.0f, m_startY = 0.0f, m_differenceY = 0.0f;
};

class CCRotateBy : public CCActionInterval {
public:
    static CCRotateBy* create(float duration, float angle);
    static CCRotateBy* create(float duration, float angleX, float angleY);
    bool initWithAngles(float duration, float angleX, float angleY);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;

private:
    float m_angleX = 0.0f, m_startX = 0.0f;
    float m_angleY = 0.0f, m_startY = 0.0f;
};

class CCScaleTo : public CCActionInterval {
public:
    static CCScaleTo* create(float duration, float scale);
    static CCScaleTo* create(float duration, float scaleX, float scaleY);
    bool initWithScales(float duration, float scaleX, float scaleY);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    float m_startX = 1.0f, m_startY = 1.0f;
    float m_endX = 1.0f, m_endY = 1.0f;
    float m_deltaX = 0.0f, m_deltaY = 0.0f;
};

class CCFadeIn : public CCActionInterval {
public:
    static CCFadeIn* create(float duration);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCFadeOut : public CCActionInterval {
public:
    static CCFadeOut* create(float duration);
    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void update(float t) override;
    CCFiniteTimeAction* reverse() override;
};

class CCFadeTo : public CCActionInterval {
public:
    static CCFadeTo* create(float duration, uint8_t opacity);
    bool initWithOpacity(float duration, uint8_t opacity);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    uint8_t m_toOpacity = 0;
    uint8_t m_fromOpacity = 0;
};

class CCTintTo : public CCActionInterval {
public:
    static CCTintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool initWithColor(float duration, uint8_t red, uint8_t green, uint8_t blue);

    CCObject* copyIntoZone(CCCopyZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void update(float t) override;

private:
    CCColorRGB8 m_to;
    CCColorRGB8 m_from;
};

// A float truncated toward zero and clamped to a byte (not-a-number gives 0).
uint8_t actionByteFromFloat(float value);

} // namespace engine
