// One long sound (music) on a streaming player of its own, with volume, mute, loops and pause state.
// Main thread only; the player's finish notice arrives through the main loop.
#pragma once
#include <memory>
#include <string>

#include "engine/audio/CDAudioInterruptProtocol.h"
#include "host/audio/MusicPlayer.h"

namespace engine {

class CDLongAudioSource;

// Every operation is optional.
class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) { (void)source; }
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* source) { (void)source; }
};

class CDLongAudioSource : public CDAudioInterruptProtocol, private host::audio::MusicPlayerDelegate {
public:
    CDLongAudioSource();
    ~CDLongAudioSource() override;
    CDLongAudioSource(const CDLongAudioSource&) = delete;
    CDLongAudioSource& operator=(const CDLongAudioSource&) = delete;

    // Loads a file (resolved through the bundle); the same file again only pauses and rewinds it.
    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    // Plays on also while disabled.
    void resume();
    bool isPlaying() const;
    void setVolume(float volume);
    float volume() const { return volume_; }
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    void setNumberOfLoops(long long loops);
    long long numberOfLoops() const { return numberOfLoops_; }

    host::audio::MusicPlayer* audioSourcePlayer() const { return player_.get(); }
    const std::string& audioSourceFilePath() const { return audioSourceFilePath_; }
    CDLongAudioSourceDelegate* delegate() const { return delegate_; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { delegate_ = delegate; }
    bool backgroundMusic() const { return backgroundMusic_; }
    void setBackgroundMusic(bool backgroundMusic) { backgroundMusic_ = backgroundMusic; }
    bool paused() const { return paused_; }
    bool systemPaused() const { return systemPaused_; }
    void setSystemPaused(bool systemPaused) { systemPaused_ = systemPaused; }
    double systemPauseLocation() const { return systemPauseLocation_; }
    void setSystemPauseLocation(double seconds) { systemPauseLocation_ = seconds; }
    int state() const { return state_; }

private:
    void musicPlayerDidFinishPlaying(host::audio::MusicPlayer& player, bool successfully) override;
    void musicPlayerBeginInterruption(host::audio::MusicPlayer& player) override;
    void musicPlayerEndInterruption(host::audio::MusicPlayer& player) override;
    float playerVolume() const { return mute_ ? 0.0f : volume_; }

    std::unique_ptr<host::audio::MusicPlayer> player_;
    std::string audioSourceFilePath_;
    long long numberOfLoops_ = 0;
    float volume_ = 1.0f;
    CDLongAudioSourceDelegate* delegate_ = nullptr;
    bool mute_ = false;
    bool enabled_ = true;
    bool backgroundMusic_ = false;
    bool paused_ = false;
    bool systemPaused_ = false;
    double systemPauseLocation_ = 0.0;
    int state_ = 0;  // 0 nothing loaded, 1 loaded
};

} // namespace engine
