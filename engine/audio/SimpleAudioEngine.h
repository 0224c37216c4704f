// One-line sound operations on file paths over the audio manager, the effects engine and a buffer
// manager: effects play in source group 0, music is one background track. Main thread only; the shared
// instance is made under a class-wide lock.
#pragma once
#include <AL/al.h>

#include <memory>
#include <string>

namespace engine {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    // Ends the shared audio manager and forgets the shared instance.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);  // loops
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;
    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    // The source name that plays the effect, or CDPlayRefused / CDNoSource.
    ALuint playEffect(const std::string& filePath, bool loop, float volume, float pitch);
    ALuint playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(ALuint soundId);
    void pauseEffect(ALuint soundId);
    void resumeEffect(ALuint soundId);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::unique_ptr<CDSoundSource> soundSourceForFile(const std::string& filePath);

    CDBufferManager* bufferManager() const;

private:
    SimpleAudioEngine();
    ~SimpleAudioEngine();

    bool mute_ = false;
    bool enabled_ = true;
};

} // namespace engine
