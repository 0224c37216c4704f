/*
 * Looks a path up first and takes a freed or new id only on a miss. The path is recorded after the
 * engine has loaded the file, so a failed load is tried again on the next request.
 */
#include "engine/audio/CDBufferManager.h"

#include "engine/audio/CDSoundEngine.h"

namespace engine {

CDBufferManager::CDBufferManager(CDSoundEngine* engine) : soundEngine_(engine) { loadedBuffers_.reserve(64); }

int CDBufferManager::bufferForFile(const std::string& filePath, bool create) {
    auto it = loadedBuffers_.find(filePath);
    if (it != loadedBuffers_.end()) return it->second;
    if (!create || !soundEngine_) return -1;
    int soundId;
    if (!freedBuffers_.empty()) {
        soundId = freedBuffers_.back();
        freedBuffers_.pop_back();
    } else {
        soundId = nextBufferId_++;
    }
    if (soundEngine_->loadBuffer(soundId, filePath)) {
        loadedBuffers_[filePath] = soundId;
        return soundId;
    }
    // Returns the id to the list: if id 5 fails, the next new file gets 5 again.
    freedBuffers_.push_back(soundId);
    return -1;
}

void CDBufferManager::releaseBufferForFile(const std::string& filePath) {
    auto it = loadedBuffers_.find(filePath);
    if (it == loadedBuffers_.end()) return;
    int soundId = it->second;
    if (soundEngine_) soundEngine_->unloadBuffer(soundId);
    loadedBuffers_.erase(it);
    freedBuffers_.push_back(soundId);
}

} // namespace engine
