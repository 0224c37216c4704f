#include "engine/animation/AnimationHandler.h"

#include <algorithm>
#include <cmath>

namespace SamAnim {

namespace {

// The process-wide walk over one frame's objects.
struct FrameWalk {
    const AnimationDefinition* definition = nullptr;
    int frame = 0;
    float fraction = 0.0f;
    size_t index = 0;
};
FrameWalk g_walk;

const ObjectState* findObject(const std::vector<ObjectState>& objects, int id)
{
    auto it = std::lower_bound(objects.begin(), objects.end(), id,
                               [](const ObjectState& o, int wanted) { return o.objectId < wanted; });
    return it != objects.end() && it->objectId == id ? &*it : nullptr;
}

// Between the file's y-down frame and the node's y-up one: the off-diagonal terms change sign.
Matrix3 flipLinearY(Matrix3 m)
{
    m.m[0][1] = -m.m[0][1];
    m.m[1][0] = -m.m[1][0];
    return m;
}

// object x image x half-size offset. The linear parts are kept turned into the node's y-up frame
// while every translation is in the file's y-down frame; multiplied as they stand, a rotated
// object's image would be placed on the mirrored side of its registration point. So the product
// is taken in the file's frame and its linear part turned back. Without rotation or skew this is
// the plain product.
Matrix3 finalMatrix(const Matrix3& object, const Matrix3& image, float width, float height)
{
    Matrix3 offset;
    offset.m[0][2] = width / 2.0f;
    offset.m[1][2] = height / 2.0f;
    return flipLinearY(multiplyAffine(multiplyAffine(flipLinearY(object), flipLinearY(image)), offset));
}

int mixChannel(int from, int to, float t)
{
    return static_cast<int>((1.0f - t) * static_cast<float>(from) + t * static_cast<float>(to));
}

} // namespace

AnimationInfo getAnimationInfo(const std::string& path)
{
    AnimationInfo info;
    const AnimationDefinition* definition = findDefinition(path);
    if (!definition) return info;
    info.key = path;
    info.frameRate = static_cast<float>(definition->frameRate);
    info.width = static_cast<float>(definition->width);
    info.height = static_cast<float>(definition->height);
    info.valid = true;
    return info;
}

AnimationHandler makeHandler(const AnimationInfo& info)
{
    AnimationHandler handler;
    handler.key = info.key;
    handler.frameRate = info.frameRate;
    handler.width = info.width;
    handler.height = info.height;
    handler.valid = info.valid;
    return handler;
}

bool playSectionByLabel(AnimationHandler& handler, const std::string& label)
{
    const AnimationDefinition* definition = findDefinition(handler.key);
    const AnimationSection* section = nullptr;
    if (definition) {
        for (const AnimationSection& s : definition->sections) {
            if (s.label == label) {
                section = &s;
                break;
            }
        }
    }
    if (!section) {
        handler.valid = false;
        return false;
    }
    handler.label = section->label;
    handler.sectionFirstFrame = section->firstFrame;
    handler.sectionLastFrame = section->lastFrame;
    handler.currentFrame = static_cast<float>(section->firstFrame);
    handler.valid = true;
    return true;
}

bool advanceFrame(AnimationHandler& handler, float dt, float rate)
{
    if (!handler.valid) return false;
    const float step = rate * dt;
    // A non-finite step would leave the frame NaN or infinite for good.
    if (!std::isfinite(step)) return false;
    const float before = std::floor(handler.currentFrame);
    handler.currentFrame += step;
    const float now = std::floor(handler.currentFrame);
    if (now == before) return false;
    if (now >= static_cast<float>(handler.sectionLastFrame)) {
        handler.currentFrame = static_cast<float>(handler.sectionLastFrame);
        return true;
    }
    return false;
}

bool advanceFrame(AnimationHandler& handler, float dt)
{
    return advanceFrame(handler, dt, handler.frameRate);
}

void beginFrameObjects(const AnimationHandler& handler)
{
    g_walk = FrameWalk();
    if (!handler.valid) return;
    const AnimationDefinition* definition = findDefinition(handler.key);
    if (!definition) return;
    const float whole = std::floor(handler.currentFrame);
    // Checked as floats first: a frame far outside the file must not reach an int conversion.
    if (!(whole >= 0.0f && whole < static_cast<float>(definition->frames.size()))) return;
    g_walk.definition = definition;
    g_walk.frame = static_cast<int>(whole);
    g_walk.fraction = handler.currentFrame - whole;
}

void endFrameObjects()
{
    g_walk = FrameWalk();
}

bool frameObjectAt(const AnimationDefinition& definition, int frame, float fraction, size_t* index, FrameObject* out)
{
    if (frame < 0 || static_cast<size_t>(frame) >= definition.frames.size()) return false;
    const std::vector<ObjectState>& objects = definition.frames[static_cast<size_t>(frame)];
    const std::vector<ObjectState>* nextFrame = nullptr;
    if (frame != definition.lastFrame && static_cast<size_t>(frame) + 1 < definition.frames.size())
        nextFrame = &definition.frames[static_cast<size_t>(frame) + 1];
    while (*index < objects.size()) {
        const ObjectState& object = objects[(*index)++];
        if (object.imageIndex < 0 || static_cast<size_t>(object.imageIndex) >= definition.images.size()) continue;
        const AnimationImage& image = definition.images[static_cast<size_t>(object.imageIndex)];

        Matrix3 matrix = object.matrix;
        int colour[4] = {object.red, object.green, object.blue, object.alpha};
        const ObjectState* next = nextFrame ? findObject(*nextFrame, object.objectId) : nullptr;
        if (next && next->imageIndex == object.imageIndex) {
            const float t = fraction;
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < 3; ++col)
                    matrix.m[row][col] = (1.0f - t) * object.matrix.m[row][col] + t * next->matrix.m[row][col];
            const int to[4] = {next->red, next->green, next->blue, next->alpha};
            for (int i = 0; i < 4; ++i) colour[i] = mixChannel(colour[i], to[i], t);
        }
        out->sprite = image.sprite;
        out->matrix =
            finalMatrix(matrix, image.matrix, static_cast<float>(image.width), static_cast<float>(image.height));
        out->red = colour[0];
        out->green = colour[1];
        out->blue = colour[2];
        out->alpha = colour[3];
        return true;
    }
    return false;
}

bool nextFrameObject(const AnimationHandler&, FrameObject* out)
{
    if (!g_walk.definition) return false;
    return frameObjectAt(*g_walk.definition, g_walk.frame, g_walk.fraction, &g_walk.index, out);
}

} // namespace SamAnim
