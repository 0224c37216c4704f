/*
 * Turns relative sound paths into bundle paths by probing the disk.
 */
#include "engine/audio/CDUtilities.h"

#include "engine/render/CCFileUtils.h"

#include <sys/stat.h>

namespace engine {

std::string CDUtilities::fullPathFromRelativePath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    std::string root = CCFileUtils::bundleRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    std::string full = root + path;
    struct stat st {};
    // Only a regular file counts; a folder of that name gives the input back.
    if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return full;
    return path;
}

} // namespace engine
