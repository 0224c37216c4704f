/*
 * Picks a format decoder by the sniffed kind and turns its result into one contract: a full
 * picture, or an empty one with a reason. The format decoders get the current limits passed in.
 */
#include "host/image/codecs/CodecImageDecoder.h"

namespace host {

bool sizeAllowed(uint64_t width, uint64_t height, const DecodeLimits& limits, std::string& why) {
    if (width == 0 || height == 0) {
        why = "image has no pixels (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    // Both tests count: under the default limits 8192x8192 just passes, while 16384x16384 has
    // allowed sides but four times too many pixels. Checking the sides first also keeps the 64-bit
    // product from overflowing.
    if (width > limits.maxSide || height > limits.maxSide || width * height > limits.maxPixels) {
        why = "image of " + std::to_string(width) + "x" + std::to_string(height) + " is larger than the decoder allows";
        return false;
    }
    return true;
}

bool CodecImageDecoder::decode(const uint8_t* bytes, size_t length, DecodedImage& out, std::string* why) {
    out = DecodedImage();
    std::string reason;
    bool ok = false;
    if (!bytes || length == 0) {
        reason = "no image data";
    } else {
        const DecodeLimits& limits = ImageDecoder::limits();
        switch (sniffImage(bytes, length)) {
        case ImageKind::Png: ok = decodePng(bytes, length, limits, out, reason); break;
        case ImageKind::Jpeg: ok = decodeJpeg(bytes, length, limits, out, reason); break;
        case ImageKind::Tiff: ok = decodeTiff(bytes, length, limits, out, reason); break;
        case ImageKind::Webp: reason = "WEBP images are not decoded"; break;
        default: reason = "not a PNG, JPEG or TIFF image"; break;
        }
    }
    if (!ok) {
        // Clears again because a decoder can fail midway; decodeJpeg sizes the pixel buffer before
        // it reads the rows.
        out = DecodedImage();
        if (why) *why = reason;
    }
    return ok;
}

} // namespace host
