/*
 * Wraps one OpenAL source behind plain setters, getters and transport calls. Calls go to OpenAL
 * only while the engine pointer is set; once the engine is gone, setters do nothing, getters
 * return fixed defaults and play, stop, pause and rewind return false. Results of the OpenAL calls
 * are collected through noError(), which feeds lastError(). Mute is simulated by a zero gain with
 * the wanted gain kept aside.
 */
#include "engine/audio/CDSoundSource.h"

#include "engine/audio/CDNotificationCenter.h"
#include "engine/audio/CDSoundEngine.h"
#include "host/audio/AudioDevice.h"

namespace engine {

CDSoundSource::CDSoundSource(ALuint sourceId, int sourceIndex, CDSoundEngine* engine)
    : sourceId_(sourceId), sourceIndex_(sourceIndex), engine_(engine) {}

CDSoundSource::~CDSoundSource() {
    // A null engine means it went first, so there is no slot to unlock and no handle set to leave.
    if (!engine_) return;
    engine_->lockSource(sourceIndex_, false);
    engine_->handleGone(this);
}

bool CDSoundSource::noError() {
    // alGetError also clears the stored error, so a second call would report AL_NO_ERROR for the
    // same failure.
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

void CDSoundSource::setPitch(float pitch) {
    if (!live()) return;
    alSourcef(sourceId_, AL_PITCH, pitch);
    noError();
}

float CDSoundSource::pitch() {
    ALfloat value = 1.0f;
    if (live()) alGetSourcef(sourceId_, AL_PITCH, &value);
    noError();
    return value;
}

void CDSoundSource::setGain(float gain) {
    if (mute_) {
        preMuteGain_ = gain;
        return;
    }
    if (!live()) return;
    alSourcef(sourceId_, AL_GAIN, gain);
    noError();
}

float CDSoundSource::gain() {
    if (mute_) return preMuteGain_;
    ALfloat value = 0.0f;
    if (live()) alGetSourcef(sourceId_, AL_GAIN, &value);
    noError();
    return value;
}

void CDSoundSource::setPan(float pan) {
    if (!live()) return;
    alSource3f(sourceId_, AL_POSITION, pan, 0.0f, 0.0f);
    noError();
}

float CDSoundSource::pan() {
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    if (live()) alGetSource3f(sourceId_, AL_POSITION, &x, &y, &z);
    noError();
    return x;
}

void CDSoundSource::setLooping(bool looping) {
    if (!live()) return;
    alSourcei(sourceId_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    noError();
}

bool CDSoundSource::looping() {
    ALint value = AL_FALSE;
    if (live()) alGetSourcei(sourceId_, AL_LOOPING, &value);
    noError();
    return value == AL_TRUE;
}

bool CDSoundSource::isPlaying() {
    ALint state = AL_STOPPED;
    if (live()) alGetSourcei(sourceId_, AL_SOURCE_STATE, &state);
    noError();
    return state == AL_PLAYING;
}

bool CDSoundSource::play() {
    if (!enabled_ || !live()) return false;
    alSourcePlay(sourceId_);
    if (noError()) return true;
    // The notification is kept for a failure with no current context; other errors only show in
    // the result and lastError().
    if (!host::audio::AudioDevice::anyContextCurrent())
        CDNotificationCenter::defaultCenter().post(kCDN_BadAlContext);
    return false;
}

bool CDSoundSource::stop() {
    if (!live()) return false;
    alSourceStop(sourceId_);
    return noError();
}

bool CDSoundSource::pause() {
    if (!live()) return false;
    alSourcePause(sourceId_);
    return noError();
}

bool CDSoundSource::rewind() {
    if (!live()) return false;
    alSourceRewind(sourceId_);
    return noError();
}

bool CDSoundSource::setSoundId(int soundId) {
    if (!live()) return false;
    if (!engine_->validateBufferId(soundId)) {
        CD_LOG("sound source: buffer %d is not loaded", soundId);
        return false;
    }
    // OpenAL rejects a new buffer on a playing source, so it is stopped first.
    if (isPlaying()) alSourceStop(sourceId_);
    std::lock_guard<std::recursive_mutex> lock(engine_->bufferLoadLock_);
    ALuint buffer = engine_->buffers_[static_cast<size_t>(soundId)].bufferId;
    alSourcei(sourceId_, AL_BUFFER, static_cast<ALint>(buffer));
    if (!noError()) return false;
    // Slot record and sound id change only after OpenAL took the buffer; on failure both still
    // name the old one.
    engine_->sources_[sourceIndex_].attachedBufferId = buffer;
    soundId_ = soundId;
    return true;
}

float CDSoundSource::durationInSeconds() const {
    return live() ? engine_->bufferDurationInSeconds(soundId_) : -1.0f;
}

void CDSoundSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // gain() must run before mute_ is set, or it would return the old remembered value. Gain
        // 0.8, mute, setGain(0.5), unmute ends at 0.5.
        preMuteGain_ = gain();
        if (live()) alSourcef(sourceId_, AL_GAIN, 0.0f);
        mute_ = true;
    } else {
        // Cleared first, because setGain() only remembers the value while muted.
        mute_ = false;
        setGain(preMuteGain_);
    }
    noError();
}

void CDSoundSource::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling again does not restart the sound; it only lets play() through.
    if (!enabled) stop();
}

} // namespace engine
