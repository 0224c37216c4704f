/*
 * Keeps one mute flag and one enabled flag and passes each change on to the registered targets in
 * the order they were added. Setting the value already held returns early, so a member switched on
 * its own meanwhile is not realigned.
 */
#include "engine/audio/CDAudioInterruptTargetGroup.h"

#include <algorithm>

namespace engine {

void CDAudioInterruptTargetGroup::addAudioInterruptTarget(CDAudioInterruptProtocol* target) {
    if (!target) return;
    target->setMute(mute_);
    target->setEnabled(enabled_);
    children_.push_back(target);
}

void CDAudioInterruptTargetGroup::removeAudioInterruptTarget(CDAudioInterruptProtocol* target) {
    // Removes one entry per call, so a target added twice stays registered once.
    auto it = std::find(children_.begin(), children_.end(), target);
    if (it != children_.end()) children_.erase(it);
}

void CDAudioInterruptTargetGroup::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    for (CDAudioInterruptProtocol* c : children_) c->setMute(mute);
}

void CDAudioInterruptTargetGroup::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    for (CDAudioInterruptProtocol* c : children_) c->setEnabled(enabled);
}

} // namespace engine
