// A cursor over a whole file's bytes for the .sam reader: little-endian values, strings with an
// unsigned 16-bit length. Reading past the end yields zero bytes and marks the reader as overrun,
// so a caller can tell a truncated file from a complete one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SamAnim {

class BufferReader {
public:
    // Takes a copy of the bytes and starts reading at the first one.
    void loadBytes(const unsigned char* bytes, size_t size);

    uint8_t readByte();
    int16_t readInt16();
    int32_t readInt32();
    // Unsigned 16-bit length, then that many bytes (missing bytes read as zeros).
    std::string readString();
    // Moves the read position forward; skipping past the end marks the reader as overrun.
    void skipBytes(size_t count);

    uint64_t sizeInBits() const { return m_sizeInBits; }
    uint64_t positionInBits() const { return m_positionInBits; }
    size_t remainingBytes() const;
    // True once any read or skip went past the last byte.
    bool overrun() const { return m_overrun; }

private:
    std::vector<unsigned char> m_bytes;
    uint64_t m_sizeInBits = 0;
    uint64_t m_positionInBits = 0;
    bool m_overrun = false;
};

} // namespace SamAnim
