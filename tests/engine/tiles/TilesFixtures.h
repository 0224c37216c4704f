// Small builders for the tile, particle and bitmap-font tests: base64, zlib and gzip encodings of
// tile data, PNG images of solid colour blocks, and TMX documents.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/Deflate.h"
#include "support/HeadlessGL.h"
#include "support/TestFiles.h"

namespace det::test {

inline std::string base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
        for (int k = 3; k >= 0; --k) out += table[(v >> (6 * k)) & 63];
    }
    if (i + 1 == bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// windowBits 15 gives a zlib stream, 31 a gzip stream.
inline std::string deflateBytes(const std::string& bytes, int windowBits) {
    return deflateStream(bytes, windowBits, Z_BEST_COMPRESSION);
}
inline std::string zlibBytes(const std::string& b) { return deflateBytes(b, 15); }
inline std::string gzipBytes(const std::string& b) { return deflateBytes(b, 31); }

// GIDs as little-endian 32-bit words.
inline std::string gidBytes(const std::vector<uint32_t>& gids) {
    std::string out;
    for (uint32_t g : gids)
        for (int k = 0; k < 4; ++k) out += static_cast<char>((g >> (8 * k)) & 0xFF);
    return out;
}

// A PNG (as bytes) of width x height pixels; pixel (x, y from the top) = colour(x, y). The image
// passes through a scratch file in dir.
template <typename F> std::string pngBytes(const TempDir& dir, int width, int height, F colour) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba c = colour(x, y);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
        }
    const std::string path = dir.path() + "/scratch.png";
    writePng(path, width, height, rgba);
    return readFile(path);
}

} // namespace det::test
