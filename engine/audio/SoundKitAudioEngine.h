// The engine's sound facade, the one door through which the game plays sound: resolves file names
// through the file utilities and clamps volumes, then calls the shared SimpleAudioEngine.
#pragma once
#include <string>

#include "engine/core/TypeInfo.h"

namespace SoundKit {

using TypeInfo = engine::TypeInfo;

class SimpleAudioEngine : public TypeInfo {
public:
    // Made on first use, never destroyed.
    static SimpleAudioEngine* instance();

    // Hash of "N13SoundKit17SimpleAudioEngineE", computed on every call.
    uint64_t classTypeId() override;

    void playMusic(const std::string& fileName, bool loop);
    void stopMusic(bool releaseData);  // the flag is ignored
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);
    // The handle: the OpenAL source name, or 0xFEEDBAB / 0xFEEDFAC.
    unsigned int playEffect(const std::string& fileName, bool loop, float volume, float pitch);
    void stopEffect(unsigned int handle);

    // Above 1 gives 1, at or below 0 gives 0, not a number gives 1.
    static float clampVolume(float volume);

private:
    SimpleAudioEngine() = default;
};

} // namespace SoundKit
