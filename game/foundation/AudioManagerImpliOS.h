// The audio back end over the engine's simple audio engine: plays files from "Sound_Export_iOS/" and
// remembers which effect handles each definition started, so that they can be stopped again.
#pragma once
#include "game/foundation/AudioManagerImpl.h"

#include <map>
#include <vector>

class AudioManagerImpliOS : public AudioManagerImpl {
public:
    AudioManagerImpliOS();
    ~AudioManagerImpliOS() override;

    unsigned playEffect(SoundDefinition* definition, bool loop, float unused, float pitch) override;
    void playMusic(SoundDefinition* definition) override;
    void stopEffect(SoundDefinition* definition) override;
    void stopEffectHandle(unsigned handle) override;
    void stopMusic(SoundDefinition* definition) override;
    void stopAllMusic() override;
    void applyMusicVolume() override;
    void applyEffectsVolume() override;

    const SoundDefinition* getCurrentMusic() const { return currentMusic; }
    // The effect handles recorded for a definition (empty when none).
    std::vector<unsigned> getHandles(const SoundDefinition* definition) const;

    static const char* const kSoundFolder;

private:
    void recordHandle(const SoundDefinition* definition, unsigned handle);

    SoundDefinition* currentMusic = nullptr;
    std::map<const SoundDefinition*, std::vector<unsigned>> handles;
};
