/*
 * Turns encoded or raw bytes into an RGBA buffer the image owns. Both paths check their input,
 * copy the pixels into a new buffer and pass it to adopt(), which replaces the previous picture. A
 * failure returns before adopt(), so an earlier picture and its size stay in place.
 */
#include "engine/render/CCImage.h"

#include <cstring>
#include <new>

#include "host/image/ImageDecoder.h"

namespace engine {

namespace {
constexpr int kMaxSide = 65535;  // the sides are 16-bit
}

CCImage::~CCImage() { delete[] m_data; }

// The old buffer is freed first, so the argument must never be the image's current data.
void CCImage::adopt(unsigned char* data, uint16_t width, uint16_t height, bool premultiplied) {
    delete[] m_data;
    m_data = data;
    m_width = width;
    m_height = height;
    m_bitsPerComponent = 8;
    m_hasAlpha = true;
    m_premultiplied = premultiplied;
    m_failure.clear();
}

bool CCImage::initFromImageData(const unsigned char* bytes, long length, CCImageFormat format, int width, int height,
                                int bitsPerComponent) {
    if (!bytes || length <= 0) {
        m_failure = "no image data";
        return false;
    }
    if (format == kCCImageFormatWEBP) {
        m_failure = "WEBP images are not decoded";
        return false;
    }
    if (format == kCCImageFormatRawData) {
        // The product is taken in 64 bits, where two int sides times 4 cannot wrap. A 2 x 2 image
        // needs 16 bytes; extra bytes are accepted and ignored.
        if (width <= 0 || height <= 0 || static_cast<unsigned long long>(length) <
                                              static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4) {
            m_failure = "raw data is shorter than its stated size";
            return false;
        }
        return initFromRawData(bytes, width, height, bitsPerComponent);
    }
    host::DecodedImage decoded;
    if (!host::ImageDecoder::platform().decode(bytes, static_cast<size_t>(length), decoded, &m_failure)) return false;
    // Checked before the casts to 16 bits below, which would turn a side of 65536 into 0.
    if (decoded.width > static_cast<uint32_t>(kMaxSide) || decoded.height > static_cast<uint32_t>(kMaxSide)) {
        m_failure = "image sides above 65535 pixels";
        return false;
    }
    unsigned char* data = new (std::nothrow) unsigned char[decoded.rgba.size()];
    if (!data) {
        m_failure = "out of memory";
        return false;
    }
    std::memcpy(data, decoded.rgba.data(), decoded.rgba.size());
    adopt(data, static_cast<uint16_t>(decoded.width), static_cast<uint16_t>(decoded.height), decoded.hasAlpha);
    return true;
}

bool CCImage::initFromRawData(const unsigned char* bytes, int width, int height, int bitsPerComponent) {
    if (!bytes || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        m_failure = "raw image size out of range";
        return false;
    }
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    unsigned char* data = new (std::nothrow) unsigned char[size];
    if (!data) {
        m_failure = "out of memory";
        return false;
    }
    // The pixels are copied, so the caller may free its bytes after the call.
    std::memcpy(data, bytes, size);
    adopt(data, static_cast<uint16_t>(width), static_cast<uint16_t>(height), false);
    // Has to follow adopt(), which sets 8. The value is only recorded; the copy takes 4 bytes per
    // pixel whatever it says.
    m_bitsPerComponent = bitsPerComponent;
    return true;
}

} // namespace engine
