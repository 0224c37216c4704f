/*
 * Passes sound operations on to three file-level objects: the audio manager for music, mute and
 * enabling, the sound engine for effects, and the buffer manager that turns a file path into a
 * buffer id. The constructor fills these pointers and end() clears them, so they are valid only
 * between the first sharedEngine() and end(). An effect goes from path to buffer id to a source of
 * group 0, and the source name comes back as the handle.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include "engine/audio/CDAudioManager.h"
#include "engine/audio/CDBufferManager.h"
#include "engine/audio/CDConfig.h"
#include "engine/audio/CDSoundEngine.h"
#include "engine/audio/CDSoundSource.h"

#include <mutex>

namespace engine {
namespace {
// Guards creation and end() only; the other methods read the pointers below without it. It is not
// recursive, so nothing run by the constructor or destructor may call sharedEngine() or end().
std::mutex g_engineLock;
SimpleAudioEngine* g_sharedEngine = nullptr;
CDAudioManager* g_am = nullptr;
CDSoundEngine* g_soundEngine = nullptr;
CDBufferManager* g_bufferManager = nullptr;
} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(g_engineLock);
    if (!g_sharedEngine) g_sharedEngine = new SimpleAudioEngine();
    return g_sharedEngine;
}

// The buffer manager was built on the manager's sound engine, so it is deleted before the manager
// ends. Pointers obtained from sharedEngine() dangle afterwards; the next sharedEngine() call
// builds a new instance with mute off and enabled on.
void SimpleAudioEngine::end() {
    std::lock_guard<std::mutex> lock(g_engineLock);
    g_am = nullptr;
    delete g_bufferManager;
    g_bufferManager = nullptr;
    CDAudioManager::end();
    delete g_sharedEngine;
    g_sharedEngine = nullptr;
}

SimpleAudioEngine::SimpleAudioEngine() {
    g_am = CDAudioManager::sharedManager();
    g_soundEngine = g_am->soundEngine();
    g_bufferManager = new CDBufferManager(g_soundEngine);
}

// Only clears the pointers: end() has already deleted the buffer manager and ended the audio
// manager.
SimpleAudioEngine::~SimpleAudioEngine() {
    g_am = nullptr;
    g_soundEngine = nullptr;
    g_bufferManager = nullptr;
}

CDBufferManager* SimpleAudioEngine::bufferManager() const { return g_bufferManager; }

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    if (g_am) g_am->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) { playBackgroundMusic(filePath, true); }

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    if (g_am) g_am->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    if (g_am) g_am->stopBackgroundMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (g_am) g_am->pauseBackgroundMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (g_am) g_am->resumeBackgroundMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (g_am) g_am->rewindBackgroundMusic();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return g_am && g_am->isBackgroundMusicPlaying(); }

bool SimpleAudioEngine::willPlayBackgroundMusic() const { return g_am && g_am->willPlayBackgroundMusic(); }

float SimpleAudioEngine::backgroundMusicVolume() const { return g_am ? g_am->backgroundMusic()->volume() : 0.0f; }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    if (g_am) g_am->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() const { return g_soundEngine ? g_soundEngine->masterGain() : 0.0f; }

void SimpleAudioEngine::setEffectsVolume(float volume) {
    if (g_soundEngine) g_soundEngine->setMasterGain(volume);
}

// Argument order differs between the overloads: volume comes before pitch here, but pitch, pan,
// gain there. Volume 0.5 and pitch 1 become pitch 1, pan 0 (centred), gain 0.5.
ALuint SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float volume, float pitch) {
    return playEffect(filePath, loop, pitch, 0.0f, volume);
}

ALuint SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain) {
    if (!g_bufferManager || !g_soundEngine) return CDPlayRefused;
    // An id of -1 means no buffer could be had for the file; it is turned into CDPlayRefused
    // before the engine sees it.
    int soundId = g_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return CDPlayRefused;
    return g_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

// The argument is the source name returned by playEffect, not a buffer id. The same holds for
// pausing and resuming.
void SimpleAudioEngine::stopEffect(ALuint soundId) {
    if (g_soundEngine) g_soundEngine->stopSound(soundId);
}

void SimpleAudioEngine::pauseEffect(ALuint soundId) {
    if (g_soundEngine) g_soundEngine->pauseSound(soundId);
}

void SimpleAudioEngine::resumeEffect(ALuint soundId) {
    if (g_soundEngine) g_soundEngine->resumeSound(soundId);
}

void SimpleAudioEngine::stopAllEffects() {
    if (g_soundEngine) g_soundEngine->stopAllSounds();
}

void SimpleAudioEngine::pauseAllEffects() {
    if (g_soundEngine) g_soundEngine->pauseAllSounds();
}

void SimpleAudioEngine::resumeAllEffects() {
    if (g_soundEngine) g_soundEngine->resumeAllSounds();
}

// Makes the same buffer request as playEffect and drops the id, so a failed load goes unreported
// here.
void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
    if (g_bufferManager) g_bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    if (g_bufferManager) g_bufferManager->releaseBufferForFile(filePath);
}

void SimpleAudioEngine::setMute(bool mute) {
    // Repeated values stop here, so the manager hears only changes made through this object.
    if (mute == mute_) return;
    mute_ = mute;
    if (g_am) g_am->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (g_am) g_am->setEnabled(enabled);
}

// The caller owns the handle. While it lives, its source is locked out of group 0, leaving one
// fewer for playEffect. Null can come from a failed load or from the engine.
std::unique_ptr<CDSoundSource> SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    if (!g_bufferManager || !g_soundEngine) return nullptr;
    int soundId = g_bufferManager->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return g_soundEngine->soundSourceForSound(soundId, 0);
}

} // namespace engine
