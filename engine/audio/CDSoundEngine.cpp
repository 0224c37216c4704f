/*
 * Plays sounds through OpenAL by pairing two tables: buffers indexed by sound id, and a set of
 * sources shared out among source groups. A load decodes a file to PCM and uploads it into the
 * id's buffer; a play picks a source from a group, attaches that buffer and starts it.
 * bufferLoadLock_ guards the buffer table, because the loader thread fills it while other threads
 * may play. If no device opens, functioning_ is false and loads and plays are refused. Sources and
 * buffers have to be released before the device, which owns their context.
 */
#include "engine/audio/CDSoundEngine.h"

#include "engine/audio/CDNotificationCenter.h"
#include "engine/audio/CDSoundSource.h"
#include "engine/audio/CDUtilities.h"
#include "engine/core/CCArray.h"
#include "engine/core/CCInteger.h"
#include "host/audio/AudioDevice.h"
#include "host/audio/SoundFileDecoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {
// Shared by all engines and read when one is constructed, so a later change does not reach a
// device that is already open.
float g_mixerRate = 0.0f;
bool g_mixerRateSet = false;

std::string lowerExtension(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot inside a directory name does not count: "/a.b/sound" has no extension, while
    // "/a.b/Sound.CAF" gives "caf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}
} // namespace

void CDSoundEngine::setMixerSampleRate(float rate) {
    g_mixerRate = rate;
    g_mixerRateSet = true;
}

float CDSoundEngine::mixerSampleRate() { return g_mixerRate; }

CDSoundEngine::CDSoundEngine() {
    asynchLoadProgress_ = 0.0f;
    buffers_.resize(CD_BUFFERS_START);
    if (!g_mixerRateSet) setMixerSampleRate(CD_DEFAULT_MIXER_RATE);
    device_ = host::audio::AudioDevice::open(g_mixerRate);
    if (!device_) {
        // The device layer has said so in one line; the game runs silent.
        functioning_ = false;
        return;
    }
    if (device_->hasContext()) {
        device_->makeContextCurrent();
        for (CDBufferInfo& b : buffers_) generateBuffer(b);
        // Sources are requested one at a time until OpenAL refuses, so sourceTotal_ becomes the
        // number really available. Slots 0 to sourceTotal_ - 1 are filled without gaps, and the
        // later loops over sources rely on that.
        for (int i = 0; i < CD_SOURCE_LIMIT; ++i) {
            alGetError();
            ALuint source = 0;
            alGenSources(1, &source);
            if (alGetError() != AL_NO_ERROR) break;
            alSourcei(source, AL_BUFFER, 0);
            sources_[i].usable = true;
            sources_[i].sourceId = source;
            sources_[i].attachedBufferId = 0;
            ++sourceTotal_;
        }
    }
    alGetError();
    // Until groups are defined, group 0 holds all the sources. A device without a context leaves
    // this group empty, so it has no source to hand out.
    int all = sourceTotal_;
    setUpSourceGroups(&all, 1);
    functioning_ = true;
    ALfloat listenerGain = 1.0f;
    if (device_->hasContext()) alGetListenerf(AL_GAIN, &listenerGain);
    preMuteGain_ = listenerGain;
    mute_ = false;
    enabled_ = true;
    // Some implementations do not report a source's gain back; callers may check.
    if (sourceTotal_ > 0) {
        ALuint s = sources_[0].sourceId;
        alSourcef(s, AL_GAIN, 0.0f);
        alSourcef(s, AL_GAIN, 0.7f);
        ALfloat read = 0.0f;
        alGetSourcef(s, AL_GAIN, &read);
        // The exact comparison works because the same float should come back unchanged; if nothing
        // is reported, read stays 0 and the flag is false.
        getGainWorks_ = read == 0.7f;
        alSourcef(s, AL_GAIN, 1.0f);
    }
    alGetError();
}

CDSoundEngine::~CDSoundEngine() {
    // The loader thread uses this object, so it must finish before anything is torn down. The
    // handles are told next, while the engine's members still exist.
    waitForAsynchronousLoads();
    for (CDSoundSource* h : handles_) h->engineGone();
    handles_.clear();
    if (functioning_ && device_ && device_->hasContext()) {
        device_->makeContextCurrent();
        stopAllSounds();
        for (int i = 0; i < sourceTotal_; ++i) {
            // OpenAL refuses to delete a buffer that is attached to a source, so sources are
            // emptied and deleted before the buffers.
            alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
            alDeleteSources(1, &sources_[i].sourceId);
        }
        for (CDBufferInfo& b : buffers_)
            if (b.bufferId) alDeleteBuffers(1, &b.bufferId);
        alGetError();
    }
    freeSourceGroups();
    device_.reset();  // destroys the context and closes the device
}

// Gives a record a fresh, empty OpenAL buffer and overwrites the old name without deleting it, so
// a caller must delete that one first. The error flag is cleared beforehand so that an older error
// is not taken for a failure here.
void CDSoundEngine::generateBuffer(CDBufferInfo& info) {
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    info.bufferId = name;
    info.bufferData = nullptr;
    info.bufferState = alGetError() == AL_NO_ERROR ? CD_BS_EMPTY : CD_BS_FAILED;
}

bool CDSoundEngine::growBuffers(int soundId) {
    if (soundId >= CD_BUFFER_ID_LIMIT) {
        CD_LOG("buffer id %d refused: ids must stay below %d", soundId, CD_BUFFER_ID_LIMIT);
        return false;
    }
    // Grows in fixed steps until the id fits: with 100 records and a step of 50, id 160 takes two
    // rounds. After a failure the enlarged table stays, and a later load into a failed record
    // tries to generate its buffer again through unloadBuffer.
    while (soundId >= static_cast<int>(buffers_.size())) {
        size_t old = buffers_.size();
        buffers_.resize(old + CD_BUFFERS_INCREMENT);
        bool ok = true;
        for (size_t i = old; i < buffers_.size(); ++i) {
            generateBuffer(buffers_[i]);
            if (buffers_[i].bufferState == CD_BS_FAILED) ok = false;
        }
        if (!ok) {
            CD_LOG("could not grow the buffer table to %zu records", buffers_.size());
            return false;
        }
    }
    return true;
}

void CDSoundEngine::freeSourceGroups() { sourceGroups_.clear(); }

// Hands out consecutive slots in group order. With 32 sources and totals of 20 and 20, group 0
// gets slots 0 to 19 and group 1 only the remaining 12. Negative totals count as 0, and a null
// array gives no groups at all.
void CDSoundEngine::setUpSourceGroups(const int* totals, int count) {
    freeSourceGroups();
    if (!totals || count < 0) count = 0;
    sourceGroups_.resize(static_cast<size_t>(count));
    int nextSlot = 0;
    for (int g = 0; g < count; ++g) {
        int wanted = std::max(totals[g], 0);
        // Slots beyond the usable sources do not exist: a group gets only what is left.
        int given = std::min(wanted, sourceTotal_ - nextSlot);
        if (given < wanted)
            CD_LOG("source group %d asks for %d sources, only %d of %d are left", g, wanted, given, sourceTotal_);
        CDSourceGroup& group = sourceGroups_[static_cast<size_t>(g)];
        group.totalSources = given;
        group.startIndex = 0;
        group.currentIndex = 0;
        group.enabled = false;
        group.nonInterruptible = false;
        group.sourceStatuses.resize(static_cast<size_t>(given));
        // Packs slot and lock into one int: the slot sits above bit 0, and bit 0 means locked.
        // Slot 5 is stored as 10 when free and 11 when locked, and shifting right by one gives 5
        // either way.
        for (int i = 0; i < given; ++i) group.sourceStatuses[static_cast<size_t>(i)] = (nextSlot + i) << 1;
        nextSlot += given;
    }
}

void CDSoundEngine::defineSourceGroups(const int* totals, int count) {
    // Stopped first, because a source still playing could end up in a different group.
    stopAllSounds();
    setUpSourceGroups(totals, count);
}

void CDSoundEngine::defineSourceGroups(const std::vector<int>& totals) {
    defineSourceGroups(totals.data(), static_cast<int>(totals.size()));
}

void CDSoundEngine::defineSourceGroups(CCArray* groups) {
    std::vector<int> totals;
    if (groups) {
        for (uint32_t i = 0; i < groups->count(); ++i) {
            auto* number = dynamic_cast<CCInteger*>(groups->objectAtIndex(i));
            // An entry that is not a CCInteger becomes an empty group instead of being skipped, so
            // the ids of the groups after it do not shift.
            totals.push_back(number ? number->getValue() : 0);
        }
    }
    defineSourceGroups(totals);
}

bool CDSoundEngine::sourceIsPlaying(int slot) const {
    if (slot < 0 || slot >= sourceTotal_) return false;
    // If the query fails, the preset value stands and the source counts as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[slot].sourceId, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Searches round-robin from startIndex and returns a slot, not an OpenAL name, or -1 when no
// source qualifies. Locked sources are passed over, and in a non-interruptible group so are
// playing ones; other groups may give up a source in mid-sound. In a group of 4 with startIndex 2
// and entry 2 locked, entry 3 is chosen and the next search starts at 0.
int CDSoundEngine::sourceIndexForSourceGroup(int sourceGroupId) {
    if (!validGroup(sourceGroupId)) return -1;
    CDSourceGroup& group = sourceGroups_[static_cast<size_t>(sourceGroupId)];
    const int total = group.totalSources;
    if (total <= 0) return -1;
    int i = group.startIndex % total;
    for (int n = 0; n < total; ++n) {
        int status = group.sourceStatuses[static_cast<size_t>(i)];
        if ((status & 1) == 0) {
            int slot = status >> 1;
            if (!group.nonInterruptible || !sourceIsPlaying(slot)) {
                group.startIndex = i + 1 == total ? 0 : i + 1;
                group.currentIndex = i;
                return slot;
            }
        }
        i = i + 1 == total ? 0 : i + 1;
    }
    return -1;
}

void CDSoundEngine::lockSource(int slot, bool lock) {
    for (CDSourceGroup& group : sourceGroups_) {
        for (int& status : group.sourceStatuses) {
            if ((status >> 1) == slot) status = lock ? (status | 1) : (status & ~1);
        }
    }
}

// Returns the OpenAL source name on success. CDPlayRefused covers a disabled or silent engine and
// a sound that is not loaded; CDNoSource covers an unknown group, a group with no source to give
// and an OpenAL error. The lock is held throughout, so the buffer cannot be unloaded between the
// check and the start.
ALuint CDSoundEngine::playSound(int soundId, int sourceGroupId, float pitch, float pan, float gain, bool loop) {
    if (!enabled_ || !functioning_) return CDPlayRefused;
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    if (!validBufferIndex(soundId) || buffers_[static_cast<size_t>(soundId)].bufferState != CD_BS_LOADED)
        return CDPlayRefused;
    if (!validGroup(sourceGroupId)) {
        CD_LOG("play refused: source group %d does not exist (%d groups)", sourceGroupId, sourceGroupTotal());
        return CDNoSource;
    }
    if (sourceGroups_[static_cast<size_t>(sourceGroupId)].enabled) return CDPlayRefused;
    int slot = sourceIndexForSourceGroup(sourceGroupId);
    if (slot < 0) return CDNoSource;
    ALuint source = sources_[slot].sourceId;
    ALuint buffer = buffers_[static_cast<size_t>(soundId)].bufferId;
    alGetError();
    // OpenAL does not let the buffer of a playing source be changed, so an interrupted source is
    // stopped first.
    if (sourceIsPlaying(slot)) alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    // Pan is applied as the x coordinate of the source's position, with y and z at 0.
    alSource3f(source, AL_POSITION, pan, 0.0f, 0.0f);
    alSourcePlay(source);
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        sources_[slot].attachedBufferId = buffer;
        return source;
    }
    lastErrorCode_ = error;
    // Observers run inside this call while bufferLoadLock_ is held; as it is recursive, they may
    // call back into the engine on this thread.
    if (!host::audio::AudioDevice::anyContextCurrent())
        CDNotificationCenter::defaultCenter().post(kCDN_BadAlContext);
    return CDNoSource;
}

// Reserves a source for a handle the caller owns. Locking the slot keeps playSound from picking
// it, and the entry in handles_ lets the engine's destructor notify the handle if the engine goes
// first. Returns null when the engine is silent, the group has no source to give or the sound id
// is not accepted.
std::unique_ptr<CDSoundSource> CDSoundEngine::soundSourceForSound(int soundId, int sourceGroupId) {
    if (!functioning_) return nullptr;
    int slot = sourceIndexForSourceGroup(sourceGroupId);
    if (slot < 0) return nullptr;
    std::unique_ptr<CDSoundSource> handle(new CDSoundSource(sources_[slot].sourceId, slot, this));
    handles_.insert(handle.get());
    lockSource(slot, true);
    if (!handle->setSoundId(soundId)) return nullptr;  // the handle's destruction unlocks the source
    handle->setPitch(1.0f);
    handle->setPan(0.0f);
    handle->setGain(1.0f);
    handle->setLooping(false);
    return handle;
}

void CDSoundEngine::stopSound(ALuint sourceId) {
    if (!functioning_) return;
    alSourceStop(sourceId);
}

void CDSoundEngine::pauseSound(ALuint sourceId) {
    if (!functioning_) return;
    alSourcePause(sourceId);
}

void CDSoundEngine::resumeSound(ALuint sourceId) {
    if (!functioning_) return;
    ALint state = 0;
    alGetSourcei(sourceId, AL_SOURCE_STATE, &state);
    // Playing a stopped or already playing source would start it from the beginning, so only
    // paused ones are touched. resumeAllSounds depends on this to leave finished sounds silent.
    if (state == AL_PAUSED) alSourcePlay(sourceId);
}

void CDSoundEngine::stopAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i)
        if (sources_[i].usable) alSourceStop(sources_[i].sourceId);
}

void CDSoundEngine::pauseAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i)
        if (sources_[i].usable) alSourcePause(sources_[i].sourceId);
}

void CDSoundEngine::resumeAllSounds() {
    for (int i = 0; i < sourceTotal_; ++i)
        if (sources_[i].usable) resumeSound(sources_[i].sourceId);
}

void CDSoundEngine::stopSourceGroup(int sourceGroupId) {
    if (!validGroup(sourceGroupId)) return;
    // Shifting drops the lock bit, so sources reserved by handles are stopped as well.
    for (int status : sourceGroups_[static_cast<size_t>(sourceGroupId)].sourceStatuses)
        alSourceStop(sources_[status >> 1].sourceId);
}

void CDSoundEngine::setSourceGroupNonInterruptible(int sourceGroupId, bool nonInterruptible) {
    if (!validGroup(sourceGroupId)) return;
    sourceGroups_[static_cast<size_t>(sourceGroupId)].nonInterruptible = nonInterruptible;
}

void CDSoundEngine::setSourceGroupEnabled(int sourceGroupId, bool enabled) {
    if (!validGroup(sourceGroupId)) return;
    sourceGroups_[static_cast<size_t>(sourceGroupId)].enabled = enabled;
    if (enabled) stopSourceGroup(sourceGroupId);
}

bool CDSoundEngine::sourceGroupEnabled(int sourceGroupId) const {
    if (!validGroup(sourceGroupId)) return false;
    return sourceGroups_[static_cast<size_t>(sourceGroupId)].enabled;
}

const CDSourceGroup* CDSoundEngine::sourceGroup(int sourceGroupId) const {
    return validGroup(sourceGroupId) ? &sourceGroups_[static_cast<size_t>(sourceGroupId)] : nullptr;
}

bool CDSoundEngine::loadBufferFromData(int soundId, const void* soundData, ALenum format, ALsizei size, ALsizei freq) {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    if (soundId < 0 || !functioning_) return false;
    if (soundId >= static_cast<int>(buffers_.size()) && !growBuffers(soundId)) return false;
    // Taken only after growBuffers, since resizing the table can move its records and leave an
    // earlier reference dangling.
    CDBufferInfo& info = buffers_[static_cast<size_t>(soundId)];
    if (!soundData) {
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    if (info.bufferState != CD_BS_EMPTY) {
        // unloadBuffer takes no lock of its own, so calling it here is safe.
        if (!unloadBuffer(soundId)) return false;
    }
    alGetError();
    alBufferData(info.bufferId, format, soundData, size, freq);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    // The details are stored only once the upload has succeeded; the size and duration queries
    // read them for loaded buffers alone.
    info.format = format;
    info.sizeInBytes = size;
    info.frequencyInHertz = freq;
    info.bufferState = CD_BS_LOADED;
    return true;
}

// Files with an extension other than wav go through the decoder and come out as 16-bit samples.
// Wav files and names without an extension have their bytes taken as they are, so their layout
// must already be one that OpenAL plays.
bool CDSoundEngine::decodeFile(const std::string& path, std::vector<unsigned char>& data, ALenum& format,
                               ALsizei& freq) {
    std::string why;
    std::unique_ptr<host::audio::SoundFile> file = host::audio::SoundFileDecoder::platform().open(path, &why);
    if (!file) {
        CD_LOG("cannot open sound file '%s': %s", path.c_str(), why.c_str());
        return false;
    }
    const host::audio::SoundFileFormat& f = file->format();
    std::string ext = lowerExtension(path);
    if (!ext.empty() && ext != "wav") {
        if (f.channels > 2) {
            CD_LOG("sound file '%s' has %d channels, at most 2 are played", path.c_str(), f.channels);
            return false;
        }
        std::vector<int16_t> pcm;
        if (!file->readAllFrames16(pcm, &why)) {
            CD_LOG("sound file '%s' does not decode: %s", path.c_str(), why.c_str());
            return false;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.data());
        data.assign(bytes, bytes + pcm.size() * sizeof(int16_t));
        format = f.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        freq = f.sampleRate;
        return true;
    }
    if (!f.linearPcm || f.floatSamples || f.channels > 2 || f.bigEndian ||
        (f.bitsPerChannel != 8 && f.bitsPerChannel != 16)) {
        CD_LOG("sound file '%s' is not 8- or 16-bit little-endian linear PCM of 1 or 2 channels "
               "(%s, %d bits, %d channels%s)",
               path.c_str(), f.linearPcm ? (f.floatSamples ? "float" : "integer") : "compressed", f.bitsPerChannel,
               f.channels, f.bigEndian ? ", big-endian" : "");
        return false;
    }
    if (!file->readAllBytes(data, &why)) {
        CD_LOG("sound file '%s' has no readable audio: %s", path.c_str(), why.c_str());
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(f.channels) * (f.bitsPerChannel / 8);
    // With 16-bit stereo a frame is 4 bytes, so 10 bytes of data are cut to 8.
    data.resize(data.size() - data.size() % frameBytes);  // a torn last frame is dropped
    if (data.empty()) return false;
    // The OpenAL format constants are consecutive: 0x1100 is 8-bit mono, 16-bit adds 1 and stereo
    // adds 2, so 16-bit stereo is 0x1103, AL_FORMAT_STEREO16.
    format = 0x1100 + (f.channels == 2 ? 2 : 0) + (f.bitsPerChannel == 16 ? 1 : 0);
    freq = f.sampleRate;
    return true;
}

bool CDSoundEngine::loadBuffer(int soundId, const std::string& filePath) {
    std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    std::vector<unsigned char> data;
    ALenum format = 0;
    ALsizei freq = 0;
    // Decoding runs before bufferLoadLock_ is taken, so a slow file does not hold up playback. A
    // failure is passed on as null data, which marks the buffer as failed.
    bool decoded = decodeFile(path, data, format, freq);
    // ALsizei is a signed 32-bit type, and a larger size would not survive the cast below.
    if (decoded && data.size() > static_cast<size_t>(INT32_MAX)) decoded = false;
    return loadBufferFromData(soundId, decoded ? data.data() : nullptr, format,
                              static_cast<ALsizei>(data.size()), freq);
}

bool CDSoundEngine::unloadBuffer(int soundId) {
    // loadBufferFromData already holds this mutex when it calls here; because it is recursive, the
    // same thread can take it again.
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    if (!validBufferIndex(soundId)) return false;
    CDBufferInfo& info = buffers_[static_cast<size_t>(soundId)];
    for (int i = 0; i < sourceTotal_; ++i) {
        // Any source still holding this buffer is stopped and emptied, or OpenAL would refuse the
        // deletion. The match relies on playSound recording the buffer it attached.
        if (sources_[i].attachedBufferId == info.bufferId) {
            alSourceStop(sources_[i].sourceId);
            alSourcei(sources_[i].sourceId, AL_BUFFER, 0);
            sources_[i].attachedBufferId = 0;
        }
    }
    alGetError();
    alDeleteBuffers(1, &info.bufferId);
    ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
        lastErrorCode_ = error;
        info.bufferState = CD_BS_FAILED;
        return false;
    }
    // The sound id stays valid but its OpenAL name may change, so a name kept from before the
    // unload must not be used.
    generateBuffer(info);
    if (info.bufferState == CD_BS_FAILED) return false;
    info.bufferState = CD_BS_EMPTY;
    return true;
}

bool CDSoundEngine::validateBufferId(int soundId) const {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    return validBufferIndex(soundId) && buffers_[static_cast<size_t>(soundId)].bufferState == CD_BS_LOADED;
}

int CDSoundEngine::bufferTotal() const {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    return static_cast<int>(buffers_.size());
}

int CDSoundEngine::bufferState(int soundId) const {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    return validBufferIndex(soundId) ? buffers_[static_cast<size_t>(soundId)].bufferState : -1;
}

// Divides the size by the rate and by the bytes per frame, with factor being 1 over the latter.
// For 16-bit stereo, 176400 bytes at 44100 Hz give 4 * 0.25 = 1 second. Returns -1 if the sound is
// not loaded and 0 for an unknown format or a rate that is not positive.
float CDSoundEngine::bufferDurationInSeconds(int soundId) const {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    if (!validateBufferId(soundId)) return -1.0f;
    const CDBufferInfo& info = buffers_[static_cast<size_t>(soundId)];
    float factor = 0.0f;
    switch (info.format) {
    case AL_FORMAT_MONO8: factor = 1.0f; break;
    case AL_FORMAT_MONO16:
    case AL_FORMAT_STEREO8: factor = 0.5f; break;
    case AL_FORMAT_STEREO16: factor = 0.25f; break;
    default: factor = 0.0f; break;
    }
    if (info.frequencyInHertz <= 0) return 0.0f;
    return static_cast<float>(info.sizeInBytes) / static_cast<float>(info.frequencyInHertz) * factor;
}

ALsizei CDSoundEngine::bufferSizeInBytes(int soundId) const {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    return validateBufferId(soundId) ? buffers_[static_cast<size_t>(soundId)].sizeInBytes : -1;
}

ALsizei CDSoundEngine::bufferFrequencyInHertz(int soundId) const {
    std::lock_guard<std::recursive_mutex> lock(bufferLoadLock_);
    return validateBufferId(soundId) ? buffers_[static_cast<size_t>(soundId)].frequencyInHertz : -1;
}

// Runs one batch at a time: if an earlier one is still loading, the caller blocks until it is
// done. The requests are copied into the thread, so the caller's vector may go away. It must not
// be called from the loader thread, as a thread cannot join itself.
void CDSoundEngine::loadBuffersAsynchronously(const std::vector<CDBufferLoadRequest>& requests) {
    std::lock_guard<std::mutex> lock(asynchLock_);
    if (loader_.joinable()) loader_.join();
    asynchLoadProgress_ = 0.0f;
    loader_ = std::thread([this, requests] {
        const float step = requests.empty() ? 1.0f : 1.0f / static_cast<float>(requests.size());
        for (const CDBufferLoadRequest& r : requests) {
            loadBuffer(r.soundId, r.filePath);
            // Advances for failed loads too, so progress measures requests handled and not sounds
            // loaded.
            asynchLoadProgress_ = asynchLoadProgress_ + step;
        }
        // Set outright because the steps may not add up to exactly 1, and an empty batch takes no
        // steps. It comes before the post, so observers see finished progress.
        asynchLoadProgress_ = 1.0f;
        CDNotificationCenter::defaultCenter().post(kCDN_AsynchLoadComplete);
    });
}

// The completion notification is posted on the thread joined here, so its observers have also
// returned by the time this does.
void CDSoundEngine::waitForAsynchronousLoads() {
    std::lock_guard<std::mutex> lock(asynchLock_);
    if (loader_.joinable()) loader_.join();
}

float CDSoundEngine::masterGain() const {
    // While muted the listener's gain is 0, so the remembered value is reported instead.
    if (mute_) return preMuteGain_;
    ALfloat gain = preMuteGain_;
    if (functioning_ && device_ && device_->hasContext()) alGetListenerf(AL_GAIN, &gain);
    return gain;
}

void CDSoundEngine::setMasterGain(float gain) {
    if (mute_) {
        // A change made while muted is only stored; it becomes audible when setMute(false) applies
        // it.
        preMuteGain_ = gain;
        return;
    }
    preMuteGain_ = gain;  // also what a silent engine reports
    if (functioning_) alListenerf(AL_GAIN, gain);
}

void CDSoundEngine::setMute(bool mute) {
    if (mute) {
        // Muting twice is harmless: the second time masterGain returns the stored value, not the
        // listener's 0.
        preMuteGain_ = masterGain();
        if (functioning_) alListenerf(AL_GAIN, 0.0f);
    } else if (functioning_) {
        alListenerf(AL_GAIN, preMuteGain_);
    }
    mute_ = mute;
}

// Disabling stops what is playing; enabling again only permits new plays and restarts nothing.
void CDSoundEngine::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) stopAllSounds();
}

void* CDSoundEngine::openALContext() const { return device_ ? device_->context() : nullptr; }

bool CDSoundEngine::makeContextCurrent() { return device_ && device_->makeContextCurrent(); }

} // namespace engine
