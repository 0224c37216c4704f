/*
 * Reads version 2 and version 3 PVR files and uploads their mipmap levels as one GL texture.
 * loadFile unpacks the file into memory and loadData tries each header parser in turn. A parser
 * picks a row of the format table and has computeLevels split the pixel data into levels, which
 * uploadLevels then sends to the GL. The levels point into the caller's buffer without copying it,
 * so parsing and upload must finish before that buffer is freed.
 */
#include "engine/render/CCTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/core/CCConfiguration.h"
#include "engine/core/CCLog.h"
#include "engine/render/CCCompression.h"
#include "engine/render/CCFileUtils.h"
#include "engine/render/CCGLStateCache.h"

namespace engine {

namespace {

// These come from GL extensions and are not part of the core GLES2 header.
constexpr GLenum kGLBGRA = 0x80E1;
constexpr GLenum kPVRTC2RGB = 0x8C01;
constexpr GLenum kPVRTC2RGBA = 0x8C03;
constexpr GLenum kPVRTC4RGB = 0x8C00;
constexpr GLenum kPVRTC4RGBA = 0x8C02;

// The values index kFormats, so both lists must keep the same order.
enum FormatIndex {
    kBGRA8888, kRGBA8888, kRGBA4444, kRGBA5551, kRGB565, kRGB888, kA8, kI8, kAI88,
    kPVRTC2_RGB, kPVRTC2_RGBA, kPVRTC4_RGB, kPVRTC4_RGBA, kFormatCount
};

// Compressed rows have zero for format and type because glCompressedTexImage2D takes neither.
// BGRA8888 and RGBA8888 share their internal and pixel format, so code that must tell them apart
// compares row addresses.
const CCPVRFormatInfo kFormats[kFormatCount] = {
    {GL_RGBA, kGLBGRA, GL_UNSIGNED_BYTE, 32, false, true, kCCPixelFormatRGBA8888, "BGRA8888"},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, true, kCCPixelFormatRGBA8888, "RGBA8888"},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, true, kCCPixelFormatRGBA4444, "RGBA4444"},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, true, kCCPixelFormatRGB5A1, "RGBA5551"},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, false, kCCPixelFormatRGB565, "RGB565"},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, false, kCCPixelFormatRGB888, "RGB888"},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, false, kCCPixelFormatA8, "A8"},
    {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, false, kCCPixelFormatI8, "I8"},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, true, kCCPixelFormatAI88, "AI88"},
    {kPVRTC2RGB, 0, 0, 2, true, false, kCCPixelFormatPVRTC2, "PVRTC2 RGB"},
    {kPVRTC2RGBA, 0, 0, 2, true, true, kCCPixelFormatPVRTC2, "PVRTC2 RGBA"},
    {kPVRTC4RGB, 0, 0, 4, true, false, kCCPixelFormatPVRTC4, "PVRTC4 RGB"},
    {kPVRTC4RGBA, 0, 0, 4, true, true, kCCPixelFormatPVRTC4, "PVRTC4 RGBA"},
};

struct V2Code {
    uint32_t code;
    FormatIndex format;
};
// Matched against the low byte of the header's format word. Both PVRTC codes map to the RGBA rows;
// whether the texture has alpha is read from the header's alpha mask instead.
const V2Code kV2Codes[] = {
    {0x10, kRGBA4444}, {0x11, kRGBA5551}, {0x12, kRGBA8888}, {0x13, kRGB565},     {0x15, kRGB888},   {0x16, kI8},
    {0x17, kAI88},     {0x18, kPVRTC2_RGBA}, {0x19, kPVRTC4_RGBA}, {0x1A, kBGRA8888}, {0x1B, kA8},
};

// Packs channel letters into the low four bytes and their bit counts into the high four, first
// channel lowest. 'r', 'g', 'b', 'a' with 8, 8, 8, 8 gives 0x0808080861626772, the value le64
// reads from a file with those bytes in that order.
constexpr uint64_t v3Format(char c0, char c1, char c2, char c3, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint64_t>(static_cast<uint8_t>(c0)) | static_cast<uint64_t>(static_cast<uint8_t>(c1)) << 8 |
           static_cast<uint64_t>(static_cast<uint8_t>(c2)) << 16 | static_cast<uint64_t>(static_cast<uint8_t>(c3)) << 24 |
           static_cast<uint64_t>(b0) << 32 | static_cast<uint64_t>(b1) << 40 | static_cast<uint64_t>(b2) << 48 |
           static_cast<uint64_t>(b3) << 56;
}

struct V3Code {
    uint64_t code;
    FormatIndex format;
};
// The small codes 0 to 3 have a zero high half, so they cannot clash with packed codes, whose bit
// counts are not zero.
const V3Code kV3Codes[] = {
    {0, kPVRTC2_RGB},
    {1, kPVRTC2_RGBA},
    {2, kPVRTC4_RGB},
    {3, kPVRTC4_RGBA},
    {v3Format('b', 'g', 'r', 'a', 8, 8, 8, 8), kBGRA8888},
    {v3Format('r', 'g', 'b', 'a', 8, 8, 8, 8), kRGBA8888},
    {v3Format('r', 'g', 'b', 'a', 4, 4, 4, 4), kRGBA4444},
    {v3Format('r', 'g', 'b', 'a', 5, 5, 5, 1), kRGBA5551},
    {v3Format('r', 'g', 'b', 0, 5, 6, 5, 0), kRGB565},
    {v3Format('r', 'g', 'b', 0, 8, 8, 8, 0), kRGB888},
    {v3Format('a', 0, 0, 0, 8, 0, 0, 0), kA8},
    {v3Format('l', 0, 0, 0, 8, 0, 0, 0), kI8},
    {v3Format('l', 'a', 0, 0, 8, 8, 0, 0), kAI88},
};

// Assembling from single bytes works at unaligned addresses and on hosts of either byte order: 34
// 12 00 00 in hex reads as 0x1234.
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint64_t le64(const unsigned char* p) { return static_cast<uint64_t>(le32(p)) | static_cast<uint64_t>(le32(p + 4)) << 32; }

// A power of two has one bit set, so clearing its lowest bit leaves zero: 64 & 63 is 0, while 96 &
// 95 is 64. Zero is excluded separately.
bool isPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// No GL takes larger sides; refusing them keeps every size computation far from overflow.
constexpr uint32_t kMaxSide = 65536;

bool sidesAllowed(uint32_t width, uint32_t height, const char* version) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        CCLog("Engine: PVR (%s) texture of %ux%u pixels", version, width, height);
        return false;
    }
    return true;
}

bool isPvrtc(const CCPVRFormatInfo* f) { return f->compressed; }

CCConfiguration* config() { return CCConfiguration::instance(); }

} // namespace

CCTexturePVR::~CCTexturePVR() {
    // With m_keepName set the GL texture outlives this object, and whoever took the name has to
    // delete it.
    if (m_name && !m_keepName) glStateDeleteTexture(m_name);
}

// Resets what a parser fills in. m_name is left alone, so a texture from an earlier load is still
// known and can be deleted when it is replaced.
void CCTexturePVR::clear() {
    for (Level& l : m_levels) l = Level();
    m_levelCount = 0;
    m_width = m_height = 0;
    m_hasAlpha = m_premultiplied = m_forcePremultiplied = false;
    m_pixelFormat = kCCPixelFormatRGBA8888;
    m_formatInfo = nullptr;
}

// Cuts the data into consecutive levels, halving the sides each time. In counting mode an RGBA8888
// texture of 4x4 with 84 bytes gives levels of 64, 16 and 4 bytes; with 64 bytes it gives one
// level. In the other mode levelsWanted decides, and levels past the end of the data get length 0.
bool CCTexturePVR::computeLevels(const unsigned char* data, unsigned long dataLength, unsigned levelsWanted,
                                 bool countFromData) {
    const CCPVRFormatInfo* f = m_formatInfo;
    unsigned width = m_width;
    unsigned height = m_height;
    unsigned long offset = 0;
    m_levelCount = 0;
    // Version 2 files count their levels from the data; both kinds stop at the table's 16 entries.
    while (m_levelCount < kMaxLevels && (countFromData ? offset < dataLength : m_levelCount < levelsWanted)) {
        uint64_t blockPixels = 1, widthBlocks = width, heightBlocks = height;
        if (f == &kFormats[kBGRA8888] && !config()->supportsBGRA8888()) {
            CCLog("Engine: PVR texture in BGRA8888, which this GL does not support");
            return false;
        }
        // A 4-bit block covers 4x4 pixels and a 2-bit block 8x4, so both take 8 bytes: 16 * 4 / 8
        // and 32 * 2 / 8. A 64x64 level at 4 bits is 16 * 16 * 8 = 2048 bytes, and a 4x4 level is
        // raised to 2 x 2 blocks, 32 bytes.
        if (f->internalFormat == kPVRTC4RGB || f->internalFormat == kPVRTC4RGBA) {
            blockPixels = 16;
            widthBlocks = width / 4;
            heightBlocks = height / 4;
        } else if (f->internalFormat == kPVRTC2RGB || f->internalFormat == kPVRTC2RGBA) {
            blockPixels = 32;
            widthBlocks = width / 8;
            heightBlocks = height / 4;
        }
        // PVRTC levels take at least 2 x 2 blocks; uncompressed levels are exactly their pixels.
        if (isPvrtc(f)) {
            widthBlocks = std::max<uint64_t>(widthBlocks, 2);
            heightBlocks = std::max<uint64_t>(heightBlocks, 2);
        }
        // 64-bit arithmetic is needed: at the side limit, 65536 * 65536 * 4 bytes does not fit in
        // 32 bits.
        uint64_t size = widthBlocks * heightBlocks * (blockPixels * f->bitsPerPixel / 8);
        const unsigned long remaining = offset < dataLength ? dataLength - offset : 0;
        // A level that runs past the data is cut to what is left, so the pointer and length never
        // reach outside the buffer. uploadLevels detects the shortfall.
        if (size > remaining) size = remaining;
        m_levels[m_levelCount].data = data + offset;
        m_levels[m_levelCount].length = static_cast<unsigned>(size);
        ++m_levelCount;
        offset += static_cast<unsigned long>(size);
        // Sides stop at 1, so a 4x1 texture goes on to 2x1 and 1x1.
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
        if (size == 0 && countFromData) break;
    }
    return true;
}

bool CCTexturePVR::parseV2(const unsigned char* data, unsigned long length) {
    // The length test comes first, so the signature and the header fields are read from bytes that
    // exist. Version 2 has its signature near the end of the header, version 3 at the start, which
    // is how loadData can try one after the other.
    if (!data || length < kHeaderLength || std::memcmp(data + 44, "PVR!", 4) != 0) return false;
    // Height is stored before width in both header versions.
    const uint32_t height = le32(data + 4);
    const uint32_t width = le32(data + 8);
    if (!config()->supportsNPOT() && (!isPowerOfTwo(width) || !isPowerOfTwo(height))) return false;
    const uint32_t code = le32(data + 16) & 0xFF;
    const CCPVRFormatInfo* f = nullptr;
    for (const V2Code& c : kV2Codes)
        if (c.code == code) f = &kFormats[c.format];
    if (!f) {
        CCLog("Engine: PVR (v2) pixel format 0x%02x is not supported", code);
        return false;
    }
    if (isPvrtc(f) && !config()->supportsPVRTC()) {
        CCLog("Engine: PVR (v2) texture is PVRTC, which this GL does not support");
        return false;
    }
    if (!sidesAllowed(width, height, "v2")) return false;
    m_levelCount = 0;
    m_width = width;
    m_height = height;
    m_hasAlpha = le32(data + 40) != 0;
    m_pixelFormat = f->pixelFormat;
    m_formatInfo = f;
    // The header's data length is a claim; only the bytes present count.
    unsigned long dataLength = le32(data + 20);
    if (dataLength > length - kHeaderLength) dataLength = length - kHeaderLength;
    return computeLevels(data + kHeaderLength, dataLength, 0, true);
}

bool CCTexturePVR::parseV3(const unsigned char* data, unsigned long length) {
    if (!data || length < kHeaderLength || std::memcmp(data, "PVR\x03", 4) != 0) return false;
    const uint64_t code = le64(data + 8);
    const CCPVRFormatInfo* f = nullptr;
    for (const V3Code& c : kV3Codes)
        if (c.code == code) f = &kFormats[c.format];
    if (!f) {
        CCLog("Engine: PVR (v3) pixel format 0x%016llx is not supported", static_cast<unsigned long long>(code));
        return false;
    }
    if (isPvrtc(f) && !config()->supportsPVRTC()) {
        CCLog("Engine: PVR (v3) texture is PVRTC, which this GL does not support");
        return false;
    }
    const uint32_t flags = le32(data + 4);
    const uint32_t height = le32(data + 24);
    const uint32_t width = le32(data + 28);
    const uint32_t levels = le32(data + 44);
    const uint32_t metadata = le32(data + 48);
    if (!sidesAllowed(width, height, "v3")) return false;
    // Must precede the computation of start: with metadata larger than the rest of the file,
    // length - start would wrap to a huge number.
    if (metadata > length - kHeaderLength) {
        CCLog("Engine: PVR (v3) metadata of %u bytes runs past the end of the file", metadata);
        return false;
    }
    m_hasAlpha = f->alpha;
    // Version 3 states in its flags whether colours are premultiplied. Version 2 has no such field
    // read here, so both members keep the false that clear() gave them.
    m_forcePremultiplied = true;
    m_premultiplied = (flags & 0x02) != 0;
    m_width = width;
    m_height = height;
    m_pixelFormat = f->pixelFormat;
    m_formatInfo = f;
    const unsigned long start = kHeaderLength + metadata;
    if (levels > kMaxLevels) CCLog("Engine: PVR (v3) texture claims %u levels; the first %u are used", levels, kMaxLevels);
    return computeLevels(data + start, length - start, std::min<uint32_t>(levels, kMaxLevels), false);
}

bool CCTexturePVR::uploadLevels() {
    if (m_levelCount == 0) return true;
    const CCPVRFormatInfo* f = m_formatInfo;
    if (f->compressed && !config()->supportsPVRTC()) return false;
    // Loading again into the same object replaces its earlier texture.
    if (m_name) {
        glStateDeleteTexture(m_name);
        m_name = 0;
    }
    // Drains errors left by earlier GL calls, which would otherwise be blamed on the first level
    // uploaded below.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Rows in the file are packed without padding. With the default alignment of 4, a row of three
    // RGB888 pixels, 9 bytes, would be read as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_name);
    glStateBindTexture(m_name);
    // A mipmap filter on a texture with a single level would make it incomplete, and it would
    // sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_levelCount == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES2 requires clamping for textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // BGRA data is accepted as GL_RGBA storage by some drivers and as GL_BGRA storage by others.
    GLenum internalFormat = f->internalFormat;
    if (f == &kFormats[kBGRA8888] && config()->checkForGLExtension("GL_EXT_texture_format_BGRA8888"))
        internalFormat = kGLBGRA;

    // The sides must shrink exactly as in computeLevels, or the lengths stored there would not
    // match the sizes passed here.
    unsigned width = m_width, height = m_height;
    for (unsigned i = 0; i < m_levelCount; ++i) {
        const Level& l = m_levels[i];
        if (f->compressed) {
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), internalFormat, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height), 0, static_cast<GLsizei>(l.length), l.data);
        } else {
            // GL reads width x height pixels whatever the file holds: a short level is refused.
            const uint64_t needed = static_cast<uint64_t>(width) * height * f->bitsPerPixel / 8;
            if (l.length < needed) {
                CCLog("Engine: PVR level %u holds %u bytes, %llu needed", i, l.length, static_cast<unsigned long long>(needed));
                // Leaves m_name set with some levels uploaded; loadData deletes that texture when
                // it sees the failure.
                return false;
            }
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(internalFormat),
                         static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, f->format, f->type, l.data);
        }
        // Checked per level so that the log names the one refused. This also catches compressed
        // levels that were cut short, since the GL rejects a length that does not fit the
        // dimensions.
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            CCLog("Engine: PVR level %u (%ux%u, %s) upload failed with GL error 0x%04x", i, width, height, f->name, error);
            return false;
        }
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return true;
}

// The order inside the condition matters: parsing fills the level table that uploadLevels reads. A
// failure at any step ends with m_name at 0, even if an earlier load had succeeded.
bool CCTexturePVR::loadData(const unsigned char* data, unsigned long length) {
    clear();
    bool ok = data && length >= kHeaderLength && (parseV2(data, length) || parseV3(data, length)) && uploadLevels();
    // The level pointers point into the caller's data, which is about to go.
    for (Level& l : m_levels) l.data = nullptr;
    if (!ok && m_name) {
        glStateDeleteTexture(m_name);
        m_name = 0;
    }
    return ok;
}

bool CCTexturePVR::loadFile(const char* path) {
    if (!path) return false;
    std::string lower(path);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    unsigned char* data = nullptr;
    long length = 0;
    // Matches anywhere in the lowercased path, so "Hero.PVR.CCZ" is unpacked too. The three
    // branches share one contract: a buffer that delete[] can free, and its length.
    if (lower.find(".ccz") != std::string::npos) {
        length = inflateCczFile(path, &data);
    } else if (lower.find(".gz") != std::string::npos) {
        length = inflateGzipFile(path, &data);
    } else {
        unsigned long size = 0;
        data = CCFileUtils::instance()->readWholeFile(path, "rb", &size);
        // A failed read becomes -1, which fails the header length test below.
        length = data ? static_cast<long>(size) : -1;
    }
    bool ok = false;
    if (data && length >= static_cast<long>(kHeaderLength)) {
        ok = loadData(data, static_cast<unsigned long>(length));
        if (!ok) CCLog("Engine: PVR texture '%s' could not be loaded", path);
    }
    // Reached on success and failure alike; deleting null does nothing. The GL has copied the
    // pixels by now, so the texture does not depend on this buffer.
    delete[] data;
    return ok;
}

} // namespace engine
