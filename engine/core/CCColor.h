// Colour values: 8-bit RGB and RGBA, float RGBA.
#pragma once
#include <cstdint>

namespace engine {

// Colour without alpha; a default-constructed value is black.
struct CCColorRGB8 {
    uint8_t r = 0, g = 0, b = 0;
    constexpr CCColorRGB8() = default;
    constexpr CCColorRGB8(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    bool operator==(const CCColorRGB8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const CCColorRGB8& o) const { return !(*this == o); }
};

// A default-constructed value is black with alpha 0, unlike the result of colorRGBA8FromRGB8,
// which is opaque unless told otherwise.
struct CCColorRGBA8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr CCColorRGBA8() = default;
    constexpr CCColorRGBA8(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    bool operator==(const CCColorRGBA8& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const CCColorRGBA8& o) const { return !(*this == o); }
};

// Channels are not clamped, so values outside 0 to 1 are kept as given.
struct CCColorRGBAF {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    constexpr CCColorRGBAF() = default;
    constexpr CCColorRGBAF(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Exact comparison: values reached by different arithmetic can differ in the last bit and
    // compare unequal.
    bool operator==(const CCColorRGBAF& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

constexpr CCColorRGB8 kColorWhite{255, 255, 255};
constexpr CCColorRGB8 kColorBlack{0, 0, 0};

inline CCColorRGBA8 colorRGBA8FromRGB8(const CCColorRGB8& c, uint8_t alpha = 255)
{
    // Channels are copied as they are; alpha does not premultiply them.
    return CCColorRGBA8(c.r, c.g, c.b, alpha);
}
inline CCColorRGBAF colorRGBAFFromRGBA8(const CCColorRGBA8& c)
{
    // The float divisor avoids integer division, which would turn every channel below 255 into 0.
    // Here 255 gives 1.0 and 51 gives 0.2.
    return CCColorRGBAF(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

} // namespace engine
