// What every audio object that can be silenced answers: mute keeps playing at volume 0,
// disabling stops what plays and refuses new plays.
#pragma once

namespace engine {

class CDAudioInterruptProtocol {
public:
    virtual ~CDAudioInterruptProtocol() = default;
    virtual bool mute() const = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

} // namespace engine
