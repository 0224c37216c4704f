// The process's audio session, in place of the platform's: a category, activation, the output route,
// whether other audio plays, and interruptions (a call, an alarm) told to a delegate and to the players.
// Linux has no such service; LocalAudioSession keeps the state and lets callers inject interruptions.
#pragma once
#include <string>
#include <vector>

namespace host::audio {

enum class AudioSessionCategory { Ambient, SoloAmbient, Playback, Record, PlayAndRecord, AudioProcessing };
const char* audioSessionCategoryName(AudioSessionCategory category);

// Told when an interruption begins and ends (the session's delegate, the music players).
class AudioInterruptionListener {
public:
    virtual ~AudioInterruptionListener() = default;
    virtual void beginInterruption() = 0;
    virtual void endInterruption() = 0;
};

class AudioSession {
public:
    virtual ~AudioSession() = default;
    virtual bool setCategory(AudioSessionCategory category) = 0;
    virtual AudioSessionCategory category() const = 0;
    virtual bool setActive(bool active) = 0;
    virtual bool isActive() const = 0;
    virtual bool isOtherAudioPlaying() const = 0;
    // Name of the output route; empty when there is none (the device counts as muted).
    virtual std::string audioRoute() const = 0;
    // The delegate (the audio manager) hears interruptions after the players when one begins and
    // before them when it ends, so the players find the context back in place.
    virtual void setDelegate(AudioInterruptionListener* delegate) = 0;
    virtual AudioInterruptionListener* delegate() const = 0;
    virtual void addPlayer(AudioInterruptionListener* player) = 0;
    virtual void removePlayer(AudioInterruptionListener* player) = 0;

    // The process's session (a LocalAudioSession unless replaced).
    static AudioSession& shared();
    // Replaces the process's session; null restores the default. The caller keeps ownership.
    static void setShared(AudioSession* session);
};

class LocalAudioSession : public AudioSession {
public:
    bool setCategory(AudioSessionCategory category) override;
    AudioSessionCategory category() const override { return category_; }
    bool setActive(bool active) override;
    bool isActive() const override { return active_; }
    bool isOtherAudioPlaying() const override { return otherAudioPlaying_; }
    std::string audioRoute() const override { return route_; }
    void setDelegate(AudioInterruptionListener* delegate) override { delegate_ = delegate; }
    AudioInterruptionListener* delegate() const override { return delegate_; }
    void addPlayer(AudioInterruptionListener* player) override;
    void removePlayer(AudioInterruptionListener* player) override;

    // Injection: an interruption begins or ends (ignored when none is under way).
    void beginInterruption();
    void endInterruption();
    bool interrupted() const { return interrupted_; }
    // The next `count` activations fail (as while a call holds the audio).
    void failActivations(int count) { failActivations_ = count; }
    int activationAttempts() const { return activationAttempts_; }
    void setOtherAudioPlaying(bool playing) { otherAudioPlaying_ = playing; }
    void setAudioRoute(const std::string& route) { route_ = route; }

private:
    AudioSessionCategory category_ = AudioSessionCategory::SoloAmbient;
    bool active_ = false;
    bool otherAudioPlaying_ = false;
    bool interrupted_ = false;
    int failActivations_ = 0;
    int activationAttempts_ = 0;
    std::string route_ = "Speaker";
    AudioInterruptionListener* delegate_ = nullptr;
    std::vector<AudioInterruptionListener*> players_;
};

} // namespace host::audio
