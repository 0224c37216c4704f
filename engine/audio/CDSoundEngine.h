// The effects engine over OpenAL: the output device and its context, a fixed pool of up to 32 sources,
// a growable table of buffers (64 at first) and source groups that decide which source the next sound
// takes. Files are decoded whole into buffers. Main thread only; buffer filling holds a lock.
#pragma once
#include <AL/al.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/CDAudioInterruptProtocol.h"
#include "engine/audio/CDConfig.h"

namespace host::audio {
class AudioDevice;
}

namespace engine {

class CCArray;
class CDSoundSource;

struct CDBufferInfo {
    ALuint bufferId = 0;
    int bufferState = CD_BS_EMPTY;
    void* bufferData = nullptr;  // always null: OpenAL keeps its own copy
    ALenum format = 0;
    ALsizei sizeInBytes = 0;
    ALsizei frequencyInHertz = 0;
};

struct CDSourceInfo {
    bool usable = false;
    ALuint sourceId = 0;
    ALuint attachedBufferId = 0;
};

struct CDSourceGroup {
    int startIndex = 0;
    int currentIndex = 0;
    int totalSources = 0;
    bool enabled = false;  // set by setSourceGroupEnabled: true blocks the group
    bool nonInterruptible = false;
    // Per source of the group: slot index << 1, bit 0 set while a CDSoundSource holds it.
    std::vector<int> sourceStatuses;
};

// One file to load into one buffer id on the loader thread.
struct CDBufferLoadRequest {
    int soundId;
    std::string filePath;
};

class CDSoundEngine : public CDAudioInterruptProtocol {
public:
    // Rate used when the next engine opens OpenAL.
    static void setMixerSampleRate(float rate);
    static float mixerSampleRate();

    CDSoundEngine();
    ~CDSoundEngine() override;
    CDSoundEngine(const CDSoundEngine&) = delete;
    CDSoundEngine& operator=(const CDSoundEngine&) = delete;

    // Stop all sounds, then replace the groups. Negative totals count as 0; sources run out in group
    // order, so later groups of an over-large request get fewer or none.
    void defineSourceGroups(const int* totals, int count);
    void defineSourceGroups(const std::vector<int>& totals);
    // Array of CCInteger; any other element counts as 0.
    void defineSourceGroups(CCArray* groups);

    bool loadBuffer(int soundId, const std::string& filePath);
    bool loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size, ALsizei freq);
    bool unloadBuffer(int soundId);
    // Loads the files on a thread of their own; progress goes from 0 to 1 and kCDN_AsynchLoadComplete
    // is posted on that thread when all are done. A load already under way is finished first.
    void loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& requests);
    // Waits until an asynchronous load has finished (tests, shutdown).
    void waitForAsynchronousLoads();
    bool validateBufferId(int soundId) const;
    float bufferDurationInSeconds(int soundId) const;
    ALsizei bufferSizeInBytes(int soundId) const;
    ALsizei bufferFrequencyInHertz(int soundId) const;

    // The OpenAL source name that plays the sound, or CDPlayRefused / CDNoSource.
    ALuint playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop);
    // A handle on a locked source of the group with the sound attached, or null.
    std::unique_ptr<CDSoundSource> soundSourceForSound(int soundId, int sourceGroupId);

    void stopSound(ALuint sourceId);
    void pauseSound(ALuint sourceId);
    void resumeSound(ALuint sourceId);
    void stopAllSounds();
    void pauseAllSounds();
    void resumeAllSounds();
    void stopSourceGroup(int sourceGroupId);

    void setSourceGroupNonInterruptible(int sourceGroupId, bool nonInterruptible);
    void setSourceGroupEnabled(int sourceGroupId, bool enabled);
    bool sourceGroupEnabled(int sourceGroupId) const;

    float masterGain() const;
    void setMasterGain(float gain);
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;

    void* openALContext() const;
    ALenum lastErrorCode() const { return lastErrorCode_; }
    bool functioning() const { return functioning_; }
    float asynchLoadProgress() const { return asynchLoadProgress_; }
    void setAsynchLoadProgress(float progress) { asynchLoadProgress_ = progress; }
    bool getGainWorks() const { return getGainWorks_; }
    int sourceTotal() const { return sourceTotal_; }
    int sourceGroupTotal() const { return static_cast<int>(sourceGroups_.size()); }

    // Beyond the platform names: inspection and the context switch the audio manager needs.
    int bufferTotal() const;
    int bufferState(int soundId) const;
    bool makeContextCurrent();
    const CDSourceGroup* sourceGroup(int sourceGroupId) const;

private:
    friend class CDSoundSource;

    bool validGroup(int sourceGroupId) const {
        return sourceGroupId >= 0 && sourceGroupId < static_cast<int>(sourceGroups_.size());
    }
    bool validBufferIndex(int soundId) const { return soundId >= 0 && soundId < static_cast<int>(buffers_.size()); }
    bool growBuffers(int soundId);
    void generateBuffer(CDBufferInfo& info);
    void freeSourceGroups();
    void setUpSourceGroups(const int* totals, int count);
    int sourceIndexForSourceGroup(int sourceGroupId);
    bool sourceIsPlaying(int slot) const;
    void lockSource(int slot, bool lock);
    void handleGone(CDSoundSource* source) { handles_.erase(source); }
    static bool decodeFile(const std::string& path, std::vector<unsigned char>& data, ALenum& format, ALsizei& freq);

    std::unique_ptr<host::audio::AudioDevice> device_;
    std::vector<CDBufferInfo> buffers_;
    CDSourceInfo sources_[CD_SOURCE_LIMIT];
    int sourceTotal_ = 0;
    std::vector<CDSourceGroup> sourceGroups_;
    float preMuteGain_ = 1.0f;
    // Held while the buffer table is filled or read, so the loader thread and the main thread never
    // meet in it; recursive because a reload unloads under the same lock.
    mutable std::recursive_mutex bufferLoadLock_;
    std::mutex asynchLock_;
    std::thread loader_;
    bool mute_ = false;
    bool enabled_ = true;
    ALenum lastErrorCode_ = AL_NO_ERROR;
    bool functioning_ = false;
    std::atomic<float> asynchLoadProgress_{0.0f};
    bool getGainWorks_ = false;
    std::set<CDSoundSource*> handles_;
};

} // namespace engine
