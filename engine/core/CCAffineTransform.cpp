/*
 * Builds, combines and applies 2D affine transforms as plain values: each function takes its
 * inputs by const reference or by value and returns a new result, so no state is shared. Points go
 * through the full transform, sizes through the linear part only, and rectangles through their
 * corners. Translate, rotate and scale are shortcuts for affineConcat with the simple transform as
 * the first operand. The last step for drawing is affineToGLMatrix, which spreads the six values
 * over a 4x4 matrix.
 */
#include "engine/core/CCAffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

CCAffineMatrix affineMake(float a, float b, float c, float d, float tx, float ty)
{
    return CCAffineMatrix{a, b, c, d, tx, ty};
}

CCAffineMatrix affineIdentity() { return kAffineIdentity; }

CCPoint2D affineApplyToPoint(const CCAffineMatrix& t, const CCPoint2D& p)
{
    // Products and sums run in double and are narrowed once at the end, which keeps rounding error
    // small when large offsets meet small coordinates.
    double x = static_cast<double>(t.a) * p.x + static_cast<double>(t.c) * p.y + t.tx;
    double y = static_cast<double>(t.b) * p.x + static_cast<double>(t.d) * p.y + t.ty;
    return CCPoint2D(static_cast<float>(x), static_cast<float>(y));
}

CCSize2D affineApplyToSize(const CCAffineMatrix& t, const CCSize2D& s)
{
    // A size is a difference between points, so tx and ty are left out. Mirroring or rotation can
    // make a result negative; nothing here takes the absolute value.
    double w = static_cast<double>(t.a) * s.width + static_cast<double>(t.c) * s.height;
    double h = static_cast<double>(t.b) * s.width + static_cast<double>(t.d) * s.height;
    return CCSize2D(static_cast<float>(w), static_cast<float>(h));
}

CCRect2D affineApplyToRect(const CCAffineMatrix& t, const CCRect2D& r)
{
    // All four corners are needed because rotation can make any of them the extreme one. With a=0,
    // b=1, c=-1, d=0, the rectangle (0, 0, 2, 1) gives corners (0,0), (0,2), (-1,0), (-1,2) and so
    // the bounds (-1, 0, 1, 2).
    CCPoint2D corners[4] = {
        affineApplyToPoint(t, CCPoint2D(r.getMinX(), r.getMinY())),
        affineApplyToPoint(t, CCPoint2D(r.getMaxX(), r.getMinY())),
        affineApplyToPoint(t, CCPoint2D(r.getMinX(), r.getMaxY())),
        affineApplyToPoint(t, CCPoint2D(r.getMaxX(), r.getMaxY())),
    };
    // Starting from a real corner rather than zero keeps the origin out of the bounds.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const CCPoint2D& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return CCRect2D(minX, minY, maxX - minX, maxY - minY);
}

CCAffineMatrix affineTranslate(const CCAffineMatrix& t, float x, float y)
{
    // The offset passes through the linear part first: under a scale of 2, translating by x = 3
    // moves tx by 6.
    return CCAffineMatrix{t.a, t.b, t.c, t.d, t.tx + t.a * x + t.c * y, t.ty + t.b * x + t.d * y};
}

CCAffineMatrix affineRotate(const CCAffineMatrix& t, float angle)
{
    float s = std::sin(angle);
    float c = std::cos(angle);
    return CCAffineMatrix{t.a * c + t.c * s, t.b * c + t.d * s, t.c * c - t.a * s, t.d * c - t.b * s, t.tx, t.ty};
}

CCAffineMatrix affineScale(const CCAffineMatrix& t, float sx, float sy)
{
    return CCAffineMatrix{t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

CCAffineMatrix affineConcat(const CCAffineMatrix& t1, const CCAffineMatrix& t2)
{
    // The order of operands matters: t2 also acts on the translation of t1, then adds its own.
    return CCAffineMatrix{t1.a * t2.a + t1.b * t2.c,           t1.a * t2.b + t1.b * t2.d,
                          t1.c * t2.a + t1.d * t2.c,           t1.c * t2.b + t1.d * t2.d,
                          t1.tx * t2.a + t1.ty * t2.c + t2.tx, t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

bool affineEquals(const CCAffineMatrix& t1, const CCAffineMatrix& t2)
{
    // Exact float comparison without tolerance; a transform holding a NaN is not even equal to
    // itself.
    return t1.a == t2.a && t1.b == t2.b && t1.c == t2.c && t1.d == t2.d && t1.tx == t2.tx && t1.ty == t2.ty;
}

CCAffineMatrix affineInvert(const CCAffineMatrix& t)
{
    // k is one over the determinant. For a = d = 2, b = c = 0, tx = 4 it is 0.25, giving a = 0.5
    // and tx = -2, which maps 6 back to 1.
    float k = 1.0f / (t.a * t.d - t.b * t.c);
    return CCAffineMatrix{t.d * k, -t.b * k, -t.c * k, t.a * k, k * (t.c * t.ty - t.d * t.tx),
                          k * (t.b * t.tx - t.a * t.ty)};
}

CCMat4 affineToGLMatrix(const CCAffineMatrix& t)
{
    CCMat4 m{};
    m.mat[0] = t.a;
    m.mat[1] = t.b;
    m.mat[4] = t.c;
    m.mat[5] = t.d;
    m.mat[12] = t.tx;
    m.mat[13] = t.ty;
    // Elements 10 and 15 carry z and w through, so a point given with w = 1 receives the whole
    // translation.
    m.mat[10] = 1.0f;
    m.mat[15] = 1.0f;
    return m;
}

} // namespace engine
