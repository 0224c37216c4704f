/*
 * Plays the chosen definitions through the shared audio engine and keeps track of what is
 * sounding. Effects are tracked as lists of handles per definition, music as one current
 * definition, and the stop methods work from those records. Volumes combine the percentage in the
 * definition with the facade's volume, read through the owner pointer at the moment of use.
 */
#include "game/foundation/AudioManagerImpliOS.h"

#include "engine/audio/SoundKitAudioEngine.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/SoundDefinition.h"

#include <algorithm>

const char* const AudioManagerImpliOS::kSoundFolder = "Sound_Export_iOS/";

AudioManagerImpliOS::AudioManagerImpliOS()
{
    // Asks for the engine once up front, so it is there before the facade applies its first
    // volumes.
    SoundKit::SimpleAudioEngine::instance();
}

AudioManagerImpliOS::~AudioManagerImpliOS() = default;

unsigned AudioManagerImpliOS::playEffect(SoundDefinition* definition, bool loop, float, float pitch)
{
    if (!definition)
        return static_cast<unsigned>(-1);
    // Without an owner the facade's share is full volume. A definition volume of 80 then plays at
    // 0.8; with the sound switched off it starts at 0.
    float facadeVolume = owner ? owner->getEffectVolume() : 1.0f;
    unsigned handle = SoundKit::SimpleAudioEngine::instance()->playEffect(
        kSoundFolder + definition->file, loop, definition->volume / 100.0f * facadeVolume, pitch);
    recordHandle(definition, handle);
    return handle;
}

void AudioManagerImpliOS::recordHandle(const SoundDefinition* definition, unsigned handle)
{
    // A handle names an engine source, and sources are reused by later effects: a handle belongs only to
    // the definition that played on it last, so stopping an old definition never stops another's sound.
    // This also keeps every list as short as the engine's source pool.
    for (auto& entry : handles) {
        std::vector<unsigned>& list = entry.second;
        list.erase(std::remove(list.begin(), list.end(), handle), list.end());
    }
    // If handle 7 was listed for one definition and now comes back for another, it has just left
    // the first list and is added to the second.
    handles[definition].push_back(handle);
}

std::vector<unsigned> AudioManagerImpliOS::getHandles(const SoundDefinition* definition) const
{
    auto it = handles.find(definition);
    return it == handles.end() ? std::vector<unsigned>() : it->second;
}

void AudioManagerImpliOS::playMusic(SoundDefinition* definition)
{
    // The comparison is by definition, not by sound id, so another variant of the same id does
    // replace the track.
    if (!definition || definition == currentMusic)
        return;  // the track keeps playing
    float facadeVolume = owner ? owner->getMusicVolume() : 1.0f;
    SoundKit::SimpleAudioEngine* engine = SoundKit::SimpleAudioEngine::instance();
    // Set before the start, so the new track does not begin at the volume of the previous one.
    // Music is started looping whatever its definition says.
    engine->setMusicVolume(definition->volume / 100.0f * facadeVolume);
    engine->playMusic(kSoundFolder + definition->file, true);
    currentMusic = definition;
}

void AudioManagerImpliOS::stopEffect(SoundDefinition* definition)
{
    auto it = handles.find(definition);
    if (it == handles.end())
        return;
    for (unsigned handle : it->second)
        SoundKit::SimpleAudioEngine::instance()->stopEffect(handle);
    // The stopped handles are forgotten, as the engine may give the same numbers to later effects.
    handles.erase(it);
}

void AudioManagerImpliOS::stopEffectHandle(unsigned handle)
{
    SoundKit::SimpleAudioEngine::instance()->stopEffect(handle);
}

void AudioManagerImpliOS::stopMusic(SoundDefinition* definition)
{
    SoundKit::SimpleAudioEngine::instance()->stopMusic(false);
    if (currentMusic == definition)
        currentMusic = nullptr;
}

void AudioManagerImpliOS::stopAllMusic()
{
    SoundKit::SimpleAudioEngine::instance()->stopMusic(false);
    // Without this, playMusic would take the same definition for still playing and not start it
    // again.
    currentMusic = nullptr;
}

void AudioManagerImpliOS::applyMusicVolume()
{
    // With no track there is no percentage to scale; playMusic works out the volume itself when
    // the next one starts.
    if (!currentMusic)
        return;
    float facadeVolume = owner ? owner->getMusicVolume() : 1.0f;
    SoundKit::SimpleAudioEngine::instance()->setMusicVolume(currentMusic->volume / 100.0f * facadeVolume);
}

void AudioManagerImpliOS::applyEffectsVolume()
{
    SoundKit::SimpleAudioEngine::instance()->setEffectsVolume(owner ? owner->getEffectVolume() : 1.0f);
}
