/*
 * Holds volume, loops, mute and pause state itself and hands them to a player that load() replaces
 * for each new path, so settings made before a load still apply after it. Without a player the
 * transport calls change only flags. The player's finish notice is passed on to the delegate.
 */
#include "engine/audio/CDLongAudioSource.h"

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDConfig.h"
#include "engine/audio/CDUtilities.h"

namespace engine {

CDLongAudioSource::CDLongAudioSource() = default;

CDLongAudioSource::~CDLongAudioSource() = default;

void CDLongAudioSource::load(const std::string& filePath) {
    if (state_ == 1 && filePath == audioSourceFilePath_) {
        if (player_) {
            player_->pause();
            player_->setCurrentTime(0);
        }
    } else {
        // The old player goes before the new file is opened, so the previous sound ends even if
        // opening fails.
        player_.reset();
        audioSourceFilePath_ = filePath;
        std::string full = CDUtilities::fullPathFromRelativePath(filePath);
        std::string error;
        player_ = host::audio::MusicPlayer::create(full, &error);
        if (player_) {
            player_->prepareToPlay();
            player_->setDelegate(this);
            if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
        } else {
            CD_LOG("cannot open long sound '%s': %s", full.c_str(), error.c_str());
        }
    }
    if (player_) {
        // A muted source stays silent through a load, whatever volume it remembers.
        player_->setVolume(playerVolume());
        player_->setNumberOfLoops(numberOfLoops_);
    }
    state_ = 1;
}

void CDLongAudioSource::play() {
    if (!enabled_) return;
    systemPaused_ = false;
    paused_ = false;
    if (player_) player_->play();
}

void CDLongAudioSource::stop() {
    // Leaves systemPaused_ alone, because the manager sets it just before stopping and reads it on
    // return.
    paused_ = false;
    if (player_) player_->stop();
}

void CDLongAudioSource::pause() {
    paused_ = true;
    if (player_) player_->pause();
}

void CDLongAudioSource::rewind() {
    paused_ = false;
    if (player_) player_->setCurrentTime(0);
}

void CDLongAudioSource::resume() {
    paused_ = false;
    if (player_) player_->play();
}

bool CDLongAudioSource::isPlaying() const {
    if (state_ == 0 || !player_) return false;
    return player_->isPlaying();
}

void CDLongAudioSource::setVolume(float volume) {
    volume_ = volume;
    // While muted the value is only remembered: setVolume(0.4f) leaves the player at 0, and
    // unmuting then sends it 0.4.
    if (state_ == 1 && !mute_ && player_) player_->setVolume(volume);
}

void CDLongAudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (player_) player_->setVolume(playerVolume());
}

void CDLongAudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && player_) {
        // paused_ is not set here, so the manager's resumeBackgroundMusic() does not take a
        // disabled source for one the game paused.
        player_->pause();
        player_->setCurrentTime(0);
    }
}

void CDLongAudioSource::setNumberOfLoops(long long loops) {
    if (player_) player_->setNumberOfLoops(loops);
    numberOfLoops_ = loops;
}

void CDLongAudioSource::musicPlayerDidFinishPlaying(host::audio::MusicPlayer&, bool) {
    if (delegate_) delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::musicPlayerBeginInterruption(host::audio::MusicPlayer&) {}

void CDLongAudioSource::musicPlayerEndInterruption(host::audio::MusicPlayer& player) {
    // Only what the interruption paused plays again: music stopped or paused before or during the
    // call stays so, and a disabled source stays quiet.
    if (!player.pausedByInterruption() || !enabled_ || !player_) return;
    if (backgroundMusic_) {
        // Asks only for an existing manager, so a late notice cannot create one. A source not
        // marked as background music skips this check.
        CDAudioManager* manager = CDAudioManager::sharedManagerIfReady();
        if (manager && !manager->willPlayBackgroundMusic()) return;
    }
    player_->play();
}

} // namespace engine
