// Builders of compressed test data: zlib and gzip streams, CCZ containers and PVR files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "support/Deflate.h"

namespace det::test {

// zlib (windowBits 15) or gzip (15 + 16) stream of the bytes.
inline std::string deflateBytes(const std::string& in, bool gzip = false, int level = 6) {
    return deflateStream(in, gzip ? 15 + 16 : 15, level);
}

// High byte first, as the CCZ header stores its numbers: 0x0102 becomes 01 02. The cast keeps the
// low eight bits.
inline void putBE16(std::string& s, uint16_t v) {
    s += static_cast<char>(v >> 8);
    s += static_cast<char>(v);
}
inline void putBE32(std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>(v >> shift);
}
// Low byte first, as the PVR headers need: 0x01020304 becomes 04 03 02 01. Shifting makes the
// result independent of the host's byte order.
inline void putLE32(std::string& s, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>(v >> shift);
}

// CCZ container; `statedLength` defaults to the real length.
inline std::string ccz(const std::string& payload, uint16_t type = 0, uint16_t version = 2, int64_t statedLength = -1) {
    // The header takes 4 + 2 + 2 + 4 + 4 = 16 bytes, and the zlib stream starts right behind it.
    std::string s = "CCZ!";
    putBE16(s, type);
    putBE16(s, version);
    putBE32(s, 0);
    // A negative value selects the real size. The 64-bit parameter leaves the whole unsigned
    // 32-bit range free for false claims, such as 0 or 0xFFFFFFF0.
    putBE32(s, static_cast<uint32_t>(statedLength < 0 ? static_cast<int64_t>(payload.size()) : statedLength));
    return s + deflateBytes(payload);
}

// Legacy PVR header followed by the data; `dataLength` defaults to the data's size.
inline std::string pvrV2(uint32_t width, uint32_t height, uint32_t formatCode, uint32_t alphaMask,
                         const std::string& data, int64_t dataLength = -1) {
    // Thirteen four-byte fields make the 52 bytes that the first field states. Height is written
    // before width, and adding a field would break that count.
    std::string s;
    putLE32(s, 52);
    putLE32(s, height);
    putLE32(s, width);
    putLE32(s, 0);
    putLE32(s, formatCode);
    putLE32(s, static_cast<uint32_t>(dataLength < 0 ? static_cast<int64_t>(data.size()) : dataLength));
    putLE32(s, 32);
    putLE32(s, 0);
    putLE32(s, 0);
    putLE32(s, 0);
    putLE32(s, alphaMask);
    s += "PVR!";
    putLE32(s, 1);
    return s + data;
}

// Channel letters fill the low four bytes and b0 to b3 the high four: "rgba" with 8, 8, 8, 8 gives
// 0x0808080861626772. A shorter name stops at its terminator and leaves zero bytes. The uint8_t
// cast prevents sign extension into the higher bytes.
inline uint64_t pvrV3Format(const char* channels, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    uint64_t v = 0;
    for (int i = 0; i < 4 && channels[i]; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(channels[i])) << (8 * i);
    return v | static_cast<uint64_t>(b0) << 32 | static_cast<uint64_t>(b1) << 40 | static_cast<uint64_t>(b2) << 48 |
           static_cast<uint64_t>(b3) << 56;
}

inline std::string pvrV3(uint32_t width, uint32_t height, uint64_t format, uint32_t mipmaps, const std::string& data,
                         uint32_t flags = 0, const std::string& metadata = std::string(), int64_t metadataLength = -1) {
    // The tag and twelve fields of four bytes again make 52. The format goes out as two halves,
    // low one first, so it reads back as one little-endian 64-bit number.
    std::string s = std::string("PVR\x03", 4);
    putLE32(s, flags);
    putLE32(s, static_cast<uint32_t>(format));
    putLE32(s, static_cast<uint32_t>(format >> 32));
    putLE32(s, 0);
    putLE32(s, 0);
    putLE32(s, height);
    putLE32(s, width);
    putLE32(s, 1);
    putLE32(s, 1);
    putLE32(s, 1);
    putLE32(s, mipmaps);
    // Metadata lies between header and pixels, so a false length here also moves the place where a
    // reader looks for the pixels.
    putLE32(s, static_cast<uint32_t>(metadataLength < 0 ? static_cast<int64_t>(metadata.size()) : metadataLength));
    return s + metadata + data;
}

inline std::string repeat(const std::string& pixel, size_t count) {
    std::string s;
    for (size_t i = 0; i < count; ++i) s += pixel;
    return s;
}

} // namespace det::test
