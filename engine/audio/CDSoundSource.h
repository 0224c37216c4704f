// A handle on one source of the sound engine, locked for its holder: the group never hands it to
// another sound while the handle lives. Destroying the handle unlocks the source.
#pragma once
#include <AL/al.h>

#include "engine/audio/CDAudioInterruptProtocol.h"

namespace engine {

class CDSoundEngine;

class CDSoundSource : public CDAudioInterruptProtocol {
public:
    ~CDSoundSource() override;
    CDSoundSource(const CDSoundSource&) = delete;
    CDSoundSource& operator=(const CDSoundSource&) = delete;

    void setPitch(float pitch);
    float pitch();
    void setGain(float gain);  // while muted only remembered
    float gain();
    void setPan(float pan);    // x of the source position
    float pan();
    void setLooping(bool looping);
    bool looping();
    bool isPlaying();
    bool play();
    bool stop();
    bool pause();
    bool rewind();
    // Attaches another loaded buffer (stopping the source first if it plays).
    bool setSoundId(int soundId);
    int soundId() const { return soundId_; }
    float durationInSeconds() const;
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override;
    ALenum lastError() const { return lastError_; }

    ALuint sourceId() const { return sourceId_; }
    int sourceIndex() const { return sourceIndex_; }

private:
    friend class CDSoundEngine;
    CDSoundSource(ALuint sourceId, int sourceIndex, CDSoundEngine* engine);
    void engineGone() { engine_ = nullptr; }
    bool live() const { return engine_ != nullptr; }
    // Reads and keeps the OpenAL error of the last call; true when there was none.
    bool noError();

    ALenum lastError_ = AL_NO_ERROR;
    ALuint sourceId_;
    int sourceIndex_;
    CDSoundEngine* engine_;  // not owned; cleared when the engine goes first
    int soundId_ = -1;
    float preMuteGain_ = 1.0f;
    bool enabled_ = true;
    bool mute_ = false;
};

} // namespace engine
