// The platform side of the accelerometer: for each sample handed to it, adapts the axes to the
// interface orientation and calls the one receiver. The receiver is the one layers hand to the
// director's accelerometer bridge, so both sides always agree. Nothing registers the dispatcher
// with a device; the network-fed simulation is not built on this host.
#pragma once
#include "engine/core/CCAccelerometerBridge.h"

namespace engine {

// Interface orientations as the status bar reports them.
enum CCInterfaceOrientation : int {
    kCCOrientationPortrait = 1,
    kCCOrientationPortraitUpsideDown = 2,
    kCCOrientationLandscapeRight = 3,
    kCCOrientationLandscapeLeft = 4,
};

class AccelerometerDispatcher {
public:
    // Created on first use.
    static AccelerometerDispatcher* sharedAccelerometerDispather();
    // Frees the shared instance (the next call makes a new one).
    static void purgeSharedDispatcher();

    // Replaces any earlier receiver; null clears it.
    void addDelegate(CCAccelerometerDelegate* delegate);
    void setAccelerometerInterval(double) {}
    // A sample from the device: ignored without a receiver; otherwise copied, its axes adapted
    // to the orientation, and handed to the receiver.
    void accelerometerDidAccelerate(const CCAcceleration& sample);

    CCAccelerometerDelegate* delegate() const;
    void setDelegate(CCAccelerometerDelegate* delegate) { addDelegate(delegate); }
    const CCAcceleration& acceleration() const { return m_acceleration; }
    // The game runs in landscape; the window stands for a device held landscape right.
    void setStatusBarOrientation(int orientation) { m_orientation = orientation; }
    int statusBarOrientation() const { return m_orientation; }

private:
    AccelerometerDispatcher() = default;
    CCAcceleration m_acceleration;
    int m_orientation = kCCOrientationLandscapeRight;
};

} // namespace engine
