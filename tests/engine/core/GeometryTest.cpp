// Points, sizes, rectangles, their text forms, point arithmetic and affine transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CCAffineTransform.h"
#include "engine/core/CCGeometry.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// Checks the geometry functions against results worked out by hand: tables of texts for the
// parsers, then points, rectangles and lines, then affine matrices. Angles are in radians, and a
// positive quarter turn takes (1, 0) to (0, 1). Results that pass through a sine or cosine are
// compared with a tolerance, because this constant is a rounded value and a quarter turn leaves
// tiny remainders.
constexpr float kPi = 3.14159265358979f;

TEST(GeometryTest, EqualityHoldsWithinEpsilonStrictly)
{
    EXPECT_TRUE(CCPoint2D(0, 0).equals(CCPoint2D(1e-8f, 0)));
    EXPECT_FALSE(CCPoint2D(0, 0).equals(CCPoint2D(1e-6f, 0)));
    // A difference of exactly the epsilon already counts as unequal, because the comparison is
    // strict.
    EXPECT_FALSE(CCPoint2D(0, 0).equals(CCPoint2D(0, kGeometryEpsilon)));
    EXPECT_TRUE(CCSize2D(3, 4).equals(CCSize2D(3, 4)));
    EXPECT_FALSE(CCSize2D(3, 4).equals(CCSize2D(3, 4.001f)));
    EXPECT_TRUE(CCRect2D(1, 2, 3, 4).equals(CCRect2D(CCPoint2D(1, 2), CCSize2D(3, 4))));
    EXPECT_FALSE(CCRect2D(1, 2, 3, 4).equals(CCRect2D(1, 2, 3, 5)));
}

// One text with its two expected numbers, which are read as x and y for a point and as width and
// height for a size.
struct PointCase {
    const char* text;
    float x, y;
};

// Text outside the braces is ignored, and each part is read as a leading number, so "abc" counts
// as 0. A wrong number of parts, an empty part or misplaced braces rejects the whole text: "{1,}"
// gives (0, 0) and not (1, 0).
TEST(GeometryTest, PointAndSizeFromText)
{
    const PointCase cases[] = {
        {"{1.5,2}", 1.5f, 2.0f}, {"{ -3 , 4.25 }", -3.0f, 4.25f}, {"{1.5abc,abc}", 1.5f, 0.0f},
        {"x{7,8}y", 7.0f, 8.0f}, {"{1,2,3}", 0, 0}, {"{1,}", 0, 0}, {"{,1}", 0, 0}, {"{}", 0, 0},
        {"1,2", 0, 0}, {"}1,2{", 0, 0}, {"{1{,2}", 0, 0}, {"", 0, 0}, {"{1,2", 0, 0},
    };
    for (const PointCase& c : cases) {
        CCPoint2D p = pointFromString(c.text);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.text;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.text;
        CCSize2D s = sizeFromString(c.text);
        EXPECT_FLOAT_EQ(s.width, c.x) << c.text;
        EXPECT_FLOAT_EQ(s.height, c.y) << c.text;
    }
    EXPECT_TRUE(pointFromString(nullptr).equals(kPointZero));
}

struct RectCase {
    const char* text;
    CCRect2D rect;
};

// A rectangle needs an outer pair of braces around two complete inner pairs with a comma between
// them. If one half is malformed the whole result is the zero rectangle, so "{{0,0},{10}}" does
// not keep its valid origin.
TEST(GeometryTest, RectFromText)
{
    const RectCase cases[] = {
        {"{{0,0},{10,20}}", CCRect2D(0, 0, 10, 20)},
        {"{{1.5, -2}, {3,4}}", CCRect2D(1.5f, -2, 3, 4)},
        {"{{0,0},{10}}", kRectZero},
        {"{{0,0}{10,20}}", kRectZero},
        {"{{0,0},{10,20}", kRectZero},
        {"{0,0,10,20}", kRectZero},
        {"", kRectZero},
    };
    for (const RectCase& c : cases)
        EXPECT_TRUE(rectFromString(c.text).equals(c.rect)) << c.text;
    // Two accepted texts from the tables are also written out as seeds for the fuzz target.
    det::test::writeFuzzSeed("fuzz_geometry_text", "rect.txt", "{{1.5, -2}, {3,4}}");
    det::test::writeFuzzSeed("fuzz_geometry_text", "point.txt", "{ -3 , 4.25 }");
    EXPECT_TRUE(rectFromString(nullptr).equals(kRectZero));
}

// The rectangle covers x from 10 to 40 and y from 20 to 60, with both ends included. A rectangle
// of zero width therefore still contains the points on its line, and rectangles that merely touch
// count as intersecting.
TEST(GeometryTest, RectQueriesIncludeEdges)
{
    CCRect2D r(10, 20, 30, 40);
    EXPECT_FLOAT_EQ(r.getMidX(), 25);
    EXPECT_FLOAT_EQ(r.getMaxY(), 60);
    EXPECT_TRUE(r.containsPoint(CCPoint2D(10, 20)));
    EXPECT_TRUE(r.containsPoint(CCPoint2D(40, 60)));
    EXPECT_FALSE(r.containsPoint(CCPoint2D(40.01f, 60)));
    CCRect2D line(5, 0, 0, 10);
    EXPECT_TRUE(line.containsPoint(CCPoint2D(5, 3)));
    EXPECT_FALSE(line.containsPoint(CCPoint2D(5.001f, 3)));
    EXPECT_TRUE(r.intersectsRect(CCRect2D(40, 60, 5, 5))); // touching corner
    EXPECT_TRUE(r.intersectsRect(CCRect2D(0, 20, 10, 5)));  // shared edge
    EXPECT_FALSE(r.intersectsRect(CCRect2D(40.5f, 20, 5, 5)));
}

TEST(GeometryTest, PointArithmetic)
{
    EXPECT_FLOAT_EQ(pointLength(CCPoint2D(3, 4)), 5);
    EXPECT_FLOAT_EQ(pointDistance(CCPoint2D(1, 1), CCPoint2D(4, 5)), 5);
    EXPECT_TRUE(pointNormalize(CCPoint2D(0, 5)).equals(CCPoint2D(0, 1)));
    CCPoint2D zero = pointNormalize(kPointZero);
    // A zero vector has no direction: dividing by its length of 0 gives NaN, so callers must test
    // for zero length first.
    EXPECT_TRUE(std::isnan(zero.x));
    EXPECT_FLOAT_EQ(pointToAngle(CCPoint2D(0, 2)), kPi / 2);
    EXPECT_TRUE(pointLerp(CCPoint2D(0, 10), CCPoint2D(10, 20), 0.25f).equals(CCPoint2D(2.5f, 12.5f)));
    // The two limits may come in either order; here 10 and 0 still mean the range 0 to 10.
    EXPECT_FLOAT_EQ(clampFloat(5, 10, 0), 5);
    EXPECT_FLOAT_EQ(clampFloat(-1, 10, 0), 0);
    EXPECT_FLOAT_EQ(clampFloat(11, 0, 10), 10);
    // Each axis is clamped on its own and has its limits in a different order: -5 rises to 0 and
    // 50 drops to 20.
    EXPECT_TRUE(pointClamp(CCPoint2D(-5, 50), CCPoint2D(10, 0), CCPoint2D(0, 20)).equals(CCPoint2D(0, 20)));
    EXPECT_TRUE(pointFromSize(CCSize2D(3, 4)).equals(CCPoint2D(3, 4)));
    // Relative to the centre the point is (1, 0), the quarter turn makes it (0, 1), and adding the
    // centre back gives (1, 2).
    CCPoint2D rotated = pointRotateAround(CCPoint2D(2, 1), CCPoint2D(1, 1), kPi / 2);
    EXPECT_NEAR(rotated.x, 1, 1e-6);
    EXPECT_NEAR(rotated.y, 2, 1e-6);
}

TEST(GeometryTest, LineIntersection)
{
    float s = -1, t = -1;
    // The diagonals cross at (2, 2), halfway along both lines, so both parameters are 0.5.
    // Starting them at -1 shows that the call wrote them.
    ASSERT_TRUE(lineIntersectParams(CCPoint2D(0, 0), CCPoint2D(4, 4), CCPoint2D(0, 4), CCPoint2D(4, 0), &s, &t));
    EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Degenerate segments.
    EXPECT_FALSE(lineIntersectParams(CCPoint2D(1, 1), CCPoint2D(1, 1), CCPoint2D(0, 4), CCPoint2D(4, 0), &s, &t));
    // Parallel, apart.
    EXPECT_FALSE(lineIntersectParams(CCPoint2D(0, 0), CCPoint2D(4, 0), CCPoint2D(0, 1), CCPoint2D(4, 1), &s, &t));
    // Coincident.
    EXPECT_TRUE(lineIntersectParams(CCPoint2D(0, 0), CCPoint2D(4, 0), CCPoint2D(1, 0), CCPoint2D(3, 0), &s, &t));
}

// Zero stays zero and a power of two is returned unchanged. The largest 32-bit value rounds up to
// 4294967296, which needs the 64-bit type.
TEST(GeometryTest, NextPowerOfTwo)
{
    const uint64_t cases[][2] = {{0, 0},       {1, 1},       {2, 2},          {3, 4},
                                 {1024, 1024}, {1025, 2048}, {4294967295u, 4294967296u},
                                 {4294967296u, 4294967296u}};
    for (const auto& c : cases)
        EXPECT_EQ(nextPowerOfTwo(c[0]), c[1]) << c[0];
}

TEST(AffineTest, ApplyTranslateRotateScale)
{
    // Each call puts its step in front of those already in the matrix, so the steps take effect in
    // the reverse of the order they are called.
    CCAffineMatrix t = affineTranslate(affineIdentity(), 10, 20);
    t = affineRotate(t, kPi / 2);
    t = affineScale(t, 2, 2);
    // Scale, then rotate, then translate: (1, 0) -> (2, 0) -> (0, 2) -> (10, 22).
    CCPoint2D p = affineApplyToPoint(t, CCPoint2D(1, 0));
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 22, 1e-5);
    // A point (x, y) goes to (10 - 2y, 20 + 2x). With x from 0 to 1 and y from 0 to 2, the result
    // spans 6 to 10 across and 20 to 22 up, the upright box around the turned rectangle.
    CCRect2D bounds = affineApplyToRect(t, CCRect2D(0, 0, 1, 2));
    EXPECT_NEAR(bounds.origin.x, 6, 1e-5);
    EXPECT_NEAR(bounds.origin.y, 20, 1e-5);
    EXPECT_NEAR(bounds.size.width, 4, 1e-5);
    EXPECT_NEAR(bounds.size.height, 2, 1e-5);
}

// Order matters: scaling first takes (1, 1) to (2, 2) and then (7, 2), while moving first gives
// (6, 1) and then (12, 2).
TEST(AffineTest, ConcatAppliesTheFirstThenTheSecond)
{
    CCAffineMatrix scale = affineMake(2, 0, 0, 2, 0, 0);
    CCAffineMatrix move = affineMake(1, 0, 0, 1, 5, 0);
    CCPoint2D p = affineApplyToPoint(affineConcat(scale, move), CCPoint2D(1, 1));
    EXPECT_TRUE(p.equals(CCPoint2D(7, 2)));
    p = affineApplyToPoint(affineConcat(move, scale), CCPoint2D(1, 1));
    EXPECT_TRUE(p.equals(CCPoint2D(12, 2)));
}

TEST(AffineTest, InvertUndoesTheTransform)
{
    EXPECT_TRUE(affineEquals(affineInvert(affineIdentity()), affineIdentity()));
    const CCAffineMatrix samples[] = {
        affineMake(2, 0.5f, -1, 3, 10, -7),
        affineRotate(affineTranslate(affineIdentity(), 3, 4), 0.7f),
        affineMake(0.001f, 0, 0, 1000, 1, 1),
    };
    for (const CCAffineMatrix& t : samples) {
        CCAffineMatrix r = affineConcat(t, affineInvert(t));
        EXPECT_NEAR(r.a, 1, 1e-4);
        EXPECT_NEAR(r.b, 0, 1e-4);
        EXPECT_NEAR(r.c, 0, 1e-4);
        EXPECT_NEAR(r.d, 1, 1e-4);
        // The offsets get a wider tolerance because inverting the third sample produces an offset
        // near 1000, where float rounding is coarser.
        EXPECT_NEAR(r.tx, 0, 1e-3);
        EXPECT_NEAR(r.ty, 0, 1e-3);
    }
    // The determinant is 1 * 4 - 2 * 2 = 0, so the inverse divides by zero and its values are not
    // finite.
    CCAffineMatrix singular = affineInvert(affineMake(1, 2, 2, 4, 0, 0));
    EXPECT_FALSE(std::isfinite(singular.a));
}

// The 16 values run column by column: the first two columns take a, b and c, d, and the last takes
// the offsets at indexes 12 and 13. The values are only placed, not calculated, so exact
// comparison is right.
TEST(AffineTest, ToGLMatrixPlacesTheSixValues)
{
    CCMat4 m = affineToGLMatrix(affineMake(1, 2, 3, 4, 5, 6));
    const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.mat[i], expected[i]) << i;
}

} // namespace
