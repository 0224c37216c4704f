// The process's audio manager: configures the audio session for a mode, owns the effects engine and two
// long-sound channels (0: background music, 1: a second long sound) and handles session interruptions.
// Made under a class-wide lock; everything else on the main thread. The main loop must call
// host::audio::MusicPlayer::updateAll() once a frame for the music to stream and finish.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/CDAudioInterruptProtocol.h"
#include "engine/audio/CDLongAudioSource.h"
#include "host/audio/AudioSession.h"

namespace engine {

class CDSoundEngine;

// Audio modes: the session category and whether background music may play.
enum CDAudioMode {
    kAMM_FxOnly = 0,                      // ambient, music plays
    kAMM_FxPlusMusic = 1,                 // solo ambient, music plays
    kAMM_FxPlusMusicIfNoOtherAudio = 2,   // ambient and no music when other audio plays, else solo ambient
    kAMM_MediaPlayback = 3,               // playback
    kAMM_PlayAndRecord = 4,               // play and record
};

enum CDResignBehavior {
    kAMRBDoNothing = 0,
    kAMRBStopPlay = 1,  // playing channels are paused and resumed on return
    kAMRBStop = 2,      // every channel is stopped
};

enum { kASC_Left = 0, kASC_Right = 1 };

class CDAudioManager : public CDAudioInterruptProtocol,
                       private host::audio::AudioInterruptionListener,
                       private CDLongAudioSourceDelegate {
public:
    static CDAudioManager* sharedManager();
    // The manager when it has been made, without making it.
    static CDAudioManager* sharedManagerIfReady();
    static int sharedManagerState();  // 0 not made, 2 ready
    static void configure(int mode);
    static void end();
    // How the manager waits between session activation attempts (tests record instead of sleeping).
    static void setRetryWait(std::function<void(double seconds)> wait);

    explicit CDAudioManager(int mode);
    ~CDAudioManager() override;
    CDAudioManager(const CDAudioManager&) = delete;
    CDAudioManager& operator=(const CDAudioManager&) = delete;

    void setMode(int mode);
    int mode() const { return mode_; }
    host::audio::AudioSessionCategory audioSessionCategory() const { return audioSessionCategory_; }
    bool audioSessionSetActive(bool active);
    bool audioSessionSetCategory(host::audio::AudioSessionCategory category);
    bool audioSessionActive() const { return audioSessionActive_; }
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;

    CDLongAudioSource* audioSourceForChannel(int channel);
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void rewindBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    CDLongAudioSource* backgroundMusic() const { return channels_[kASC_Left].get(); }
    // Called when the background music finishes.
    void setBackgroundMusicCompletionListener(std::function<void()> listener);

    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    void audioSessionInterrupted();
    void audioSessionResumed();
    void badAlContextHandler();
    bool interrupted() const { return interrupted_; }

    CDSoundEngine* soundEngine() const { return soundEngine_.get(); }
    bool willPlayBackgroundMusic() const { return willPlayBackgroundMusic_; }

private:
    void beginInterruption() override { audioSessionInterrupted(); }
    void endInterruption() override { audioSessionResumed(); }
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;

    std::unique_ptr<CDSoundEngine> soundEngine_;
    std::unique_ptr<CDLongAudioSource> channels_[2];
    host::audio::AudioSession* session_;
    host::audio::AudioSessionCategory audioSessionCategory_ = host::audio::AudioSessionCategory::Ambient;
    int mode_ = 0;
    std::function<void()> backgroundMusicCompletionListener_;
    bool willPlayBackgroundMusic_ = true;
    bool mute_ = false;
    bool resigned_ = false;
    bool interrupted_ = false;
    bool audioSessionActive_ = false;
    bool enabled_ = true;
    bool isObservingAppEvents_ = false;
    int resignBehavior_ = kAMRBDoNothing;
};

} // namespace engine
