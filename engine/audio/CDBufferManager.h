// Maps sound-file paths to buffer ids of one sound engine so that each file is decoded once;
// freed ids are reused (the most recently freed first) before new ones are issued.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class CDSoundEngine;

class CDBufferManager {
public:
    explicit CDBufferManager(CDSoundEngine* engine);  // initWithEngine:, engine not owned

    // The buffer id of a loaded path; with create, loads it first. -1 when absent or it fails.
    int bufferForFile(const std::string& filePath, bool create);
    void releaseBufferForFile(const std::string& filePath);

    int nextBufferId() const { return nextBufferId_; }
    const std::vector<int>& freedBuffers() const { return freedBuffers_; }

private:
    std::unordered_map<std::string, int> loadedBuffers_;
    std::vector<int> freedBuffers_;
    CDSoundEngine* soundEngine_;
    int nextBufferId_ = 0;
};

} // namespace engine
