/*
 * Decodes multi-byte values and strings from a private byte copy; readByte and skipBytes are the
 * two places that move the position forward. It is counted in bits but moves by whole bytes, and
 * it goes on past the end, so a caller can read a record to its finish and check overrun() once.
 * loadBytes resets position and flag, so one reader can take several files in turn.
 */
#include "engine/animation/BufferReader.h"

namespace SamAnim {

void BufferReader::loadBytes(const unsigned char* bytes, size_t size)
{
    if (bytes && size)
        m_bytes.assign(bytes, bytes + size);
    else
        m_bytes.clear();
    m_sizeInBits = static_cast<uint64_t>(m_bytes.size()) * 8;
    m_positionInBits = 0;
    m_overrun = false;
}

size_t BufferReader::remainingBytes() const
{
    return m_positionInBits >= m_sizeInBits ? 0 : static_cast<size_t>((m_sizeInBits - m_positionInBits) / 8);
}

uint8_t BufferReader::readByte()
{
    uint8_t value = 0;
    if (m_positionInBits + 8 <= m_sizeInBits)
        value = m_bytes[static_cast<size_t>(m_positionInBits / 8)];
    else
        m_overrun = true;
    m_positionInBits += 8;
    return value;
}

int16_t BufferReader::readInt16()
{
    const uint16_t low = readByte();
    const uint16_t high = readByte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

int32_t BufferReader::readInt32()
{
    uint32_t value = 0;
    // Widened before the shift: a byte of 0x80 or more shifted by 24 would overflow a signed int.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(readByte()) << (8 * i);
    return static_cast<int32_t>(value);
}

std::string BufferReader::readString()
{
    const uint16_t low = readByte();
    const uint16_t high = readByte();
    const size_t length = static_cast<size_t>(low | (high << 8));
    // Copy what is there in one go; the missing tail reads as zeros, as single bytes would.
    const size_t available = remainingBytes() < length ? remainingBytes() : length;
    std::string text(length, '\0');
    if (available) text.assign(reinterpret_cast<const char*>(&m_bytes[static_cast<size_t>(m_positionInBits / 8)]), available);
    text.resize(length, '\0');
    // With length 5 and 3 bytes left, the text is 3 read bytes and 2 zeros, and skipping all 5
    // sets the overrun flag.
    skipBytes(length);
    return text;
}

void BufferReader::skipBytes(size_t count)
{
    const uint64_t bits = static_cast<uint64_t>(count) * 8;
    if (m_positionInBits + bits > m_sizeInBits) m_overrun = true;
    m_positionInBits += bits;
}

} // namespace SamAnim
