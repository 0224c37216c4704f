// PNG, JPEG and TIFF decoding: a picture comes back whole (width x height x 4 bytes) or not at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "host/image/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        host::DecodeLimits limits;
        limits.maxSide = 4096;
        limits.maxPixels = 4u * 1024 * 1024;
        host::ImageDecoder::setLimits(limits);
        return true;
    }();
    (void)once;
    host::DecodedImage image;
    if (host::ImageDecoder::platform().decode(data, size, image)) {
        if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4 || image.width == 0) std::abort();
        if (!image.hasAlpha)
            for (size_t i = 3; i < image.rgba.size(); i += 4)
                if (image.rgba[i] != 255) std::abort();
    }
    return 0;
}
