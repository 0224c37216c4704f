// 2D affine transform behind every node's placement: (x, y) -> (a x + c y + tx, b x + d y + ty).
#pragma once
#include "engine/core/CCGeometry.h"
#include "engine/render/CCMat4.h"

namespace engine {

struct CCAffineMatrix {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;
};

constexpr CCAffineMatrix kAffineIdentity{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};

CCAffineMatrix affineMake(float a, float b, float c, float d, float tx, float ty);
CCAffineMatrix affineIdentity();
CCPoint2D affineApplyToPoint(const CCAffineMatrix& t, const CCPoint2D& p);
CCSize2D affineApplyToSize(const CCAffineMatrix& t, const CCSize2D& s);
// Axis-aligned bounds of the four transformed corners.
CCRect2D affineApplyToRect(const CCAffineMatrix& t, const CCRect2D& r);
// A translation applied before t.
CCAffineMatrix affineTranslate(const CCAffineMatrix& t, float x, float y);
// A rotation (radians) applied before t.
CCAffineMatrix affineRotate(const CCAffineMatrix& t, float angle);
// A scale applied before t.
CCAffineMatrix affineScale(const CCAffineMatrix& t, float sx, float sy);
// t1 followed by t2.
CCAffineMatrix affineConcat(const CCAffineMatrix& t1, const CCAffineMatrix& t2);
bool affineEquals(const CCAffineMatrix& t1, const CCAffineMatrix& t2);
// A singular transform gives non-finite values.
CCAffineMatrix affineInvert(const CCAffineMatrix& t);
// Column-major 4x4 with a, b, c, d, tx, ty in elements 0, 1, 4, 5, 12, 13.
CCMat4 affineToGLMatrix(const CCAffineMatrix& t);

} // namespace engine
