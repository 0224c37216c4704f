/*
 * Records a finger's points in view coordinates and converts them to GL coordinates through the
 * director each time they are asked for.
 */
#include "engine/core/CCTouch.h"

#include "engine/core/CCDirector.h"

namespace engine {

void CCTouch::setTouchPoint(int32_t id, float x, float y)
{
    m_id = id;
    // Must run before m_point is overwritten. After calls with (10, 20) and (13, 24), start and
    // previous are (10, 20) and current is (13, 24).
    m_previousPoint = m_point;
    m_point = CCPoint2D(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

CCPoint2D CCTouch::getLocation() const { return CCDirector::instance()->screenToGL(m_point); }
CCPoint2D CCTouch::getPreviousLocation() const { return CCDirector::instance()->screenToGL(m_previousPoint); }
CCPoint2D CCTouch::getStartLocation() const { return CCDirector::instance()->screenToGL(m_startPoint); }
CCPoint2D CCTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

} // namespace engine
