// One finger: its id (the GL view's slot index) and its start, current and previous points in
// view coordinates (origin top left, design-resolution units).
#pragma once
#include <cstdint>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"

namespace engine {

class CCTouch : public CCObject {
public:
    CCTouch() = default;

    // The previous point becomes the current one, the current one (x, y); the first call also
    // captures the start point.
    void setTouchPoint(int32_t id, float x, float y);

    int32_t getID() const { return m_id; }
    CCPoint2D getLocationInView() const { return m_point; }
    CCPoint2D getPreviousLocationInView() const { return m_previousPoint; }
    CCPoint2D getStartLocationInView() const { return m_startPoint; }
    // The current / previous / start point in GL coordinates (CCDirector::screenToGL).
    CCPoint2D getLocation() const;
    CCPoint2D getPreviousLocation() const;
    CCPoint2D getStartLocation() const;
    // Location minus previous location, in GL coordinates.
    CCPoint2D getDelta() const;

private:
    int32_t m_id = 0;
    bool m_startPointCaptured = false;
    CCPoint2D m_startPoint;
    CCPoint2D m_point;
    CCPoint2D m_previousPoint;
};

// Touch phases as the dispatcher numbers them.
enum CCTouchKind : int32_t {
    kCCTouchBegan = 0,
    kCCTouchMoved = 1,
    kCCTouchEnded = 2,
    kCCTouchCancelled = 3,
};

} // namespace engine
