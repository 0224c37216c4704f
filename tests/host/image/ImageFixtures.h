// Encoders for small test images made at test time: PNG (any colour type), JPEG and TIFF.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace det::test {

struct PngOptions {
    int colorType = 6;  // PNG_COLOR_TYPE_RGB_ALPHA
    int bitDepth = 8;
    bool interlace = false;
    std::vector<uint8_t> palette;  // RGB triples for colour type 3
    std::vector<uint8_t> trns;     // tRNS chunk contents
};

// `samples` holds rows top-down in the colour type's own layout (big-endian for 16 bits).
std::string encodePng(int width, int height, const std::vector<uint8_t>& samples, const PngOptions& options = {});
// RGBA8888 rows top-down, straight alpha.
std::string encodePngRgba(int width, int height, const std::vector<uint8_t>& rgba);
// RGB rows top-down.
std::string encodeJpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality = 95);

enum class TiffAlpha { None, Unassociated, Associated };
// RGB or RGBA rows top-down (RGBA when alpha is not None).
std::string encodeTiff(int width, int height, const std::vector<uint8_t>& samples, TiffAlpha alpha);

// A solid block of one RGBA colour.
std::vector<uint8_t> solidRgba(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

} // namespace det::test
