// Playback state of one .sam animation as a node holds it: which section plays and the current
// (fractional) frame, advanced by elapsed time, and the walk over the current frame's objects with
// each one's final matrix and colour, interpolated towards the next frame. Main thread only; one
// frame-object walk at a time in the process.
#pragma once
#include <string>

#include "engine/animation/AnimationDefinition.h"

namespace SamAnim {

struct AnimationHandler {
    std::string key;            // the .sam path
    std::string label;          // the current section's label
    int sectionFirstFrame = 0;
    int sectionLastFrame = 0;
    float currentFrame = 0.0f;
    float frameRate = 0.0f;     // frames per second of the file
    float width = 0.0f;         // pixels of the exported rectangle
    float height = 0.0f;
    bool valid = false;
};

struct AnimationInfo {
    std::string key;
    float frameRate = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool valid = false;
};

// One object of the current frame, ready to draw.
struct FrameObject {
    ImageSprite* sprite = nullptr;  // null when the object's image failed to load
    Matrix3 matrix;                 // object x image x half-size offset, linear part y-up
    int red = 255, green = 255, blue = 255, alpha = 255;
};

// With a definition (loaded when needed): key = path, frame rate, rectangle size, valid.
AnimationInfo getAnimationInfo(const std::string& path);
// A handler for the info: section 0 to 0 at frame 0; valid when the info is.
AnimationHandler makeHandler(const AnimationInfo& info);

// Starts the first section of the label at its first frame; false (handler invalid, nothing drawn
// until a section is chosen again) when there is no definition or no such label.
bool playSectionByLabel(AnimationHandler& handler, const std::string& label);
// Grows the current frame by rate x dt; true when its integer part moved and reached the section's
// last frame (the current frame then becomes exactly the last frame). Nothing while invalid.
bool advanceFrame(AnimationHandler& handler, float dt, float rate);
// The same at the handler's own frame rate.
bool advanceFrame(AnimationHandler& handler, float dt);

// Starts a walk over the current frame's objects, in ascending object id.
void beginFrameObjects(const AnimationHandler& handler);
// The walk's next object; false once the frame has no more (at once while invalid, or when the
// current frame lies outside the file's frames).
bool nextFrameObject(const AnimationHandler& handler, FrameObject* out);
// The first object of a definition's frame at or after *index whose image index is in range, placed
// at `fraction` (0 to 1) of the way to the next frame; *index moves past it. False when none is left
// or the frame is outside the definition. The walk above is built on it.
bool frameObjectAt(const AnimationDefinition& definition, int frame, float fraction, size_t* index, FrameObject* out);
// Ends any walk in progress (the definition cache's purge calls it: the walk points into a definition).
void endFrameObjects();

} // namespace SamAnim
