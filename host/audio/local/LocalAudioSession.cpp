/*
 * Keeps an audio session's state within the process: a category, an active flag and a list of
 * players to tell about interruptions. An interruption reaches the players first and the delegate
 * second; its end goes to the delegate first. Repeated begin or end calls are ignored, so the
 * notices stay paired. shared() returns the session given to setShared(), or else a local one
 * built on first use.
 */
#include "host/audio/AudioSession.h"

#include <algorithm>

namespace host::audio {
namespace {
AudioSession* g_override = nullptr;
} // namespace

const char* audioSessionCategoryName(AudioSessionCategory category) {
    switch (category) {
    case AudioSessionCategory::Ambient: return "ambient";
    case AudioSessionCategory::SoloAmbient: return "solo ambient";
    case AudioSessionCategory::Playback: return "playback";
    case AudioSessionCategory::Record: return "record";
    case AudioSessionCategory::PlayAndRecord: return "play and record";
    case AudioSessionCategory::AudioProcessing: return "audio processing";
    }
    return "unknown";
}

AudioSession& AudioSession::shared() {
    if (g_override) return *g_override;
    static LocalAudioSession session;
    return session;
}

void AudioSession::setShared(AudioSession* session) { g_override = session; }

bool LocalAudioSession::setCategory(AudioSessionCategory category) {
    category_ = category;
    return true;
}

bool LocalAudioSession::setActive(bool active) {
    if (active) {
        ++activationAttempts_;
        // With failActivations_ at 2, the next two activations return false and leave active_
        // unchanged; the third succeeds. Deactivation is not affected.
        if (failActivations_ > 0) {
            --failActivations_;
            return false;
        }
    }
    active_ = active;
    return true;
}

void LocalAudioSession::addPlayer(AudioInterruptionListener* player) {
    if (player && std::find(players_.begin(), players_.end(), player) == players_.end()) players_.push_back(player);
}

void LocalAudioSession::removePlayer(AudioInterruptionListener* player) {
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

void LocalAudioSession::beginInterruption() {
    if (interrupted_) return;
    interrupted_ = true;
    // endInterruption() does not restore this; setActive(true) must be called again.
    active_ = false;
    // Callbacks may add or remove players, so the loop walks a copy, and the check against
    // players_ skips one removed meanwhile, whose object may be gone.
    std::vector<AudioInterruptionListener*> players = players_;
    for (AudioInterruptionListener* p : players)
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->beginInterruption();
    if (delegate_) delegate_->beginInterruption();
}

void LocalAudioSession::endInterruption() {
    if (!interrupted_) return;
    interrupted_ = false;
    if (delegate_) delegate_->endInterruption();
    std::vector<AudioInterruptionListener*> players = players_;
    for (AudioInterruptionListener* p : players)
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->endInterruption();
}

} // namespace host::audio
