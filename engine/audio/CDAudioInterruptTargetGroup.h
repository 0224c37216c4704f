// Passes mute and enable switches on to a set of audio objects (not owned: members outlive the group
// or are removed first).
#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/CDAudioInterruptProtocol.h"

namespace engine {

class CDAudioInterruptTargetGroup : public CDAudioInterruptProtocol {
public:
    CDAudioInterruptTargetGroup() { children_.reserve(32); }
    // The new target takes the group's mute and enabled states.
    void addAudioInterruptTarget(CDAudioInterruptProtocol* target);
    void removeAudioInterruptTarget(CDAudioInterruptProtocol* target);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    size_t count() const { return children_.size(); }

private:
    std::vector<CDAudioInterruptProtocol*> children_;
    bool mute_ = false;
    bool enabled_ = true;
};

} // namespace engine
