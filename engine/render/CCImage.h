// An uncompressed bitmap of four bytes per pixel (R, G, B, A; rows from the top), decoded from
// PNG, JPEG or TIFF bytes by the platform's decoder (host/image) or copied from raw RGBA bytes.
// A temporary: the texture code creates it, uploads it and releases it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CCGeometry.h"
#include "engine/core/CCObject.h"

namespace engine {

enum CCImageFormat {
    kCCImageFormatJPEG = 0,
    kCCImageFormatPNG = 1,
    kCCImageFormatTIFF = 2,
    kCCImageFormatWEBP = 3,
    kCCImageFormatRawData = 4,
    kCCImageFormatUnknown = 5,
};

class CCImage : public CCObject {
public:
    CCImage() = default;
    ~CCImage() override;

    virtual uint16_t width() const { return m_width; }
    virtual uint16_t height() const { return m_height; }
    virtual int bitsPerComponent() const { return m_bitsPerComponent; }

    // False for missing or empty bytes and for WEBP; raw data goes to initFromRawData with the
    // given size (and must hold width x height x 4 bytes); the rest goes to the platform decoder.
    bool initFromImageData(const unsigned char* bytes, long length, CCImageFormat format = kCCImageFormatUnknown,
                           int width = 0, int height = 0, int bitsPerComponent = 8);
    // Copies width x height x 4 bytes; false for a zero side or a side beyond 65535.
    bool initFromRawData(const unsigned char* bytes, int width, int height, int bitsPerComponent);

    // Text in a system font (white, premultiplied); defined with the font rendering.
    bool initFromText(const char* text, int width, int height, int alignment, const char* fontName, int fontSize);
    static CCSize2D measureText(const char* text, const char* fontName, int fontSize, const CCSize2D& constraint);

    const unsigned char* data() const { return m_data; }
    unsigned char* data() { return m_data; }
    size_t dataLength() const { return static_cast<size_t>(m_width) * m_height * 4; }
    bool hasAlpha() const { return m_hasAlpha; }
    bool isPremultiplied() const { return m_premultiplied; }
    // Why the last initialisation failed (empty after success).
    const std::string& failureReason() const { return m_failure; }

protected:
    // Takes ownership of a new[] buffer of width x height x 4 bytes.
    void adopt(unsigned char* data, uint16_t width, uint16_t height, bool premultiplied);

    uint16_t m_width = 0;
    uint16_t m_height = 0;
    int m_bitsPerComponent = 0;
    unsigned char* m_data = nullptr;
    bool m_hasAlpha = false;
    bool m_premultiplied = false;
    std::string m_failure;
};

} // namespace engine
