/*
 * Compares, parses and computes with float points, sizes and rectangles, without any shared state.
 * Text goes through splitBracedPair, which isolates two number strings that atof then converts; a
 * rectangle is first cut into its point and size pairs, and each is split the same way. A
 * malformed shape ends in a zero value, while a piece that is no number reads as 0 by itself.
 */
#include "engine/core/CCGeometry.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// The bound is absolute. Two different floats of 1 or more are at least this far apart, so only
// smaller values get a real tolerance; NaN equals nothing.
bool near(float a, float b) { return std::fabs(a - b) < kGeometryEpsilon; }
} // namespace

bool CCPoint2D::equals(const CCPoint2D& o) const { return near(x, o.x) && near(y, o.y); }

bool CCSize2D::equals(const CCSize2D& o) const { return near(width, o.width) && near(height, o.height); }

void CCRect2D::set(float x, float y, float width, float height)
{
    origin.set(x, y);
    size.set(width, height);
}

bool CCRect2D::equals(const CCRect2D& o) const { return origin.equals(o.origin) && size.equals(o.size); }

bool CCRect2D::containsPoint(const CCPoint2D& p) const
{
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool CCRect2D::intersectsRect(const CCRect2D& r) const
{
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() || r.getMaxY() < getMinY());
}

// Text outside the braces is ignored, so "a{1,2}b" splits into 1 and 2. A missing piece, as in
// "{,5}", fails only at the last line, when first and second have already been overwritten.
bool splitBracedPair(const char* text, std::string& first, std::string& second)
{
    if (!text || !*text)
        return false;
    const char* open = std::strchr(text, '{');
    const char* close = std::strchr(text, '}');
    if (!open || !close || close < open)
        return false;
    std::string inner(open + 1, close);
    if (inner.empty() || inner.find_first_of("{}") != std::string::npos)
        return false;
    size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos)
        return false;
    first = inner.substr(0, comma);
    second = inner.substr(comma + 1);
    return !first.empty() && !second.empty();
}

CCPoint2D pointFromString(const char* text)
{
    std::string a, b;
    if (!splitBracedPair(text, a, b))
        return kPointZero;
    return CCPoint2D(static_cast<float>(std::atof(a.c_str())), static_cast<float>(std::atof(b.c_str())));
}

CCSize2D sizeFromString(const char* text)
{
    std::string a, b;
    if (!splitBracedPair(text, a, b))
        return kSizeZero;
    return CCSize2D(static_cast<float>(std::atof(a.c_str())), static_cast<float>(std::atof(b.c_str())));
}

CCRect2D rectFromString(const char* text)
{
    if (!text)
        return kRectZero;
    std::string s(text);
    size_t open = s.find('{');
    // The third closing brace ends the outer pair.
    size_t close = std::string::npos;
    size_t from = 0;
    // For {{1,2},{3,4}} the loop ends at the last brace, and inner becomes {1,2},{3,4}.
    for (int i = 0; i < 3; ++i) {
        close = s.find('}', from);
        if (close == std::string::npos)
            break;
        from = close + 1;
    }
    if (open == std::string::npos || close == std::string::npos || close < open)
        return kRectZero;
    std::string inner = s.substr(open + 1, close - open - 1);
    size_t pointEnd = inner.find('}');
    if (pointEnd == std::string::npos)
        return kRectZero;
    // Searching from the point's closing brace skips the comma inside {1,2} and finds the one
    // between the pairs.
    size_t comma = inner.find(',', pointEnd);
    if (comma == std::string::npos)
        return kRectZero;
    std::string pointPart = inner.substr(0, comma);
    std::string sizePart = inner.substr(comma + 1);
    std::string px, py, sw, sh;
    if (!splitBracedPair(pointPart.c_str(), px, py) || !splitBracedPair(sizePart.c_str(), sw, sh))
        return kRectZero;
    return CCRect2D(static_cast<float>(std::atof(px.c_str())), static_cast<float>(std::atof(py.c_str())),
                    static_cast<float>(std::atof(sw.c_str())), static_cast<float>(std::atof(sh.c_str())));
}

float pointLength(const CCPoint2D& p) { return std::sqrt(p.x * p.x + p.y * p.y); }

float pointDistance(const CCPoint2D& a, const CCPoint2D& b) { return pointLength(a - b); }

// The zero vector divides 0 by 0 and gives NaN in both parts.
CCPoint2D pointNormalize(const CCPoint2D& p)
{
    float length = pointLength(p);
    return CCPoint2D(p.x / length, p.y / length);
}

float pointToAngle(const CCPoint2D& p) { return std::atan2(p.y, p.x); }

// t is not clamped: values outside 0..1 extrapolate beyond a or b.
CCPoint2D pointLerp(const CCPoint2D& a, const CCPoint2D& b, float t) { return a * (1.0f - t) + b * t; }

float clampFloat(float value, float bound1, float bound2)
{
    float low = bound1 < bound2 ? bound1 : bound2;
    float high = bound1 < bound2 ? bound2 : bound1;
    return value < low ? low : (value > high ? high : value);
}

CCPoint2D pointClamp(const CCPoint2D& p, const CCPoint2D& bound1, const CCPoint2D& bound2)
{
    return CCPoint2D(clampFloat(p.x, bound1.x, bound2.x), clampFloat(p.y, bound1.y, bound2.y));
}

CCPoint2D pointFromSize(const CCSize2D& s) { return CCPoint2D(s.width, s.height); }

CCPoint2D pointRotateAround(const CCPoint2D& p, const CCPoint2D& pivot, float angle)
{
    CCPoint2D d = p - pivot;
    float c = std::cos(angle);
    float s = std::sin(angle);
    return pivot + CCPoint2D(d.x * c - d.y * s, d.x * s + d.y * c);
}

// Both parameters are cross products over one denominator. AB from (0,0) to (4,0) and CD from
// (1,-1) to (1,3) give 4, 4 and 16, so s = t = 0.25 and the point is (1,0). The lines are endless:
// s or t outside 0..1 means the crossing lies off that segment.
bool lineIntersectParams(const CCPoint2D& A, const CCPoint2D& B, const CCPoint2D& C, const CCPoint2D& D,
                         float* s, float* t)
{
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y))
        return false;
    CCPoint2D BA = B - A;
    CCPoint2D DC = D - C;
    CCPoint2D AC = A - C;
    float sv = DC.x * AC.y - DC.y * AC.x;
    float tv = BA.x * AC.y - BA.y * AC.x;
    float denominator = DC.y * BA.x - DC.x * BA.y;
    bool result = true;
    if (denominator == 0.0f) {
        // Parallel: they meet only when they coincide.
        result = sv == 0.0f || tv == 0.0f;
    } else {
        sv /= denominator;
        tv /= denominator;
    }
    // For parallel lines these are the undivided numerators; a line with equal end points has
    // returned earlier without writing either output.
    if (s)
        *s = sv;
    if (t)
        *t = tv;
    return result;
}

uint64_t nextPowerOfTwo(uint64_t x)
{
    // Subtracting 1 first keeps exact powers: 8 becomes 7, its bits stay 111 and the result is 8.
    // For 5, the bits 100 fill up to 111 and also give 8.
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

} // namespace engine
