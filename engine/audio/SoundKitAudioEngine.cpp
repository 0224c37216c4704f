/*
 * Forwards the game's sound calls to engine::SimpleAudioEngine, which needs its namespace spelled
 * out because the facade has the same class name. The shared engine is fetched on every call and
 * never cached, so the facade stays usable after that engine has been ended and made anew.
 */
#include "engine/audio/SoundKitAudioEngine.h"

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/render/CCFileUtils.h"

#include <cmath>

namespace SoundKit {
namespace {
// The one place sound names become full paths.
std::string fullPath(const std::string& fileName) { return engine::CCFileUtils::instance()->resolvePath(fileName); }
} // namespace

SimpleAudioEngine* SimpleAudioEngine::instance() {
    static SimpleAudioEngine* facade = new SimpleAudioEngine();
    return facade;
}

uint64_t SimpleAudioEngine::classTypeId() {
    return engine::TypeInfo::hashTypeName("N13SoundKit17SimpleAudioEngineE");
}

float SimpleAudioEngine::clampVolume(float volume) {
    // Comparisons with NaN are false, so without this test it would pass both limits and be
    // returned. Examples: 1.7 gives 1, -0.2 gives 0, 0.4 stays.
    if (std::isnan(volume)) return 1.0f;
    if (volume > 1.0f) return 1.0f;
    if (volume <= 0.0f) return 0.0f;
    return volume;
}

void SimpleAudioEngine::playMusic(const std::string& fileName, bool loop) {
    engine::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(fullPath(fileName), loop);
}

void SimpleAudioEngine::stopMusic(bool) { engine::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(); }

void SimpleAudioEngine::setMusicVolume(float volume) {
    engine::SimpleAudioEngine::sharedEngine()->setBackgroundMusicVolume(clampVolume(volume));
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    engine::SimpleAudioEngine::sharedEngine()->setEffectsVolume(clampVolume(volume));
}

unsigned int SimpleAudioEngine::playEffect(const std::string& fileName, bool loop, float volume, float pitch) {
    return engine::SimpleAudioEngine::sharedEngine()->playEffect(fullPath(fileName), loop, volume, pitch);
}

// Takes the value playEffect returned.
void SimpleAudioEngine::stopEffect(unsigned int handle) {
    engine::SimpleAudioEngine::sharedEngine()->stopEffect(handle);
}

} // namespace SoundKit
