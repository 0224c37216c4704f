// The platform back end of the audio facade: plays the definitions the facade chose.
#pragma once

class AudioManager;
struct SoundDefinition;

class AudioManagerImpl {
public:
    virtual ~AudioManagerImpl() = default;

    // Returns the handle of the started effect (or the engine's failure code).
    virtual unsigned playEffect(SoundDefinition* definition, bool loop, float unused, float pitch) = 0;
    virtual void playMusic(SoundDefinition* definition) = 0;
    // Stops every effect started from the definition.
    virtual void stopEffect(SoundDefinition* definition) = 0;
    virtual void stopEffectHandle(unsigned handle) = 0;
    virtual void stopMusic(SoundDefinition* definition) = 0;
    virtual void stopAllMusic() = 0;
    virtual void onSceneChange() {}
    // Pass the facade's music and effect volumes on.
    virtual void applyMusicVolume() = 0;
    virtual void applyEffectsVolume() = 0;
    virtual void onSoundTableLoaded() {}
    virtual void reservedHook1() {}
    virtual void reservedHook2() {}

    // The facade whose volumes this back end applies; set when the facade takes the back end.
    void setOwner(const AudioManager* facade) { owner = facade; }

protected:
    const AudioManager* owner = nullptr;
};
