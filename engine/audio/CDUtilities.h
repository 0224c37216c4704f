// Path helpers of the audio engine.
#pragma once
#include <string>

namespace engine {

class CDUtilities {
public:
    // A path starting with "/" is returned unchanged; otherwise it is looked up as a resource of the
    // bundle (the folders of the path under the bundle root); the bundle path when found, else the input.
    static std::string fullPathFromRelativePath(const std::string& path);
};

} // namespace engine
