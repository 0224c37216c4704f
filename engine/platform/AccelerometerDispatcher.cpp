/*
 * Passes each accelerometer sample to one receiver, after turning the x and y axes to the
 * interface orientation. The receiver lives in the director's accelerometer bridge and is looked
 * up again for every sample, so without a director setting it has no effect and samples are
 * dropped. The turned sample stays in m_acceleration, and the receiver gets a pointer to that
 * copy.
 */
#include "engine/platform/AccelerometerDispatcher.h"

#include "engine/core/CCDirector.h"

namespace engine {

namespace {
AccelerometerDispatcher*& sharedCell() {
    static AccelerometerDispatcher* shared = nullptr;
    return shared;
}

CCAccelerometerBridge* bridge() {
    return CCDirector::hasInstance() ? CCDirector::instance()->getAccelerometer() : nullptr;
}
} // namespace

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather() {
    if (!sharedCell()) sharedCell() = new AccelerometerDispatcher();
    return sharedCell();
}

void AccelerometerDispatcher::purgeSharedDispatcher() {
    delete sharedCell();
    sharedCell() = nullptr;
}

void AccelerometerDispatcher::addDelegate(CCAccelerometerDelegate* delegate) {
    if (CCAccelerometerBridge* b = bridge()) b->setDelegate(delegate);
}

CCAccelerometerDelegate* AccelerometerDispatcher::delegate() const {
    CCAccelerometerBridge* b = bridge();
    return b ? b->getDelegate() : nullptr;
}

void AccelerometerDispatcher::accelerometerDidAccelerate(const CCAcceleration& sample) {
    CCAccelerometerDelegate* receiver = delegate();
    if (!receiver) return;
    m_acceleration = sample;
    // Both axes are read before either is written, so the turn holds even if the sample is a
    // reference to m_acceleration. In landscape right, (0.5, -1) becomes (1, 0.5).
    const double x0 = sample.x, y0 = sample.y;
    switch (m_orientation) {
    case kCCOrientationLandscapeRight:
        m_acceleration.x = -y0;
        m_acceleration.y = x0;
        break;
    case kCCOrientationLandscapeLeft:
        m_acceleration.x = y0;
        m_acceleration.y = -x0;
        break;
    case kCCOrientationPortraitUpsideDown:
        m_acceleration.x = -y0;
        m_acceleration.y = -x0;
        break;
    default:
        break;
    }
    receiver->didAccelerate(&m_acceleration);
}

} // namespace engine
