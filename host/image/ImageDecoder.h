// Turns encoded image bytes into a top-down RGBA8888 bitmap, the way the platform's image
// decoder did for the engine: colour bytes premultiplied when the source has alpha, the fourth
// byte opaque (255) when it has none. One implementation is registered per process.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class ImageKind { Unknown, Png, Jpeg, Tiff, Webp };

// Recognises an encoded image by its first bytes (extensions are not trusted).
ImageKind sniffImage(const uint8_t* bytes, size_t length);
const char* imageKindName(ImageKind kind);

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;      // the source carries alpha; rgba is then premultiplied
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows from the top
};

// Guards against headers that claim huge pictures: nothing larger is allocated.
struct DecodeLimits {
    uint32_t maxSide = 16384;
    uint64_t maxPixels = 64ull * 1024 * 1024;
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // Decodes one image; on failure returns false, leaves `out` empty and, when `why` is given,
    // says what was wrong.
    virtual bool decode(const uint8_t* bytes, size_t length, DecodedImage& out, std::string* why = nullptr) = 0;

    // The process's decoder (the library-backed one unless replaced).
    static ImageDecoder& platform();
    // Replaces the process's decoder; null restores the default. The caller keeps ownership.
    static void setPlatform(ImageDecoder* decoder);

    static const DecodeLimits& limits();
    static void setLimits(const DecodeLimits& limits);
};

// Multiplies the colour bytes of RGBA8888 pixels by their alpha (rounded).
void premultiplyRgba(uint8_t* rgba, size_t pixelCount);

} // namespace host
