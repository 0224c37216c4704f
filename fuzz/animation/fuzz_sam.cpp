// .sam reader: any bytes give a definition or a refusal, never a crash, a read out of bounds or a
// huge allocation; a definition then plays every section and walks every frame's objects.
#include <cstddef>
#include <cstdint>

#include "engine/animation/AnimationDefinition.h"
#include "engine/animation/AnimationHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SamAnim::AnimationDefinition definition;
    SamAnim::ParseReport report;
    if (!SamAnim::parseAnimation(data, size, &definition, &report)) return 0;

    volatile float sink = 0.0f;
    SamAnim::FrameObject object;
    // The first sections only: a file of many one-frame sections would make a slow input, not a new path.
    const size_t sections = definition.sections.size() < 64 ? definition.sections.size() : 64;
    for (size_t s = 0; s < sections; ++s) {
        const SamAnim::AnimationSection& section = definition.sections[s];
        SamAnim::AnimationHandler handler;
        handler.valid = true;
        handler.frameRate = static_cast<float>(definition.frameRate);
        handler.sectionFirstFrame = section.firstFrame;
        handler.sectionLastFrame = section.lastFrame;
        handler.currentFrame = static_cast<float>(section.firstFrame);
        // Steps of a third of a frame until the section reports its end (bounded for rate 0).
        for (int step = 0; step < 3 * 40; ++step) {
            const bool ended = SamAnim::advanceFrame(handler, 1.0f / 3.0f, 1.0f);
            const float whole = static_cast<float>(static_cast<int>(handler.currentFrame));
            size_t index = 0;
            while (SamAnim::frameObjectAt(definition, static_cast<int>(whole), handler.currentFrame - whole, &index,
                                          &object))
                sink = sink + object.matrix.m[0][2] + static_cast<float>(object.alpha);
            if (ended) break;
        }
    }
    // Every frame at its start and half-way to the next.
    for (size_t frame = 0; frame < definition.frames.size(); ++frame) {
        for (float fraction : {0.0f, 0.5f}) {
            size_t index = 0;
            while (SamAnim::frameObjectAt(definition, static_cast<int>(frame), fraction, &index, &object))
                sink = sink + object.matrix.m[1][2];
        }
    }
    (void)sink;
    return 0;
}
