// What a .sam animation node tells a second listener every time it draws: the images it drew, in drawing
// order, each with the rectangle it covered. Screens use it to let their own nodes ride on placeholder images
// of an animation. The node does not own this listener either.
#pragma once
#include <string>
#include <vector>

#include "engine/core/CCGeometry.h"

namespace SamAnim {

class SamAnimNode;

struct DrawnImage {
    // The image's path as the animation resolved it (its folder beside the .sam file, then its name).
    std::string path;
    // The axis-aligned box the image covered, in the animation's own space: points from its top-left corner,
    // y down (left x, top y, width, height).
    engine::CCRect2D rect;
    // The image's own size in points.
    engine::CCSize2D imageSize;
};

} // namespace SamAnim

class DetSamAnimNodeListener {
public:
    // Called from the node's draw, after it has drawn this frame's objects; not called when it drew none.
    virtual void onImagesDrawn(SamAnim::SamAnimNode* node, const std::vector<SamAnim::DrawnImage>& images) = 0;

protected:
    // Never deleted through this interface.
    ~DetSamAnimNodeListener() = default;
};
