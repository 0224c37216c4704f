/*
 * Builds one process-wide manager on first request and passes app and session events on to the
 * effects engine and the two long-sound channels. The mode decides the session category and
 * whether music may start; starting music, resuming it and returning to the foreground all check
 * that decision. Resigning and interruption have separate flags, and each return path does nothing
 * unless its own flag is set. The configured mode is read only when sharedManager() creates the
 * manager, so configure() has to come before that call.
 */
#include "engine/audio/CDAudioManager.h"

#include "engine/audio/CDNotificationCenter.h"
#include "engine/audio/CDSoundEngine.h"
#include "host/audio/AudioDevice.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace engine {
namespace {
// Recursive, so that code reached while sharedManager() holds the lock, such as a handler run by
// its post, can ask for the manager again on the same thread.
std::recursive_mutex g_managerLock;
CDAudioManager* g_manager = nullptr;
int g_state = 0;
int g_configuredMode = kAMM_FxOnly;
bool g_configured = false;
std::function<void(double)> g_retryWait;

// Retries come after a first attempt, so the worst case is 11 activations and 10 waits of 0.5 s,
// which holds up the calling thread for 5 s.
constexpr int kActivationRetries = 10;
constexpr double kActivationRetryDelay = 0.5;

const char* const kWillResignActive = "UIApplicationWillResignActiveNotification";
const char* const kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";
const char* const kWillTerminate = "UIApplicationWillTerminateNotification";
} // namespace

CDAudioManager* CDAudioManager::sharedManager() {
    std::lock_guard<std::recursive_mutex> lock(g_managerLock);
    if (!g_manager) {
        g_manager = new CDAudioManager(g_configured ? g_configuredMode : kAMM_FxOnly);
        g_state = 2;
        // Posted after the pointer and state are set, so a handler that asks for the manager gets
        // this one instead of building a second.
        CDNotificationCenter::defaultCenter().post(kCDN_AudioManagerInitialised);
    }
    return g_manager;
}

CDAudioManager* CDAudioManager::sharedManagerIfReady() {
    std::lock_guard<std::recursive_mutex> lock(g_managerLock);
    return g_manager;
}

int CDAudioManager::sharedManagerState() {
    std::lock_guard<std::recursive_mutex> lock(g_managerLock);
    return g_state;
}

void CDAudioManager::configure(int mode) {
    std::lock_guard<std::recursive_mutex> lock(g_managerLock);
    g_configuredMode = mode;
    g_configured = true;
}

void CDAudioManager::end() {
    std::lock_guard<std::recursive_mutex> lock(g_managerLock);
    delete g_manager;
    g_manager = nullptr;
}

// An empty function brings back the real sleep.
void CDAudioManager::setRetryWait(std::function<void(double)> wait) { g_retryWait = std::move(wait); }

CDAudioManager::CDAudioManager(int mode) : session_(&host::audio::AudioSession::shared()) {
    session_->setDelegate(this);
    mode_ = mode;
    mute_ = false;
    resigned_ = false;
    interrupted_ = false;
    enabled_ = true;
    audioSessionActive_ = false;
    // Runs before the engine is built, so the session category is already requested by then;
    // setMode() touches only the session and plain fields, not the engine or channels.
    setMode(mode);
    soundEngine_ = std::make_unique<CDSoundEngine>();
    for (auto& channel : channels_) channel = std::make_unique<CDLongAudioSource>();
    // Only channel 0 reports to the manager, which is why the completion listener never hears of
    // channel 1 and the finish callback can ignore its argument.
    channels_[kASC_Left]->setBackgroundMusic(true);
    channels_[kASC_Left]->setDelegate(this);
    CDNotificationCenter::defaultCenter().addObserver(this, kCDN_BadAlContext, [this] { badAlContextHandler(); });
}

CDAudioManager::~CDAudioManager() {
    stopBackgroundMusic();
    // The handlers capture this, so they are removed before the members they use are torn down.
    CDNotificationCenter::defaultCenter().removeObserver(this);
    // The channels' players hold objects on the engine's device: they go first.
    for (auto& channel : channels_) channel.reset();
    soundEngine_.reset();
    audioSessionSetActive(false);
    // Clears the delegate only if it is still this manager, so one registered later by another
    // object is kept.
    if (session_->delegate() == this) session_->setDelegate(nullptr);
}

void CDAudioManager::setMode(int mode) {
    using host::audio::AudioSessionCategory;
    mode_ = mode;
    switch (mode) {
    case kAMM_FxOnly:
        audioSessionCategory_ = AudioSessionCategory::Ambient;
        willPlayBackgroundMusic_ = true;
        break;
    case kAMM_FxPlusMusic:
        audioSessionCategory_ = AudioSessionCategory::SoloAmbient;
        willPlayBackgroundMusic_ = true;
        break;
    case kAMM_MediaPlayback:
        audioSessionCategory_ = AudioSessionCategory::Playback;
        willPlayBackgroundMusic_ = true;
        break;
    case kAMM_PlayAndRecord:
        audioSessionCategory_ = AudioSessionCategory::PlayAndRecord;
        willPlayBackgroundMusic_ = true;
        break;
    // Takes kAMM_FxPlusMusicIfNoOtherAudio and any unlisted value. The answer holds only for this
    // call: with other audio playing the result is Ambient without music, and if that audio has
    // ended by the next setMode(), it becomes SoloAmbient with music allowed.
    default:
        if (isOtherAudioPlaying()) {
            audioSessionCategory_ = AudioSessionCategory::Ambient;
            willPlayBackgroundMusic_ = false;
        } else {
            audioSessionCategory_ = AudioSessionCategory::SoloAmbient;
            willPlayBackgroundMusic_ = true;
        }
        break;
    }
    audioSessionSetCategory(audioSessionCategory_);
}

bool CDAudioManager::audioSessionSetActive(bool active) {
    // A refused request leaves the flag at the last state the session accepted.
    if (!session_->setActive(active)) return false;
    audioSessionActive_ = active;
    return true;
}

bool CDAudioManager::audioSessionSetCategory(host::audio::AudioSessionCategory category) {
    return session_->setCategory(category);
}

bool CDAudioManager::isOtherAudioPlaying() const { return session_->isOtherAudioPlaying(); }

bool CDAudioManager::isDeviceMuted() const { return session_->audioRoute().empty(); }

CDLongAudioSource* CDAudioManager::audioSourceForChannel(int channel) {
    if (channel < 0 || channel > 1) {
        CD_LOG("no long-sound channel %d (0 and 1 exist)", channel);
        return nullptr;
    }
    return channels_[channel].get();
}

CDLongAudioSource* CDAudioManager::audioSourceLoad(const std::string& filePath, int channel) {
    CDLongAudioSource* source = audioSourceForChannel(channel);
    if (source) source->load(filePath);
    return source;
}

void CDAudioManager::preloadBackgroundMusic(const std::string& filePath) { backgroundMusic()->load(filePath); }

void CDAudioManager::playBackgroundMusic(const std::string& filePath, bool loop) {
    CDLongAudioSource* music = backgroundMusic();
    // Loading happens even when music may not start, so the file and loop count are set either
    // way. The same path again is rewound, so playing the current track restarts it.
    music->load(filePath);
    music->setNumberOfLoops(loop ? -1 : 0);
    // A start skipped because of mute is not made up for later: unmuting only restores the volume.
    if (willPlayBackgroundMusic_ && !mute_) music->play();
}

void CDAudioManager::stopBackgroundMusic() {
    if (channels_[kASC_Left]) channels_[kASC_Left]->stop();
}

void CDAudioManager::pauseBackgroundMusic() { backgroundMusic()->pause(); }

void CDAudioManager::rewindBackgroundMusic() { backgroundMusic()->rewind(); }

void CDAudioManager::resumeBackgroundMusic() {
    if (!willPlayBackgroundMusic_ || mute_) return;
    // Only pause() sets this flag and stop() clears it, so music that was stopped is not started
    // from here.
    if (!backgroundMusic()->paused()) return;
    backgroundMusic()->resume();
}

bool CDAudioManager::isBackgroundMusicPlaying() const { return backgroundMusic()->isPlaying(); }

void CDAudioManager::setBackgroundMusicCompletionListener(std::function<void()> listener) {
    backgroundMusicCompletionListener_ = std::move(listener);
}

void CDAudioManager::cdAudioSourceDidFinishPlaying(CDLongAudioSource*) {
    if (backgroundMusicCompletionListener_) {
        // Calls a copy, so the listener may replace or clear itself without destroying the
        // function that is running.
        std::function<void()> listener = backgroundMusicCompletionListener_;
        listener();
    }
}

void CDAudioManager::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    soundEngine_->setMute(mute);
    for (auto& channel : channels_) channel->setMute(mute);
}

void CDAudioManager::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    soundEngine_->setEnabled(enabled);
    // Disabling pauses and rewinds a loaded channel; enabling it again does not restart it.
    for (auto& channel : channels_) channel->setEnabled(enabled);
}

void CDAudioManager::setResignBehavior(int behavior, bool autoHandle) {
    // Handlers are added at most once. A later call with autoHandle false changes the behaviour
    // but leaves them registered.
    if (autoHandle && !isObservingAppEvents_) {
        isObservingAppEvents_ = true;
        auto& center = CDNotificationCenter::defaultCenter();
        center.addObserver(this, kWillResignActive, [this] { applicationWillResignActive(); });
        center.addObserver(this, kDidBecomeActive, [this] { applicationDidBecomeActive(); });
        center.addObserver(this, kWillTerminate, [this] { applicationWillTerminate(); });
    }
    resignBehavior_ = behavior;
}

void CDAudioManager::applicationWillResignActive() {
    resigned_ = true;
    // Goes straight to the session and leaves mode_ alone, so the return to the foreground can
    // restore the category from it.
    audioSessionSetCategory(host::audio::AudioSessionCategory::Ambient);
    if (resignBehavior_ == kAMRBStop) {
        for (auto& channel : channels_) channel->stop();
    } else if (resignBehavior_ == kAMRBStopPlay) {
        for (auto& channel : channels_) {
            if (channel->isPlaying()) {
                // The mark and position are taken before stop(), after which the channel no longer
                // counts as playing. stop() leaves the mark in place for the return.
                channel->setSystemPaused(true);
                host::audio::MusicPlayer* player = channel->audioSourcePlayer();
                channel->setSystemPauseLocation(player ? player->currentTime() : 0.0);
            } else {
                // Clears a mark left from an earlier resign, so only channels playing at this
                // moment are resumed.
                channel->setSystemPaused(false);
            }
            channel->stop();
        }
    }
}

void CDAudioManager::applicationDidBecomeActive() {
    // An activation without a resign before it changes nothing.
    if (!resigned_) return;
    resigned_ = false;
    // Has to run before the check below, because in the mode that depends on other audio it
    // decides afresh whether music may play.
    setMode(mode_);
    if (resignBehavior_ == kAMRBStopPlay && willPlayBackgroundMusic_) {
        for (auto& channel : channels_) {
            if (channel->systemPaused()) {
                channel->resume();
                channel->setSystemPaused(false);
            }
        }
    }
}

void CDAudioManager::applicationWillTerminate() { stopBackgroundMusic(); }

void CDAudioManager::audioSessionInterrupted() {
    // A repeated begin notice is ignored until the interruption has ended.
    if (interrupted_) return;
    interrupted_ = true;
    audioSessionSetActive(false);
    if (host::audio::AudioDevice::anyContextCurrent()) {
        // Reading the error needs a current context, so it is cleared before the context is
        // detached.
        alGetError();
        host::audio::AudioDevice::clearCurrentContext();
    }
}

void CDAudioManager::audioSessionResumed() {
    if (!interrupted_) return;
    interrupted_ = false;
    bool active = audioSessionSetActive(true);
    for (int attempt = 0; !active && attempt < kActivationRetries; ++attempt) {
        if (g_retryWait)
            g_retryWait(kActivationRetryDelay);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(kActivationRetryDelay * 1000)));
        active = audioSessionSetActive(true);
    }
    if (!active) CD_LOG("the audio session did not reactivate after an interruption; going on");
    // Reached even when activation failed, so the context is still restored. An error left over
    // from the switch is read away, so later checks do not see it.
    if (!host::audio::AudioDevice::anyContextCurrent() && soundEngine_->makeContextCurrent()) alGetError();
}

void CDAudioManager::badAlContextHandler() {
    // Treats a bad-context report during an interruption as its end, which recovers when no end
    // notice has arrived. Outside an interruption, or with a context current, the report is
    // ignored.
    if (interrupted_ && !host::audio::AudioDevice::anyContextCurrent()) audioSessionResumed();
}

} // namespace engine
