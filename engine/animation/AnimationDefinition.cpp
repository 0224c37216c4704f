/*
 * Turns a binary animation file into a definition that can be drawn at any frame, and keeps the
 * definitions in a cache by path. The file stores changes from frame to frame; the parser replays
 * them on a running stage and saves a full copy of the stage for each frame. findDefinition()
 * loads on a cache miss, loading reads the bytes and parses them, and only an accepted definition
 * gets its image sprites and enters the cache. The cache owns the definitions, so pointers handed
 * out hold until it is purged.
 */
#include "engine/animation/AnimationDefinition.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/animation/AnimationHandler.h"
#include "engine/animation/BufferReader.h"
#include "engine/animation/ImageSprite.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCFileUtils.h"

namespace SamAnim {

namespace {

constexpr int32_t kMagic = 0x2E53414D;  // "MAS." read as a little-endian int32
constexpr int32_t kVersion = 1;
// Image matrices carry the factor 20 on top of 16.16 fixed point, move matrices do not: 1.0 is
// stored as 1,310,720 in the first and as 65,536 in the second.
constexpr float kImageMatrixUnit = 1310720.0f;  // 65,536 x 20
constexpr float kMoveMatrixUnit = 65536.0f;
// Positions are stored in twentieths of a pixel: 30 means 1.5 pixels.
constexpr float kTwips = 20.0f;

// The blocks a frame contains follow its flag byte in this order, with nothing in between, so they
// must be read in the same order.
enum FrameFlag { kRemovals = 1, kAdditions = 2, kMoves = 4, kLabel = 8 };
// The two lowest bits are not flags but bits 8 and 9 of the object id. If both kMatrix and
// kRotation are set, only a matrix is read.
enum MoveFlag { kIdBits = 0x03, kLongPosition = 0x08, kMatrix = 0x10, kColour = 0x20, kRotation = 0x40 };

using DefinitionCache = std::map<std::string, std::unique_ptr<AnimationDefinition>>;
DefinitionCache* g_definitions = nullptr;

// Creates the map on first use, and again on the first use after a purge.
DefinitionCache& definitions()
{
    if (!g_definitions) g_definitions = new DefinitionCache();
    return *g_definitions;
}

// Sets only the third column; the rest stays as Matrix3's constructor leaves it.
Matrix3 translation(float x, float y)
{
    Matrix3 t;
    t.m[0][2] = x;
    t.m[1][2] = y;
    return t;
}

// Asked after a group of reads rather than after each one, so values read since the last check
// must not be relied on until this returns false.
bool truncated(const BufferReader& reader, ParseReport* report, const char* where)
{
    if (!reader.overrun()) return false;
    char text[160];
    std::snprintf(text, sizeof text, "the file ends inside %s (%llu bytes)", where,
                  static_cast<unsigned long long>(reader.sizeInBits() / 8));
    report->error = text;
    return true;
}

// One move record, read whole whether or not its object is on stage.
void readMove(BufferReader& reader, std::map<int, ObjectState>& stage, ParseReport* report)
{
    // A low byte of 5 with id bits 2 gives 5 + 2 x 256 = 517; ids here go up to 1023.
    const int low = reader.readByte();
    const int flags = reader.readByte();
    const int id = low | ((flags & kIdBits) << 8);

    Matrix3 rotationScale;
    // The two off-diagonal values change sign on the way in, as they do for the image matrices.
    if (flags & kMatrix) {
        const float a = static_cast<float>(reader.readInt32());
        const float b = static_cast<float>(reader.readInt32());
        const float c = static_cast<float>(reader.readInt32());
        const float d = static_cast<float>(reader.readInt32());
        rotationScale.m[0][0] = a / kMoveMatrixUnit;
        rotationScale.m[0][1] = -b / kMoveMatrixUnit;
        rotationScale.m[1][0] = -c / kMoveMatrixUnit;
        rotationScale.m[1][1] = d / kMoveMatrixUnit;
    } else if (flags & kRotation) {
        // The angle is stored in thousandths of a radian: 1571 is 1.571, about 90 degrees.
        const double angle = reader.readInt16() / 1000.0;
        const float cosine = static_cast<float>(std::cos(angle));
        const float sine = static_cast<float>(std::sin(angle));
        rotationScale.m[0][0] = cosine;
        rotationScale.m[0][1] = sine;
        rotationScale.m[1][0] = -sine;
        rotationScale.m[1][1] = cosine;
    }
    // The short form reaches about 1,638 pixels either way (32,767 / 20); the long form takes 32
    // bits for each coordinate.
    float x, y;
    if (flags & kLongPosition) {
        x = static_cast<float>(reader.readInt32());
        y = static_cast<float>(reader.readInt32());
    } else {
        x = static_cast<float>(reader.readInt16());
        y = static_cast<float>(reader.readInt16());
    }
    int colour[4] = {0, 0, 0, 0};
    if (flags & kColour)
        for (int& channel : colour) channel = reader.readByte();

    auto found = stage.find(id);
    if (found == stage.end()) {
        // Reading the record whole keeps the rest of the frame in step.
        ++report->discardedMoves;
        return;
    }
    ObjectState& object = found->second;
    // The new matrix replaces the old one instead of adding to it, so a move without matrix or
    // rotation drops an earlier rotation. The translation is the left factor and is applied last,
    // so it is not rotated or scaled. Colour differs: without its flag the object keeps the colour
    // it had.
    object.matrix = multiplyAffine(translation(x / kTwips, y / kTwips), rotationScale);
    if (flags & kColour) {
        object.red = colour[0];
        object.green = colour[1];
        object.blue = colour[2];
        object.alpha = colour[3];
    }
}

// On failure the reason is in report->error and *out may be partly filled; parseAnimation() clears
// it.
bool readAnimation(const unsigned char* bytes, size_t size, AnimationDefinition* out, ParseReport* report)
{
    *out = AnimationDefinition();
    BufferReader reader;
    reader.loadBytes(bytes, size);

    const int32_t magic = reader.readInt32();
    if (magic != kMagic) {
        report->error = "it does not start with \"MAS.\"";
        return false;
    }
    const int32_t version = reader.readInt32();
    if (version != kVersion) {
        report->error = "version " + std::to_string(version) + ", expected 1";
        return false;
    }
    out->frameRate = reader.readByte();
    // 1/20 pixel, truncated towards zero.
    out->x = reader.readInt32() / 20;
    out->y = reader.readInt32() / 20;
    out->width = reader.readInt32() / 20;
    out->height = reader.readInt32() / 20;

    // A negative count is taken as no images.
    int imageCount = reader.readInt16();
    if (imageCount < 0) imageCount = 0;
    if (truncated(reader, report, "the header")) return false;
    for (int i = 0; i < imageCount; ++i) {
        AnimationImage image;
        image.name = reader.readString();
        image.width = reader.readInt16();
        image.height = reader.readInt16();
        const float a = static_cast<float>(reader.readInt32());
        const float b = static_cast<float>(reader.readInt32());
        const float c = static_cast<float>(reader.readInt32());
        const float d = static_cast<float>(reader.readInt32());
        image.matrix.m[0][0] = a / kImageMatrixUnit;
        image.matrix.m[0][1] = -b / kImageMatrixUnit;
        image.matrix.m[1][0] = -c / kImageMatrixUnit;
        image.matrix.m[1][1] = d / kImageMatrixUnit;
        image.matrix.m[0][2] = reader.readInt16() / kTwips;
        image.matrix.m[1][2] = reader.readInt16() / kTwips;
        // Checked for each image, so a count larger than the file can hold stops at the first
        // image past the end.
        if (truncated(reader, report, "the image list")) return false;
        out->images.push_back(std::move(image));
    }

    int frameCount = reader.readInt16();
    if (frameCount < 0) frameCount = 0;
    if (truncated(reader, report, "the frame count")) return false;
    out->firstFrame = 0;
    // With no frames this is -1, an empty range after firstFrame 0.
    out->lastFrame = frameCount - 1;

    // The objects on stage, carried over from frame to frame. The map is sorted by id, so the
    // objects of a saved frame come in ascending id order.
    std::map<int, ObjectState> stage;
    size_t stored = 0;
    for (int frame = 0; frame < frameCount; ++frame) {
        const int flags = reader.readByte();
        // Removals come before additions, so a frame can free an id and use it again. Removing an
        // id that is not on stage does nothing.
        if (flags & kRemovals) {
            const int n = reader.readByte();
            for (int i = 0; i < n; ++i) stage.erase(reader.readInt16());
        }
        if (flags & kAdditions) {
            const int n = reader.readByte();
            for (int i = 0; i < n; ++i) {
                const int low = reader.readByte();
                const int high = reader.readByte() & 0x07;
                const int imageIndex = reader.readByte();
                // Low byte 16 with high bits 1 gives 272.
                const int id = low | (high << 8);
                if (imageIndex >= imageCount) {
                    // Drawing it would index past the image list.
                    ++report->skippedAdditions;
                    // The record's three bytes are already read, so skipping it leaves the reader
                    // at the next one.
                    continue;
                }
                // An id already on stage keeps its matrix and only changes its image; in both
                // cases the colour goes back to full white and opaque.
                auto found = stage.find(id);
                if (found == stage.end()) found = stage.emplace(id, ObjectState()).first;
                ObjectState& object = found->second;
                object.objectId = id;
                object.imageIndex = imageIndex;
                object.red = object.green = object.blue = object.alpha = 255;
            }
        }
        if (flags & kMoves) {
            const int n = reader.readByte();
            for (int i = 0; i < n; ++i) readMove(reader, stage, report);
        }
        // A label opens a section at this frame. With labels at frames 0 and 10 and a last frame
        // of 24, the sections become 0 to 9 and 10 to 24.
        if (flags & kLabel) {
            AnimationSection section;
            section.label = reader.readString();
            section.firstFrame = frame;
            out->sections.push_back(std::move(section));
        }
        if (truncated(reader, report, "a frame")) return false;
        // Each frame stores the whole stage, so 100 objects over 500 frames count as 50,000. A
        // frame without changes takes one byte in the file but still copies every object, so the
        // file's size alone does not bound the memory; this limit does.
        stored += stage.size();
        if (stored > kMaxStoredObjectStates) {
            report->error = "more than " + std::to_string(kMaxStoredObjectStates) +
                            " placed objects over its frames (at frame " + std::to_string(frame) + ")";
            return false;
        }
        std::vector<ObjectState> objects;
        objects.reserve(stage.size());
        for (const auto& entry : stage) objects.push_back(entry.second);
        out->frames.push_back(std::move(objects));
    }

    // Labels come in frame order; each section runs up to the next one's first frame.
    for (size_t i = 0; i < out->sections.size(); ++i)
        out->sections[i].lastFrame =
            i + 1 < out->sections.size() ? out->sections[i + 1].firstFrame - 1 : out->lastFrame;
    return true;
}

} // namespace

// The product applies b first, then a. The bottom row is taken as 0 0 1, which is why a's
// translation is added in the third column only.
Matrix3 multiplyAffine(const Matrix3& a, const Matrix3& b)
{
    Matrix3 r;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            float sum = a.m[row][0] * b.m[0][col] + a.m[row][1] * b.m[1][col];
            if (col == 2) sum += a.m[row][2];
            r.m[row][col] = sum;
        }
    }
    return r;
}

bool parseAnimation(const unsigned char* bytes, size_t size, AnimationDefinition* out, ParseReport* report)
{
    *report = ParseReport();
    const bool ok = readAnimation(bytes, size, out, report);
    // A refused file leaves nothing half-read behind.
    if (!ok) *out = AnimationDefinition();
    return ok;
}

// Returns true at once for a path already cached. Failures are not remembered, so the next call
// tries the file again.
bool loadAnimationFile(const std::string& path)
{
    DefinitionCache& cache = definitions();
    if (cache.count(path)) return true;

    // Image names are relative to the animation's folder: for "a/b/c" the folder is "a/b", and
    // without a separator it is empty and the names are used as they stand.
    const size_t cut = path.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut);

    unsigned long size = 0;
    unsigned char* bytes = engine::CCFileUtils::instance()->readWholeFile(path, "rb", &size);
    if (!bytes) {
        engine::CCLog("Engine: animation '%s' is missing or unreadable", path.c_str());
        return false;
    }
    std::unique_ptr<AnimationDefinition> definition(new AnimationDefinition());
    ParseReport report;
    const bool ok = parseAnimation(bytes, size, definition.get(), &report);
    // The buffer is ours to free, and it goes before the result is looked at, so both outcomes
    // release it.
    delete[] bytes;
    if (!ok) {
        engine::CCLog("Engine: animation '%s' refused: %s", path.c_str(), report.error.c_str());
        return false;
    }
    // Skipped additions and discarded moves do not refuse the file; they are only logged.
    if (report.skippedAdditions)
        engine::CCLog("Engine: animation '%s': %d object(s) name an image beyond its %zu images; skipped", path.c_str(),
                      report.skippedAdditions, definition->images.size());
    if (report.discardedMoves)
        engine::CCLog("Engine: animation '%s': %d move(s) of objects not on stage; discarded", path.c_str(),
                      report.discardedMoves);

    // Sprites are fetched only for an accepted file, and the definition enters the cache last,
    // complete.
    for (AnimationImage& image : definition->images)
        image.sprite = getImageSprite(folder.empty() ? image.name : folder + "/" + image.name);
    cache[path] = std::move(definition);
    return true;
}

// Returns null if the file cannot be loaded. The caller does not own the result.
AnimationDefinition* findDefinition(const std::string& path)
{
    DefinitionCache& cache = definitions();
    auto found = cache.find(path);
    if (found != cache.end()) return found->second.get();
    if (!loadAnimationFile(path)) return nullptr;
    found = cache.find(path);
    return found == cache.end() ? nullptr : found->second.get();
}

// endFrameObjects() runs first, while the definitions still exist. Clearing the pointer lets the
// next use start a new cache.
void purgeDefinitionCache()
{
    endFrameObjects();
    delete g_definitions;
    g_definitions = nullptr;
}

size_t definitionCacheCount()
{
    // Reads the pointer directly, because definitions() would create the cache just to count it.
    return g_definitions ? g_definitions->size() : 0;
}

} // namespace SamAnim
