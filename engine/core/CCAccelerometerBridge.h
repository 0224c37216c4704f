// The director's accelerometer object. No platform accelerometer is registered in this system,
// so no sample is ever delivered: the bridge only remembers the receiver layers hand it.
#pragma once

namespace engine {

struct CCAcceleration {
    double x = 0.0, y = 0.0, z = 0.0; // in g
    double timestamp = 0.0;           // seconds
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;
    virtual void didAccelerate(CCAcceleration* acceleration) = 0;
};

class CCAccelerometerBridge {
public:
    // Replaces any earlier receiver; null clears it.
    void setDelegate(CCAccelerometerDelegate* delegate) { m_delegate = delegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_delegate; }
    // Ignored: nothing samples the device.
    void setInterval(float seconds) { m_interval = seconds; }
    float getInterval() const { return m_interval; }

private:
    CCAccelerometerDelegate* m_delegate = nullptr;
    float m_interval = 0.0f;
};

} // namespace engine
