/*
 * Tells image formats apart by their signatures, hands out the process's decoder and its limits,
 * and premultiplies pixels. The override and the limits are plain globals without locking, so set
 * them before other threads decode.
 */
#include "host/image/ImageDecoder.h"
#include "host/image/codecs/CodecImageDecoder.h"
#include <cstring>

namespace host {

namespace {
ImageDecoder* g_override = nullptr;
DecodeLimits g_limits;
} // namespace

ImageKind sniffImage(const uint8_t* bytes, size_t length) {
    if (!bytes) return ImageKind::Unknown;
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (length >= 8 && std::memcmp(bytes, png, 8) == 0) return ImageKind::Png;
    if (length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageKind::Jpeg;
    // "II" marks little-endian and "MM" big-endian, so the number 42 (classic TIFF) or 43
    // (BigTIFF) has its bytes in the matching order.
    if (length >= 4 && ((bytes[0] == 'I' && bytes[1] == 'I' && (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0) ||
                        (bytes[0] == 'M' && bytes[1] == 'M' && bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43))))
        return ImageKind::Tiff;
    // Bytes 4 to 7 hold the RIFF size, which varies, so they are not compared.
    if (length >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
        return ImageKind::Webp;
    return ImageKind::Unknown;
}

const char* imageKindName(ImageKind kind) {
    switch (kind) {
    case ImageKind::Png: return "PNG";
    case ImageKind::Jpeg: return "JPEG";
    case ImageKind::Tiff: return "TIFF";
    case ImageKind::Webp: return "WEBP";
    default: return "unknown";
    }
}

ImageDecoder& ImageDecoder::platform() {
    if (g_override) return *g_override;
    static CodecImageDecoder codecs;
    return codecs;
}

void ImageDecoder::setPlatform(ImageDecoder* decoder) { g_override = decoder; }

const DecodeLimits& ImageDecoder::limits() { return g_limits; }
void ImageDecoder::setLimits(const DecodeLimits& limits) { g_limits = limits; }

void premultiplyRgba(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        // Opaque pixels would come out unchanged.
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 100 at alpha 129 gives 13027 / 255 = 51, where plain
        // division gives 50. Running this twice on the same pixels darkens them again.
        rgba[0] = static_cast<uint8_t>((rgba[0] * a + 127) / 255);
        rgba[1] = static_cast<uint8_t>((rgba[1] * a + 127) / 255);
        rgba[2] = static_cast<uint8_t>((rgba[2] * a + 127) / 255);
    }
}

} // namespace host
