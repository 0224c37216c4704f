// Points, sizes and rectangles: plain float values, compared within 1.1920929e-7 per component.
// Also their property-list text forms ({x,y}, {w,h}, {{x,y},{w,h}}) and the point arithmetic.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

constexpr float kGeometryEpsilon = 1.1920929e-7f;

struct CCPoint2D {
    float x = 0.0f;
    float y = 0.0f;

    constexpr CCPoint2D() = default;
    constexpr CCPoint2D(float px, float py) : x(px), y(py) {}
    void set(float px, float py) { x = px; y = py; }
    bool equals(const CCPoint2D& other) const;

    CCPoint2D operator+(const CCPoint2D& o) const { return CCPoint2D(x + o.x, y + o.y); }
    CCPoint2D operator-(const CCPoint2D& o) const { return CCPoint2D(x - o.x, y - o.y); }
    CCPoint2D operator-() const { return CCPoint2D(-x, -y); }
    CCPoint2D operator*(float s) const { return CCPoint2D(x * s, y * s); }
    CCPoint2D operator/(float s) const { return CCPoint2D(x / s, y / s); }
    CCPoint2D& operator+=(const CCPoint2D& o) { x += o.x; y += o.y; return *this; }
    CCPoint2D& operator-=(const CCPoint2D& o) { x -= o.x; y -= o.y; return *this; }
};

struct CCSize2D {
    float width = 0.0f;
    float height = 0.0f;

    constexpr CCSize2D() = default;
    constexpr CCSize2D(float w, float h) : width(w), height(h) {}
    void set(float w, float h) { width = w; height = h; }
    bool equals(const CCSize2D& other) const;

    CCSize2D operator*(float s) const { return CCSize2D(width * s, height * s); }
    CCSize2D operator/(float s) const { return CCSize2D(width / s, height / s); }
};

struct CCRect2D {
    CCPoint2D origin;
    CCSize2D size;

    constexpr CCRect2D() = default;
    constexpr CCRect2D(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr CCRect2D(const CCPoint2D& o, const CCSize2D& s) : origin(o), size(s) {}
    void set(float x, float y, float width, float height);
    bool equals(const CCRect2D& other) const;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Points on the edges are inside.
    bool containsPoint(const CCPoint2D& point) const;
    // Rectangles that only touch intersect.
    bool intersectsRect(const CCRect2D& other) const;
};

constexpr CCPoint2D kPointZero{};
constexpr CCSize2D kSizeZero{};
constexpr CCRect2D kRectZero{};

// Text forms; the zero value when the text is malformed (or null). Numbers read with atof.
CCPoint2D pointFromString(const char* text);
CCSize2D sizeFromString(const char* text);
CCRect2D rectFromString(const char* text);
// Splits "{a,b}" into its two pieces (kept with their spaces); false when malformed.
bool splitBracedPair(const char* text, std::string& first, std::string& second);

float pointLength(const CCPoint2D& p);
float pointDistance(const CCPoint2D& a, const CCPoint2D& b);
// No special case for the zero vector.
CCPoint2D pointNormalize(const CCPoint2D& p);
// atan2(y, x) in radians.
float pointToAngle(const CCPoint2D& p);
CCPoint2D pointLerp(const CCPoint2D& a, const CCPoint2D& b, float t);
// The bounds may come in either order.
float clampFloat(float value, float bound1, float bound2);
CCPoint2D pointClamp(const CCPoint2D& p, const CCPoint2D& bound1, const CCPoint2D& bound2);
CCPoint2D pointFromSize(const CCSize2D& s);
// Counter-clockwise by angle radians around the pivot.
CCPoint2D pointRotateAround(const CCPoint2D& p, const CCPoint2D& pivot, float angle);
// Parameters of the intersection of lines AB and CD: the point is A + s (B - A).
bool lineIntersectParams(const CCPoint2D& A, const CCPoint2D& B, const CCPoint2D& C, const CCPoint2D& D,
                         float* s, float* t);

// Smallest power of two not below x, for 1 <= x <= 2^32; 0 for 0.
uint64_t nextPowerOfTwo(uint64_t x);

} // namespace engine
