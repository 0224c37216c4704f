// What one .sam file holds once read: the frame rate, the exported rectangle, the images, every
// frame's full list of placed objects (so playback never replays changes) and the labelled
// sections. Definitions are cached by path for the whole run. Main thread only.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace SamAnim {

class ImageSprite;

// 3x3 row-major; only the first two rows are used: (x, y) -> (m[0][0] x + m[0][1] y + m[0][2], ...).
struct Matrix3 {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// a x b as 2x3 affine transforms (the third row stays 0, 0, 1).
Matrix3 multiplyAffine(const Matrix3& a, const Matrix3& b);

struct AnimationSection {
    std::string label;
    int firstFrame = 0;
    int lastFrame = 0;
};

struct AnimationImage {
    ImageSprite* sprite = nullptr;  // into the image cache; null when the image failed to load
    std::string name;
    int width = 0;
    int height = 0;
    Matrix3 matrix;
};

struct ObjectState {
    int objectId = 0;
    int imageIndex = 0;
    Matrix3 matrix;
    int red = 0, green = 0, blue = 0, alpha = 255;
};

struct AnimationDefinition {
    int firstFrame = 0;
    int lastFrame = -1;
    int frameRate = 0;
    std::vector<AnimationSection> sections;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<AnimationImage> images;
    // One list per frame, each sorted by ascending object id.
    std::vector<std::vector<ObjectState>> frames;
};

// Most placed objects a file may hold over all its frames together; a file past it is refused, so a
// small file of many frames over a full stage cannot demand gigabytes.
constexpr size_t kMaxStoredObjectStates = 1u << 20;

// What reading one file found besides its content.
struct ParseReport {
    std::string error;          // why the file was refused; empty on success
    int skippedAdditions = 0;   // additions naming an image index beyond the image count
    int discardedMoves = 0;     // move records for objects not on stage, read whole and dropped
};

// What a file of the given bytes holds, read without touching any cache (images get no sprite
// here); false for a bad magic or version, a truncated file or one past the size limit.
bool parseAnimation(const unsigned char* bytes, size_t size, AnimationDefinition* out, ParseReport* report);

// Reads the file through the file utilities and caches its definition under the path; false (and
// nothing cached) when the file is missing or bad. Loads the images through the image cache.
bool loadAnimationFile(const std::string& path);
// The cached definition, loading it on first use; null when loading fails.
AnimationDefinition* findDefinition(const std::string& path);
// Deletes every definition and the cache; the next use reads the file again.
void purgeDefinitionCache();
// Definitions in the cache (0 when it does not exist).
size_t definitionCacheCount();

} // namespace SamAnim
