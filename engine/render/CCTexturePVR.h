// PVR texture files (legacy version 2 and version 3 headers), optionally gzip-compressed (".gz"
// in the path) or in a CCZ container (".ccz"): parses the header and the mipmap levels and
// uploads them into one GL texture. Every size in the file is checked against the bytes present.
#pragma once
#include <GLES2/gl2.h>
#include <cstdint>

#include "engine/core/CCObject.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

// One entry of the PVR format table.
struct CCPVRFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned bitsPerPixel;
    bool compressed;
    bool alpha;
    CCPixelFormat pixelFormat;
    const char* name;
};

class CCTexturePVR : public CCObject {
public:
    static constexpr unsigned kMaxLevels = 16;
    static constexpr unsigned kHeaderLength = 52;

    struct Level {
        const unsigned char* data = nullptr;  // points into the file data while loading
        unsigned length = 0;
    };

    CCTexturePVR() = default;
    ~CCTexturePVR() override;

    // Reads, parses and uploads; false (with no GL texture left behind) on any failure.
    bool loadFile(const char* path);
    // Parses and uploads bytes already in memory (the file loader's second half).
    bool loadData(const unsigned char* data, unsigned long length);
    bool parseV2(const unsigned char* data, unsigned long length);
    bool parseV3(const unsigned char* data, unsigned long length);
    bool uploadLevels();

    unsigned levelCount() const { return m_levelCount; }
    const Level& level(unsigned i) const { return m_levels[i]; }
    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    GLuint glName() const { return m_name; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isPremultiplied() const { return m_premultiplied; }
    bool forcePremultiplied() const { return m_forcePremultiplied; }
    void setKeepGLName(bool keep) { m_keepName = keep; }
    CCPixelFormat pixelFormat() const { return m_pixelFormat; }
    const CCPVRFormatInfo* formatInfo() const { return m_formatInfo; }

private:
    void clear();
    // Fills the level table from `offset` within `data`; false when a format needs support the
    // configuration lacks.
    bool computeLevels(const unsigned char* data, unsigned long dataLength, unsigned levelsWanted, bool countFromData);

    Level m_levels[kMaxLevels];
    unsigned m_levelCount = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
    GLuint m_name = 0;
    bool m_hasAlpha = false;
    bool m_premultiplied = false;
    bool m_forcePremultiplied = false;
    bool m_keepName = false;
    CCPixelFormat m_pixelFormat = kCCPixelFormatRGBA8888;
    const CCPVRFormatInfo* m_formatInfo = nullptr;
};

} // namespace engine
